/*
 * Ties one kit entry, borrowed and not counted, to the wrapper of the frame it names.
 * CHavokSkeleton sets that frame after construction, so until then GetLocalFrame answers null.
 */
#include "engine/Animation/HavokSkeletonLocalFrameOnBone.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "platform/anim/AnimSkeleton.h"

bool CHavokSkeletonLocalFrameOnBone::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == ANIMIID_SKELETON_LOCAL_FRAME_ON_BONE) {
        *out = static_cast<ISkeletonLocalFrameOnBone*>(this);
    } else if (interfaceId == ANIMIID_HAVOK_SKELETON_LOCAL_FRAME_ON_BONE) {
        *out = static_cast<IHavokSkeletonLocalFrameOnBone*>(this);
    } else {
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

ISkeletonLocalFrame* CHavokSkeletonLocalFrameOnBone::GetLocalFrame()
{
    if (m_Entry == nullptr || m_Frame.Get() == nullptr) {
        return nullptr;
    }
    m_Frame->AddRef();
    return m_Frame.Get();
}

// Writes through to the kit skeleton's own entry, not to a copy, so other readers of that entry
// see the new bone too.
void CHavokSkeletonLocalFrameOnBone::SetBoneIndex(int32_t bone)
{
    if (m_Entry != nullptr) {
        m_Entry->boneIndex = bone;
    }
}

int32_t CHavokSkeletonLocalFrameOnBone::GetBoneIndex() const
{
    // -1 stands for no entry.
    return m_Entry != nullptr ? m_Entry->boneIndex : -1;
}
