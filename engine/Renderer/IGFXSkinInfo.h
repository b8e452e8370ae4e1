#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

class IGFXBuffer;
class IGFXMesh;
class IGFXMeshBuffer;
struct GFXInputElement;
struct GFXMatrix;

// Which bones move which vertices of a mesh, and by how much; and the
// conversions of the mesh into one that the device can blend. Every
// operation gives E_FAIL (0, or empty text) when the object holds nothing.
class IGFXSkinInfo : public ICoreUnknown
{
public:
    // A new object, one reference for the caller.
    virtual HRESULT Clone(IGFXSkinInfo** clone) = 0;
    // A mesh blended with up to maxFaceInfluences weights a vertex, split by
    // bone combination. Each out place may be null and is then not filled;
    // the objects handed out carry one reference each.
    virtual HRESULT ConvertToBlendedMesh(IGFXMesh* mesh, const uint32_t* adjacencyIn, uint32_t* adjacencyOut,
                                         uint32_t* faceRemap, IGFXMeshBuffer** vertexRemap,
                                         uint32_t* maxFaceInfluences, uint32_t* boneCombinationCount,
                                         IGFXMeshBuffer** boneCombinationTable, IGFXMesh** blendedMesh) = 0;
    // The same with a palette of paletteSize bone matrices indexed per vertex.
    virtual HRESULT ConvertToIndexedBlendedMesh(IGFXMesh* mesh, uint32_t paletteSize, const uint32_t* adjacencyIn,
                                                uint32_t* adjacencyOut, uint32_t* faceRemap,
                                                IGFXMeshBuffer** vertexRemap, uint32_t* maxFaceInfluences,
                                                uint32_t* boneCombinationCount,
                                                IGFXMeshBuffer** boneCombinationTable,
                                                IGFXMesh** blendedMesh) = 0;
    // The vertex layout of the mesh the information describes; a list ended
    // by the end element.
    virtual HRESULT SetDeclaration(const GFXInputElement* elements) = 0;
    // Into room for GFX_MAX_INPUT_ELEMENTS + 1 elements.
    virtual HRESULT GetDeclaration(GFXInputElement* elements) = 0;
    virtual HRESULT SetBoneInfluence(uint32_t bone, uint32_t count, const uint32_t* vertices,
                                     const float* weights) = 0;
    // Room for GetNumBoneInfluences(bone) entries in each array.
    virtual HRESULT GetBoneInfluence(uint32_t bone, uint32_t* vertices, float* weights) = 0;
    virtual HRESULT SetBoneVertexInfluence(uint32_t bone, uint32_t influence, float weight) = 0;
    virtual HRESULT GetBoneVertexInfluence(uint32_t bone, uint32_t influence, float* weight,
                                           uint32_t* vertex) = 0;
    virtual HRESULT SetBoneOffsetMatrix(uint32_t bone, const GFXMatrix* offset) = 0;
    // The object's own matrix; null for a bone out of range.
    virtual GFXMatrix* GetBoneOffsetMatrix(uint32_t bone) = 0;
    virtual HRESULT SetBoneName(uint32_t bone, const char* name) = 0;
    // Never null: empty text without a name or an object.
    virtual const char* GetBoneName(uint32_t bone) = 0;
    virtual HRESULT SetMinBoneInfluence(float minInfluence) = 0;
    virtual float GetMinBoneInfluence() = 0;
    virtual uint32_t GetNumBoneInfluences(uint32_t bone) = 0;
    virtual uint32_t GetNumBones() = 0;
    virtual HRESULT GetMaxFaceInfluences(IGFXBuffer* indexBuffer, uint32_t faceCount,
                                         uint32_t* maxFaceInfluences) = 0;
    virtual HRESULT GetMaxVertexInfluences(uint32_t* maxVertexInfluences) = 0;
    // Renumbers the vertices after the mesh was reordered: vertexRemap[new] = old.
    virtual HRESULT Remap(uint32_t vertexCount, const uint32_t* vertexRemap) = 0;
    // Blends source vertices into destination vertices on the CPU with one
    // matrix a bone; inverse transposes (for normals) may be null.
    virtual HRESULT UpdateSkinnedMesh(const GFXMatrix* boneTransforms, const GFXMatrix* boneInverseTransposes,
                                      const void* sourceVertices, void* destinationVertices) = 0;
};
