/*
 * Plays small keyframed sets through an animation controller and reads the pose from the memory
 * registered as its outputs. A test creates a controller with fixed limits, registers sets, puts
 * them on tracks and then advances the time, which applies the events that are due, moves the
 * enabled tracks and writes the blended result. A set has to be registered before a track accepts
 * it. Most sets slide a frame along x at constant speed, so an expected x is the speed times the
 * track position.
 */
#include "engine/Renderer/Mesh/AnimationController.h"

#include "engine/Renderer/Mesh/KeyFramedAnimationSet.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A set moving each named frame along x from 0 to `reach` over 2 seconds
// (1 tick a second... at 10 ticks a second, keys at 0 and 20).
SmartPtr<CKeyFramedAnimationSet> MakeSlideSet(const char* name, const std::vector<const char*>& frames, float reach,
                                         uint32_t playback = D3DXPLAY_LOOP)
{
    // A reach of 2 gives 1 unit a second, since tick 20 at 10 ticks a second is 2 seconds. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    SmartPtr<CKeyFramedAnimationSet> set;
    EXPECT_EQ(CKeyFramedAnimationSet::Create(name, 10.0, playback, uint32_t(frames.size()), 0, nullptr, set), S_OK);
    const SVectorKey keys[] = {{0, {0, 0, 0}}, {20, {reach, 0, 0}}};
    for (const char* frame : frames) {
        EXPECT_EQ(set->RegisterAnimationSRTKeys(frame, 0, nullptr, 0, nullptr, 2, keys, nullptr), S_OK);
    }
    return set;
}

// What the renderer's wrapper does to register a set: grow the controller
// by a clone when the set does not fit, and put the first set on track 0.
HRESULT RegisterGrowing(SmartPtr<CAnimationController>& controller, CKeyFramedAnimationSet* set, bool& trackReady)
{
    // Registration is tried first, and its failure is what starts the growing, so a set that fits
    // leaves the controller object unchanged.
    HRESULT hr = controller->RegisterAnimationSet(set);
    if (FAILED(hr)) {
        const bool moreOutputs = controller->GetMaxNumAnimationOutputs() < set->GetNumAnimations();
        uint32_t sets = controller->GetMaxNumAnimationSets();
        if (controller->GetNumAnimationSets() + 1 > sets) {
            ++sets;
        } else if (!moreOutputs) {
            // Neither the set slots nor the outputs are short, so a larger clone would not help
            // and the first error goes back to the caller.
            return hr;
        }
        SmartPtr<CAnimationController> grown;
        // Taking the larger count keeps a small set from shrinking the outputs when only a set
        // slot is missing. With 1 output and a set of 5 animations it gives 5.
        const uint32_t outputs = std::max(controller->GetMaxNumAnimationOutputs(), set->GetNumAnimations());
        // The clone goes into its own pointer, so the caller's controller is still the old one if
        // cloning fails.
        hr = controller->Clone(outputs, sets, controller->GetMaxNumTracks(), controller->GetMaxNumEvents(), grown);
        if (FAILED(hr)) {
            return hr;
        }
        // From here the caller holds the clone, even if the registration below fails. Other
        // pointers to the old controller do not follow.
        controller = grown;
        hr = controller->RegisterAnimationSet(set);
        if (FAILED(hr)) {
            return hr;
        }
    }
    // The flag lives with the caller across calls. Once it is set, later sets are registered
    // without touching track 0.
    if (!trackReady) {
        controller->SetTrackAnimationSet(0, set);
        controller->SetTrackEnable(0, true);
        controller->SetTrackSpeed(0, 1.0f);
        controller->SetTrackPosition(0, 0.0);
        controller->SetTrackWeight(0, 1.0f);
        controller->SetTrackPriority(0, D3DXPRIORITY_LOW);
        trackReady = true;
    }
    return S_OK;
}
} // namespace

// A controller made for 1 output and 1 set takes a second set of 5
// animations by growing to 5 outputs and 2 sets; track 0 keeps the first.
TEST(AnimationController, SecondSetGrowsTheControllerAndTrackZeroKeepsTheFirst)
{
    SmartPtr<CAnimationController> controller;
    ASSERT_EQ(CAnimationController::Create(1, 1, 2, 8, controller), S_OK);
    SmartPtr<CKeyFramedAnimationSet> first = MakeSlideSet("Idle", {"Root"}, 2.0f);
    SmartPtr<CKeyFramedAnimationSet> second = MakeSlideSet("Run", {"Root", "A", "B", "C", "D"}, 4.0f);
    bool trackReady = false;
    ASSERT_EQ(RegisterGrowing(controller, first.Get(), trackReady), S_OK);
    // The plain call must fail first, which proves that the next step really has to grow: both the
    // one set slot and the one output are too few.
    EXPECT_EQ(controller->RegisterAnimationSet(second.Get()), E_FAIL);
    ASSERT_EQ(RegisterGrowing(controller, second.Get(), trackReady), S_OK);
    EXPECT_EQ(controller->GetMaxNumAnimationOutputs(), 5u);
    EXPECT_EQ(controller->GetMaxNumAnimationSets(), 2u);
    EXPECT_EQ(controller->GetNumAnimationSets(), 2u);
    SmartPtr<CKeyFramedAnimationSet> onTrack;
    ASSERT_EQ(controller->GetTrackAnimationSet(0, onTrack), S_OK);
    EXPECT_EQ(onTrack.Get(), first.Get());

    float root[16] = {};
    // The output is registered after the growth, on the controller that will be advanced. At 0.5
    // seconds the second set would have given 1.0, so the value also tells which set is playing.
    ASSERT_EQ(controller->RegisterAnimationOutput("Root", root, nullptr, nullptr, nullptr), S_OK);
    ASSERT_EQ(controller->AdvanceTime(0.5, nullptr), S_OK);
    EXPECT_FLOAT_EQ(root[12], 0.5f);   // the first set: 2 over 2 seconds
    EXPECT_FLOAT_EQ(root[15], 1.0f);
}

// Two low-priority tracks blend by weight; a high-priority track wins
// until the priority blend mixes the low group back in.
TEST(AnimationController, TracksBlendByWeightAndPriority)
{
    SmartPtr<CAnimationController> controller;
    ASSERT_EQ(CAnimationController::Create(2, 3, 3, 4, controller), S_OK);
    SmartPtr<CKeyFramedAnimationSet> slow = MakeSlideSet("Slow", {"Root"}, 2.0f);
    SmartPtr<CKeyFramedAnimationSet> fast = MakeSlideSet("Fast", {"Root"}, 6.0f);
    SmartPtr<CKeyFramedAnimationSet> high = MakeSlideSet("High", {"Root"}, 20.0f);
    for (CKeyFramedAnimationSet* set : {slow.Get(), fast.Get(), high.Get()}) {
        ASSERT_EQ(controller->RegisterAnimationSet(set), S_OK);
    }
    SVector3 translation;
    // The 7 is a marker: it survives only if the controller leaves alone an output that no playing
    // set animates.
    float untouched[16] = {7};
    ASSERT_EQ(controller->RegisterAnimationOutput("Root", nullptr, nullptr, nullptr, &translation), S_OK);
    ASSERT_EQ(controller->RegisterAnimationOutput("Other", untouched, nullptr, nullptr, nullptr), S_OK);
    controller->SetTrackAnimationSet(0, slow.Get());
    controller->SetTrackAnimationSet(1, fast.Get());
    controller->SetTrackEnable(0, true);
    controller->SetTrackEnable(1, true);
    // Weights count relative to their sum: 3 and 1 become 0.75 and 0.25. After one second the sets
    // stand at 1 and 3, which blends to 1.5.
    controller->SetTrackWeight(0, 3.0f);
    controller->SetTrackWeight(1, 1.0f);
    ASSERT_EQ(controller->AdvanceTime(1.0, nullptr), S_OK);
    EXPECT_FLOAT_EQ(translation.x, 0.75f * 1.0f + 0.25f * 3.0f);
    EXPECT_FLOAT_EQ(untouched[0], 7.0f);   // no track animates it

    // Speed and weight keep the defaults of the description. Position 1.0 puts the set halfway
    // through its 2 seconds, at x = 10.
    STrackDesc desc;
    desc.Priority = D3DXPRIORITY_HIGH;
    desc.Enable = true;
    desc.Position = 1.0;
    ASSERT_EQ(controller->SetTrackAnimationSet(2, high.Get()), S_OK);
    ASSERT_EQ(controller->SetTrackDesc(2, desc), S_OK);
    // Advancing by 0 evaluates the tracks again without moving them, so the low group stays at 1.5
    // for the priority blend below, which gives 5 + 0.75 = 5.75.
    ASSERT_EQ(controller->AdvanceTime(0.0, nullptr), S_OK);
    EXPECT_FLOAT_EQ(translation.x, 10.0f);
    ASSERT_EQ(controller->SetPriorityBlend(0.5f), S_OK);
    ASSERT_EQ(controller->AdvanceTime(0.0, nullptr), S_OK);
    EXPECT_FLOAT_EQ(translation.x, 0.5f * 10.0f + 0.5f * 1.5f);
    // This set was never registered with the controller, so a track refuses it.
    EXPECT_EQ(controller->SetTrackAnimationSet(0, MakeSlideSet("Stray", {"Root"}, 1.0f).Get()), E_INVALIDARG);
}

TEST(AnimationController, KeyedEventsChangeTracksOverTime)
{
    SmartPtr<CAnimationController> controller;
    ASSERT_EQ(CAnimationController::Create(1, 1, 1, 2, controller), S_OK);
    SmartPtr<CKeyFramedAnimationSet> set = MakeSlideSet("Walk", {"Root"}, 2.0f, D3DXPLAY_ONCE);
    ASSERT_EQ(controller->RegisterAnimationSet(set.Get()), S_OK);
    controller->SetTrackAnimationSet(0, set.Get());
    // The track is not enabled by hand, so this event at time 1 is what starts it. A key call
    // returns a nonzero handle on success and 0 when it is refused.
    EXPECT_NE(controller->KeyTrackEnable(0, true, 1.0), 0u);
    EXPECT_NE(controller->KeyTrackSpeed(0, 3.0f, 1.0, 2.0, D3DXTRANSITION_LINEAR), 0u);
    EXPECT_EQ(controller->KeyTrackWeight(0, 0.5f, 0.0, 0.0, D3DXTRANSITION_LINEAR), 0u);   // only 2 events
    EXPECT_EQ(controller->KeyTrackPosition(5, 0.0, 0.0), 0u);                              // no track 5
    controller->AdvanceTime(0.5, nullptr);
    STrackDesc desc;
    controller->GetTrackDesc(0, desc);
    EXPECT_FALSE(desc.Enable);
    EXPECT_DOUBLE_EQ(desc.Position, 0.0);   // disabled tracks stand still
    controller->AdvanceTime(1.5, nullptr);  // time 2: enabled, speed halfway from 1 to 3
    controller->GetTrackDesc(0, desc);
    EXPECT_TRUE(desc.Enable);
    EXPECT_FLOAT_EQ(desc.Speed, 2.0f);
    // The enable event is finished, but the speed change runs from time 1 to 3 and still counts as
    // pending at time 2.
    EXPECT_EQ(controller->GetNumPendingEvents(), 1u);
    // Time 7 lies far beyond the end of the change, and the speed must stop at its target of 3 and
    // not run on.
    controller->AdvanceTime(5.0, nullptr);
    controller->GetTrackDesc(0, desc);
    EXPECT_FLOAT_EQ(desc.Speed, 3.0f);
    EXPECT_EQ(controller->GetNumPendingEvents(), 0u);
    EXPECT_EQ(controller->AdvanceTime(std::nan(""), nullptr), E_INVALIDARG);
}

// A clone shares the sets, starts where the source stands and writes into
// the same frames until they are registered again.
TEST(AnimationController, CloneSharesSetsAndOutputsUntilRegisteredAgain)
{
    SmartPtr<CAnimationController> controller;
    ASSERT_EQ(CAnimationController::Create(1, 1, 1, 1, controller), S_OK);
    SmartPtr<CKeyFramedAnimationSet> set = MakeSlideSet("Walk", {"Root"}, 2.0f);
    ASSERT_EQ(controller->RegisterAnimationSet(set.Get()), S_OK);
    controller->SetTrackAnimationSet(0, set.Get());
    controller->SetTrackEnable(0, true);
    float shared[16] = {};
    controller->RegisterAnimationOutput("Root", shared, nullptr, nullptr, nullptr);
    controller->AdvanceTime(0.5, nullptr);

    CTestLog log;
    SmartPtr<CAnimationController> clone;
    // The log object must exist before this call to catch the message it causes.
    EXPECT_EQ(controller->Clone(0, 1, 1, 1, clone), E_INVALIDARG);
    EXPECT_EQ(log.Count("ERROR: (CAnimationController) A clone for 0 outputs and 1 sets"), 1u);
    ASSERT_EQ(controller->Clone(4, 2, 2, 1, clone), S_OK);
    SmartPtr<CKeyFramedAnimationSet> held;
    ASSERT_EQ(clone->GetAnimationSet(0, held), S_OK);
    EXPECT_EQ(held.Get(), set.Get());
    EXPECT_DOUBLE_EQ(clone->GetTime(), 0.5);
    // Only the clone advances, from 0.5 to 1.0, yet the source's matrix changes, because the clone
    // took over the output pointers.
    clone->AdvanceTime(0.5, nullptr);
    EXPECT_FLOAT_EQ(shared[12], 1.0f);
    float own[16] = {};
    // Registering the name again redirects the clone alone: 1.5 lands in the new matrix while the
    // old one keeps 1.0.
    ASSERT_EQ(clone->RegisterAnimationOutput("Root", own, nullptr, nullptr, nullptr), S_OK);
    clone->AdvanceTime(0.5, nullptr);
    EXPECT_FLOAT_EQ(own[12], 1.5f);
    EXPECT_FLOAT_EQ(shared[12], 1.0f);
}

TEST(AnimationController, CallbackKeysPassedAreTold)
{
    struct SCounter : IAnimationCallbackHandler
    {
        std::vector<int> heard;
        HRESULT HandleCallback(uint32_t, void* data) override
        {
            // The handler gets back the pointer stored in the key, so the integers must outlive
            // the advances.
            heard.push_back(*static_cast<int*>(data));
            return S_OK;
        }
    };
    int first = 1;
    int second = 2;
    const SCallbackKey keys[] = {{5, &first}, {15, &second}};
    SmartPtr<CKeyFramedAnimationSet> set;
    // The set has no animations, so its last callback key at tick 15 sets the period of 1.5
    // seconds.
    ASSERT_EQ(CKeyFramedAnimationSet::Create("Steps", 10.0, D3DXPLAY_LOOP, 0, 2, keys, set), S_OK);
    SmartPtr<CAnimationController> controller;
    ASSERT_EQ(CAnimationController::Create(1, 1, 1, 1, controller), S_OK);
    controller->RegisterAnimationSet(set.Get());
    controller->SetTrackAnimationSet(0, set.Get());
    controller->SetTrackEnable(0, true);
    SCounter counter;
    controller->AdvanceTime(1.0, &counter);   // (0, 1]: the key at 0.5
    controller->AdvanceTime(1.0, &counter);   // (1, 2]: 1.5, then the loop's 2.0 (period 1.5) + 0.5 = 2.0
    EXPECT_EQ(counter.heard, (std::vector<int>{1, 2, 1}));
}
