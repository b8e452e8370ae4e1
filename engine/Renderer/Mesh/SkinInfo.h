#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/os/HResult.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMesh;

// How the bones of a skeleton move a mesh's vertices: for each bone its
// name (the frame it follows), its offset matrix (mesh space to bone space)
// and its influences, pairs of vertex index and weight. The declaration is
// the vertex layout UpdateSkinnedMesh reads and writes.
//
// Influences come from files: every vertex index is checked against the
// vertex count and every weight against NaN; a refused call logs an
// "ERROR: " line and leaves the bone as it was.
//
// Reference counted; one thread at a time.
class CSkinInfo : public CCoreRefCount
{
public:
    // E_INVALIDARG with an "ERROR: " line for vertex or bone counts beyond
    // reason or a declaration CopyMeshDeclaration refuses. Bones start
    // unnamed, with identity offsets and no influences.
    static HRESULT Create(uint32_t vertexCount, const platform::D3DVERTEXELEMENT9* declaration, uint32_t boneCount,
                          SmartPtr<CSkinInfo>& out);
    static HRESULT CreateFVF(uint32_t vertexCount, uint32_t fvf, uint32_t boneCount, SmartPtr<CSkinInfo>& out);
    // A copy sharing nothing.
    HRESULT Clone(SmartPtr<CSkinInfo>& out) const;

    uint32_t GetNumVertices() const { return m_VertexCount; }
    uint32_t GetNumBones() const { return uint32_t(m_Bones.size()); }
    HRESULT SetDeclaration(const platform::D3DVERTEXELEMENT9* declaration);
    // With the end element.
    const std::vector<platform::D3DVERTEXELEMENT9>& GetDeclaration() const { return m_Declaration; }
    HRESULT SetFVF(uint32_t fvf);
    // 0 when no flexible vertex format gives the declaration.
    uint32_t GetFVF() const;

    // Replaces the bone's influences. count 0 clears them.
    HRESULT SetBoneInfluence(uint32_t bone, uint32_t count, const uint32_t* vertices, const float* weights);
    // 0 for a bone out of range.
    uint32_t GetNumBoneInfluences(uint32_t bone) const;
    // Into arrays of GetNumBoneInfluences entries; either may be null.
    HRESULT GetBoneInfluence(uint32_t bone, uint32_t* vertices, float* weights) const;
    HRESULT SetBoneVertexInfluence(uint32_t bone, uint32_t influence, float weight);
    HRESULT GetBoneVertexInfluence(uint32_t bone, uint32_t influence, float& weight, uint32_t& vertex) const;
    HRESULT SetBoneName(uint32_t bone, const char* name);
    // Empty text for an unnamed bone; null for a bone out of range.
    const char* GetBoneName(uint32_t bone) const;
    // 16 floats.
    HRESULT SetBoneOffsetMatrix(uint32_t bone, const float* matrix);
    // Null for a bone out of range.
    const float* GetBoneOffsetMatrix(uint32_t bone) const;
    // Weights at or below it count as no influence in the counts and the
    // blended conversions.
    HRESULT SetMinBoneInfluence(float minInfluence);
    float GetMinBoneInfluence() const { return m_MinInfluence; }

    // The most bones any one vertex has.
    HRESULT GetMaxVertexInfluences(uint32_t& out) const;
    // The most distinct bones over the three vertices of any face. E_FAIL
    // with an "ERROR: " line for an index not below the vertex count.
    HRESULT GetMaxFaceInfluences(const void* indices, bool indices32Bit, uint32_t faceCount, uint32_t& out) const;
    HRESULT GetMaxFaceInfluences(const CMesh& mesh, uint32_t& out) const;
    // After the mesh's vertices were reordered or split: vertexRemap names
    // for each of the newVertexCount vertices its old vertex (as
    // OptimizeMeshInplace gives it); a split vertex's influences go to each
    // copy. E_INVALIDARG for an old index out of range; nothing changes then.
    HRESULT Remap(uint32_t newVertexCount, const uint32_t* vertexRemap);

    // Skins on the CPU: each vertex's position (POSITION 0, three floats)
    // and normal (NORMAL 0, three floats, when the declaration has one)
    // become the weighted sum over its bones of the source transformed by
    // the bone's matrix (16 floats a bone; the normal by boneNormals when
    // given, else by the same matrix, without translation, made unit length).
    // Weights are taken as written; a vertex no bone moves and every other
    // element are copied unchanged. Source and destination hold
    // GetNumVertices vertices of the declaration and must not overlap.
    HRESULT UpdateSkinnedMesh(const float* boneTransforms, const float* boneNormals, const void* source,
                              void* destination) const;

private:
    struct SBone
    {
        std::string name;
        std::array<float, 16> offset{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::vector<uint32_t> vertices;
        std::vector<float> weights;
    };

    CSkinInfo() = default;
    // For each vertex the bones with a weight above the minimum.
    std::vector<std::vector<uint32_t>> GetVertexBones() const;

    uint32_t m_VertexCount = 0;
    uint32_t m_VertexSize = 0;
    float m_MinInfluence = 0.0f;
    std::vector<platform::D3DVERTEXELEMENT9> m_Declaration;
    std::vector<SBone> m_Bones;
};
