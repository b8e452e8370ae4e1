/*
 * Checks the animation wrapper on two sources: the four animations of Walker.hkb and the two-bone
 * bar that STestBarFile sets up. Each kit animation is wrapped first, then a binding is made
 * around that wrapper, given the file reader and initialized. Annotation queries use the binding
 * to turn tracks into bones. The bar tests cover frame lookup, cropping, and finding and adding
 * annotations.
 */
#include "engine/Animation/HavokSkeletalAnimation.h"

#include "engine/Animation/HavokAnimationBinding.h"
#include "engine/Animation/HavokAnimationHKBFileReader.h"
#include "engine/Core/SmartPtr.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/HkbFile.h"
#include "platform/anim/AnimAnimation.h"
#include "tests/TestPaths.h"
#include "tests/engine/Animation/TestBarFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The walker's four animations as the sample data promise them: the walk's
// two footfalls and its forward motion, the attack's events on the right
// arm and hand.
TEST(HavokSkeletalAnimation, WalkerAnimationsCarryTheirEventsAndMotion)
{
    SmartPtr<CHavokAnimationHKBFileReader> reader(
        new CHavokAnimationHKBFileReader(std::string(GetTestDataDir()) + "/Gfx/Models/Walker.hkb"));
    platform::anim::CHkbPackfile* file = reader->GetHavokObject();
    ASSERT_NE(file, nullptr);
    platform::anim::CAnimationContainer* container = file->GetRootContainer()->animationContainer;
    ASSERT_EQ(container->animations.size(), 4u);
    ASSERT_EQ(container->skeletons.size(), 1u);
    std::vector<SmartPtr<ISkeletalAnimation>> animations;
    std::vector<SmartPtr<IAnimationBinding>> bindings;
    for (size_t i = 0; i < 4; ++i) {
        animations.emplace_back(new CHavokSkeletalAnimation(container->animations[i], -1, -1));
        bindings.emplace_back(new CHavokAnimationBinding(container->bindings[i], animations[i].Get()));
        bindings[i]->SetFileReader(reader.Get());
        bindings[i]->Initialize();
    }
    file->RemoveReference();

    ISkeletalAnimation& walk = *animations[0];
    EXPECT_FLOAT_EQ(walk.GetDuration(), 1.0f);
    std::vector<SAnimationAnnotation> found;
    walk.GetAnnotations(0.0f, 1.0f, found, true, bindings[0].Get());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "FootDown");
    EXPECT_FLOAT_EQ(found[0].time, 0.25f);
    EXPECT_EQ(found[1].text, "FootDown");
    EXPECT_FLOAT_EQ(found[1].time, 0.75f);
    ASSERT_TRUE(walk.HasExtractedMotion());
    // Half a second on from 0.5 s, across the loop's end: 1.5 m a cycle, 0.75 m of it here.
    SBoneTransform delta;
    // The end time 0.0 lies before the start time 0.5, so the loop count of 1 carries the wrap:
    // (1.0 - 0.5) + 0.0 = 0.5 s of the 1 s cycle.
    walk.GetExtractedMotionDelta(0.5f, 0.0f, 1, delta);
    EXPECT_NEAR(delta.translation.z, 0.75f, 1e-5f);

    ISkeletalAnimation& attack = *animations[1];
    // found still holds the walk's two entries; a size of 2 afterwards, not 4, shows that the call
    // replaces the list.
    attack.GetAnnotations(0.0f, attack.GetDuration(), found, true, bindings[1].Get());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "Swing");
    EXPECT_EQ(found[1].text, "Hit");
    EXPECT_EQ(found[1].boneIndex, 10);   // Hand_R
    EXPECT_FALSE(attack.HasExtractedMotion());
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_FLOAT_EQ(animations[i]->GetDuration(), 2.0f);
    }
}

TEST(HavokSkeletalAnimation, FramesAndPlayableDuration)
{
    STestBarFile bar;
    struct SCase
    {
        float time;
        uint32_t frame;
        float delta;
    };
    // 30 frames over 2 s: 14.5 frame steps a second.
    const SCase cases[] = {{0.0f, 0, 0.0f}, {1.0f, 14, 0.5f}, {2.0f, 28, 1.0f}, {5.0f, 28, 1.0f}};
    // At 1.0 s, 14.5 steps are frame 14 plus 0.5. The end is given as frame 28 with delta 1.0, not
    // frame 29 with 0.0, which keeps frame + 1 a valid index; later times clamp to the same pair.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.time);
        // Start values that no case expects, so an output left unwritten fails.
        uint32_t frame = 99;
        float delta = -1.0f;
        bar.animation->GetFrameAndDelta(c.time, frame, delta);
        EXPECT_EQ(frame, c.frame);
        EXPECT_NEAR(delta, c.delta, 1e-5f);
    }
    // The cropped share is taken of the frame count: 2 s * 15 / 30 = 1.0 s. Counted in the 29
    // steps, it would come out near 0.97 s.
    bar.animation->SetCropFrames(15);
    EXPECT_FLOAT_EQ(bar.animation->GetPlayableDuration(), 1.0f);

    // An animation of no frames plays for no time, however it is cropped.
    auto* empty = new platform::anim::CAnimAnimation;
    empty->duration = 2.0f;
    SmartPtr<ISkeletalAnimation> none(new CHavokSkeletalAnimation(empty, -1, -1));
    empty->RemoveReference();
    none->SetCropFrames(3);
    EXPECT_FLOAT_EQ(none->GetPlayableDuration(), 0.0f);
}

TEST(HavokSkeletalAnimation, FindsAndAddsAnnotations)
{
    STestBarFile bar;
    float time = 0.0f;
    EXPECT_EQ(bar.animation->FindAnnotation("bEnD", time), 1u);
    EXPECT_FLOAT_EQ(time, 1.0f);
    // A miss returns 0 and overwrites time with -1.0, so the 1.0 of the earlier hit does not
    // linger.
    EXPECT_EQ(bar.animation->FindAnnotation("Missing", time), 0u);
    EXPECT_FLOAT_EQ(time, -1.0f);

    // Three additions are refused: a time of exactly 0.0, a time past the bar's 2 s, and a track
    // that does not exist. The one at 1.5 s on track 0 is taken.
    bar.animation->AddAnnotation(0, "AtZero", 0.0f);
    bar.animation->AddAnnotation(0, "PastTheEnd", 2.5f);
    bar.animation->AddAnnotation(5, "NoSuchTrack", 1.0f);
    bar.animation->AddAnnotation(0, "Late", 1.5f);
    EXPECT_FALSE(bar.animation->HasAnnotation("AtZero"));
    EXPECT_FALSE(bar.animation->HasAnnotation("PastTheEnd"));
    EXPECT_FALSE(bar.animation->HasAnnotation("NoSuchTrack"));
    EXPECT_TRUE(bar.animation->HasAnnotation("late"));

    // With the binding each annotation carries the bone of its track.
    std::vector<SAnimationAnnotation> found;
    bar.animation->GetAnnotations(0.0f, 1.2f, found, true, bar.binding.Get());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "Start");
    EXPECT_EQ(found[0].boneIndex, 0);
    EXPECT_EQ(found[1].text, "Bend");
    EXPECT_EQ(found[1].boneIndex, 1);
    // Without a binding there is nothing to map track to bone, so the index is -1 while the events
    // stay the same.
    bar.animation->GetAnnotations(0.0f, 1.2f, found, true, nullptr);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].boneIndex, -1);
}
