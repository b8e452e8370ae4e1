#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

class IAnimationHKBFileReader;
class IMesh;

namespace platform::anim
{
class CAnimBoneAttachment;
}

// An object fixed to a bone of a skeleton. Without a kit attachment the
// names are null, the bone -1 and the matrix the identity.
class IBoneAttachment : public ICoreUnknown
{
public:
    // Answers true.
    virtual bool Initialize() = 0;
    // Sixteen floats in the engine's row layout (translation in the fourth row).
    virtual void GetBoneFromAttachment(float* out16) const = 0;
    virtual const char* GetName() const = 0;
    virtual int16_t GetBoneIndex() const = 0;
    virtual const char* GetOriginalSkeletonName() const = 0;
    // With a reference; null when the attachment is no mesh.
    virtual IMesh* GetMesh() = 0;
    virtual void SetFileReader(IAnimationHKBFileReader* reader) = 0;
};

class IHavokBoneAttachment : public ICoreUnknown
{
public:
    // With a kit reference for the caller; null without one.
    virtual platform::anim::CAnimBoneAttachment* GetHavokObject() = 0;
};
