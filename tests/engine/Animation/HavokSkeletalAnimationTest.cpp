#include "engine/Animation/HavokSkeletalAnimation.h"

#include "engine/Animation/HavokAnimationBinding.h"
#include "engine/Animation/HavokAnimationHKBFileReader.h"
#include "engine/Core/SmartPtr.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/HkbFile.h"
#include "tests/TestPaths.h"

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
    walk.GetExtractedMotionDelta(0.5f, 0.0f, 1, delta);
    EXPECT_NEAR(delta.translation.z, 0.75f, 1e-5f);

    ISkeletalAnimation& attack = *animations[1];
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
