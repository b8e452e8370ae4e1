/*
 * Climbs a local frame's parent chain to get its transform to the root, and gives up the
 * references of a dying frame or skeleton.
 */
#include "platform/anim/AnimSkeleton.h"

namespace platform::anim
{
SQsTransform CAnimLocalFrame::GetTransformToRoot() const
{
    SQsTransform result = transform;
    for (const CAnimLocalFrame* at = parent; at != nullptr; at = at->parent) {
        result = ComposeTransforms(at->transform, result);
    }
    return result;
}

CAnimLocalFrame::~CAnimLocalFrame()
{
    for (CAnimLocalFrame*& child : children) {
        // A child held elsewhere outlives this frame, so its borrowed parent pointer must not
        // dangle.
        child->parent = nullptr;
        RemoveAnimReference(child);
    }
}

CAnimSkeleton::~CAnimSkeleton()
{
    for (SAnimLocalFrameOnBone& entry : localFrames) {
        RemoveAnimReference(entry.localFrame);
    }
}
} // namespace platform::anim
