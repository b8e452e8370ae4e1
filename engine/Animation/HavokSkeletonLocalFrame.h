#pragma once

#include "engine/Animation/ISkeletonLocalFrame.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

#include <vector>

// The wrapper of one kit local frame and of the wrappers of its children.
//
// Threads: the thread that animates the skeleton.
class CHavokSkeletonLocalFrame : public CCoreUnknownImpl<ISkeletonLocalFrame, IHavokSkeletonLocalFrame>
{
public:
    // Adds a kit reference to the frame (null allowed).
    explicit CHavokSkeletonLocalFrame(platform::anim::CAnimLocalFrame* frame);

    // Ids 121 and 118.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    bool Initialize() override { return false; }
    void Clear() override;
    void GetTransformToRoot(SBoneTransform& out) const override;
    void GetPositionInRoot(float* out4) const override;
    void GetLocalTransform(SBoneTransform& out) const override;
    void GetLocalPosition(float* out4) const override;
    const char* GetName() const override;
    uint32_t GetChildCount() const override { return uint32_t(m_Children.size()); }
    void AddChild(ISkeletonLocalFrame* frame) override;
    ISkeletonLocalFrame* GetChild(uint32_t index) override;
    platform::anim::CAnimLocalFrame* GetHavokObject() override;

protected:
    ~CHavokSkeletonLocalFrame() override;

private:
    platform::anim::CAnimLocalFrame* m_Frame;   // one kit reference
    std::vector<SmartPtr<ISkeletonLocalFrame>> m_Children;
};
