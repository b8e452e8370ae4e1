/*
 * Plays the exchange of blows of a quick battle whose result is already known. OnInitialize resets
 * both units and picks the first state, and OnUpdate then walks a small state machine: the loser
 * strikes, the winner strikes back, and the process ends when the loser's animation is done. A
 * loser whose side dealt no damage skips its strike. Loser and Winner are worked out anew from the
 * results at each call, and the process ends early when a unit or leader is missing or a leader is
 * off screen.
 */
#include "game/processes/QuickBattleAnimateUnitsProcess.h"

#include "game/Battle/BattleResults.h"
#include "game/Objects/Unit.h"
#include "game/processes/ProcessTypes.h"

namespace
{
// A strike's state lasts at least this long, even when its animation is done sooner.
constexpr float STRIKE_PAUSE_MS = 500.0f;
constexpr float BLOW_DELAY_MS = 25.0f;
// A winner at most this much stronger than the loser strikes as an equal.
constexpr uint32_t EVEN_MATCH_MARGIN = 9;
} // namespace

CQuickBattleAnimateUnitsProcess::CQuickBattleAnimateUnitsProcess(CUnit* attacker, CBasicGameObject* defender,
                                                                 CBattleResults* results)
    : CProcess(ProcessType::WORLD_ANIMATION), m_Units(attacker, defender), m_Results(results)
{
    SetName("CQuickBattleAnimateUnitsProcess");
    CUnit* defenderUnit = m_Units.DefenderUnit();
    // Each unit gets the other as its target. A defender that is not a unit gives the attacker a
    // null target.
    if (attacker != nullptr) {
        attacker->SetCombatTarget(defenderUnit, 0);
    }
    if (defenderUnit != nullptr) {
        defenderUnit->SetCombatTarget(attacker, 0);
    }
}

CQuickBattleAnimateUnitsProcess::~CQuickBattleAnimateUnitsProcess() = default;

int32_t CQuickBattleAnimateUnitsProcess::WinnerStrikeStatus(uint32_t winnerRating, uint32_t loserRating)
{
    // Ratings of 59 against 50 differ by 9 and give the plain strike, 60 against 50 the strong
    // one. The subtraction is unsigned, so a winner rated slightly below the loser wraps to a huge
    // difference and also strikes strongly.
    return winnerRating - loserRating <= EVEN_MATCH_MARGIN ? STATUS_STRIKE : STATUS_STRONG_STRIKE;
}

CUnit* CQuickBattleAnimateUnitsProcess::Loser() const
{
    // Without results, or with an outcome other than the attacker's victory, the attacker is the
    // loser.
    const bool attackerLost = !m_Results || m_Results->GetOutcome() != CBattleResults::OUTCOME_ATTACKER_WON;
    return attackerLost ? m_Units.attacker.Get() : m_Units.DefenderUnit();
}

CUnit* CQuickBattleAnimateUnitsProcess::Winner() const
{
    CUnit* loser = Loser();
    return loser == m_Units.attacker.Get() ? m_Units.DefenderUnit() : m_Units.attacker.Get();
}

void CQuickBattleAnimateUnitsProcess::OnInitialize()
{
    for (CUnit* unit : {m_Units.attacker.Get(), m_Units.DefenderUnit()}) {
        if (unit != nullptr) {
            unit->SetCombatDeathPending(0);
            unit->ResetDeathAnimationCount();
            unit->ResetCharacterAnimations();
        }
    }
    CUnit* loser = Loser();
    if (loser == nullptr || !m_Results) {
        return;
    }
    // Set after the loop above, which has cleared the mark on both units.
    loser->SetCombatDeathPending(1);
    // The loser strikes only when its side dealt damage: the winner's side took some.
    const bool attackerLost = loser == m_Units.attacker.Get();
    // Damage dealt by the loser is read as damage taken by the other side.
    const int32_t dealt = attackerLost ? m_Results->GetDefenderDamageTaken() : m_Results->GetAttackerDamageTaken();
    if (dealt <= 0) {
        m_State = 2;
    }
}

void CQuickBattleAnimateUnitsProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    CUnit* loser = Loser();
    CUnit* winner = Winner();
    SmartPtr<CUnit> attacking;
    SmartPtr<CUnit> defending;
    if (m_Results) {
        // Attach takes over the reference the getter returns, so both leaders are released when
        // the update ends.
        attacking.Attach(m_Results->GetAttackerLeader());
        defending.Attach(m_Results->GetDefenderLeader());
    }
    if (!attacking || !defending || loser == nullptr || winner == nullptr) {
        Kill();
        return;
    }
    // Both flags are updated before either is tested; joined in one condition, the second call
    // could be skipped.
    const bool attackingShown = attacking->UpdateOnScreenFlag();
    const bool defendingShown = defending->UpdateOnScreenFlag();
    if (!attackingShown || !defendingShown) {
        m_Units.StopAnimations();
        Kill();
        return;
    }
    const int32_t winnerStatus = WinnerStrikeStatus(winner->GetPowerRating(0, 1), loser->GetPowerRating(0, 1));
    loser->SetCombatDeathPending(1);
    switch (m_State) {
    case 0:
        loser->SetAnimationStatus(STATUS_STRIKE, 1);
        m_State = 1;
        break;
    case 1:
        m_TimerMs += float(elapsedMs);
        // Both conditions must hold, and the timer restarts at 0 for the next state. With updates
        // of 100 ms and a short animation, the fifth update moves on.
        if (loser->IsAnimationDone() && m_TimerMs >= STRIKE_PAUSE_MS) {
            m_State = 2;
            m_TimerMs = 0.0f;
        }
        break;
    case 2:
        m_TimerMs += float(elapsedMs);
        // This state is also the starting point when the loser does not strike, so the winner's
        // blow then comes after 25 ms.
        if (m_TimerMs >= BLOW_DELAY_MS) {
            m_TimerMs = 0.0f;
            winner->SetAnimationStatus(winnerStatus, 1);
            m_State = 3;
        }
        break;
    case 3:
        m_TimerMs += float(elapsedMs);
        if (winner->IsAnimationDone() && m_TimerMs >= STRIKE_PAUSE_MS) {
            m_State = 4;
            m_TimerMs = 0.0f;
        }
        break;
    default:
        m_TimerMs += float(elapsedMs);
        // State 4 waits on the loser, not on the winner whose strike has just finished, so the
        // loser's last animation is not cut short.
        if (loser->IsAnimationDone() && m_TimerMs >= STRIKE_PAUSE_MS) {
            Kill();
        }
        break;
    }
}
