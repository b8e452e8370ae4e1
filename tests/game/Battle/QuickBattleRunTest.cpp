#include "game/Battle/QuickBattle.h"

#include "game/Battle/BattleEndFireEventProcess.h"
#include "game/Battle/BattleResults.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Two players of their own in the sample game; the attacker's unit hits
// far harder than the defender's.
class QuickBattleRunTest : public CArmyTestWorld
{
protected:
    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Attacker = m_World->AddPlayer(new CPlayer());
        m_Defender = m_World->AddPlayer(new CPlayer());
        ASSERT_GE(m_Attacker, 0);
        ASSERT_GE(m_Defender, 0);
    }

    UnitRef MakeFighter(int32_t owner, float attack)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        UnitRef unit = MakeUnit(owner, x, y);
        if (unit) {
            unit->SetStoredStat("UnitStat_Attack", attack);
            unit->RefreshStats();
        }
        return unit;
    }

    int32_t m_Attacker = -1;
    int32_t m_Defender = -1;
};
} // namespace

// Resolved, shown to the local player and applied at once: the beaten
// defender is gone, the winner stays; the battle's end is announced.
TEST_F(QuickBattleRunTest, RunQuickBattleAppliesTheOutcome)
{
    UnitRef attacker = MakeFighter(m_Attacker, 500.0f);
    UnitRef defender = MakeFighter(m_Defender, 1.0f);
    ASSERT_TRUE(attacker && defender);
    m_World->LocalPlayerIndex = m_Attacker;
    CScopedRecordingPresentation recording;
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    const size_t queued = centre->GetQueuedCount();

    ASSERT_EQ(RunQuickBattle(attacker.Get(), defender.Get()), 1);
    EXPECT_TRUE(defender->IsDestroyed());
    EXPECT_FALSE(attacker->IsDestroyed());
    EXPECT_EQ(recording.m_Presentation.Count("OpenBattleResolution"), 1u);
    EXPECT_EQ(recording.m_Presentation.m_Calls.front(), "OpenBattleResolution 0|0");
    EXPECT_GT(centre->GetQueuedCount(), queued) << "the battle's end is posted";
}

// The animated form hands the decided battle to the presentation, whose
// headless form applies it at once; a side without hit points has no battle.
TEST_F(QuickBattleRunTest, AnimatedBattleGoesThroughThePresentation)
{
    UnitRef attacker = MakeFighter(m_Attacker, 500.0f);
    UnitRef defender = MakeFighter(m_Defender, 1.0f);
    ASSERT_TRUE(attacker && defender);
    CScopedRecordingPresentation recording;
    ASSERT_EQ(RunAnimatedQuickBattle(attacker.Get(), defender.Get()), 1);
    ASSERT_EQ(recording.m_Presentation.Count("StartQuickBattleAnimation"), 1u);
    EXPECT_EQ(recording.m_Presentation.m_Calls.front(), "StartQuickBattleAnimation " +
                                                            std::to_string(attacker->GetObjectID()) + "|" +
                                                            std::to_string(defender->GetObjectID()) + "|0");
    EXPECT_TRUE(defender->IsDestroyed());

    UnitRef spent = MakeFighter(m_Defender, 1.0f);
    ASSERT_TRUE(spent);
    spent->SetHitPoints(0);
    EXPECT_EQ(RunAnimatedQuickBattle(attacker.Get(), spent.Get()), 0);
    EXPECT_EQ(recording.m_Presentation.Count("StartQuickBattleAnimation"), 1u);
}

// A local defender who falls in a battle applied at once still gets the
// report: whose battle it was is asked before the fallen unit leaves its
// owner.
TEST_F(QuickBattleRunTest, FallenLocalDefenderIsStillReported)
{
    UnitRef attacker = MakeFighter(m_Attacker, 500.0f);
    UnitRef defender = MakeFighter(m_Defender, 1.0f);
    ASSERT_TRUE(attacker && defender);
    m_World->LocalPlayerIndex = m_Defender;
    CScopedRecordingPresentation recording;
    ASSERT_EQ(RunAnimatedQuickBattle(attacker.Get(), defender.Get()), 1);
    EXPECT_TRUE(defender->IsDestroyed());
    EXPECT_EQ(recording.m_Presentation.Count("OpenBattleResolution"), 1u);
}

// A computer player's unit always looks at its spells, even against a
// weaker enemy.
TEST_F(QuickBattleRunTest, ComputerPlayerAlwaysLooksAtSpells)
{
    int32_t computer = -1;
    for (int32_t index = 0; index < m_World->GetNumPlayers() && computer < 0; ++index) {
        computer = m_World->IsPlayerAI(index) != 0 ? index : -1;
    }
    ASSERT_GE(computer, 0);
    UnitRef caster = MakeFighter(computer, 500.0f);
    UnitRef human = MakeFighter(m_Attacker, 500.0f);
    UnitRef weak = MakeFighter(m_Defender, 1.0f);
    ASSERT_TRUE(caster && human && weak);
    EXPECT_TRUE(QuickBattleConsidersSpells(*caster, *weak, 0));
    EXPECT_FALSE(QuickBattleConsidersSpells(*human, *weak, 0));
}

// The end of a local battle is announced once the tactical screen is gone
// and no participant still standing has a level-up choice to make.
TEST_F(QuickBattleRunTest, BattleEndWaitsForTheScreensAndLevelUps)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef attacker = MakeUnit(m_Attacker, x, y, "NPC_Hero_Maelis", 1, true);
    UnitRef defender = MakeFighter(m_Defender, 5.0f);
    ASSERT_TRUE(attacker && defender);
    SmartPtr<CBattleResults> results(new CBattleResults(attacker.Get(), defender.Get(), 0));
    results->SetOutcome(CBattleResults::OUTCOME_ATTACKER_WON);
    CScopedRecordingPresentation recording;
    recording.m_Presentation.m_TacticalScreenShown = true;
    attacker->GainExperience(100000, 1, nullptr);
    ASSERT_TRUE(attacker->HasPendingLevelUps());
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    const size_t queued = centre->GetQueuedCount();

    SmartPtr<CProcess> process(new CBattleEndFireEventProcess(results.Get()));
    process->OnUpdate(16);
    EXPECT_FALSE(process->IsDead()) << "the tactical screen is still shown";
    recording.m_Presentation.m_TacticalScreenShown = false;
    process->OnUpdate(16);
    EXPECT_FALSE(process->IsDead()) << "a level-up choice is pending";
    EXPECT_EQ(centre->GetQueuedCount(), queued);
    while (attacker->HasPendingLevelUps()) {
        attacker->ConsumePendingLevelUp();
    }
    process->OnUpdate(16);
    EXPECT_TRUE(process->IsDead());
    EXPECT_EQ(centre->GetQueuedCount(), queued + 1);
}
