#pragma once

#include "engine/Animation/IMesh.h"
#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CMeshMaterial;
class CVertexBufferWrapper;

namespace platform::anim
{
class CAnimMeshSection;
}

// The device index widths a section's buffer can have.
constexpr int32_t MESH_INDEX_FORMAT_16 = 0;
constexpr int32_t MESH_INDEX_FORMAT_32 = 1;

// One drawable part of a mesh: a device vertex buffer in one of the mesh
// vertex formats (MeshVertexFormats.h), an index buffer, the input layout
// and the material, with its bounding box and, on request, a triangle list
// for picking.
class IMeshSection : public ICoreUnknown
{
public:
    // Picks the vertex format, transforms the kit vertices in place
    // (meshTransform: 16 floats, row vectors, or null), counts the indices,
    // then, with createDeviceBuffers, makes the layout and both buffers (filled
    // by draw-manager tasks) and, with buildTriangleList, the picking list;
    // then the material. false at the first step that fails (logged).
    virtual bool Initialize(bool createDeviceBuffers, bool buildTriangleList, const float* meshTransform) = 0;
    // Borrowed: the section owns it; null without one.
    virtual const CMeshMaterial* GetMaterial() const = 0;
    // Replaces the material by a copy of material (null: none).
    virtual void SetMaterial(const CMeshMaterial* material) = 0;
    virtual uint32_t GetVertexCount() const = 0;
    // Bytes of one device vertex.
    virtual uint32_t GetVertexSize() const = 0;
    virtual uint32_t GetIndexCount() const = 0;
    virtual uint32_t GetTriangleCount() const = 0;
    // MESH_INDEX_FORMAT_16 or MESH_INDEX_FORMAT_32: the width of the device
    // index buffer.
    virtual int32_t GetIndexFormat() const = 0;
    // With a reference for the caller; null before Initialize made them.
    virtual CVertexBufferWrapper* GetVertexBuffer() = 0;
    virtual CIndexBufferWrapper* GetIndexBuffer() = 0;
    virtual CInputLayoutWrapper* GetInputLayout() = 0;
    // Four floats; (99999, 99999, 99999, 1) and (-99999, -99999, -99999, 1)
    // until vertices widen them, then w is 0.
    virtual void GetBoundingBoxMin(float* out4) const = 0;
    virtual void GetBoundingBoxMax(float* out4) const = 0;
    // The triangle's three vertex indices; -1, -1, -1 for a triangle at or
    // past the count or once the kit data are gone.
    virtual void GetTriangleIndices(uint32_t triangle, int32_t& a, int32_t& b, int32_t& c) const = 0;
    // 4 for a skinned section once its vertex buffer is built, else 0.
    virtual uint32_t GetBonesPerVertex() const = 0;
    // The mesh vertex format number, MESH_VERTEX_FORMAT_UNKNOWN until known.
    virtual int32_t GetVertexType() const = 0;
    // Appends a hit for every triangle of the picking list the ray meets;
    // true when any. false without a list.
    virtual bool IntersectRay(const float* rayPosition, const float* rayDirection, std::vector<SMeshRayHit>& hits) = 0;
    // Concatenates other's vertices (position, normal, texture coordinates)
    // and indices (raised by this section's vertex count) onto this one.
    // E_INVALIDARG for null; S_OK otherwise, also when the formats do not
    // fit (logged as a warning, no vertex data copied).
    virtual HRESULT Append(IMeshSection* other) = 0;
    // Range k covers the vertices from starts[k] (truncated) up to the next
    // range's start, the first from vertex 0, the last to the vertex count;
    // each of its vertices carries values[k] (format 5). The shorter list
    // gives the count.
    virtual void SetVertexRanges(std::vector<float> values, std::vector<float> starts) = 0;
};

// The kit-facing side of a section.
class IHavokMeshSection : public ICoreUnknown
{
public:
    // With a kit reference for the caller to remove; null without kit data.
    virtual platform::anim::CAnimMeshSection* GetHavokObject() = 0;
};
