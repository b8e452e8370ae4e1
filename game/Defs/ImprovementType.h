#pragma once

#include "game/AI/AIDataList.h"
#include "game/Defs/MapObjectPlacementDef.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CCity;
class CFactionConfig;
struct STileDesignPair;
class CImprovementTypeArtSubPack;
class CMiniCutSceneData;
class COrvaneGameModifier;
class CPlayer;
class CPrereqType;
class CResourceType;
class CSaveArchive;
class CTechBonus;
class CTechManager;

// The definition of one kind of building or site on the world map (XML
// element "ImprovementType", type id 9): city hubs, city buildings,
// outposts and their upgrades, wild improvements and the "EmptyLot" kinds.
// It says what the improvement costs, what it needs, how many may exist and
// what it upgrades to. Every type sits in the improvement type registry
// (ImprovementTypeRegistry.h); improvements name their type.
//
// Tags outside the tag table never fail: they become named battle stats.
// The map placement rules ("Rarity", "Unique", ...) are those of the base.
// Children: prerequisites ("Prereq"), game modifiers ("GameModifier"), tech
// bonuses ("TechBonus"), AI hints ("AIData") and a mini cut-scene
// ("MiniCutSceneData"); a "Medallions" list is read and dropped. The type
// holds one reference on each; prerequisites and modifiers are kept alive
// while held, and modifiers carry the owned-by-improvement-type flag.
//
// Item-shop entries ("UnlocksShopItem") are item type names; the city's shop
// looks them up when it offers its wares.
//
// Threads: built on the loading thread; read-only while a game runs.
class CImprovementType : public CMapObjectPlacementDef
{
public:
    static constexpr const char* TAG = "ImprovementType";
    static constexpr int32_t TYPE_ID = 9;
    // Stream versions from which rows of the record are stored.
    static constexpr int32_t VERSION_MINI_CUT_SCENE = 3;
    static constexpr int32_t VERSION_HIDE_IN_ZARIDIDORUR = 16;
    static constexpr int32_t VERSION_ENCLOSE_IN_CITY_WALLS = 44;
    static constexpr int32_t VERSION_INITIAL_POPULATION = 126;
    static constexpr int32_t VERSION_TURNS_TO_PRODUCE = 144;
    static constexpr int32_t VERSION_IS_UPGRADE_TARGET = 188;
    static constexpr int32_t VERSION_UPGRADES_TO = 189;
    static constexpr int32_t VERSION_OUTPOST_FLAGS = 194;
    static constexpr int32_t VERSION_UPGRADE_TIER = 198;
    static constexpr int32_t VERSION_REQUIRED_HASHES = 210;
    static constexpr int32_t VERSION_SHOP_COST_MULTIPLIER = 229;
    // Counts above this are refused as a hostile record.
    static constexpr uint32_t MAX_LIST_ENTRIES = 4096;

    // The defaults (Reset).
    CImprovementType();
    CImprovementType(const CImprovementType&) = delete;
    CImprovementType& operator=(const CImprovementType&) = delete;
    ~CImprovementType() override;

    // The placement record, then the type's rows (the form is listed in the
    // .cpp), each read only from the stream version that holds it. Reads
    // into the object without resetting the type's own fields; list rows
    // append. 1 when read whole; 0 for a null archive or a short or hostile
    // stream (a count above MAX_LIST_ENTRIES or past the end, a child that
    // cannot be read), and the caller drops the type. Save writes the rows
    // the archive's version holds.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Finds nothing: null.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // One reference for the caller: a named prerequisite, game modifier or
    // tech bonus, an AI hint, an unnamed medallion list or mini cut-scene;
    // null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // A prerequisite, game modifier or tech bonus appended, an AI hint, or
    // a mini cut-scene in place of the one held: 1. A child of a known id
    // but of another class, a medallion list and anything else: 0.
    int AddChild(CDataDefObject* child) override;
    // Every non-empty tag is taken (1); a null or empty tag gives 0.
    int SetField(const char* name, const char* value) override;
    // Placement fix-up, "EmptyLot" marking, the technology links (once per
    // technology and type however often it runs), the upgrade links and the
    // AI hints. Always 1.
    int OnEndLoadData() override;
    // Improvement types are never written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    // Reset.
    void ClearData() override;

    // Every field back to its default ("Quote" and "UnlocksShopItem" keep
    // theirs); every child released. A game modifier still held elsewhere
    // is logged with a "WARNING: " line.
    void Reset();
    // Enters the technologies of the Tech prerequisites in the registry's
    // technology index; an entry already there is not added again.
    void LinkTechnologies();
    // Drops the links the end-of-load steps make to other types (upgrade
    // target flag and sources), so that running them again adds nothing.
    void ClearUpgradeLinks();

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

    // ---- Children ----
    // Borrowed; the type holds one reference on each.
    const std::vector<CPrereqType*>& GetPrereqs() const { return m_Prereqs; }
    const std::vector<COrvaneGameModifier*>& GetGameModifiers() const { return m_GameModifiers; }
    const std::vector<CTechBonus*>& GetTechBonuses() const { return m_TechBonuses; }
    const CAIDataList& GetAIDataList() const { return m_AIDataList; }
    // With a reference for the caller, or null.
    CMiniCutSceneData* GetMiniCutScene() const;

    // ---- Costs and rules (ImprovementTypeQueries.cpp) ----
    // LaborToBuild times the cost factor (never below 0), then, in a
    // campaign, times the campaign's production cost percentage / 100.
    float GetLaborCost(float costFactor) const;
    // GetLaborCost with the city's construction cost factor; 1 without a
    // city.
    float GetLaborCostInCity(const CCity* city) const;
    // The turns a production per turn needs for a labour cost: -1 below
    // 0.005 production, else the cost / production rounded up and raised
    // to the game constant "MinTurnsToConstructOrTrain".
    static int32_t GetTurnsToBuild(float laborCost, float production);
    // -1 without a city; else GetTurnsToBuild of the city's labour cost and
    // its "Production".
    int32_t GetTurnsToBuildInCity(const CCity* city) const;
    // False without a player. Every prerequisite must pass: Tech ones when
    // the technologies (null: the player's own) know it (none without),
    // BuildingRequirement ones always, the others by the player test.
    bool AreTechRequirementsMet(const CPlayer* player, const CTechManager* techs = nullptr) const;
    // False without a player; else every prerequisite's player test. On
    // false the first failing prerequisite, referenced, goes to *failed
    // when it is given.
    bool ArePrerequisitesSatisfied(const CPlayer* player, CPrereqType** failed = nullptr) const;
    bool ArePrerequisitesSatisfiedExceptBuildings(const CPlayer* player) const;
    // 0 without a city; 1 when every prerequisite's city test passes.
    int32_t ArePrerequisitesSatisfiedForCity(const CCity* city) const;
    // Borrowed, or null.
    CPrereqType* GetFirstTechPrereq() const;
    // With a reference, or null.
    CPrereqType* GetFirstAllegiancePrereq() const;
    // 1 when a Race prerequisite names the faction's race or an
    // AbilityBonusOption prerequisite an option the faction chose.
    int32_t IsRestrictedToFaction(const CFactionConfig& faction) const;
    int32_t GetGameModifierCount() const { return int32_t(m_GameModifiers.size()); }
    // With a reference; null out of range.
    COrvaneGameModifier* GetGameModifierByIndex(int32_t index) const;
    // Appends, referenced, the modifiers of that ModType (any case); true
    // when any was appended.
    bool GetModifiersOfType(const char* modType, std::vector<COrvaneGameModifier*>& out) const;
    // Outputs set to 0, 1, 0, then the modifiers of that ModType and
    // Attribute summed, multiplied and added as percentages; 1 when the
    // outputs left their start, 0 when there is no such modifier.
    int32_t AccumulateModifierValues(const char* modType, const char* attribute, float& added, float& multiplied,
                                     float& percent, const char* strVal = nullptr) const;
    // Adds into the outputs (not reset first) the modifiers the member test
    // accepts, as AccumulateModifierValues does; true when any counted.
    bool AccumulateModifierValuesWhere(bool (COrvaneGameModifier::*test)() const, float& added, float& multiplied,
                                       float& percent, const char* strVal = nullptr) const;
    // Appends, referenced, the modifiers carrying a value calculator.
    bool CollectCalculatedModifiers(std::vector<COrvaneGameModifier*>& out) const;
    // Replaces out with the entries; the count.
    int32_t CopyUnlocksShopItems(std::vector<std::string>& out) const;
    void CopyBattleStats(std::map<std::string, float>& out) const;
    // The AI hint's value for the personality; 1.0 without one.
    float GetAIHintValue(const char* personality, bool atWar, bool earlyBuildUp) const;
    // The first type named in UpgradesToImprovement that exists and whose
    // technologies the player meets, referenced, when it is under its
    // per-game and per-faction limits; else null (later names are not
    // tried). Null without a player.
    CImprovementType* GetAvailableUpgrade(const CPlayer* player, const CTechManager* techs = nullptr) const;
    // The same over the types that upgrade to this one.
    CImprovementType* GetAvailableUpgradeSource(const CPlayer* player, const CTechManager* techs = nullptr) const;

    // ---- Art (ImprovementTypeQueries.cpp) ----
    // The sub-pack of the art definition serving the building style (its
    // default sub-pack when none lists the style), referenced; null without
    // an art definition.
    CImprovementTypeArtSubPack* GetArtSubPack(const char* style) const;
    // Empty without an art definition.
    std::string GetTileDesignName(const char* style) const;
    std::string GetDrawnIcon(const char* style) const;
    std::string GetThumbnail(const char* style) const;
    // The sub-pack's ("TileStagePopulation", "TileStageDesign") stages;
    // empty without an art definition.
    std::vector<STileDesignPair> GetTileStages(const char* style) const;

    // ---- Resource effects (ImprovementTypeResourceSums.cpp) ----
    // Sums over the game modifiers a resource predicate accepts
    // (ResourceModifierPredicates.h); built: the improvement is finished.
    // Harvests: values of 0 and more; usages: values below 0; resource
    // multipliers: value - 1 each; usage multipliers and storage: values.
    float SumHarvestModifiers(const char* resource, bool built) const;
    float SumUsageModifiers(const char* resource, bool built) const;
    float SumResourceMultipliers(const char* resource, bool built) const;
    float SumUsageMultipliers(const char* resource, bool built) const;
    float SumStorageModifiers(const char* resource, bool built) const;
    // The values below 0 of every maintenance modifier, added into costs
    // under the modifier's Attribute.
    void CollectMaintenanceCosts(std::map<std::string, float>& costs, bool built) const;
    // The resource types of the modifiers that count for the state; the set
    // holds one reference on each type it holds.
    void CollectModifiedResourceTypes(std::set<CResourceType*>& types, bool built) const;
    // A modifier of that ModType and Attribute (any case; null matches any).
    bool HasModifier(const char* modType, const char* attribute) const;

    // A numeric field by its XML tag name ("AllowedPerGame", "IsCityHub",
    // "LaborToBuild", "ZOCPower", ..., and the battle stats); false when the
    // name is neither, leaving *value alone.
    bool FindNumericField(const char* name, double* value) const;

    // ---- The tile design's quarters (ImprovementTypeDesign.cpp) ----
    // The quarter mask of the type's tile design as the type art gives it
    // (1 one quarter, 15 the whole tile, 0 no design).
    uint32_t GetTileDesignSubTileData() const;
    // How many quarters that mask covers, 0 to 4.
    int32_t GetSubTileCount() const;

private:
    // One row of the XML tag table (see the .cpp).
    struct STag;
    // Exact text compare; null for a tag outside the table.
    static const STag* FindTag(const char* tag);

    void MarkEmptyLot();
    void ReleaseChildren();
    // Keeps the child with a reference (prerequisites and modifiers kept
    // alive, modifiers flagged as the type's).
    void HoldPrereq(CPrereqType* prereq);
    void HoldGameModifier(COrvaneGameModifier* modifier);
    void HoldTechBonus(CTechBonus* bonus);
    void HoldMiniCutScene(CMiniCutSceneData* scene);
    int LoadChildren(CSaveArchive* archive);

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
    std::vector<CPrereqType*> m_Prereqs;                 // one reference each, kept alive
    std::vector<COrvaneGameModifier*> m_GameModifiers;   // one reference each, kept alive
    std::vector<CTechBonus*> m_TechBonuses;              // one reference each
    CAIDataList m_AIDataList;
    CMiniCutSceneData* m_MiniCutScene = nullptr;         // one reference, or null
};
