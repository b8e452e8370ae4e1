#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CResourceManager;
class CTextureWrapper;

namespace platform::anim
{
class CAnimMaterial;
}

// RGBA, each 0..1.
struct SMeshColour
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// The material of one mesh section, made from the animation file's material
// record (the kit's, read only while the material is built): its name in upper case, its colours, the diffuse, specular and
// normal textures of every stage (the specular and normal file names derived
// from the diffuse one: gfx/unit.png gives gfx/unit_s.png and
// gfx/unit_n.png), the material ID that shaders and game code recognise
// kinds of surfaces by (from the record's "Tellmar3DMaterialID" attribute,
// else from the material-channel table by name, MaterialChannels.h), and a
// key shared by materials that look the same, so that sections can be
// grouped and merged. One child a sub-material, each built from its own
// record.
//
// Threads: built and copied on the loading thread, then read-only on any
// thread.
class CMeshMaterial
{
public:
    // No stage, no child, ID and key -1, colours zero.
    CMeshMaterial();
    explicit CMeshMaterial(const platform::anim::CAnimMaterial& source);
    // A deep copy: the children are copied, the textures shared.
    CMeshMaterial(const CMeshMaterial& other);
    CMeshMaterial& operator=(const CMeshMaterial&) = delete;
    ~CMeshMaterial();

    const std::string& GetName() const { return m_Name; }
    // -1 when neither the record nor the channel table gave one.
    int32_t GetMaterialID() const { return m_MaterialId; }
    // HashName of the ID, the stages' file names without folders and the
    // children's keys: materials of the same ID and the same texture file
    // names in any folders share it. -1 until computed.
    int32_t GetKey() const { return m_Key; }

    const SMeshColour& GetAmbientColour() const { return m_Ambient; }
    const SMeshColour& GetDiffuseColour() const { return m_Diffuse; }
    const SMeshColour& GetEmissiveColour() const { return m_Emissive; }
    const SMeshColour& GetSpecularColour() const { return m_Specular; }

    uint32_t GetStageCount() const { return uint32_t(m_Stages.size()); }
    // The texture of the stage with a reference added for the caller; null
    // for a stage at or above the count or a stage without that texture.
    CTextureWrapper* GetDiffuseTexture(uint32_t stage) const;
    CTextureWrapper* GetSpecularTexture(uint32_t stage) const;
    CTextureWrapper* GetNormalTexture(uint32_t stage) const;
    // Empty for a stage at or above the count or one without a texture file.
    const std::string& GetDiffuseFileName(uint32_t stage) const;
    const std::string& GetSpecularFileName(uint32_t stage) const;
    const std::string& GetNormalFileName(uint32_t stage) const;

    size_t GetChildCount() const { return m_Children.size(); }
    // Borrowed; owned by this material. Null past the count.
    const CMeshMaterial* GetChild(size_t index) const;

    // The steps of construction, each callable again with a record.
    //
    // The three file names of every stage of the record; stages without a
    // texture file keep empty names.
    void InitTextureFileNames(const platform::anim::CAnimMaterial& source);
    // The stage count and file names from the record, then the textures of
    // every name from the resource manager (made on a miss, loaded later; a
    // file the index does not know leaves a null texture), then the
    // children's from their own sub-materials. 0 without a resource
    // manager (names set, no texture; logged), else 1.
    int InitTextures(const platform::anim::CAnimMaterial& source);
    // The groups' "Tellmar3DMaterialID" attributes (name in any case) with a
    // value, in order: an integer gives the ID and ends the scan; an
    // enumeration with a table ends it too, its item for the value naming
    // the channel to look up (a value the table lacks leaves the material's
    // name); one without a table gives its value and the scan goes on.
    // Without an ID so far, the channel table's ID for the name; a material
    // still without one logs a warning and keeps -1. Then the children's
    // from their own sub-materials. 0 for a null record or when a child
    // returns 0, else 1 (also when the ID stays -1).
    int InitMaterialIDs(const platform::anim::CAnimMaterial* source);
    // The children's keys first, then this one's.
    void ComputeKey();

private:
    struct SStage
    {
        std::string diffuseName;
        std::string specularName;
        std::string normalName;
        SmartPtr<CTextureWrapper> diffuse;
        SmartPtr<CTextureWrapper> specular;
        SmartPtr<CTextureWrapper> normal;
    };

    // Colours, name and the tree of children, without stages or IDs.
    void TakeShape(const platform::anim::CAnimMaterial& source);
    const SStage* FindStage(uint32_t stage) const;
    // Texts and textures of the stages and children, under the resource
    // manager when there is one.
    void TakeTextures(const platform::anim::CAnimMaterial& source, CResourceManager* resources);

    std::vector<SStage> m_Stages;   // one a stage of the record
    // One a sub-material, in the record's order (a null entry of a record
    // made in code has none).
    std::vector<std::unique_ptr<CMeshMaterial>> m_Children;
    int32_t m_MaterialId = -1;
    int32_t m_Key = -1;
    SMeshColour m_Ambient;
    SMeshColour m_Diffuse;
    SMeshColour m_Emissive;
    SMeshColour m_Specular;
    std::string m_Name;   // upper case
};
