/*
 * Turns the events delivered to one unit into calls of the matching order handlers. The
 * constructor computes a type id for each name in a table; OnEvent looks up an arriving event's id
 * among them, and the index found serves as the EHandledEvent value that picks the handler. Before
 * that, the sender is checked on the deciding machine, so a handler does not see an order already
 * refused there. The static helpers derive the machine's role from the game context, and results
 * travel back in the event itself through SetOutcome.
 */
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "game/Events/OrvaneEventData.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/World/IGameContext.h"

#include <new>

namespace
{
// Entry i must be the name of enumerator i: "Event_SetDestination" is entry 3 because
// EVENT_SET_DESTINATION is 3. Two swapped entries still compile but send each event to the other's
// handler, and a forgotten one leaves a null pointer at the end of the array. The ids are computed
// from these strings, so their spelling, "Seige" included, has to match what the posters use.
const char* const g_UnitHandledEventNames[CUnitListener::HANDLED_EVENT_COUNT] = {
    "Event_GenericUnitMsg",
    "Event_UnitBuildTownHall",
    "Event_UnitFoundKingdom",
    "Event_SetDestination",
    "Event_SetDestinationWithinTile",
    "Event_LeaveCitySetDestination",
    "Event_UnitJoinArmy",
    "Event_LeaveArmySetDestination",
    "Event_LeaveArmyMoveToTile",
    "Event_BuildRoad",
    "Event_UnitAddPersonalItem",
    "Event_EquipItem",
    "Event_UseItem",
    "Event_TradeItemToUnit",
    "Event_DungeonEncounter",
    "Event_DisbandUnit",
    "Event_UnitDesertion",
    "Event_UnitEnterCity",
    "Event_UnitLeveledUp",
    "Event_UnitMove",
    "Event_UnitAdjustStats",
    "Event_UnitCancelChannelingSpell",
    "Event_UnitCastSpellWithCastTime",
    "Event_UnitCastSpell",
    "Event_UnitCastTacticalSpell",
    "Event_UnitUpdateMoveStatus",
    "Event_UnitCollisionDetection",
    "Event_UnitFindPath",
    "Event_CancelDestination",
    "Event_UnitRecruit",
    "Event_OnMoveIntoTile",
    "Event_UnitInitiateBattle",
    "Event_UnitLaySeige",
    "Event_UnitMoveToTile",
    "Event_StationUnitInCity",
    "Event_CrossForeignTerritory",
    "Event_OnSetPositionTile",
    "Event_CaravanCityHit",
    "Event_CaravanRejectedCityAtWar",
    "Event_CaravanExistingRoute",
    "Event_CaravanAtHome",
    "Event_UnitCancelAttack",
    "Event_UnitUpdateBattle",
};

}   // namespace

// Accepts 0 to HANDLED_EVENT_COUNT - 1. The result points into the static table, so the caller
// does not free it.
const char* CUnitListener::GetHandledEventName(int32_t which)
{
    if (which < 0 || which >= HANDLED_EVENT_COUNT) {
        return nullptr;
    }
    return g_UnitHandledEventNames[which];
}

CUnitListener::CUnitListener(CUnit* unit, const char* name)
    : CEventListener(name)
    , m_Unit(unit)
{
    // m_TypeIDs has no initializer, so this loop has to fill each slot before OnEvent searches the
    // array. It runs for a null unit too, which keeps GetHandledTypeID usable.
    for (int32_t i = 0; i < HANDLED_EVENT_COUNT; ++i) {
        m_TypeIDs[i] = MakeEventTypeID(g_UnitHandledEventNames[i]);
    }
}

CUnitListener::~CUnitListener() = default;

// An index outside the list gives 0 instead of reading past the array.
uint32_t CUnitListener::GetHandledTypeID(int32_t which) const
{
    if (which < 0 || which >= HANDLED_EVENT_COUNT) {
        return 0;
    }
    return m_TypeIDs[which];
}

// Gives null when the memory cannot be had, so the caller has to test the result. The maker takes
// the name first, the constructor the unit first.
CEventListener* CUnitListener::MakeListener(const char* name, CUnit* unit)
{
    return new (std::nothrow) CUnitListener(unit, name);
}

void CUnitListener::InstallMaker()
{
    SetUnitListenerMaker(&CUnitListener::MakeListener);
}

bool CUnitListener::IsMultiplayerGame()
{
    return GetGameContext().IsMultiplayer();
}

bool CUnitListener::IsMultiplayerClient()
{
    const IGameContext& context = GetGameContext();
    // Outside a networked game the first test already gives false, and IsHost is not asked.
    return context.IsMultiplayer() && !context.IsHost();
}

// True in a single player game and on the networked host, false on a networked client.
bool CUnitListener::IsDecidingMachine()
{
    return !IsMultiplayerClient();
}

// The event is changed in place, so whoever passed it in reads the result from the same object.
// OUTCOME_CONSUMED (3) takes the last branch, as does any value other than 0 and 1.
void CUnitListener::SetOutcome(CEvent& event, int32_t outcome)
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

// True means the event is already marked refused and must go no further; false means only that
// this check has no objection. If player 2 orders a unit of player 1, the order is refused, but a
// recruit order from player 2 that names player 2 as recruiter passes.
bool CUnitListener::RefuseForeignSender(CEvent& event, int32_t which)
{
    // The cast gives null for an event without a payload or with one of another class, and such an
    // event is treated like a local one.
    const COrvaneEventData* record = dynamic_cast<const COrvaneEventData*>(event.GetPayload());
    if (record == nullptr || record->GetSenderPlayer() == COrvaneEventData::LOCAL_SENDER) {
        return false;
    }
    // A client replays what the host sent on; only the deciding machine
    // judges who may order a unit.
    if (!IsDecidingMachine()) {
        return false;
    }
    // The owner is read at delivery: an order sent before the unit changed hands is judged against
    // the new owner.
    if (record->GetSenderPlayer() == m_Unit->GetOwner()) {
        return false;
    }
    if (which == EVENT_UNIT_UPDATE_BATTLE && IsBattleDefenderAnswer(*record)) {
        return false;
    }
    // A recruiter orders a champion it does not own yet, but only for
    // itself.
    if (which == EVENT_UNIT_RECRUIT) {
        // A payload of another class gives null here and falls through to the refusal.
        const auto* recruit = dynamic_cast<const CEventData_UnitRecruit*>(record);
        if (recruit != nullptr && recruit->GetRecruiterIndex() == record->GetSenderPlayer()) {
            return false;
        }
    }
    EchoDebugMessage("ERROR: CUnitListener: player %d sent \"%s\" for unit %d of player %d; refused",
                     record->GetSenderPlayer(), g_UnitHandledEventNames[which], m_Unit->GetObjectID(),
                     m_Unit->GetOwner());
    SetOutcome(event, OUTCOME_REFUSED);
    return true;
}

// Looks at the record alone, not at this machine's role: on a client, a relayed event that names a
// sender counts as a peer's too.
bool CUnitListener::IsFromPeer(const CEvent& event)
{
    const auto* record = dynamic_cast<const COrvaneEventData*>(event.GetPayload());
    return record != nullptr && record->GetSenderPlayer() != COrvaneEventData::LOCAL_SENDER;
}

// The word comes without a colon or space, which the caller's log line has to add.
const char* CUnitListener::RefusalLevel(const CEvent& event)
{
    return IsFromPeer(event) ? "ERROR" : "WARNING";
}

// Stricter than RefuseForeignSender, as owning the unit is no excuse: if player 2 owns the unit
// and sends such an order, it passes the first check and is refused here. The host's own order
// carries LOCAL_SENDER and goes through.
bool CUnitListener::RefuseHostOnlyFromPeer(CEvent& event, const char* what)
{
    const COrvaneEventData* record = dynamic_cast<const COrvaneEventData*>(event.GetPayload());
    if (record == nullptr || record->GetSenderPlayer() == COrvaneEventData::LOCAL_SENDER || !IsDecidingMachine()) {
        return false;
    }
    EchoDebugMessage("ERROR: CUnitListener: player %d sent \"%s\" for unit %d, which only the host decides; refused",
                     record->GetSenderPlayer(), what, m_Unit->GetObjectID());
    SetOutcome(event, OUTCOME_REFUSED);
    return true;
}

void CUnitListener::OnEvent(CEvent& event)
{
    // This has to come first, because the sender check and its log line use m_Unit.
    if (m_Unit == nullptr) {
        return;
    }
    const int32_t which = FindHandledIndex(m_TypeIDs, HANDLED_EVENT_COUNT, event.GetTypeID());
    // The negative index is tested before the call because RefuseForeignSender uses it to look up
    // the event's name for its log line. An unknown event leaves with its kind unchanged.
    if (which < 0 || RefuseForeignSender(event, which)) {
        return;
    }

    // A handler shared by several events also gets the index, to tell them apart. A new event
    // needs an enumerator, a table entry at the same position and a case here.
    switch (which) {
    case EVENT_GENERIC_UNIT_MSG: OnGenericUnitMsg(event); break;
    case EVENT_UNIT_BUILD_TOWN_HALL:
    case EVENT_UNIT_FOUND_KINGDOM: OnFounding(event, which); break;
    case EVENT_SET_DESTINATION: OnSetDestination(event); break;
    case EVENT_SET_DESTINATION_WITHIN_TILE: OnSetDestinationWithinTile(event); break;
    case EVENT_LEAVE_CITY_SET_DESTINATION: OnLeaveCitySetDestination(event); break;
    case EVENT_UNIT_JOIN_ARMY: OnUnitJoinArmy(event); break;
    case EVENT_LEAVE_ARMY_SET_DESTINATION: OnLeaveArmySetDestination(event); break;
    case EVENT_LEAVE_ARMY_MOVE_TO_TILE: OnLeaveArmyMoveToTile(event); break;
    case EVENT_BUILD_ROAD: OnBuildRoad(event); break;
    case EVENT_EQUIP_ITEM:
    case EVENT_USE_ITEM:
    case EVENT_TRADE_ITEM_TO_UNIT: OnItemEvent(event, which); break;
    case EVENT_UNIT_ADD_PERSONAL_ITEM:
    case EVENT_UNIT_ENTER_CITY:
    case EVENT_UNIT_LEVELED_UP: OnQuestNotice(event, which); break;
    case EVENT_DUNGEON_ENCOUNTER: break;   // has a type id but nothing to do
    case EVENT_DISBAND_UNIT:
    case EVENT_UNIT_DESERTION: OnDisbandOrDesertion(event, which); break;
    case EVENT_UNIT_MOVE: OnUnitMove(event); break;
    case EVENT_UNIT_ADJUST_STATS: OnStatsOrLevel(event, which); break;
    case EVENT_UNIT_CANCEL_CHANNELING_SPELL:
    case EVENT_UNIT_CAST_SPELL_WITH_CAST_TIME:
    case EVENT_UNIT_CAST_SPELL:
    case EVENT_UNIT_CAST_TACTICAL_SPELL: OnSpellEvent(event, which); break;
    case EVENT_UNIT_UPDATE_MOVE_STATUS: OnUnitUpdateMoveStatus(event); break;
    case EVENT_UNIT_COLLISION_DETECTION: OnCollisionDetection(event); break;
    case EVENT_UNIT_FIND_PATH: OnUnitFindPath(event); break;
    case EVENT_CANCEL_DESTINATION: OnCancelDestination(event); break;
    case EVENT_UNIT_RECRUIT: OnRecruit(event); break;
    case EVENT_ON_MOVE_INTO_TILE: OnMoveIntoTile(event); break;
    case EVENT_UNIT_INITIATE_BATTLE:
    case EVENT_UNIT_CANCEL_ATTACK:
    // On the deciding machine an update can come from the attacker's owner or, as a defender's
    // answer, from another player.
    case EVENT_UNIT_UPDATE_BATTLE: OnBattleEvent(event, which); break;
    case EVENT_UNIT_LAY_SEIGE:
    case EVENT_STATION_UNIT_IN_CITY: OnCityEvent(event, which); break;
    case EVENT_UNIT_MOVE_TO_TILE: OnUnitMoveToTile(event); break;
    case EVENT_CROSS_FOREIGN_TERRITORY: OnCrossForeignTerritory(event); break;
    case EVENT_ON_SET_POSITION_TILE: OnOnSetPositionTile(event); break;
    case EVENT_CARAVAN_CITY_HIT:
    case EVENT_CARAVAN_REJECTED_CITY_AT_WAR:
    case EVENT_CARAVAN_EXISTING_ROUTE:
    case EVENT_CARAVAN_AT_HOME: OnCaravanEvent(event, which); break;
    // Each present enumerator has its case above, so only a newly added one without a case would
    // end here, ignored and with no log line.
    default: break;
    }
}
