#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

// A further animated model a unit type shows beside its own (XML element
// "GfxAttachment", type id 79), a child of unit types: its model, skeleton,
// eye texture, animation pack (by internal name), light map, scale, offset
// and animation speed. The scene that builds the model reads these fields.
//
// Threads: filled by one loading thread, then read only.
class CGfxAttachment : public CDataDefObject
{
public:
    static constexpr const char* TAG = "GfxAttachment";
    static constexpr int32_t TYPE_ID = 79;

    CGfxAttachment() = default;
    ~CGfxAttachment() override;

    // The base record, the five texts (model, skeleton, eye texture,
    // animation pack, light map), then scale, offset x, y, z and animation
    // speed modifier. 1 when read whole; 0 for a null archive or a record
    // cut short, and then no field changes.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // Any letter case. 1 for the ten keys; 0 for any other (or a null key),
    // so the reader reports a misspelt field.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    const std::string& GetModelPath() const { return m_ModelPath; }
    const std::string& GetSkeletonPath() const { return m_SkeletonPath; }
    const std::string& GetEyeTexture() const { return m_EyeTexture; }
    const std::string& GetAnimationPack() const { return m_AnimationPack; }
    const std::string& GetLightMap() const { return m_LightMap; }
    float GetScale() const { return m_Scale; }
    float GetOffsetX() const { return m_OffsetX; }
    float GetOffsetY() const { return m_OffsetY; }
    float GetOffsetZ() const { return m_OffsetZ; }
    float GetAnimationSpeedModifier() const { return m_AnimationSpeedModifier; }

private:
    std::string m_ModelPath;
    std::string m_SkeletonPath;
    std::string m_EyeTexture;
    std::string m_AnimationPack;
    std::string m_LightMap;
    float m_Scale = 1.0f;
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    float m_OffsetZ = 0.0f;
    float m_AnimationSpeedModifier = 1.0f;
};
