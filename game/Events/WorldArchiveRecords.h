#pragma once

#include "game/Events/EmbeddedArchive.h"
#include "game/Events/OrvaneEventData.h"

#include <cstdint>
#include <string>

class CBasicGameObject;
class CCity;
class CImprovementBuildInfo;
class CSaveArchive;

// The world's event records that carry game objects as embedded save
// archives (see CEmbeddedArchive). The objects' classes load and save
// themselves: the records only carry the archive, which the receiving side
// hands to the object's own load. A record whose bytes do not read back in
// full, or whose archive does not open, answers 0 and keeps its old fields.
//
// Threads: one thread at a time, like every record.

// "Event_CreateDynastyMemberChild": int32 dynasty member id (the parent),
// block "ChildInfo" that the world listener adds on the host.
class CEventData_CreateDynastyMemberChild : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_CreateDynastyMemberChild";

    explicit CEventData_CreateDynastyMemberChild(int32_t memberId = -1);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Replaces the "ChildInfo" block with a new archive opened for writing.
    // Borrowed; null when it could not be made.
    CSaveArchive* CreateChildInfoBlock() { return m_ChildInfo.Create(); }
    const CEmbeddedArchive& GetChildInfo() const { return m_ChildInfo; }
    int32_t GetMemberID() const { return m_MemberId; }

private:
    int32_t m_MemberId;
    CEmbeddedArchive m_ChildInfo{"ChildInfo"};
};

// "Event_CreateDynastyMemberSpouse": int32 dynasty member id, block
// "SpouseInfo", block "UnitTypeInfo".
class CEventData_CreateDynastyMemberSpouse : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_CreateDynastyMemberSpouse";

    explicit CEventData_CreateDynastyMemberSpouse(int32_t memberId = -1);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    CSaveArchive* CreateSpouseInfoBlock() { return m_SpouseInfo.Create(); }
    CSaveArchive* CreateUnitTypeInfoBlock() { return m_UnitTypeInfo.Create(); }
    const CEmbeddedArchive& GetSpouseInfo() const { return m_SpouseInfo; }
    const CEmbeddedArchive& GetUnitTypeInfo() const { return m_UnitTypeInfo; }
    int32_t GetMemberID() const { return m_MemberId; }

private:
    int32_t m_MemberId;
    CEmbeddedArchive m_SpouseInfo{"SpouseInfo"};
    CEmbeddedArchive m_UnitTypeInfo{"UnitTypeInfo"};
};

// "Event_BuildWildImprovement": block "Params" holding the improvement's
// build info, which the poster saves into CreateParamsBlock. A read whose
// block is absent fails.
class CEventData_BuildWildImprovement : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_BuildWildImprovement";

    CEventData_BuildWildImprovement();

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    CSaveArchive* CreateParamsBlock() { return m_Params.Create(); }
    const CEmbeddedArchive& GetParams() const { return m_Params; }
    // Saves the request into a new "Params" block; 0 when the block cannot
    // be made.
    int WriteBuildRequest(const CImprovementBuildInfo& request);
    // The request as the deciding machine may apply it; reads the block
    // once. From another machine (a sender other than LOCAL_SENDER) the
    // owner must be the sender, built and costs-paid are cleared and
    // replace stands only over the sender's own improvement on the tile.
    // 0 ("ERROR: " logged) for an absent or unreadable block, tile or
    // sub-tile counts other than 4, or a foreign owner.
    int ReadBuildRequest(CImprovementBuildInfo& out) const;

private:
    CEmbeddedArchive m_Params{"Params"};
};

// "Event_ApplyTradeOffer": int32 player index (whose machine accepted the
// offer), block "TradeOffer" holding the offer, which the poster saves into
// CreateTradeOfferBlock. A read whose block is absent fails.
class CEventData_ApplyTradeOffer : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_ApplyTradeOffer";

    explicit CEventData_ApplyTradeOffer(int32_t player = -1);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    CSaveArchive* CreateTradeOfferBlock() { return m_TradeOffer.Create(); }
    const CEmbeddedArchive& GetTradeOffer() const { return m_TradeOffer; }
    int32_t GetPlayer() const { return m_Player; }

private:
    int32_t m_Player;
    CEmbeddedArchive m_TradeOffer{"TradeOffer"};
};

// "Event_CreateTradeRouteForTreaty": int32 first city id, int32 second city
// id, int32 map object id (each -1 for none), block "Road" that the world
// listener fills with the road it built.
//
// The record holds a reference on each city and on the object. Reading
// resolves the cities through the world; the map object travels without its
// kind, so a read record carries its id alone (GetObjectID) for the world
// to look up.
class CEventData_CreateTradeRouteForTreaty : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_CreateTradeRouteForTreaty";

    // The blank record: no cities, no object, no road.
    CEventData_CreateTradeRouteForTreaty();
    // A trade route between two cities.
    CEventData_CreateTradeRouteForTreaty(CCity* city, CCity* partnerCity);
    // A road from a city to an outpost object.
    CEventData_CreateTradeRouteForTreaty(CCity* city, CBasicGameObject* object);
    ~CEventData_CreateTradeRouteForTreaty() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    CSaveArchive* CreateRoadBlock() { return m_Road.Create(); }
    const CEmbeddedArchive& GetRoad() const { return m_Road; }
    // Borrowed: the record keeps its references.
    CCity* GetCity() const { return m_City; }
    CCity* GetPartnerCity() const { return m_PartnerCity; }
    CBasicGameObject* GetObject() const { return m_Object; }
    int32_t GetCityID() const { return m_CityId; }
    int32_t GetPartnerCityID() const { return m_PartnerCityId; }
    int32_t GetObjectID() const { return m_ObjectId; }

private:
    void ReleaseAll();

    CCity* m_City = nullptr;               // one reference
    CCity* m_PartnerCity = nullptr;        // one reference
    CBasicGameObject* m_Object = nullptr;  // one reference
    int32_t m_CityId = -1;
    int32_t m_PartnerCityId = -1;
    int32_t m_ObjectId = -1;
    CEmbeddedArchive m_Road{"Road"};
};

// "Event_SpawnResourceHoard": int32 present flag, int32 special flag (the
// resource type's shard marker), string given name, int32 first flag (clear
// the world prop first), int32 second flag (reserve the tile), then with the
// flag 1 the body of a "ResourceHoard" archive holding the whole hoard, or
// with 0 int32 column, int32 row, string resource type name, string hoard name.
class CEventData_SpawnResourceHoard : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_SpawnResourceHoard";

    CEventData_SpawnResourceHoard();
    // specialFlag: the resource type's shard marker, read by the poster.
    CEventData_SpawnResourceHoard(const std::string& hoardName, int32_t column, int32_t row,
                                  const std::string& resourceTypeName, int32_t specialFlag,
                                  const std::string& givenName, int32_t firstFlag, int32_t secondFlag);

    // 0 when the hoard's archive overran or ran out of memory: the event is
    // then not sent rather than sent without its hoard.
    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // The host saves the hoard it created here; from then on the record
    // travels as the archive.
    CSaveArchive* CreateHoardBlock() { return m_Hoard.Create(); }
    const CEmbeddedArchive& GetHoard() const { return m_Hoard; }

    int32_t GetColumn() const { return m_Column; }
    int32_t GetRow() const { return m_Row; }
    const std::string& GetResourceTypeName() const { return m_ResourceTypeName; }
    const std::string& GetHoardName() const { return m_HoardName; }
    const std::string& GetGivenName() const { return m_GivenName; }
    int32_t GetSpecialFlag() const { return m_SpecialFlag; }
    int32_t GetFirstFlag() const { return m_FirstFlag; }
    int32_t GetSecondFlag() const { return m_SecondFlag; }

private:
    int32_t m_Column = -1;
    int32_t m_Row = -1;
    std::string m_ResourceTypeName;
    std::string m_HoardName;
    std::string m_GivenName;
    int32_t m_SpecialFlag = 0;
    int32_t m_FirstFlag = 0;
    int32_t m_SecondFlag = 0;
    CEmbeddedArchive m_Hoard{"ResourceHoard"};
};

// "Event_SpawnGoodieHut": int32 present flag, then with 1 the body of a
// "GoodieHut" archive, or with 0 int32 column, int32 row, string goodie hut
// type name, string hut name, int32 creation value, int32 level, int32
// owner value.
class CEventData_SpawnGoodieHut : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_SpawnGoodieHut";
    static constexpr int32_t DEFAULT_CREATION_VALUE = 9;

    CEventData_SpawnGoodieHut();
    CEventData_SpawnGoodieHut(const std::string& hutName, int32_t column, int32_t row,
                              const std::string& hutTypeName, int32_t creationValue, int32_t level,
                              int32_t ownerValue);

    // 0 when the hut's archive overran or ran out of memory.
    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    CSaveArchive* CreateHutBlock() { return m_Hut.Create(); }
    const CEmbeddedArchive& GetHut() const { return m_Hut; }

    int32_t GetColumn() const { return m_Column; }
    int32_t GetRow() const { return m_Row; }
    const std::string& GetHutTypeName() const { return m_HutTypeName; }
    const std::string& GetHutName() const { return m_HutName; }
    int32_t GetCreationValue() const { return m_CreationValue; }
    int32_t GetLevel() const { return m_Level; }
    int32_t GetOwnerValue() const { return m_OwnerValue; }

private:
    int32_t m_Column = -1;
    int32_t m_Row = -1;
    std::string m_HutTypeName;
    std::string m_HutName;
    int32_t m_CreationValue = DEFAULT_CREATION_VALUE;
    int32_t m_Level = 0;
    int32_t m_OwnerValue = -1;
    CEmbeddedArchive m_Hut{"GoodieHut"};
};

// The monsters a goodie hut spawns when a unit steps onto it, in the field
// layout of the goodie hut encounter spawn record: five int32 and the block
// "GoodieHutUnitInfo". The owner of the monsters is not on the wire.
struct SGoodieHutEncounter
{
    int32_t kind = -1;
    int32_t hutId = -1;
    int32_t index = -1;
    int32_t value = -1;
    int32_t unitId = -1;
    int32_t owner = -1;   // not on the wire
};

// "Event_Goodie_Hut_Intersect": int32 hut object id, int32 unit object id,
// int32 encounter present flag and, when 1, the encounter's fields.
class CEventData_GoodieHutIntersect : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_Goodie_Hut_Intersect";

    CEventData_GoodieHutIntersect(int32_t hutId = -1, int32_t unitId = -1);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // The goodie hut code adds the encounter when the hut spawns monsters.
    void SetEncounter(const SGoodieHutEncounter& encounter);
    // Null without an encounter. Borrowed.
    const SGoodieHutEncounter* GetEncounter() const { return m_HasEncounter ? &m_Encounter : nullptr; }
    CSaveArchive* CreateEncounterUnitInfoBlock() { return m_EncounterUnitInfo.Create(); }
    const CEmbeddedArchive& GetEncounterUnitInfo() const { return m_EncounterUnitInfo; }

    int32_t GetHutID() const { return m_HutId; }
    int32_t GetUnitID() const { return m_UnitId; }

private:
    int32_t m_HutId;
    int32_t m_UnitId;
    bool m_HasEncounter = false;
    SGoodieHutEncounter m_Encounter;
    CEmbeddedArchive m_EncounterUnitInfo{"GoodieHutUnitInfo"};
};
