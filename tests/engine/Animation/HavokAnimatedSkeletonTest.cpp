/*
 * Checks which annotations a skeleton hands out for a time step that has not been taken yet. A
 * controller on the bar animation is placed with SetLocalTime, and GetAnnotations looks ahead from
 * there without an Update in between. Four controllers in other states then have to yield nothing.
 */
#include "engine/Animation/HavokAnimatedSkeleton.h"

#include "engine/Animation/HavokAnimationController.h"
#include "tests/engine/Animation/TestBarFile.h"

#include <gtest/gtest.h>

#include <functional>

TEST(HavokAnimatedSkeleton, HandsOutTheAnnotationsTheNextStepCrosses)
{
    STestBarFile bar;
    SmartPtr<CHavokAnimatedSkeleton> animated(new CHavokAnimatedSkeleton(bar.skeleton.Get()));
    SmartPtr<CHavokAnimationController> controller(new CHavokAnimationController(bar.binding.Get()));
    // A bogus non-null pointer, so the null check shows that the call itself clears the output
    // when it finds nothing.
    SAnimationAnnotation* annotations = reinterpret_cast<SAnimationAnnotation*>(1);
    EXPECT_EQ(animated->GetAnnotations(0.1f, &annotations, 0.00001f), 0u);
    EXPECT_EQ(annotations, nullptr);

    animated->AddAnimationControl(controller.Get());
    controller->SetLocalTime(0.9f);
    // The step spans 0.9 s to 1.1 s. The array that comes back belongs to the caller, hence the
    // delete[].
    ASSERT_EQ(animated->GetAnnotations(0.2f, &annotations, 0.00001f), 1u);
    EXPECT_EQ(annotations[0].text, "Bend");
    EXPECT_EQ(annotations[0].boneIndex, 1);
    delete[] annotations;

    // Across the loop's end: the rest of this cycle and the start of the next.
    controller->SetLocalTime(1.9f);
    // Covers 1.9 to 2.0 s and then 0 to 0.6 s, which stops short of Bend.
    ASSERT_EQ(animated->GetAnnotations(0.7f, &annotations, 0.00001f), 1u);
    EXPECT_EQ(annotations[0].text, "Start");
    delete[] annotations;

    struct SCase
    {
        const char* name;
        std::function<void(IAnimationController&)> set;
    };
    const SCase silent[] = {
        {"paused", [](IAnimationController& c) { c.SetPlaybackSpeed(0.0f); }},
        {"backwards", [](IAnimationController& c) { c.SetPlaybackSpeed(-1.0f); }},
        {"eased out",
         [](IAnimationController& c) {
             c.EaseOut(0.0f);
             c.Update(0.001f);
         }},
        {"before its crop start",
         [](IAnimationController& c) {
             // The crop goes first, since setting it can pull the time up to the crop start.
             c.SetCropStart(1.5f);
             c.SetLocalTime(0.9f);
         }},
    };
    for (const SCase& c : silent) {
        SCOPED_TRACE(c.name);
        SmartPtr<CHavokAnimationController> quiet(new CHavokAnimationController(bar.binding.Get()));
        SmartPtr<CHavokAnimatedSkeleton> alone(new CHavokAnimatedSkeleton(bar.skeleton.Get()));
        alone->AddAnimationControl(quiet.Get());
        // The spot and step that gave Bend above, so only the case's own setting can silence it.
        quiet->SetLocalTime(0.9f);
        c.set(*quiet);
        EXPECT_EQ(alone->GetAnnotations(0.2f, &annotations, 0.00001f), 0u);
        EXPECT_EQ(annotations, nullptr);
    }
}
