#pragma once

#include "engine/Animation/ISkeletonLocalFrame.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

// The wrapper of one entry of a kit skeleton's local frames on bones.
//
// Threads: the thread that animates the skeleton.
class CHavokSkeletonLocalFrameOnBone
    : public CCoreUnknownImpl<ISkeletonLocalFrameOnBone, IHavokSkeletonLocalFrameOnBone>
{
public:
    // entry: borrowed from the kit skeleton, whose owner keeps it alive (the
    // skeleton wrapper holds a kit reference on the skeleton).
    explicit CHavokSkeletonLocalFrameOnBone(platform::anim::SAnimLocalFrameOnBone* entry) : m_Entry(entry) {}

    // Ids 131 and 119.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    bool Initialize() override { return true; }
    void SetLocalFrame(ISkeletonLocalFrame* frame) override { m_Frame = frame; }
    ISkeletonLocalFrame* GetLocalFrame() override;
    void SetBoneIndex(int32_t bone) override;
    int32_t GetBoneIndex() const override;
    platform::anim::SAnimLocalFrameOnBone* GetHavokObject() override { return m_Entry; }

private:
    platform::anim::SAnimLocalFrameOnBone* m_Entry;
    SmartPtr<ISkeletonLocalFrame> m_Frame;
};
