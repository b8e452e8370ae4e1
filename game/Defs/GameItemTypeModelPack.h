#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CGameItemTypeModel;

// The look of an item on one group of unit model types (XML element
// "GameItemTypeModelPack", type id 80, a child of an art def): its models,
// icon, tint, sounds, particles, sound pack and riding animation. A pack
// that lists no model type is a default pack.
//
// Threads: filled by one loading thread, then read only.
class CGameItemTypeModelPack : public CDataDefObject
{
public:
    static constexpr const char* TAG = "GameItemTypeModelPack";
    static constexpr int32_t TYPE_ID = 80;

    // The defaults (Reset).
    CGameItemTypeModelPack();
    CGameItemTypeModelPack(const CGameItemTypeModelPack&) = delete;
    CGameItemTypeModelPack& operator=(const CGameItemTypeModelPack&) = delete;
    // Releases the models.
    ~CGameItemTypeModelPack() override;

    // The base record, the model types, the models, the icon and tints
    // (int16 each), the three sound lists, the particles and names. Load
    // appends to the lists; 1 when read whole, 0 for a null archive or a
    // short or hostile stream (the archive's error is set).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // For "GameItemTypeModel": the model of that name, with a reference.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // A model: referenced, 1; 0 otherwise.
    int AddChild(CDataDefObject* child) override;
    // A new model for "GameItemTypeModel", with a reference; null otherwise.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The tag table in the .cpp, any letter case; list tags append. Every
    // tag gives 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // Models released; texts and lists emptied; tints 255, scales 100.
    void Reset();

    // With a reference; null out of range.
    CGameItemTypeModel* GetModel(int32_t index) const;
    // Appends every model with a reference.
    void GetModels(std::vector<CGameItemTypeModel*>& out) const;
    int32_t GetModelCount() const { return int32_t(m_Models.size()); }
    // Any letter case; false for null.
    bool SupportsModelType(const char* modelType) const;
    bool IsDefaultPack() const { return m_SupportedModelTypes.empty(); }

    // One entry drawn with the game's seeded generator; the empty text for
    // an empty list.
    const char* GetRandomSFX() const;
    const char* GetRandomEquipSFX() const;
    const char* GetRandomAttackSFX() const;
    // The attack sounds themselves, for callers that draw from a generator
    // of their own.
    const std::vector<std::string>& GetAttackSFX() const { return m_AttackSFX; }
    // Null is ignored.
    void AddSFX(const char* text);
    void AddEquipSFX(const char* text);
    void AddAttackSFX(const char* text);

    const std::string& GetIconFile() const { return m_IconFile; }
    int16_t GetTintR() const { return m_TintR; }
    int16_t GetTintG() const { return m_TintG; }
    int16_t GetTintB() const { return m_TintB; }
    const std::string& GetOnHitParticleName() const { return m_OnHitParticleName; }
    const std::string& GetBattleParticle() const { return m_BattleParticle; }
    int32_t GetBattleParticleScale() const { return m_BattleParticleScale; }
    const std::string& GetMapParticle() const { return m_MapParticle; }
    int32_t GetMapParticleScale() const { return m_MapParticleScale; }
    const std::string& GetSoundPack() const { return m_SoundPack; }
    const std::string& GetMountedAnimationPack() const { return m_MountedAnimationPack; }
    const std::vector<std::string>& GetSupportedModelTypes() const { return m_SupportedModelTypes; }
    void SetOnHitParticleName(const char* text);
    void SetBattleParticle(const char* text);
    void SetSoundPack(const char* text);
    void SetMountedAnimationPack(const char* text);

private:
    std::vector<CGameItemTypeModel*> m_Models;   // one reference each
    std::string m_IconFile;
    int16_t m_TintR = 255;
    int16_t m_TintG = 255;
    int16_t m_TintB = 255;
    std::vector<std::string> m_SFX;
    std::vector<std::string> m_EquipSFX;
    std::vector<std::string> m_AttackSFX;
    std::string m_OnHitParticleName;
    std::string m_BattleParticle;
    int32_t m_BattleParticleScale = 100;   // in percent
    std::string m_MapParticle;
    int32_t m_MapParticleScale = 100;      // in percent
    std::string m_SoundPack;
    std::string m_MountedAnimationPack;
    std::vector<std::string> m_SupportedModelTypes;   // empty: a default pack
};
