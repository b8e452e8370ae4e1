/*
 * Gives back the references that bindings and containers hold, and answers two lookups: an
 * attachment as a mesh, and a skeleton by name. Each destructor returns one reference for each
 * non-null pointer it holds, so code that fills these members must add or hand over one reference
 * for each.
 */
#include "platform/anim/AnimBindings.h"

#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimSkeleton.h"

#include <string>

namespace platform::anim
{
CAnimBinding::~CAnimBinding()
{
    RemoveAnimReference(animation);
}

CAnimMeshBinding::~CAnimMeshBinding()
{
    RemoveAnimReference(mesh);
    RemoveAnimReference(skeleton);
}

CAnimMesh* CAnimBoneAttachment::GetMesh() const
{
    // The kind alone decides the cast, so it must be set together with the pointer.
    return attachmentKind == ANIM_ATTACHMENT_MESH ? static_cast<CAnimMesh*>(attachment) : nullptr;
}

CAnimBoneAttachment::~CAnimBoneAttachment()
{
    RemoveAnimReference(attachment);
}

CAnimSkeleton* CAnimationContainer::FindSkeleton(const std::string& name) const
{
    for (CAnimSkeleton* skeleton : skeletons) {
        if (skeleton->name == name) {
            return skeleton;
        }
    }
    return nullptr;
}

CAnimationContainer::~CAnimationContainer()
{
    // Holders before what they hold, though the references make any order safe.
    RemoveAnimReferences(skins);
    RemoveAnimReferences(attachments);
    RemoveAnimReferences(bindings);
    RemoveAnimReferences(animations);
    RemoveAnimReferences(skeletons);
}

CAnimRootContainer::~CAnimRootContainer()
{
    RemoveAnimReference(scene);
    RemoveAnimReference(animationContainer);
}
} // namespace platform::anim
