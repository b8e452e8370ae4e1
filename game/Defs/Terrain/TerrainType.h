#pragma once

#include "engine/Data/DataDefObject.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class COrvaneGameModifier;
class CSaveArchive;
class CTerrainSubTypeData;
class CTerrainTypeEnvironmentData;

// One kind of ground (XML element "TerrainType", type id 18): how units move
// over it, its terrain category, its height limits, how the random map
// generator places it and which terrains it must or must not border, its
// lighting, and its child records: one CTerrainTypeEnvironmentData per
// environment, CTerrainSubTypeData for terrains that may lie inside it, and
// the "GameModifier" definitions its tiles grant (one reference each).
//
// Every type sits in the one terrain type list (TerrainTypeList.h); its
// terrain index is its creation order there and keys the tables indexed by
// terrain. The border rules are resolved into indices and category ids by
// OnEndLoadData, run for every listed type once all are read.
//
// Threads: filled by the loading threads (one thread per type), resolved by
// the end-of-load pass, then read only.
class CTerrainType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "TerrainType";
    static constexpr int32_t TYPE_ID = 18;
    static constexpr int32_t NUM_MOVEMENT_KINDS = 4;
    static constexpr int32_t NUM_GEN_METHODS = 6;
    static constexpr int32_t UNKNOWN_GEN_METHOD = 7;

    CTerrainType();
    ~CTerrainType() override;
    CTerrainType(const CTerrainType&) = delete;
    CTerrainType& operator=(const CTerrainType&) = delete;

    // Binary form (see the .cpp); the stored terrain index is kept. 1 when
    // read whole; 0 for a null archive, a stream that ends early or hostile
    // counts (logged), the type then unusable.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Environment data ("TerrainTypeEnvData") and sub-type records
    // ("TerrainSubTypeData") by name hash, with a reference; null otherwise.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Keeps environment data, sub-type records and game modifiers (a
    // reference each); 1 when kept, 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // A new child for tags 19, 20 and 3, one reference for the caller.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The 33 tags, exact case; 1 when taken, 0 for an unknown tag or an empty
    // tag or value.
    int SetField(const char* name, const char* value) override;
    // Raises the next terrain index, resolves the category rules and records
    // the placement order; the rules between types wait for
    // ResolveBorderRules.
    int OnEndLoadData() override;
    // Resolves the border rules between the types (after each one's
    // OnEndLoadData): bans and must-border links both ways, with distances.
    static void ResolveBorderRules(const std::vector<CTerrainType*>& types);
    // Terrain types are never written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;

    // Releases every child record and modifier and drops the legacy integers.
    void ClearChildren();

    int32_t GetTerrainIndex() const { return m_TerrainIndex; }
    void SetTerrainIndex(int32_t index) { m_TerrainIndex = index; }
    int32_t GetMovementCost() const { return m_MovementCost; }
    // The passable flag of movement kind 0 land, 1 water, 2 air, 3 chasm; 0
    // for any other kind.
    int32_t IsPassableBy(int32_t movementKind) const;
    float GetMaxHeight() const { return m_MaxHeight; }
    float GetMinHeight() const { return m_MinHeight; }
    int32_t IsIndestructible() const { return m_Indestructible; }
    int32_t IsBaseTerrain() const { return m_IsBaseTerrain; }
    int32_t IsTerrainFeature() const { return m_IsTerrainFeature; }
    int32_t IsBorderTerrain() const { return m_IsBorderTerrain; }
    int32_t SupportsSubTerrain() const { return m_SupportsSubTerrain; }
    int32_t IsSuitableForStartingLocation() const { return m_SuitableForStartingLocation; }
    int32_t GetTerrainObjectKind() const { return m_TerrainObjectKind; }
    const char* GetTerrainObjectGraphic() const { return m_TerrainObjectGraphic.c_str(); }
    // A category id 0..9, or -1.
    int32_t GetCategory() const { return m_Category; }
    int32_t GetSuperCategory() const { return m_SuperCategory; }
    int32_t GetGenMethod() const { return m_GenMethod; }
    int32_t GetPlacementChance() const { return m_PlacementChance; }
    int32_t GetPlacementOrder() const { return m_PlacementOrder; }
    int32_t GetMinTilesPerSplat() const { return m_MinTilesPerSplat; }
    int32_t GetMaxTilesPerSplat() const { return m_MaxTilesPerSplat; }
    int32_t GetMinBrushRadius() const { return m_MinBrushRadius; }
    int32_t GetMaxBrushRadius() const { return m_MaxBrushRadius; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const char* name) { m_DisplayName = name != nullptr ? name : ""; }
    const std::string& GetTerrainMovementNote() const { return m_MovementNote; }
    void SetTerrainMovementNote(const char* note) { m_MovementNote = note != nullptr ? note : ""; }
    void AddTerrainName(const char* name);
    int32_t GetNumTerrainNames() const { return int32_t(m_TerrainNames.size()); }
    // Null out of range.
    const char* GetTerrainNameAt(int32_t index) const;

    // Lighting: RGBA, each setter also marks the colours present.
    void SetAmbientColor(const float colour[4]);
    void SetDiffuseColor(const float colour[4]);
    void SetRimLightColor0(const float colour[4]);
    void SetRimLightColor1(const float colour[4]);
    const float* GetAmbientColor() const { return m_AmbientColor; }
    const float* GetDiffuseColor() const { return m_DiffuseColor; }
    const float* GetRimLightColor0() const { return m_RimLightColor0; }
    const float* GetRimLightColor1() const { return m_RimLightColor1; }
    int32_t HasLightingColors() const { return m_HasLightingColors; }

    // Border rules, meaningful once OnEndLoadData has run.
    bool CanBorderTerrain(int32_t terrainIndex) const;
    bool CanBorderCategory(int32_t category) const;
    bool MustBorderTerrain(int32_t terrainIndex) const;
    bool MustBorderCategory(int32_t category) const;
    int32_t GetBorderDistance(int32_t terrainIndex) const;
    int32_t GetCategoryBorderDistance(int32_t category) const;
    // Nothing when no type is listed or the index is not below their number.
    void SetBorderDistance(int32_t terrainIndex, int32_t distance);
    // True when every must-border category whose entry in checkCategories
    // is nonzero is among the neighbours' categories, and every must-border
    // terrain placed no later than this type (placement order, unsigned) is
    // among the neighbours' terrain indices.
    bool SatisfiesMustBorder(const std::vector<int32_t>& neighbourCategories,
                             const std::vector<int32_t>& neighbourTerrainIndices,
                             const std::vector<int32_t>& checkCategories) const;

    // The placement view of the border rules used by the map grid: a
    // neighbour of this category (terrain index) is permitted unless the
    // type bans it; with no bans everything is permitted.
    bool PermitsNeighbourCategory(int32_t category) const { return CanBorderCategory(category); }
    bool PermitsTerrainIndex(int32_t terrainIndex) const { return CanBorderTerrain(terrainIndex); }
    // True when the type has must-border rules to check.
    bool HasNeighbourhoodRules() const;
    // SatisfiesMustBorder with the counts of the ten random tile lists as
    // the table of categories to check.
    bool CheckNeighbourhood(const std::vector<int32_t>& neighbourCategories,
                            const std::vector<int32_t>& neighbourTerrainIndices,
                            const std::vector<int32_t>& categoryTileCounts) const;

    // Children. The getters add a reference for the caller; null when none.
    CTerrainTypeEnvironmentData* GetEnvironmentData(int32_t environment) const;
    // The environment data record at a list position, null outside.
    CTerrainTypeEnvironmentData* GetEnvironmentDataAt(int32_t index) const;
    // The sub-type record whose sub-terrain index equals the argument.
    CTerrainSubTypeData* GetSubTerrainEntry(int32_t subTerrainIndex) const;

    // The weighted props of one environment (0 barren, 1 dead, 2 grassland),
    // read through its first environment data record. Without such a record:
    // 0 props, no pick (null, no draw) and no match.
    int32_t GetNumPropsForEnvironment(int32_t environment) const;
    // A prop model name drawn by weight (CrtRand() modulo the total weight);
    // null without props or with a zero total. The text belongs to the type.
    const char* ChooseRandomProp(int32_t environment) const;
    // Letter case ignored; false for a null name.
    bool HasPropForEnvironment(int32_t environment, const char* name) const;
    // The same two, by the names the map generator and the world props use.
    int32_t GetEnvironmentPropCount(int32_t environment) const { return GetNumPropsForEnvironment(environment); }
    const char* PickEnvironmentProp(int32_t environment) const { return ChooseRandomProp(environment); }
    int32_t GetNumEnvironmentData() const { return int32_t(m_EnvironmentData.size()); }
    int32_t GetNumSubTypeData() const { return int32_t(m_SubTypeData.size()); }
    int32_t GetNumModifiers() const { return int32_t(m_Modifiers.size()); }
    // Borrowed; the type holds one reference on each.
    const std::vector<COrvaneGameModifier*>& GetModifiers() const { return m_Modifiers; }

    // Queries over the "GameModifier" children. The collectors append with a
    // reference added for the caller.
    // True when a modifier has ModType "Resource".
    bool HasResourceModifiers() const;
    void CollectResourceModifiers(std::vector<COrvaneGameModifier*>& out) const;
    // Whether tiles of this terrain in that environment (0 barren, 1 dead, 2
    // grassland) yield resources: its environment record grants tile yields,
    // the game is no campaign without the fertile-land bonus, and the type
    // has "Resource" modifiers.
    bool GrantsResourceYields(int32_t environment) const;
    // The "Resource" modifiers a tile of that environment yields: none in
    // the tutorial or where the environment record grants no yields; a
    // campaign without the fertile-land bonus leaves out "TileYieldGrain".
    void CollectTileYieldModifiers(int32_t environment, std::vector<COrvaneGameModifier*>& out) const;
    // Sets add 0, mul 1, add2 0, then sums the modifiers of ModType "City"
    // and Attribute "AdjustDefendingUnit" (StrVal equal to filter when one
    // is given) into them; true when any applied.
    bool GetCityDefenseAdjustment(const char* filter, float& add, float& mul, float& add2) const;

    // Resolved border data, for the map generator and tests.
    const std::vector<int32_t>& GetCannotBorderTerrainIndices() const { return m_CannotBorderTerrainIndices; }
    const std::vector<int32_t>& GetCannotBorderCategories() const { return m_CannotBorderCategories; }
    const std::vector<int32_t>& GetMustBorderTerrainIndices() const { return m_MustBorderTerrainIndices; }
    const std::vector<int32_t>& GetMustBorderCategories() const { return m_MustBorderCategories; }

private:
    void ParseCannotBorder(const char* value);
    void ParseColour(const char* value, float colour[4]);
    // The rules of one ordered pair: a ban by name, a must-border link or a
    // ban by this type's banned categories.
    void ApplyBorderRules(CTerrainType* other);
    // Both directions of a ban between this type and other.
    void BanEachOther(CTerrainType* other, int32_t distance);

    int32_t m_TerrainIndex = -1;
    int32_t m_MovementCost = 8;
    int32_t m_Passable[NUM_MOVEMENT_KINDS] = {0, 0, 0, 0};
    float m_MaxHeight = 0.0f;
    float m_MinHeight = 0.0f;
    int32_t m_Indestructible = 0;
    int32_t m_IsBaseTerrain = 0;
    int32_t m_IsTerrainFeature = 0;
    int32_t m_IsBorderTerrain = 0;
    int32_t m_SupportsSubTerrain = 0;
    int32_t m_TerrainObjectKind = -1;
    std::string m_TerrainObjectGraphic;           // at most 259 characters
    int32_t m_Category = -1;
    int32_t m_SuperCategory = -1;
    int32_t m_GenMethod = 0;
    int32_t m_PlacementChance = 100;
    int32_t m_PlacementOrder = -1;
    int32_t m_MinTilesPerSplat = 0;
    int32_t m_MaxTilesPerSplat = 0;
    int32_t m_MinBrushRadius = 2;
    int32_t m_MaxBrushRadius = 3;
    std::string m_DisplayName;
    std::string m_MovementNote;
    std::vector<std::string> m_TerrainNames;
    std::vector<CTerrainTypeEnvironmentData*> m_EnvironmentData;   // one reference each
    std::vector<CTerrainSubTypeData*> m_SubTypeData;               // one reference each
    std::unique_ptr<std::vector<int32_t>> m_LegacyIntegers;        // binary image only
    std::vector<COrvaneGameModifier*> m_Modifiers;                 // "GameModifier", one reference each
    std::vector<std::string> m_CannotBorderCategoryNames;
    std::vector<std::string> m_CannotBorderTerrainNames;
    std::vector<int32_t> m_CannotBorderTerrainIndices;   // sorted, no duplicates
    std::vector<int32_t> m_CannotBorderCategories;
    // (terrain index, distance), sorted by index, one entry an index: only
    // the banned partners, so a big set does not hold a distance for every
    // pair of types.
    std::vector<std::pair<int32_t, int32_t>> m_BorderDistances;
    std::vector<int32_t> m_CategoryBorderDistances;      // 10 entries once used
    std::map<std::string, int32_t, std::less<>> m_TerrainNameDistances;
    std::map<std::string, int32_t, std::less<>> m_CategoryNameDistances;
    std::vector<std::string> m_MustBorderCategoryNames;
    std::vector<std::string> m_MustBorderTerrainNames;
    std::vector<int32_t> m_MustBorderTerrainIndices;     // sorted, no duplicates
    std::vector<int32_t> m_MustBorderCategories;
    int32_t m_SuitableForStartingLocation = 1;
    int32_t m_HasLightingColors = 0;
    float m_AmbientColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_DiffuseColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_RimLightColor0[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_RimLightColor1[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
