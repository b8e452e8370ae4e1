#pragma once

#include "engine/Animation/IMeshSection.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

#include <memory>
#include <vector>

// The wrapper of one kit mesh section: turns its kit vertex and index data
// into device buffers of the section's vertex format, built once into one
// array each and handed to draw-manager tasks that own them; picks by ray
// on a triangle list of its own; and appends other sections when sections
// of one material are merged. A section made without kit data (merging)
// makes its own kit section on the first Append and lets go of it once
// initialised: the device buffers, the triangle list and the material stay.
//
// Indices stay 16-bit where they fit: a section that indexes a vertex past
// 65,535 keeps its 32-bit list and a 32-bit device buffer.
//
// Threads: built and read on the game thread; the device buffers are filled
// on the graphics thread by the draw manager's tasks, so a drawer checks that
// they have loaded.
class CHavokMeshSection : public CCoreUnknownImpl<IMeshSection, IHavokMeshSection>
{
public:
    // Adds a kit reference to the section (null allowed: Append makes one).
    // indexFormat MESH_INDEX_FORMAT_32 asks for 32-bit device indices always.
    CHavokMeshSection(platform::anim::CAnimMeshSection* section, int32_t indexFormat);

    // Id 129 only.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    bool Initialize(bool createDeviceBuffers, bool buildTriangleList, const float* meshTransform) override;
    const CMeshMaterial* GetMaterial() const override { return m_Material.get(); }
    void SetMaterial(const CMeshMaterial* material) override;
    uint32_t GetVertexCount() const override { return m_VertexCount; }
    uint32_t GetVertexSize() const override { return m_VertexSize; }
    uint32_t GetIndexCount() const override { return m_IndexCount; }
    uint32_t GetTriangleCount() const override { return m_TriangleCount; }
    int32_t GetIndexFormat() const override;
    CVertexBufferWrapper* GetVertexBuffer() override;
    CIndexBufferWrapper* GetIndexBuffer() override;
    CInputLayoutWrapper* GetInputLayout() override;
    void GetBoundingBoxMin(float* out4) const override;
    void GetBoundingBoxMax(float* out4) const override;
    void GetTriangleIndices(uint32_t triangle, int32_t& a, int32_t& b, int32_t& c) const override;
    uint32_t GetBonesPerVertex() const override { return m_BonesPerVertex; }
    int32_t GetVertexType() const override { return m_VertexType; }
    bool IntersectRay(const float* rayPosition, const float* rayDirection, std::vector<SMeshRayHit>& hits) override;
    HRESULT Append(IMeshSection* other) override;
    void SetVertexRanges(std::vector<float> values, std::vector<float> starts) override;
    platform::anim::CAnimMeshSection* GetHavokObject() override;

    // Whether the section made its own kit data (merging).
    bool OwnsKitData() const { return m_OwnsKitData; }
    // The range value of every vertex a merged section was given; empty
    // without ranges.
    uint32_t GetVertexRangeCount() const { return uint32_t(m_RangeValues.size()); }

protected:
    ~CHavokMeshSection() override;

private:
    // The steps of Initialize, each logging its own failure.
    bool DetermineVertexType(bool hasVertexRanges);
    void TransformKitVertices(const float* meshTransform);
    bool InitializeGeometry();
    bool InitializeInputLayout();
    bool InitializeVertexBuffer();
    bool InitializeIndexBuffer();
    bool BuildTriangleList();
    bool InitializeMaterial();
    // The index at position i of the first kit index buffer, from the list
    // the section uses; -1 past it or without kit data.
    int64_t GetKitIndex(uint32_t i) const;
    // Fills the device vertices of the type from the kit vertices; false when
    // a channel the type needs is missing.
    bool FillVertices(uint8_t* vertices);

    platform::anim::CAnimMeshSection* m_Section;   // one kit reference; null once let go
    bool m_OwnsKitData = false;
    uint32_t m_VertexCount = 0;
    uint32_t m_VertexSize = 0;
    uint32_t m_IndexCount = 0;
    uint32_t m_TriangleCount = 0;
    uint32_t m_BonesPerVertex = 0;
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    int32_t m_IndexFormat;
    bool m_Uses32BitIndices = false;   // set by InitializeGeometry
    std::unique_ptr<CMeshMaterial> m_Material;
    float m_BoxMin[4] = {99999.0f, 99999.0f, 99999.0f, 1.0f};
    float m_BoxMax[4] = {-99999.0f, -99999.0f, -99999.0f, 1.0f};
    int32_t m_VertexType;
    bool m_HasTriangleList = false;
    std::vector<float> m_Triangles;    // triangle count × 3 positions of 3 floats
    std::vector<float> m_RangeValues;
    std::vector<float> m_RangeStarts;  // as long as m_RangeValues
};
