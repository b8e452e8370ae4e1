/*
 * Carries out attack events: OnAttack checks the record, recomputes the movement cost on the
 * deciding machine and passes the attack to the unit's battle or city capture call. The order
 * matters: the fought mark is set up first, an event that arrives already refused only releases
 * movement, and machines that do not decide stop before any check. Adjacency and the claimed cost
 * are tested only for records from another player, while the recomputed cost is written into the
 * record for local ones too.
 */
#include "game/Events/WorldListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/PendingBattles.h"
#include "game/City/City.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

// An attack's record carries what the attacker pays to step onto the target's
// tile. The poster's figure is only a claim: the deciding machine asks the
// attacker itself, so a client cannot attack for free.

namespace
{
// Whatever becomes of an attack, the pending battle that launched it has
// had its turn and leaves the list at the next frame.
class CAttackFoughtMark
{
public:
    // Keeps the id rather than the pointer, so the destructor never has to touch the attacker
    // after the fight. A null attacker becomes -1, which the destructor skips.
    explicit CAttackFoughtMark(const CBasicGameObject* attacker)
        : m_AttackerId(attacker != nullptr ? attacker->GetObjectID() : -1)
    {
    }
    ~CAttackFoughtMark()
    {
        if (m_AttackerId != -1) {
            MarkBattleOfAttackerFought(m_AttackerId);
        }
    }
    // A copy would mark the same battle a second time when it is destroyed.
    CAttackFoughtMark(const CAttackFoughtMark&) = delete;
    CAttackFoughtMark& operator=(const CAttackFoughtMark&) = delete;

private:
    int32_t m_AttackerId;
};

void ResumeAttackMovement(CBasicGameObject* object)
{
    // The cast gives null for a null object as well as for one that cannot move, so callers pass
    // either without testing.
    if (auto* mobile = dynamic_cast<CMobileGameObject*>(object)) {
        mobile->SetMovementPaused(false);
    }
}

// The tile the attack steps onto; false when the record names no target.
bool AttackTargetTile(const CEventData_AttackBase& record, int32_t& x, int32_t& y)
{
    // x and y are written only when the result is true; on false the caller's values stay as they
    // were.
    if (const auto* unitAttack = dynamic_cast<const CEventData_AttackUnit*>(&record)) {
        if (unitAttack->GetDefender() == nullptr) {
            return false;
        }
        x = unitAttack->GetDefender()->GetTileX();
        y = unitAttack->GetDefender()->GetTileY();
        return true;
    }
    const auto* cityAttack = dynamic_cast<const CEventData_AttackCity*>(&record);
    if (cityAttack == nullptr || cityAttack->GetCity() == nullptr) {
        return false;
    }
    // A city is represented by its hub tile alone, so adjacency and cost are both measured to that
    // tile.
    x = cityAttack->GetCity()->GetHubTileX();
    y = cityAttack->GetCity()->GetHubTileY();
    return true;
}
} // namespace

void CWorldListener::OnAttack(CWorld& /*world*/, CEvent& event, int32_t which)
{
    auto* record = dynamic_cast<CEventData_AttackBase*>(event.GetPayload());
    if (record == nullptr) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // Must stand before the returns below: its destructor then runs on every one of them, refusals
    // and non-deciding machines included.
    const CAttackFoughtMark fought(record->GetAttacker());
    // Tested before IsDecidingMachine so that a refused attack releases movement on whichever
    // machine handles it. A city has no movement to release, so only a unit defender is resumed.
    if (event.GetResult() == OUTCOME_REFUSED) {
        ResumeAttackMovement(record->GetAttacker());
        if (const auto* unitAttack = dynamic_cast<const CEventData_AttackUnit*>(record)) {
            ResumeAttackMovement(unitAttack->GetDefender());
        }
        return;
    }
    if (!IsDecidingMachine()) {
        return;
    }
    auto* attacker = dynamic_cast<CMobileGameObject*>(record->GetAttacker());
    int32_t x = -1;
    int32_t y = -1;
    if (attacker == nullptr || !AttackTargetTile(*record, x, y)) {
        EchoDebugMessage("ERROR: CWorldListener: \"%s\" without its attacker or target; refused",
                         GetHandledEventName(which));
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // A peer's unit attacks only what stands next to it.
    if (record->GetSenderPlayer() != COrvaneEventData::LOCAL_SENDER &&
        CBasicGameObject::ComputeTileDistance(attacker->GetTileX(), attacker->GetTileY(), x, y,
                                              CBasicGameObject::METRIC_CHEBYSHEV) > 1) {
        // Chebyshev distance counts a diagonal step as 1: from (4, 4) a target at (5, 5) passes,
        // while one at (6, 4) is 2 away and ends here.
        EchoDebugMessage("ERROR: CWorldListener: player %d sent \"%s\" for unit %d at (%d, %d) against (%d, %d), "
                         "which is not next to it; refused",
                         record->GetSenderPlayer(), GetHandledEventName(which), attacker->GetObjectID(),
                         attacker->GetTileX(), attacker->GetTileY(), x, y);
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    const int32_t cost = attacker->GetWorldTileMovementCost(x, y);
    if (record->GetSenderPlayer() != COrvaneEventData::LOCAL_SENDER && record->GetAttackMode() != cost) {
        EchoDebugMessage("ERROR: CWorldListener: player %d sent \"%s\" for unit %d claiming a movement cost of %d; "
                         "the tile costs %d; refused",
                         record->GetSenderPlayer(), GetHandledEventName(which), attacker->GetObjectID(),
                         record->GetAttackMode(), cost);
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // Past this point the record holds this machine's figure: with a real cost of 3, a remote
    // claim of 2 was refused above, while a local 2 is replaced by 3.
    record->SetAttackMode(cost);
    SmartPtr<CUnit> unit(dynamic_cast<CUnit*>(attacker));
    if (!unit) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    if (const auto* unitAttack = dynamic_cast<const CEventData_AttackUnit*>(record)) {
        SmartPtr<CUnit> defender(dynamic_cast<CUnit*>(unitAttack->GetDefender()));
        if (defender) {
            unit->InitiateBattle(defender.Get(), nullptr, cost, nullptr);
        }
        return;
    }
    // The static_cast relies on AttackTargetTile having succeeded: a record that is not a unit
    // attack must then be a city attack with a non-null city.
    SmartPtr<CCity> city(static_cast<const CEventData_AttackCity*>(record)->GetCity());
    if (city->GetOwnerPlayerId() == unit->GetOwner()) {
        EchoDebugMessage("ERROR: CWorldListener: unit %d attacks city %d of its own owner %d; refused",
                         unit->GetObjectID(), city->GetCityID(), unit->GetOwner());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // A garrison is fought; an undefended city is taken.
    int32_t captured = 0;
    // The outcome set next does not depend on captured: OUTCOME_APPLIED says the attack was
    // carried out, not that the city fell.
    unit->CaptureCity(city.Get(), cost, record->GetValue(), &captured);
    SetOutcome(event, OUTCOME_APPLIED);
}
