/*
 * Adapts a CPU skin object to the engine's skin interface. Setters and queries test that a skin is
 * held and forward to it, turning a missing skin into a failure code or an empty answer. The two
 * blended conversions meet in Convert, which unwraps the engine mesh to its CPU mesh, runs the
 * mesh module's conversion and wraps the results in new reference-counted objects. Vertex
 * declarations are translated between the engine's and Direct3D's element types on the way in and
 * out. One matrix member is shared between calls and holds the last bone offset handed out.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXSkinInfo.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9GFXMesh.h"
#include "engine/Renderer/Direct3D9/D3D9GFXMeshBuffer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/MeshOptions.h"
#include "engine/Renderer/Mesh/SkinConversion.h"
#include "engine/Renderer/Mesh/SkinInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

// The bone-combination records followed by their bone ids, each record's
// boneIds pointing at its own ids inside the same block.
SmartPtr<CMeshByteBlock> MakeBoneCombinationBlock(const std::vector<SBoneCombination>& combinations)
{
    // The ids are counted first so that one allocation holds everything: the pointers stored in
    // the records could not survive the block being moved.
    size_t idCount = 0;
    for (const SBoneCombination& combination : combinations) {
        idCount += combination.BoneId.size();
    }
    // Two records with 3 and 2 bone ids take two record sizes plus 5 * 4 = 20 bytes, and the first
    // id sits right after the second record.
    const size_t recordBytes = combinations.size() * sizeof(GFXBoneCombination);
    SmartPtr<CMeshByteBlock> block(new CMeshByteBlock(recordBytes + idCount * sizeof(uint32_t)));
    if (block->GetSize() == 0) {
        return block;
    }
    auto* records = reinterpret_cast<GFXBoneCombination*>(block->GetData());
    auto* ids = reinterpret_cast<uint32_t*>(block->GetData() + recordBytes);
    for (size_t i = 0; i < combinations.size(); ++i) {
        const SBoneCombination& source = combinations[i];
        // Each record is filled as a local and copied in as bytes, because the block is raw
        // storage rather than an array of constructed records.
        GFXBoneCombination record;
        record.attribId = source.AttribId;
        record.faceStart = source.FaceStart;
        record.faceCount = source.FaceCount;
        record.vertexStart = source.VertexStart;
        record.vertexCount = source.VertexCount;
        // This is an absolute address inside the block, so it is good only while the block lives;
        // a byte copy of the table elsewhere would still point back here.
        record.boneIds = ids;
        std::copy(source.BoneId.begin(), source.BoneId.end(), ids);
        ids += source.BoneId.size();
        std::memcpy(&records[i], &record, sizeof(record));
    }
    return block;
}

// The returned buffer carries one reference for the caller to release, and holds the block itself,
// so the caller's own pointer to the block may go away.
IGFXMeshBuffer* HandOutBlock(CMeshByteBlock* block)
{
    auto* buffer = new CGFXMeshBuffer9(block);
    buffer->AddRef();
    return buffer;
}

} // namespace

CGFXSkinInfo9::CGFXSkinInfo9(CSkinInfo* skin) : m_Skin(skin) {}

CGFXSkinInfo9::~CGFXSkinInfo9() = default;

bool CGFXSkinInfo9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_SKIN_INFO9) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IGFXSkinInfo9*>(this);
    AddRef();
    return true;
}

HRESULT CGFXSkinInfo9::Clone(IGFXSkinInfo** clone)
{
    if (!m_Skin || clone == nullptr) {
        return E_FAIL;
    }
    SmartPtr<CSkinInfo> copy;
    const HRESULT result = m_Skin->Clone(copy);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CGFXSkinInfo9) Unable to clone skin info data.");
        return result;
    }
    // The new wrapper shares nothing with this object's skin pointer: it holds the copy, and the
    // reference added next belongs to the caller.
    auto* object = new CGFXSkinInfo9(copy.Get());
    object->AddRef();
    *clone = object;
    return S_OK;
}

HRESULT CGFXSkinInfo9::ConvertToBlendedMesh(IGFXMesh* mesh, const uint32_t* adjacencyIn, uint32_t* adjacencyOut,
                                            uint32_t* faceRemap, IGFXMeshBuffer** vertexRemap,
                                            uint32_t* maxFaceInfluences, uint32_t* boneCombinationCount,
                                            IGFXMeshBuffer** boneCombinationTable, IGFXMesh** blendedMesh)
{
    // Palette size has no meaning without indexed blending; Convert does not read it on this path.
    return Convert(false, mesh, 0, adjacencyIn, adjacencyOut, faceRemap, vertexRemap, maxFaceInfluences,
                   boneCombinationCount, boneCombinationTable, blendedMesh);
}

HRESULT CGFXSkinInfo9::ConvertToIndexedBlendedMesh(IGFXMesh* mesh, uint32_t paletteSize, const uint32_t* adjacencyIn,
                                                   uint32_t* adjacencyOut, uint32_t* faceRemap,
                                                   IGFXMeshBuffer** vertexRemap, uint32_t* maxFaceInfluences,
                                                   uint32_t* boneCombinationCount,
                                                   IGFXMeshBuffer** boneCombinationTable, IGFXMesh** blendedMesh)
{
    return Convert(true, mesh, paletteSize, adjacencyIn, adjacencyOut, faceRemap, vertexRemap, maxFaceInfluences,
                   boneCombinationCount, boneCombinationTable, blendedMesh);
}

// The shared body of both conversions. Every output pointer is optional, and none is written until
// the conversion has succeeded, so a failed call leaves the caller's variables as they were. The
// adjacency and face remap arrays are the caller's and must have room for all converted entries;
// the other tables come back as new objects holding a reference for the caller.
HRESULT CGFXSkinInfo9::Convert(bool indexed, IGFXMesh* mesh, uint32_t paletteSize, const uint32_t* adjacencyIn,
                               uint32_t* adjacencyOut, uint32_t* faceRemap, IGFXMeshBuffer** vertexRemap,
                               uint32_t* maxFaceInfluences, uint32_t* boneCombinationCount,
                               IGFXMeshBuffer** boneCombinationTable, IGFXMesh** blendedMesh)
{
    if (!m_Skin || mesh == nullptr) {
        return E_FAIL;
    }
    const SmartPtr<CMesh> source = GetNativeMeshOf(mesh);
    if (!source) {
        EchoDebugMessage(indexed ? "ERROR: (CGFXSkinInfo9) Unable to query main mesh interface for indexed blended "
                                   "mesh conversion."
                                 : "ERROR: (CGFXSkinInfo9) Unable to query main mesh interface for blended mesh "
                                   "conversion.");
        return E_FAIL;
    }
    SBlendedMesh converted;
    // The conversion keeps the source's index size; the result lives in
    // managed memory as an upload-when-drawn mesh.
    const HRESULT result =
        indexed ? ::ConvertToIndexedBlendedMesh(*m_Skin, *source, D3DXMESH_MANAGED, paletteSize, adjacencyIn, converted)
                : ::ConvertToBlendedMesh(*m_Skin, *source, 0, adjacencyIn, converted);
    // A conversion that reports success but gives no mesh counts as a failure too, and is returned
    // as E_FAIL since its own code would read as success.
    if (FAILED(result) || !converted.mesh) {
        EchoDebugMessage(indexed ? "ERROR: (CGFXSkinInfo9) Unable to convert a passed mesh to an indexed blended mesh."
                                 : "ERROR: (CGFXSkinInfo9) Unable to convert a passed mesh to a blended mesh.");
        return FAILED(result) ? result : E_FAIL;
    }
    if (adjacencyOut != nullptr) {
        std::copy(converted.adjacency.begin(), converted.adjacency.end(), adjacencyOut);
    }
    if (faceRemap != nullptr) {
        std::copy(converted.faceRemap.begin(), converted.faceRemap.end(), faceRemap);
    }
    if (vertexRemap != nullptr) {
        SmartPtr<CMeshByteBlock> block(new CMeshByteBlock(converted.vertexRemap.size() * sizeof(uint32_t)));
        // An empty remap still hands out a buffer object, of size zero; only the copy is skipped.
        if (block->GetSize() != 0) {
            std::memcpy(block->GetData(), converted.vertexRemap.data(), block->GetSize());
        }
        *vertexRemap = HandOutBlock(block.Get());
    }
    if (maxFaceInfluences != nullptr) {
        *maxFaceInfluences = converted.maxInfluences;
    }
    if (boneCombinationCount != nullptr) {
        *boneCombinationCount = uint32_t(converted.boneCombinations.size());
    }
    if (boneCombinationTable != nullptr) {
        *boneCombinationTable = HandOutBlock(MakeBoneCombinationBlock(converted.boneCombinations).Get());
    }
    if (blendedMesh != nullptr) {
        auto* object = new CGFXMesh9(converted.mesh.Get());
        object->AddRef();
        *blendedMesh = object;
    }
    return S_OK;
}

HRESULT CGFXSkinInfo9::SetDeclaration(const GFXInputElement* elements)
{
    if (!m_Skin) {
        return E_FAIL;
    }
    std::vector<platform::D3DVERTEXELEMENT9> declaration;
    // The skin takes Direct3D elements, so the engine's list is converted into a temporary first.
    // Either step failing gives E_FAIL, not the skin's own code.
    if (GetD3DInputLayout(&declaration, elements, -1) < 0 || FAILED(m_Skin->SetDeclaration(declaration.data()))) {
        EchoDebugMessage("ERROR: (CGFXSkinInfo9) Unable to set the skin info vertex declaration.");
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CGFXSkinInfo9::GetDeclaration(GFXInputElement* elements)
{
    if (!m_Skin || elements == nullptr) {
        return E_FAIL;
    }
    const auto& declaration = m_Skin->GetDeclaration();
    std::vector<GFXInputElement> converted;
    // The caller's array comes without a size, so it must hold GFX_MAX_INPUT_ELEMENTS + 1 entries;
    // a longer result is refused before anything is copied.
    if (GetGFXInputLayout(&converted, declaration.data(), uint32_t(declaration.size())) < 0 ||
        converted.size() > GFX_MAX_INPUT_ELEMENTS + 1) {
        EchoDebugMessage("ERROR: (CGFXSkinInfo9) Unable to get the skin info vertex declaration.");
        return E_FAIL;
    }
    std::copy(converted.begin(), converted.end(), elements);
    return S_OK;
}

HRESULT CGFXSkinInfo9::SetBoneInfluence(uint32_t bone, uint32_t count, const uint32_t* vertices,
                                        const float* weights)
{
    return m_Skin ? m_Skin->SetBoneInfluence(bone, count, vertices, weights) : E_FAIL;
}

HRESULT CGFXSkinInfo9::GetBoneInfluence(uint32_t bone, uint32_t* vertices, float* weights)
{
    return m_Skin ? m_Skin->GetBoneInfluence(bone, vertices, weights) : E_FAIL;
}

HRESULT CGFXSkinInfo9::SetBoneVertexInfluence(uint32_t bone, uint32_t influence, float weight)
{
    return m_Skin ? m_Skin->SetBoneVertexInfluence(bone, influence, weight) : E_FAIL;
}

HRESULT CGFXSkinInfo9::GetBoneVertexInfluence(uint32_t bone, uint32_t influence, float* weight, uint32_t* vertex)
{
    // The skin takes these two by reference, so they have to be tested before they are
    // dereferenced below.
    if (!m_Skin || weight == nullptr || vertex == nullptr) {
        return E_FAIL;
    }
    return m_Skin->GetBoneVertexInfluence(bone, influence, *weight, *vertex);
}

HRESULT CGFXSkinInfo9::SetBoneOffsetMatrix(uint32_t bone, const GFXMatrix* offset)
{
    if (!m_Skin || offset == nullptr) {
        return E_FAIL;
    }
    return m_Skin->SetBoneOffsetMatrix(bone, offset->m);
}

// The pointer leads to a member that the next call overwrites, whichever bone it asks for. Copy
// the matrix before asking for a second one, and do not use it after this object is gone.
GFXMatrix* CGFXSkinInfo9::GetBoneOffsetMatrix(uint32_t bone)
{
    const float* offset = m_Skin ? m_Skin->GetBoneOffsetMatrix(bone) : nullptr;
    if (offset == nullptr) {
        return nullptr;
    }
    std::memcpy(m_OffsetAnswer.m, offset, sizeof(m_OffsetAnswer.m));
    return &m_OffsetAnswer;
}

HRESULT CGFXSkinInfo9::SetBoneName(uint32_t bone, const char* name)
{
    return m_Skin ? m_Skin->SetBoneName(bone, name) : E_FAIL;
}

const char* CGFXSkinInfo9::GetBoneName(uint32_t bone)
{
    const char* name = m_Skin ? m_Skin->GetBoneName(bone) : nullptr;
    // A missing name comes back as a non-null string, so callers need no null test.
    return name != nullptr ? name : "";
}

HRESULT CGFXSkinInfo9::SetMinBoneInfluence(float minInfluence)
{
    return m_Skin ? m_Skin->SetMinBoneInfluence(minInfluence) : E_FAIL;
}

float CGFXSkinInfo9::GetMinBoneInfluence()
{
    return m_Skin ? m_Skin->GetMinBoneInfluence() : 0.0f;
}

uint32_t CGFXSkinInfo9::GetNumBoneInfluences(uint32_t bone)
{
    return m_Skin ? m_Skin->GetNumBoneInfluences(bone) : 0;
}

uint32_t CGFXSkinInfo9::GetNumBones()
{
    return m_Skin ? m_Skin->GetNumBones() : 0;
}

HRESULT CGFXSkinInfo9::GetMaxFaceInfluences(IGFXBuffer* indexBuffer, uint32_t faceCount, uint32_t* maxFaceInfluences)
{
    if (!m_Skin || indexBuffer == nullptr || maxFaceInfluences == nullptr ||
        indexBuffer->GetBufferType() != GFXBUFFER_INDEX) {
        return E_FAIL;
    }
    const uint32_t indexSize = indexBuffer->GetIndexSize();
    // Three indices a face: 100 faces at 2 bytes need 600 bytes. The product is taken in 64 bits
    // because 800,000,000 such faces need 4,800,000,000 bytes, which would wrap in 32 bits and
    // pass the test. The index size test also stops a buffer that answers zero, as a mesh data
    // buffer without a mesh does.
    if ((indexSize != 2 && indexSize != 4) || uint64_t(faceCount) * 3 * indexSize > indexBuffer->GetSize()) {
        EchoDebugMessage("ERROR: (CGFXSkinInfo9) The index buffer holds fewer than %u faces.", faceCount);
        return E_INVALIDARG;
    }
    void* indices = nullptr;
    HRESULT result = indexBuffer->Map(GFXLOCK_READ, &indices);
    if (FAILED(result)) {
        return result;
    }
    // A local takes the result so that the caller's value stays untouched on failure.
    uint32_t answer = 0;
    result = m_Skin->GetMaxFaceInfluences(indices, indexSize == 4, faceCount, answer);
    // Unmapped before the result is looked at, so a failed query does not leave the buffer locked.
    indexBuffer->Unmap();
    if (SUCCEEDED(result)) {
        *maxFaceInfluences = answer;
    }
    return result;
}

HRESULT CGFXSkinInfo9::GetMaxVertexInfluences(uint32_t* maxVertexInfluences)
{
    if (!m_Skin || maxVertexInfluences == nullptr) {
        return E_FAIL;
    }
    return m_Skin->GetMaxVertexInfluences(*maxVertexInfluences);
}

HRESULT CGFXSkinInfo9::Remap(uint32_t vertexCount, const uint32_t* vertexRemap)
{
    return m_Skin ? m_Skin->Remap(vertexCount, vertexRemap) : E_FAIL;
}

HRESULT CGFXSkinInfo9::UpdateSkinnedMesh(const GFXMatrix* boneTransforms, const GFXMatrix* boneInverseTransposes,
                                         const void* sourceVertices, void* destinationVertices)
{
    if (!m_Skin || boneTransforms == nullptr) {
        return E_FAIL;
    }
    // The skin reads the matrices as one run of floats, 16 a bone, so bone 3 starts at float 48.
    // Padding or an extra member in GFXMatrix would shift every bone after the first.
    static_assert(sizeof(GFXMatrix) == 16 * sizeof(float));
    return m_Skin->UpdateSkinnedMesh(boneTransforms[0].m,
                                     boneInverseTransposes != nullptr ? boneInverseTransposes[0].m : nullptr,
                                     sourceVertices, destinationVertices);
}

// The skin is shared, not copied: a change made through the result shows in this object as well.
SmartPtr<CSkinInfo> CGFXSkinInfo9::GetNativeSkinInfo()
{
    return m_Skin;
}
