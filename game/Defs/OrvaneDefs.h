#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/EncumbranceEffectDef.h"
#include "game/Defs/OrvaneDefsListTypes.h"
#include "game/Defs/OrvanePresentationValues.h"
#include "game/Defs/OrvaneRuleValues.h"
#include "game/Defs/RandomPlacementReqDef.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The one record of game-wide constants ("OrvaneDefs", type id 13): the rule
// constants (SOrvaneRuleValues), the presentation constants
// (SOrvanePresentationValues), and the lists the data fills element by
// element (rarities, threat levels, placement requirements, encumbrance
// bands, event frequencies, starting tile yields and others). Every constant
// is a public member named after its tag; subsystems read them directly or
// through the lookups below. The record is reached through the global
// instance (GlobalDefs.h).
//
// Each child element of "OrvaneDefs" reaches SetField; the tag is looked up
// in one process-wide map from exact element names (letter case counts) to
// small integers. The record is never written as XML; it travels in the
// definition image through Load and Save.
//
// Lifetime: unlike most definitions, no type list deletes the record or its
// child definitions, so they are not kept alive: references decide, and the
// last release frees them. Make them with new.
//
// Threads: filled by one loading thread; afterwards read from any thread and
// changed only on the game thread (the lighting window's material values and
// the tactical idle playback speed).
class COrvaneDefs : public CDataDefObject, public SOrvaneRuleValues, public SOrvanePresentationValues
{
public:
    static constexpr const char* TAG = "OrvaneDefs";
    static constexpr int32_t TYPE_ID = 13;

    // Game pacing codes.
    static constexpr int32_t PACING_EPIC = 0;
    static constexpr int32_t PACING_NORMAL = 1;
    static constexpr int32_t PACING_FAST = 2;

    // Map size codes of the map settings.
    static constexpr int32_t MAP_SIZE_TINY = 1;
    static constexpr int32_t MAP_SIZE_SMALL = 2;
    static constexpr int32_t MAP_SIZE_MEDIUM = 3;
    static constexpr int32_t MAP_SIZE_LARGE = 4;

    // Every value at its default, every list empty.
    COrvaneDefs();
    ~COrvaneDefs() override;

    COrvaneDefs(const COrvaneDefs&) = delete;
    COrvaneDefs& operator=(const COrvaneDefs&) = delete;

    // The binary form of the definition image: every value and list in a
    // fixed order. Load follows the version stored in the image, Save the
    // archive's version (the current one in every archive the game writes,
    // so it writes the current form). Load reads
    // into a copy and takes it over only when the whole form was read: on 0
    // (null archive, cut-short or hostile data, logged) the record is
    // unchanged. Two values are not carried: TurnToForceNewMusic and
    // DefaultWorldTerrainLightRotation keep what the record holds.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // Children: "RandomPlacementRequirementDef" (type id 170) and
    // "EncumbranceEffect" (179). FindChild looks the name's hash up (the
    // placement lists in type order, or the bands)
    // and adds a reference; CreateChild makes a new child with one reference
    // for the caller; AddChild files a requirement in the staging list (sorted
    // by OnEndLoadData) or a band in the band list, adding a reference: 1, or
    // 0 for any other child or none.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // 1 when the tag is one of the record's; the text is converted by the
    // tag's syntax (a text that does not parse stores what the conversion
    // gives, 0 for numbers). A later scalar element overwrites, list
    // elements append. 0 for an empty or unknown tag, nothing changed.
    int SetField(const char* name, const char* value) override;
    // Hands the graphic scale points on and files each staged placement
    // requirement in the list of its object type (one of type outside 0..5
    // is dropped with a warning); returns 1.
    int OnEndLoadData() override;
    // The record is never written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;

    // The tag table, in its fixed order (331 names).
    static size_t GetTagCount();
    // Null past the end.
    static const char* GetTagName(size_t index);

    // Rules.
    // The city distance for the current game's map size: tiny for no game.
    int32_t GetMinDistanceBetweenCities() const;
    // Small, medium and large give their own distance; tiny and any other
    // size the tiny-map distance.
    int32_t GetMinDistanceBetweenCitiesForMapSize(int32_t mapSize) const;
    // 1 for an unknown pacing.
    float GetTechPacingMultiplier(int32_t pacing) const;
    // TurnLimit scaled by the pacing's multiplier and truncated toward zero;
    // -1 stays -1 (no limit); an unknown pacing leaves it unscaled.
    int32_t GetPacedTurnLimit(int32_t pacing) const;
    float GetTurnLimitWarningPercentage() const { return TurnLimitWarningPercentage; }
    // Milliseconds a notice of an older turn stays expanded on the main game screen.
    int32_t GetExpandedEventTime() const { return ExpandedEventTime; }

    // Presentation.
    void SetDefaultWorldRimLightDirection0(const SDefVector3& direction);
    void SetDefaultWorldRimLightDirection1(const SDefVector3& direction);
    void SetDefaultWorldTerrainRimLightDirection0(const SDefVector3& direction);
    void SetDefaultWorldTerrainRimLightDirection1(const SDefVector3& direction);
    // Codes 0..17; other codes read 0 (null for the map) and are not stored.
    float GetMaterialSpecularIntensity(int32_t code) const;
    float GetMaterialSpecularExponent(int32_t code) const;
    void SetMaterialSpecularIntensity(int32_t code, float value);
    void SetMaterialSpecularExponent(int32_t code, float value);
    const char* GetMaterialEnvironmentMap(int32_t code) const;
    float GetMaterialSpecularIntensityPewter() const { return MaterialSpecularIntensity_Pewter; }
    float GetMaterialSpecularExponentPewter() const { return MaterialSpecularExponent_Pewter; }
    const char* GetMaterialEnvironmentMapPewter() const { return MaterialEnvironmentMap_Pewter.c_str(); }
    // The tactical map view sets it to the reciprocal of the battle's time scale.
    void SetPlaybackSpeedModifierTacticalIdle(float value) { PlaybackSpeedModifierTactical_Idle = value; }
    // The ten scale values in the order X0, Y0, X1, Y1, ..., X4, Y4.
    std::array<float, 10> GetGraphicScalePoints() const;
    // Hands the scale points to the object graphics' scale curve (the
    // scene sink).
    void ApplyGraphicScalePoints() const;

    // Lists and lookups.
    // 0 for a slot without a likelihood.
    int32_t GetRandomUnitSlotLikelihood(int32_t slot) const;
    const std::map<int32_t, int32_t>& GetRandomUnitSlotLikelihoods() const { return m_Lists.slotLikelihoods; }
    // 0 for a type outside 0..5.
    size_t GetRandomPlacementDefCount(int32_t type) const;
    // With a reference for the caller; null for a type or index out of range.
    CRandomPlacementReqDef* GetRandomPlacementDef(int32_t type, size_t index) const;
    // 0.02 (the requirement default) for a type or index out of range.
    float GetRandomPlacementObjectsPerLandTile(int32_t type, size_t index) const;
    const std::vector<SmartPtr<CEncumbranceEffectDef>>& GetEncumbranceEffects() const
    {
        return m_Lists.encumbranceEffects;
    }
    // The last band in list order that covers percent * 0.01, with a
    // reference for the caller; null when none does.
    CEncumbranceEffectDef* GetEncumbranceEffectForPercentage(int32_t percent) const;
    // 1 when any band has an effect for the stat name, else 0.
    int HasEncumbranceEffectFor(const char* statName) const;
    // Both 0, then the multiplier and flat parts of the band for percent.
    void GetEncumbranceValues(int32_t percent, const char* statName, float& multiplier, float& flat) const;
    // The entry of that exact name, else with fallbackToFirst the first
    // entry; else black (0, 0, 0, 1) and a warning.
    SDefColor GetRarityColor(const char* rarity, bool fallbackToFirst) const;
    // The string-table key of the rarity's display name ("Rarity_<name>" of
    // table "OrvaneDefs"), found as GetRarityColor finds the entry; else
    // "UnknownRarity" and a warning.
    std::string GetRarityDisplayName(const char* rarity, bool fallbackToFirst) const;
    const std::vector<SRarityDisplay>& GetRarityDisplays() const { return m_Lists.rarityDisplays; }
    // The level at index (past the end: the last) as its string-table key
    // "ThreatLevel_<name>" and its colour; nothing written for an empty list.
    void GetThreatLevel(size_t index, std::string& text, SDefColor& color) const;
    // The level with the highest threshold not above value (unsigned
    // compare; the later of equal thresholds); an empty text and black when
    // none.
    void GetThreatLevelForValue(int32_t value, std::string& text, SDefColor& color) const;
    const std::vector<SThreatLevel>& GetThreatLevels() const { return m_Lists.threatLevels; }
    size_t GetMiniMapTerrainAppearanceCount() const { return m_Lists.miniMapAppearances.size(); }
    // Null outside the list.
    const SMiniMapTerrainAppearance* GetMiniMapTerrainAppearance(size_t index) const;
    // Appends the names to the list.
    void GetMaulDebuffSpells(std::vector<std::string>& spells) const;
    // Inserts every pair; pairs already in the map are kept.
    void GetStartingCityTileYields(std::map<std::string, float>& yields) const;
    const std::map<std::string, float>& GetStartingCityTileYieldMap() const { return m_Lists.startingTileYields; }
    // The internal names of the quests forced to spawn, in data order.
    const std::vector<std::string>& GetForcedSpawnQuestNames() const { return m_Lists.forcedSpawnQuests; }
    // The first entry of that exact name; 10000 when there is none.
    int32_t GetRandomEventFrequency(const char* name) const;
    // Null past the end.
    const char* GetRandomEventName(size_t index) const;
    const std::vector<SRandomEventFrequency>& GetRandomEventFrequencies() const
    {
        return m_Lists.randomEventFrequencies;
    }

private:
    using PlacementList = std::vector<SmartPtr<CRandomPlacementReqDef>>;

    // Every list of the record, kept together so that a load can build them
    // aside and swap them in whole.
    struct SLists
    {
        std::map<int32_t, int32_t> slotLikelihoods;                      // slot -> likelihood
        std::vector<SmartPtr<CEncumbranceEffectDef>> encumbranceEffects;   // in reading order
        std::vector<SRarityDisplay> rarityDisplays;
        std::vector<SThreatLevel> threatLevels;
        std::vector<SMiniMapTerrainAppearance> miniMapAppearances;
        std::vector<std::string> maulDebuffSpells;
        std::vector<std::string> forcedSpawnQuests;
        std::vector<SRandomEventFrequency> randomEventFrequencies;
        std::array<PlacementList, PLACEMENT_OBJECT_TYPE_COUNT> placementReqs;
        PlacementList stagedPlacementReqs;                                   // until OnEndLoadData
        std::map<std::string, float> startingTileYields;                   // resource -> amount
    };

    // The list tags' syntaxes (SetField).
    void AddListValue(int syntax, int32_t code, const char* value);
    // The binary form after the base form, read or written by one routine so
    // both keep one order. Reads are not checked one by one: the archive's
    // sticky error is tested once at the end.
    void TransferForm(CSaveArchive* archive, bool loading);
    void TransferLists(CSaveArchive* archive, bool loading);
    const CEncumbranceEffectDef* FindEncumbranceEffect(int32_t percent) const;
    const SRarityDisplay* FindRarity(const char* rarity, bool fallbackToFirst) const;

    SLists m_Lists;
};

// Fills the process-wide tag map of the record once; later calls do nothing.
// The registry's set-up calls it before any definition is read; SetField
// also makes sure of it.
void BuildDefsTagTable();
