/*
 * Checks the helpers that put animations into a figure's queue: the playback factor chosen for a
 * type, the pace a run gives its unit, the particle effect queued with a clip and the length a
 * random loop reports. The tests either run a whole status through Play or call a helper on the
 * node from NodeOf. Queue contents are read back from the recorder, whose list for a figure
 * empties when that queue is cleared.
 */
#include "game/SceneNodes/UnitAnimationQueueing.h"

#include "engine/Animation/IAnimationNode.h"
#include "game/Defs/UnitType.h"
#include "tests/game/SceneNodes/UnitAnimationTestFixture.h"

#include <gtest/gtest.h>

class UnitAnimationQueueingTest : public UnitAnimationTestFixture
{
};

TEST_F(UnitAnimationQueueingTest, EachMapHasItsFactorPerCategory)
{
    // The factors are different primes, so a product tells which two were multiplied: 10 is the
    // world map's 2 * 5 and 21 the tactical 3 * 7, both for an attack kill.
    SetDistinctFactors();
    struct SCase
    {
        int32_t type;
        float world;
        float tactical;
    };
    const SCase cases[] = {
        {28, 2.0f * 5.0f, 3.0f * 7.0f},     // "AttackKillBow"
        {76, 2.0f * 5.0f, 3.0f * 7.0f},     // "AttackKillStaff" counts as an attack kill
        {75, 2.0f * 5.0f, 3.0f * 7.0f},     // so does "AttackStaff"
        {17, 2.0f * 11.0f, 3.0f * 13.0f},   // "Attack"
        {78, 2.0f * 17.0f, 3.0f * 19.0f},   // "OnHitStaff"
        {81, 2.0f * 23.0f, 3.0f * 29.0f},   // "ProneIdle"
        {80, 2.0f * 31.0f, 3.0f * 37.0f},   // "BattleRun"
        {82, 2.0f, 3.0f},                   // "OnHitProne": the all-types factor only
        {111, 2.0f, 3.0f},                  // "SpellIdle"
        {11, 2.0f, 3.0f},                   // "ClothPose"
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_FLOAT_EQ(GetPlaybackSpeedModifier(c.type), c.world);
        EXPECT_FLOAT_EQ(GetTacticalPlaybackSpeedModifier(c.type), c.tactical);
    }
    // An attack kill as each kind of unit plays it, at the member's pace.
    CCharacterGraphic* figure = AddFigure({{0, 1, 2.0f}, {28, 1, 1.0f}});
    CharacterGfxData& record = AddRecord();
    record.target = 0;
    record.attackKillType = 28;
    // The member's own pace multiplies the map's factor: 0.5 * 10 gives 5 on the world map, 0.5 *
    // 21 gives 10.5 in battle.
    record.speedFactor = 0.5f;
    Play(UnitAnimationStatus::AttackKillOnce, 0, worldUnit.get());
    ASSERT_GE(Entries(figure).size(), 2u);
    EXPECT_EQ(Entries(figure)[1].type, 28);
    EXPECT_FLOAT_EQ(Entries(figure)[1].speed, 0.5f * 10.0f);
    Play(UnitAnimationStatus::AttackKillOnce, 0, tacticalUnit.get());
    // Index 1 is the new attack kill because the request starts from an emptied queue; a list that
    // kept growing would still show 5 here.
    EXPECT_FLOAT_EQ(Entries(figure)[1].speed, 0.5f * 21.0f);
    // Without game constants every factor is 1.
    defs->Release();
    // The fixture's destructor releases defs unless it is null, so clearing it keeps this
    // reference from being released twice.
    defs = nullptr;
    ReleaseGlobalDefs();
    EXPECT_EQ(GetPlaybackSpeedModifier(28), 1.0f);
    EXPECT_EQ(GetTacticalPlaybackSpeedModifier(82), 1.0f);
}

TEST_F(UnitAnimationQueueingTest, ARunWithoutRootMotionStillMovesTheUnit)
{
    defs->MovementSpeedModifier = 1.5f;
    defs->MovementSpeedModifierTactical = 2.5f;
    defs->PlaybackSpeedModifier_Run = 2.0f;
    // Without forward motion AddFigure passes no motion data, and the expected pace starts from
    // 420: 630 on the world map, 1050 in battle. The run playback factor of 2 does not enter.
    CCharacterGraphic* still = AddFigure({{14, 1, 1.0f}});
    SmartPtr<IAnimationNode> node = NodeOf(still);
    struct SCase
    {
        CBasicGameObject* unit;
        int32_t move;
        float expected;
    };
    const SCase cases[] = {
        {worldUnit.get(), 1, 420.0f * 1.5f},
        {tacticalUnit.get(), 1, 420.0f * 2.5f},
        {worldUnit.get(), 0, 420.0f * 1.5f},
    };
    for (const SCase& c : cases) {
        // The first and third rows expect the same 630 from the same unit, so a pace left over
        // would let the third pass without being set.
        worldUnit->SetMoveSpeed(0.0f);
        tacticalUnit->SetMoveSpeed(0.0f);
        QueuePlayAndStayAnimation(node.Get(), still, c.move, c.unit, 0.0f, 14, 0, 0.3f, 1.0f);
        EXPECT_FLOAT_EQ(c.unit == worldUnit.get() ? worldUnit->GetMoveSpeed() : tacticalUnit->GetMoveSpeed(),
                        c.expected);
    }
    // With root motion the pace is the motion's, times the map's movement
    // modifier and the playback factor.
    CCharacterGraphic* runner = AddFigure({{14, 1, 2.0f, 100, 80.0f}});
    SmartPtr<IAnimationNode> running = NodeOf(runner);
    worldUnit->SetMoveSpeed(0.0f);
    QueuePlayAndStayAnimation(running.Get(), runner, 1, worldUnit.get(), 0.0f, 14, 0, 0.3f, 1.0f);
    // 80 forward over a 2 second clip is 40 a second; times 1.5 and 2 that makes 120.
    EXPECT_FLOAT_EQ(worldUnit->GetMoveSpeed(), 40.0f * 1.5f * 2.0f);
}

TEST_F(UnitAnimationQueueingTest, AnAnimationsParticleEffectStartsWithIt)
{
    // Freed by the last release (the units hold them too).
    SmartPtr<CUnitType> plain(new CUnitType());
    plain->SetKeepAlive(0);
    SmartPtr<CUnitType> sparking(new CUnitType());
    sparking->SetKeepAlive(0);
    sparking->AddAnimationParticleEffect(17, "Sparks", 2.0f, "", 1.0f, 2.0f, 3.0f);
    sparking->AddAnimationParticleEffect(18, "Swipe", 1.0f, "Swing", 0.0f, 0.0f, 0.0f);
    UnitPtr<CUnit> plainUnit(new CUnit(plain.Get(), nullptr, nullptr));
    UnitPtr<CUnit> sparkingUnit(new CUnit(sparking.Get(), nullptr, nullptr));
    CCharacterGraphic* figure = AddFigure({{17, 1, 1.0f}, {18, 1, 1.0f}});
    SmartPtr<IAnimationNode> node = NodeOf(figure);

    node->ClearAnimationQueue();
    // The baseline: with a type that has no effects the loop stands alone, so the extra entry
    // below must come from the unit's type.
    QueueRandomLoopAnimation(node.Get(), figure, plainUnit.get(), 17, 0.2f, 0.3f, 0.0f, 1, 1.0f, 1);
    ASSERT_EQ(Entries(figure).size(), 1u);
    EXPECT_EQ(Entries(figure)[0].kind, "random-loop");

    node->ClearAnimationQueue();
    QueueRandomLoopAnimation(node.Get(), figure, sparkingUnit.get(), 17, 0.2f, 0.3f, 0.0f, 1, 1.0f, 1);
    ASSERT_EQ(Entries(figure).size(), 2u);
    EXPECT_EQ(Entries(figure)[0].kind, "particle");
    // The effect takes the delay of 0.2 passed for the loop, so the two start together.
    EXPECT_FLOAT_EQ(Entries(figure)[0].delay, 0.2f);
    EXPECT_EQ(Entries(figure)[1].kind, "random-loop");

    // An effect tied to an animation event waits in the unit for the event.
    node->ClearAnimationQueue();
    QueueRandomLoopAnimation(node.Get(), figure, sparkingUnit.get(), 18, 0.0f, 0.3f, 0.0f, 1, 1.0f, 1);
    ASSERT_EQ(Entries(figure).size(), 1u);
    EXPECT_EQ(sparkingUnit->GetAttackAnimationName(), "Swipe");
}

TEST_F(UnitAnimationQueueingTest, ARandomLoopLastsItsDelayAndEveryPlayAtItsSpeed)
{
    CCharacterGraphic* figure = AddFigure({{17, 1, 1.2f}});
    SmartPtr<IAnimationNode> node = NodeOf(figure);
    // 0.1 of delay plus two plays of 1.2 seconds at double speed: 0.1 + 2 * 1.2 / 2 = 1.3.
    EXPECT_NEAR(QueueRandomLoopAnimation(node.Get(), figure, nullptr, 17, 0.1f, 0.0f, 0.0f, 2, 2.0f, 1), 1.3f,
                1e-4f);
    // A type the model lacks lasts no more than its delay.
    EXPECT_NEAR(QueueRandomLoopAnimation(node.Get(), figure, nullptr, 20, 0.1f, 0.0f, 0.0f, 2, 2.0f, 1), 0.1f,
                1e-4f);
    EXPECT_EQ(QueueStopAllAnimations(nullptr, figure, 0.0f, 0.3f), 0.0f);
}
