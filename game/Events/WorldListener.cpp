/*
 * Applies game events to the world. CreateWorldListener registers a CWorldListener with the event
 * centre; OnEvent then turns an event's type id into an index, lets RefuseFromSender judge who
 * sent it, and passes it to the handler for that index. The judgement sets the sender against the
 * player GetNamedPlayer finds, either in the record itself or as the owner of the object it names.
 * In a networked game the end and start of a turn run on the host, while the other machines take
 * over the state it shares.
 */
#include "game/Events/WorldListener.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "game/City/City.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/HoardEventRecords.h"
#include "game/Events/WorldListenerHoards.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/ITurnFlowServices.h"
#include "game/World/World.h"
#include "game/World/WorldEventSenderFilter.h"

#include <new>
#include <vector>

namespace
{
// The position of a name is its index throughout the class: m_TypeIDs, the EVENT_ constants in the
// switches and the log lines rely on it, so a new name must go in at the place its constant gives.
// The spelling counts as well, since the type id is made from the string.
const char* const g_WorldHandledEventNames[CWorldListener::HANDLED_EVENT_COUNT] = {
    "Event_CreatePlayer",
    "Event_KillPlayer",
    "Event_TurnZero",
    "Event_EndTurn",
    "Event_UpdateSpawnRating",
    "Event_GooditHutCleared",
    "Event_FactionPopulationChange",
    "Event_QuestLocationVisited",
    "Event_DestroyQuestLocation",
    "Event_UnitKilled",
    "Event_BattleFinished",
    "Event_EndOfGame",
    "Event_CreateDynastyMemberChild",
    "Event_CreateDynastyMemberSpouse",
    "Event_ChangeDynastyMemberChildName",
    "Event_SpawnUnit",
    "Event_SpawnUnit_TrainingCompleted",
    "Event_SpawnUnit_CityGuardian",
    "Event_SpawnUnit_GrowUpDynastyMemberChild",
    "Event_SpawnUnit_RespawnCaravan",
    "Event_SpawnUnit_SummonUnit",
    "Event_SpawnNPC",
    "Event_SpawnFreeNPCAdvisor",
    "Event_SpawnUnit_GoodieHut_Encounter",
    "Event_Goodie_Hut_Intersect",
    "Event_AttackUnit",
    "Event_AttackCity",
    "Event_SpawnResourceHoard",
    "Event_SpawnGoodieHut",
    "Event_BuildWildImprovement",
    "Event_GameInitializationComplete",
    "Event_StartTurn",
    "Event_ApplyTradeOffer",
    "Event_RenameObject",
    "Event_RenameCity",
    "Event_DestroyForest",
    "Event_DisperseUnitsAtTile",
    "Event_CreateTradeRouteForTreaty",
    "Event_RazeResourceHoard",
};

// Several owners named by one record: never the sender's alone.
constexpr int32_t MIXED_OWNERS = -2;

// The lookup hands over a reference that must be released, and the owner is read before Release
// because the city may not outlive it. A city that is not found gives -1, the value GetNamedPlayer
// uses for nobody.
int32_t GetCityOwner(const CWorld& world, int32_t cityId)
{
    CCity* city = world.GetCityByID(cityId);
    if (city == nullptr) {
        return -1;
    }
    const int32_t owner = city->GetOwnerPlayerId();
    city->Release();
    return owner;
}

int32_t GetUnitOwner(const CWorld& world, int32_t unitId)
{
    SmartPtr<CUnit> unit = FindWorldUnitByID(world, unitId);
    return unit.Get() != nullptr ? unit->GetOwner() : -1;
}

}   // namespace

const char* CWorldListener::GetHandledEventName(int32_t which)
{
    if (which < 0 || which >= HANDLED_EVENT_COUNT) {
        return nullptr;
    }
    return g_WorldHandledEventNames[which];
}

// The ids are worked out once, at construction, so OnEvent can match an event by number instead of
// by name.
CWorldListener::CWorldListener(const char* name)
    : CEventListener(name)
{
    for (int32_t i = 0; i < HANDLED_EVENT_COUNT; ++i) {
        m_TypeIDs[i] = MakeEventTypeID(g_WorldHandledEventNames[i]);
    }
}

CWorldListener::~CWorldListener() = default;

uint32_t CWorldListener::GetHandledTypeID(int32_t which) const
{
    if (which < 0 || which >= HANDLED_EVENT_COUNT) {
        return 0;
    }
    return m_TypeIDs[which];
}

bool CWorldListener::IsMultiplayerGame()
{
    return GetGameContext().GetGameType() == IGameContext::GAME_NETWORKED;
}

bool CWorldListener::IsMultiplayerClient()
{
    return IsMultiplayerGame() && !GetGameContext().IsHost();
}

// True for a game played alone as well as for the host, as both fail the client test; the other
// machines of a networked game give false.
bool CWorldListener::IsDecidingMachine()
{
    return !IsMultiplayerClient();
}

int32_t CWorldListener::GetExtraSpawnCount(float minSpawn, float maxSpawn, int32_t randomValue)
{
    // The tests are written as negations so that a NaN fails them and gives 0. A maxSpawn of 1.0
    // or less also means no extras.
    if (!(maxSpawn > 1.0f) || !(minSpawn > -1.0e6f) || !(maxSpawn < 1.0e6f)) {
        return 0;
    }
    const int32_t lo = static_cast<int32_t>(minSpawn);
    const int32_t hi = static_cast<int32_t>(maxSpawn);
    // At least 1, or equal or reversed bounds would lead to a remainder by zero or by a negative
    // number.
    const int32_t spread = hi - lo > 1 ? hi - lo : 1;
    // In C++ the remainder of a negative number is negative or zero, which could pull the result
    // below minSpawn.
    const int32_t random = randomValue < 0 ? 0 : randomValue;
    const int32_t extras = static_cast<int32_t>(minSpawn + float(random % spread));
    // A negative minSpawn can still end below zero: -3.0 with a remainder of 1 gives -2, answered
    // as 0.
    return extras < 0 ? 0 : extras;
}

void CWorldListener::SetOutcome(CEvent& event, int32_t outcome)
{
    if (outcome == OUTCOME_APPLIED) {
        event.MarkSucceeded();
    }
    else if (outcome == OUTCOME_REFUSED) {
        event.MarkFailed();
    }
    else {
        // CEvent has no setter for the other kinds; the rebuilt event keeps
        // the type id and the payload, which is all delivery reads after us.
        event = CEvent(event.GetTypeID(), outcome, event.GetPayload());
    }
}

// Answers the player in whose name the event acts: a field of the record, or the owner of the
// city, unit, improvement or dynasty member it names. -1 means nobody could be named: the payload
// is missing or of another class (dynamic_cast gives null for both), the object was not found, or
// the event has no case here. MIXED_OWNERS comes from the disperse event alone.
int32_t CWorldListener::GetNamedPlayer(CWorld& world, CEvent& event, int32_t which)
{
    const CEventData* payload = event.GetPayload();
    switch (which) {
    case EVENT_UPDATE_SPAWN_RATING: {
        const auto* record = dynamic_cast<const CEventData_UpdateSpawnRating*>(payload);
        return record != nullptr ? record->GetPlayer() : -1;
    }
    case EVENT_APPLY_TRADE_OFFER: {
        const auto* record = dynamic_cast<const CEventData_ApplyTradeOffer*>(payload);
        return record != nullptr ? record->GetPlayer() : -1;
    }
    case EVENT_DESTROY_FOREST: {
        // The payer must be the sender: nobody spends another's gold.
        const auto* record = dynamic_cast<const CEventData_DestroyForest*>(payload);
        return record != nullptr ? record->GetPayingPlayer() : -1;
    }
    case EVENT_RENAME_CITY: {
        // Ownership is looked up at delivery, so a city that changed hands since the request was
        // sent counts for its new owner.
        const auto* record = dynamic_cast<const CEventData_RenameCity*>(payload);
        return record != nullptr ? GetCityOwner(world, record->GetCityID()) : -1;
    }
    case EVENT_RENAME_OBJECT: {
        const auto* record = dynamic_cast<const CEventData_RenameObject*>(payload);
        if (record == nullptr) {
            return -1;
        }
        // The kind decides which lookup the id belongs to; every kind other than an improvement is
        // looked up as a unit.
        if (record->GetKind() == CEventData_RenameObject::KIND_IMPROVEMENT) {
            CImprovement* improvement = world.GetImprovementByID(record->GetObjectID());
            const int32_t owner = improvement != nullptr ? improvement->GetOwner() : -1;
            if (improvement != nullptr) {
                improvement->Release();
            }
            return owner;
        }
        return GetUnitOwner(world, record->GetObjectID());
    }
    case EVENT_CREATE_DYNASTY_MEMBER_CHILD: {
        // Only a member's own player asks for its child or names it.
        const auto* record = dynamic_cast<const CEventData_CreateDynastyMemberChild*>(payload);
        return record != nullptr ? world.GetDynastyMemberPlayer(record->GetMemberID()) : -1;
    }
    case EVENT_CHANGE_DYNASTY_MEMBER_CHILD_NAME: {
        const auto* record = dynamic_cast<const CEventData_ChangeDynastyMemberChildName*>(payload);
        return record != nullptr ? world.GetDynastyMemberPlayer(record->GetMemberID()) : -1;
    }
    case EVENT_SPAWN_UNIT:
    case EVENT_SPAWN_UNIT_TRAINING_COMPLETED:
    case EVENT_SPAWN_UNIT_CITY_GUARDIAN:
    case EVENT_SPAWN_UNIT_GROW_UP_DYNASTY_MEMBER_CHILD:
    case EVENT_SPAWN_UNIT_RESPAWN_CARAVAN:
    case EVENT_SPAWN_UNIT_SUMMON_UNIT: {
        // One cast serves the six spawn events, which works as long as their records derive from
        // CEventData_SpawnUnit; one that did not would give -1.
        const auto* record = dynamic_cast<const CEventData_SpawnUnit*>(payload);
        return record != nullptr ? record->GetFields().owner : -1;
    }
    case EVENT_SPAWN_NPC: {
        const auto* record = dynamic_cast<const CEventData_SpawnNPC*>(payload);
        return record != nullptr ? record->GetPlayer() : -1;
    }
    case EVENT_SPAWN_FREE_NPC_ADVISOR: {
        const auto* record = dynamic_cast<const CEventData_SpawnFreeNPCAdvisor*>(payload);
        return record != nullptr ? record->GetPlayer() : -1;
    }
    case EVENT_SPAWN_UNIT_GOODIE_HUT_ENCOUNTER: {
        const auto* record = dynamic_cast<const CEventData_SpawnUnit_GoodieHutEncounter*>(payload);
        return record != nullptr ? GetUnitOwner(world, record->GetUnitID()) : -1;
    }
    case EVENT_GOODIE_HUT_INTERSECT: {
        const auto* record = dynamic_cast<const CEventData_GoodieHutIntersect*>(payload);
        return record != nullptr ? GetUnitOwner(world, record->GetUnitID()) : -1;
    }
    case EVENT_ATTACK_UNIT:
    case EVENT_ATTACK_CITY: {
        const auto* record = dynamic_cast<const CEventData_AttackBase*>(payload);
        return record != nullptr && record->GetAttacker() != nullptr ? record->GetAttacker()->GetOwner() : -1;
    }
    case EVENT_RAZE_RESOURCE_HOARD: {
        const auto* record = dynamic_cast<const CEventData_RazeResourceHoard*>(payload);
        return record != nullptr ? record->GetPlayer() : -1;
    }
    case EVENT_CREATE_TRADE_ROUTE_FOR_TREATY: {
        const auto* record = dynamic_cast<const CEventData_CreateTradeRouteForTreaty*>(payload);
        return record != nullptr ? GetCityOwner(world, record->GetCityID()) : -1;
    }
    case EVENT_DISPERSE_UNITS_AT_TILE: {
        const auto* record = dynamic_cast<const CEventData_DisperseUnitsAtTile*>(payload);
        if (record == nullptr) {
            return -1;
        }
        // Holds the owner found so far. Two units of player 2 and an unknown id give 2; units of
        // players 2 and 3 give MIXED_OWNERS at the second one; a list with no owned unit gives -1.
        int32_t named = -1;
        for (uint32_t i = 0; i < record->GetEntryCount(); ++i) {
            int32_t unitId = -1;
            int32_t column = -1;
            int32_t row = -1;
            record->GetEntry(i, unitId, column, row);
            const int32_t owner = GetUnitOwner(world, unitId);
            if (owner < 0) {
                continue;
            }
            if (named >= 0 && owner != named) {
                return MIXED_OWNERS;
            }
            named = owner;
        }
        return named;
    }
    default:
        return -1;
    }
}

// True means the event is refused and its outcome already set, so the caller must stop there. A
// record marked LOCAL_SENDER, or a payload that is not a COrvaneEventData, passes without a check.
bool CWorldListener::RefuseFromSender(CWorld& world, CEvent& event, int32_t which)
{
    const COrvaneEventData* record = dynamic_cast<const COrvaneEventData*>(event.GetPayload());
    // A received event always has a record: the centre gives the rows that
    // carry none (the turn events) one holding only the sender.
    const int32_t sender = record != nullptr ? record->GetSenderPlayer() : COrvaneEventData::LOCAL_SENDER;
    if (sender == COrvaneEventData::LOCAL_SENDER) {
        return false;
    }
    // A client replays what the host sent on; only the deciding machine
    // judges who may ask for what.
    if (!IsDecidingMachine()) {
        return false;
    }
    const int32_t named = GetNamedPlayer(world, event, which);
    // This must come before the filter: MIXED_OWNERS is -2, a marker of this code and not a player
    // to compare with the sender.
    if (named == MIXED_OWNERS) {
        EchoDebugMessage("ERROR: CWorldListener: player %d sent \"%s\" naming units of several players; refused",
                         sender, g_WorldHandledEventNames[which]);
        SetOutcome(event, OUTCOME_REFUSED);
        return true;
    }
    // The filter goes by the event centre's own index, a different numbering from which, so the
    // event is looked up again by name.
    const int32_t eventIndex = CGameEventCenter::FindEventIndex(g_WorldHandledEventNames[which]);
    // The filter logs its own "ERROR: " line for a refusal.
    if (IsWorldEventAllowedFromSender(eventIndex, sender, named) != 0) {
        return false;
    }
    SetOutcome(event, OUTCOME_REFUSED);
    return true;
}

void CWorldListener::OnEvent(CEvent& event)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    const int32_t which = FindHandledIndex(m_TypeIDs, HANDLED_EVENT_COUNT, event.GetTypeID());
    // The range test must come first, because RefuseFromSender uses which to index the name table.
    // If either test holds, the event reaches no handler and the build list is not refreshed.
    if (which < 0 || RefuseFromSender(*world, event, which)) {
        return;
    }

    switch (which) {
    case EVENT_CREATE_PLAYER: OnCreatePlayer(*world, event); break;
    case EVENT_KILL_PLAYER: OnKillPlayer(*world, event); break;
    case EVENT_TURN_ZERO: OnTurnZero(*world, event); break;
    case EVENT_END_TURN: OnEndTurn(*world, event); break;
    case EVENT_UPDATE_SPAWN_RATING: OnUpdateSpawnRating(*world, event); break;
    case EVENT_GOODIE_HUT_CLEARED: NotifyPlayerQuests(*world, 0, &event); break;
    case EVENT_FACTION_POPULATION_CHANGE: NotifyPlayerQuests(*world, 1, &event); break;
    case EVENT_QUEST_LOCATION_VISITED: NotifyPlayerQuests(*world, 8, &event); break;
    case EVENT_DESTROY_QUEST_LOCATION: OnDestroyQuestLocation(*world, event); break;
    case EVENT_UNIT_KILLED:
        NotifyPlayerQuests(*world, 5, &event);
        NotifyTriggers(10, event);
        break;
    case EVENT_BATTLE_FINISHED: OnBattleFinished(*world, event); break;
    case EVENT_END_OF_GAME: OnEndOfGame(*world, event); break;
    case EVENT_CREATE_DYNASTY_MEMBER_CHILD:
    case EVENT_CREATE_DYNASTY_MEMBER_SPOUSE:
    case EVENT_CHANGE_DYNASTY_MEMBER_CHILD_NAME: OnDynastyEvent(*world, event, which); break;
    case EVENT_SPAWN_UNIT:
    case EVENT_SPAWN_UNIT_TRAINING_COMPLETED:
    case EVENT_SPAWN_UNIT_CITY_GUARDIAN:
    case EVENT_SPAWN_UNIT_GROW_UP_DYNASTY_MEMBER_CHILD:
    case EVENT_SPAWN_UNIT_RESPAWN_CARAVAN:
    case EVENT_SPAWN_UNIT_SUMMON_UNIT: OnSpawnUnit(*world, event, which); break;
    case EVENT_SPAWN_NPC: OnSpawnNPC(*world, event); break;
    case EVENT_SPAWN_FREE_NPC_ADVISOR: OnSpawnFreeNPCAdvisor(*world, event); break;
    case EVENT_SPAWN_UNIT_GOODIE_HUT_ENCOUNTER: OnSpawnGoodieHutEncounter(*world, event); break;
    case EVENT_GOODIE_HUT_INTERSECT: OnGoodieHutIntersect(*world, event); break;
    case EVENT_ATTACK_UNIT:
    case EVENT_ATTACK_CITY: OnAttack(*world, event, which); break;
    case EVENT_SPAWN_RESOURCE_HOARD: ApplySpawnResourceHoard(*world, event); break;
    case EVENT_SPAWN_GOODIE_HUT: OnSpawnGoodieHut(*world, event); break;
    case EVENT_BUILD_WILD_IMPROVEMENT: OnBuildWildImprovement(*world, event); break;
    case EVENT_GAME_INITIALIZATION_COMPLETE: OnGameInitializationComplete(*world, event); break;
    case EVENT_START_TURN: OnStartTurn(*world, event); break;
    case EVENT_APPLY_TRADE_OFFER: OnApplyTradeOffer(*world, event); break;
    case EVENT_RENAME_OBJECT: OnRenameObject(*world, event); break;
    case EVENT_RENAME_CITY: OnRenameCity(*world, event); break;
    case EVENT_DESTROY_FOREST: OnDestroyForest(*world, event); break;
    case EVENT_DISPERSE_UNITS_AT_TILE: OnDisperseUnitsAtTile(*world, event); break;
    case EVENT_CREATE_TRADE_ROUTE_FOR_TREATY: OnCreateTradeRouteForTreaty(*world, event); break;
    case EVENT_RAZE_RESOURCE_HOARD:
        // An answer of 0 becomes the refused outcome; the break then still leads to the refresh
        // below.
        if (ApplyRazeResourceHoard(*world, event) == 0) {
            SetOutcome(event, OUTCOME_REFUSED);
        }
        break;
    default: break;
    }
    GetGamePresentation().RefreshBuildListIfShown();
}

// ---- Turns and players ----

void CWorldListener::OnCreatePlayer(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_CreatePlayer*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // An empty second name is passed as a null pointer, so CreatePlayer can tell a missing name by
    // the pointer alone.
    const char* secondName = record->GetSecondName().empty() ? nullptr : record->GetSecondName().c_str();
    // The record travels without the game's set-up: each machine gives the
    // player the starting resources of the game it plays.
    const CGameSettings* settings = GetGameContext().GetGameSettings();
    // The list lives in this function and is passed by address, so it must stay in scope over the
    // CreatePlayer call. Without settings null is passed instead, which is not the same as an
    // empty list.
    std::vector<CResourceQuantity> resources;
    if (settings != nullptr) {
        resources = settings->GetStartingResources();
    }
    world.CreatePlayer(record->GetName().c_str(), secondName, record->GetFlag(),
                       settings != nullptr ? &resources : nullptr, record->GetValue(), nullptr, -1, -1);
}

void CWorldListener::OnKillPlayer(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_KillPlayer*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // A surrendering player's sovereign goes to the victor before the rest
    // of its units fall with it.
    if (CPlayer* player = world.GetPlayer(record->GetPlayer())) {
        player->RunPendingSurrender();
    }
    world.KillPlayer(record->GetPlayer(), nullptr, 1);
    // The razed cities' land goes back at once, not at the turn's end: a
    // dead player keeps no territory through the rest of the turn.
    world.UpdateTerritoryOwnership();
}

void CWorldListener::OnTurnZero(CWorld& world, CEvent& /*event*/)
{
    // No host test here, unlike the end and start of a turn: turn zero runs on each machine whose
    // listener handles the event.
    world.OnTurnZero();
}

// In a networked game only the host ends and starts turns: the others take
// the host's state of the new turn (ITurnFlowServices::ShareTurnState), and
// running the turn steps themselves would draw their own numbers.
static bool IsTurnTakenFromHost()
{
    // 0 means the guard stops this machine, which must then leave the turn steps to the host.
    return CWorld::PassesHostGuard() == 0;
}

void CWorldListener::OnEndTurn(CWorld& world, CEvent& /*event*/)
{
    if (IsTurnTakenFromHost()) {
        return;
    }
    // The turn ends first, so the quests are told when the world has already moved on. They get
    // null in place of the event. A machine stopped by the guard skips both steps.
    world.EndTurn();
    NotifyPlayerQuests(world, 11, nullptr);
}

void CWorldListener::OnStartTurn(CWorld& world, CEvent& /*event*/)
{
    if (IsTurnTakenFromHost()) {
        return;
    }
    world.StartTurnForPlayers();
}

void CWorldListener::OnGameInitializationComplete(CWorld& /*world*/, CEvent& /*event*/)
{
    if (CGameEventCenter* center = GetGameEventCenter()) {
        // Forwarding goes on for host and client alike, before the host shares its state below.
        // Without an event centre this step is skipped and the state is still shared.
        center->SetForwarding(1);
    }
    // What the first turn's set-up made is in place: the other players
    // start from it.
    if (GetGameContext().IsMultiplayer() && GetGameContext().IsHost()) {
        GetTurnFlowServices().ShareTurnState();
    }
}

void CWorldListener::OnEndOfGame(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_EndOfGame*>(event.GetPayload());
    // Only an online game is reported: the client exists in every run, and
    // a game played alone has nothing to post and no online game to leave.
    CMultiplayerClient* client = GetGameContext().IsMultiplayer() ? GetMultiplayerClient() : nullptr;
    // A missing or foreign record skips the results but not the steps after the loop: ShowGameOver
    // is still called.
    if (record != nullptr && !GetGameContext().IsHost()) {
        // The host has its players' results already: it computed them.
        for (const SEndOfGameEntry& entry : record->GetEntries()) {
            CPlayer* player = world.GetPlayer(entry.player);
            if (player == nullptr) {
                continue;
            }
            // Score and victory code are set before the client is called, because it is given the
            // player object and not the entry.
            player->SetScore(entry.score);
            player->SetVictoryType(entry.victoryCode);
            // The entries may cover several players, but the end state is taken from the local one
            // alone, and it is set before ShowGameOver runs.
            if (entry.player == world.LocalPlayerIndex) {
                world.GameEndState = entry.victoryCode;
            }
            if (client != nullptr) {
                client->UpdateGameResultProperties(player);
            }
        }
    }
    world.ShowGameOver();
    // Coming after the loop, this posts the finished game once the result properties have been
    // updated from the entries. On the host the loop is skipped and the game is posted directly.
    if (client != nullptr) {
        client->PostCompletedGame();
    }
}

// ---- CWorld ----

int CWorld::CreateWorldListener()
{
    CGameEventCenter* center = GetGameEventCenter();
    if (center == nullptr) {
        return 0;
    }
    // An earlier listener is unregistered first; two registered at once could both handle an event
    // and apply it twice. The pointer is cleared as well, so a failed allocation below leaves null
    // and not the old listener.
    if (Listener != nullptr) {
        center->UnregisterListener(Listener->GetListenerID());
        Listener = nullptr;
    }
    CWorldListener* listener = new (std::nothrow) CWorldListener(CWorldListener::LISTENER_NAME);
    if (listener == nullptr) {
        DebugError("ERROR: CWorld::CreateWorldListener: out of memory");
        return 0;
    }
    const uint32_t id = center->RegisterListener(listener);
    // Subscribing needs the id that registration returns, so the two calls cannot change places.
    center->Subscribe(0, id);
    Listener = listener;
    return 1;
}
