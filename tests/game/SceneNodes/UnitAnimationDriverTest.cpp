/*
 * Checks how a unit's status becomes queued animations on the figures of its members. Tests add
 * figures to the fixture's group and a record for each in the same order, play a status for a
 * member index and read that figure's queue back. The record decides the outcome: whether the
 * member is dead, has a target or is ranged. What the member was given to play is looked for in
 * the queue's second entry. Start delays come from a random stream for presentation, which is
 * seeded here and kept apart from the game's own.
 */
#include "game/SceneNodes/UnitAnimationDriver.h"

#include "engine/Core/RandomHelpers.h"
#include "game/SceneNodes/LODContainer.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/UnitAnimationTestFixture.h"

#include <gtest/gtest.h>

namespace
{
// The second number says how many clips a type has: two cloth poses, so pose 1 exists and pose 5
// does not. There are no clips for running or dying, which the last test depends on.
const std::vector<SUnitAnimationClip> DRIVER_FIGURE = {
    {0, 2, 2.0f},     // "Idle"
    {3, 1, 2.0f},     // "BattleIdle"
    {11, 2, 1.0f},    // "ClothPose"
    {17, 1, 1.5f},    // "Attack"
    {121, 1, 1.0f},   // "CastRangedSpell"
};
} // namespace

class UnitAnimationDriverTest : public UnitAnimationTestFixture
{
};

TEST_F(UnitAnimationDriverTest, ADeadMemberKeepsWhatItPlaysAndTheOthersAreDispatched)
{
    CCharacterGraphic* fallen = AddFigure(DRIVER_FIGURE);
    CCharacterGraphic* standing = AddFigure(DRIVER_FIGURE, 10.0f);
    // The reference stays valid when the next record is added, because the list holds pointers to
    // the records.
    CharacterGfxData& dead = AddRecord();
    AddRecord();
    // Gives the figure that is about to fall a queue that can be compared later: an idle of type 0
    // in its second entry.
    Play(UnitAnimationStatus::Idle, 0);
    const std::vector<SAnimationQueueEntryInfo> before = Entries(fallen);
    ASSERT_EQ(before.size(), 2u);
    dead.dead = 1;
    CTestLog log;
    for (uint32_t i = 0; i < 2; ++i) {
        Play(UnitAnimationStatus::AttackLoop, i);
    }
    // The dead member's queue was not even cleared; nothing was said.
    const std::vector<SAnimationQueueEntryInfo> after = Entries(fallen);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[1].kind, "random");
    EXPECT_EQ(after[1].type, 0);
    ASSERT_EQ(Entries(standing).size(), 2u);
    EXPECT_EQ(Entries(standing)[1].type, 17);
    EXPECT_EQ(log.Count("WARNING: "), 0u);
}

TEST_F(UnitAnimationDriverTest, TheClothMapShowsTheUnitsPoseForEveryStatusAtOnce)
{
    CCharacterGraphic* figure = AddFigure(DRIVER_FIGURE);
    CharacterGfxData& record = AddRecord();
    // With a target the member would act in an attack; the cloth map has to win over that as well.
    record.target = 0;
    worldUnit->SetClothPoseIndex(1);
    SetClothMapShown(true);
    for (int32_t status = 0; status <= UnitAnimationStatus::Last; ++status) {
        SCOPED_TRACE(status);
        // Set to another speed on each pass, so the 420 read below must come from this very call.
        worldUnit->SetMoveSpeed(5.0f);
        Play(status, 0);
        const std::vector<SAnimationQueueEntryInfo> entries = Entries(figure);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].kind, "stop");
        // Without blending or delay the figure stands in its pose at once, with no trace of the
        // earlier animation.
        EXPECT_EQ(entries[0].blendOut, 0.0f);
        EXPECT_EQ(entries[1].kind, "pause");
        EXPECT_EQ(entries[1].type, 11);
        EXPECT_EQ(entries[1].typeIndex, 1);
        EXPECT_EQ(entries[1].delay, 0.0f);
        EXPECT_EQ(entries[1].blendIn, 0.0f);
        EXPECT_FLOAT_EQ(worldUnit->GetMoveSpeed(), 420.0f);
    }
    // A pose the model lacks is its first one.
    worldUnit->SetClothPoseIndex(5);
    Play(UnitAnimationStatus::Death, 0);
    EXPECT_EQ(Entries(figure)[1].typeIndex, 0);
}

TEST_F(UnitAnimationDriverTest, ARangedCastIsTheFirstLivingMembersTheOthersIdle)
{
    std::vector<CCharacterGraphic*> members;
    for (int32_t i = 0; i < 5; ++i) {
        members.push_back(AddFigure(DRIVER_FIGURE, float(i)));
        AddRecord();
    }
    // With member 0 dead the cast passes to member 1. A rule that simply took index 0 would leave
    // the unit without a caster.
    records[0]->dead = 1;
    for (uint32_t i = 0; i < 5; ++i) {
        Play(UnitAnimationStatus::CastSpellRanged, i);
    }
    // Nothing was played on this figure before, so a skipped member's queue is still empty.
    EXPECT_TRUE(Entries(members[0]).empty());
    ASSERT_GE(Entries(members[1]).size(), 2u);
    EXPECT_EQ(Entries(members[1])[1].kind, "random-loop");
    EXPECT_EQ(Entries(members[1])[1].type, 121);
    for (size_t i = 2; i < 5; ++i) {
        SCOPED_TRACE(i);
        const std::vector<SAnimationQueueEntryInfo> entries = Entries(members[i]);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[1].kind, "random");
        EXPECT_EQ(entries[1].type, 0);
    }
}

TEST_F(UnitAnimationDriverTest, ARangedAttackNeedsARangedMember)
{
    CCharacterGraphic* figure = AddFigure(DRIVER_FIGURE);
    CharacterGfxData& record = AddRecord();
    // A target alone is not enough: until the record is marked as ranged, the member idles without
    // a delay.
    record.target = 0;
    Play(UnitAnimationStatus::RangedAttackOnce, 0);
    ASSERT_EQ(Entries(figure).size(), 2u);
    EXPECT_EQ(Entries(figure)[0].delay, 0.0f);
    EXPECT_EQ(Entries(figure)[1].type, 0);
    record.ranged = 1;
    Play(UnitAnimationStatus::RangedAttackOnce, 0);
    ASSERT_GE(Entries(figure).size(), 2u);
    EXPECT_EQ(Entries(figure)[1].kind, "random-loop");
    EXPECT_EQ(Entries(figure)[1].type, 17);
}

TEST_F(UnitAnimationDriverTest, StartDelaysAreDrawsOfTheFifteenBitGenerator)
{
    struct SCase
    {
        int32_t status;
        bool acts;
        int32_t ranged;
        bool staggered;   // drawn in 0 .. 0.3
        bool draws;       // a number of the stream is spent
    };
    // Melee attacks look at the target, ranged ones at the ranged mark: RangedAttackOnce is
    // staggered without a target and not staggered with one. Death, KnockedProne, AttackKillOnce
    // and an acting OnHitOnce use up a number although their delay is 0, so later draws from the
    // stream shift all the same.
    const SCase cases[] = {
        {UnitAnimationStatus::AttackOnce, true, 0, true, true},
        {UnitAnimationStatus::AttackOnce, false, 0, false, false},
        {UnitAnimationStatus::RangedAttackOnce, false, 1, true, true},
        {UnitAnimationStatus::RangedAttackOnce, true, 0, false, false},
        {UnitAnimationStatus::DodgeOnce, true, 0, true, true},
        {UnitAnimationStatus::Recover, false, 0, true, true},
        {UnitAnimationStatus::Stunned, false, 0, true, true},
        {UnitAnimationStatus::BlockOnce, true, 0, true, true},
        {UnitAnimationStatus::Death, false, 0, false, true},
        {UnitAnimationStatus::AttackKillOnce, true, 0, false, true},
        {UnitAnimationStatus::OnHitOnce, true, 0, false, true},
        {UnitAnimationStatus::OnHitOnce, false, 0, false, false},
        {UnitAnimationStatus::KnockedProne, false, 0, false, true},
        {UnitAnimationStatus::Idle, true, 0, false, false},
        {UnitAnimationStatus::CastSpellRanged, true, 0, false, false},
        {UnitAnimationStatus::Run, true, 0, false, false},
        {UnitAnimationStatus::KnockBack, true, 0, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.status);
        CharacterGfxData record;
        record.target = c.acts ? 2 : CharacterGfxData::NO_TARGET;
        record.ranged = c.ranged;
        for (uint32_t seed : {1u, 77u, 4242u}) {
            platform::CCrtRandomStream stream(seed);
            // A draw lies in 0 to 32767 and is scaled to 0 to 0.3 seconds: 0 gives 0, 16384 about
            // 0.15 and 32767 the full 0.3.
            const float expected = c.staggered ? 0.3f * float(stream.Next()) / 32767.0f : 0.0f;
            const uint32_t afterDraw = stream.GetState();
            SeedPresentationRandom(seed);
            // The game's own stream: what is drawn for the eye never moves it.
            platform::CrtSrand(5);
            const float delay = GetUnitAnimationStartDelay(c.status, record, false);
            EXPECT_FLOAT_EQ(delay, expected);
            EXPECT_GE(delay, 0.0f);
            EXPECT_LE(delay, 0.3f);
            EXPECT_EQ(GetPresentationRandomState() != seed, c.draws);
            EXPECT_EQ(platform::CrtRandState(), 5u);
            if (c.staggered) {
                // Only the staggered cases advanced the local stream, so only they can be compared
                // with it: exactly one number was drawn.
                EXPECT_EQ(GetPresentationRandomState(), afterDraw);
            }
        }
    }
}

TEST_F(UnitAnimationDriverTest, AUnitDispatchesEveryMemberOfItsCloseModel)
{
    CCharacterGraphic* first = AddFigure(DRIVER_FIGURE);
    CCharacterGraphic* second = AddFigure(DRIVER_FIGURE, 5.0f);
    AddRecord();
    AddRecord();
    SmartPtr<CLODContainer> container;
    container.Attach(CreateLODContainer(scene.get(), 0));
    ASSERT_TRUE(container);
    // The unit's model is the container, and the group of figures is found beneath it. A bare
    // figure or null in its place gives 0 dispatched members.
    container->AddChild(group.Get());
    EXPECT_EQ(DispatchUnitAnimationStatus(worldUnit.get(), UnitAnimationStatus::AttackLoop, &records,
                                          container.Get()),
              2);
    ASSERT_EQ(Entries(first).size(), 2u);
    ASSERT_EQ(Entries(second).size(), 2u);
    EXPECT_EQ(Entries(first)[1].type, 17);
    EXPECT_EQ(Entries(second)[1].type, 17);
    // No group, no members: nothing to dispatch.
    EXPECT_EQ(DispatchUnitAnimationStatus(worldUnit.get(), 0, &records, first), 0);
    EXPECT_EQ(DispatchUnitAnimationStatus(worldUnit.get(), 0, &records, nullptr), 0);
    // The group belongs to the fixture, so it is taken out before the local container is released.
    container->RemoveChild(group.Get());
}

TEST_F(UnitAnimationDriverTest, TheKindsOfAStatusAreAskedOfTheFirstCharacter)
{
    // Asked while the group is still empty: without a first character the answer is no, even for
    // Idle.
    EXPECT_FALSE(HasAnimationsForKind(group.Get(), UnitAnimationStatus::Idle));
    AddFigure(DRIVER_FIGURE);
    struct SCase
    {
        int32_t status;
        bool has;
    };
    // A status needs no clip type of its own: RangedAttackOnce is served by the attack clips of
    // type 17. A status past the last one is answered with false.
    const SCase cases[] = {
        {UnitAnimationStatus::Idle, true},           {UnitAnimationStatus::KnockBack, true},
        {UnitAnimationStatus::AttackOnce, true},     {UnitAnimationStatus::RangedAttackOnce, true},
        {UnitAnimationStatus::BattleIdle, true},     {UnitAnimationStatus::CastSpellRanged, true},
        {UnitAnimationStatus::Run, false},           {UnitAnimationStatus::Death, false},
        {UnitAnimationStatus::CastSpellGlobal, false}, {UnitAnimationStatus::OverrideOnce, false},
        {UnitAnimationStatus::Last + 1, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(HasAnimationsForKind(group.Get(), c.status), c.has) << c.status;
    }
}
