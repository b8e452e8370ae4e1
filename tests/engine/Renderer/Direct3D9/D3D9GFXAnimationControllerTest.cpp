/*
 * Builds keyframed animation sets in memory and checks what the controller and the sets make of
 * them. MakeSet supplies one fixed motion, in which x equals the time in seconds. The controller
 * tests register sets and named frames, let the controller outgrow its first capacity, and advance
 * time to see a frame's matrix move; the last test reads keys and poses straight from a set. Held
 * takes over the pointers that calls hand out, so that references are released when a scope ends.
 */
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/IGFXAnimationController.h"
#include "engine/Renderer/IGFXAnimationSet.h"
#include "engine/Renderer/IGFXTransformFrame.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Direct3D9/MeshObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A set of count animations, each moving its frame ("F0", "F1", ...) from
// x = 0 at tick 0 to x = 1 at tick 10 (10 ticks a second).
SmartPtr<IGFXAnimationSet> MakeSet(const char* name, uint32_t count)
{
    IGFXAnimationSet* made = nullptr;
    EXPECT_EQ(D3D9CreateKeyFramedAnimationSet(name, 10.0, GFXPLAY_LOOP, count, 0, nullptr, &made), S_OK);
    SmartPtr<IGFXAnimationSet> set = Held(made);
    IGFXKeyFramedAnimationSet* keyed = nullptr;
    // Success here is a true value, not an HRESULT, whose S_OK is zero. The interface handed out
    // gets its own holder beside the set's.
    EXPECT_TRUE(set->QueryInterface(GFXIID_KEY_FRAMED_ANIMATION_SET, reinterpret_cast<void**>(&keyed)));
    const SmartPtr<IGFXKeyFramedAnimationSet> keyedHeld = Held(keyed);
    const GFXKeyVector3 translation[] = {{0.0f, {0, 0, 0}}, {10.0f, {1, 0, 0}}};
    for (uint32_t i = 0; i < count; ++i) {
        const std::string frame = "F" + std::to_string(i);
        // Translation is the only keyed channel; the null arrays leave scale and rotation without
        // keys, and the last test expects such a scale to read as 1.
        EXPECT_EQ(keyed->RegisterAnimationSRTKeys(frame.c_str(), 0, 0, 2, nullptr, nullptr, translation, nullptr),
                  S_OK);
    }
    return set;
}

} // namespace

TEST(D3D9GFXAnimationController, GrowsForASecondSetAndKeepsTheFirstOnTrackZero)
{
    IGFXAnimationController* made = nullptr;
    ASSERT_EQ(D3D9CreateAnimationController(1, 1, 2, 8, &made), S_OK);
    const SmartPtr<IGFXAnimationController> controller = Held(made);
    const SmartPtr<IGFXAnimationSet> first = MakeSet("Bend", 1);
    const SmartPtr<IGFXAnimationSet> second = MakeSet("Sway", 5);
    ASSERT_EQ(controller->RegisterAnimationSet(first.Get()), S_OK);
    // The controller was made with room for one set and one output. This second set has five
    // animations, so registering it must raise the limits to two sets and five outputs, while the
    // track count stays at two.
    ASSERT_EQ(controller->RegisterAnimationSet(second.Get()), S_OK);
    EXPECT_EQ(controller->GetNumAnimationSets(), 2u);
    EXPECT_EQ(controller->GetMaxNumAnimationSets(), 2u);
    EXPECT_EQ(controller->GetMaxNumAnimationOutputs(), 5u);
    EXPECT_EQ(controller->GetMaxNumTracks(), 2u);

    IGFXAnimationSet* onTrack = nullptr;
    ASSERT_EQ(controller->GetTrackAnimationSet(0, &onTrack), S_OK);
    EXPECT_STREQ(Held(onTrack)->GetName(), "Bend");
    GFXTrackDesc desc;
    ASSERT_EQ(controller->GetTrackDesc(0, &desc), S_OK);
    EXPECT_EQ(desc.enable, 1);
    EXPECT_EQ(desc.speed, 1.0f);
    EXPECT_EQ(desc.weight, 1.0f);
    EXPECT_EQ(desc.priority, GFXPRIORITY_TRACK_LOW);
    // Track 1 stays as it was.
    EXPECT_NE(controller->GetTrackAnimationSet(1, &onTrack), S_OK);

    IGFXAnimationSet* byName = nullptr;
    ASSERT_EQ(controller->GetAnimationSetByName("Sway", &byName), S_OK);
    EXPECT_EQ(Held(byName)->GetNumAnimations(), 5u);
    // Index 0 is a registered set, so the refusal comes from the null output pointer alone.
    EXPECT_EQ(controller->GetAnimationSet(0, nullptr), E_INVALIDARG);
}

TEST(D3D9GFXAnimationController, NamedFramesBecomeOutputsThatTheTracksPose)
{
    IGFXAnimationController* made = nullptr;
    ASSERT_EQ(D3D9CreateAnimationController(1, 1, 2, 8, &made), S_OK);
    const SmartPtr<IGFXAnimationController> controller = Held(made);
    IGFXTransformFrame* root = nullptr;
    ASSERT_EQ(D3D9CreateTransformFrame(&root), S_OK);
    const SmartPtr<IGFXTransformFrame> rootHeld = Held(root);
    for (const char* name : {"F0", "F1", "F2"}) {
        IGFXTransformFrame* frame = nullptr;
        ASSERT_EQ(D3D9CreateTransformFrame(&frame), S_OK);
        frame->SetName(name);
        // The temporary holder lets go of the frame at the end of this statement; from then on the
        // tree's own reference keeps it alive.
        root->AddChild(Held(frame).Get());
    }
    ASSERT_EQ(controller->RegisterNamedMatrices(root), S_OK);
    EXPECT_EQ(controller->GetMaxNumAnimationOutputs(), 3u);   // the unnamed root is no output
    ASSERT_EQ(controller->RegisterAnimationSet(MakeSet("Move", 2).Get()), S_OK);
    // Half a second is 5 ticks, midway between the keys at 0 and 10, so F1 moves to x = 0.5, which
    // is kept in matrix element 12. F2 has no animation in this set.
    ASSERT_EQ(controller->AdvanceTime(0.5), S_OK);
    const SmartPtr<IGFXTransformFrame> f1 = Held(root->FindFrame("F1"));
    GFXMatrix local;
    f1->GetTransformationMatrix(&local);
    EXPECT_NEAR(local.m[12], 0.5f, 1e-5f);

    IGFXAnimationController* clone = nullptr;
    // The clone is expected to bring the registered set along instead of starting empty.
    ASSERT_EQ(controller->CloneAnimationController(3, 2, 2, 8, &clone), S_OK);
    const SmartPtr<IGFXAnimationController> cloneHeld = Held(clone);
    EXPECT_EQ(clone->GetNumAnimationSets(), 1u);
    EXPECT_EQ(controller->CloneAnimationController(3, 2, 2, 8, nullptr), E_INVALIDARG);
}

TEST(D3D9GFXAnimationSet, CompressAlwaysFailsAndKeysComeBack)
{
    const SmartPtr<IGFXAnimationSet> set = MakeSet("Move", 1);
    IGFXKeyFramedAnimationSet* keyed = nullptr;
    ASSERT_TRUE(set->QueryInterface(GFXIID_KEY_FRAMED_ANIMATION_SET, reinterpret_cast<void**>(&keyed)));
    const SmartPtr<IGFXKeyFramedAnimationSet> held = Held(keyed);
    CTestLog log;
    EXPECT_EQ(keyed->Compress(0, 0.5f, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(log.Count("CGFXKeyFrameAnimationSet9 is currently not supported."), 1u);
    EXPECT_EQ(keyed->GetNumTranslationKeys(0), 2u);
    GFXKeyVector3 key;
    ASSERT_EQ(keyed->GetTranslationKey(0, 1, &key), S_OK);
    EXPECT_EQ(key.time, 10.0f);
    EXPECT_EQ(key.value.x, 1.0f);
    EXPECT_EQ(keyed->GetSourceTicksPerSecond(), 10.0);
    EXPECT_DOUBLE_EQ(set->GetPeriod(), 1.0);
    GFXVector3 scale;
    GFXQuaternion rotation;
    GFXVector3 translation;
    // The position is in seconds: 0.25 is 2.5 ticks, a quarter of the way to x = 1. Taken as ticks
    // it would give 0.025.
    ASSERT_EQ(set->GetSRT(0.25, 0, &scale, &rotation, &translation), S_OK);
    EXPECT_NEAR(translation.x, 0.25f, 1e-5f);
    EXPECT_EQ(scale.x, 1.0f);
}
