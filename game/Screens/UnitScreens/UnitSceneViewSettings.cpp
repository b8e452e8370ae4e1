/*
 * Stages a figure in a scene view and gathers the poses it can take. ShowUnitInSceneView is the
 * one place that calls the view's setters; the preview and card functions only fill a settings
 * struct and pass it on. CollectClothPoses touches no view: it goes from the named pack to its
 * first cloth pose sub pack and then to each animation. The two halves meet in SClothPose::index,
 * which is the number ShowCardPose takes as poseIndex.
 */
#include "game/Screens/UnitScreens/UnitSceneViewSettings.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/OrvaneAnimation.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"
#include "game/Screens/UnitSceneViewWindow.h"

namespace
{
// With a reference for the caller; null when the pack has none.
COrvaneAnimationSubPack* FindFirstClothPoseSubPack(const COrvaneAnimationPack& pack)
{
    for (int32_t i = 0; i < pack.GetNumSubPacks(); ++i) {
        SmartPtr<COrvaneAnimationSubPack> subPack;
        // Attach takes over the reference the lookup hands out, so a sub pack of another type is
        // released when subPack goes out of scope, before the next turn.
        subPack.Attach(FindAnimationSubPack(pack.GetSubPackName(i)));
        if (subPack && subPack->GetType() == CLOTH_POSE_ANIMATION_TYPE) {
            // Detach gives that reference to the caller; returning the bare pointer would let
            // subPack release it on the way out.
            return subPack.Detach();
        }
    }
    return nullptr;
}
} // namespace

void ShowUnitInSceneView(CUnitSceneViewWindow& view, CUnit* unit, const SUnitSceneViewSettings& settings)
{
    if (settings.frameUnit) {
        view.ClearCamera();
    }
    view.SetCutSceneName(settings.cutScene);
    view.SetUnit(unit);
    view.SetAnimation(settings.animationType, settings.animationIndex);
    if (settings.camera != nullptr) {
        view.SetCamera(settings.camera->target, settings.camera->position, settings.camera->fieldOfView);
    }
    if (settings.rebuildAll) {
        // Marked before RefreshScene, so that the one rebuild below already covers everything.
        view.MarkAllDirty();
    }
    view.RefreshScene();
}

void ShowDesignPreview(CUnitSceneViewWindow& view, CUnit* unit, int32_t stanceAnimation)
{
    SUnitSceneViewSettings settings;
    settings.cutScene = UNIT_DESIGN_FAR_CUT_SCENE;
    settings.animationType = stanceAnimation;
    // Index 0 replaces the default -1, which would leave the choice to the view. With frameUnit
    // and camera at their defaults, the camera the view holds stays as it is.
    settings.animationIndex = 0;
    ShowUnitInSceneView(view, unit, settings);
}

void ShowDesignListPreview(CUnitSceneViewWindow& view, CUnit* unit, int32_t stanceAnimation)
{
    SUnitSceneViewSettings settings;
    settings.cutScene = UNIT_DESIGN_CLOSE_CUT_SCENE;
    settings.animationType = stanceAnimation;
    settings.animationIndex = 0;
    ShowUnitInSceneView(view, unit, settings);
}

void ShowCardPose(CUnitSceneViewWindow& view, CUnit* unit, int32_t poseIndex)
{
    SUnitSceneViewSettings settings;
    settings.cutScene = INFO_CARD_CUT_SCENE;
    settings.animationType = CLOTH_POSE_ANIMATION_TYPE;
    settings.animationIndex = poseIndex;
    settings.rebuildAll = true;
    ShowUnitInSceneView(view, unit, settings);
}

std::vector<SClothPose> CollectClothPoses(const char* animationPackName)
{
    std::vector<SClothPose> poses;
    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack(animationPackName));
    if (!pack) {
        return poses;
    }
    SmartPtr<COrvaneAnimationSubPack> subPack;
    subPack.Attach(FindFirstClothPoseSubPack(*pack));
    if (!subPack) {
        return poses;
    }
    for (int32_t i = 0; i < subPack->GetNumAnimations(); ++i) {
        SmartPtr<COrvaneAnimation> animation;
        animation.Attach(FindAnimation(subPack->GetAnimationName(i)));
        if (!animation) {
            continue;
        }
        SClothPose pose;
        // This is the place in the sub pack, not in the returned vector. If animation 1 of 0, 1
        // and 2 is undefined, poses[1] has index 2, so pass on pose.index rather than the vector
        // position.
        pose.index = i;
        pose.animation = subPack->GetAnimationName(i);
        pose.thumbnail = animation->GetThumbnailImage();
        const SDefVector3& position = animation->GetPreferredCameraPosition();
        const SDefVector3& lookAt = animation->GetPreferredCameraLookAt();
        pose.camera.position[0] = position.x;
        pose.camera.position[1] = position.y;
        pose.camera.position[2] = position.z;
        pose.camera.target[0] = lookAt.x;
        pose.camera.target[1] = lookAt.y;
        pose.camera.target[2] = lookAt.z;
        pose.camera.fieldOfView = animation->GetFieldOfView();
        poses.push_back(pose);
    }
    return poses;
}
