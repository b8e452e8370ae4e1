#pragma once

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/Events/EventCityRef.h"
#include "game/Events/EventData_IntFields.h"
#include "game/Events/OrvaneEventData.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/ImprovementBuildInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CEventRecordReader;
class CImprovement;
class CImprovementType;
class COrvaneGameModifierInstance;

// The records of the events a city posts to its own listener (and that
// players, screens and computer players post to it). Wire orders are in the
// class comments: ints 4 bytes, strings and id lists as a 32-bit count and
// their items, a city or improvement as its id (-1 for none).
//
// Reading is all or nothing: bytes that do not read back whole, a count
// beyond the bytes left or the record's cap give 0 and leave the record as
// it was. Improvements and cities are resolved through the world on
// reading; what each record does with an id that resolves to nothing is
// in its comment.
//
// Threads: one thread at a time, like every record.

// "Event_GenericCityMsg": int command; text; int argument; three more ints.
// A new record holds command -1 (none), empty text, argument -1 and 0s.
class CEventData_GenericCityMsg : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_GenericCityMsg";
    static constexpr uint32_t EXTRA_COUNT = 3;
    // The commands: the text names a unit design and the argument a unit
    // grouping id (TRAIN_UNIT); the argument is a training-queue index
    // (CANCEL_TRAINING) or the unlimited flag (SET_QUEUE_ITEMS_FLAG).
    static constexpr int32_t TRAIN_UNIT = 0;
    static constexpr int32_t CANCEL_TRAINING = 1;
    static constexpr int32_t COMPLETE_ALL_PRODUCTION = 2;
    static constexpr int32_t RAZE = 3;
    static constexpr int32_t RECOUNT_STATIONED_POWER = 4;
    static constexpr int32_t SET_QUEUE_ITEMS_FLAG = 5;
    static constexpr int32_t UPDATE_CITY_WALLS = 6;
    // A computer owner's: the production queue's improvements go; the
    // first unit in training is finished at once for the argument's gold.
    static constexpr int32_t CLEAR_PRODUCTION_QUEUE = 7;
    static constexpr int32_t HURRY_FIRST_TRAINING = 8;
    // A computer owner's: the population grows by the argument (1 to 100).
    static constexpr int32_t GROW_POPULATION = 9;
    // The production order's entry at the argument moves to the position
    // of extra 0 (the order's length: the end).
    static constexpr int32_t MOVE_QUEUE_ENTRY = 10;

    explicit CEventData_GenericCityMsg(int32_t command = -1, int32_t argument = -1);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    int32_t GetCommand() const { return m_Command; }
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    int32_t GetArgument() const { return m_Argument; }
    void SetArgument(int32_t argument) { m_Argument = argument; }
    // 0 outside the three.
    int32_t GetExtra(uint32_t index) const { return index < EXTRA_COUNT ? m_Extra[index] : 0; }
    // Nothing outside the three.
    void SetExtra(uint32_t index, int32_t value)
    {
        if (index < EXTRA_COUNT) {
            m_Extra[index] = value;
        }
    }

private:
    int32_t m_Command;
    std::string m_Text;
    int32_t m_Argument;
    int32_t m_Extra[EXTRA_COUNT] = {0, 0, 0};
};

// "Event_BuildImprovement": city id; improvement id. Nothing is written
// without both; a read succeeds only when both resolve.
class CEventData_BuildImprovement : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_BuildImprovement";

    // Takes a reference on each (null allowed).
    CEventData_BuildImprovement(CCity* city = nullptr, CImprovement* improvement = nullptr);
    ~CEventData_BuildImprovement() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Borrowed: the record keeps its references.
    CCity* GetCity() const { return m_City.Get(); }
    CImprovement* GetImprovement() const { return m_Improvement.Get(); }

private:
    CEventCityRef m_City;
    SmartPtr<CImprovement> m_Improvement;
};

// "Event_QueueImprovement": build-info flag; when 1 the int length and the
// bytes of a "Params" archive holding a CImprovementBuildInfo; two ints the
// city's placement takes. Without a build info the flag is written 0; such
// a record reads back as a failure, as does a build info that does not load.
class CEventData_QueueImprovement : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_QueueImprovement";
    static constexpr const char* PARAMS_ARCHIVE = "Params";

    // No build info, ints 1 and 1.
    CEventData_QueueImprovement();
    // A copy of the request and the two ints.
    CEventData_QueueImprovement(const CImprovementBuildInfo& request, int32_t first, int32_t second);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    bool HasBuildInfo() const { return m_HasBuildInfo; }
    const CImprovementBuildInfo& GetBuildInfo() const { return m_BuildInfo; }
    // The host clears what a client may not claim before the city sees it.
    CImprovementBuildInfo& EditBuildInfo() { return m_BuildInfo; }
    int32_t GetFirstInt() const { return m_First; }
    int32_t GetSecondInt() const { return m_Second; }
    // The tiles the requested improvement covers, each once, in the order
    // the city lays it out (a large type over up to four tiles from the
    // request's place); none without a build info or a tile.
    std::vector<CGridPoint> GetFootprintTiles() const;

private:
    CImprovementBuildInfo m_BuildInfo;
    bool m_HasBuildInfo = false;
    int32_t m_First = 1;
    int32_t m_Second = 1;
};

// "Event_DestroyImprovement": improvement id; building-list flag; notify-
// owner flag; empty-lot flag; reason (the city's removal takes them as
// given). A new record holds -1, 0, 1, 1, 0. Empty bytes do not read.
class CEventData_DestroyImprovement : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_DestroyImprovement";

    CEventData_DestroyImprovement(int32_t improvementId = -1, int32_t buildingList = 0, int32_t notifyOwner = 1,
                                  int32_t emptyLot = 1, int32_t reason = 0);

    int32_t GetImprovementID() const { return GetField(0); }
};

// "Event_MultipleImprovements": the ids of queued improvements; the ids of
// improvements; three ints. A new record holds two empty lists and 1, 1, 0.
// Empty bytes do not read; a list over MAX_IDS is refused.
class CEventData_DestroyMultipleImprovements : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_MultipleImprovements";
    static constexpr uint32_t MAX_IDS = 4096;
    static constexpr uint32_t INT_COUNT = 3;

    CEventData_DestroyMultipleImprovements();
    CEventData_DestroyMultipleImprovements(const std::vector<int32_t>& queuedIds,
                                           const std::vector<int32_t>& improvementIds, int32_t first,
                                           int32_t second, int32_t third);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const std::vector<int32_t>& GetQueuedIds() const { return m_QueuedIds; }
    const std::vector<int32_t>& GetImprovementIds() const { return m_ImprovementIds; }
    // 0 outside the three.
    int32_t GetInt(uint32_t index) const { return index < INT_COUNT ? m_Ints[index] : 0; }

private:
    std::vector<int32_t> m_QueuedIds;
    std::vector<int32_t> m_ImprovementIds;
    int32_t m_Ints[INT_COUNT] = {1, 1, 0};
};

// How the upgrade and fog records carry an improvement: its id (-1 none),
// its city's id (-1 none) and its owner (-1 none). Reading finds it in that
// city, or, for city -1 and an owner, among the owner's improvements (the
// list given, or the finished list and then the one under construction).
// An improvement that is not found leaves the record without one: it is
// still delivered and does nothing.
struct SEventImprovementRef
{
    static constexpr int32_t ANY_LIST = -1;

    // A null improvement gives -1s.
    static SEventImprovementRef Of(const CImprovement* improvement);
    // With a reference for the caller, or null.
    CImprovement* Resolve(int32_t playerList) const;

    int32_t objectId = -1;
    int32_t cityId = -1;
    int32_t owner = -1;
};

// "Event_UpgradeImprovement": improvement id; type name; the improvement's
// city id; its owner; not-in-city-list flag (which of the owner's lists
// holds an improvement outside cities: 1 the one under construction). An
// unknown type name reads as no type.
class CEventData_UpgradeImprovement : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_UpgradeImprovement";

    CEventData_UpgradeImprovement();
    // Takes a reference on each (null allowed).
    CEventData_UpgradeImprovement(CImprovement* improvement, CImprovementType* type, int32_t notInCityList);
    ~CEventData_UpgradeImprovement() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Borrowed: the record keeps its references.
    CImprovement* GetImprovement() const { return m_Improvement.Get(); }
    CImprovementType* GetType() const { return m_Type.Get(); }

private:
    SmartPtr<CImprovement> m_Improvement;
    SmartPtr<CImprovementType> m_Type;
    int32_t m_NotInCityList = 0;
};

// "Event_TrainUnit": unit design name; unit grouping type id. A new record
// holds "" and 1.
class CEventData_TrainUnitMsg : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_TrainUnit";

    explicit CEventData_TrainUnitMsg(const std::string& designName = std::string(), int32_t groupingId = 1);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const std::string& GetDesignName() const { return m_DesignName; }
    int32_t GetGroupingId() const { return m_GroupingId; }

private:
    std::string m_DesignName;
    int32_t m_GroupingId;
};

// "Event_CityLevelUp": the name of the improvement type the hub becomes.
class CEventData_CityLevelUp : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_CityLevelUp";

    explicit CEventData_CityLevelUp(const std::string& levelName = std::string());

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const std::string& GetLevelName() const { return m_LevelName; }
    void SetLevelName(const std::string& name) { m_LevelName = name; }

private:
    std::string m_LevelName;
};

// "Event_ApplyCityLevelUpBonuses": bonus count; when not 0 the int length
// and the bytes of a "CityModifierInstances" archive in which each bonus
// (an applied game modifier) saved itself. A count above MAX_BONUSES, an
// archive missing with a count, or a bonus that cannot be made or read
// fails the read.
class CEventData_ApplyCityLevelBonus : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_ApplyCityLevelUpBonuses";
    static constexpr const char* BONUS_ARCHIVE = "CityModifierInstances";
    static constexpr uint32_t MAX_BONUSES = 64;

    CEventData_ApplyCityLevelBonus();
    ~CEventData_ApplyCityLevelBonus() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Appends with a reference; nothing for null.
    void AddBonus(COrvaneGameModifierInstance* bonus);
    size_t GetBonusCount() const { return m_Bonuses.size(); }
    // Borrowed; null past the count.
    const COrvaneGameModifierInstance* GetBonus(size_t index) const
    {
        return index < m_Bonuses.size() ? m_Bonuses[index].Get() : nullptr;
    }
    // The host puts its own bonuses in place of a peer's.
    void ClearBonuses() { m_Bonuses.clear(); }
    // Applies every bonus to the city through the world's city modifiers.
    // 0 when there is none (or no city or world), else 1.
    int32_t ApplyTo(CCity* city) const;

private:
    std::vector<SmartPtr<COrvaneGameModifierInstance>> m_Bonuses;
};

// "Event_CityPopulationChange": city id; owner player index (-1 none); old
// and new population. A new record holds -1, -1, 0, 0.
class CEventData_CityPopulationMsg : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_CityPopulationChange";

    CEventData_CityPopulationMsg(int32_t cityId = -1, int32_t owner = -1, int32_t oldPopulation = 0,
                                 int32_t newPopulation = 0);

    int32_t GetCityID() const { return GetField(0); }
};

// "Event_EjectStationedUnits": two ints, -1 and -1 as the city posts them.
class CEventData_CityEjectAllStationedUnits : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_EjectStationedUnits";

    CEventData_CityEjectAllStationedUnits(int32_t first = -1, int32_t second = -1);
};

// "Event_AddImprovement": city id; improvement id; three ints the city's
// addition takes. Nothing is written without both; a read succeeds only
// when both resolve.
class CEventData_CityAddImprovement : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_AddImprovement";
    static constexpr uint32_t INT_COUNT = 3;

    // Takes a reference on each (null allowed).
    CEventData_CityAddImprovement(CCity* city = nullptr, CImprovement* improvement = nullptr, int32_t first = 0,
                                  int32_t second = 0, int32_t third = 0);
    ~CEventData_CityAddImprovement() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Borrowed: the record keeps its references.
    CCity* GetCity() const { return m_City.Get(); }
    CImprovement* GetImprovement() const { return m_Improvement.Get(); }
    // 0 outside the three.
    int32_t GetInt(uint32_t index) const { return index < INT_COUNT ? m_Ints[index] : 0; }

private:
    CEventCityRef m_City;
    SmartPtr<CImprovement> m_Improvement;
    int32_t m_Ints[INT_COUNT] = {0, 0, 0};
};

// "Event_RushProduction": the gold cost (float) the poster expects to pay.
class CEventData_RushProduction : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_RushProduction";

    explicit CEventData_RushProduction(float cost = 0.0f);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    float GetCost() const { return m_Cost; }

private:
    float m_Cost;
};

// "Event_CityUpdateFOW": the improvement's city id (-1 none); its owner;
// its id. Posted by a city and by a player; an improvement not found reads
// as none (the record then does nothing).
class CEventData_CityUpdateFOW : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_CityUpdateFOW";

    // Takes a reference (null allowed).
    explicit CEventData_CityUpdateFOW(CImprovement* improvement = nullptr);
    ~CEventData_CityUpdateFOW() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Borrowed: the record keeps its reference.
    CImprovement* GetImprovement() const { return m_Improvement.Get(); }
    // The improvement updates its sight over the map; 0 without one.
    int32_t Apply() const;

private:
    SmartPtr<CImprovement> m_Improvement;
};
