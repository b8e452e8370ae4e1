#pragma once

#include "platform/anim/AnimReferenced.h"

#include <string>
#include <vector>

// The two containers of an animation file: the animation container
// (skeletons, animations, bindings, skins, attachments) and the root
// container that holds it and the scene, either of which may be missing.
namespace platform::anim
{
class CAnimAnimation;
class CAnimBinding;
class CAnimBoneAttachment;
class CAnimMeshBinding;
class CAnimScene;
class CAnimSkeleton;

class CAnimationContainer : public CAnimReferenced
{
public:
    std::vector<CAnimSkeleton*> skeletons;
    std::vector<CAnimAnimation*> animations;
    std::vector<CAnimBinding*> bindings;
    std::vector<CAnimBoneAttachment*> attachments;
    std::vector<CAnimMeshBinding*> skins;

    // The first skeleton of the name (exact), or null.
    CAnimSkeleton* FindSkeleton(const std::string& name) const;

protected:
    ~CAnimationContainer() override;
};

class CAnimRootContainer : public CAnimReferenced
{
public:
    // One reference each; null when the file holds none.
    CAnimScene* scene = nullptr;
    CAnimationContainer* animationContainer = nullptr;

protected:
    ~CAnimRootContainer() override;
};
} // namespace platform::anim
