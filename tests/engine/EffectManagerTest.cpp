/*
 * Runs an effect manager through its whole cycle: small sequencers are registered by name,
 * StartEffect turns one into a running sequence, and Update moves the clock and fires due frames
 * as instances. Sequences and instances share one run of handles, so in these tests a sequence's
 * first effect is usually found at its handle + 1. Frames fire in Update, not in StartEffect, so a
 * test must update before it looks for an instance. Most tests use a manager owned by the fixture;
 * the attached list test also installs it as the global one, and the last group creates and
 * destroys a global manager.
 */
#include "engine/EffectManager.h"

#include "engine/AttachedEffectList.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EffectTriggerDef.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "engine/IEffect.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
// One emitter blueprint of a test sequencer: how long it emits, how long
// its particles live, whether it never stops on its own.
struct SManagerTestEmitter
{
    // Frames refer to the emitter by this name.
    const char* name;
    float lifetime;
    // Added to the emitting time when the length of a sequence is worked out: an emitter of 1 s
    // with particles of 0.5 s fills 1.5 s from its frame.
    float particleLifetime;
    int32_t indefinite;
};

// One firing, with its time counted from the start of the sequence. Several frames may name the
// same emitter, and each fires an instance with its own handle.
struct SManagerTestFrame
{
    const char* effect;
    float time;
};

// Registers a sequencer of emitters and frames under name; the registry
// holds it until UnregisterEffectSequencer.
void RegisterManagerTestSequencer(const char* name, int32_t repeat, const std::vector<SManagerTestEmitter>& emitters,
                                  const std::vector<SManagerTestFrame>& frames)
{
    CEffectSequencerBlueprint* sequencer = GetOrCreateEffectSequencer(name);
    // A failed ASSERT returns from the function it stands in, so this helper must stay void, and a
    // failure here ends the helper but not the SetUp that called it.
    ASSERT_NE(sequencer, nullptr);
    sequencer->SetRepeatIndefinitely(repeat);
    for (const SManagerTestEmitter& emitter : emitters) {
        CDataDefObject* child = sequencer->CreateChild(CEmitterBlueprint::TAG, emitter.name);
        auto* blueprint = dynamic_cast<CEmitterBlueprint*>(child);
        ASSERT_NE(blueprint, nullptr);
        blueprint->SetEmitterLifetime(emitter.lifetime);
        blueprint->SetIndefinite(emitter.indefinite);
        SEffectKeyframe keyframe;
        keyframe.value = emitter.particleLifetime;
        // Cleared first because AddKeyframe adds to what the set already holds. A lone keyframe
        // then holds at every time, which gives the emitter one fixed particle lifetime.
        blueprint->GetKeyframeSet(EMITTER_SET_PARTICLE_LIFETIME).ClearKeyframes();
        blueprint->GetKeyframeSet(EMITTER_SET_PARTICLE_LIFETIME).AddKeyframe(keyframe);
        keyframe.value = 4.0f;
        blueprint->GetKeyframeSet(EMITTER_SET_SPAWN_RATE).ClearKeyframes();
        blueprint->GetKeyframeSet(EMITTER_SET_SPAWN_RATE).AddKeyframe(keyframe);
        sequencer->AddChild(blueprint);
        // Gives back the reference from CreateChild, after AddChild has put the emitter into the
        // sequencer.
        child->Release();
    }
    for (const SManagerTestFrame& frame : frames) {
        // The name is not checked against the emitters here, which lets MgrBroken carry a frame
        // for an effect that does not exist.
        sequencer->AddFrame(frame.effect, frame.time);
    }
    sequencer->Release();
}

const float ORIGIN[3] = {0.0f, 0.0f, 0.0f};

// A manager of its own (not the global one) and the test sequencers:
// "MgrBurst" (a burst at 0, 1 s of particles: its emitter ends in the update
// that fires it), "MgrTrail" (1 s emitter with 0.5 s particles, frames at 0
// and 1), "MgrGlow" (an indefinite emitter), "MgrLoop" (repeats: a 1 s
// emitter with 0.5 s particles), "MgrBroken" (a frame naming no blueprint,
// then a burst at 0.5).
class EffectManagerTest : public ::testing::Test
{
protected:
    // Each test gets a fresh manager, so its clock and its handles start at 0 and tests can expect
    // exact handle numbers.
    void SetUp() override
    {
        RegisterManagerTestSequencer("MgrBurst", 0, {{"Spark", 0.0f, 1.0f, 0}}, {{"Spark", 0.0f}});
        RegisterManagerTestSequencer("MgrTrail", 0, {{"Trail", 1.0f, 0.5f, 0}}, {{"Trail", 0.0f}, {"Trail", 1.0f}});
        RegisterManagerTestSequencer("MgrGlow", 0, {{"Glow", 1.0f, 1.0f, 1}}, {{"Glow", 0.0f}});
        RegisterManagerTestSequencer("MgrLoop", 1, {{"Pulse", 1.0f, 0.5f, 0}}, {{"Pulse", 0.0f}});
        RegisterManagerTestSequencer("MgrBroken", 0, {{"Spark", 0.0f, 1.0f, 0}}, {{"Missing", 0.0f}, {"Spark", 0.5f}});
        m_Manager = new CEffectManager();
        // The reference taken by hand here is the one TearDown releases.
        m_Manager->AddRef();
    }

    void TearDown() override
    {
        // The manager goes before the sequencers are unregistered, so no sequence is still running
        // when its sequencer is taken away.
        m_Manager->Release();
        // One test unregisters MgrGlow itself, so this loop may name a sequencer that has already
        // gone.
        for (const char* name : {"MgrBurst", "MgrTrail", "MgrGlow", "MgrLoop", "MgrBroken"}) {
            UnregisterEffectSequencer(name);
        }
    }

    // Starts at the origin with scale 1 and lets the manager choose the handle, which
    // EFFECT_HANDLE_NONE asks for. The loop flag defaults to 0 and overrides the sequencer's own
    // repeat setting.
    EffectHandle Start(const char* name, float delay = 0.0f, int32_t loop = 0, uint8_t state = 0)
    {
        return m_Manager->StartEffect(ORIGIN, ORIGIN, ORIGIN, name, nullptr, 1.0f, delay, loop, state,
                                      EFFECT_HANDLE_NONE, 0);
    }

    // Updates of 0.1 s until the clock has passed seconds.
    void RunUntil(float seconds)
    {
        // Must not be called while the clock is paused, as the loop would never end. The clock may
        // stop up to one step past the target: 1.15 is reached at 1.2. Targets between two tenths
        // keep the rounding of the summed steps from changing the number of updates.
        while (m_Manager->GetTime() < seconds) {
            m_Manager->Update(0.1f);
        }
    }

    CEffectManager* m_Manager = nullptr;
};
} // namespace

TEST_F(EffectManagerTest, HandlesCountFromZeroAndFramesFireOnTheFirstUpdateThatMovesTheClock)
{
    // Handle 0 is a valid handle, so "no effect" has to be tested against EFFECT_HANDLE_NONE and
    // not against zero.
    EXPECT_EQ(Start("MgrGlow"), 0);
    EXPECT_EQ(m_Manager->IsSequence(0), 1);
    // Time 0 with no delay is not yet due in the start itself.
    EXPECT_EQ(m_Manager->GetInstanceCount(), 0u);
    // A frame at time 0 needs the clock to move past 0, and a paused Update leaves it there.
    m_Manager->SetPaused(1);
    m_Manager->Update(0.1f);
    EXPECT_EQ(m_Manager->GetInstanceCount(), 0u) << "a paused clock fires nothing";
    m_Manager->SetPaused(0);
    m_Manager->Update(0.1f);
    ASSERT_NE(m_Manager->FindInstance(1), nullptr) << "the emitter takes the next handle";
    EXPECT_EQ(m_Manager->IsSequence(1), 0);
    EXPECT_EQ(m_Manager->EffectExists(1), 1);
    EXPECT_EQ(Start("MgrGlow"), 2);
    // A handle given is used as it is.
    EXPECT_EQ(m_Manager->StartEffect(ORIGIN, ORIGIN, ORIGIN, "MgrGlow", nullptr, 1.0f, 0.0f, 0, 0, 40, 0), 40);
    // The handle 40 given above did not move the counter. Sequence 2 has not fired its emitter
    // either, as no update ran in between, so 3 is the next free handle.
    EXPECT_EQ(Start("MgrGlow"), 3);
}

TEST_F(EffectManagerTest, AnUnknownNameAnswersTheHandleGivenAndWarnsOnce)
{
    // Must exist before the first start, because the single warning is expected across both failed
    // starts.
    CTestLog log;
    EXPECT_EQ(Start("NoSuchEffect"), EFFECT_HANDLE_NONE);
    EXPECT_EQ(m_Manager->StartEffect(ORIGIN, ORIGIN, ORIGIN, "NoSuchEffect", nullptr, 1.0f, 0.0f, 0, 0, 7, 0), 7);
    EXPECT_EQ(m_Manager->GetSequenceCount(), 0u);
    EXPECT_EQ(log.Count("WARNING: StartEffect - no effect sequence named NoSuchEffect"), 1u);
    EXPECT_EQ(Start("MgrBurst"), 0) << "a failed start takes no handle";
}

TEST_F(EffectManagerTest, TheClockMovesAtMostAStepAFrameAndNotWhilePaused)
{
    struct SCase { float seconds; int32_t paused; float clock; };
    // A step of 1 s is cut to 0.15, a step of 0.05 passes whole, and a paused clock or a negative
    // step leaves the time at 0.
    const SCase cases[] = {{1.0f, 0, 0.15f}, {0.05f, 0, 0.05f}, {1.0f, 1, 0.0f}, {-1.0f, 0, 0.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        // A new manager for each case keeps the clock of one case out of the next.
        SmartPtr<CEffectManager> manager(new CEffectManager());
        // SetPaused answers the state now in force: a new manager is running, yet SetPaused(1)
        // gives 1 and not the earlier 0.
        EXPECT_EQ(manager->SetPaused(c.paused), c.paused);
        manager->Update(c.seconds);
        EXPECT_FLOAT_EQ(manager->GetTime(), c.clock);
    }
}

TEST_F(EffectManagerTest, ASequenceGoesOnceItsFramesHaveFiredAndItsTimeIsOver)
{
    const EffectHandle trail = Start("MgrTrail");
    // The later frame's end: 1 + 1 s of emitting + 0.5 s of particles.
    EXPECT_FLOAT_EQ(m_Manager->GetEffectDuration(trail), 2.5f);
    // The clock stops near 1.2, just past the second frame. The emitters took trail + 1 and trail
    // + 2 in the order they fired, and an instance leaves when it stops emitting, without waiting
    // for its particles.
    RunUntil(1.15f);
    // Both frames have fired; the first emitter has ended, the second plays.
    EXPECT_EQ(m_Manager->IsSequence(trail), 1);
    EXPECT_EQ(m_Manager->GetInstanceCount(), 1u);
    EXPECT_NE(m_Manager->FindInstance(trail + 2), nullptr);
    // Stops near 2.4, between the end of emitting and the sequence's end at 2.5. The next run goes
    // past 2.5, where the sequence is dropped.
    RunUntil(2.35f);
    EXPECT_EQ(m_Manager->IsSequence(trail), 1) << "its particles still fly";
    RunUntil(2.6f);
    EXPECT_EQ(m_Manager->IsSequence(trail), 0);
    EXPECT_EQ(m_Manager->GetInstanceCount(), 0u);
    EXPECT_EQ(m_Manager->RemoveEffect(trail), 0) << "the sequence is gone";
}

TEST_F(EffectManagerTest, AnIndefiniteEffectStaysUntilItsSequenceIsRemoved)
{
    const EffectHandle glow = Start("MgrGlow");
    // Far beyond the 2 s that the emitter's two lifetimes would add up to, so only the indefinite
    // flag can be keeping it.
    RunUntil(10.0f);
    EXPECT_EQ(m_Manager->IsSequence(glow), 1);
    ASSERT_NE(m_Manager->FindInstance(glow + 1), nullptr);
    EXPECT_EQ(m_Manager->GetInstanceCount(), 1u) << "its frame fires once";
    EXPECT_EQ(m_Manager->RemoveEffect(glow), 1);
    EXPECT_EQ(m_Manager->GetInstanceCount(), 0u);
    // Once removed, the handle is unknown: a second removal answers 0, as it does for
    // EFFECT_HANDLE_NONE.
    EXPECT_EQ(m_Manager->RemoveEffect(glow), 0);
    EXPECT_EQ(m_Manager->RemoveEffect(EFFECT_HANDLE_NONE), 0);
}

TEST_F(EffectManagerTest, ALoopingSequencePlaysAgainUnderItsHandleKeepingItsChildren)
{
    // The sequencer's own repeat flag is replaced by the start's loop flag.
    const EffectHandle once = Start("MgrLoop", 0.0f, 0);
    // Both sequences play the same sequencer, so the loop argument alone decides that one ends
    // after its first round and the other goes on.
    const EffectHandle loop = Start("MgrLoop", 0.0f, 1);
    RunUntil(0.05f);
    // Length of one round: 1 s of emitting and 0.5 s of particles.
    const float end = 1.5f;
    RunUntil(end + 0.05f);
    EXPECT_EQ(m_Manager->IsSequence(once), 0);
    EXPECT_EQ(m_Manager->IsSequence(loop), 1);
    // The second round's start is the first one's end: its frame fires in
    // the update after the clock passes it.
    RunUntil(end + 0.25f);
    RunUntil(2.0f * end + 0.25f);
    EXPECT_EQ(m_Manager->IsSequence(loop), 1);
    // The rounds begin at 0, 1.5 and 3, so at a clock of about 3.3 the elapsed time is about 0.3.
    // Each round counts from the exact end of the last one, not from the update that noticed it;
    // otherwise the rounds would drift by up to a step each time.
    EXPECT_NEAR(m_Manager->GetEffectElapsedTime(loop), m_Manager->GetTime() - 2.0f * end, 1e-4f);
    // Three rounds fired three emitters; removing the sequence reaches the
    // one still playing.
    size_t playing = m_Manager->GetInstanceCount();
    EXPECT_GE(playing, 1u);
    EXPECT_EQ(m_Manager->RemoveEffect(loop), 1);
    EXPECT_LT(m_Manager->GetInstanceCount(), playing);
    // Enough time for several more rounds, which shows that the removed sequence fires nothing
    // further.
    RunUntil(10.0f);
    EXPECT_EQ(m_Manager->GetInstanceCount(), 0u);
}

TEST_F(EffectManagerTest, AFrameNamingNoBlueprintIsDroppedWithOneWarning)
{
    CTestLog log;
    const EffectHandle broken = Start("MgrBroken");
    RunUntil(1.0f);
    // The count is taken after many updates: a bad frame that stayed in the sequence would warn in
    // each of them.
    EXPECT_EQ(log.Count("WARNING: Effect sequence MgrBroken names no effect Missing"), 1u);
    // The good frame still fired (its burst has ended): it took the handle.
    EXPECT_EQ(Start("MgrBroken"), broken + 2);
    // The second start meets its Missing frame at about 1.1 s, well before 2 s, and still adds no
    // warning. The warning is given once for the name, not once for each sequence.
    RunUntil(2.0f);
    EXPECT_EQ(log.Count("names no effect Missing"), 1u);
}

TEST_F(EffectManagerTest, ASequenceWhoseSequencerWentIsDroppedWithOneWarning)
{
    CTestLog log;
    const EffectHandle glow = Start("MgrGlow");
    RunUntil(0.2f);
    // Takes the sequencer away while its sequence runs. Two updates follow, the second to show
    // that the warning is not repeated.
    UnregisterEffectSequencer("MgrGlow");
    m_Manager->Update(0.1f);
    m_Manager->Update(0.1f);
    EXPECT_EQ(m_Manager->IsSequence(glow), 0);
    EXPECT_EQ(log.Count("WARNING: Effect sequence MgrGlow is no longer loaded"), 1u);
    // Its emitter lives on: the handle still reaches it.
    EXPECT_EQ(m_Manager->RemoveEffect(glow + 1), 1);
}

TEST_F(EffectManagerTest, StateHidesASequencesEffectsOnlyWhenItChanges)
{
    const EffectHandle glow = Start("MgrGlow");
    RunUntil(0.2f);
    IEffect* emitter = m_Manager->FindInstance(glow + 1);
    ASSERT_NE(emitter, nullptr);
    // The same state, or an instance's own handle: nothing.
    emitter->SetState(1, 0);
    // The emitter was set to 1 directly, behind the sequence's back, while the sequence still has
    // state 0. Asking for 0 is therefore no change, and the emitter's 1 survives; if the call were
    // passed on, it would read 0.
    m_Manager->SetEffectState(glow, 0, 1);
    EXPECT_EQ(emitter->GetState(), 1);
    emitter->SetState(0, 0);
    // The state belongs to sequences: given an instance's handle, the call leaves the emitter at
    // 0.
    m_Manager->SetEffectState(glow + 1, 1, 1);
    EXPECT_EQ(emitter->GetState(), 0);

    m_Manager->SetEffectState(glow, 1, 0);
    EXPECT_NE(emitter->GetState(), 0);
    // Culling is decided in Update, so IsCulled is checked only after one, both on hiding and on
    // showing again.
    m_Manager->Update(0.1f);
    EXPECT_EQ(emitter->IsCulled(), 1) << "hidden: not updated";
    m_Manager->SetEffectState(glow, 0, 0);
    m_Manager->Update(0.1f);
    EXPECT_EQ(emitter->GetState(), 0);
    EXPECT_EQ(emitter->IsCulled(), 0);
}

TEST_F(EffectManagerTest, EffectsOfASetThatIsNotCurrentStandStill)
{
    const EffectHandle glow = Start("MgrGlow");
    RunUntil(0.2f);
    // The name is compared without regard to case: the set stays current.
    m_Manager->SetCurrentEffectSet("defaulteffectset");
    // The name keeps its first spelling, as the call was taken for the set already current.
    EXPECT_STREQ(m_Manager->GetCurrentEffectSetName(), "DefaultEffectSet");
    EXPECT_EQ(m_Manager->EffectExists(glow), 1);

    // Read while the emitter is still fading in, so any ageing during the other set's turn would
    // show as a different alpha.
    const float alpha = m_Manager->GetEffectAlpha(glow + 1);

    m_Manager->SetCurrentEffectSet("MainMapEffectSet");
    // EffectExists looks only in the current set, unlike RemoveEffect further down.
    EXPECT_EQ(m_Manager->EffectExists(glow), 0);
    const EffectHandle other = Start("MgrGlow");
    EXPECT_EQ(other, glow + 2) << "handles go on across sets";
    RunUntil(1.0f);
    // Only the new set's emitter is counted; the first one is still held by the set left behind.
    EXPECT_EQ(m_Manager->GetInstanceCount(), 1u);
    m_Manager->SetCurrentEffectSet("DefaultEffectSet");
    // Not aged while away.
    EXPECT_FLOAT_EQ(m_Manager->GetEffectAlpha(glow + 1), alpha);
    EXPECT_EQ(m_Manager->EffectExists(other), 0);
    // Removal looks in every set.
    EXPECT_EQ(m_Manager->RemoveEffect(other), 1);
    // With the other set's sequence already removed, this drops the first sequence and its emitter
    // together.
    m_Manager->ClearCurrentEffectSet();
    EXPECT_EQ(m_Manager->GetInstanceCount(), 0u);
    EXPECT_EQ(m_Manager->GetSequenceCount(), 0u);
}

TEST_F(EffectManagerTest, TimeQueriesOfSequencesAndInstances)
{
    // Still in its 2 s delay: the elapsed time counts back from the duration.
    const EffectHandle trail = Start("MgrTrail", 2.0f);
    m_Manager->Update(0.1f);
    // 1.9 s of the delay are left, so the answer is 2.5 - 1.9 = 0.6. During a delay this is no
    // measure of time played.
    EXPECT_FLOAT_EQ(m_Manager->GetEffectElapsedTime(trail), 2.5f - (2.0f - 0.1f));
    EXPECT_FLOAT_EQ(m_Manager->GetEffectEndOffset(trail), 0.0f);
    RunUntil(4.0f);
    EXPECT_FLOAT_EQ(m_Manager->GetEffectElapsedTime(EFFECT_HANDLE_NONE), 0.0f);

    const EffectHandle glow = Start("MgrGlow");
    m_Manager->Update(0.1f);
    // An instance answers from its own start; a sequence's alpha is 1.
    EXPECT_NEAR(m_Manager->GetEffectElapsedTime(glow + 1), 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(m_Manager->GetEffectAlpha(glow), 1.0f);
    EXPECT_FLOAT_EQ(m_Manager->GetEffectAlpha(12345), 1.0f);
    EXPECT_FLOAT_EQ(m_Manager->GetEffectScale(glow), 1.0f);
    // An unknown handle answers alpha 1 but scale 0, so the two defaults must not be mixed up.
    EXPECT_FLOAT_EQ(m_Manager->GetEffectScale(12345), 0.0f);
}

TEST_F(EffectManagerTest, ASequencesPlacementPassesToItsEffects)
{
    const EffectHandle glow = Start("MgrGlow");
    RunUntil(0.2f);
    IEffect* emitter = m_Manager->FindInstance(glow + 1);
    ASSERT_NE(emitter, nullptr);
    const GFXVector3 place{1.0f, 2.0f, 3.0f};
    // Set on the sequence, the position is kept there for GetEffectPosition and also passed to the
    // emitter already running.
    EXPECT_EQ(m_Manager->SetEffectPosition(glow, &place), 1);
    EXPECT_FLOAT_EQ(emitter->GetPosition().z, 3.0f);
    GFXVector3 read;
    EXPECT_EQ(m_Manager->GetEffectPosition(glow, &read), 1);
    EXPECT_FLOAT_EQ(read.y, 2.0f);
    m_Manager->SetEffectScale(glow, 2.5f);
    EXPECT_FLOAT_EQ(emitter->GetScale(), 2.5f);
    GFXMatrix matrix;
    // One changed element is enough to recognise the matrix when it is read back from the emitter.
    matrix.m[12] = 9.0f;
    EXPECT_EQ(m_Manager->SetEffectMatrix(glow, nullptr), 0);
    EXPECT_EQ(m_Manager->SetEffectMatrix(glow, &matrix), 1);
    GFXMatrix out;
    EXPECT_EQ(m_Manager->GetEffectMatrix(glow + 1, &out), 1);
    EXPECT_FLOAT_EQ(out.m[12], 9.0f);
    EXPECT_EQ(m_Manager->GetEffectMatrix(glow + 1, nullptr), 0);
    EXPECT_EQ(m_Manager->SetEffectPosition(999, &place), 0);
    // The result is dereferenced without a check: an unknown handle still gets a pointer to a
    // readable zero rotation, not null.
    EXPECT_FLOAT_EQ(m_Manager->GetEffectRotation(999)->x, 0.0f);
}

TEST_F(EffectManagerTest, AnotherThreadReadsTheAlphasOfTheLastUpdate)
{
    const EffectHandle glow = Start("MgrGlow");
    RunUntil(0.2f);
    const float alpha = m_Manager->GetEffectAlpha(glow + 1);
    // The test needs an alpha below 1, since 1 is also the answer for an unknown handle and the
    // two could not be told apart.
    ASSERT_LT(alpha, 1.0f) << "the emitter is still fading in";
    m_Manager->RemoveEffect(glow);
    // The thread that updates the manager sees the removal at once, while another thread is
    // answered from the copy made by the last Update.
    EXPECT_FLOAT_EQ(m_Manager->GetEffectAlpha(glow + 1), 1.0f);
    float drawn = 0.0f;
    std::thread drawing([&] { drawn = m_Manager->GetEffectAlpha(glow + 1); });
    // Joined before drawn is read, so the write in the thread is finished and visible here.
    drawing.join();
    EXPECT_FLOAT_EQ(drawn, alpha) << "the renderer's copy lasts until the next update";
    m_Manager->Update(0.1f);
    std::thread next([&] { drawn = m_Manager->GetEffectAlpha(glow + 1); });
    next.join();
    EXPECT_FLOAT_EQ(drawn, 1.0f);
}

TEST(EffectManagerGlobal, CreateInstallsOneManagerAndDestroyTakesItAway)
{
    EXPECT_EQ(CreateEffectManager(), 1);
    IEffectManager* first = GetEffectManager();
    ASSERT_NE(first, nullptr);
    void* queried = nullptr;
    // A successful query adds a reference, which the Release below gives back. For an id it does
    // not know, the manager answers false and sets the pointer to null.
    EXPECT_TRUE(first->QueryInterface(EFFECT_MANAGER_INTERFACE_ID, &queried));
    EXPECT_EQ(queried, first);
    first->Release();
    EXPECT_FALSE(first->QueryInterface(103, &queried));
    EXPECT_EQ(queried, nullptr);
    // Creating again while a manager is installed still counts as success.
    EXPECT_EQ(CreateEffectManager(), 1);
    EXPECT_NE(GetEffectManager(), nullptr);
    DestroyEffectManager();
    EXPECT_EQ(GetEffectManager(), nullptr);
    // Destroying when none is installed is allowed.
    DestroyEffectManager();
}

TEST_F(EffectManagerTest, AnAttachedEffectListShowsHidesAndRemovesItsEffects)
{
    // The attached list is given no manager and works on the global one, so the fixture's manager
    // has to be installed before AttachTrigger.
    SetEffectManager(m_Manager);
    CEffectTriggerDef* trigger = new CEffectTriggerDef();
    trigger->SetKeepAlive(0);
    trigger->AddRef();
    trigger->SetField("InternalName", "Glowing");
    trigger->SetField("EffectName", "MgrGlow");
    trigger->SetField("LocalPosition", "0,0,0");
    trigger->SetField("LocalTarget", "0,0,0");
    trigger->SetField("Scale", "1");
    const float object[3] = {0.0f, 0.0f, 0.0f};
    {
        // The list lives in an inner block because its destructor is under test: after the block
        // no sequence and no instance may be left.
        CAttachedEffectList list;
        ASSERT_EQ(list.AttachTrigger(trigger, object, 0.0f, 1.0f), 1);
        const EffectHandle glow = list.GetEntries()[0].handle;
        EXPECT_EQ(glow, 0) << "the first handle is kept like any other";
        RunUntil(0.2f);
        IEffect* emitter = m_Manager->FindInstance(glow + 1);
        ASSERT_NE(emitter, nullptr);
        list.SetAllEffectsState(1);
        // The state reaches the emitter through its sequence, and the update is needed for
        // IsCulled to follow.
        m_Manager->Update(0.1f);
        EXPECT_NE(emitter->GetState(), 0);
        EXPECT_EQ(emitter->IsCulled(), 1);
        list.SetAllEffectsState(0);
        m_Manager->Update(0.1f);
        EXPECT_EQ(emitter->GetState(), 0);
        EXPECT_EQ(emitter->IsCulled(), 0);
    }
    EXPECT_EQ(m_Manager->GetSequenceCount(), 0u);
    EXPECT_EQ(m_Manager->GetInstanceCount(), 0u);
    trigger->Release();
    // Uninstalled before TearDown releases the manager, so the global pointer does not outlast
    // this test.
    SetEffectManager(nullptr);
}
