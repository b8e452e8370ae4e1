#pragma once

#include "engine/Animation/AnimationTypes.h"
#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

namespace platform::anim
{
class CAnimLocalFrame;
struct SAnimLocalFrameOnBone;
}

// A named frame in a tree of frames fixed to a skeleton's bones, where
// other objects are attached. Without a kit frame the transform getters
// write nothing and GetName gives null.
class ISkeletonLocalFrame : public ICoreUnknown
{
public:
    // Does nothing and answers false; callers ignore it.
    virtual bool Initialize() = 0;
    virtual void Clear() = 0;
    // Translation and rotation relative to the root of the frame tree; the
    // scale is left as it is.
    virtual void GetTransformToRoot(SBoneTransform& out) const = 0;
    virtual void GetPositionInRoot(float* out4) const = 0;
    virtual void GetLocalTransform(SBoneTransform& out) const = 0;
    virtual void GetLocalPosition(float* out4) const = 0;
    virtual const char* GetName() const = 0;
    virtual uint32_t GetChildCount() const = 0;
    // A null frame is ignored.
    virtual void AddChild(ISkeletonLocalFrame* frame) = 0;
    // With a reference; null out of range.
    virtual ISkeletonLocalFrame* GetChild(uint32_t index) = 0;
};

class IHavokSkeletonLocalFrame : public ICoreUnknown
{
public:
    // With a kit reference for the caller; null without a kit frame.
    virtual platform::anim::CAnimLocalFrame* GetHavokObject() = 0;
};

// One entry of a skeleton's local frames on bones: a frame and its bone.
class ISkeletonLocalFrameOnBone : public ICoreUnknown
{
public:
    // Answers true.
    virtual bool Initialize() = 0;
    virtual void SetLocalFrame(ISkeletonLocalFrame* frame) = 0;
    // With a reference; null without a kit entry.
    virtual ISkeletonLocalFrame* GetLocalFrame() = 0;
    virtual void SetBoneIndex(int32_t bone) = 0;
    // -1 without a kit entry.
    virtual int32_t GetBoneIndex() const = 0;
};

class IHavokSkeletonLocalFrameOnBone : public ICoreUnknown
{
public:
    // The kit entry, borrowed (no reference).
    virtual platform::anim::SAnimLocalFrameOnBone* GetHavokObject() = 0;
};
