// The unit listener's disbanding and battle events.
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/PendingBattles.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Objects/Unit.h"

// The payload is taken as a mutable record because the disband path writes into it. An event that
// already carries a refused result is dropped before either path runs, so a refused order neither
// checks for desertion nor marks a unit for disbanding.
void CUnitListener::OnDisbandOrDesertion(CEvent& event, int32_t which)
{
    auto* record = dynamic_cast<CEventData_DisbandUnit*>(event.GetPayload());
    if (record == nullptr || event.GetResult() == OUTCOME_REFUSED) {
        return;
    }
    // This branch returns whether or not the check ran, so a desertion event never reaches the
    // SetUnit call below and cannot disband the unit by itself.
    if (which == EVENT_UNIT_DESERTION) {
        // The draw is the deciding machine's; a desertion reaches the other
        // machines as the disband it posts.
        if (IsDecidingMachine()) {
            m_Unit->CheckDesertion(record->GetReason());
        }
        return;
    }
    if (which != EVENT_DISBAND_UNIT) {
        return;
    }
    // Disbanding destroys the unit and takes its listener away: the record
    // does it once delivery is over.
    record->SetUnit(m_Unit);
}

// The refused-result test sits here once for all three handlers; none of them repeats it, so a
// handler called by another route would act on a refused event.
void CUnitListener::OnBattleEvent(CEvent& event, int32_t which)
{
    if (event.GetResult() == OUTCOME_REFUSED) {
        return;
    }
    switch (which) {
    case EVENT_UNIT_INITIATE_BATTLE: OnInitiateBattle(event); break;
    case EVENT_UNIT_UPDATE_BATTLE: OnUpdateBattle(event); break;
    case EVENT_UNIT_CANCEL_ATTACK: OnCancelAttack(event); break;
    default: break;
    }
}

void CUnitListener::OnInitiateBattle(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_InitiateBattle*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // The step onto the target's tile is priced when the battle is fought,
    // by the machine that fights it, never taken from the record.
    int32_t battleId = record->GetThirdInt();
    // The destroyed test comes first, so a destroyed unit never reaches the queue. A defender that
    // is not a unit turns into null through the cast, and the city is passed beside it. The two
    // last flags are normalised to 0 or 1: a stored 5 is passed as 1.
    if (m_Unit->IsDestroyed() ||
        CreatePendingBattle(m_Unit, dynamic_cast<CUnit*>(record->GetDefender()), record->GetCity(),
                            record->GetOptionA(), record->GetOptionB(), &battleId, record->GetName().c_str(),
                            record->GetLaterInt() != 0 ? 1 : 0, record->GetValue() != 0 ? 1 : 0) == 0) {
        EchoDebugMessage("%s: CUnitListener: unit %d's battle was not queued; refused", RefusalLevel(event),
                         m_Unit->GetObjectID());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    SetOutcome(event, OUTCOME_APPLIED);
}

void CUnitListener::OnUpdateBattle(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_UpdateBattle*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    SmartPtr<CBattleEntry> entry;
    entry.Attach(GetPendingBattle(record->GetBattleID()));
    const int32_t kind = record->GetMode();
    // This pointer is both the verdict and the end of the log sentence: null means the update is
    // accepted. The missing entry has to be tested first, because the next test reads the attacker
    // from it. Battle 7 led by another unit logs "battle 7 is not this unit's attack; refused".
    const char* why = nullptr;
    if (!entry) {
        why = "is not pending";
    } else if (entry->GetAttackerId() != m_Unit->GetObjectID()) {
        why = "is not this unit's attack";
    } else if (kind < CBattleEntry::UPDATE_ATTACKER_READY || kind > CBattleEntry::UPDATE_ATTACKER_READY_ASK_DEFENDER) {
        why = "has no such update";
    }
    if (why != nullptr) {
        EchoDebugMessage("%s: CUnitListener: \"Event_UnitUpdateBattle\" kind %d for unit %d: battle %d %s; refused",
                         RefusalLevel(event), kind, m_Unit->GetObjectID(), record->GetBattleID(), why);
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // Kinds outside the enumerated range were refused above, so the default branch handles only
    // what remains inside it: the attacker is marked ready first, and the players are prompted
    // after that. A new kind added within the range would land there too unless it gets its own
    // case.
    switch (kind) {
    case CBattleEntry::UPDATE_ATTACKER_READY: entry->SetAttackerReady(1); break;
    case CBattleEntry::UPDATE_DEFENDER_READY: entry->SetDefenderReady(1); break;
    case CBattleEntry::UPDATE_ASK_ATTACKER: entry->PromptPlayers(); break;
    default:
        entry->SetAttackerReady(1);
        entry->PromptPlayers();
        break;
    }
    SetOutcome(event, OUTCOME_APPLIED);
}

void CUnitListener::OnCancelAttack(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_CancelAttack*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // On the deciding machine a peer cancels only its own battles, whatever
    // player the record names.
    const int32_t sender = record->GetSenderPlayer() == COrvaneEventData::LOCAL_SENDER || !IsDecidingMachine()
                               ? record->GetPlayer()
                               : record->GetSenderPlayer();
    // If a record naming player 2 arrives from player 5, the deciding machine passes 5 here, while
    // any other machine passes 2. A zero result means that no battle was marked for that player,
    // and the order ends as refused.
    if (MarkBattleFought(record->GetBattleID(), sender) == 0) {
        EchoDebugMessage("%s: CUnitListener: player %d cancels battle %d, which it does not attack in; refused",
                         RefusalLevel(event), sender, record->GetBattleID());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    SetOutcome(event, OUTCOME_APPLIED);
}

// Tells whether a record is the defender's own "ready" answer, by comparing its sender with the
// defender of the pending battle. It changes neither the battle nor an outcome. A battle that is
// no longer pending gives false.
bool CUnitListener::IsBattleDefenderAnswer(const COrvaneEventData& record)
{
    const auto* update = dynamic_cast<const CEventData_UpdateBattle*>(&record);
    if (update == nullptr || update->GetMode() != CBattleEntry::UPDATE_DEFENDER_READY) {
        return false;
    }
    SmartPtr<CBattleEntry> entry;
    entry.Attach(GetPendingBattle(update->GetBattleID()));
    // The test against -1 keeps a battle without a defending player from being matched by a sender
    // value of -1.
    return entry && entry->GetDefenderPlayer() != -1 && entry->GetDefenderPlayer() == record.GetSenderPlayer();
}
