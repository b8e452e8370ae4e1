#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXSkinInfo9.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/IGFXSkinInfo.h"

// A CPU skin information (engine/Renderer/Mesh/SkinInfo.h) behind the
// engine's interface; the blended conversions hand out new mesh and buffer
// objects.
class CGFXSkinInfo9 : public CCoreUnknownImpl<IGFXSkinInfo, IGFXSkinInfo9>
{
public:
    // skin may be null: every operation then fails.
    explicit CGFXSkinInfo9(CSkinInfo* skin);
    ~CGFXSkinInfo9() override;
    CGFXSkinInfo9(const CGFXSkinInfo9&) = delete;
    CGFXSkinInfo9& operator=(const CGFXSkinInfo9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    HRESULT Clone(IGFXSkinInfo** clone) override;
    HRESULT ConvertToBlendedMesh(IGFXMesh* mesh, const uint32_t* adjacencyIn, uint32_t* adjacencyOut,
                                 uint32_t* faceRemap, IGFXMeshBuffer** vertexRemap, uint32_t* maxFaceInfluences,
                                 uint32_t* boneCombinationCount, IGFXMeshBuffer** boneCombinationTable,
                                 IGFXMesh** blendedMesh) override;
    HRESULT ConvertToIndexedBlendedMesh(IGFXMesh* mesh, uint32_t paletteSize, const uint32_t* adjacencyIn,
                                        uint32_t* adjacencyOut, uint32_t* faceRemap, IGFXMeshBuffer** vertexRemap,
                                        uint32_t* maxFaceInfluences, uint32_t* boneCombinationCount,
                                        IGFXMeshBuffer** boneCombinationTable, IGFXMesh** blendedMesh) override;
    HRESULT SetDeclaration(const GFXInputElement* elements) override;
    HRESULT GetDeclaration(GFXInputElement* elements) override;
    HRESULT SetBoneInfluence(uint32_t bone, uint32_t count, const uint32_t* vertices, const float* weights) override;
    HRESULT GetBoneInfluence(uint32_t bone, uint32_t* vertices, float* weights) override;
    HRESULT SetBoneVertexInfluence(uint32_t bone, uint32_t influence, float weight) override;
    HRESULT GetBoneVertexInfluence(uint32_t bone, uint32_t influence, float* weight, uint32_t* vertex) override;
    HRESULT SetBoneOffsetMatrix(uint32_t bone, const GFXMatrix* offset) override;
    GFXMatrix* GetBoneOffsetMatrix(uint32_t bone) override;
    HRESULT SetBoneName(uint32_t bone, const char* name) override;
    const char* GetBoneName(uint32_t bone) override;
    HRESULT SetMinBoneInfluence(float minInfluence) override;
    float GetMinBoneInfluence() override;
    uint32_t GetNumBoneInfluences(uint32_t bone) override;
    uint32_t GetNumBones() override;
    // Reads the faces' indices through the buffer's Map, at the buffer's own
    // index size; E_INVALIDARG when the buffer holds fewer than faceCount faces.
    HRESULT GetMaxFaceInfluences(IGFXBuffer* indexBuffer, uint32_t faceCount, uint32_t* maxFaceInfluences) override;
    HRESULT GetMaxVertexInfluences(uint32_t* maxVertexInfluences) override;
    HRESULT Remap(uint32_t vertexCount, const uint32_t* vertexRemap) override;
    HRESULT UpdateSkinnedMesh(const GFXMatrix* boneTransforms, const GFXMatrix* boneInverseTransposes,
                              const void* sourceVertices, void* destinationVertices) override;
    SmartPtr<CSkinInfo> GetNativeSkinInfo() override;

private:
    HRESULT Convert(bool indexed, IGFXMesh* mesh, uint32_t paletteSize, const uint32_t* adjacencyIn,
                    uint32_t* adjacencyOut, uint32_t* faceRemap, IGFXMeshBuffer** vertexRemap,
                    uint32_t* maxFaceInfluences, uint32_t* boneCombinationCount,
                    IGFXMeshBuffer** boneCombinationTable, IGFXMesh** blendedMesh);

    SmartPtr<CSkinInfo> m_Skin;
    // GetBoneOffsetMatrix hands out a matrix of the engine's type; the CPU
    // skin keeps plain floats, so the answer is copied here and written back
    // by SetBoneOffsetMatrix.
    GFXMatrix m_OffsetAnswer;
};
