#pragma once

#include "engine/Animation/AnimationTypes.h"
#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class IAnimationHKBFileReader;
class IMesh;
class ISkeleton;

// The skin of a skinned mesh: the skeleton that moves it, the bone
// mappings and one bone-from-skin-mesh transform per bone. It keeps copies
// of the kit data, so it stays valid after the file's kit data are freed.
class IMeshBinding : public ICoreUnknown
{
public:
    // Nothing to do: the binding is complete once made. Always false.
    virtual bool Initialize() = 0;
    // With a reference for the caller; null without one.
    virtual IMesh* GetMesh() = 0;
    virtual ISkeleton* GetSkeleton() = 0;
    // Hold the new object with a reference (null allowed).
    virtual void SetMesh(IMesh* mesh) = 0;
    virtual void SetSkeleton(ISkeleton* skeleton) = 0;
    virtual uint32_t GetMappingCount() const = 0;
    // The bone indices of mapping index; empty past the count.
    virtual void GetMapping(std::vector<int16_t>& mapping, uint32_t index) const = 0;
    virtual uint32_t GetBoneFromSkinMeshTransformCount() const = 0;
    // Writes the translation and rotation of transform index (the scale
    // stays). E_INVALIDARG (logged) past the count or for a null out.
    virtual HRESULT GetBoneFromSkinMeshTransformByIndex(uint32_t index, SBoneTransform* transform) const = 0;
    // Holds the reader with a reference (null allowed).
    virtual void SetFileReader(IAnimationHKBFileReader* reader) = 0;
};

// The kit-facing side of a binding: nothing beyond its identity.
class IHavokMeshBinding : public ICoreUnknown
{
};
