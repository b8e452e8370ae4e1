#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CSaveArchive;

// A people that a player can lead or meet (XML element "RaceConfig", type
// id 34): its names, kind, allegiance, the unit types it uses, its starting
// units and its city names. Every faction sits in the faction list
// (FactionConfigList.h), which also sorts the factions by kind once loaded.
//
// The fields the game reads so far are kept as values; the other texts of a
// faction element that name known fields (colours, styles, techs, spells,
// random appearance lists, ...) are kept as (tag, text) pairs in document
// order so that the binary image carries them until their readers exist. A
// tag that names no field at all is an ability value, and ability values
// whose name is no player ability type are purged at the end of loading.
//
// Threads: filled by one loading thread, then read only.
class CFactionConfig : public CDataDefObject
{
public:
    static constexpr const char* TAG = "RaceConfig";
    static constexpr int32_t TYPE_ID = 34;

    // Faction kinds ("FactionType").
    static constexpr int32_t KIND_STANDARD = 0;
    static constexpr int32_t KIND_MINOR = 1;
    static constexpr int32_t KIND_CREATURE = 2;
    static constexpr int32_t KIND_CHAMP_NPC = 3;
    static constexpr int32_t KIND_SPECIAL = 4;
    static constexpr int32_t NUM_KINDS = 5;

    // Empty lists, then ResetToDefaults.
    CFactionConfig();
    // A copy of every field but the starting relations; the caller gives it
    // its own internal name and list index.
    CFactionConfig(const CFactionConfig& other);
    CFactionConfig& operator=(const CFactionConfig&) = delete;
    ~CFactionConfig() override;

    // After the base: the kept values, lists and pairs (see the .cpp). 1 when
    // read whole; 0 for a null archive or a short or hostile stream (the
    // archive's error is set; the faction is then unusable).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // A faction has no child definitions.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // Every tag is taken (1), known or not; tags compare ignoring case.
    int SetField(const char* name, const char* value) override;
    // Purges ability values that no player ability type declares, fills the
    // types' non-zero defaults (FillDefaultAbilityValues), then Validate.
    // Always 1.
    int OnEndLoadData() override;
    // Not written as XML here: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    // The framework's clearing runs ResetToDefaults.
    void ClearData() override;

    // Before a further element of the same name is applied: the worker names
    // are overwritten from the first; a customised faction starts again.
    void PrepareForReload();
    // Every field to its default, except the leader name, the chosen ability
    // options and the kept pairs of the random appearance lists.
    void ResetToDefaults();
    // Logs, with "WARNING: ", each unit type name of a standard or special
    // faction that names no unit type; the names are kept.
    void Validate() const;

    // ---- Setters used by the tag reader ----
    // A null text logs "WARNING: Failed to set allegiance for faction %s" and
    // keeps the old text; the index is recomputed either way.
    void SetAllegiance(const char* text);
    void SetFactionKindFromText(const char* text);
    // Kinds of 5 and more (unsigned) are ignored.
    void SetFactionKind(int32_t kind);
    void SetAlignment(const char* text);
    void AddCityName(const char* name);
    void AddCapitalName(const char* name);
    // Not added again when an equal name (exact) is listed.
    void AddStartingUnitType(const char* name);
    // An empty name is ignored; overwrites from the worker-name cursor.
    void AddWorkerName(const char* name);
    void SetAbilityValue(const char* name, float value);

    // ---- Queries ----
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetShortName() const { return m_ShortName; }
    const std::string& GetLeaderName() const { return m_LeaderName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetAIPersonality() const { return m_AIPersonality; }
    int32_t GetFactionKind() const { return m_FactionKind; }
    bool IsMajorFaction() const { return m_FactionKind == KIND_STANDARD; }
    bool IsMinorFaction() const { return m_FactionKind == KIND_MINOR; }
    bool IsChampNPCFaction() const { return m_FactionKind == KIND_CHAMP_NPC; }
    const std::string& GetAllegianceText() const { return m_Allegiance; }
    // 0 Kingdom, 1 Empire, -1 none.
    int32_t GetAllegiance() const { return m_AllegianceIndex; }
    bool IsKingdom() const { return m_AllegianceIndex == 0; }
    bool IsEmpire() const { return m_AllegianceIndex == 1; }
    const std::string& GetAlignmentText() const { return m_Alignment; }
    // "Good" 100, "Evil" -100, else 0.
    int32_t GetAlignmentValue() const { return m_AlignmentValue; }
    int32_t IsCustom() const { return m_IsCustom; }
    const std::string& GetOriginalFaction() const { return m_OriginalFaction; }
    int32_t GetEntityID() const { return m_EntityID; }
    int32_t GetHideInSetupLists() const { return m_HideInSetupLists; }
    const std::string& GetRaceInternalName() const { return m_RaceInternalName; }
    const std::string& GetRaceClassification() const { return m_RaceClassification; }

    const std::string& GetSovereignUnitType() const { return m_SovereignUnitType; }
    const std::string& GetMaleUnitType() const { return m_MaleUnitType; }
    const std::string& GetFemaleUnitType() const { return m_FemaleUnitType; }
    const std::string& GetGenericMaleUnitType() const { return m_GenericMaleUnitType; }
    const std::string& GetGenericFemaleUnitType() const { return m_GenericFemaleUnitType; }
    const std::string& GetGenericOtherUnitType() const { return m_GenericOtherUnitType; }
    const std::string& GetTraderUnitType() const { return m_TraderUnitType; }
    const std::string& GetSageUnitType() const { return m_SageUnitType; }
    const std::string& GetShopkeeperUnitType() const { return m_ShopkeeperUnitType; }
    const std::string& GetAccompanyUnitTypeOne() const { return m_AccompanyUnitTypeOne; }
    const std::string& GetAccompanyUnitTypeTwo() const { return m_AccompanyUnitTypeTwo; }

    int32_t GetStartingUnitTypeCount() const { return int32_t(m_StartingUnitTypes.size()); }
    // Null outside the list.
    const char* GetStartingUnitType(int32_t index) const;
    // Exact comparison; false for null.
    bool HasStartingUnitType(const char* name) const;

    // Capital names first, in the order "Capital" and "City" put them.
    const std::vector<std::string>& GetCityNames() const { return m_CityNames; }
    const std::vector<std::string>& GetWorkerNames() const { return m_WorkerNames; }
    const std::string& GetCapitalHubType() const { return m_CapitalHubType; }
    const std::string& GetDefaultCityWallSet() const { return m_DefaultCityWallSet; }
    const std::string& GetPreferredLogoType() const { return m_PreferredLogoType; }
    const std::string& GetTechTree() const { return m_TechTree; }
    // "BuildingStyle": the art style of the faction's improvements, the
    // last text the document gives; null when it gives none.
    const char* GetBuildingStyle() const;
    int32_t GetEnvironmentTerrainType() const { return m_EnvironmentTerrainType; }
    float GetUnitScale() const { return m_UnitScale; }
    int32_t GetRemainingCustomizationPoints() const { return m_RemCustomizationPts; }

    // 0 for a null, empty or absent name.
    float GetAbilityValue(const char* name) const;
    const std::map<std::string, float>& GetAbilityValues() const { return m_AbilityValues; }
    // Every player ability type, in list order, that this faction gives no
    // value gets the type's default when that is not 0.
    void FillDefaultAbilityValues();

    // "KnownStartingTech": the technologies a player of the faction knows
    // from the start, in document order, empty texts and repeats (ignoring
    // case) left out.
    std::vector<std::string> GetKnownStartingTechs() const;
    int32_t GetKnownStartingTechCount() const;
    // Empty outside the list.
    std::string GetKnownStartingTech(int32_t index) const;
    // Ignoring case; false for null.
    bool HasKnownStartingTech(const char* name) const;
    // "SelAbilityBonusOption": the ability bonus options the faction chose,
    // in document order (a name may repeat).
    std::vector<std::string> GetAbilityBonusOptionNames() const;

    // The first kept text of a field that has no value of its own yet
    // ("FactionColor", "TechTree" aside, ...), or null.
    const char* FindKeptField(const char* tag) const;
    const std::vector<std::pair<std::string, std::string>>& GetKeptFields() const { return m_KeptFields; }

    // A colour for a unit's material slot (1 Skin .. 14 Crest; the texts
    // "r, g, b" of 0..255, alpha 1): one of the faction's "RandomColor_<slot>"
    // entries drawn with the game's generator, else its default unit or
    // building colour of the slot ("UnitHairColor", ...). False, with rgba
    // untouched, when the faction has neither (FactionConfigColors.cpp).
    bool GetRandomColor(float rgba[4], int32_t slot) const;

    // The position in the faction list, -1 outside it.
    int32_t GetListIndex() const { return m_ListIndex; }
    void SetListIndex(int32_t index) { m_ListIndex = index; }

private:
    std::string m_DisplayName;
    std::string m_AIPersonality;
    std::string m_ShortName;
    std::string m_LeaderName;          // kept by the reset
    std::string m_Description;
    std::string m_Allegiance;
    int32_t m_AllegianceIndex = -1;
    std::string m_Alignment;
    int32_t m_AlignmentValue = 0;
    int32_t m_FactionKind = KIND_STANDARD;
    int32_t m_IsCustom = 0;
    std::string m_OriginalFaction;
    int32_t m_EntityID = 0;
    int32_t m_HideInSetupLists = 0;
    int32_t m_RemCustomizationPts = 3;
    std::string m_RaceInternalName;
    std::string m_RaceDisplayName;
    std::string m_RaceClassification;
    std::string m_MaleUnitType;
    std::string m_FemaleUnitType;
    std::string m_GenericMaleUnitType;
    std::string m_GenericFemaleUnitType;
    std::string m_GenericOtherUnitType;
    std::string m_TraderUnitType;
    std::string m_SageUnitType;
    std::string m_ShopkeeperUnitType;
    std::string m_AccompanyUnitTypeOne;
    std::string m_AccompanyUnitTypeTwo;
    std::string m_SovereignUnitType;
    std::vector<std::string> m_StartingUnitTypes;
    float m_UnitScale = 1.0f;
    std::vector<std::string> m_CityNames;
    std::string m_CapitalHubType;
    std::string m_DefaultCityWallSet;
    std::string m_PreferredLogoType;
    std::string m_TechTree;
    int32_t m_EnvironmentTerrainType = 0;
    std::vector<std::string> m_WorkerNames;
    uint32_t m_WorkerNameCursor = 0xFFFFFFFFu;   // 0xFFFFFFFF appends
    std::map<std::string, float> m_AbilityValues;
    // Texts of known fields without a value here yet, in document order.
    std::vector<std::pair<std::string, std::string>> m_KeptFields;
    int32_t m_ListIndex = -1;
};
