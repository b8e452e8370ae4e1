/*
 * Drives an animation controller through looping, easing and cropping by hand-picked time steps
 * and compares its time, counters, weight and status with worked values. A handler hooked to the
 * controller through a listener records the loop and ease events, so the tests can check both the
 * state and what was told about it. The last test runs a controller that has no binding at all.
 */
#include "engine/Animation/HavokAnimationController.h"

#include "engine/Animation/IAnimationBinding.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "tests/engine/Animation/TestBarFile.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Counts what a listener tells.
class CCountingHandler : public CCoreUnknownImpl<IAnimationControllerListenerHandler>
{
public:
    // Offers no other interface: clears the output, if there is one, and fails.
    bool QueryInterface(uint32_t, void** out) override
    {
        if (out != nullptr) {
            *out = nullptr;
        }
        return false;
    }
    void OnLoopOverflow(IAnimationController*, float, uint32_t count) override { overflows.push_back(count); }
    void OnLoopUnderflow(IAnimationController*, float, uint32_t count) override { underflows.push_back(count); }
    void OnEasedIn(IAnimationController*, float) override { ++easedIn; }
    void OnEasedOut(IAnimationController*, float) override { ++easedOut; }

    std::vector<uint32_t> overflows;
    std::vector<uint32_t> underflows;
    int easedIn = 0;
    int easedOut = 0;
};

// A controller of the bar's 2 s animation with a listener counting its events.
struct SListenedController
{
    explicit SListenedController(IAnimationBinding* binding)
        : controller(new CHavokAnimationController(binding)), handler(new CCountingHandler)
    {
        // Attach takes over the reference that CreateListener hands out, so none is left to
        // release by hand.
        listener.Attach(controller->CreateListener());
        listener->SetHandler(handler.Get());
    }

    // Members go in reverse order, so the listener's reference is dropped before those of the
    // handler and the controller.
    SmartPtr<CHavokAnimationController> controller;
    SmartPtr<CCountingHandler> handler;
    SmartPtr<IAnimationControllerListener> listener;
};
} // namespace

TEST(HavokAnimationController, LoopsCountAndWrapOnTheTwoSecondSpan)
{
    struct SCase
    {
        const char* name;
        float speed;
        int32_t maxCycles;
        float start;
        float dt;
        float time;
        uint32_t overflow;
        uint32_t underflow;
        float speedAfter;
        // One element per callback, holding the count it was given: {2} means one event that
        // reports two loops, not two events.
        std::vector<uint32_t> overflowEvents;
        std::vector<uint32_t> underflowEvents;
    };
    // On the 2 s span, 5 s forwards is two loops and 1 s over. With two cycles allowed the time
    // stays at 2 s and the speed drops to 0. Backwards, 0.5 - 1.0 = -0.5 wraps once to 1.5.
    const SCase cases[] = {
        {"5 s forwards", 1.0f, -1, 0.0f, 5.0f, 1.0f, 2, 0, 1.0f, {2}, {}},
        {"2 cycles stop at the end", 1.0f, 2, 0.0f, 5.0f, 2.0f, 2, 0, 0.0f, {2}, {}},
        {"backwards past the start", -1.0f, -1, 0.5f, 1.0f, 1.5f, 0, 1, -1.0f, {}, {1}},
        {"inside the span", 1.0f, -1, 0.25f, 0.5f, 0.75f, 0, 0, 1.0f, {}, {}},
    };
    STestBarFile bar;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller and handler for each case, so counts and events do not carry over.
        SListenedController listened(bar.binding.Get());
        CHavokAnimationController& controller = *listened.controller;
        controller.SetPlaybackSpeed(c.speed);
        controller.SetMaxCycles(c.maxCycles);
        controller.SetLocalTime(c.start);
        controller.Update(c.dt);
        EXPECT_FLOAT_EQ(controller.GetLocalTime(), c.time);
        EXPECT_EQ(controller.GetOverflowCount(), c.overflow);
        EXPECT_EQ(controller.GetUnderflowCount(), c.underflow);
        EXPECT_FLOAT_EQ(controller.GetPlaybackSpeed(), c.speedAfter);
        EXPECT_EQ(listened.handler->overflows, c.overflowEvents);
        EXPECT_EQ(listened.handler->underflows, c.underflowEvents);
    }
}

TEST(HavokAnimationController, EasesOutToNoWeightAndTellsOnce)
{
    STestBarFile bar;
    SListenedController listened(bar.binding.Get());
    CHavokAnimationController& controller = *listened.controller;
    // The status values seen here: 0 while easing in, 1 eased in, 2 while easing out, 3 eased out.
    // A new controller starts at 1 with full weight.
    ASSERT_EQ(controller.GetEaseStatus(), 1);
    EXPECT_FLOAT_EQ(controller.GetWeight(), 1.0f);
    EXPECT_FLOAT_EQ(controller.EaseOut(0.5f), 0.5f);
    EXPECT_EQ(controller.GetEaseStatus(), 2);
    // Half of the 0.5 s ease, so it is still under way and some weight is left.
    controller.Update(0.25f);
    EXPECT_EQ(controller.GetEaseStatus(), 2);
    EXPECT_GT(controller.GetWeight(), 0.0f);
    controller.Update(0.25f);
    EXPECT_EQ(controller.GetEaseStatus(), 3);
    EXPECT_FLOAT_EQ(controller.GetWeight(), 0.0f);
    EXPECT_EQ(listened.handler->easedOut, 1);
    // A further step after the ease is complete must not tell the handler again.
    controller.Update(0.25f);
    EXPECT_EQ(listened.handler->easedOut, 1);

    // An ease of no duration completes at the next step that moves.
    controller.EaseIn(0.0f);
    EXPECT_EQ(controller.GetEaseStatus(), 0);
    controller.Update(0.001f);
    EXPECT_EQ(controller.GetEaseStatus(), 1);
    EXPECT_FLOAT_EQ(controller.GetWeight(), 1.0f);
    EXPECT_EQ(listened.handler->easedIn, 1);

    // Dropping the listener unhooks it from the kit control.
    listened.listener.Reset();
    controller.EaseOut(0.0f);
    controller.Update(0.001f);
    // The handler is still held by listened and can be read: the second ease out left its count at
    // 1.
    EXPECT_EQ(listened.handler->easedOut, 1);
}

TEST(HavokAnimationController, CropsHoldTheTimeInsideTheSpan)
{
    STestBarFile bar;
    SmartPtr<CHavokAnimationController> controller(new CHavokAnimationController(bar.binding.Get()));
    controller->SetLocalTime(0.2f);
    controller->SetCropStart(0.5f);
    EXPECT_FLOAT_EQ(controller->GetLocalTime(), 0.5f);
    controller->SetLocalTime(1.8f);
    // The end crop is measured back from the end: 2.0 - 0.5 = 1.5, and the time of 1.8 is pulled
    // down to it.
    controller->SetCropEnd(0.5f);
    EXPECT_FLOAT_EQ(controller->GetLocalTime(), 1.5f);
    // A span of 1 s: 0.7 s on from 1.5 wraps to 0.7 s past the crop start.
    controller->Update(0.7f);
    EXPECT_FLOAT_EQ(controller->GetLocalTime(), 1.2f);
    EXPECT_EQ(controller->GetOverflowCount(), 1u);
    // Crops that eat the whole animation freeze it.
    controller->SetCropStart(1.0f);
    controller->SetCropEnd(1.0f);
    // Read after both crops are set, because setting a crop can itself move the time.
    const float frozen = controller->GetLocalTime();
    controller->Update(0.7f);
    EXPECT_FLOAT_EQ(controller->GetLocalTime(), frozen);
}

TEST(HavokAnimationController, WithoutAKitBindingDoesNothing)
{
    SmartPtr<CHavokAnimationController> controller(new CHavokAnimationController(nullptr));
    controller->Update(1.0f);
    // Status 4 stands apart from the four ease states that a bound controller goes through.
    EXPECT_EQ(controller->GetEaseStatus(), 4);
    EXPECT_FLOAT_EQ(controller->GetDuration(), 0.0f);
    // A listener can still be made; it hears nothing.
    SmartPtr<IAnimationControllerListener> listener;
    listener.Attach(controller->CreateListener());
    EXPECT_NE(listener.Get(), nullptr);
}
