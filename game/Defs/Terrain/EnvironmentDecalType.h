#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// One kind of ground decal of an environment (XML element
// "EnvironmentDecal", type id 29, a child of "EnvironmentType"): its texture
// or particle effect, how rare it is and the range of its size. The map
// generator scatters them over a new map. Owned by its environment type
// (one reference); freed at its last release.
//
// Threads: filled by one loading thread, then read only.
class CEnvironmentDecalType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "EnvironmentDecal";
    static constexpr int32_t TYPE_ID = 29;

    CEnvironmentDecalType();
    ~CEnvironmentDecalType() override;

    // After the base: texture, particle effect (texts); rarity, minimum and
    // maximum width, minimum and maximum depth (float32). 1 when read whole;
    // on 0 the fields are unchanged.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override { return nullptr; }
    int AddChild(CDataDefObject* child) override { return 0; }
    // "InternalName" (not forced), "Texture", "ParticleEffect" and the five
    // numbers, compared without letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override { return E_FAIL; }

    const std::string& GetTexture() const { return m_Texture; }
    const std::string& GetParticleEffect() const { return m_ParticleEffect; }
    // 0..1: the chance a try keeps the decal.
    float GetRarity() const { return m_Rarity; }
    float GetMinimumWidth() const { return m_MinimumWidth; }
    float GetMaximumWidth() const { return m_MaximumWidth; }
    float GetMinimumDepth() const { return m_MinimumDepth; }
    float GetMaximumDepth() const { return m_MaximumDepth; }

private:
    std::string m_Texture;
    std::string m_ParticleEffect;
    float m_Rarity = 1.0f;
    float m_MinimumWidth = 0.0f;
    float m_MaximumWidth = 1.0f;
    float m_MinimumDepth = 0.0f;
    float m_MaximumDepth = 1.0f;
};
