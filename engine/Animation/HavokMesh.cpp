/*
 * Builds the engine's sections from a kit mesh and answers for them as a group. Initialize makes
 * and initializes the sections, gathers the texture flags from their materials and then sorts the
 * list. A merged mesh takes the other path: AddSection appends finished sections and takes their
 * flags, and SortSections is a separate call afterwards. Ray tests go to the sections, which add
 * their hits to one shared list.
 */
#include "engine/Animation/HavokMesh.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/HavokMeshSection.h"
#include "engine/Animation/IAnimationHKBFileReader.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "platform/anim/AnimScene.h"

#include <algorithm>
#include <climits>
#include <new>

namespace
{
// Whether the texture a getter hands out (with a reference) exists.
bool HasMeshTexture(CTextureWrapper* texture)
{
    if (texture == nullptr) {
        return false;
    }
    // Only the existence matters here, so the reference that came with the texture is given back
    // at once.
    texture->Release();
    return true;
}

// Sections without a material sort after every key.
int64_t GetSectionSortKey(IMeshSection& section)
{
    const CMeshMaterial* material = section.GetMaterial();
    // The key is widened to 64 bits because INT32_MAX + 1 does not fit in 32; even a key of
    // INT32_MAX still sorts before a section without a material.
    return material != nullptr ? int64_t(material->GetKey()) : int64_t(INT32_MAX) + 1;
}
} // namespace

CHavokMesh::CHavokMesh(platform::anim::CAnimMesh* mesh, int32_t indexFormat)
    : m_Mesh(platform::anim::AddAnimReference(mesh)), m_IndexFormat(indexFormat)
{
}

CHavokMesh::~CHavokMesh()
{
    ReleaseSections();
    platform::anim::RemoveAnimReference(m_Mesh);
}

bool CHavokMesh::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != ANIMIID_HAVOK_MESH) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IHavokMesh*>(this);
    AddRef();
    return true;
}

bool CHavokMesh::Initialize(bool createDeviceBuffers, bool buildTriangleLists, const float* meshTransform)
{
    if (m_Mesh == nullptr) {
        return false;
    }
    bool failed = false;
    for (platform::anim::CAnimMeshSection* kitSection : m_Mesh->sections) {
        if (kitSection == nullptr) {
            continue;
        }
        auto* section = new (std::nothrow) CHavokMeshSection(kitSection, m_IndexFormat);
        if (section == nullptr) {
            continue;
        }
        SmartPtr<IMeshSection> held(section);
        if (!section->Initialize(createDeviceBuffers, buildTriangleLists, meshTransform)) {
            if (m_FileReader) {
                EchoDebugMessage("ERROR: CHavokMesh failed to initialize mesh section for file %s",
                                 m_FileReader->GetFileName());
            } else {
                EchoDebugMessage("ERROR: CHavokMesh failed to initialize mesh section for mesh");
            }
            // One bad section does not stop the loop: the rest are still built, and the call
            // returns false at the end.
            failed = true;
        }
        // A failed section stays listed with what it built; the failure is
        // the mesh's result.
        m_Sections.push_back(held);
    }
    // A section makes its material in its last step, so one that failed earlier adds no flags here
    // and sorts to the end.
    for (const SmartPtr<IMeshSection>& section : m_Sections) {
        TakeTextureFlags(*section);
    }
    SortSections();
    return !failed;
}

void CHavokMesh::ReleaseSections()
{
    m_Sections.clear();
    // The kit reference and the texture flags stay; the list and the file reader are what is let
    // go.
    m_FileReader.Reset();
}

IMeshSection* CHavokMesh::GetSection(uint32_t index)
{
    if (index >= m_Sections.size()) {
        return nullptr;
    }
    m_Sections[index]->AddRef();
    return m_Sections[index].Get();
}

bool CHavokMesh::IntersectRay(const float* rayPosition, const float* rayDirection, std::vector<SMeshRayHit>& hits)
{
    // Sections only append to the list, so it has to be emptied here, or hits of an earlier ray
    // would count for this one.
    hits.clear();
    // Both must be missing to stop here: a merged mesh has no kit mesh but can still have sections
    // to test.
    if (m_Mesh == nullptr && m_Sections.empty()) {
        return false;
    }
    for (const SmartPtr<IMeshSection>& section : m_Sections) {
        section->IntersectRay(rayPosition, rayDirection, hits);
    }
    // The hits stand in section order, not by distance; a caller wanting the nearest has to
    // compare them.
    return !hits.empty();
}

void CHavokMesh::SetFileReader(IAnimationHKBFileReader* reader)
{
    m_FileReader = reader;
}

HRESULT CHavokMesh::AddSection(IMeshSection* section)
{
    if (section == nullptr) {
        return E_FAIL;
    }
    // The section goes to the end of the list whatever its key; the order by material returns with
    // SortSections.
    m_Sections.emplace_back(section);
    TakeTextureFlags(*section);
    return S_OK;
}

void CHavokMesh::SortSections()
{
    // The sort is stable, so sections with equal keys, and those without a material, keep the
    // order in which they were added.
    std::stable_sort(m_Sections.begin(), m_Sections.end(),
                     [](const SmartPtr<IMeshSection>& a, const SmartPtr<IMeshSection>& b) {
                         return GetSectionSortKey(*a) < GetSectionSortKey(*b);
                     });
}

void CHavokMesh::TakeTextureFlags(IMeshSection& section)
{
    const CMeshMaterial* material = section.GetMaterial();
    if (material == nullptr) {
        return;
    }
    for (uint32_t stage = 0; stage < material->GetStageCount(); ++stage) {
        // A flag can turn true here but never back to false, so one stage with the texture is
        // enough for the whole mesh.
        m_HasDiffuse = HasMeshTexture(material->GetDiffuseTexture(stage)) || m_HasDiffuse;
        m_HasSpecular = HasMeshTexture(material->GetSpecularTexture(stage)) || m_HasSpecular;
        m_HasNormal = HasMeshTexture(material->GetNormalTexture(stage)) || m_HasNormal;
    }
}
