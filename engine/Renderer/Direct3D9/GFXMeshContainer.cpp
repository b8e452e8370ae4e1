/*
 * Keeps one mesh with its drawing data and mirrors the name, adjacency and next link into a plain
 * record reached through GetContainerRecord. The setters of those three must refresh the record,
 * since it holds raw pointers into the container's own storage and to the next container's record.
 * For skinning, the offsets are sized and then set per bone, and LinkBoneMatrices ties bones to
 * frames by name. BuildAttributeTable copies the ranges of the current mesh, so it has to follow
 * SetMesh.
 */
#include "engine/Renderer/Direct3D9/GFXMeshContainer.h"

#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/IGFXTransformFrame.h"

namespace
{

// The native reference is dropped before returning, so the record is usable only while someone
// holds the container; SetNextMeshContainer does so through m_Next. A container without the native
// interface gives null.
SGFXMeshContainerRecord* NextRecordOf(IGFXMeshContainer* container)
{
    IGFXMeshContainer9* native = nullptr;
    if (container == nullptr ||
        !container->QueryInterface(GFXIID_MESH_CONTAINER9, reinterpret_cast<void**>(&native))) {
        return nullptr;
    }
    SGFXMeshContainerRecord* record = native->GetContainerRecord();
    native->Release();
    return record;
}

} // namespace

CGFXMeshContainer9::CGFXMeshContainer9()
{
    m_Record.name = m_Name.c_str();
}

CGFXMeshContainer9::~CGFXMeshContainer9()
{
    // A long chain this container alone holds goes one by one.
    SmartPtr<IGFXMeshContainer> next = std::move(m_Next);
    // Letting each container destroy the next would nest one destructor per link and could exhaust
    // the stack. With A, B, C chained and A dying, B's count is 1: C is taken into after, B is
    // unlinked and then freed with no successor. A container also held elsewhere ends the loop and
    // keeps its chain.
    while (next && next->GetRefCount() == 1) {
        SmartPtr<IGFXMeshContainer> after(next->GetNextMeshContainer());
        next->SetNextMeshContainer(nullptr);
        next = std::move(after);
    }
}

bool CGFXMeshContainer9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_MESH_CONTAINER9) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IGFXMeshContainer9*>(this);
    AddRef();
    return true;
}

HRESULT CGFXMeshContainer9::SetTexture(uint32_t table, uint32_t index, IGFXTexture* texture)
{
    // An unsized table is told apart from a bad index by E_FAIL. Null cannot empty a slot;
    // resizing the table does that.
    if (m_Textures[table].empty()) {
        return E_FAIL;
    }
    if (index >= m_Textures[table].size() || texture == nullptr) {
        return E_INVALIDARG;
    }
    m_Textures[table][index] = texture;
    return S_OK;
}

// With addRef false the pointer is borrowed and counts on the slot keeping its texture.
IGFXTexture* CGFXMeshContainer9::GetTexture(uint32_t table, uint32_t index, bool addRef)
{
    if (index >= m_Textures[table].size()) {
        return nullptr;
    }
    IGFXTexture* texture = m_Textures[table][index].Get();
    if (addRef && texture != nullptr) {
        texture->AddRef();
    }
    return texture;
}

HRESULT CGFXMeshContainer9::SetTexture0(uint32_t index, IGFXTexture* texture) { return SetTexture(0, index, texture); }
HRESULT CGFXMeshContainer9::SetTexture1(uint32_t index, IGFXTexture* texture) { return SetTexture(1, index, texture); }
HRESULT CGFXMeshContainer9::SetTexture2(uint32_t index, IGFXTexture* texture) { return SetTexture(2, index, texture); }
IGFXTexture* CGFXMeshContainer9::GetTexture0(uint32_t index, bool addRef) { return GetTexture(0, index, addRef); }
IGFXTexture* CGFXMeshContainer9::GetTexture1(uint32_t index, bool addRef) { return GetTexture(1, index, addRef); }
IGFXTexture* CGFXMeshContainer9::GetTexture2(uint32_t index, bool addRef) { return GetTexture(2, index, addRef); }

HRESULT CGFXMeshContainer9::LinkBoneMatrices(IGFXTransformFrame* root)
{
    if (!m_SkinInfo) {
        return S_OK;
    }
    if (root == nullptr) {
        return E_FAIL;
    }
    const uint32_t bones = m_SkinInfo->GetNumBones();
    // Links are gathered aside, so a bone without a frame leaves the earlier m_BoneLinks whole.
    std::vector<const GFXMatrix*> links(bones, nullptr);
    for (uint32_t bone = 0; bone < bones; ++bone) {
        IGFXTransformFrame* frame = root->FindFrame(m_SkinInfo->GetBoneName(bone));
        if (frame == nullptr) {
            return E_FAIL;
        }
        links[bone] = frame->GetCombinedMatrixPointer();
        // The container holds on to no frame: the hierarchy must outlive the use of the stored
        // matrix pointers.
        frame->Release();
    }
    m_BoneLinks = std::move(links);
    return S_OK;
}

void CGFXMeshContainer9::SetName(const char* name)
{
    m_Name = name != nullptr ? name : "";
    // Assigning may move the string's storage, which would leave the record's old pointer
    // dangling.
    m_Record.name = m_Name.c_str();
}

IGFXMesh* CGFXMeshContainer9::GetMesh()
{
    if (m_Mesh) {
        m_Mesh->AddRef();
    }
    return m_Mesh.Get();
}

void CGFXMeshContainer9::SetMaterials(const std::vector<GFXMeshMaterial>& materials)
{
    // An empty list is ignored and the present materials stay.
    if (!materials.empty()) {
        m_Materials = materials;
    }
}

const char* CGFXMeshContainer9::GetMaterialName(uint32_t index) const
{
    return index < m_Materials.size() ? m_Materials[index].materialName.c_str() : nullptr;
}

void CGFXMeshContainer9::SetAdjacency(const uint32_t* adjacency, uint32_t entryCount)
{
    if (adjacency == nullptr) {
        m_Adjacency.clear();
    } else {
        m_Adjacency.assign(adjacency, adjacency + entryCount);
    }
    m_Record.adjacency = GetAdjacency();
}

const uint32_t* CGFXMeshContainer9::GetAdjacency() const
{
    return m_Adjacency.empty() ? nullptr : m_Adjacency.data();
}

void CGFXMeshContainer9::SetNextMeshContainer(IGFXMeshContainer* next)
{
    m_Next = next;
    m_Record.next = NextRecordOf(next);
}

// The copy shares the meshes, skin info, textures and next container, and comes with one reference
// for the caller. Without materials or a sized table 0, none of the three texture tables is
// copied. Its record is pointed at the copy's own name and adjacency.
IGFXMeshContainer* CGFXMeshContainer9::Clone()
{
    auto* copy = new CGFXMeshContainer9();
    copy->AddRef();
    if (HasMaterials()) {
        for (int table = 0; table < 3; ++table) {
            copy->m_Textures[table] = m_Textures[table];
        }
    }
    copy->m_Materials = m_Materials;
    copy->SetName(m_Name.c_str());
    copy->m_Mesh = m_Mesh;
    copy->m_Adjacency = m_Adjacency;
    copy->m_Record.adjacency = copy->GetAdjacency();
    copy->m_SkinInfo = m_SkinInfo;
    copy->SetNextMeshContainer(m_Next.Get());
    copy->m_SkinnedMesh = m_SkinnedMesh;
    copy->m_BoneOffsets = m_BoneOffsets;
    copy->m_BoneLinks = m_BoneLinks;
    copy->m_PaletteSize = m_PaletteSize;
    copy->m_MaxFaceInfluences = m_MaxFaceInfluences;
    copy->m_NumBoneCombinations = m_NumBoneCombinations;
    copy->m_AttributeTable = m_AttributeTable;
    copy->m_BoneCombinationTable = m_BoneCombinationTable;
    return copy;
}

const GFXAttributeRange* CGFXMeshContainer9::GetAttributeRange(uint32_t index) const
{
    // Both bounds apply: with 2 materials and 3 ranges, index 2 gives null.
    if (index >= m_Materials.size() || index >= m_AttributeTable.size()) {
        return nullptr;
    }
    return &m_AttributeTable[index];
}

void CGFXMeshContainer9::GetBoneOffset(GFXMatrix* offset, uint32_t bone) const
{
    if (offset != nullptr) {
        *offset = bone < m_BoneOffsets.size() ? m_BoneOffsets[bone] : GFXMatrix{};
    }
}

const GFXMatrix* CGFXMeshContainer9::GetBoneMatrixPointer(uint32_t bone) const
{
    return bone < m_BoneLinks.size() ? m_BoneLinks[bone] : nullptr;
}

bool CGFXMeshContainer9::SetNumBoneOffsets(uint32_t count)
{
    // Offsets set earlier are reset too, so sizing comes before SetBoneOffset, which ignores bones
    // past the end.
    m_BoneOffsets.assign(count, GFXMatrix{});
    return true;
}

HRESULT CGFXMeshContainer9::BuildAttributeTable()
{
    if (!m_Mesh) {
        return E_FAIL;
    }
    uint32_t count = 0;
    // The null table asks for the count alone; the second call fills the storage. The old table is
    // replaced only once both have succeeded.
    HRESULT result = m_Mesh->GetAttributeTable(nullptr, &count);
    if (FAILED(result)) {
        return result;
    }
    std::vector<GFXAttributeRange> table(count);
    if (count != 0) {
        result = m_Mesh->GetAttributeTable(table.data(), &count);
        if (FAILED(result)) {
            return result;
        }
        table.resize(count);
    }
    m_AttributeTable = std::move(table);
    m_NumBoneCombinations = uint32_t(m_AttributeTable.size());
    return S_OK;
}

void CGFXMeshContainer9::SetBoneOffset(uint32_t bone, const GFXMatrix& offset)
{
    if (bone < m_BoneOffsets.size()) {
        m_BoneOffsets[bone] = offset;
    }
}
