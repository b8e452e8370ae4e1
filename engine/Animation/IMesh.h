#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class IAnimationHKBFileReader;
class IMeshSection;

namespace platform::anim
{
class CAnimMesh;
}

// A hit of a ray on a mesh: the point and the distance along the ray in
// units of the ray direction's length.
struct SMeshRayHit
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float distance = 0.0f;
};

// A mesh of an animation file: its sections, each drawn with one material.
class IMesh : public ICoreUnknown
{
public:
    // Wraps and initialises every kit section (meshTransform: 16 floats,
    // row vectors, or null), then sorts them by material key. false without
    // kit data or when any section failed; a failed section stays listed.
    virtual bool Initialize(bool createDeviceBuffers, bool buildTriangleLists, const float* meshTransform) = 0;
    // Also lets go of the file reader.
    virtual void ReleaseSections() = 0;
    virtual uint32_t GetSectionCount() const = 0;
    // With a reference; null out of range.
    virtual IMeshSection* GetSection(uint32_t index) = 0;
    virtual int32_t GetIndexFormat() const = 0;
    virtual bool HasDiffuseTexture() const = 0;
    virtual bool HasNormalTexture() const = 0;
    virtual bool HasSpecularTexture() const = 0;
    // Empties hits, then collects every section's; true when any was hit.
    virtual bool IntersectRay(const float* rayPosition, const float* rayDirection, std::vector<SMeshRayHit>& hits) = 0;
    // Holds the reader with a reference (null allowed).
    virtual void SetFileReader(IAnimationHKBFileReader* reader) = 0;
    // Appends the section with a reference, unsorted; E_FAIL for null.
    virtual HRESULT AddSection(IMeshSection* section) = 0;
    // Stable, by ascending material key; sections without a material last.
    virtual void SortSections() = 0;
};

// The kit-facing side of a mesh.
class IHavokMesh : public ICoreUnknown
{
public:
    // Borrowed: the mesh holds it; null for a mesh built without kit data.
    virtual platform::anim::CAnimMesh* GetHavokObject() = 0;
};
