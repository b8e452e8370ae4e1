#pragma once

#include "game/City/ICityImprovement.h"
#include "game/Map/SubTileData.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/TileFootprint.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCity;
class CSaveArchive;

// One building on the map (object kind 3): a city building, the hub of a
// city, an outpost, a wild improvement outside any city or an empty lot. It
// is made with its improvement type, placed on tiles and their quadrants,
// owned by a player and usually by a city, built turn by turn and saved with
// the game. The city reaches it through ICityImprovement.
//
// The type is held by its internal name and read from the improvement type
// registry; an empty name is an improvement without a type. Not
// here yet (their subsystems come later): the type's game modifiers, the
// resource hoard under the improvement, the art packs, graphics and sounds,
// zones of control on the territory, the attached outpost upgrades as
// objects (their ids are saved and kept), and the actions on outposts.
//
// Ownership: reference counted with the keep-alive word set from
// construction; the game object manager's list and the world's and the
// players' lists each hold a reference.
//
// Threads: game thread only.
class CImprovement : public CSelectableObject, public ICityImprovement
{
public:
    static constexpr int32_t OBJECT_KIND_IMPROVEMENT = 3;
    // Quadrant masks of a tile.
    static constexpr uint32_t QUARTERS_WHOLE_TILE = 15;
    // First archive versions of the fields added after the first layout.
    static constexpr int32_t VERSION_BUILD_TURNS = 141;
    static constexpr int32_t VERSION_LIMITED_UNIT = 144;
    static constexpr int32_t VERSION_UPGRADE_FROM = 187;
    static constexpr int32_t VERSION_QUEUED_IN_CITY = 191;
    static constexpr int32_t VERSION_ATTACHED_UPGRADES = 194;
    static constexpr int32_t VERSION_BEING_REPLACED = 205;

    // One tile the improvement covers and its quadrant mask.
    struct SPlacedTile
    {
        int32_t TileX = 0;
        int32_t TileY = 0;
        SubTileData SubTiles;
    };

    // typeName null or empty: no type (the zone of control then takes the
    // game constants' defaults). Keep-alive 1.
    explicit CImprovement(const char* typeName);
    ~CImprovement() override;
    CImprovement(const CImprovement&) = delete;
    CImprovement& operator=(const CImprovement&) = delete;

    // ---- Overrides of the game object ----
    // The improvement's record after the selectable object's. Load: 1 when
    // read whole; 0 when the stream ended early (the archive's error set).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Nothing when already destroyed; lowers the world's count of a limited
    // type not yet finished, frees the quadrants it marked, then the
    // selectable object's destruction.
    void SetDestroyed(bool destroyed, bool removeSight) override;
    // Nothing for the current owner. Otherwise the base's change, then the
    // new owner's environment and the zone-of-control switches: a minor
    // faction's outposts project theirs, other outposts only when their type
    // sets its own zone, other improvements never.
    void SetOwner(int32_t player) override;

    // Empties the type, the art texts, the placed tiles and the links.
    void Clear();

    // ---- Type ----
    // 0 when the name is null, empty or already the type; else 1. Takes the
    // type's zone-of-control values and cost while not finished.
    int32_t SetImprovementType(const char* typeName);
    bool HasImprovementType() const { return !m_TypeName.empty(); }
    bool IsOfType(const char* typeName) const;
    int32_t GetTypeAllowedPerGame() const;
    int32_t GetTypeAllowedPerFaction() const;
    bool IsEmptyLot() const;
    // The quarter mask of the type's art (GetImprovementTypeQuarters); 0
    // without a type.
    uint32_t GetTypeQuarters() const;
    void SetArtStyle(const char* style);
    const std::string& GetArtStyle() const { return m_ArtStyle; }

    // ---- Owner, city and outpost ----
    void SetOwnerCity(int32_t cityId);
    int32_t GetOwnerCityID() const { return m_OwnerCityID; }
    void SetIsOutpost(int32_t outpost);
    bool IsOutpost() const { return m_IsOutpost != 0; }
    // An outpost whose type (if any) neither requires a resource nor is an
    // outpost upgrade.
    bool IsStandaloneOutpost() const;
    bool ProjectsZoneOfControl() const { return m_ProjectsZOC != 0; }
    bool IsZoneOfControlActive() const { return m_ZOCActive != 0; }
    int32_t GetServedCityID() const { return m_ServedCityID; }
    void SetColorIndex(int32_t colorIndex) { m_ColorIndex = colorIndex; }
    int32_t GetColorIndex() const { return m_ColorIndex; }
    void SetHarborDirection(int32_t direction) { m_HarborDirection = direction; }
    int32_t GetHarborDirection() const { return m_HarborDirection; }
    void SetImposedEnvironment(int32_t environment) { m_ImposedEnvironment = environment; }
    int32_t GetImposedEnvironment() const { return m_ImposedEnvironment; }
    void SetBuildingStyle(const char* style) { m_BuildingStyle = style != nullptr ? style : ""; }

    // ---- Tiles ----
    void AddPlacedTile(int32_t x, int32_t y, uint32_t quadrantMask);
    // false for an index outside the placed tiles; any output may be null.
    bool GetPlacedTile(uint32_t index, int32_t* x, int32_t* y, SubTileData* subTiles) const;
    uint32_t GetNumPlacedTiles() const { return uint32_t(m_PlacedTiles.size()); }
    // Marks (1) or frees (0) the improvement's quadrants in the world sector
    // mapper; nothing without one.
    void MarkPlacedQuadrants(int32_t value) const;
    // Takes the footprint the world filled when it placed the improvement.
    void SetFootprint(const CTileFootprint& footprint) { m_Footprint = footprint; }
    const CTileFootprint& GetFootprint() const { return m_Footprint; }
    void SetRotation(int32_t quarterTurns) { m_Rotation = quarterTurns; }
    using CBasicGameObject::SetRotation;
    int32_t GetRotationIndex() const { return m_Rotation; }
    // 1 -> pi/2, 2 -> pi, 3 -> 3 pi/2, any other value -> 0.
    static float RotationIndexToAngle(int32_t index);

    // ---- Construction ----
    // The type's "LaborToBuild"; 0 without a type.
    float GetConstructionCost() const;
    void SetConstructionProgress(float progress) { m_ConstructionProgress = progress; }
    float GetConstructionProgress() const { return m_ConstructionProgress; }
    bool IsConstructionComplete() const { return m_ConstructionComplete != 0; }
    // Deducts (refund 0) or gives back (refund 1) the construction costs.
    // The costs are game modifiers of the type, which do not exist yet: this
    // logs the warnings of a missing player or type and deducts nothing.
    void DeductConstructionCostsEx(int32_t refund);
    void DeductConstructionCosts() { DeductConstructionCostsEx(0); }
    // Marks the improvement finished. 0 without a world, a type or the
    // owner player, else 1. The completion modifiers, the city's report and
    // the achievement message belong to later subsystems.
    int32_t OnConstructionComplete(int32_t skipReport, int32_t quiet);
    bool IsCityHub() const { return m_IsCityHub != 0; }
    int32_t GetUpgradeFromID() const { return m_UpgradeFromID; }
    int32_t GetAttachedToOutpostID() const { return m_AttachedToOutpostID; }
    const std::vector<int32_t>& GetPendingAttachedIDs() const { return m_PendingAttachedIDs; }

    // ---- ICityImprovement ----
    CBasicGameObject* GetGameObject() override { return this; }
    const char* GetTypeInternalName() const override;
    const char* GetTypeDisplayName() const override;
    const char* GetTypeAIName() const override;
    double GetTypeValue(const char* fieldName, double defaultValue) const override;
    void MarkAsCityHub() override;
    bool IsMarkedAsCityHub() const override { return m_IsCityHub != 0; }
    int32_t GetCreationWord() const override { return m_CreationWord; }
    int32_t GetGroupedCount() const override;
    CBasicGameObject* GetGroupedObject(int32_t index) const override;
    using CSelectableObject::GetGroupedObject;
    void Destroy(int32_t flagA, int32_t flagB) override;
    void GetPlacementRecord(int32_t& tileFirst, int32_t& tileSecond, int32_t& sourceKind, int32_t& itemValue,
                            int32_t& subTile, int32_t placement[3]) const override;
    void SetCreationWord(int32_t word) { m_CreationWord = word; }

private:
    void ReadReservedTable(CSaveArchive* archive, std::map<std::string, int32_t>& table);
    static void WriteReservedTable(CSaveArchive* archive, const std::map<std::string, int32_t>& table);

    std::string m_TypeName;                 // empty: no type
    std::string m_ArtStyle;
    std::string m_TileDesign;
    std::string m_ConstructionTileDesign;
    std::string m_DrawnIcon;
    std::string m_DrawnIconConstruction;
    std::string m_DrawnIconDefended;
    std::string m_Thumbnail;
    std::vector<SPlacedTile> m_PlacedTiles;
    float m_DesignDepth = 100.0f;
    float m_DesignWidth = 100.0f;
    int32_t m_Rotation = 0;
    std::string m_ResourceHoardName;
    int32_t m_IsCityHub = 0;
    int32_t m_OwnerCityID = -1;
    int32_t m_DistanceToHub = -1;
    int32_t m_ZOCActive = 1;
    int32_t m_ZOCTurnCounter = 0;
    int32_t m_ConstructionCostSet = 0;
    float m_ConstructionProgress = 0.0f;
    float m_ConstructionCost = 1.0f;
    std::map<std::string, int32_t> m_ReservedTableA;
    std::map<std::string, int32_t> m_ReservedTableB;
    int32_t m_ConstructionReserved = 1;
    int32_t m_ConstructionComplete = 0;
    int32_t m_BuildTurnsElapsed = 0;
    std::string m_CurrentIcon;
    std::string m_CurrentDefendedIcon;
    int32_t m_IconShown = 0;
    int32_t m_IconHidden = 0;
    int32_t m_InCityLayout = 0;
    int32_t m_IsOutpost = 0;
    int32_t m_ServedCityID = -1;
    int32_t m_LimitedUnitTurnCounter = 0;
    int32_t m_LimitedUnitTurnInterval = -1;
    std::string m_LimitedUnitType;
    int32_t m_UpgradeFromID = -1;
    int32_t m_IsBeingReplaced = 0;
    int32_t m_QueuedInCityID = -1;
    std::vector<int32_t> m_PendingAttachedIDs;
    int32_t m_AttachedToOutpostID = -1;
    // Placement state the world gives at creation.
    int32_t m_ColorIndex = 0;
    int32_t m_HarborDirection = 0;
    int32_t m_ImposedEnvironment = -1;
    int32_t m_CreationWord = 0;
    std::string m_BuildingStyle;
    int32_t m_ProjectsZOC = 0;
    float m_ZOCInfluence = 0.0f;
    int32_t m_ZOCRadius = 0;
    int32_t m_RandomValue = 0;
    CTileFootprint m_Footprint;
};

// Fills the game object manager's improvement slot. The slot's type
// argument is not used: CWorld::CreateImprovement sets the type by name on
// the new improvement. Called once at start-up, beside the units' factories.
void RegisterImprovementFactories();
