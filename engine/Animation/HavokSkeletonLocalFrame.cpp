/*
 * Gives engine code read access to one kit local frame: its name, its own transform and its
 * transform to the root. The list of children is not read from the kit; CHavokSkeleton fills it
 * through AddChild while it initialises.
 */
#include "engine/Animation/HavokSkeletonLocalFrame.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "platform/anim/AnimSkeleton.h"

namespace
{
// Writes four floats, so the caller's array needs room for all of them. The fourth is always 0: a
// translation of (1, 2, 3) gives 1, 2, 3, 0 whatever the kit vector holds in its last component.
void CopyPosition(const platform::anim::SAnimVector4& position, float* out4)
{
    out4[0] = position.x;
    out4[1] = position.y;
    out4[2] = position.z;
    out4[3] = 0.0f;
}
} // namespace

CHavokSkeletonLocalFrame::CHavokSkeletonLocalFrame(platform::anim::CAnimLocalFrame* frame)
    : m_Frame(platform::anim::AddAnimReference(frame))
{
}

CHavokSkeletonLocalFrame::~CHavokSkeletonLocalFrame()
{
    platform::anim::RemoveAnimReference(m_Frame);
}

bool CHavokSkeletonLocalFrame::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == ANIMIID_SKELETON_LOCAL_FRAME) {
        *out = static_cast<ISkeletonLocalFrame*>(this);
    } else if (interfaceId == ANIMIID_HAVOK_SKELETON_LOCAL_FRAME) {
        *out = static_cast<IHavokSkeletonLocalFrame*>(this);
    } else {
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

void CHavokSkeletonLocalFrame::Clear()
{
    platform::anim::RemoveAnimReference(m_Frame);
    m_Children.clear();
}

// Without a kit frame out is left untouched, so the caller should fill it beforehand. Otherwise
// just translation and rotation are written.
void CHavokSkeletonLocalFrame::GetTransformToRoot(SBoneTransform& out) const
{
    if (m_Frame == nullptr) {
        return;
    }
    const SBoneTransform toRoot = m_Frame->GetTransformToRoot();
    out.translation = toRoot.translation;
    out.rotation = toRoot.rotation;
}

void CHavokSkeletonLocalFrame::GetPositionInRoot(float* out4) const
{
    if (m_Frame != nullptr && out4 != nullptr) {
        CopyPosition(m_Frame->GetTransformToRoot().translation, out4);
    }
}

// Reads the transform stored in the frame itself, where GetTransformToRoot asks the kit frame for
// the one relative to the root.
void CHavokSkeletonLocalFrame::GetLocalTransform(SBoneTransform& out) const
{
    if (m_Frame == nullptr) {
        return;
    }
    out.translation = m_Frame->transform.translation;
    out.rotation = m_Frame->transform.rotation;
}

void CHavokSkeletonLocalFrame::GetLocalPosition(float* out4) const
{
    if (m_Frame != nullptr && out4 != nullptr) {
        CopyPosition(m_Frame->transform.translation, out4);
    }
}

const char* CHavokSkeletonLocalFrame::GetName() const
{
    return m_Frame != nullptr ? m_Frame->name.c_str() : nullptr;
}

// Keeps a reference to the child. Duplicates are not filtered, so adding a wrapper twice makes it
// count twice.
void CHavokSkeletonLocalFrame::AddChild(ISkeletonLocalFrame* frame)
{
    if (frame != nullptr) {
        m_Children.emplace_back(frame);
    }
}

// The caller gets its own reference and must release it.
ISkeletonLocalFrame* CHavokSkeletonLocalFrame::GetChild(uint32_t index)
{
    if (index >= m_Children.size()) {
        return nullptr;
    }
    m_Children[index]->AddRef();
    return m_Children[index].Get();
}

platform::anim::CAnimLocalFrame* CHavokSkeletonLocalFrame::GetHavokObject()
{
    return platform::anim::AddAnimReference(m_Frame);
}
