#include "engine/Animation/MeshMaterial.h"

#include "engine/Animation/MeshTexture.h"

namespace
{
CMeshTexture* GetMaterialStageTexture(const std::vector<SmartPtr<CMeshTexture>>& textures, uint32_t stage)
{
    if (stage >= textures.size() || !textures[stage]) {
        return nullptr;
    }
    CMeshTexture* texture = textures[stage].Get();
    texture->AddRef();
    return texture;
}

void SetMaterialStageTexture(std::vector<SmartPtr<CMeshTexture>>& textures, uint32_t stage, CMeshTexture* texture)
{
    if (stage < textures.size()) {
        textures[stage].Reset(texture);
    }
}
} // namespace

CMeshMaterial::CMeshMaterial() = default;

CMeshMaterial::~CMeshMaterial() = default;

void CMeshMaterial::SetColours(const SMeshColour& diffuse, const SMeshColour& specular,
                               const SMeshColour& emissive, float power)
{
    m_Diffuse = diffuse;
    m_Specular = specular;
    m_Emissive = emissive;
    m_Power = power;
}

void CMeshMaterial::SetStageCount(uint32_t count)
{
    m_DiffuseTextures.resize(count);
    m_SpecularTextures.resize(count);
    m_NormalTextures.resize(count);
}

void CMeshMaterial::SetDiffuseTexture(uint32_t stage, CMeshTexture* texture)
{
    SetMaterialStageTexture(m_DiffuseTextures, stage, texture);
}

void CMeshMaterial::SetSpecularTexture(uint32_t stage, CMeshTexture* texture)
{
    SetMaterialStageTexture(m_SpecularTextures, stage, texture);
}

void CMeshMaterial::SetNormalTexture(uint32_t stage, CMeshTexture* texture)
{
    SetMaterialStageTexture(m_NormalTextures, stage, texture);
}

CMeshTexture* CMeshMaterial::GetDiffuseTexture(uint32_t stage) const
{
    return GetMaterialStageTexture(m_DiffuseTextures, stage);
}

CMeshTexture* CMeshMaterial::GetSpecularTexture(uint32_t stage) const
{
    return GetMaterialStageTexture(m_SpecularTextures, stage);
}

CMeshTexture* CMeshMaterial::GetNormalTexture(uint32_t stage) const
{
    return GetMaterialStageTexture(m_NormalTextures, stage);
}
