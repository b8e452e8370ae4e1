#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

// One visual effect a spell plays when it lands (XML element
// "SpellDefEffect", type id 56, a child of "SpellDef"): the effect's name,
// its offset from the target, scale and delay, and whether it snaps to the
// terrain and plays on every target.
//
// Threads: filled by one loading thread, then read only.
class CSpellDefEffect : public CDataDefObject
{
public:
    static constexpr const char* TAG = "SpellDefEffect";
    static constexpr int32_t TYPE_ID = 56;

    CSpellDefEffect() = default;
    CSpellDefEffect(const CSpellDefEffect&) = delete;
    CSpellDefEffect& operator=(const CSpellDefEffect&) = delete;
    ~CSpellDefEffect() override = default;

    // After the base: int32 "SnapToTerrain", int32 "PlayOnAllTargets", text
    // "EffectName", float32 "EffectScale", "EffectDelay", then x, y, z of
    // "LocalPosition". 1 when read whole, 0 for a null archive or a short
    // stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // Exact tag compare; 0 for an empty tag or text and for other tags.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    const std::string& GetEffectName() const { return m_EffectName; }
    float GetEffectScale() const { return m_EffectScale; }
    float GetEffectDelay() const { return m_EffectDelay; }
    int32_t SnapsToTerrain() const { return m_SnapToTerrain; }
    int32_t PlaysOnAllTargets() const { return m_PlayOnAllTargets; }
    // x, y, z.
    const float* GetLocalPosition() const { return m_LocalPosition; }

private:
    std::string m_EffectName;
    float m_LocalPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_EffectScale = 1.0f;
    float m_EffectDelay = 0.0f;
    int32_t m_SnapToTerrain = 1;
    int32_t m_PlayOnAllTargets = 0;
};
