#pragma once

#include "game/Events/EmbeddedArchive.h"
#include "game/Events/OrvaneEventData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CEventRecordReader;
class CEventRecordWriter;
class CSaveArchive;
class CUnit;

// The records of units placed on the map outside the ordinary creation calls:
// spawned monsters, trained units, city guardians, summoned creatures,
// grown-up dynasty children, respawned caravans, NPC champions, free NPC
// advisors and the monsters of a goodie hut. Each is addressed to the world
// listener. The deciding machine creates the units from the fields; on a
// networked host the listener then saves what it created into the record's
// nested archive, so every other machine rebuilds the same units with the
// same ids from that archive instead of the fields.
//
// Reading is all or nothing: a read that runs short, leaves bytes over, or
// finds a count larger than the bytes left could hold answers 0 and keeps
// the record as it was.
//
// Threads: one thread at a time, like every record.

// The fields every unit spawn shares, in wire order (the "UnitInfo" block
// travels between level and object id). Types are carried by internal name.
// The formation name never travels: a unit rebuilt from the network takes
// the formation that fits its troop count.
struct SSpawnUnitFields
{
    int32_t unitClass = 0;        // 1 caravan, 2 NPC champion, 3 champion, 4 boat, else ordinary
    int32_t owner = -1;           // owner player index
    std::string name;             // empty: the type's display name, else its internal name
    int32_t column = 0;
    int32_t row = 0;
    std::string unitTypeName;
    int32_t creationMode = 0;     // CREATION_MODE_SINGLE limits the spawn to one unit
    std::string groupingName;
    std::string formationName;    // not on the wire
    int32_t level = 1;
    int32_t objectId = -1;        // -1: the next free id
    int32_t moveValue = -1;       // not -1: the unit starts a move at once
    int32_t messageRecipient = -1;
    std::string messageName;
    int32_t count = 1;
    int32_t facing = -1;          // -1: none
};

// "Event_SpawnUnit", and the base of the spawns that attach the new unit
// to something (subclasses below). Serialize and Deserialize run WriteFields
// and ReadFields; a subclass appends its fields after the base ones.
class CEventData_SpawnUnit : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_SpawnUnit";
    static constexpr const char* UNIT_INFO_ARCHIVE = "UnitInfo";
    static constexpr int32_t CREATION_MODE_SINGLE = 2;
    // More than any spawn asks for; a received count above it is refused.
    static constexpr int32_t MAX_COUNT = 64;

    // The blank record of the factory.
    CEventData_SpawnUnit();
    // A count below 1 becomes 1; the level is kept as given.
    explicit CEventData_SpawnUnit(const SSpawnUnitFields& fields);
    ~CEventData_SpawnUnit() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const final;
    int Deserialize(const uint8_t* buffer, uint32_t length) final;

    // Called by the world listener once, for the first unit created; null
    // does nothing. The base joins the unit to its city or army.
    virtual void FinishSpawnUnitEvent(CUnit* unit);

    // Replaces the "UnitInfo" block with a new archive opened for writing.
    // Borrowed; null when it could not be made (the block is then absent).
    CSaveArchive* CreateUnitInfoBlock() { return m_UnitInfo.Create(); }
    const CEmbeddedArchive& GetUnitInfo() const { return m_UnitInfo; }
    const SSpawnUnitFields& GetFields() const { return m_Fields; }
    // The number of units the listener creates: the count, or 1 in
    // CREATION_MODE_SINGLE.
    int32_t GetSpawnCount() const;

protected:
    // Subclasses: their event name; base fields at their defaults.
    explicit CEventData_SpawnUnit(const char* eventName);
    CEventData_SpawnUnit(const char* eventName, const SSpawnUnitFields& fields);

    virtual void WriteFields(CEventRecordWriter& writer) const;
    // Reads the base and the class's own fields; stores them only when the
    // bytes were read exactly (CEventRecordReader::IsComplete). 1 when stored.
    virtual int ReadFields(CEventRecordReader& reader);

    void WriteBaseFields(CEventRecordWriter& writer) const;
    // The read of every class: the base fields, then the class's own through
    // readOwn (0 refuses the record); the base fields are stored only when
    // the bytes were read exactly. 1 when stored: the caller then takes in
    // what readOwn read.
    int ReadBaseAndOwnFields(CEventRecordReader& reader, const std::function<int(CEventRecordReader&)>& readOwn);

private:
    // The base part: read into the outputs, stored by StoreBaseFields once
    // the whole record has been read.
    static int ReadBaseFields(CEventRecordReader& reader, SSpawnUnitFields& fields, CEmbeddedArchive& unitInfo);
    void StoreBaseFields(SSpawnUnitFields&& fields, CEmbeddedArchive&& unitInfo);

    SSpawnUnitFields m_Fields;
    CEmbeddedArchive m_UnitInfo{UNIT_INFO_ARCHIVE};
};

// "Event_SpawnUnit_TrainingCompleted": int32 city id; int32 count k and k
// pairs (string name, float value) of the unit's training values, by name;
// int32 count j and j item type internal names. On reading, names of item
// types that no longer exist are dropped.
class CEventData_SpawnUnit_TrainingCompleted : public CEventData_SpawnUnit
{
public:
    static constexpr const char* EVENT_NAME = "Event_SpawnUnit_TrainingCompleted";
    static constexpr uint32_t MAX_ENTRIES = 1024;

    CEventData_SpawnUnit_TrainingCompleted();
    // A level below 1 becomes 1.
    CEventData_SpawnUnit_TrainingCompleted(int32_t cityId, const std::map<std::string, float>& trainingValues,
                                           const std::vector<std::string>& itemTypeNames,
                                           const SSpawnUnitFields& fields);

    void FinishSpawnUnitEvent(CUnit* unit) override;

    int32_t GetCityID() const { return m_CityId; }
    const std::map<std::string, float>& GetTrainingValues() const { return m_TrainingValues; }
    const std::vector<std::string>& GetItemTypeNames() const { return m_ItemTypeNames; }

protected:
    void WriteFields(CEventRecordWriter& writer) const override;
    int ReadFields(CEventRecordReader& reader) override;

private:
    int32_t m_CityId = -1;
    std::map<std::string, float> m_TrainingValues;
    std::vector<std::string> m_ItemTypeNames;
};

// "Event_SpawnUnit_CityGuardian": int32 city id; string name of the city's
// game-modifier instance that made the guardian; int32 city-bound flag.
class CEventData_SpawnUnit_CityGuardian : public CEventData_SpawnUnit
{
public:
    static constexpr const char* EVENT_NAME = "Event_SpawnUnit_CityGuardian";

    CEventData_SpawnUnit_CityGuardian();
    // A level below 1 becomes 1.
    CEventData_SpawnUnit_CityGuardian(int32_t cityId, const std::string& modifierName,
                                      const SSpawnUnitFields& fields, int32_t cityBound);

    void FinishSpawnUnitEvent(CUnit* unit) override;

    int32_t GetCityID() const { return m_CityId; }
    const std::string& GetModifierName() const { return m_ModifierName; }
    int32_t GetCityBound() const { return m_CityBound; }

protected:
    void WriteFields(CEventRecordWriter& writer) const override;
    int ReadFields(CEventRecordReader& reader) override;

private:
    int32_t m_CityId = -1;
    std::string m_ModifierName;
    int32_t m_CityBound = 0;
};

// "Event_SpawnUnit_SummonUnit": int32 summoner unit id (-1: none); string
// name of the summoner's game-modifier instance.
class CEventData_SpawnUnit_SummonUnit : public CEventData_SpawnUnit
{
public:
    static constexpr const char* EVENT_NAME = "Event_SpawnUnit_SummonUnit";

    CEventData_SpawnUnit_SummonUnit();
    // A level below 1 becomes 1.
    CEventData_SpawnUnit_SummonUnit(int32_t summonerId, const std::string& modifierName,
                                    const SSpawnUnitFields& fields);

    void FinishSpawnUnitEvent(CUnit* unit) override;

    int32_t GetSummonerID() const { return m_SummonerId; }
    const std::string& GetModifierName() const { return m_ModifierName; }

protected:
    void WriteFields(CEventRecordWriter& writer) const override;
    int ReadFields(CEventRecordReader& reader) override;

private:
    int32_t m_SummonerId = -1;
    std::string m_ModifierName;
};

// "Event_SpawnUnit_GrowUpDynastyMemberChild": int32 dynasty member id.
class CEventData_SpawnUnit_GrowUpDynastyMemberChild : public CEventData_SpawnUnit
{
public:
    static constexpr const char* EVENT_NAME = "Event_SpawnUnit_GrowUpDynastyMemberChild";

    CEventData_SpawnUnit_GrowUpDynastyMemberChild();
    // A level below 1 becomes 1.
    CEventData_SpawnUnit_GrowUpDynastyMemberChild(int32_t memberId, const SSpawnUnitFields& fields);

    void FinishSpawnUnitEvent(CUnit* unit) override;

    int32_t GetMemberID() const { return m_MemberId; }

protected:
    void WriteFields(CEventRecordWriter& writer) const override;
    int ReadFields(CEventRecordReader& reader) override;

private:
    int32_t m_MemberId = -1;
};

// "Event_SpawnUnit_RespawnCaravan": int32 trade city id. Always a caravan
// (class 1), creation mode 1, level 1.
class CEventData_SpawnUnit_RespawnCaravan : public CEventData_SpawnUnit
{
public:
    static constexpr const char* EVENT_NAME = "Event_SpawnUnit_RespawnCaravan";
    static constexpr int32_t CARAVAN_CLASS = 1;

    CEventData_SpawnUnit_RespawnCaravan();
    CEventData_SpawnUnit_RespawnCaravan(int32_t tradeCityId, int32_t owner, const std::string& name,
                                        int32_t column, int32_t row, const std::string& unitTypeName);

    void FinishSpawnUnitEvent(CUnit* unit) override;

    int32_t GetTradeCityID() const { return m_TradeCityId; }

protected:
    void WriteFields(CEventRecordWriter& writer) const override;
    int ReadFields(CEventRecordReader& reader) override;

private:
    int32_t m_TradeCityId = -1;
};

// "Event_SpawnNPC": int32 player index; int32 column; int32 row; int32
// first and second creation values (the world's NPC creation reads them);
// string unit type name; block "NPCInfo" that the host fills.
class CEventData_SpawnNPC : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_SpawnNPC";

    // The blank record: -1, -1, -1, -1, 1, no type, no block.
    CEventData_SpawnNPC();
    CEventData_SpawnNPC(int32_t player, const std::string& unitTypeName, int32_t column, int32_t row,
                        int32_t firstValue, int32_t secondValue);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    CSaveArchive* CreateNPCInfoBlock() { return m_NPCInfo.Create(); }
    const CEmbeddedArchive& GetNPCInfo() const { return m_NPCInfo; }
    int32_t GetPlayer() const { return m_Player; }
    int32_t GetColumn() const { return m_Column; }
    int32_t GetRow() const { return m_Row; }
    int32_t GetFirstValue() const { return m_FirstValue; }
    int32_t GetSecondValue() const { return m_SecondValue; }
    const std::string& GetUnitTypeName() const { return m_UnitTypeName; }

private:
    int32_t m_Player = -1;
    int32_t m_Column = -1;
    int32_t m_Row = -1;
    int32_t m_FirstValue = -1;
    int32_t m_SecondValue = 1;
    std::string m_UnitTypeName;
    CEmbeddedArchive m_NPCInfo{"NPCInfo"};
};

// "Event_SpawnFreeNPCAdvisor": int32 player index; int32 advisor owner
// index; string advisor unit type name; block "FreeAdvisorNPC". The host's
// listener fills owner, type and block.
class CEventData_SpawnFreeNPCAdvisor : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_SpawnFreeNPCAdvisor";

    explicit CEventData_SpawnFreeNPCAdvisor(int32_t player = -1);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    CSaveArchive* CreateAdvisorBlock() { return m_Advisor.Create(); }
    const CEmbeddedArchive& GetAdvisor() const { return m_Advisor; }
    void SetAdvisor(int32_t owner, const std::string& unitTypeName);
    int32_t GetPlayer() const { return m_Player; }
    int32_t GetAdvisorOwner() const { return m_AdvisorOwner; }
    const std::string& GetAdvisorTypeName() const { return m_AdvisorTypeName; }

private:
    int32_t m_Player;
    int32_t m_AdvisorOwner = -1;
    std::string m_AdvisorTypeName;
    CEmbeddedArchive m_Advisor{"FreeAdvisorNPC"};
};

// "Event_SpawnUnit_GoodieHut_Encounter": int32 encounter kind, goodie hut
// id, encounter index, a value of the hut code, the visiting unit's id;
// block "GoodieHutUnitInfo". The owner of the spawned monsters stays in
// memory only.
class CEventData_SpawnUnit_GoodieHutEncounter : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_SpawnUnit_GoodieHut_Encounter";

    // The blank record: every value -1, no block.
    CEventData_SpawnUnit_GoodieHutEncounter();
    CEventData_SpawnUnit_GoodieHutEncounter(int32_t kind, int32_t hutId, int32_t index, int32_t value,
                                            int32_t unitId);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    CSaveArchive* CreateUnitInfoBlock() { return m_UnitInfo.Create(); }
    const CEmbeddedArchive& GetUnitInfo() const { return m_UnitInfo; }
    int32_t GetKind() const { return m_Kind; }
    int32_t GetHutID() const { return m_HutId; }
    int32_t GetIndex() const { return m_Index; }
    int32_t GetValue() const { return m_Value; }
    int32_t GetUnitID() const { return m_UnitId; }
    int32_t GetOwner() const { return m_Owner; }
    void SetOwner(int32_t owner) { m_Owner = owner; }

private:
    int32_t m_Kind = -1;
    int32_t m_HutId = -1;
    int32_t m_Index = -1;
    int32_t m_Value = -1;
    int32_t m_UnitId = -1;
    int32_t m_Owner = -1;   // not on the wire
    CEmbeddedArchive m_UnitInfo{"GoodieHutUnitInfo"};
};
