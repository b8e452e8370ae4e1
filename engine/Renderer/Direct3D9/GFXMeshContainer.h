/*
 * Declares a chainable holder of a mesh, its materials, three texture tables and skinning data,
 * with the short accessors defined in place. GetMesh adds a reference for its caller, whereas the
 * skinned mesh, skin info, next container and bone combination table are lent without one. Sizes
 * come first: texture slots and bone offsets can be written only after the matching resize call.
 */
#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Direct3D9/IGFXMeshContainer9.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXMeshMaterial.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshBuffer.h"
#include "engine/Renderer/IGFXMeshContainer.h"
#include "engine/Renderer/IGFXSkinInfo.h"
#include "engine/Renderer/IGFXTexture.h"

#include <string>
#include <vector>

// One mesh of a loaded hierarchy with its materials, adjacency, texture
// tables and, when skinned, its bone offsets, bone links, palette and the
// mesh converted for indexed blending. Holds a reference to every object it
// keeps; the adjacency and materials are its own copies.
class CGFXMeshContainer9 : public CCoreUnknownImpl<IGFXMeshContainer, IGFXMeshContainer9>
{
public:
    CGFXMeshContainer9();
    ~CGFXMeshContainer9() override;
    // A member-wise copy would leave m_Record pointing into the source container's name and
    // adjacency; Clone is the way to duplicate one.
    CGFXMeshContainer9(const CGFXMeshContainer9&) = delete;
    CGFXMeshContainer9& operator=(const CGFXMeshContainer9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    HRESULT SetTexture0(uint32_t index, IGFXTexture* texture) override;
    HRESULT SetTexture1(uint32_t index, IGFXTexture* texture) override;
    HRESULT SetTexture2(uint32_t index, IGFXTexture* texture) override;
    IGFXTexture* GetTexture0(uint32_t index, bool addRef) override;
    IGFXTexture* GetTexture1(uint32_t index, bool addRef) override;
    IGFXTexture* GetTexture2(uint32_t index, bool addRef) override;
    HRESULT LinkBoneMatrices(IGFXTransformFrame* root) override;
    void SetName(const char* name) override;
    // The pointer lasts until the next SetName or the end of the container.
    const char* GetName() const override { return m_Name.c_str(); }
    // The attribute table, adjacency and materials stay as they were, so BuildAttributeTable has
    // to run again for the ranges to match a new mesh.
    void SetMesh(IGFXMesh* mesh) override { m_Mesh = mesh; }
    IGFXMesh* GetMesh() override;
    void SetMaterials(const std::vector<GFXMeshMaterial>& materials) override;
    const std::vector<GFXMeshMaterial>& GetMaterials() const override { return m_Materials; }
    const char* GetMaterialName(uint32_t index) const override;
    void SetAdjacency(const uint32_t* adjacency, uint32_t entryCount) override;
    const uint32_t* GetAdjacency() const override;
    // Existing bone links are kept, so LinkBoneMatrices has to run again after a change of skin
    // info.
    void SetSkinInfo(IGFXSkinInfo* skinInfo) override { m_SkinInfo = skinInfo; }
    IGFXSkinInfo* GetSkinInfo() override { return m_SkinInfo.Get(); }
    void SetNextMeshContainer(IGFXMeshContainer* next) override;
    // Code that unlinks this container while walking on must first take its own reference to the
    // result, as the destructor does.
    IGFXMeshContainer* GetNextMeshContainer() override { return m_Next.Get(); }
    IGFXMeshContainer* Clone() override;
    void SetSkinnedMesh(IGFXMesh* mesh) override { m_SkinnedMesh = mesh; }
    IGFXMesh* GetSkinnedMesh() override { return m_SkinnedMesh.Get(); }
    const GFXAttributeRange* GetAttributeRange(uint32_t index) const override;
    void GetBoneOffset(GFXMatrix* offset, uint32_t bone) const override;
    const GFXMatrix* GetBoneMatrixPointer(uint32_t bone) const override;
    bool SetNumBoneOffsets(uint32_t count) override;
    HRESULT BuildAttributeTable() override;
    bool HasAttributeTable() const override { return !m_AttributeTable.empty(); }
    // Table 0 need only be sized; its slots may still be empty. Clone relies on this test for all
    // three tables.
    bool HasMaterials() const override { return !m_Textures[0].empty() && !m_Materials.empty(); }
    uint32_t GetMaxFaceInfluences() const override { return m_MaxFaceInfluences; }
    void SetMaxFaceInfluences(uint32_t count) override { m_MaxFaceInfluences = count; }
    uint32_t GetNumBoneCombinations() const override { return m_NumBoneCombinations; }
    // BuildAttributeTable also writes this count, so a value meant to last has to be set after it.
    void SetNumBoneCombinations(uint32_t count) override { m_NumBoneCombinations = count; }
    uint32_t GetPaletteSize() const override { return m_PaletteSize; }
    IGFXMeshBuffer* GetBoneCombinationTable() override { return m_BoneCombinationTable.Get(); }
    void SetBoneCombinationTable(IGFXMeshBuffer* table) override { m_BoneCombinationTable = table; }
    void SetPaletteSize(uint32_t size) override { m_PaletteSize = size; }
    // Drops the textures already in the table, even when the count is unchanged; a count of 0
    // makes SetTexture0 fail until the next resize.
    void ResizeTextureTable0(uint32_t count) override { m_Textures[0].assign(count, nullptr); }
    void ResizeTextureTable2(uint32_t count) override { m_Textures[2].assign(count, nullptr); }
    void ResizeTextureTable1(uint32_t count) override { m_Textures[1].assign(count, nullptr); }
    void SetBoneOffset(uint32_t bone, const GFXMatrix& offset) override;
    // The record is a member, so the pointer is good for the container's life and must not be
    // freed.
    SGFXMeshContainerRecord* GetContainerRecord() override { return &m_Record; }

private:
    // The table number is not checked: it must be 0 to 2, as the numbered wrappers pass it.
    HRESULT SetTexture(uint32_t table, uint32_t index, IGFXTexture* texture);
    IGFXTexture* GetTexture(uint32_t table, uint32_t index, bool addRef);

    // Declared before m_Name, so the constructor sets the name pointer in its body, once the
    // string exists.
    SGFXMeshContainerRecord m_Record;
    std::string m_Name;
    SmartPtr<IGFXMesh> m_Mesh;
    SmartPtr<IGFXMesh> m_SkinnedMesh;
    std::vector<GFXMeshMaterial> m_Materials;
    std::vector<uint32_t> m_Adjacency;
    SmartPtr<IGFXSkinInfo> m_SkinInfo;
    SmartPtr<IGFXMeshContainer> m_Next;
    std::vector<GFXMatrix> m_BoneOffsets;
    // Not owned; indexed by the skin info's bone numbers.
    std::vector<const GFXMatrix*> m_BoneLinks;
    std::vector<GFXAttributeRange> m_AttributeTable;
    uint32_t m_PaletteSize = 0;
    uint32_t m_MaxFaceInfluences = 0;
    uint32_t m_NumBoneCombinations = 0;
    SmartPtr<IGFXMeshBuffer> m_BoneCombinationTable;
    // Indexed by material ID; what they hold is their users' choice.
    std::vector<SmartPtr<IGFXTexture>> m_Textures[3];
};
