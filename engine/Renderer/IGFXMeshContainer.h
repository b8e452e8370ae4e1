#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class IGFXMesh;
class IGFXMeshBuffer;
class IGFXSkinInfo;
class IGFXTexture;
class IGFXTransformFrame;
struct GFXAttributeRange;
struct GFXMatrix;
struct GFXMeshMaterial;

// One mesh of a loaded hierarchy with its materials and, per material ID,
// three tables of textures for its users; for a skinned mesh also the skin
// information, the bone offsets, the links from each bone to its frame's
// combined matrix and the mesh converted for indexed blending. Containers of
// one frame form a chain through GetNextMeshContainer.
//
// Getters marked "borrowed" add no reference; the container keeps the
// object alive while it holds it.
class IGFXMeshContainer : public ICoreUnknown
{
public:
    // E_FAIL without the table, E_INVALIDARG for an index at or beyond its
    // count or a null texture; the table keeps a reference.
    virtual HRESULT SetTexture0(uint32_t index, IGFXTexture* texture) = 0;
    virtual HRESULT SetTexture1(uint32_t index, IGFXTexture* texture) = 0;
    virtual HRESULT SetTexture2(uint32_t index, IGFXTexture* texture) = 0;
    // Null outside the table; a reference only when asked.
    virtual IGFXTexture* GetTexture0(uint32_t index, bool addRef) = 0;
    virtual IGFXTexture* GetTexture1(uint32_t index, bool addRef) = 0;
    virtual IGFXTexture* GetTexture2(uint32_t index, bool addRef) = 0;
    // Links every bone of the skin information to the combined matrix of the
    // frame of the same name under root. S_OK without skin information;
    // E_FAIL when a bone has no frame; E_OUTOFMEMORY.
    virtual HRESULT LinkBoneMatrices(IGFXTransformFrame* root) = 0;
    virtual void SetName(const char* name) = 0;
    // Never null.
    virtual const char* GetName() const = 0;
    virtual void SetMesh(IGFXMesh* mesh) = 0;
    // With a reference for the caller.
    virtual IGFXMesh* GetMesh() = 0;
    // Copies a non-empty list; an empty one changes nothing.
    virtual void SetMaterials(const std::vector<GFXMeshMaterial>& materials) = 0;
    virtual const std::vector<GFXMeshMaterial>& GetMaterials() const = 0;
    // Null outside the list.
    virtual const char* GetMaterialName(uint32_t index) const = 0;
    // Keeps its own copy of entryCount entries (three a face).
    virtual void SetAdjacency(const uint32_t* adjacency, uint32_t entryCount) = 0;
    // Null when there is none; valid while the container lives.
    virtual const uint32_t* GetAdjacency() const = 0;
    virtual void SetSkinInfo(IGFXSkinInfo* skinInfo) = 0;
    // Borrowed.
    virtual IGFXSkinInfo* GetSkinInfo() = 0;
    virtual void SetNextMeshContainer(IGFXMeshContainer* next) = 0;
    // Borrowed.
    virtual IGFXMeshContainer* GetNextMeshContainer() = 0;
    // A copy sharing mesh, skin information, textures and next container,
    // one reference for the caller; null on failure.
    virtual IGFXMeshContainer* Clone() = 0;
    virtual void SetSkinnedMesh(IGFXMesh* mesh) = 0;
    // Borrowed.
    virtual IGFXMesh* GetSkinnedMesh() = 0;
    // Null when the index is not below both the material count and the
    // table's size.
    virtual const GFXAttributeRange* GetAttributeRange(uint32_t index) const = 0;
    // Identity when there are no offsets.
    virtual void GetBoneOffset(GFXMatrix* offset, uint32_t bone) const = 0;
    // The linked frame's combined matrix; null without links.
    virtual const GFXMatrix* GetBoneMatrixPointer(uint32_t bone) const = 0;
    // Replaces the offsets by count identity matrices; false when out of memory.
    virtual bool SetNumBoneOffsets(uint32_t count) = 0;
    // Reads the mesh's attribute table into the container.
    virtual HRESULT BuildAttributeTable() = 0;
    virtual bool HasAttributeTable() const = 0;
    // The first texture table exists and there is a material.
    virtual bool HasMaterials() const = 0;
    virtual uint32_t GetMaxFaceInfluences() const = 0;
    virtual void SetMaxFaceInfluences(uint32_t count) = 0;
    virtual uint32_t GetNumBoneCombinations() const = 0;
    virtual void SetNumBoneCombinations(uint32_t count) = 0;
    virtual uint32_t GetPaletteSize() const = 0;
    // Borrowed.
    virtual IGFXMeshBuffer* GetBoneCombinationTable() = 0;
    virtual void SetBoneCombinationTable(IGFXMeshBuffer* table) = 0;
    virtual void SetPaletteSize(uint32_t size) = 0;
    // Releases the table's textures and makes it count empty entries.
    virtual void ResizeTextureTable0(uint32_t count) = 0;
    virtual void ResizeTextureTable2(uint32_t count) = 0;
    virtual void ResizeTextureTable1(uint32_t count) = 0;
    // Ignored for a bone beyond the offsets.
    virtual void SetBoneOffset(uint32_t bone, const GFXMatrix& offset) = 0;
};
