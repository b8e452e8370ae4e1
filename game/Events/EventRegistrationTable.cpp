/*
 * Keeps the fixed table that ties each game event's name to its row number, its record class name
 * and the factory that makes its record, and answers lookups by row and by name. Both lookups rest
 * on the same array: a name goes through a hash map to a row number, and the row number leads to
 * the registration. The factories start out null and are filled in through SetEventDataFactory;
 * until then a row can be found, but CGameEventCenter::CreateEventData gets no record from it.
 * Nothing here locks the rows, so the factories have to be in place before other threads read
 * them.
 */
#include "game/Events/EventRegistrationTable.h"

#include <string_view>
#include <unordered_map>

namespace
{
// A short alias for the rows below. CGameEventCenter's constructor adds an event type to a
// listener channel only when its row holds some other value, so a row with this one has its type
// registered and joins no channel.
constexpr uint16_t NO_GROUP = EVENT_NO_LISTENER_GROUP;

// The order is the wire order of the event index: append, never insert.
SEventRegistration g_EventRegistrationTable[EVENT_REGISTRATION_COUNT] = {
    {"Event_GenericUnitMsg", NO_GROUP, 0, nullptr, "CEventData_GenericUnitMsg"},
    {"Event_UnitBuildTownHall", NO_GROUP, 0, nullptr, "CEventData_UnitBuildTownHall"},
    {"Event_UnitFoundKingdom", NO_GROUP, 0, nullptr, "CEventData_UnitFoundKingdom"},
    {"Event_SetDestination", NO_GROUP, 0, nullptr, "CEventData_SetDestination"},
    {"Event_SetDestinationWithinTile", NO_GROUP, 0, nullptr, "CEventData_SetDestinationWithinTile"},
    {"Event_LeaveCitySetDestination", NO_GROUP, 0, nullptr, "CEventData_LeaveCitySetDestination"},
    {"Event_UnitJoinArmy", NO_GROUP, 0, nullptr, "CEventData_JoinArmy"},
    {"Event_LeaveArmySetDestination", NO_GROUP, 0, nullptr, "CEventData_LeaveArmySetDestination"},
    {"Event_BuildRoad", NO_GROUP, 0, nullptr, "CEventData_BuildRoad"},
    {"Event_UnitAddPersonalItem", NO_GROUP, 0, nullptr, "CEventData_UnitAddPersonalItem"},
    {"Event_EquipItem", NO_GROUP, 0, nullptr, "CEventData_EquipItem"},
    {"Event_UseItem", NO_GROUP, 0, nullptr, "CEventData_UseItem"},
    {"Event_TradeItemToUnit", NO_GROUP, 0, nullptr, "CEventData_TradeItemToUnit"},
    {"Event_AttackUnit", NO_GROUP, 0, nullptr, "CEventData_AttackUnit"},
    {"Event_AttackCity", NO_GROUP, 0, nullptr, "CEventData_AttackCity"},
    {"Event_UnitLaySeige", NO_GROUP, 0, nullptr, "CEventData_LaySeige"},
    {"Event_DungeonEncounter", NO_GROUP, 0, nullptr, nullptr},
    {"Event_DisbandUnit", NO_GROUP, 0, nullptr, "CEventData_DisbandUnit"},
    {"Event_UnitDesertion", NO_GROUP, 0, nullptr, "CEventData_DisbandUnit"},
    {"Event_UnitEnterCity", NO_GROUP, 0, nullptr, "CEventData_UnitEnterCity"},
    {"Event_UnitKilled", NO_GROUP, 0, nullptr, "CEventData_UnitKilled"},
    {"Event_BattleFinished", NO_GROUP, 0, nullptr, "CEventData_BattleFinished"},
    {"Event_UnitLeveledUp", NO_GROUP, 0, nullptr, "CEventData_UnitLeveledUp"},
    {"Event_UnitMove", NO_GROUP, 0, nullptr, "CEventData_MoveUnit"},
    {"Event_UnitAdjustStats", NO_GROUP, 0, nullptr, "CEventData_AdjustUnitStats"},
    {"Event_UnitCancelChannelingSpell", NO_GROUP, 0, nullptr, "CEventData_UnitCancelSpellChanneling"},
    {"Event_UnitCastSpellWithCastTime", NO_GROUP, 0, nullptr, "CEventData_UnitCastSpell"},
    {"Event_UnitCastSpell", NO_GROUP, 0, nullptr, "CEventData_UnitCastSpell"},
    {"Event_UnitCastTacticalSpell", NO_GROUP, 0, nullptr, "CEventData_UnitCastTacticalSpell"},
    {"Event_UnitUpdateMoveStatus", NO_GROUP, 0, nullptr, "CEventData_UnitUpdateMoveStatus"},
    {"Event_UnitCollisionDetection", NO_GROUP, 0, nullptr, "CEventData_UnitCollisionDetection"},
    {"Event_UnitFindPath", NO_GROUP, 0, nullptr, "CEventData_UnitUpdateMoveStatus"},
    {"Event_CancelDestination", NO_GROUP, 0, nullptr, "CEventData_CancelDestination"},
    {"Event_UnitRecruit", NO_GROUP, 0, nullptr, "CEventData_UnitRecruit"},
    {"Event_UnitInitiateBattle", NO_GROUP, 0, nullptr, "CEventData_InitiateBattle"},
    {"Event_UnitMoveToTile", NO_GROUP, 0, nullptr, "CEventData_MoveToTile"},
    {"Event_StationUnitInCity", NO_GROUP, 0, nullptr, "CEventData_StationUnitInCity"},
    {"Event_CrossForeignTerritory", NO_GROUP, 0, nullptr, "CEventData_UnitCrossForeignTerritory"},
    {"Event_OnSetPositionTile", NO_GROUP, 0, nullptr, "CEventData_OnSetPositionTile"},
    {"Event_CaravanCityHit", NO_GROUP, 0, nullptr, "CEventData_CaravanCityHit"},
    {"Event_CaravanRejectedCityAtWar", NO_GROUP, 0, nullptr, "CEventData_CaravanCityRejectedAtWar"},
    {"Event_CaravanExistingRoute", NO_GROUP, 0, nullptr, "CEventData_CaravanExistingRoute"},
    {"Event_CaravanAtHome", NO_GROUP, 0, nullptr, "CEventData_GenericCaravanMsg"},
    {"Event_UnitCancelAttack", NO_GROUP, 0, nullptr, "CEventData_CancelAttack"},
    {"Event_UnitUpdateBattle", NO_GROUP, 0, nullptr, "CEventData_UpdateBattle"},
    {"Event_GenericCityMsg", NO_GROUP, 0, nullptr, "CEventData_GenericCityMsg"},
    {"Event_QueueImprovement", NO_GROUP, 0, nullptr, "CEventData_QueueImprovement"},
    {"Event_BuildImprovement", NO_GROUP, 0, nullptr, "CEventData_BuildImprovement"},
    {"Event_MultipleImprovements", NO_GROUP, 0, nullptr, "CEventData_DestroyMultipleImprovements"},
    {"Event_DestroyImprovement", NO_GROUP, 0, nullptr, "CEventData_DestroyImprovement"},
    {"Event_UpgradeImprovement", NO_GROUP, 0, nullptr, "CEventData_UpgradeImprovement"},
    {"Event_TrainUnit", NO_GROUP, 0, nullptr, "CEventData_TrainUnitMsg"},
    {"Event_ApplyCityLevelUpBonuses", NO_GROUP, 0, nullptr, "CEventData_ApplyCityLevelBonus"},
    {"Event_CityLevelUp", NO_GROUP, 0, nullptr, "CEventData_CityLevelUp"},
    {"Event_CityPopulationChange", NO_GROUP, 0, nullptr, "CEventData_CityPopulationMsg"},
    {"Event_EjectStationedUnits", NO_GROUP, 0, nullptr, "CEventData_CityEjectAllStationedUnits"},
    {"Event_AddImprovement", NO_GROUP, 0, nullptr, "CEventData_CityAddImprovement"},
    {"Event_RushProduction", NO_GROUP, 0, nullptr, "CEventData_RushProduction"},
    {"Event_CityUpdateFOW", NO_GROUP, 0, nullptr, "CEventData_CityUpdateFOW"},
    {"Event_CreatePlayer", NO_GROUP, 0, nullptr, "CEventData_CreatePlayer"},
    {"Event_KillPlayer", NO_GROUP, 0, nullptr, "CEventData_KillPlayer"},
    {"Event_TurnZero", NO_GROUP, 0, nullptr, nullptr},
    {"Event_GameInitializationComplete", NO_GROUP, 0, nullptr, nullptr},
    {"Event_EndTurn", NO_GROUP, 0, nullptr, nullptr},
    {"Event_StartTurn", NO_GROUP, 0, nullptr, nullptr},
    {"Event_UpdateSpawnRating", NO_GROUP, 0, nullptr, "CEventData_UpdateSpawnRating"},
    {"Event_GooditHutCleared", NO_GROUP, 0, nullptr, "CEventData_GoodieHutCleared"},
    {"Event_FactionPopulationChange", NO_GROUP, 0, nullptr, "CEventData_FactionPopulationChange"},
    {"Event_QuestLocationVisited", NO_GROUP, 0, nullptr, "CEventData_QuestLocationVisited"},
    {"Event_DestroyQuestLocation", NO_GROUP, 0, nullptr, "CEventData_DestroyQuestLocation"},
    {"Event_EndOfGame", NO_GROUP, 0, nullptr, "CEventData_EndOfGame"},
    {"Event_CreateDynastyMemberChild", NO_GROUP, 0, nullptr, "CEventData_CreateDynastyMemberChild"},
    {"Event_CreateDynastyMemberSpouse", NO_GROUP, 0, nullptr, "CEventData_CreateDynastyMemberSpouse"},
    {"Event_ChangeDynastyMemberChildName", NO_GROUP, 0, nullptr, "CEventData_ChangeDynastyMemberChildName"},
    {"Event_SpawnUnit", NO_GROUP, 0, nullptr, "CEventData_SpawnUnit"},
    {"Event_SpawnUnit_TrainingCompleted", NO_GROUP, 0, nullptr, "CEventData_SpawnUnit_TrainingCompleted"},
    {"Event_SpawnUnit_CityGuardian", NO_GROUP, 0, nullptr, "CEventData_SpawnUnit_CityGuardian"},
    {"Event_SpawnUnit_GrowUpDynastyMemberChild", NO_GROUP, 0, nullptr, "CEventData_SpawnUnit_GrowUpDynastyMemberChild"},
    {"Event_SpawnUnit_RespawnCaravan", NO_GROUP, 0, nullptr, "CEventData_SpawnUnit_RespawnCaravan"},
    {"Event_SpawnUnit_SummonUnit", NO_GROUP, 0, nullptr, "CEventData_SpawnUnit_SummonUnit"},
    {"Event_SpawnNPC", NO_GROUP, 0, nullptr, "CEventData_SpawnNPC"},
    {"Event_SpawnFreeNPCAdvisor", NO_GROUP, 0, nullptr, "CEventData_SpawnFreeNPCAdvisor"},
    {"Event_SpawnUnit_GoodieHut_Encounter", NO_GROUP, 0, nullptr, "CEventData_SpawnUnit_GoodieHutEncounter"},
    {"Event_SpawnResourceHoard", NO_GROUP, 0, nullptr, "CEventData_SpawnResourceHoard"},
    {"Event_SpawnGoodieHut", NO_GROUP, 0, nullptr, "CEventData_SpawnGoodieHut"},
    {"Event_BuildWildImprovement", NO_GROUP, 0, nullptr, "CEventData_BuildWildImprovement"},
    {"Event_Goodie_Hut_Intersect", NO_GROUP, 0, nullptr, "CEventData_GoodieHutIntersect"},
    {"Event_ApplyTradeOffer", NO_GROUP, 0, nullptr, "CEventData_ApplyTradeOffer"},
    {"Event_RenameObject", NO_GROUP, 0, nullptr, "CEventData_RenameObject"},
    {"Event_RenameCity", NO_GROUP, 0, nullptr, "CEventData_RenameCity"},
    {"Event_DestroyForest", NO_GROUP, 0, nullptr, "CEventData_DestroyForest"},
    {"Event_OnMoveIntoTile", NO_GROUP, 0, nullptr, "CEventData_OnMoveIntoTile"},
    {"Event_DisperseUnitsAtTile", NO_GROUP, 0, nullptr, "CEventData_DisperseUnitsAtTile"},
    {"Event_CreateTradeRouteForTreaty", NO_GROUP, 0, nullptr, "CEventData_CreateTradeRouteForTreaty"},
    {"Event_GenericPlayerMsg", NO_GROUP, 0, nullptr, "CEventData_GenericPlayerMsg"},
    {"Event_PlayerRequestNewTurn", NO_GROUP, 0, nullptr, "CEventData_PlayerRequestNewTurn"},
    {"Event_PlayerTechnologyUnlocked", NO_GROUP, 0, nullptr, "CEventData_PlayerTechnologyUnlocked"},
    {"Event_PlayerDeclareWarOnPlayer", NO_GROUP, 0, nullptr, "CEventData_OnDeclareWarOnPlayer"},
    {"Event_PlayerRequestAutoMoveUnits", NO_GROUP, 0, nullptr, nullptr},
    {"Event_PlayerDoneMoving", NO_GROUP, 0, nullptr, nullptr},
    {"Event_PlayerKilled", NO_GROUP, 0, nullptr, "CEventData_PlayerKilled"},
    {"Event_PlayerResourceLevelChanged", NO_GROUP, 0, nullptr, "CEventData_PlayerResourceLevelChanged"},
    {"Event_DestroyPioneerImprovement", NO_GROUP, 0, nullptr, "CEventData_DestroyPioneerImprovement"},
    {"Event_FlipPioneerImprovement", NO_GROUP, 0, nullptr, "CEventData_FlipPioneerImprovement"},
    {"Event_PlayerFirstContact", NO_GROUP, 0, nullptr, "CEventData_PlayerFirstContact"},
    {"Event_PlayerSetAIRelations", NO_GROUP, 0, nullptr, "CEventData_SetAIRelations"},
    {"Event_PlayerReadyForAutoTurn", NO_GROUP, 0, nullptr, "CEventData_ReadyForAutoTurn"},
    {"Event_PlayerSelectNextUnit", NO_GROUP, 0, nullptr, "CEventData_SelectNextUnit"},
    {"Event_PlayerRequestAutoTurn", NO_GROUP, 0, nullptr, nullptr},
    {"Event_CancelEnchantment", NO_GROUP, 0, nullptr, "CEventData_CancelEnchantment"},
    {"Event_PlayerAIOfferSpecificTreaty", NO_GROUP, 0, nullptr, "CEventData_AIOfferSpecificTreaty"},
    {"Event_AddEmpireTreeNode", NO_GROUP, 0, nullptr, "CEventData_AddEmpireTreeNode"},
    {"Event_PlayerPowerRatingChanged", NO_GROUP, 0, nullptr, "CEventData_PlayerPowerRatingChanged"},
    {"Event_PlayerRelationsChanged", NO_GROUP, 0, nullptr, "CEventData_PlayerRelationsChanged"},
    {"Event_CheatTeleport", NO_GROUP, 0, nullptr, "CEventData_CheatTeleport"},
    {"Event_CheatPlayerGeneric", NO_GROUP, 0, nullptr, "CEventData_CheatPlayerGeneric"},
    {"Event_CheatGeneric", NO_GROUP, 0, nullptr, "CEventData_CheatGeneric"},
    {"Event_RazeResourceHoard", NO_GROUP, 0, nullptr, "CEventData_RazeResourceHoard"},
    // New rows go last: an event travels and is saved by its row.
    {"Event_PlayerRequestTaxRate", NO_GROUP, 0, nullptr, "CEventData_PlayerRequestTaxRate"},
    {"Event_PlayerEnsureRelation", NO_GROUP, 0, nullptr, "CEventData_PlayerEnsureRelation"},
    {"Event_PlayerRecordContactTurn", NO_GROUP, 0, nullptr, "CEventData_PlayerRecordContactTurn"},
    {"Event_PlayerRequestWithdrawUnits", NO_GROUP, 0, nullptr, "CEventData_PlayerRequestWithdrawUnits"},
};

// Built once from the table; the names never change, only the factories.
// Hashed over views of the table's own names: every event centre made
// registers each record family by name, and every record made looks its row
// up, so a lookup costs one pass over the name and one comparison, and makes
// no string.
const std::unordered_map<std::string_view, int32_t>& GetEventIndexByName()
{
    // A function-local static is initialised on the first call, and the language makes other
    // threads that arrive meanwhile wait until it is finished, so the map needs no lock of its
    // own. It is only read afterwards.
    static const std::unordered_map<std::string_view, int32_t> indexByName = [] {
        std::unordered_map<std::string_view, int32_t> map;
        // Makes room for all the rows up front, so that filling the map does not rehash it along
        // the way.
        map.reserve(EVENT_REGISTRATION_COUNT);
        // Reads every row up to the constant, so the constant and the list of rows must grow
        // together. A row too many does not compile, but a constant raised without a new row
        // leaves a row with a null name, from which no string_view may be built.
        for (int32_t i = 0; i < EVENT_REGISTRATION_COUNT; ++i) {
            // The key is a view of the string literal the row points to, which lives as long as
            // the program, so it cannot dangle. emplace keeps the first entry of a key: if
            // "Event_SetDestination" were entered again at the end of the table, the name would
            // still lead to row 3.
            map.emplace(g_EventRegistrationTable[i].name, i);
        }
        return map;
    }();
    return indexByName;
}
} // namespace

// Gives a pointer into the table itself and not a copy, so a caller that keeps it also sees a
// factory set later. The row is never freed, and the const leaves SetEventDataFactory as the way
// to change it.
const SEventRegistration* GetEventRegistration(int32_t index)
{
    // The index is signed and can come straight out of a received message, as in
    // CGameEventCenter::ReceiveNetworkEvent, so both ends are tested. With 122 rows, 0 and 121
    // pass while -1 and 122 give null, on which that caller drops the event.
    if (index < 0 || index >= EVENT_REGISTRATION_COUNT) {
        return nullptr;
    }
    return &g_EventRegistrationTable[index];
}

// Looks the name up in the map instead of scanning the rows. "Event_SetDestination" gives 3, while
// "event_setdestination" gives -1, because the keys are compared character by character.
int32_t FindEventIndexByName(const char* name)
{
    // Null must be caught before the string_view below is made, since its constructor measures the
    // text by reading up to the terminating zero.
    if (name == nullptr || name[0] == '\0') {
        return -1;
    }
    const std::unordered_map<std::string_view, int32_t>& indexByName = GetEventIndexByName();
    // The view borrows the caller's text for this call only, so nothing here refers to it after
    // the return.
    const auto found = indexByName.find(std::string_view(name));
    // -1 is no valid row, and both GetEventRegistration and SetEventDataFactory turn it down, so
    // the result can be handed to either without a test in between.
    return found != indexByName.end() ? found->second : -1;
}

// Changes a single field of one row; the name map stays valid because it holds only names and row
// numbers. A second call for the same row replaces the earlier factory. Several rows may share a
// record class: 17 and 18, "Event_DisbandUnit" and "Event_UnitDesertion", both name
// CEventData_DisbandUnit, and the event name passed to the factory tells them apart.
int SetEventDataFactory(int32_t index, GameEventDataFactory factory)
{
    // Tested before the reference to the row is formed, because an index outside the array would
    // make the store below write to other memory.
    if (index < 0 || index >= EVENT_REGISTRATION_COUNT) {
        return 0;
    }
    SEventRegistration& row = g_EventRegistrationTable[index];
    // A null recordClass marks an event that travels without a record, such as row 16,
    // "Event_DungeonEncounter". With a factory in such a row, ReceiveNetworkEvent could build a
    // record for an event that otherwise reaches its listener with only the sender. A null factory
    // passes this test, as it leaves the row as it was.
    if (row.recordClass == nullptr && factory != nullptr) {
        return 0;
    }
    // A plain store, neither atomic nor locked, so it must not run while another thread makes
    // records. Once null is stored, CreateEventData returns null for the row and
    // ReceiveNetworkEvent drops events that arrive with its index.
    row.factory = factory;
    return 1;
}
