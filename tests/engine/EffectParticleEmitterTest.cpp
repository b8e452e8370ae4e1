/*
 * Runs a particle emitter on a hand-fed clock and checks what it hands to a recording renderer. A
 * test builds a blueprint of constant keyframes, starts an emitter on it, calls Update with the
 * time and the frame's length, then reads the recorded particles, the spawn count still owed, or
 * the alpha. The renderer is never passed to the emitter; a test that expects particles has one in
 * scope before the first Update. Many expected counts rest on one rule: an emitter that owes n
 * whole particles makes n - 1 and keeps the last unit.
 */
#include "engine/EffectParticleEmitter.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EmitterBlueprint.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingEffectRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// One constant keyframe: the set answers the value at every age.
void SetEmitterConstant(CEmitterBlueprint& blueprint, EEmitterKeyframeSet set, float value)
{
    // Clearing first lets a test override a value that MakeEmitterBlueprint has already set;
    // otherwise the set would hold two keys, both at the keyframe's default time.
    blueprint.GetKeyframeSet(set).ClearKeyframes();
    SEffectKeyframe keyframe;
    keyframe.value = value;
    blueprint.GetKeyframeSet(set).AddKeyframe(keyframe);
}

// An emitter blueprint of long-lived particles at the emission point: what
// a test needs it sets on top.
SmartPtr<CEmitterBlueprint> MakeEmitterBlueprint(float emitterLifetime, float spawnRate)
{
    SmartPtr<CEmitterBlueprint> blueprint(new CEmitterBlueprint());
    blueprint->SetEmitterLifetime(emitterLifetime);
    // With an emitter lifetime of 0 and no indefinite flag this number is the size of a single
    // burst; with a lifetime above 0 it is a rate per second.
    SetEmitterConstant(*blueprint, EMITTER_SET_SPAWN_RATE, spawnRate);
    // Five seconds outlasts the updates of these tests, so no particle is dropped as already dead
    // unless a test shortens this.
    SetEmitterConstant(*blueprint, EMITTER_SET_PARTICLE_LIFETIME, 5.0f);
    SetEmitterConstant(*blueprint, EMITTER_SET_START_SCALE, 1.0f);
    SetEmitterConstant(*blueprint, EMITTER_SET_END_SCALE, 2.0f);
    return blueprint;
}

// As the manager makes one: Init, then SetState(state, 1).
SmartPtr<CEffectParticleEmitter> StartEmitter(CEmitterBlueprint* blueprint, float startTime = 0.0f,
                                              GFXVector3 position = {}, const GFXMatrix* matrix = nullptr,
                                              GFXVector3 rotation = {})
{
    SmartPtr<CEffectParticleEmitter> emitter(new CEffectParticleEmitter());
    // 7 is the handle that the particles carry on, and the final 1.0 is the scale. A null matrix
    // leaves positions as they are.
    emitter->Init(blueprint, matrix, position, rotation, 7, startTime, 1.0f);
    // State 0 begins the fade in, state 1 the fade out. It has to follow Init, because the fade
    // counts from the start time that Init stores.
    emitter->SetState(0, 1);
    return emitter;
}

// A burst of 10 makes 9 particles and a burst of 1 makes none, whatever the frame's length: the
// 0.1 s passed here does not scale the count.
TEST(EffectParticleEmitter, BurstEmitsItsCountLessOneOnceAndEnds)
{
    struct SCase { float rate; size_t particles; };
    const SCase cases[] = {{10.0f, 9}, {1.0f, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.rate);
        CRecordingEffectRenderer renderer;
        SmartPtr<CEmitterBlueprint> blueprint = MakeEmitterBlueprint(0.0f, c.rate);
        SmartPtr<CEffectParticleEmitter> emitter = StartEmitter(blueprint.Get());
        EXPECT_EQ(emitter->IsAlive(), 1);
        emitter->Update(0.1f, 0.1f);
        EXPECT_EQ(renderer.Particles().size(), c.particles);
        // The burst's particles live for 5 s, so this is about the emitter alone: it ends with the
        // update that emitted.
        EXPECT_EQ(emitter->IsAlive(), 0);
        emitter->Update(0.2f, 0.1f);
        EXPECT_EQ(renderer.Particles().size(), c.particles);
    }
}

// One particle is made as long as more than 1 is owed. From 3.5 the count goes 2.5, 1.5, 0.5,
// which makes three; from 3.0 it goes 2.0, 1.0 and stops, which makes two. Exactly 1.0 makes
// nothing and stays owed.
TEST(EffectParticleEmitter, WholeParticlesAreEmittedAndTheRestCarriesOver)
{
    struct SCase { float owed; size_t particles; float left; };
    const SCase cases[] = {{3.0f, 2, 1.0f}, {3.5f, 3, 0.5f}, {1.0f, 0, 1.0f}, {0.5f, 0, 0.5f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.owed);
        CRecordingEffectRenderer renderer;
        SmartPtr<CEmitterBlueprint> blueprint = MakeEmitterBlueprint(10.0f, c.owed);
        SmartPtr<CEffectParticleEmitter> emitter = StartEmitter(blueprint.Get());
        // A frame of one whole second makes the amount owed equal to the rate in the table.
        emitter->Update(1.0f, 1.0f);
        EXPECT_EQ(renderer.Particles().size(), c.particles);
        EXPECT_FLOAT_EQ(emitter->GetSpawnCount(), c.left);
        EXPECT_EQ(emitter->IsAlive(), 1);
    }
}

TEST(EffectParticleEmitter, OneFramesParticlesAreSpacedInTimeAndAlongThePath)
{
    CRecordingEffectRenderer renderer;
    SmartPtr<CEmitterBlueprint> blueprint = MakeEmitterBlueprint(10.0f, 5.0f);
    SmartPtr<CEffectParticleEmitter> emitter = StartEmitter(blueprint.Get());
    // Moving after the start leaves the previous position at the origin, which gives this frame a
    // path from x = 0 to x = 3.
    emitter->SetPosition(GFXVector3{3.0f, 0.0f, 0.0f});
    emitter->Update(1.0f, 1.0f);

    // Five owed: four made, a fifth of the second apart, the path from the
    // previous position to the position cut into n - 1 steps.
    ASSERT_EQ(renderer.Particles().size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const SEffectParticleData& particle = renderer.Particles()[k].data;
        EXPECT_NEAR(particle.spawnTime, 0.2f * float(k + 1), 1e-6f);
        // The step is 3 / (5 - 1) = 0.75, so the particles sit at 0, 0.75, 1.5 and 2.25. None is
        // placed at the path's end.
        EXPECT_FLOAT_EQ(particle.position.x, 0.75f * float(k));
        EXPECT_EQ(particle.owner, nullptr);
        EXPECT_EQ(particle.handle, 7);
    }
    // The path starts where this frame's ended.
    EXPECT_FLOAT_EQ(emitter->GetPreviousPosition().x, 3.0f);
}

TEST(EffectParticleEmitter, AParticleAlreadyDeadIsSkippedButUsesUpItsUnit)
{
    CRecordingEffectRenderer renderer;
    SmartPtr<CEmitterBlueprint> blueprint = MakeEmitterBlueprint(10.0f, 5.0f);
    // With 0.3 s to live, the particle born at 0.6 is dead at 0.9, before the frame's end at 1.0,
    // while the one born at 0.8 lasts until 1.1.
    SetEmitterConstant(*blueprint, EMITTER_SET_PARTICLE_LIFETIME, 0.3f);
    SmartPtr<CEffectParticleEmitter> emitter = StartEmitter(blueprint.Get());
    emitter->Update(1.0f, 1.0f);

    // Born at 0.2, 0.4 and 0.6 they would be dead by 1.0; only 0.8 lives.
    ASSERT_EQ(renderer.Particles().size(), 1u);
    EXPECT_NEAR(renderer.Particles()[0].data.spawnTime, 0.8f, 1e-6f);
    // Five were owed and four units are spent, though only one particle reached the renderer.
    EXPECT_FLOAT_EQ(emitter->GetSpawnCount(), 1.0f);
}

TEST(EffectParticleEmitter, FadeOutEmitsUntilItEnds)
{
    CRecordingEffectRenderer renderer;
    SmartPtr<CEmitterBlueprint> blueprint = MakeEmitterBlueprint(0.0f, 10.0f);
    // Without this a lifetime of 0 would mean a single burst, and the emitter would be over before
    // the fade starts.
    blueprint->SetIndefinite(1);
    SmartPtr<CEffectParticleEmitter> emitter = StartEmitter(blueprint.Get());
    emitter->Update(0.5f, 0.5f);
    emitter->SetState(1, 1);

    // Fading (0.375 of 0.75 s): still emitting, alpha halfway down.
    emitter->Update(0.875f, 0.375f);
    // The fade in needs 0.75 s and had only 0.5 s, so alpha stood near 0.67 when the fade out
    // began. Halfway is still 0.5 and not 0.33: the fade out runs down from 1, not from the alpha
    // reached.
    EXPECT_NEAR(emitter->GetAlpha(), 0.5f, 1e-5f);
    const size_t duringFade = renderer.Particles().size();
    EXPECT_GT(duringFade, 0u);

    // The fade out began at 0.5 and takes 0.75 s, so it is complete exactly at 1.25 and this
    // update already emits nothing.
    emitter->Update(1.25f, 0.375f);
    emitter->Update(1.5f, 0.25f);
    EXPECT_FLOAT_EQ(emitter->GetAlpha(), 0.0f);
    EXPECT_EQ(renderer.Particles().size(), duringFade);
    // A finished fade out does not end an indefinite emitter; it stays alive at alpha 0.
    EXPECT_EQ(emitter->IsAlive(), 1);
}

TEST(EffectParticleEmitter, ANewEffectFadesInFromItsStartTime)
{
    // Started late on the clock: the fade the manager starts right after
    // Init runs from the start time, not from an unset clock of 0.
    SmartPtr<CEmitterBlueprint> blueprint = MakeEmitterBlueprint(10.0f, 0.0f);
    SmartPtr<CEffectParticleEmitter> emitter = StartEmitter(blueprint.Get(), 20.0f);
    emitter->Update(20.375f, 0.375f);
    // 0.375 s after the start is half of the 0.75 s fade. Counted from a clock of 0 the fade would
    // be long over and alpha would be 1.
    EXPECT_NEAR(emitter->GetAlpha(), 0.5f, 1e-5f);
    emitter->Update(21.0f, 0.625f);
    // A full second has passed since the start, more than the fade takes, so alpha stops at 1
    // instead of growing to 1.33.
    EXPECT_FLOAT_EQ(emitter->GetAlpha(), 1.0f);
}

TEST(EffectParticleEmitter, LocalParticlesArePlainOffsetsOwnedByTheEmitter)
{
    GFXMatrix moved;
    SetTranslationMatrix(moved.m, 100.0f, 0.0f, 0.0f);
    // A quarter turn of yaw takes x to -z.
    const GFXVector3 yaw{0.0f, 1.5707964f, 0.0f};
    struct SCase { int32_t local; GFXVector3 position; bool owned; };
    const SCase cases[] = {
        // 2 offset, 5 emission point, at (10, 0, 0), turned, then moved by the matrix.
        {0, GFXVector3{110.0f, 0.0f, -7.0f}, false},
        // Only the offset, untouched.
        {1, GFXVector3{2.0f, 0.0f, 0.0f}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.local);
        CRecordingEffectRenderer renderer;
        // A burst of 2 is the smallest that yields a particle, and it yields exactly one.
        SmartPtr<CEmitterBlueprint> blueprint = MakeEmitterBlueprint(0.0f, 2.0f);
        blueprint->SetLocalParticles(c.local);
        SetEmitterConstant(*blueprint, EMITTER_SET_OFFSET_X, 2.0f);
        SetEmitterConstant(*blueprint, EMITTER_SET_POSITION_X, 5.0f);
        SmartPtr<CEffectParticleEmitter> emitter =
            StartEmitter(blueprint.Get(), 0.0f, GFXVector3{10.0f, 0.0f, 0.0f}, &moved, yaw);
        emitter->Update(0.1f, 0.1f);
        ASSERT_EQ(renderer.Particles().size(), 1u);
        const SEffectParticleData& particle = renderer.Particles()[0].data;
        // The yaw is a rounded quarter turn, so its cosine is not quite 0 and the positions need a
        // tolerance. In the first case 2 + 5 = 7 on x turns to -7 on z, then 10 and 100 are added
        // on x.
        EXPECT_NEAR(particle.position.x, c.position.x, 1e-4f);
        EXPECT_NEAR(particle.position.y, c.position.y, 1e-4f);
        EXPECT_NEAR(particle.position.z, c.position.z, 1e-4f);
        EXPECT_EQ(particle.owner, c.owned ? static_cast<IEffect*>(emitter.Get()) : nullptr);
        // The origin is the emitter's own position in both cases, without the 100 that the matrix
        // adds.
        EXPECT_FLOAT_EQ(particle.origin.x, 10.0f);
    }
}

// The suffixes are independent and have a fixed order, depth bias before local. The resulting
// names have to exist in the effect shader, which EffectRenderSetTest checks.
TEST(EffectParticleEmitter, TechniqueNamesTheDepthBiasAndLocalVariants)
{
    struct SCase { int32_t depthBias; int32_t local; const char* technique; };
    const SCase cases[] = {
        {0, 0, "ParticleDefault"},
        {1, 0, "ParticleDefault_DepthBias"},
        {0, 1, "ParticleDefault_Local"},
        {1, 1, "ParticleDefault_DepthBias_Local"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.technique);
        CRecordingEffectRenderer renderer;
        SmartPtr<CEmitterBlueprint> blueprint = MakeEmitterBlueprint(0.0f, 2.0f);
        blueprint->SetDepthBias(c.depthBias);
        blueprint->SetLocalParticles(c.local);
        SmartPtr<CEffectParticleEmitter> emitter = StartEmitter(blueprint.Get());
        emitter->Update(0.1f, 0.1f);
        ASSERT_EQ(renderer.Particles().size(), 1u);
        EXPECT_EQ(renderer.Particles()[0].technique, c.technique);
    }
}

TEST(EffectParticleEmitter, StripFramesStayInsideTheStripAndAZeroStripCountsAsOne)
{
    struct SCase { int32_t frames; int32_t animated; int32_t startRandom; uint32_t stripFrames; int32_t fps; };
    const SCase cases[] = {
        {4, 0, 0, 4, 0},    // a still frame, chosen at random
        {4, 1, 0, 4, 12},   // animated from frame 0
        {4, 1, 1, 4, 12},   // animated from a random frame
        {0, 0, 0, 1, 0},    // no frames authored: one, never a division by 0
        {-3, 1, 1, 1, 12},
    };
    for (const SCase& c : cases) {
        // The three inputs are packed into one number to label a failure: {4, 1, 1} shows as 411.
        SCOPED_TRACE(c.frames * 100 + c.animated * 10 + c.startRandom);
        // A fixed seed before each case makes the random frames the same on every run.
        platform::CrtSrand(1);
        CRecordingEffectRenderer renderer;
        SmartPtr<CEmitterBlueprint> blueprint = MakeEmitterBlueprint(0.0f, 40.0f);
        blueprint->SetTexturesInStrip(c.frames);
        blueprint->SetAnimatedStrip(c.animated);
        blueprint->SetAnimatedStripStartRandom(c.startRandom);
        // The rate is 12 in every case, yet the still strips expect 0: a strip that is not
        // animated passes on no frame rate.
        blueprint->SetAnimatedStripFPS(12);
        SmartPtr<CEffectParticleEmitter> emitter = StartEmitter(blueprint.Get());
        emitter->Update(0.1f, 0.1f);
        ASSERT_EQ(renderer.Particles().size(), 39u);
        uint32_t highest = 0;
        for (const CRecordingEffectRenderer::SParticle& particle : renderer.Particles()) {
            EXPECT_EQ(particle.data.texturesInStrip, c.stripFrames);
            EXPECT_EQ(particle.data.stripFps, c.fps);
            EXPECT_LT(particle.data.stripFrame, c.stripFrames);
            highest = std::max(highest, particle.data.stripFrame);
        }
        // A still strip picks its frame at random, an animated one only when asked to. The -3 case
        // is random too, but its strip counts as one frame, so frame 0 is all it can give.
        const bool random = c.animated == 0 || c.startRandom != 0;
        EXPECT_EQ(highest > 0, random && c.stripFrames > 1);
    }
}

TEST(EffectParticleEmitter, SpawningIsCappedByTheRendererRoomWithOneWarning)
{
    CTestLog log;
    CRecordingEffectRenderer renderer;
    // A frame of 0.1 s at this rate owes about a hundred million particles, far beyond the room
    // given below.
    SmartPtr<CEmitterBlueprint> blueprint = MakeEmitterBlueprint(0.0f, 1.0e9f);
    // The emitter has to outlive its first update, as the second one checks the new room and the
    // single warning.
    blueprint->SetIndefinite(1);
    SmartPtr<CEffectParticleEmitter> emitter = StartEmitter(blueprint.Get());
    renderer.SetRoom(3);
    emitter->Update(0.1f, 0.1f);
    EXPECT_EQ(renderer.Particles().size(), 3u);
    // What found no room is dropped, not owed to later frames.
    EXPECT_FLOAT_EQ(emitter->GetSpawnCount(), 1.0f);

    renderer.SetRoom(5);
    emitter->Update(0.2f, 0.1f);
    // The room is what may still be added, not a total: 3 from the first frame and 5 more from
    // this one.
    EXPECT_EQ(renderer.Particles().size(), 8u);
    EXPECT_EQ(log.Count("WARNING: "), 1u);
}

TEST(EffectParticleEmitter, BoundsFollowScaleMatrixAndPosition)
{
    SmartPtr<CEmitterBlueprint> blueprint = MakeEmitterBlueprint(0.0f, 1.0f);
    blueprint->SetIndefinite(1);
    SetEmitterConstant(*blueprint, EMITTER_SET_OFFSET_X, 3.0f);
    // The helper's end scale of 2 would widen the box; 1 keeps it at size 1 about the offset.
    SetEmitterConstant(*blueprint, EMITTER_SET_END_SCALE, 1.0f);
    // A quarter turn about the vertical takes the box's x span onto z.
    GFXMatrix turned;
    SetRotationYMatrix(turned.m, 1.5707964f);
    SmartPtr<CEffectParticleEmitter> emitter(new CEffectParticleEmitter());
    GFXVector3 minimum;
    GFXVector3 maximum;
    // Before Init there is no blueprint to measure, and the call says so by returning 0.
    EXPECT_EQ(emitter->GetBounds(&minimum, &maximum), 0);
    // Init is called directly to pass a scale of 2. Neither SetState nor Update follows, so the
    // bounds are ready as soon as Init returns.
    emitter->Init(blueprint.Get(), &turned, GFXVector3{10.0f, 0.0f, 0.0f}, GFXVector3{}, 1, 0.0f, 2.0f);
    ASSERT_EQ(emitter->GetBounds(&minimum, &maximum), 1);

    // Blueprint box x 2..4, y and z -1..1 (size 1 about the offset); scaled
    // by 2 to 4..8 and -2..2; turned, x -2..2 and z -8..-4; moved by 10 on x.
    EXPECT_NEAR(minimum.x, 8.0f, 1e-4f);
    EXPECT_NEAR(maximum.x, 12.0f, 1e-4f);
    EXPECT_NEAR(minimum.z, -8.0f, 1e-4f);
    EXPECT_NEAR(maximum.z, -4.0f, 1e-4f);
    EXPECT_NEAR(minimum.y, -2.0f, 1e-4f);
    EXPECT_NEAR(maximum.y, 2.0f, 1e-4f);
}

// A null blueprint makes Init return 0. The emitter can still be updated and asked for its
// duration afterwards: it emits nothing and answers 0.
TEST(EffectParticleEmitter, WithoutABlueprintNothingStarts)
{
    CRecordingEffectRenderer renderer;
    SmartPtr<CEffectParticleEmitter> emitter(new CEffectParticleEmitter());
    EXPECT_EQ(emitter->Init(nullptr, nullptr, GFXVector3{}, GFXVector3{}, 1, 0.0f, 1.0f), 0);
    EXPECT_EQ(emitter->IsAlive(), 0);
    emitter->Update(1.0f, 1.0f);
    EXPECT_TRUE(renderer.Particles().empty());
    EXPECT_FLOAT_EQ(emitter->GetDuration(), 0.0f);
}
} // namespace
