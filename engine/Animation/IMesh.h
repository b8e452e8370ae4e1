#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class IAnimationHKBFileReader;
class IMeshSection;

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
    virtual bool Initialize(bool createDeviceBuffers, bool buildTriangleLists, const float* meshTransform) = 0;
    virtual void ReleaseSections() = 0;
    virtual uint32_t GetSectionCount() const = 0;
    // With a reference; null out of range.
    virtual IMeshSection* GetSection(uint32_t index) = 0;
    virtual int32_t GetIndexFormat() const = 0;
    virtual bool HasDiffuseTexture() const = 0;
    virtual bool HasNormalTexture() const = 0;
    virtual bool HasSpecularTexture() const = 0;
    virtual bool IntersectRay(const float* rayPosition, const float* rayDirection, std::vector<SMeshRayHit>& hits) = 0;
    virtual void SetFileReader(IAnimationHKBFileReader* reader) = 0;
    virtual HRESULT AddSection(IMeshSection* section) = 0;
    virtual void SortSections() = 0;
};
