#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// How much a computer player gets and how cleverly it plays (XML element
// "AIDifficultyLevel", type id 161): economy, hit-point and starting-funds
// ratios, its intelligence factor and whether it casts combat spells. The
// game settings pick a level by its position in the list.
//
// Threads: filled by one loading thread, then read only.
class CAIDifficultyLevel : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIDifficultyLevel";
    static constexpr int32_t TYPE_ID = 161;

    // After the base: "DisplayName", the six ratios, then "AIFOWCheat" and
    // "AIUsesCombatMagic" (int32). 1 when read whole, 0 for a null archive
    // or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // Element names in any letter case. The two flags are 1 only for a text
    // other than "false" (any case) whose atol is not 0: "1" gives 1, "true"
    // and "FALSE" give 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // Never written back to XML.
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    // The initial values: ratios 1.0, flags 0, display name empty.
    void ClearData() override;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    float GetEconomicRatio() const { return m_EconomicRatio; }
    float GetHPRatio() const { return m_HPRatio; }
    float GetStartingFundsRatio() const { return m_StartingFundsRatio; }
    float GetSovereignPointsRatio() const { return m_SovereignPointsRatio; }
    float GetSovereignHPRatio() const { return m_SovereignHPRatio; }
    float GetIntelligenceFactor() const { return m_IntelligenceFactor; }
    int32_t GetFOWCheat() const { return m_FOWCheat; }
    int32_t GetUsesCombatMagic() const { return m_UsesCombatMagic; }

private:
    std::string m_DisplayName;
    float m_EconomicRatio = 1.0f;
    float m_HPRatio = 1.0f;
    float m_StartingFundsRatio = 1.0f;
    float m_SovereignPointsRatio = 1.0f;
    float m_SovereignHPRatio = 1.0f;
    float m_IntelligenceFactor = 1.0f;
    int32_t m_FOWCheat = 0;
    int32_t m_UsesCombatMagic = 0;
};

// The list of difficulty levels, in the order they were made. Functions
// returning a level add a reference for the caller, who releases it.
// Names are found by name hash, so letter case does not matter.
// Threads: every function locks the list.

// Null outside the list.
CAIDifficultyLevel* GetAIDifficultyLevelByIndex(int32_t index);
int32_t GetAIDifficultyLevelCount();
// Null for a null name or none.
CAIDifficultyLevel* FindAIDifficultyLevelByName(const char* name);
// The level of that name as it is, or a new one appended.
CAIDifficultyLevel* FindOrCreateAIDifficultyLevel(const char* name);
// The internal name of the level of that name (any letter case) or at the
// index; null for a null name or none. The list keeps the level, so the name
// stays valid while the definitions are loaded.
const char* FindAIDifficultyInternalName(const char* name);
const char* GetAIDifficultyInternalNameByIndex(int32_t index);
// The level's starting-funds ratio; 1 for a level the list lacks.
float GetAIDifficultyStartingGoldFactor(const char* name);
// An int32 count, then each record. 1 when written.
int SaveAIDifficultyLevels(CSaveArchive* archive);
// Appends the block's levels. 1 when read whole; 0 after an "ERROR: " line,
// nothing added.
int LoadAIDifficultyLevels(CSaveArchive* archive);
// Every level back to its initial values; the list keeps them.
void ResetAIDifficultyLevels();
// Releases every level and empties the list.
void ClearAIDifficultyLevels();

// A forwarder to the list for the definition registry.
std::unique_ptr<IDataDefTypeList> CreateAIDifficultyLevelDefList();
