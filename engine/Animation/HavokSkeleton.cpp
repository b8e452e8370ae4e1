/*
 * Wraps a kit skeleton and the local frames attached to its bones as reference-counted engine
 * objects. SetFileReader has to come before Initialize, which walks the kit entries, makes one
 * wrapper per entry and links it to a frame wrapper found or made in m_LocalFrames. Without a
 * reader, Initialize then drops the kit skeleton, so later queries on bones answer 0, -1 or null
 * while the frame wrappers stay reachable. Objects and kit pointers handed out carry a reference
 * that the caller has to give back.
 */
#include "engine/Animation/HavokSkeleton.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/HavokSkeletonLocalFrame.h"
#include "engine/Animation/HavokSkeletonLocalFrameOnBone.h"
#include "engine/Animation/IAnimationHKBFileReader.h"
#include "engine/Core/DebugLog.h"
#include "platform/anim/AnimSkeleton.h"

#include <new>

CHavokSkeleton::CHavokSkeleton(platform::anim::CAnimSkeleton* skeleton)
    : m_Skeleton(platform::anim::AddAnimReference(skeleton))
{
}

CHavokSkeleton::~CHavokSkeleton()
{
    // The wrappers on bones hold bare pointers into the kit skeleton, so they are let go before
    // its reference.
    ReleaseLocalFrames();
    platform::anim::RemoveAnimReference(m_Skeleton);
}

bool CHavokSkeleton::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // The cast picks the base that matches the id. With two interface bases their addresses can
    // differ, so the caller must cast the void pointer back to exactly that interface.
    if (interfaceId == ANIMIID_SKELETON) {
        *out = static_cast<ISkeleton*>(this);
    } else if (interfaceId == ANIMIID_HAVOK_SKELETON) {
        *out = static_cast<IHavokSkeleton*>(this);
    } else {
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

// Linear search by kit pointer, not by name. It keeps two entries that name one frame from getting
// two wrappers.
ISkeletonLocalFrame* CHavokSkeleton::FindFrameWrapper(const platform::anim::CAnimLocalFrame* frame) const
{
    for (const SmartPtr<ISkeletonLocalFrame>& wrapper : m_LocalFrames) {
        void* kit = nullptr;
        if (!wrapper->QueryInterface(ANIMIID_HAVOK_SKELETON_LOCAL_FRAME, &kit)) {
            continue;
        }
        auto* havok = static_cast<IHavokSkeletonLocalFrame*>(kit);
        platform::anim::CAnimLocalFrame* wrapped = havok->GetHavokObject();
        // Compared before the kit reference is given up, so the pointer is not read afterwards.
        // Both references taken in this pass are returned on a match and on a mismatch alike.
        const bool same = wrapped == frame;
        platform::anim::RemoveAnimReference(wrapped);
        havok->Release();
        if (same) {
            return wrapper.Get();
        }
    }
    return nullptr;
}

// Goes one level deep: children of these children get no wrapper here. A child that cannot be
// allocated is left out and the result is still true.
bool CHavokSkeleton::WrapChildren(ISkeletonLocalFrame& parent, const platform::anim::CAnimLocalFrame& frame)
{
    for (platform::anim::CAnimLocalFrame* child : frame.children) {
        if (child == nullptr) {
            continue;
        }
        // A child that already has a wrapper, through an entry on a bone or another parent, is
        // shared and not added to m_LocalFrames again.
        if (ISkeletonLocalFrame* known = FindFrameWrapper(child)) {
            parent.AddChild(known);
            continue;
        }
        auto* wrapper = new (std::nothrow) CHavokSkeletonLocalFrame(child);
        if (wrapper == nullptr) {
            continue;
        }
        SmartPtr<ISkeletonLocalFrame> held(wrapper);
        parent.AddChild(wrapper);
        wrapper->Initialize();
        m_LocalFrames.push_back(held);
    }
    return true;
}

bool CHavokSkeleton::Initialize()
{
    if (m_Skeleton == nullptr) {
        return true;
    }
    // Entries for bones 3 and 7 that both name a frame with two new children give two wrappers on
    // bones but three frame wrappers: the first entry makes the frame and its children, the second
    // finds the frame.
    for (platform::anim::SAnimLocalFrameOnBone& entry : m_Skeleton->localFrames) {
        auto* onBone = new (std::nothrow) CHavokSkeletonLocalFrameOnBone(&entry);
        if (onBone == nullptr) {
            continue;
        }
        SmartPtr<ISkeletonLocalFrameOnBone> heldOnBone(onBone);
        onBone->Initialize();
        m_LocalFramesOnBones.push_back(heldOnBone);
        ISkeletonLocalFrame* frame = FindFrameWrapper(entry.localFrame);
        if (frame == nullptr) {
            auto* wrapper = new (std::nothrow) CHavokSkeletonLocalFrame(entry.localFrame);
            if (wrapper == nullptr) {
                EchoDebugMessage("ERROR: HavokAnimationSkeleton FAILED to allocate new skeleton local frame - out of "
                                 "memory");
                // Ends the whole setup, unlike the failed allocation above, which skips one entry.
                // What was built so far stays in the lists.
                return false;
            }
            // Listed before its children are wrapped, so a search during WrapChildren already
            // finds this frame.
            m_LocalFrames.emplace_back(wrapper);
            wrapper->Initialize();
            WrapChildren(*wrapper, *entry.localFrame);
            frame = wrapper;
        }
        onBone->SetLocalFrame(frame);
    }
    if (m_FileReader.Get() == nullptr) {
        // The kit data belong to the file's reader, which goes once loading
        // is done: without it the skeleton keeps no kit data. The entries on
        // bones point into the kit skeleton and go with it; the frame
        // wrappers hold their own kit references.
        m_LocalFramesOnBones.clear();
        platform::anim::RemoveAnimReference(m_Skeleton);
    }
    return true;
}

void CHavokSkeleton::ReleaseLocalFrames()
{
    m_LocalFramesOnBones.clear();
    m_LocalFrames.clear();
}

const char* CHavokSkeleton::GetSkeletonName() const
{
    return m_Skeleton != nullptr ? m_Skeleton->name.c_str() : nullptr;
}

uint32_t CHavokSkeleton::GetBoneCount() const
{
    return m_Skeleton != nullptr ? uint32_t(m_Skeleton->bones.size()) : 0;
}

uint32_t CHavokSkeleton::GetParentIndexCount() const
{
    return m_Skeleton != nullptr ? uint32_t(m_Skeleton->parentIndices.size()) : 0;
}

uint32_t CHavokSkeleton::GetReferencePoseCount() const
{
    return m_Skeleton != nullptr ? uint32_t(m_Skeleton->referencePose.size()) : 0;
}

uint32_t CHavokSkeleton::GetFloatSlotCount() const
{
    return m_Skeleton != nullptr ? uint32_t(m_Skeleton->floatSlots.size()) : 0;
}

int16_t CHavokSkeleton::GetParentIndex(uint32_t bone) const
{
    // Both arrays are checked because their lengths are independent: with 20 bones and 18 parent
    // indices, bone 18 answers -1.
    if (m_Skeleton == nullptr || bone >= m_Skeleton->bones.size() || bone >= m_Skeleton->parentIndices.size()) {
        return -1;
    }
    return m_Skeleton->parentIndices[bone];
}

uint32_t CHavokSkeleton::GetLocalFrameOnBoneCount() const
{
    return m_Skeleton != nullptr ? uint32_t(m_LocalFramesOnBones.size()) : 0;
}

// The first match in kit order wins. The index is read from the kit entry at each call, so a bone
// changed through SetBoneIndex is found under its new number.
ISkeletonLocalFrameOnBone* CHavokSkeleton::FindLocalFrameOnBone(int32_t bone)
{
    if (m_Skeleton == nullptr) {
        return nullptr;
    }
    for (const SmartPtr<ISkeletonLocalFrameOnBone>& entry : m_LocalFramesOnBones) {
        if (entry->GetBoneIndex() == bone) {
            entry->AddRef();
            return entry.Get();
        }
    }
    return nullptr;
}

ISkeletonLocalFrameOnBone* CHavokSkeleton::GetLocalFrameOnBone(uint32_t index)
{
    if (m_Skeleton == nullptr || index >= m_LocalFramesOnBones.size()) {
        return nullptr;
    }
    m_LocalFramesOnBones[index]->AddRef();
    return m_LocalFramesOnBones[index].Get();
}

ISkeletonLocalFrame* CHavokSkeleton::GetLocalFrame(uint32_t index)
{
    // No test for a kit skeleton here, since frame wrappers remain usable after it has been
    // dropped.
    if (index >= m_LocalFrames.size()) {
        return nullptr;
    }
    m_LocalFrames[index]->AddRef();
    return m_LocalFrames[index].Get();
}

void CHavokSkeleton::SetFileReader(IAnimationHKBFileReader* reader)
{
    m_FileReader = reader;
}

platform::anim::CAnimSkeleton* CHavokSkeleton::GetHavokObject()
{
    return platform::anim::AddAnimReference(m_Skeleton);
}
