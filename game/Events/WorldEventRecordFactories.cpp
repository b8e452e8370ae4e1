/*
 * Ties the world's event names to functions that make blank record objects. A constant table pairs
 * the EVENT_NAME of a record class with an instance of one template function, and
 * RegisterWorldEventRecordFactories walks that table, looks up the event's index by name and
 * stores the function there. A factory gives an object with its default field values, ready for
 * Deserialize to fill from received bytes. The event rows must exist before the walk, because a
 * name without a row gets no factory.
 */
#include "game/Events/WorldEventRecordFactories.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/EventRegistrationTable.h"
#include "game/Events/HoardEventRecords.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Events/WorldNamedRecords.h"

#include <new>

namespace
{
// Each world record class serves one row, so the name given is its own.
template <typename TRecord>
CEventData* MakeBlankWorldRecord(const char* /*eventName*/)
{
    // The parentheses run the class's default constructor, so a record listed here must be
    // constructible without arguments; CEventData_KillPlayer, for one, starts with player -1. With
    // std::nothrow a failed allocation of the object answers null instead of throwing.
    return new (std::nothrow) TRecord();
}

struct SWorldFactoryRow
{
    // Borrowed, not copied: it points at a record class's static string, which lives as long as
    // the program.
    const char* eventName;
    GameEventDataFactory factory;
};

// Both halves of a row must name the same class. The compiler does not check this, as the
// template's instances all have one function type, and a mixed row would build a record whose
// Deserialize expects another event's layout.
constexpr SWorldFactoryRow WORLD_FACTORY_ROWS[] = {
    {CEventData_CreatePlayer::EVENT_NAME, MakeBlankWorldRecord<CEventData_CreatePlayer>},
    {CEventData_KillPlayer::EVENT_NAME, MakeBlankWorldRecord<CEventData_KillPlayer>},
    {CEventData_UpdateSpawnRating::EVENT_NAME, MakeBlankWorldRecord<CEventData_UpdateSpawnRating>},
    {CEventData_GoodieHutCleared::EVENT_NAME, MakeBlankWorldRecord<CEventData_GoodieHutCleared>},
    {CEventData_FactionPopulationChange::EVENT_NAME, MakeBlankWorldRecord<CEventData_FactionPopulationChange>},
    {CEventData_QuestLocationVisited::EVENT_NAME, MakeBlankWorldRecord<CEventData_QuestLocationVisited>},
    {CEventData_DestroyQuestLocation::EVENT_NAME, MakeBlankWorldRecord<CEventData_DestroyQuestLocation>},
    {CEventData_UnitKilled::EVENT_NAME, MakeBlankWorldRecord<CEventData_UnitKilled>},
    {CEventData_BattleFinished::EVENT_NAME, MakeBlankWorldRecord<CEventData_BattleFinished>},
    {CEventData_EndOfGame::EVENT_NAME, MakeBlankWorldRecord<CEventData_EndOfGame>},
    {CEventData_DisperseUnitsAtTile::EVENT_NAME, MakeBlankWorldRecord<CEventData_DisperseUnitsAtTile>},
    {CEventData_GoodieHutIntersect::EVENT_NAME, MakeBlankWorldRecord<CEventData_GoodieHutIntersect>},
    {CEventData_CreateDynastyMemberChild::EVENT_NAME, MakeBlankWorldRecord<CEventData_CreateDynastyMemberChild>},
    {CEventData_CreateDynastyMemberSpouse::EVENT_NAME, MakeBlankWorldRecord<CEventData_CreateDynastyMemberSpouse>},
    {CEventData_ChangeDynastyMemberChildName::EVENT_NAME, MakeBlankWorldRecord<CEventData_ChangeDynastyMemberChildName>},
    {CEventData_SpawnResourceHoard::EVENT_NAME, MakeBlankWorldRecord<CEventData_SpawnResourceHoard>},
    {CEventData_SpawnGoodieHut::EVENT_NAME, MakeBlankWorldRecord<CEventData_SpawnGoodieHut>},
    {CEventData_BuildWildImprovement::EVENT_NAME, MakeBlankWorldRecord<CEventData_BuildWildImprovement>},
    {CEventData_ApplyTradeOffer::EVENT_NAME, MakeBlankWorldRecord<CEventData_ApplyTradeOffer>},
    {CEventData_RenameObject::EVENT_NAME, MakeBlankWorldRecord<CEventData_RenameObject>},
    {CEventData_RenameCity::EVENT_NAME, MakeBlankWorldRecord<CEventData_RenameCity>},
    {CEventData_DestroyForest::EVENT_NAME, MakeBlankWorldRecord<CEventData_DestroyForest>},
    {CEventData_RazeResourceHoard::EVENT_NAME, MakeBlankWorldRecord<CEventData_RazeResourceHoard>},
    {CEventData_CreateTradeRouteForTreaty::EVENT_NAME, MakeBlankWorldRecord<CEventData_CreateTradeRouteForTreaty>},
    {CEventData_SpawnUnit::EVENT_NAME, MakeBlankWorldRecord<CEventData_SpawnUnit>},
    {CEventData_SpawnUnit_TrainingCompleted::EVENT_NAME, MakeBlankWorldRecord<CEventData_SpawnUnit_TrainingCompleted>},
    {CEventData_SpawnUnit_CityGuardian::EVENT_NAME, MakeBlankWorldRecord<CEventData_SpawnUnit_CityGuardian>},
    {CEventData_SpawnUnit_GrowUpDynastyMemberChild::EVENT_NAME,
     MakeBlankWorldRecord<CEventData_SpawnUnit_GrowUpDynastyMemberChild>},
    {CEventData_SpawnUnit_RespawnCaravan::EVENT_NAME, MakeBlankWorldRecord<CEventData_SpawnUnit_RespawnCaravan>},
    {CEventData_SpawnUnit_SummonUnit::EVENT_NAME, MakeBlankWorldRecord<CEventData_SpawnUnit_SummonUnit>},
    {CEventData_SpawnNPC::EVENT_NAME, MakeBlankWorldRecord<CEventData_SpawnNPC>},
    {CEventData_SpawnFreeNPCAdvisor::EVENT_NAME, MakeBlankWorldRecord<CEventData_SpawnFreeNPCAdvisor>},
    {CEventData_SpawnUnit_GoodieHutEncounter::EVENT_NAME, MakeBlankWorldRecord<CEventData_SpawnUnit_GoodieHutEncounter>},
};

}   // namespace

void RegisterWorldEventRecordFactories()
{
    for (const SWorldFactoryRow& row : WORLD_FACTORY_ROWS) {
        // The index goes straight into SetEventDataFactory, and a false answer is logged without
        // ending the loop, so one bad name does not cost the rows after it their factories.
        if (!SetEventDataFactory(FindEventIndexByName(row.eventName), row.factory)) {
            DebugError("ERROR: No event row takes the record factory of \"%s\".", row.eventName);
        }
    }
}
