#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class CMeshTexture;

// RGBA, each 0..1.
struct SMeshColour
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// The material of one part of a model: its name, the material ID that
// shaders and game code use to recognise kinds of surfaces, its colours and
// the textures of its stages (diffuse, specular, normal map; one array each,
// indexed by stage).
//
// Threads: built on the loading thread, then read-only on any thread.
class CMeshMaterial
{
public:
    CMeshMaterial();
    ~CMeshMaterial();
    CMeshMaterial(const CMeshMaterial&) = delete;
    CMeshMaterial& operator=(const CMeshMaterial&) = delete;

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int32_t GetMaterialID() const { return m_MaterialId; }
    void SetMaterialID(int32_t id) { m_MaterialId = id; }

    const SMeshColour& GetDiffuseColour() const { return m_Diffuse; }
    const SMeshColour& GetSpecularColour() const { return m_Specular; }
    const SMeshColour& GetEmissiveColour() const { return m_Emissive; }
    float GetPower() const { return m_Power; }
    void SetColours(const SMeshColour& diffuse, const SMeshColour& specular, const SMeshColour& emissive,
                    float power);

    // Stages beyond the count hold no texture; a null texture leaves a gap.
    void SetStageCount(uint32_t count);
    uint32_t GetStageCount() const { return uint32_t(m_DiffuseTextures.size()); }
    void SetDiffuseTexture(uint32_t stage, CMeshTexture* texture);
    void SetSpecularTexture(uint32_t stage, CMeshTexture* texture);
    void SetNormalTexture(uint32_t stage, CMeshTexture* texture);

    // The texture of the stage with a reference added for the caller; null
    // for a stage at or above the count or a stage without that texture.
    CMeshTexture* GetDiffuseTexture(uint32_t stage) const;
    CMeshTexture* GetSpecularTexture(uint32_t stage) const;
    CMeshTexture* GetNormalTexture(uint32_t stage) const;

private:
    std::string m_Name;
    int32_t m_MaterialId = 0;
    SMeshColour m_Diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    SMeshColour m_Specular;
    SMeshColour m_Emissive;
    float m_Power = 0.0f;
    std::vector<SmartPtr<CMeshTexture>> m_DiffuseTextures;   // all three arrays hold the stage count
    std::vector<SmartPtr<CMeshTexture>> m_SpecularTextures;
    std::vector<SmartPtr<CMeshTexture>> m_NormalTextures;
};
