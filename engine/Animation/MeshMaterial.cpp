/*
 * Builds a tree of mesh materials from an animation file's material tree and answers questions
 * about it. Construction lays out names, colours and children, then derives file names and takes
 * textures, then settles the material IDs, and last hashes ID, file names and child keys into one
 * key. The texture and ID steps walk children and sub-records paired by position. The stage
 * getters look a stage up by number and give null or an empty string when it does not exist.
 */
#include "engine/Animation/MeshMaterial.h"

#include "engine/Animation/MaterialChannels.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/PathParts.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "platform/anim/AnimScene.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <strings.h>

namespace
{
// The attribute the modelling tool stores a material's kind under.
const char* const MESH_MATERIAL_ID_ATTRIBUTE = "Tellmar3DMaterialID";

// The file name getters return references, so they need a string that outlives the call when there
// is no stage.
const std::string& EmptyMeshMaterialName()
{
    static const std::string empty;
    return empty;
}

std::string ToUpperMeshMaterialName(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

// The diffuse file with suffix put before its extension, in its own folder.
std::string DeriveMeshTextureName(const std::string& diffuse, const char* suffix)
{
    const SPathParts parts = SplitPath(diffuse);
    return parts.drive + parts.folder + parts.name + suffix + parts.extension;
}

// The file name and extension of a path, joined by a dot: the extension
// keeps its own, so unit.png gives "unit..png" and an empty path ".".
std::string MeshTextureKeyPart(const std::string& path)
{
    const SPathParts parts = SplitPath(path);
    return parts.name + "." + parts.extension;
}

CTextureWrapper* HandOutMeshTexture(const SmartPtr<CTextureWrapper>& texture)
{
    if (!texture) {
        return nullptr;
    }
    // The material keeps its own reference; the added one belongs to the caller, who has to
    // release it.
    texture->AddRef();
    return texture.Get();
}

SmartPtr<CTextureWrapper> TakeMeshTexture(CResourceManager* resources, const std::string& name)
{
    SmartPtr<CTextureWrapper> texture;
    // A stage without a file has empty names, so nothing is requested for it and the pointer stays
    // null.
    if (resources != nullptr && !name.empty()) {
        // Made on a miss and loaded by a task later; the existence check
        // logs a file that is indexed but gone.
        texture.Attach(resources->GetTexture(name.c_str(), true, true, true, 1, false));
    }
    return texture;
}

SMeshColour ToMeshColour(const platform::anim::SAnimVector4& rgba)
{
    return SMeshColour{rgba.x, rgba.y, rgba.z, rgba.w};
}

// The record's sub-materials that exist, in order: one child each.
std::vector<const platform::anim::CAnimMaterial*> GetMeshSubMaterials(const platform::anim::CAnimMaterial& source)
{
    // The steps that pair children with records all use this filtered list, so positions agree: a
    // record holding A, null, B has the children A and B, and B is index 1 in both.
    std::vector<const platform::anim::CAnimMaterial*> subs;
    for (const platform::anim::CAnimMaterial* sub : source.subMaterials) {
        if (sub != nullptr) {
            subs.push_back(sub);
        }
    }
    return subs;
}
} // namespace

CMeshMaterial::CMeshMaterial() = default;

CMeshMaterial::CMeshMaterial(const platform::anim::CAnimMaterial& source)
{
    // Has to come first: it makes the children that the later steps walk and sets the name the ID
    // lookup falls back on.
    TakeShape(source);
    // Each step walks the children with their own records: one pass builds
    // the whole tree.
    InitTextures(source);
    InitMaterialIDs(&source);
    // Comes last, because the key is hashed from the ID and the stages' file names.
    ComputeKey();
}

// The initialiser list leaves out m_Children because a unique_ptr cannot be copied; the body
// clones each child through this same constructor, and with it the tree below. ID and key are
// carried over, not worked out again.
CMeshMaterial::CMeshMaterial(const CMeshMaterial& other)
    : m_Stages(other.m_Stages), m_MaterialId(other.m_MaterialId), m_Key(other.m_Key), m_Ambient(other.m_Ambient),
      m_Diffuse(other.m_Diffuse), m_Emissive(other.m_Emissive), m_Specular(other.m_Specular), m_Name(other.m_Name)
{
    m_Children.reserve(other.m_Children.size());
    for (const std::unique_ptr<CMeshMaterial>& child : other.m_Children) {
        m_Children.push_back(std::make_unique<CMeshMaterial>(*child));
    }
}

CMeshMaterial::~CMeshMaterial() = default;

CTextureWrapper* CMeshMaterial::GetDiffuseTexture(uint32_t stage) const
{
    const SStage* found = FindStage(stage);
    return found != nullptr ? HandOutMeshTexture(found->diffuse) : nullptr;
}

CTextureWrapper* CMeshMaterial::GetSpecularTexture(uint32_t stage) const
{
    const SStage* found = FindStage(stage);
    return found != nullptr ? HandOutMeshTexture(found->specular) : nullptr;
}

CTextureWrapper* CMeshMaterial::GetNormalTexture(uint32_t stage) const
{
    const SStage* found = FindStage(stage);
    return found != nullptr ? HandOutMeshTexture(found->normal) : nullptr;
}

const std::string& CMeshMaterial::GetDiffuseFileName(uint32_t stage) const
{
    const SStage* found = FindStage(stage);
    return found != nullptr ? found->diffuseName : EmptyMeshMaterialName();
}

const std::string& CMeshMaterial::GetSpecularFileName(uint32_t stage) const
{
    const SStage* found = FindStage(stage);
    return found != nullptr ? found->specularName : EmptyMeshMaterialName();
}

const std::string& CMeshMaterial::GetNormalFileName(uint32_t stage) const
{
    const SStage* found = FindStage(stage);
    return found != nullptr ? found->normalName : EmptyMeshMaterialName();
}

const CMeshMaterial* CMeshMaterial::GetChild(size_t index) const
{
    return index < m_Children.size() ? m_Children[index].get() : nullptr;
}

void CMeshMaterial::InitTextureFileNames(const platform::anim::CAnimMaterial& source)
{
    // Replaces every stage, so textures held from an earlier call go too. A stage skipped below
    // keeps its place with empty names.
    m_Stages.assign(source.stages.size(), SStage());
    for (size_t i = 0; i < m_Stages.size(); ++i) {
        const platform::anim::CAnimTextureFile* texture = source.stages[i].texture;
        if (texture == nullptr || texture->filename.empty()) {
            continue;
        }
        SStage& stage = m_Stages[i];
        stage.diffuseName = texture->filename;
        stage.specularName = DeriveMeshTextureName(texture->filename, "_s");
        stage.normalName = DeriveMeshTextureName(texture->filename, "_n");
    }
}

int CMeshMaterial::InitTextures(const platform::anim::CAnimMaterial& source)
{
    CResourceManagerRef guard;
    // Runs even without a manager, because the file names it sets go into the key.
    TakeTextures(source, guard.Get());
    if (guard.Get() == nullptr) {
        EchoDebugMessage("WARNING: CMeshMaterial::InitTextures: no resource manager, the textures of material '%s' "
                         "stay unloaded",
                         m_Name.c_str());
        return 0;
    }
    return 1;
}

void CMeshMaterial::TakeTextures(const platform::anim::CAnimMaterial& source, CResourceManager* resources)
{
    // Names first: this call resets the stages, and the loop below asks for textures by the names
    // it leaves.
    InitTextureFileNames(source);
    for (SStage& stage : m_Stages) {
        stage.diffuse = TakeMeshTexture(resources, stage.diffuseName);
        stage.specular = TakeMeshTexture(resources, stage.specularName);
        stage.normal = TakeMeshTexture(resources, stage.normalName);
    }
    // Each child keeps the textures of its own sub-material: a sub-material
    // is drawn with what its record names.
    const std::vector<const platform::anim::CAnimMaterial*> subs = GetMeshSubMaterials(source);
    // On a repeated call the record may have a different number of sub-materials; children beyond
    // its end keep the textures they had.
    const size_t children = std::min(m_Children.size(), subs.size());
    for (size_t i = 0; i < children; ++i) {
        m_Children[i]->TakeTextures(*subs[i], resources);
    }
}

int CMeshMaterial::InitMaterialIDs(const platform::anim::CAnimMaterial* source)
{
    // A null record leaves the ID from an earlier call untouched.
    if (source == nullptr) {
        return 0;
    }
    // -1 stands for no ID yet and decides below whether the channel table is asked.
    m_MaterialId = -1;
    std::string lookupName = m_Name;
    bool found = false;
    for (const platform::anim::SAnimAttributeGroup& group : source->attributeGroups) {
        // Only the first attribute of that name in a group counts; when it has no value, the whole
        // group is passed over.
        const auto attribute = std::find_if(
            group.attributes.begin(), group.attributes.end(), [](const platform::anim::SAnimAttribute& a) {
                return strcasecmp(a.name.c_str(), MESH_MATERIAL_ID_ATTRIBUTE) == 0;
            });
        if (attribute == group.attributes.end() || attribute->values.empty()) {
            continue;
        }
        const int32_t value = attribute->values.front();
        if (attribute->kind == platform::anim::ANIM_ATTRIBUTE_INT) {
            // An integer of -1 ends the scan as well but reads as no ID, so the channel table is
            // asked after all.
            m_MaterialId = value;
            found = true;
        } else if (attribute->kind == platform::anim::ANIM_ATTRIBUTE_ENUM) {
            // Example: value 4 without a table sets the ID to 4. A later integer 7 replaces it,
            // but a later enumeration with a table only ends the scan, since the name lookup below
            // runs only while the ID is -1.
            if (!attribute->hasEnumTable) {
                // A later group may still name the kind.
                m_MaterialId = value;
                continue;
            }
            // The value only selects the item: value 2 with an item 2 named SKIN makes SKIN the
            // name to look up, and 2 itself does not become the ID.
            const auto item = std::find_if(attribute->enumItems.begin(), attribute->enumItems.end(),
                                           [value](const platform::anim::SAnimEnumItem& i) {
                                               return i.value == value;
                                           });
            if (item != attribute->enumItems.end()) {
                lookupName = item->name;
            }
            found = true;
        }
        if (found) {
            break;
        }
    }
    if (m_MaterialId == -1) {
        // The leading :: is needed, because inside the class the plain name means the member
        // getter, which takes no argument.
        m_MaterialId = ::GetMaterialID(lookupName.c_str());
    }
    // The table answers an unknown name with its default, so -1 is left here only when the
    // matching entry or the default is itself -1.
    if (m_MaterialId == -1) {
        if (source->attributeGroups.empty()) {
            EchoDebugMessage("WARNING: InitMaterialIDs could not find material ID for material '%s'.  No attributes "
                             "have been applied to this material in the modelling program.  Please add the material "
                             "name attribute.",
                             lookupName.c_str());
        } else {
            EchoDebugMessage("WARNING: InitMaterialIDs could not find material ID for material '%s'",
                             lookupName.c_str());
        }
    }
    int result = 1;
    const std::vector<const platform::anim::CAnimMaterial*> subs = GetMeshSubMaterials(*source);
    const size_t children = std::min(m_Children.size(), subs.size());
    for (size_t i = 0; i < children; ++i) {
        if (m_Children[i]->InitMaterialIDs(subs[i]) == 0) {
            result = 0;
        }
    }
    return result;
}

// With ID 3, no children and one stage gfx/unit.png, the hashed text is
// 3_unit..pngunit_s..pngunit_n..png. A stage without a file still adds three dots, so the number
// of stages counts too. Colours and the material's own name are left out, so materials differing
// only in those share a key.
void CMeshMaterial::ComputeKey()
{
    // The longest ID takes 11 characters, and the underscore and the terminating zero make 13.
    char number[24];
    std::snprintf(number, sizeof(number), "%" PRId32 "_", m_MaterialId);
    std::string text = number;
    for (const SStage& stage : m_Stages) {
        text += MeshTextureKeyPart(stage.diffuseName);
        text += MeshTextureKeyPart(stage.specularName);
        text += MeshTextureKeyPart(stage.normalName);
    }
    for (const std::unique_ptr<CMeshMaterial>& child : m_Children) {
        child->ComputeKey();
        std::snprintf(number, sizeof(number), "_%" PRId32, child->m_Key);
        text += number;
    }
    m_Key = int32_t(HashName(text.c_str()));
}

void CMeshMaterial::TakeShape(const platform::anim::CAnimMaterial& source)
{
    m_Ambient = ToMeshColour(source.ambientColor);
    m_Diffuse = ToMeshColour(source.diffuseColor);
    m_Emissive = ToMeshColour(source.emissiveColor);
    m_Specular = ToMeshColour(source.specularColor);
    m_Name = ToUpperMeshMaterialName(source.name);
    m_Children.clear();
    for (const platform::anim::CAnimMaterial* sub : GetMeshSubMaterials(source)) {
        // Children are made empty and not through the constructor that takes a record: that one
        // would take textures and IDs for each subtree, and the root's own pass would then do it
        // again.
        m_Children.push_back(std::make_unique<CMeshMaterial>());
        m_Children.back()->TakeShape(*sub);
    }
}

// The pointer refers into m_Stages and is good only until the stages are assigned again.
const CMeshMaterial::SStage* CMeshMaterial::FindStage(uint32_t stage) const
{
    return stage < m_Stages.size() ? &m_Stages[stage] : nullptr;
}
