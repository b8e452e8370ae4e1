/*
 * Checks how a pose keeps local and model space in step, and how an animated skeleton mixes a
 * light animation with the reference pose. The tests share a three-bone chain whose transforms
 * differ in translation alone, so a bone's model position is the sum of the offsets down to it.
 * Poses and skeletons are reference counted, and the tests drop their references at the end.
 */
#include "platform/anim/AnimPose.h"

#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimControl.h"
#include "platform/anim/AnimSkeleton.h"
#include "platform/anim/AnimatedSkeleton.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::anim;

namespace
{
// Sets the translation and leaves the rest of the transform at its defaults, which lets expected
// positions be added up by hand.
SQsTransform At(float x, float y, float z)
{
    SQsTransform t;
    t.translation = SAnimVector4{x, y, z, 0.0f};
    return t;
}

// A chain of three bones, each one unit above its parent.
CAnimSkeleton* MakeChain()
{
    auto* skeleton = new CAnimSkeleton;
    // The flag locks a bone's translation. C alone has it, so the constraint test works on bone 2.
    skeleton->bones = {{"A", false}, {"B", false}, {"C", true}};
    // -1 marks the root, and a parent stands before its children. The reference pose below is
    // local: C is at 0 + 1 + 1 = 2 in model space.
    skeleton->parentIndices = {-1, 0, 1};
    skeleton->referencePose = {At(0, 0, 0), At(0, 1, 0), At(0, 1, 0)};
    return skeleton;
}

void ExpectAt(const SQsTransform& t, float x, float y, float z)
{
    EXPECT_NEAR(t.translation.x, x, 1e-5f);
    EXPECT_NEAR(t.translation.y, y, 1e-5f);
    EXPECT_NEAR(t.translation.z, z, 1e-5f);
}
} // namespace

TEST(AnimPose, ModelSpaceSetMovesTheSubtreeOnlyWithPropagate)
{
    CAnimSkeleton* skeleton = MakeChain();
    for (bool propagate : {true, false}) {
        SCOPED_TRACE(propagate ? "propagate" : "children stay");
        auto* pose = new CAnimPose(skeleton);
        ExpectAt(pose->GetBoneModelSpace(2), 0, 2, 0);
        // Moves B from (0, 1, 0) to (5, 1, 0). With propagation C becomes (5, 1 + 1, 0). Without
        // it C stays at (0, 2, 0), so its local offset turns into (0 - 5, 2 - 1, 0) = (-5, 1, 0).
        pose->SetBoneModelSpace(1, At(5, 1, 0), propagate);
        ExpectAt(pose->GetBoneModelSpace(1), 5, 1, 0);
        if (propagate) {
            // The child keeps its local offset and moves along.
            ExpectAt(pose->GetBoneLocalSpace(2), 0, 1, 0);
            ExpectAt(pose->GetBoneModelSpace(2), 5, 2, 0);
        } else {
            // The child stays put; its local offset makes up the difference.
            ExpectAt(pose->GetBoneModelSpace(2), 0, 2, 0);
            ExpectAt(pose->GetBoneLocalSpace(2), -5, 1, 0);
        }
        // A sits at the origin, so B's local and model positions agree in both passes.
        ExpectAt(pose->GetBoneLocalSpace(1), 5, 1, 0);
        pose->RemoveReference();
    }
    skeleton->RemoveReference();
}

TEST(AnimPose, LockedBonesTakeTheReferenceTranslation)
{
    CAnimSkeleton* skeleton = MakeChain();
    auto* pose = new CAnimPose(skeleton);
    pose->SetBoneLocalSpace(2, At(3, 3, 3));
    pose->EnforceSkeletonConstraintsLocalSpace();
    ExpectAt(pose->GetBoneModelSpace(2), 0, 2, 0);
    // Repeats the check from the model side: the constraint must put C back at its parent's
    // position plus (0, 1, 0), whichever space was written last.
    pose->SetBoneModelSpace(2, At(9, 9, 9), false);
    pose->EnforceSkeletonConstraintsModelSpace();
    ExpectAt(pose->GetBoneModelSpace(2), 0, 2, 0);
    pose->RemoveReference();
    skeleton->RemoveReference();
}

TEST(AnimatedSkeleton, LightControlsBlendTowardsTheReferencePose)
{
    CAnimSkeleton* skeleton = MakeChain();
    auto* animation = new CAnimAnimation;
    animation->duration = 1.0f;
    animation->numFrames = 2;
    animation->numTransformTracks = 1;
    // Two frames of one track, both at x = 4, so the sampled time has no influence on the expected
    // values.
    animation->transforms = {At(4, 0, 0), At(4, 0, 0)};
    auto* binding = new CAnimBinding;
    binding->animation = animation;
    binding->transformTrackToBoneIndices = {0};
    auto* control = new CAnimControl(binding);
    auto* animated = new CAnimatedSkeleton(skeleton);
    animated->AddAnimationControl(control);
    struct SCase
    {
        float weight;
        float threshold;
        float x;
    };
    const SCase cases[] = {
        {1.0f, 0.1f, 4.0f},    // above the threshold: the animation alone
        {0.05f, 0.1f, 2.0f},   // 0.05 of the animation, 0.05 of the reference pose
        {0.05f, 0.0f, 4.0f},   // no threshold: the animation however light
    };
    for (const SCase& c : cases) {
        control->SetMasterWeight(c.weight);
        control->Update(0.0001f);
        animated->SetReferencePoseWeightThreshold(c.threshold);
        // The reference pose fills the gap up to the threshold. For weight 0.05 and threshold 0.1
        // it gets 0.1 - 0.05 = 0.05, so x is (0.05 * 4 + 0.05 * 0) / 0.1 = 2. With threshold 0 the
        // sum is divided by 0.05 alone and x is 4 again.
        ExpectAt(animated->SampleBone(0), c.x, 0, 0);
    }
    // Bones the binding does not drive keep the reference pose.
    ExpectAt(animated->SampleBone(1), 0, 1, 0);
    animated->RemoveReference();
    control->RemoveReference();
    binding->RemoveReference();
    skeleton->RemoveReference();
}
