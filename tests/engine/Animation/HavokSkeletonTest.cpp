/*
 * Checks the skeleton wrapper, its local frames and the pose built on it. A skeleton keeps its
 * bones and frames when a file reader is set before Initialize; a pose needs such a skeleton, and
 * is filled by stepping the animated skeleton and then sampling into the pose. Getters that hand
 * out frame objects return a reference, which the tests take over with Attach.
 */
#include "engine/Animation/HavokSkeleton.h"

#include "engine/Animation/HavokAnimatedSkeleton.h"
#include "engine/Animation/HavokAnimationController.h"
#include "engine/Animation/HavokAnimationPose.h"
#include "engine/Animation/ISkeletonLocalFrame.h"
#include "platform/anim/AnimSkeleton.h"
#include "tests/engine/Animation/TestBarFile.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(HavokSkeleton, KeepsBonesParentsAndFramesWithItsReader)
{
    STestBarFile bar;
    ISkeleton& skeleton = *bar.skeleton;
    EXPECT_EQ(skeleton.GetBoneCount(), 2u);
    EXPECT_EQ(skeleton.GetParentIndexCount(), 2u);
    EXPECT_EQ(skeleton.GetReferencePoseCount(), 2u);
    EXPECT_STREQ(skeleton.GetSkeletonName(), "TestBarSkeleton");
    EXPECT_EQ(skeleton.GetParentIndex(0), -1);
    EXPECT_EQ(skeleton.GetParentIndex(1), 0);
    // The bone count itself and beyond: no bone, no parent.
    EXPECT_EQ(skeleton.GetParentIndex(2), -1);
    // 40000 does not fit a signed 16-bit integer; an index narrowed to one would turn negative and
    // slip under an upper-bound check.
    EXPECT_EQ(skeleton.GetParentIndex(40000), -1);

    ASSERT_EQ(skeleton.GetLocalFrameOnBoneCount(), 1u);
    EXPECT_EQ(skeleton.FindLocalFrameOnBone(0), nullptr);
    SmartPtr<ISkeletonLocalFrameOnBone> onBone;
    onBone.Attach(skeleton.FindLocalFrameOnBone(1));
    ASSERT_NE(onBone.Get(), nullptr);
    SmartPtr<ISkeletonLocalFrame> frame;
    frame.Attach(onBone->GetLocalFrame());
    ASSERT_NE(frame.Get(), nullptr);
    EXPECT_STREQ(frame->GetName(), "Hand");
    SBoneTransform toRoot;
    frame->GetTransformToRoot(toRoot);
    EXPECT_FLOAT_EQ(toRoot.translation.y, 0.5f);
    EXPECT_EQ(skeleton.GetLocalFrameCount(), 1u);
    EXPECT_EQ(skeleton.GetLocalFrame(1), nullptr);
}

TEST(HavokSkeleton, WithoutItsReaderKeepsNoKitData)
{
    STestBarFile bar(false);
    EXPECT_EQ(bar.skeleton->GetBoneCount(), 0u);
    EXPECT_EQ(bar.skeleton->GetFloatSlotCount(), 0u);
    // Bone 1 has parent 0 when the reader is set; with no bones kept it counts as out of range.
    EXPECT_EQ(bar.skeleton->GetParentIndex(1), -1);
    EXPECT_EQ(bar.skeleton->GetLocalFrameOnBoneCount(), 0u);
    // Such a skeleton carries no pose.
    SmartPtr<CHavokAnimationPose> pose(new CHavokAnimationPose(bar.skeleton.Get()));
    EXPECT_FALSE(pose->Initialize());
    CTestLog log;
    SBoneTransform out[2];
    EXPECT_EQ(pose->GetPoseModelSpace(out), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: CHavokAnimationPose::GetPoseModelSpace FAILED"), 1u);
}

TEST(HavokAnimationPose, SamplesTheBarAndRefusesNullArrays)
{
    STestBarFile bar;
    SmartPtr<CHavokAnimationPose> pose(new CHavokAnimationPose(bar.skeleton.Get()));
    ASSERT_TRUE(pose->Initialize());
    SmartPtr<CHavokAnimatedSkeleton> animated(new CHavokAnimatedSkeleton(bar.skeleton.Get()));
    SmartPtr<CHavokAnimationController> controller(new CHavokAnimationController(bar.binding.Get()));
    animated->AddAnimationControl(controller.Get());
    animated->SetReferencePoseWeightThreshold(0.05f);
    // Halfway the tip stands bent 90 degrees about z, one unit above the root
    // (1 s falls between two of the 30 frames: the samples just short of the peak).
    animated->StepDeltaTime(1.0f);
    // Stepping comes first: it moves the controller to 1 s, and sampling then writes the pose for
    // that time.
    animated->SampleAndCombineAnimations(pose.Get(), nullptr);
    SBoneTransform model[2];
    ASSERT_EQ(pose->GetPoseModelSpace(model), S_OK);
    EXPECT_NEAR(model[1].translation.y, 1.0f, 1e-5f);
    // A quaternion holds half the angle: sin 45 and cos 45 degrees are both about 0.7071. The
    // position has a tighter tolerance because bending about its own origin does not move the tip.
    EXPECT_NEAR(model[1].rotation.z, std::sqrt(0.5f), 2e-3f);
    EXPECT_NEAR(pose->GetBoneModelSpace(1)->rotation.w, std::sqrt(0.5f), 2e-3f);

    CTestLog log;
    EXPECT_EQ(pose->GetPoseModelSpace(nullptr), E_INVALIDARG);
    EXPECT_EQ(pose->GetPoseLocalSpace(nullptr), E_INVALIDARG);
    EXPECT_EQ(pose->GetFloatSlotValues(nullptr), E_INVALIDARG);
    // The model and local getters share this wording, hence 2; the float slots have their own.
    EXPECT_EQ(log.Count("FAILED because transforms array is NULL"), 2u);
    EXPECT_EQ(log.Count("FAILED because floats array is NULL"), 1u);

    // Back to the reference pose: the tip stands straight.
    pose->SetToReferencePose();
    // The same bone was read after sampling, so a model transform kept from then would still give
    // about 0.7071 here.
    EXPECT_NEAR(pose->GetBoneModelSpace(1)->rotation.w, 1.0f, 1e-6f);
    // A pose that is not ours is ignored by the sampler.
    animated->SampleAndCombineAnimations(nullptr, nullptr);
}

TEST(HavokSkeleton, EntriesNamingOneFrameShareItsWrapper)
{
    // Two bones carry the same frame, which has one child frame.
    auto* kit = new platform::anim::CAnimSkeleton;
    kit->bones = {{"A", false}, {"B", false}};
    kit->parentIndices = {-1, 0};
    kit->referencePose.resize(2);
    auto* frame = new platform::anim::CAnimLocalFrame;
    frame->name = "Grip";
    auto* child = new platform::anim::CAnimLocalFrame;
    child->name = "Tip";
    child->parent = frame;
    child->transform.translation.y = 0.25f;
    frame->children.push_back(child);
    // Each entry owns one reference: the first takes the maker's, the second adds its own. Without
    // AddAnimReference two entries would release a single reference.
    kit->localFrames.push_back({frame, 0});
    kit->localFrames.push_back({platform::anim::AddAnimReference(frame), 1});

    // The reader serves a different file than this hand-made kit; it is there because a skeleton
    // without one keeps no data.
    SmartPtr<CHavokAnimationHKBFileReader> reader(new CHavokAnimationHKBFileReader(STestBarFile::Path()));
    SmartPtr<CHavokSkeleton> skeleton(new CHavokSkeleton(kit));
    kit->RemoveReference();
    skeleton->SetFileReader(reader.Get());
    ASSERT_TRUE(skeleton->Initialize());
    ASSERT_EQ(skeleton->GetLocalFrameOnBoneCount(), 2u);
    // Wrapping per entry would give 4: two frames and two children.
    EXPECT_EQ(skeleton->GetLocalFrameCount(), 2u);   // the frame once, and its child
    SmartPtr<ISkeletonLocalFrameOnBone> first;
    SmartPtr<ISkeletonLocalFrameOnBone> second;
    first.Attach(skeleton->GetLocalFrameOnBone(0));
    second.Attach(skeleton->GetLocalFrameOnBone(1));
    SmartPtr<ISkeletonLocalFrame> a;
    SmartPtr<ISkeletonLocalFrame> b;
    a.Attach(first->GetLocalFrame());
    b.Attach(second->GetLocalFrame());
    EXPECT_EQ(a.Get(), b.Get());
    ASSERT_EQ(a->GetChildCount(), 1u);
    SmartPtr<ISkeletonLocalFrame> tip;
    tip.Attach(a->GetChild(0));
    EXPECT_STREQ(tip->GetName(), "Tip");
    float position[4] = {};
    tip->GetPositionInRoot(position);
    // The parent frame's transform is left at its default, so the tip's 0.25 along y arrives
    // unchanged.
    EXPECT_FLOAT_EQ(position[1], 0.25f);
}
