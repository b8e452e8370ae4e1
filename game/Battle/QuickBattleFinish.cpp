// The end of a quick battle: the outcome, the report's last line, and each
// participant's end, the sides' damage and the winners' awards written into
// the results.
#include "game/Battle/QuickBattleState.h"

#include "engine/Core/CheckedFormat.h"
#include "game/Battle/BattleExperience.h"
#include "game/Battle/BattleResults.h"

namespace
{
// Turns the living counts left by the rounds into an outcome and fills the results from both
// sides. Finish picks the outcome and the winner's award, lets FinishSide write each participant's
// end, then splits the award between ordinary units, sovereign and champions. It relies on Resolve
// having set both living counts to 0 when the rounds ran out, which reads here as a draw. The
// report is stored near the end, once its last line has been added.
constexpr const char* QUICK_FINISH_REPORT_TABLE = "BattleReport";
} // namespace

void CQuickBattle::FinishSide(SQuickBattleSide& side, bool won)
{
    for (size_t i = 0; i < side.units.size(); ++i) {
        CUnit* unit = side.units[i].Get();
        if (unit == nullptr) {
            continue;
        }
        unit->RemoveBattleOnlyModifiers();
        int32_t finalHitPoints = side.hitPoints[i];
        // A victorious sovereign is never left dead by the fight.
        if (won && unit->IsSovereign() && finalHitPoints <= 1) {
            // The side's count can be below 0, since reflected damage is taken off in full: a
            // winning sovereign at -3 ends at 1, a losing one keeps -3.
            finalHitPoints = 1;
        }
        m_Results.SetFinalHitPoints(unit, finalHitPoints);
        m_Results.SetDamageDealt(unit, unit->GetBattleDamageDealt());
    }
}

void CQuickBattle::Finish()
{
    const int32_t attackers = m_Attackers.living;
    const int32_t defenders = m_Defenders.living;
    bool attackersWon = false;
    bool defendersWon = false;
    m_Report += "\n";
    if (attackers > 0 && defenders < 1) {
        Report(QUICK_FINISH_REPORT_TABLE, "AttackerVictoryLine", "The attackers are victorious!", {});
        m_Outcome = CBattleResults::OUTCOME_ATTACKER_WON;
        m_Attackers.award = m_Results.GetAttackerVictoryExperience();
        attackersWon = true;
    } else if (attackers < 1 && defenders < 1) {
        // A draw counts as the defenders holding, with no award for anyone.
        Report(QUICK_FINISH_REPORT_TABLE, "DrawLine", "The battle ends in a draw.", {});
        m_Outcome = CBattleResults::OUTCOME_DEFENDER_WON;
    } else {
        // Reached with no attackers and at least one defender living; both sides living cannot
        // come from Resolve.
        Report(QUICK_FINISH_REPORT_TABLE, "DefenderVictoryLine", "The defenders are victorious!", {});
        m_Outcome = CBattleResults::OUTCOME_DEFENDER_WON;
        m_Defenders.award = m_Results.GetDefenderVictoryExperience();
        defendersWon = true;
    }
    m_Results.SetMana(m_Attackers.mana, m_Defenders.mana);
    m_Results.SetOutcome(m_Outcome);
    FinishSide(m_Attackers, attackersWon);
    FinishSide(m_Defenders, defendersWon);
    m_Results.SetAttackerDamageTaken(m_Attackers.damageTaken);
    m_Results.SetDefenderDamageTaken(m_Defenders.damageTaken);

    SVictoryAward split[2];
    const SQuickBattleSide* sides[2] = {&m_Attackers, &m_Defenders};
    for (int32_t s = 0; s < 2; ++s) {
        const CUnit* sovereign = nullptr;
        int32_t champions = 0;
        for (const SmartPtr<CUnit>& unit : sides[s]->units) {
            // A sovereign is tested first, so it is not counted among its own champions. Without
            // one the percentage passed on is 0.
            if (unit && unit->IsSovereign()) {
                sovereign = unit.Get();
            } else if (unit && unit->IsChampion()) {
                ++champions;
            }
        }
        const float percent =
            sovereign != nullptr ? sovereign->GetUnitStat("UnitStat_ExperienceFromChampionsPercent") : 0.0f;
        split[s] = SplitVictoryAward(sides[s]->award, sovereign != nullptr, percent, champions);
    }
    m_Results.SetAttackerAward(split[0].ordinary);
    m_Results.SetDefenderAward(split[1].ordinary);
    m_Results.SetSovereignAwards(split[0].sovereign, split[1].sovereign);

    m_Results.SetDescription(m_Report);
    // A won battle at a city captures it only when the results have a defending leader.
    if (m_Outcome == CBattleResults::OUTCOME_ATTACKER_WON && m_Results.GetCity() != nullptr) {
        SmartPtr<CUnit> leader;
        leader.Attach(m_Results.GetDefenderLeader());
        if (leader) {
            m_Results.SetCityCaptured(1);
        }
    }
}
