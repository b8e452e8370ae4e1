#pragma once

#include "engine/Data/DataDefObject.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CLogoType;
class CRaceType;
class CSaveArchive;

// A people that a player can lead or meet (XML element "RaceConfig", type
// id 34): its names, kind, allegiance, the unit types it uses, its starting
// units and its city names. Every faction sits in the faction list
// (FactionConfigList.h), which also sorts the factions by kind once loaded.
//
// Every known tag has a typed field. A tag that names no field at all is an
// ability value, and ability values whose name is no player ability type are
// purged at the end of loading. Colours are packed ARGB words, 0xFFFFFFFF
// while unset; "FactionColor" derives the clothing, building, zone-of-control
// and cloth-map colours (FactionConfigColors.cpp). The binary image record is
// in FactionConfigArchive.cpp, the faction file in FactionConfigFile.cpp.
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
    // Definition images of this version and later carry the guardian list.
    static constexpr int32_t VERSION_GUARDIANS = 236;

    // Empty lists, then ResetToDefaults.
    CFactionConfig();
    // A copy of every field but the starting relations; the caller gives it
    // its own internal name and list index.
    CFactionConfig(const CFactionConfig& other);
    CFactionConfig& operator=(const CFactionConfig&) = delete;
    ~CFactionConfig() override;

    // After the base: every field (FactionConfigArchive.cpp). 1 when read
    // whole; 0 for a null archive or a short or hostile stream (the archive's
    // error is set; the faction is then unusable).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // A faction has no child definitions.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // Every tag is taken (1), known or not; tags compare ignoring case.
    int SetField(const char* name, const char* value) override;
    // Purges ability values that no player ability type declares, then
    // Validate. Always 1.
    int OnEndLoadData() override;
    // Writes the faction file of that name in the user folder's "Race"
    // folder (WriteFactionFile); E_FAIL without a game shell.
    HRESULT WriteXML(const char* fileName, int overwrite) override;
    // The framework's clearing runs ResetToDefaults.
    void ClearData() override;

    // Before a further element of the same name is applied: the worker names
    // are overwritten from the first; a customised faction starts again.
    void PrepareForReload();
    // Every field to its default, except the leader name, the chosen ability
    // options, the random appearance lists and the starting relations.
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
    void ClearCityNames() { m_CityNames.clear(); }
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
    // The name at the index; "" outside the list.
    std::string GetCityName(int32_t index) const
    {
        return index >= 0 && size_t(index) < m_CityNames.size() ? m_CityNames[size_t(index)] : std::string();
    }
    const std::vector<std::string>& GetWorkerNames() const { return m_WorkerNames; }
    const std::string& GetCapitalHubType() const { return m_CapitalHubType; }
    const std::string& GetDefaultCityWallSet() const { return m_DefaultCityWallSet; }
    const std::string& GetPreferredLogoType() const { return m_PreferredLogoType; }
    const std::string& GetTechTree() const { return m_TechTree; }
    int32_t GetEnvironmentTerrainType() const { return m_EnvironmentTerrainType; }
    float GetUnitScale() const { return m_UnitScale; }
    int32_t GetRemainingCustomizationPoints() const { return m_RemCustomizationPts; }

    // A value the faction gives no ability reads as the ability type's
    // default. The faction keeps only its own values: defaults held in every
    // faction made loading grow with factions times ability types.
    // 0 for a null or empty name, and for a name no type declares.
    float GetAbilityValue(const char* name) const;
    // The faction's own values, and every player ability type's non-zero
    // default under each name the faction gives no value.
    std::map<std::string, float> GetAbilityValues() const;

    // "KnownStartingTech": the technologies a player of the faction knows
    // from the start, in document order, empty texts and repeats (ignoring
    // case) left out.
    const std::vector<std::string>& GetKnownStartingTechs() const { return m_KnownStartingTechs; }
    int32_t GetKnownStartingTechCount() const;
    // Empty outside the list.
    std::string GetKnownStartingTech(int32_t index) const;
    // Ignoring case; false for null.
    bool HasKnownStartingTech(const char* name) const;
    // "SelAbilityBonusOption": the ability bonus options the faction chose,
    // in document order, repeats (ignoring case) left out.
    const std::vector<std::string>& GetAbilityBonusOptionNames() const { return m_SelAbilityBonusOptions; }

    // A colour for a unit's material slot (1 Skin .. 14 Crest): one of the
    // faction's "RandomColor_<slot>" entries drawn with the game's generator,
    // else its own colour of the slot (skin .. roof) when that is set. False,
    // with rgba untouched, when the faction has neither.
    bool GetRandomColor(float rgba[4], int32_t slot) const;

    // A faction made for one game's set-up only (the opponent set-up's
    // factions for a second sovereign of a faction in play), unregistered
    // by it again.
    void SetTemporary(int32_t value) { m_Temporary = value; }
    int32_t IsTemporary() const { return m_Temporary; }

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
    int32_t m_ListIndex = -1;
    int32_t m_Temporary = 0;   // not copied

public:
    // ---- Typed fields, colours, appearance channels and faction files ----
    // The packed colour words, in the order of the image record.
    enum EPackedColor : int32_t
    {
        COLOR_FACTION = 0,
        COLOR_UNIT_SKIN,
        COLOR_UNIT_HAIR,
        COLOR_UNIT_CLOTHING1,
        COLOR_UNIT_CLOTHING2,
        COLOR_UNIT_METAL,
        COLOR_BUILDING_PRIMARY,
        COLOR_BUILDING_SECONDARY,
        COLOR_BUILDING_ROOF,
        COLOR_UNTAGGED1,
        COLOR_UNTAGGED2,
        COLOR_UNTAGGED3,
        COLOR_ZONE_OF_CONTROL,
        COLOR_CLOTH_MAP,
        NUM_PACKED_COLORS
    };
    static constexpr uint32_t UNSET_COLOR = 0xFFFFFFFFu;
    // Appearance channels 0 "FACTION" .. 17 "CLIFFSIDE"; channels 1..14 are
    // the unit material slots.
    static constexpr int32_t NUM_CHANNELS = 18;
    // "NonBuildableEnvironmentType" values.
    static constexpr int32_t ENVIRONMENT_BARREN = 0;
    static constexpr int32_t ENVIRONMENT_DEAD = 1;
    static constexpr int32_t ENVIRONMENT_GRASSLAND = 2;

    const std::string& GetPopulaceName() const { return m_PopulaceName; }
    const std::string& GetLorebookIntroText() const { return m_LorebookIntroText; }
    const std::string& GetBonusesDesc() const { return m_BonusesDesc; }
    const std::string& GetMusicTheme() const { return m_MusicTheme; }
    const std::string& GetChooseFactionBack() const { return m_ChooseFactionBack; }
    const std::string& GetRaceDisplayName() const { return m_RaceDisplayName; }
    const std::string& GetUnitStyle() const { return m_UnitStyle; }
    // "BuildingStyle": the art style of the faction's improvements; empty
    // when the document gives none.
    const char* GetBuildingStyle() const { return m_BuildingStyle.c_str(); }
    const std::string& GetNewCityHubType() const { return m_NewCityHubType; }
    const std::string& GetPreferredLeader() const { return m_PreferredLeader; }
    const std::vector<std::string>& GetCapitalImprovements() const { return m_CapitalImprovements; }
    const std::vector<int32_t>& GetNonBuildableEnvironmentTypes() const { return m_NonBuildableEnvironmentTypes; }
    const std::vector<std::string>& GetSpellbook() const { return m_Spellbook; }
    const std::vector<std::string>& GetStartingSpells() const { return m_StartingSpells; }
    // "GuardianUnitType" (repeatable): the unit types that garrison a minor
    // faction's capital on its first turn, in document order.
    const std::vector<std::string>& GetGuardianUnitTypes() const { return m_GuardianUnitTypes; }
    // Ignoring case; false for null.
    bool HasAbilityBonusOption(const char* name) const;
    // Not added when empty or listed (ignoring case).
    void AddKnownStartingTech(const char* name);
    void AddAbilityBonusOption(const char* name);

    // The packed colour word; UNSET_COLOR outside the table.
    uint32_t GetPackedColor(int32_t which) const;
    void SetPackedColor(int32_t which, uint32_t color);
    // Sets "FactionColor" and derives the colours that follow it.
    void SetFactionColor(uint32_t color);
    // Roof, zone of control, cloth map and clothing 1 take the colour;
    // building primary its grey; clothing 2 the grey, turned light when dark;
    // building secondary a sepia tone of it.
    void DeriveColorsFromFactionColor(float red, float green, float blue, float alpha);
    // The cloth map colour, or the zone-of-control colour while it is unset.
    uint32_t GetClothMapColor() const;
    // The fixed colour of channels 0..8 as floats; (1,1,1,1) for the others.
    void GetColor(int32_t channel, float rgba[4]) const;
    // Zero-fills count entries, then channels 0..8.
    void GetColorTable(float (*table)[4], int32_t count) const;
    // A random entry of the channel's "RandomColor_" list, else GetColor.
    void GetRandomColor(int32_t channel, float rgba[4]) const;
    // A random entry of the channel's "RandomTexture_" list; null when the
    // channel has none or is outside the table.
    const char* GetRandomTexture(int32_t channel) const;
    const std::vector<std::string>& GetRandomTextures(int32_t channel) const;
    const std::vector<std::array<float, 4>>& GetRandomColors(int32_t channel) const;
    void AddRandomTexture(int32_t channel, const char* texture);
    void AddRandomColor(int32_t channel, const float rgba[4]);
    // ---- Colour rows of the custom faction editor (FactionConfigColors.cpp) ----
    // Entry 0..8 of the colour table from four fractions, nothing derived;
    // nothing outside 0..8.
    void SetColor(int32_t entry, float red, float green, float blue, float alpha);
    // The unit skin and hair colours both from four fractions.
    void SetUnitColorPair(float red, float green, float blue, float alpha);
    // ---- Editing a custom faction (FactionConfigEditing.cpp) ----
    // "RemCustomizationPts": what is left of the points budget.
    void SetRemainingCustomizationPoints(int32_t points) { m_RemCustomizationPts = points; }
    void SetCustom(int32_t custom) { m_IsCustom = custom != 0 ? 1 : 0; }
    // The first chosen option of that name (ignoring case) taken out; 1 when
    // one was, else 0.
    int32_t RemoveAbilityBonusOption(const char* name);
    // Every chosen option whose cost is below 0 (negative 1) or 0 and more
    // (negative 0) taken out; names of no known option stay.
    void RemoveAbilityBonusOptionsByCost(int32_t negative);
    void ClearNonBuildableEnvironmentTypes() { m_NonBuildableEnvironmentTypes.clear(); }
    // Every "Spellbook" entry of that name (ignoring case) taken out.
    void RemoveSpellbook(const char* name);

    // Takes from the race what the faction leaves unset (every field with
    // force): the race's names, unit types, skin and hair colours, a scale
    // of exactly 1.0 and the classification; its starting units are added
    // where not listed yet (with force the faction's own go first), so that
    // applying again changes nothing.
    void ApplyRaceType(const CRaceType* race, int force);

    // The crest named by "PreferredLogoType" with a reference for the
    // caller, or null; GetLogoName answers its "MainLogo", empty without.
    CLogoType* GetLogoType() const;
    std::string GetLogoName() const;
    // "RaceClassification" is "Men" / "Grumlins", ignoring case.
    bool IsClassifiedAsMen() const;
    bool IsClassifiedAsGrumlins() const;

    // Starting relations towards other factions (image only); 0 when absent.
    int32_t GetStartingRelation(const char* faction) const;
    void SetStartingRelation(const char* faction, int32_t level);

    // "Faction_" and the short name made safe for a file name (separators,
    // dots and blanks become '_'); empty for an empty short name.
    std::string GetFactionFileName() const;
    // userFolder/Race/<fileName>.xml; empty for an empty or null name or one
    // holding a separator or "..", which could leave the folder.
    static std::string MakeFactionFilePath(const std::string& userFolder, const char* fileName);
    // Writes the faction file under that name. E_FAIL for a refused name, or
    // when the file exists and overwrite is 0 (the file is left alone).
    HRESULT WriteFactionFile(const std::string& userFolder, const char* fileName, int overwrite);
    // The customised faction's own file, named by GetFactionFileName.
    HRESULT SaveAsXml(const std::string& userFolder, int overwrite);

private:
    std::string m_PopulaceName;
    std::string m_LorebookIntroText;
    std::string m_BonusesDesc;
    std::string m_MusicTheme;
    std::string m_ChooseFactionBack;
    std::string m_UnitStyle;
    std::string m_BuildingStyle;
    std::string m_NewCityHubType;
    std::string m_PreferredLeader;
    std::vector<std::string> m_CapitalImprovements;
    std::vector<int32_t> m_NonBuildableEnvironmentTypes;
    std::vector<std::string> m_KnownStartingTechs;
    std::vector<std::string> m_Spellbook;
    std::vector<std::string> m_StartingSpells;
    std::vector<std::string> m_SelAbilityBonusOptions;   // kept by the reset
    std::vector<std::string> m_GuardianUnitTypes;
    uint32_t m_Colors[NUM_PACKED_COLORS] = {};
    std::vector<std::array<float, 4>> m_RandomColors[NUM_CHANNELS];   // kept by the reset
    std::vector<std::string> m_RandomTextures[NUM_CHANNELS];          // kept by the reset
    std::map<std::string, int32_t> m_StartingRelations;                // not copied
};

// A colour text of up to three integers "r, g, b" (blanks and commas
// separate, empty items are skipped, a missing value reads 0, extra ones are
// ignored) as an opaque packed colour: "12, 34" gives 0xFF0C2200.
uint32_t ParseFactionColorText(const char* text);
// Float channels to a packed ARGB word, each rounded to the nearest step and
// clamped to 0..255.
uint32_t PackFactionColor(float red, float green, float blue, float alpha);
// A packed word's channels as floats of 0..1.
void UnpackFactionColor(uint32_t color, float rgba[4]);
