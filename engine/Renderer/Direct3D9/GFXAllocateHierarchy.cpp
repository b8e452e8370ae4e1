/*
 * Builds and tears down the pieces of a loaded hierarchy: named transform frames, and mesh
 * containers filled with a mesh, its adjacency, texture tables, materials and skin data. A
 * container with a skin also has its mesh converted for indexed blending, and the working palette,
 * which is shared by the containers, grows to fit it. SetWorkingPalette therefore has to come
 * before CreateMeshContainer. A container that fails halfway is released, so the caller gets a
 * finished one or null.
 */
#include "engine/Renderer/Direct3D9/GFXAllocateHierarchy.h"

#include "engine/Animation/MaterialChannels.h"
#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshBuffer.h"
#include "engine/Renderer/IGFXMeshContainer.h"
#include "engine/Renderer/IGFXSkinInfo.h"
#include "engine/Renderer/IGFXTransformFrame.h"

#include <algorithm>

namespace
{

// A vertex shader's constant space holds this many bone matrices.
constexpr uint32_t MAX_CONTAINER_PALETTE = 64;

} // namespace

CGFXAllocateHierarchy9::~CGFXAllocateHierarchy9() = default;

bool CGFXAllocateHierarchy9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_ALLOCATE_HIERARCHY) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IGFXAllocateHierarchy*>(this);
    AddRef();
    return true;
}

HRESULT CGFXAllocateHierarchy9::CreateFrame(const char* name, IGFXTransformFrame** frame)
{
    if (frame == nullptr) {
        return E_INVALIDARG;
    }
    // Success without a frame counts as out of memory too, so SetName below has an object to work
    // on.
    if (FAILED(D3D9CreateTransformFrame(frame)) || *frame == nullptr) {
        EchoDebugMessage("ERROR: (CGFXAllocateHierarchy) Unable to allocate memory for a new transform frame.");
        return E_OUTOFMEMORY;
    }
    (*frame)->SetName(name);
    return S_OK;
}

HRESULT CGFXAllocateHierarchy9::CreateMeshContainer(const char* name, IGFXMesh* mesh,
                                                    const std::vector<GFXMeshMaterial>* materials,
                                                    const uint32_t* adjacency, IGFXSkinInfo* skinInfo,
                                                    IGFXMeshContainer** container)
{
    if (container == nullptr) {
        return E_INVALIDARG;
    }
    *container = nullptr;
    // Tested before the skin is looked at, so a container without a skin needs the working palette
    // as well.
    if (!m_Palette) {
        EchoDebugMessage("ERROR: (CSkinnedModelHierarchyAllocator) No working palette to make a mesh container with.");
        return E_FAIL;
    }
    IGFXMeshContainer* made = nullptr;
    if (FAILED(D3D9CreateMeshContainer(&made)) || made == nullptr) {
        EchoDebugMessage("ERROR: (CSkinnedModelHierarchyAllocator) Unable to allocate memory for a new skinned mesh "
                         "contianer.");
        return E_OUTOFMEMORY;
    }
    SmartPtr<IGFXMeshContainer> result(made);
    // The smart pointer holds its own reference, so the one from creation is dropped. From here on
    // each early return releases the container.
    made->Release();
    result->SetName(name);
    result->SetMesh(mesh);
    // Adjacency has three entries per face, one for each edge: 12 faces give 36. Without a mesh or
    // adjacency the count is 0.
    result->SetAdjacency(adjacency, mesh != nullptr && adjacency != nullptr ? mesh->GetNumFaces() * 3 : 0);
    // Material IDs start at 0, so a highest ID of 5 needs 6 entries. The clamp to -1 turns any
    // negative answer into an empty table instead of a huge unsigned size.
    const uint32_t tableSize = uint32_t(std::max<int32_t>(GetMaxMaterialID(), -1) + 1);
    result->ResizeTextureTable0(tableSize);
    result->ResizeTextureTable1(tableSize);
    result->ResizeTextureTable2(tableSize);
    if (materials != nullptr) {
        result->SetMaterials(*materials);
    }
    result->SetSkinInfo(skinInfo);
    if (skinInfo == nullptr) {
        result->BuildAttributeTable();
        *container = result.Detach();
        return S_OK;
    }
    const uint32_t bones = skinInfo->GetNumBones();
    if (!result->SetNumBoneOffsets(bones)) {
        return E_OUTOFMEMORY;
    }
    for (uint32_t bone = 0; bone < bones; ++bone) {
        // A bone without an offset matrix is passed over and keeps what SetNumBoneOffsets gave it.
        if (const GFXMatrix* offset = skinInfo->GetBoneOffsetMatrix(bone)) {
            result->SetBoneOffset(bone, *offset);
        }
    }
    // 20 bones give a palette of 20, 90 bones one of 64. The conversion below is given this size,
    // so it has to be set first.
    result->SetPaletteSize(std::min(bones, MAX_CONTAINER_PALETTE));
    if (mesh != nullptr) {
        IGFXMesh* blended = nullptr;
        IGFXMeshBuffer* combinations = nullptr;
        uint32_t maxFaceInfluences = 0;
        uint32_t combinationCount = 0;
        HRESULT converted = skinInfo->ConvertToIndexedBlendedMesh(mesh, result->GetPaletteSize(), adjacency, nullptr,
                                                                  nullptr, nullptr, &maxFaceInfluences,
                                                                  &combinationCount, &combinations, &blended);
        if (FAILED(converted)) {
            EchoDebugMessage("ERROR: (CSkinnedModelHierarchyAllocator) Unable to convert a mesh to an indexed, "
                             "blended mesh.");
            return converted;
        }
        SmartPtr<IGFXMesh> blendedHeld(blended);
        blended->Release();
        SmartPtr<IGFXMeshBuffer> combinationsHeld(combinations);
        combinations->Release();
        result->SetMaxFaceInfluences(maxFaceInfluences);
        result->SetNumBoneCombinations(combinationCount);
        result->SetBoneCombinationTable(combinations);
        // The palette only ever grows here: at 40 entries, a container that needs 64 raises it to
        // 64, and a later one that needs 20 leaves it there.
        if (m_Palette->GetSize() < result->GetPaletteSize()) {
            const HRESULT resized = m_Palette->Resize(result->GetPaletteSize());
            if (FAILED(resized)) {
                EchoDebugMessage("ERROR: (CSkinnedModelHierarchyAllocator) Unable to resize the mesh's working "
                                 "palette.");
                return resized;
            }
        }
        result->SetSkinnedMesh(blended);
        // The converted mesh replaces the source mesh set earlier, and the attribute table is
        // built after that swap.
        result->SetMesh(blended);
        result->BuildAttributeTable();
    }
    *container = result.Detach();
    return S_OK;
}

HRESULT CGFXAllocateHierarchy9::DestroyFrame(IGFXTransformFrame* frame)
{
    if (frame == nullptr) {
        return E_INVALIDARG;
    }
    const int32_t left = frame->Release();
    if (left > 0) {
        // A count above 0 means another owner still holds the frame, which is also why its name
        // can still be read after the release.
        EchoDebugMessage("LEAK: %p %s transform frame leaked; %d references.", static_cast<void*>(frame),
                         frame->GetName(), left);
    }
    return S_OK;
}

HRESULT CGFXAllocateHierarchy9::DestroyMeshContainer(IGFXMeshContainer* container)
{
    if (container == nullptr) {
        return E_INVALIDARG;
    }
    // The link is cut while this reference still keeps the container alive; after Release it may
    // be gone.
    container->SetNextMeshContainer(nullptr);
    container->Release();
    return S_OK;
}
