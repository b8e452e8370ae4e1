/*
 * Plays whole unit statuses (attack, knock-down, death, knock-back, run, dodge, cast) and checks
 * which clips end up in the figure's queue, in what order and at what delay. A test adds a figure
 * and a record as a pair, since the member index given to Play stands for both, then reads the
 * recorded entries. Where a body may fly, a local shell supplies the process list and
 * ListProcessChains shows what was started there. Clip lists are chosen so that a type is either
 * missing, to force the fallback, or present and still passed over.
 */
#include "game/SceneNodes/UnitAnimationRoutines.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/WaitProcess.h"
#include "game/processes/AnimateFlyBackProcess.h"
#include "game/processes/UnitStepProcesses.h"
#include "engine/Core/RandomHelpers.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/SceneNodes/UnitAnimationTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The engine shell with a process list of its own.
class CRoutineTestShell : public CEmptyGameShell
{
public:
    // From here until its destructor this object is the global shell, so a test must build it
    // before the Play whose processes it wants to see.
    CRoutineTestShell()
    {
        m_ProcessManager = new CProcessManager();
        SetBasicGameShell(this);
    }
    ~CRoutineTestShell() override { SetBasicGameShell(nullptr); }
};

// Every process in the list and its follow-ups, by name.
std::vector<std::string> ListProcessChains(const CProcessManager& manager)
{
    std::vector<std::string> names;
    std::vector<SmartPtr<CProcess>> found;
    // Chains are found by their first process, which must be a wait or a fly-back; one led by
    // another type would not be listed. Both searches fill the same vector, so the second has to
    // add to what the first found.
    const_cast<CProcessManager&>(manager).FindProcessesOfType(CWaitProcess::TYPE, found, 0, 0);
    const_cast<CProcessManager&>(manager).FindProcessesOfType(CAnimateFlyBackProcess::TYPE, found, 0, 0);
    for (const SmartPtr<CProcess>& first : found) {
        for (SmartPtr<CProcess> process = first; process; process = process->GetNextProcess()) {
            // A process without a name is listed by its type number, so it still counts towards
            // the chain's length.
            names.push_back(process->GetName().empty() ? std::to_string(process->GetType()) : process->GetName());
        }
    }
    return names;
}
} // namespace

class UnitAnimationRoutinesTest : public UnitAnimationTestFixture
{
};

TEST_F(UnitAnimationRoutinesTest, AnAttackWithNobodyToFightOnlyReturnsToBattleIdle)
{
    CCharacterGraphic* figure = AddFigure({{0, 1, 2.0f}, {3, 1, 2.0f}, {17, 1, 1.5f}});
    // The record's target keeps its default, which here means no opponent. The model does have the
    // attack clip 17, so its absence from the queue comes from the missing target, and no warning
    // is due.
    AddRecord();
    CTestLog log;
    Play(UnitAnimationStatus::AttackOnce, 0);
    const std::vector<SAnimationQueueEntryInfo> entries = Entries(figure);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, "stop");
    EXPECT_EQ(entries[1].kind, "stop");
    EXPECT_EQ(entries[1].delay, 0.0f);
    EXPECT_FLOAT_EQ(entries[1].blendOut, 0.3f);
    EXPECT_EQ(entries[2].kind, "random");
    EXPECT_EQ(entries[2].type, 3);
    EXPECT_EQ(entries[2].delay, 0.0f);
    EXPECT_EQ(entries[2].blendIn, 0.0f);
    EXPECT_EQ(log.Count("WARNING: "), 0u);
}

TEST_F(UnitAnimationRoutinesTest, AnAttackFollowsTheWeaponElseThePlainAttack)
{
    CCharacterGraphic* figure = AddFigure({{3, 1, 2.0f}, {17, 1, 1.5f}});
    CharacterGfxData& record = AddRecord();
    record.target = 1;
    record.attackType = 20;   // "AttackBow", which the model lacks
    CTestLog log;
    SeedPresentationRandom(9);
    Play(UnitAnimationStatus::AttackOnce, 0);
    std::vector<SAnimationQueueEntryInfo> entries = Entries(figure);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].kind, "random-loop");
    EXPECT_EQ(entries[1].type, 17);
    EXPECT_FLOAT_EQ(entries[1].blendIn, 0.3f);
    // The stop-all and the battle idle start 0.3 s before the attack ends.
    const float start = entries[1].delay;
    // The start delay is the routine's choice, so the end is measured from it: a 1.5 second clip
    // starting at 0.1 hands over at 0.1 + 1.5 - 0.3 = 1.3.
    EXPECT_NEAR(entries[2].delay, start + 1.5f - 0.3f, 1e-4f);
    EXPECT_NEAR(entries[3].delay, entries[2].delay, 1e-6f);
    EXPECT_EQ(log.Count("WARNING: "), 0u);
    // A model without any attack says so and only returns to battle idle.
    CCharacterGraphic* unarmed = AddFigure({{3, 1, 2.0f}});
    // This second record pairs with the second figure, so index 1 below addresses the unarmed one.
    AddRecord().target = 1;
    Play(UnitAnimationStatus::AttackOnce, 1);
    entries = Entries(unarmed);
    ASSERT_EQ(entries.size(), 3u);
    // With no attack to wait for, the stop comes at once instead of 0.3 s before some end.
    EXPECT_EQ(entries[1].delay, 0.0f);
    EXPECT_EQ(log.Count("WARNING: DoUnitAnimation_AttackOnce: No attack animations found for unit: Test Company"), 1u);
}

TEST_F(UnitAnimationRoutinesTest, AMemberKnockedDownTwiceStaysDownAndDiesWhereItLies)
{
    // The model also has 15 and 16, the deaths a standing member takes in
    // ADeathFliesBackOnlyWhereTheModelCan, so playing 92 below is a choice made for the prone
    // member and not a lack of clips.
    CCharacterGraphic* figure = AddFigure(
        {{0, 1, 2.0f}, {15, 1, 1.0f}, {16, 1, 1.0f}, {33, 1, 1.0f}, {81, 1, 2.0f}, {82, 1, 1.0f}, {83, 1, 1.0f},
         {92, 1, 1.0f}});
    CharacterGfxData& record = AddRecord();
    record.target = 0;
    // The second knock-down must leave prone at 1 rather than count it up, and must queue the same
    // four entries again.
    for (int32_t i = 0; i < 2; ++i) {
        Play(UnitAnimationStatus::KnockedProne, 0);
        EXPECT_EQ(record.prone, 1);
        const std::vector<SAnimationQueueEntryInfo> entries = Entries(figure);
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[1].type, 83);
        // Battle idle of a member on the ground is the prone idle.
        EXPECT_EQ(entries[3].type, 81);
    }
    struct SCase
    {
        int32_t status;
        int32_t type;
    };
    const SCase cases[] = {
        {UnitAnimationStatus::OnHitOnce, 82},
        {UnitAnimationStatus::Idle, 81},
        {UnitAnimationStatus::Death, 92},
    };
    CRoutineTestShell shell;
    // The last two values are the tile to land on, with -1, -1 for none. A fly-back is requested
    // here so that the empty process list below means it was refused.
    worldUnit->SetFlybackParameters(10.0f, 20.0f, 0.5f, 1.0f, -1, -1);
    // The rows share one record and depend on prone still being 1 from the loop above, so a hit,
    // an idle or a death must not reset it.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.status);
        Play(c.status, 0);
        ASSERT_GE(Entries(figure).size(), 2u);
        EXPECT_EQ(Entries(figure)[1].type, c.type);
    }
    // The prone death never flies, whatever the unit asks.
    EXPECT_TRUE(ListProcessChains(*shell.GetProcessManager()).empty());
    EXPECT_EQ(Entries(figure).back().kind, "fade");
    // Getting up ends it.
    Play(UnitAnimationStatus::Recover, 0);
    EXPECT_EQ(record.prone, 0);
}

TEST_F(UnitAnimationRoutinesTest, ADeathFliesBackOnlyWhereTheModelCan)
{
    CRoutineTestShell shell;
    CCharacterGraphic* plain = AddFigure({{0, 1, 2.0f}, {15, 1, 1.0f}});
    CCharacterGraphic* flier = AddFigure({{0, 1, 2.0f}, {15, 1, 1.0f}, {16, 1, 1.5f}});
    AddRecord();
    AddRecord();
    // Both members belong to this one unit and get the same fly-back request, so the different
    // outcomes come from the models: the first lacks clip 16.
    worldUnit->SetFlybackParameters(10.0f, 20.0f, 0.5f, 1.0f, 3, 4);
    Play(UnitAnimationStatus::Death, 0);
    EXPECT_EQ(Entries(plain)[1].type, 15);
    EXPECT_TRUE(ListProcessChains(*shell.GetProcessManager()).empty());
    Play(UnitAnimationStatus::Death, 1);
    const std::vector<SAnimationQueueEntryInfo> entries = Entries(flier);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].type, 16);
    // The body fades once the fall has played.
    EXPECT_EQ(entries[2].kind, "fade");
    // The fade waits for the whole clip, with no early handover: a fall starting at 0.2 would fade
    // at 1.7.
    EXPECT_NEAR(entries[2].delay, entries[1].delay + 1.5f, 1e-4f);
    const std::vector<std::string> chain = ListProcessChains(*shell.GetProcessManager());
    ASSERT_EQ(chain.size(), 2u);
    // The fly-back is listed second, behind another process, whereas in a knock-back without a
    // tile it comes first.
    EXPECT_EQ(chain[1], "CAnimateFlyBackProcess");
}

TEST_F(UnitAnimationRoutinesTest, AKnockBackWithoutATileFliesButNeitherTurnsNorMoves)
{
    CRoutineTestShell shell;
    AddFigure({{0, 1, 2.0f}});
    AddRecord();
    worldUnit->SetFacing(2);
    worldUnit->SetFlybackParameters(10.0f, 20.0f, 0.5f, 1.0f, -1, -1);
    Play(UnitAnimationStatus::KnockBack, 0);
    EXPECT_EQ(worldUnit->GetFacing(), 2);
    std::vector<std::string> chain = ListProcessChains(*shell.GetProcessManager());
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0], "CAnimateFlyBackProcess");
    // With a tile the unit turns away from it and is put there at the end.
    shell.GetProcessManager()->RemoveAll(1);
    // The position is fixed so that the direction from tile 0, 3 to the unit, and with it the new
    // facing, does not depend on earlier state.
    worldUnit->SetPosition(0.0f, 0.0f, 0.0f);
    worldUnit->SetFlybackParameters(10.0f, 20.0f, 0.5f, 1.0f, 0, 3);
    Play(UnitAnimationStatus::KnockBack, 0);
    EXPECT_NE(worldUnit->GetFacing(), 2);
    chain = ListProcessChains(*shell.GetProcessManager());
    // One process more than without a tile. The earlier chain had to be removed first, or its two
    // would be counted as well.
    EXPECT_EQ(chain.size(), 3u);
}

TEST_F(UnitAnimationRoutinesTest, ARunIsTheMapsRunElseThePlainerOne)
{
    struct SCase
    {
        const char* name;
        bool tactical;
        std::vector<SUnitAnimationClip> clips;
        int32_t type;
    };
    const SCase cases[] = {
        {"battle run in battle", true, {{80}, {14}, {13}}, 80},
        {"run in battle without battle run", true, {{14}, {13}}, 14},
        {"world map never takes the battle run", false, {{80}, {13}}, 13},
        {"world map run", false, {{80}, {14}, {13}}, 14},
        {"world map without run walks", false, {{13}}, 13},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Records and group members are emptied together so that index 0 means the new pair. The
        // fixture's figures list still holds the old figures, so a new one cannot reuse an old
        // address and pick up the recorder's entries for it.
        records.clear();
        group->RemoveAllMembers(false, false);
        CCharacterGraphic* figure = AddFigure(c.clips);
        AddRecord();
        // The two unit classes are cast to their common base because the conditional operator
        // needs both branches to have one type.
        Play(UnitAnimationStatus::Run, 0, c.tactical ? static_cast<CBasicGameObject*>(tacticalUnit.get())
                                                     : static_cast<CBasicGameObject*>(worldUnit.get()));
        const std::vector<SAnimationQueueEntryInfo> entries = Entries(figure);
        // A run is held until something replaces it, so no stop and idle follow as they do after
        // an attack.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[1].kind, "stay");
        EXPECT_EQ(entries[1].type, c.type);
        EXPECT_FLOAT_EQ(entries[1].blendIn, 0.3f);
    }
}

TEST_F(UnitAnimationRoutinesTest, AShortClipNeverEndsBeforeItStarts)
{
    CCharacterGraphic* figure = AddFigure({{0, 1, 2.0f}, {3, 1, 2.0f}, {41, 1, 0.2f}, {130, 1, 1.0f}});
    CharacterGfxData& record = AddRecord();
    record.target = 0;
    // Several seeds vary the random start, so the rule is not checked for one lucky delay.
    for (uint32_t seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        SeedPresentationRandom(seed);
        Play(UnitAnimationStatus::DodgeOnce, 0);
        const std::vector<SAnimationQueueEntryInfo> entries = Entries(figure);
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[1].type, 41);
        EXPECT_GT(entries[1].delay, 0.0f);
        // The clip is shorter than the 0.3 s lead: starting at 0.5 it would hand over at 0.5 + 0.2
        // - 0.3 = 0.4, before its own start. The handover is held at the start instead.
        EXPECT_FLOAT_EQ(entries[2].delay, entries[1].delay);
        EXPECT_FLOAT_EQ(entries[3].delay, entries[1].delay);
    }
    // A cast hands over at its very end, into the plain idle off the battle
    // screen.
    Play(UnitAnimationStatus::CastSpellGlobal, 0);
    const std::vector<SAnimationQueueEntryInfo> entries = Entries(figure);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].type, 130);
    EXPECT_NEAR(entries[2].delay, 1.0f, 1e-4f);
    // The model has the battle idle 3 too, so type 0 shows that the cast picks its own idle rather
    // than falling back to it.
    EXPECT_EQ(entries[3].type, 0);
}
