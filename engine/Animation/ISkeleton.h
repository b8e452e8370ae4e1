#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

class IAnimationHKBFileReader;
class ISkeletonLocalFrame;
class ISkeletonLocalFrameOnBone;

namespace platform::anim
{
class CAnimSkeleton;
}

// A model's skeleton: bones, their parents, the reference pose, float slots
// and the local frames fixed to bones. Every count is 0 and every parent -1
// once the skeleton has no kit skeleton (one loaded without its file
// reader forgets it after Initialize).
class ISkeleton : public ICoreUnknown
{
public:
    // Builds the local-frame wrappers; then, without a file reader, forgets
    // the kit skeleton. false when a frame wrapper cannot be made.
    virtual bool Initialize() = 0;
    virtual void ReleaseLocalFrames() = 0;
    virtual void SetName(const char* name) = 0;
    virtual const char* GetName() const = 0;
    // The kit skeleton's own name; null without one.
    virtual const char* GetSkeletonName() const = 0;
    virtual uint32_t GetBoneCount() const = 0;
    virtual uint32_t GetParentIndexCount() const = 0;
    virtual uint32_t GetReferencePoseCount() const = 0;
    virtual uint32_t GetFloatSlotCount() const = 0;
    // -1 for a bone at or past the bone count.
    virtual int16_t GetParentIndex(uint32_t bone) const = 0;
    virtual uint32_t GetLocalFrameOnBoneCount() const = 0;
    // The getters below hand out a reference for the caller; null when
    // there is none.
    virtual ISkeletonLocalFrameOnBone* FindLocalFrameOnBone(int32_t bone) = 0;
    virtual ISkeletonLocalFrameOnBone* GetLocalFrameOnBone(uint32_t index) = 0;
    virtual uint32_t GetLocalFrameCount() const = 0;
    virtual ISkeletonLocalFrame* GetLocalFrame(uint32_t index) = 0;
    // Holds the reader with a reference (null allowed).
    virtual void SetFileReader(IAnimationHKBFileReader* reader) = 0;
};

class IHavokSkeleton : public ICoreUnknown
{
public:
    // With a kit reference for the caller; null without a kit skeleton.
    virtual platform::anim::CAnimSkeleton* GetHavokObject() = 0;
};
