#pragma once

#include "engine/Animation/ISkeleton.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

#include <string>
#include <vector>

namespace platform::anim
{
class CAnimLocalFrame;
}

// The wrapper of one kit skeleton and of its local frames: one wrapper for
// each local frame on a bone, and one for each kit frame those entries name
// (two entries naming one frame share its wrapper) and for the direct
// children of those frames.
//
// Threads: the thread that animates the skeleton.
class CHavokSkeleton : public CCoreUnknownImpl<ISkeleton, IHavokSkeleton>
{
public:
    // Adds a kit reference to the skeleton (null allowed).
    explicit CHavokSkeleton(platform::anim::CAnimSkeleton* skeleton);

    // Ids 74 and 110.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    bool Initialize() override;
    void ReleaseLocalFrames() override;
    void SetName(const char* name) override { m_Name = name != nullptr ? name : ""; }
    const char* GetName() const override { return m_Name.c_str(); }
    const char* GetSkeletonName() const override;
    uint32_t GetBoneCount() const override;
    uint32_t GetParentIndexCount() const override;
    uint32_t GetReferencePoseCount() const override;
    uint32_t GetFloatSlotCount() const override;
    int16_t GetParentIndex(uint32_t bone) const override;
    uint32_t GetLocalFrameOnBoneCount() const override;
    ISkeletonLocalFrameOnBone* FindLocalFrameOnBone(int32_t bone) override;
    ISkeletonLocalFrameOnBone* GetLocalFrameOnBone(uint32_t index) override;
    uint32_t GetLocalFrameCount() const override { return uint32_t(m_LocalFrames.size()); }
    ISkeletonLocalFrame* GetLocalFrame(uint32_t index) override;
    void SetFileReader(IAnimationHKBFileReader* reader) override;
    platform::anim::CAnimSkeleton* GetHavokObject() override;

protected:
    ~CHavokSkeleton() override;

private:
    // The wrapper of the kit frame among m_LocalFrames, or null (borrowed).
    ISkeletonLocalFrame* FindFrameWrapper(const platform::anim::CAnimLocalFrame* frame) const;
    bool WrapChildren(ISkeletonLocalFrame& parent, const platform::anim::CAnimLocalFrame& frame);

    platform::anim::CAnimSkeleton* m_Skeleton;   // one kit reference; null once forgotten
    std::vector<SmartPtr<ISkeletonLocalFrameOnBone>> m_LocalFramesOnBones;
    std::vector<SmartPtr<ISkeletonLocalFrame>> m_LocalFrames;
    std::string m_Name;
    SmartPtr<IAnimationHKBFileReader> m_FileReader;
};
