/*
 * Plays the blows of one exchange as a small state machine that OnUpdate steps forward, with one
 * timer that goes back to zero at every change of state. The path is strike, wait for the
 * animations, then either the defender's death or its counter-strike, and after that possibly the
 * attacker's death. Who dies is read from the units and not decided here, so the combat result
 * must stand before the first strike is shown. Every path ends in Kill, which drops both units.
 */
#include "game/processes/TacticalBattleAnimateUnitsProcess.h"

#include "game/Battle/TacticalUnit.h"

namespace
{
constexpr float ANIMATE_STRIKE_DELAY_MS = 100.0f;
constexpr float ANIMATE_SETTLE_MS = 3.0f;
constexpr float ANIMATE_AFTER_STRIKE_MS = 50.0f;

bool IsTacticalAnimationDone(const CTacticalUnit& unit)
{
    return unit.IsReady() != 0;
}

// The blow's status comes from the struck unit's state at the moment of the swing: already dead
// gives the killing blow, otherwise the plain swing.
int32_t TacticalStrikeStatus(const CTacticalUnit& struck)
{
    return struck.IsDead() != 0 ? CTacticalUnit::STATE_MELEE_KILLING_BLOW : CTacticalUnit::STATE_MELEE_SWING;
}
} // namespace

// Runs while the chain is being built, so the units are each other's target before the first link
// has updated. With either unit null no target is set, and the first update ends the link.
CTacticalBattleAnimateUnitsProcess::CTacticalBattleAnimateUnitsProcess(CTacticalUnit* attacker,
                                                                       CTacticalUnit* defender)
    : CTacticalBattleExchangeProcess(attacker, defender)
{
    SetName("CTacticalBattleAnimateUnitsProcess");
    if (attacker != nullptr && defender != nullptr) {
        attacker->SetAttackTarget(defender);
        defender->SetAttackTarget(attacker);
    }
}

void CTacticalBattleAnimateUnitsProcess::Strike(CTacticalUnit& striker, CTacticalUnit& struck)
{
    striker.SetActionState(TacticalStrikeStatus(struck), 0);
    // Drawn troops raise the swing's marks from their animation; a unit
    // without them would never land its blow.
    if (striker.AnimationGivesTimeout() == 0) {
        striker.RaiseAttackMarksAtOnce(&struck);
    }
}

void CTacticalBattleAnimateUnitsProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    CTacticalUnit* attacker = m_Attacker.Get();
    CTacticalUnit* defender = m_Defender.Get();
    if (IsDead()) {
        return;
    }
    if (attacker == nullptr || defender == nullptr) {
        Kill();
        return;
    }
    m_TimerMs += float(elapsedMs);
    switch (m_State) {
    case STATE_STRIKE:
        // With updates of 40 ms the timer reads 40, 80, 120, so the strike falls on the third. The
        // surplus 20 ms is dropped by the reset, not carried into the next state.
        if (m_TimerMs >= ANIMATE_STRIKE_DELAY_MS) {
            m_TimerMs = 0.0f;
            Strike(*attacker, *defender);
            m_State = STATE_STRIKING;
        }
        return;
    case STATE_STRIKING:
        // Both units must have finished here, the struck one included. The timer was zeroed with
        // the strike, so an update of 0 ms can't pass even if both already report ready.
        if (IsTacticalAnimationDone(*attacker) && IsTacticalAnimationDone(*defender) && m_TimerMs >= ANIMATE_SETTLE_MS) {
            m_TimerMs = 0.0f;
            // Tested before the counter-strike, so a dead defender never hits back.
            if (defender->IsDead() != 0) {
                m_State = STATE_DEFENDER_DYING;
                return;
            }
            // The flag goes either way: an attacker fallen meanwhile is
            // not struck back at.
            const bool strikeBack = defender->HasCounterAttacked() != 0 && attacker->IsDestroyed() == 0;
            // Cleared after strikeBack has read it; the other way round no counter-strike would be
            // shown.
            defender->SetHasCounterAttacked(0);
            if (strikeBack) {
                m_State = STATE_STRIKE_BACK;
            } else {
                Kill();
            }
        }
        return;
    case STATE_STRIKE_BACK:
        if (m_TimerMs >= ANIMATE_STRIKE_DELAY_MS) {
            m_TimerMs = 0.0f;
            Strike(*defender, *attacker);
            m_State = STATE_STRIKING_BACK;
        }
        return;
    case STATE_STRIKING_BACK:
        // Here the wait is for the striking defender alone; the attacker's animation is looked at
        // again only if it died.
        if (IsTacticalAnimationDone(*defender) && m_TimerMs >= ANIMATE_AFTER_STRIKE_MS) {
            m_TimerMs = 0.0f;
            if (attacker->IsDead() != 0) {
                m_State = STATE_ATTACKER_DYING;
            } else {
                Kill();
            }
        }
        return;
    case STATE_DEFENDER_DYING:
    case STATE_ATTACKER_DYING: {
        CTacticalUnit& dying = m_State == STATE_DEFENDER_DYING ? *defender : *attacker;
        if (IsTacticalAnimationDone(dying) && m_TimerMs >= ANIMATE_AFTER_STRIKE_MS) {
            m_TimerMs = 0.0f;
            // Must come before Kill: Kill resets the references that keep the dying unit valid.
            dying.SetDestroyed(true, true);
            Kill();
        }
        return;
    }
    default:
        Kill();
        return;
    }
}
