#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CSaveArchive;

// The definition of one kind of building or site on the world map (XML
// element "ImprovementType", type id 9): city hubs, city buildings,
// outposts and their upgrades, wild improvements and the "EmptyLot" kinds.
// It says what the improvement costs, what it needs, how many may exist and
// what it upgrades to. Every type sits in the improvement type registry
// (ImprovementTypeRegistry.h); improvements name their type.
//
// Tags outside the tag table never fail: they become named battle stats.
// The map placement rules ("Rarity", "Unique", ...) are kept as (tag, text)
// pairs until the placement definition exists. Child elements of the known
// kinds ("GameModifier", "Prereq", "Medallions", "TechBonus", "AIData",
// "MiniCutSceneData") are read into a placeholder and dropped until their
// classes exist.
//
// Threads: built on the loading thread; read-only while a game runs.
class CImprovementType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "ImprovementType";
    static constexpr int32_t TYPE_ID = 9;

    // The defaults (Reset).
    CImprovementType();
    CImprovementType(const CImprovementType&) = delete;
    CImprovementType& operator=(const CImprovementType&) = delete;
    ~CImprovementType() override;

    // After the base record: the kept fields (the form is listed in the
    // .cpp; the child lists are not part of it yet). Reads into the
    // object without resetting it first; list rows append. 1 when read
    // whole; 0 for a null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Finds nothing: null.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Keeps nothing yet: 0 (the placeholders are dropped).
    int AddChild(CDataDefObject* child) override;
    // A placeholder (one reference) for the known child tags; null otherwise.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Every non-empty tag is taken (1); a null or empty tag gives 0.
    int SetField(const char* name, const char* value) override;
    // "EmptyLot" marking and the upgrade links. Always 1.
    int OnEndLoadData() override;
    // Improvement types are never written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    // Reset.
    void ClearData() override;

    // Every field back to its default ("Quote" and "UnlocksShopItem" keep
    // theirs).
    void Reset();

    // Appends unless an entry equal without regard to case is there.
    void AddSupportedResourceType(const char* text);
    void AddUnlocksShopItem(const char* text);
    // Appends with no check.
    void AddUpgradesToImprovement(const char* text);
    // Stores the value under the name; a repeated name logs and the new
    // value wins.
    void SetBattleStat(const char* name, float value);

    // ---- Queries ----
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetAIName() const { return m_AIName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetQuote() const { return m_Quote; }
    const std::string& GetArtDef() const { return m_ArtDef; }
    const std::string& GetSpecialType() const { return m_SpecialType; }
    const std::string& GetSpecialBuildingType() const { return m_SpecialBuildingType; }
    const std::vector<uint32_t>& GetRequiredImprovements() const { return m_RequiredImprovement; }
    int32_t IsCityHub() const { return m_IsCityHub; }
    int32_t GetInitialPopulation() const { return m_InitialPopulation; }
    int32_t GetBuildableTiles() const { return m_BuildableTiles; }
    int32_t GetBuildRadius() const { return m_BuildRadius; }
    int32_t RequiresCity() const { return m_RequiresCity; }
    int32_t IsShownInBuildList() const { return m_ShownInBuildList; }
    int32_t GetHideInZarididorur() const { return m_HideInZarididorur; }
    int32_t GetPlacementLimitRadius() const { return m_PlacementLimitRadius; }
    int32_t GetUpgradesToImprovementCount() const { return int32_t(m_UpgradesToImprovement.size()); }
    // Null for a negative or too large index.
    const char* GetUpgradesToImprovementName(int32_t index) const;
    int32_t IsUpgradeTarget() const { return m_IsUpgradeTarget; }
    const std::vector<uint32_t>& GetUpgradedFromTypes() const { return m_UpgradedFromTypes; }
    int32_t GetUpgradeTier() const { return m_UpgradeTier; }
    const std::map<std::string, float>& GetBattleStats() const { return m_BattleStats; }
    int32_t GetReqCityLevel() const { return m_ReqCityLevel; }
    int32_t RequiresResource() const { return m_RequiresResource; }
    int32_t GetSupportedResourceTypeCount() const { return int32_t(m_SupportedResourceType.size()); }
    // Null out of range.
    const char* GetSupportedResourceType(int32_t index) const;
    int32_t HasSupportedResourceType(const char* text) const;
    int32_t GetTurnsToProduceResourceOrLimitedUnit() const { return m_TurnsToProduceResourceOrLimitedUnit; }
    int32_t GetZOCMinRadius() const { return m_ZOCMinRadius; }
    int32_t GetZOCMaxRadius() const { return m_ZOCMaxRadius; }
    int32_t GetZOCRadiusTurnsBeforeUpdate() const { return m_ZOCRadiusTurnsBeforeUpdate; }
    float GetZOCPower() const { return m_ZOCPower; }
    int32_t IsZOCPowerDefault() const { return m_ZOCPowerIsDefault; }
    int32_t IsZOCRadiusDefault() const { return m_ZOCRadiusIsDefault; }
    int32_t GetSight() const { return m_Sight; }
    float GetLaborToBuild() const { return m_LaborToBuild; }
    int32_t GetAllowedPerFaction() const { return m_AllowedPerFaction; }
    int32_t GetAllowedPerCity() const { return m_AllowedPerCity; }
    int32_t GetAllowedPerGame() const { return m_AllowedPerGame; }
    int32_t GetCitywideDuplicateImpLimit() const { return m_CitywideDuplicateImpLimit; }
    int32_t GetIgnoreDuplicateImpLimit() const { return m_IgnoreDuplicateImpLimit; }
    int32_t GetRequiresCityImprovement() const { return m_RequiresCityImprovement; }
    const std::vector<std::string>& GetUnlocksShopItems() const { return m_UnlocksShopItem; }
    float GetItemShopCostMultiplier() const { return m_ItemShopCostMultiplier; }
    int32_t GetRequiresForceUnlock() const { return m_RequiresForceUnlock; }
    int32_t GetEncloseInCityWalls() const { return m_EncloseInCityWalls; }
    int32_t IsEmptyLot() const { return m_IsEmptyLot; }
    int32_t IsOutpostUpgrade() const { return m_IsOutpostUpgrade; }
    int32_t GetOutpostBonusesFriendlyOnly() const { return m_OutpostBonuses_FriendlyOnly; }
    int32_t GetOutpostBonusesEnemyOnly() const { return m_OutpostBonuses_EnemyOnly; }

    // A numeric field by its XML tag name ("AllowedPerGame", "IsCityHub",
    // "LaborToBuild", "ZOCPower", ..., and the battle stats); false when the
    // name is neither, leaving *value alone.
    bool FindNumericField(const char* name, double* value) const;
    // The first kept placement text of that tag, or null.
    const char* FindPlacementField(const char* tag) const;

private:
    // One row of the XML tag table (see the .cpp).
    struct STag;
    // Exact text compare; null for a tag outside the table.
    static const STag* FindTag(const char* tag);

    void MarkEmptyLot();

    std::string m_DisplayName;
    std::string m_AIName;
    std::string m_Description;
    std::string m_Quote;
    std::string m_ArtDef;
    std::string m_SpecialType;
    std::vector<uint32_t> m_RequiredImprovement;   // HashName of each name
    int32_t m_IsCityHub = 0;
    int32_t m_InitialPopulation = 0;
    int32_t m_BuildableTiles = 0;
    int32_t m_BuildRadius = 0;
    int32_t m_RequiresCity = 1;
    int32_t m_ShownInBuildList = 1;
    int32_t m_HideInZarididorur = 0;
    int32_t m_PlacementLimitRadius = 0;
    std::vector<std::string> m_UpgradesToImprovement;
    int32_t m_IsUpgradeTarget = 0;
    std::vector<uint32_t> m_UpgradedFromTypes;     // name hashes
    int32_t m_UpgradeTier = 1;
    std::map<std::string, float> m_BattleStats;
    int32_t m_ReqCityLevel = 1;
    int32_t m_RequiresResource = 0;
    std::vector<std::string> m_SupportedResourceType;   // no two equal ignoring case
    int32_t m_TurnsToProduceResourceOrLimitedUnit = 0;
    int32_t m_ReservedValue = 0;
    int32_t m_ZOCMinRadius = 0;
    int32_t m_ZOCMaxRadius = 0;
    int32_t m_ZOCRadiusTurnsBeforeUpdate = 0;
    float m_ZOCPower = 0.0f;
    int32_t m_ZOCPowerIsDefault = 1;
    int32_t m_ZOCRadiusIsDefault = 1;
    int32_t m_Sight = 0;
    float m_LaborToBuild = 0.0f;
    int32_t m_AllowedPerFaction = -1;
    int32_t m_AllowedPerCity = -1;
    int32_t m_AllowedPerGame = -1;
    int32_t m_CitywideDuplicateImpLimit = -1;
    int32_t m_IgnoreDuplicateImpLimit = 0;
    std::string m_SpecialBuildingType;
    int32_t m_RequiresCityImprovement = -1;
    std::vector<std::string> m_UnlocksShopItem;    // no two equal ignoring case
    float m_ItemShopCostMultiplier = 1.0f;
    int32_t m_RequiresForceUnlock = 0;
    int32_t m_EncloseInCityWalls = 1;
    int32_t m_IsEmptyLot = 0;
    int32_t m_IsOutpostUpgrade = 0;
    int32_t m_OutpostBonuses_FriendlyOnly = 0;
    int32_t m_OutpostBonuses_EnemyOnly = 0;
    // Placement rule texts, in document order.
    std::vector<std::pair<std::string, std::string>> m_PlacementFields;
};
