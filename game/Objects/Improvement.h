#pragma once

#include "engine/ISceneSink.h"
#include "game/Map/SubTileData.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/TileFootprint.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCity;
class CDrawContext;
class CSceneNode;
class CImprovementType;
class COrvaneGameModifier;
class COrvaneGameModifierInstance;
class CPlayer;
class CSaveArchive;

// One building on the map (object kind 3): a city building, the hub of a
// city, an outpost, a wild improvement outside any city or an empty lot. It
// is made with its improvement type, placed on tiles and their quadrants,
// owned by a player and usually by a city, built turn by turn
// (ImprovementConstruction.cpp), paid for and refunded, and saved with the
// game (ImprovementSave.cpp). A city holds its hub and improvements as this class.
//
// The improvement holds its CImprovementType with one reference; null is an
// improvement without a type. The player-level game modifiers of a finished
// type follow the owner (ImprovementOwnerModifiers.cpp); its yields and turn
// work are ImprovementYields.cpp's, its graphics through the scene sink
// ImprovementGraphics.cpp's. It also keeps the resource hoard under it,
// its selection sounds and its zone of control (radius and growth).
//
// Ownership: reference counted with the keep-alive word set from
// construction; the game object manager's list and the world's and the
// players' lists each hold a reference. Attached outpost upgrades are held
// with one reference each.
//
// Threads: game thread only.
class CImprovement : public CSelectableObject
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
    static constexpr int32_t VERSION_ZOC_RADIUS = 232;
    static constexpr int32_t VERSION_OUTPOST_FLAG = 251;
    // Counts of a saved record above this are refused as a hostile record.
    static constexpr uint32_t MAX_RECORD_ENTRIES = 4096;
    // Below this production per turn a construction never finishes.
    static constexpr float MIN_PRODUCTION = 0.005f;

    // Improvement actions offered on the map.
    static constexpr uint32_t ACTION_RAZE_OUTPOST = 0;
    static constexpr uint32_t ACTION_UPGRADE = 1;
    static constexpr uint32_t ACTION_UPGRADE_OUTPOST = 2;
    static constexpr uint32_t ACTION_RENAME = 3;

    // One tile the improvement covers and its quadrant mask.
    struct SPlacedTile
    {
        int32_t TileX = 0;
        int32_t TileY = 0;
        SubTileData SubTiles;
    };

    // One resource change of paying for (or refunding) the construction.
    struct SCostChange
    {
        std::string Resource;   // the resource type's internal name
        float Amount = 0.0f;    // added to the stock: negative pays
        bool Stored = false;    // a stored resource paid once (else recalculated)
        bool Global = false;    // the player's stock (else the city's)
    };

    // Makes an instance of a game modifier with one reference for the
    // caller, or null when it cannot be made.
    using ModifierInstanceMaker = COrvaneGameModifierInstance* (*)(const COrvaneGameModifier* modifier);

    // type null: no type (the zone of control then takes the game
    // constants' defaults). Keep-alive 1.
    explicit CImprovement(CImprovementType* type);
    ~CImprovement() override;
    CImprovement(const CImprovement&) = delete;
    CImprovement& operator=(const CImprovement&) = delete;

    // ---- Overrides of the game object ----
    // The improvement's record after the selectable object's. Load reads
    // the whole record before any of it reaches the improvement: 1 when read
    // whole; 0 when the stream ended early or a count is hostile (above
    // MAX_RECORD_ENTRIES or past the bytes left; an "ERROR: " line and the
    // archive's error set), the improvement then unchanged by the record.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Nothing when already destroyed. Requests the destruction of the
    // attached upgrades, lowers the world's count of a limited type not yet
    // finished, takes the type's player modifiers of a finished improvement
    // off the owner, frees the quadrants it marked, then the selectable
    // object's destruction.
    void SetDestroyed(bool destroyed, bool removeSight) override;
    // Nothing for the current owner. Otherwise the base's change, then the
    // new owner's environment and the zone-of-control switches: a minor
    // faction's outposts project theirs, other outposts only when their type
    // sets its own zone, other improvements never. A finished improvement's
    // player modifiers move from the previous owner to the new one.
    void SetOwner(int32_t player) override;
    using CBasicGameObject::PerformAction;

    // Empties the type, the art texts, the placed tiles and the links.
    void Clear();

    // ---- Type ----
    // 0 when the type is null or already the type; else 1. A finished
    // improvement's player modifiers move from the old type to the new one.
    int32_t SetImprovementType(CImprovementType* type);
    // With a reference for the caller when addReference, else borrowed.
    CImprovementType* GetImprovementType(bool addReference) const;
    bool HasImprovementType() const { return m_Type != nullptr; }
    // Case-sensitive compare with the internal name.
    bool IsOfType(const char* typeName) const;
    // The type's UpgradesToImprovement list holds the name (any case).
    bool UpgradesToType(const char* typeName) const;
    // Empty without a type.
    const char* GetTypeSpecialType() const;
    // Null without a type.
    const char* GetTypeSpecialBuildingType() const;
    // The type's definition serial; -1 without a type.
    int32_t GetTypeDefinitionSerial() const;
    // 0 without a type.
    int32_t GetTypeNameHash() const;
    int32_t GetTypeBuildableTiles() const;
    int32_t GetTypeBuildRadius() const;
    // The type's sums (CImprovementType::AccumulateModifierValues); 0
    // without a type.
    int32_t AccumulateTypeModifierValues(const char* modType, const char* attribute, float& added,
                                         float& multiplied, float& percent, const char* strVal) const;
    // The type's item-shop entries; 0 (out untouched) without a type.
    int32_t CopyTypeUnlocksShopItems(std::vector<std::string>& out) const;
    // Also what the improvement adds to its city's sight.
    int32_t GetTypeSight() const;
    int32_t GetTypeAllowedPerGame() const;
    int32_t GetTypeAllowedPerFaction() const;
    // The type's CitywideDuplicateImpLimit for a city hub, else -1.
    int32_t GetCitywideDuplicateLimit() const;
    // 1 without a type.
    bool IsEnclosedInCityWalls() const;
    bool IsEmptyLot() const;
    // The hoard under the improvement: a previous one is uncovered and let
    // go, the new one held (a reference), its name kept and covered. Null
    // only lets go.
    void SetResourceHoard(class CResourceHoard* hoard);
    // Passes the flag to the hoard's cover; nothing without a hoard.
    void SetResourceHoardCovered(int32_t covered);
    // Borrowed; null without a hoard.
    class CResourceHoard* PeekResourceHoard() const { return m_ResourceHoard; }
    const std::string& GetResourceHoardName() const { return m_ResourceHoardName; }
    bool HasTypeModifier(const char* modType, const char* attribute) const;
    // The quarter mask of the type's art (IImprovementTypeArt); 0 without a
    // type.
    uint32_t GetTypeQuarters() const;
    void SetArtStyle(const char* style);
    const std::string& GetArtStyle() const { return m_ArtStyle; }
    // The "OwnerCity" instances of the type's calculated modifiers.
    uint32_t GetNumCityModifierInstances() const { return uint32_t(m_CityModifierInstances.size()); }

    // ---- Owner, city and outpost ----
    // Re-targets the "OwnerCity" instances at the city when the world knows it.
    void SetOwnerCity(int32_t cityId);
    int32_t GetOwnerCityID() const { return m_OwnerCityID; }
    // The world's city of OwnerCityID with a reference, or null.
    CCity* GetOwnerCity() const;
    // Its city exists, is not being removed and is not under siege (and,
    // when city is given, is that city): the city then counts the
    // improvement's yields. (ImprovementCityOwnership.cpp)
    bool IsOwnedByCity(const CCity* city) const;
    // Tied to a city and of a type that upgrades to nothing (an outpost):
    // what the spacing of outposts counts and a dead player's razing takes.
    bool IsCityOwnedAndUnupgradable() const;
    // Null without world or owner player.
    const char* GetOwnerFactionShortName() const;
    void SetIsOutpost(int32_t outpost);
    bool IsOutpost() const { return m_IsOutpost != 0; }
    // An outpost whose type (if any) neither requires a resource nor is an
    // outpost upgrade.
    bool IsStandaloneOutpost() const;
    bool ProjectsZoneOfControl() const { return m_ProjectsZOC != 0; }
    bool IsZoneOfControlActive() const { return m_ZOCActive != 0; }
    int32_t GetZOCRadius() const { return m_ZOCRadius; }
    // Whether the improvement holds territory of its own: finished, alive,
    // without a city (whose tiles carry a city improvement's zone) and
    // projecting an active zone of control, as a standalone outpost does.
    bool ExertsZoneOfControl() const;
    // The improvement's own zone on the territory grid (the world map's
    // sector mapper counts improvements among its influence kinds): with 0
    // laid again with the zone's power, radius and environment while
    // ExertsZoneOfControl holds, and taken back while it does not; with 1
    // taken back. Only the influence laid before is ever taken back.
    void ApplyZoneOfControl(int32_t withdraw);
    // |x - tile x| and |y - tile y| within ZOCRadius, while the zone is active.
    bool IsTileInZoneOfControl(int32_t x, int32_t y) const;
    int32_t GetServedCityID() const { return m_ServedCityID; }
    void SetServedCityID(int32_t cityId) { m_ServedCityID = cityId; }
    // The owner's city nearest to the tile becomes the served city; true
    // when the id changed (also to -1 with no city); false without a world.
    bool UpdateServedCity();
    // The served city exists, is not being removed and not under siege;
    // with city given, it must also be that city.
    bool IsServingCity(const CCity* city) const;
    void SetColorIndex(int32_t colorIndex) { m_ColorIndex = colorIndex; }
    int32_t GetColorIndex() const { return m_ColorIndex; }
    void SetHarborDirection(int32_t direction) { m_HarborDirection = direction; }
    int32_t GetHarborDirection() const { return m_HarborDirection; }
    void SetImposedEnvironment(int32_t environment) { m_ImposedEnvironment = environment; }
    int32_t GetImposedEnvironment() const { return m_ImposedEnvironment; }
    void SetBuildingStyle(const char* style) { m_BuildingStyle = style != nullptr ? style : ""; }
    // An improvement a pioneer built: its mark, the improvement built with
    // it (-1 none) and the mark that this link came from a pioneer (cleared
    // when the pair is parted). The three ride in the record's three spare
    // words; the link is kept only while a mark is set.
    void SetBuiltByPioneer(int32_t mark) { m_BuiltByPioneer = mark; }
    int32_t IsBuiltByPioneer() const { return m_BuiltByPioneer; }
    void SetLinkedImprovementID(int32_t id) { m_LinkedImprovementID = id; }
    int32_t GetLinkedImprovementID() const { return m_LinkedImprovementID; }
    void SetLinkedPioneerMark(int32_t mark) { m_LinkedPioneerMark = mark; }
    int32_t GetLinkedPioneerMark() const { return m_LinkedPioneerMark; }

    // ---- Tiles ----
    void AddPlacedTile(int32_t x, int32_t y, uint32_t quadrantMask);
    // false for an index outside the placed tiles; any output may be null.
    bool GetPlacedTile(uint32_t index, int32_t* x, int32_t* y, SubTileData* subTiles) const;
    uint32_t GetNumPlacedTiles() const { return uint32_t(m_PlacedTiles.size()); }
    // Marks (1) or frees (0) the improvement's quadrants in the world sector
    // mapper; nothing without one.
    void MarkPlacedQuadrants(int32_t value) const;
    // The improvement of the city became a building or an empty lot: its
    // quadrants are marked taken or freed; a building replaces the city's
    // empty lots on and beside its tiles (those the city's layout still
    // needs to reach its hub stay); an empty lot lets its hoard go.
    void UpdateLotOccupancy(CCity* city, bool isEmptyLot);
    // Takes the footprint the world filled when it placed the improvement.
    void SetFootprint(const CTileFootprint& footprint) { m_Footprint = footprint; }
    const CTileFootprint& GetFootprint() const { return m_Footprint; }
    // A set quadrant of a placed tile and a set quadrant of the footprint
    // are different half-tile cells touching at an edge or a corner (also
    // across tile borders); equal cells do not count.
    bool TouchesTiles(const CTileFootprint& footprint) const;
    // TouchesTiles with the other improvement's placed tiles: the two stand
    // side by side (a city's development joins through them).
    bool IsConnectedTo(const CImprovement& other) const;
    void SetRotation(int32_t quarterTurns) { m_Rotation = quarterTurns; }
    using CBasicGameObject::SetRotation;
    int32_t GetRotationIndex() const { return m_Rotation; }
    // 1 -> pi/2, 2 -> pi, 3 -> 3 pi/2, any other value -> 0.
    static float RotationIndexToAngle(int32_t index);

    // ---- Construction (ImprovementConstruction.cpp) ----
    // The type's labour cost in the owner city (its cost factor, a
    // campaign's percentage); the type's plain "LaborToBuild" without an
    // owner city; 0 without a type.
    float GetConstructionCost() const;
    // Turns from nothing: the type's turns in the owner (else served) city;
    // without one LaborToBuild truncated, at least "MinTurnsToConstructOrTrain".
    int32_t GetTurnsToBuild() const;
    // Turns still needed: GetTurnsToBuild before construction begins; else
    // GetTurnsToCompleteAt the production of the owner (else served) city,
    // 1.0 without either.
    int32_t GetTurnsToComplete();
    // The cost refreshed; then -1 below MIN_PRODUCTION, else the turns the
    // remaining cost needs, at least the minimum turns not yet spent.
    int32_t GetTurnsToCompleteAt(float production);
    // The cost refreshed; the bar is full and the minimum turns are spent.
    bool IsReadyToComplete();
    void SetConstructionProgress(float progress) { m_ConstructionProgress = progress; }
    float GetConstructionProgress() const { return m_ConstructionProgress; }
    float GetStoredConstructionCost() const { return m_ConstructionCost; }
    int32_t GetBuildTurnsElapsed() const { return m_BuildTurnsElapsed; }
    bool IsConstructionCostSet() const { return m_ConstructionCostSet != 0; }
    bool IsConstructionComplete() const { return m_ConstructionComplete != 0; }
    // Only the flag, none of what finishing does: for a scratch improvement
    // outside the world whose yields a preview reads as a finished building.
    void SetConstructionCompleteFlag(int32_t complete) { m_ConstructionComplete = complete; }
    // One turn of construction; finishNow fills the bar and spends the
    // minimum turns. Nothing once ready.
    void AddConstructionProgress(float amount, int32_t finishNow);
    // Fixes the cost and marks construction begun; nothing without a type.
    void BeginConstruction();
    // The changes paying (refund 0) or refunding (refund 1) makes: one per
    // "ConstructionResourceCost" modifier of the type naming a known
    // resource, in list order. A refund of a finished improvement gives
    // back demolishPercent (capped at 100, none below 0) of each cost; of an
    // unfinished one the whole cost. Empty without a type.
    void CollectConstructionCostChanges(int32_t refund, float demolishPercent,
                                        std::vector<SCostChange>& out) const;
    // Pays (refund 0) or refunds (refund 1) the costs to the owner player
    // and the owner city: the city's "UnitStat_MaterialsFromDemolish" is the
    // demolish percentage. A missing player or type logs a "WARNING: " line
    // and changes nothing.
    void DeductConstructionCostsEx(int32_t refund);
    void DeductConstructionCosts() { DeductConstructionCostsEx(0); }
    // Marks the improvement finished. 0 without a world, a type or the
    // owner player, or for a hub type without its city; else 1. Replaces
    // the improvement of UpgradeFromID, grows the outpost an upgrade is
    // attached to, gives the type's player modifiers to the owner unless
    // quiet. The city's report and the achievement message belong to later
    // subsystems.
    int32_t OnConstructionComplete(int32_t skipReport, int32_t quiet);
    bool IsCityHub() const { return m_IsCityHub != 0; }
    void SetUpgradeFromID(int32_t id) { m_UpgradeFromID = id; }
    int32_t GetUpgradeFromID() const { return m_UpgradeFromID; }
    void SetBeingReplaced(int32_t replaced) { m_IsBeingReplaced = replaced; }
    bool IsBeingReplaced() const { return m_IsBeingReplaced != 0; }
    // The city whose production queue holds this wild improvement; -1 none.
    int32_t GetQueuedInCityID() const { return m_QueuedInCityID; }
    void SetQueuedInCityID(int32_t cityId) { m_QueuedInCityID = cityId; }

    // ---- Modifiers, yields and turn work (ImprovementYields.cpp) ----
    // Each modifier of the type in list order: a player modifier is applied
    // to player (a "LimitedUnitCap" one, unless skipLimitedUnits, also makes
    // the improvement spawn that unit type), a map modifier at the
    // improvement's tile; other kinds are the city's. An instance that
    // cannot be made logs a "WARNING: " and ends the walk.
    void ApplyCompletionModifiers(CPlayer* player, int32_t skipLimitedUnits);
    // Appends each modifier of the type with a reference; false without a
    // type.
    bool CollectTypeModifiers(std::vector<COrvaneGameModifier*>* out) const;
    // Appends each "OwnerCity" instance with a reference.
    void CollectModifierInstances(std::vector<COrvaneGameModifierInstance*>* out) const;
    // What the improvement adds to its city's accounting of the resource
    // (internal name): the type's matching modifiers plus the recalculated
    // "OwnerCity" instances. Unfinished, only construction costs count.
    // Harvests: values of 0 and more; usages: values below 0; resource
    // multipliers: value - 1 each; usage multipliers and storage: values.
    float GetHarvestModifierTotal(const char* resource) const;
    float GetUsageModifierTotal(const char* resource) const;
    float GetResourceMultiplierTotal(const char* resource) const;
    float GetUsageMultiplierTotal(const char* resource) const;
    float GetResourceStorageBonus(const char* resource) const;
    // Harvest (times the hoard's production factor, and for an outpost the
    // served city's bonus, else the owner's "A_<resource>" ability) plus
    // usage; 0 once destroyed.
    float GetResourceYield(const char* resource, int32_t ignoreOutpostBonus) const;
    // Once a turn: the limited-unit spawn (where the game's state is
    // decided), the tile stage for the city's population, the stationed
    // units' bonuses and the zone of control's growth.
    void ProcessTurn();
    // True when a unit was asked for. A LimitedUnitType that names no unit
    // type logs a "WARNING: " and changes nothing.
    bool UpdateLimitedUnitSpawn();
    // The radius grows by one every ZOCRadiusTurnsBeforeUpdate + 1 turns
    // until the type's ZOCMaxRadius.
    void GrowZoneOfControl();
    const std::string& GetLimitedUnitType() const { return m_LimitedUnitType; }
    int32_t GetLimitedUnitTurnCounter() const { return m_LimitedUnitTurnCounter; }
    int32_t GetLimitedUnitTurnInterval() const { return m_LimitedUnitTurnInterval; }
    int32_t GetZOCTurnCounter() const { return m_ZOCTurnCounter; }
    const std::string& GetTileDesign() const { return m_TileDesign; }
    const std::string& GetConstructionTileDesign() const { return m_ConstructionTileDesign; }
    const std::string& GetCurrentIcon() const { return m_CurrentIcon; }
    // The art's thumbnail picture (empty without art): the improvement's
    // image in boxes and notices.
    const std::string& GetThumbnail() const { return m_Thumbnail; }

    // ---- Graphics (ImprovementGraphics.cpp); game thread only ----
    // The requested value is not used: shown (and its look refreshed) once
    // the local player has explored the tile, else hidden.
    void SetHidden(bool hidden) override;
    // Never hidden for the local player's own improvements; otherwise hidden
    // exactly while the tile is unexplored (fog alpha 0.9999 and above).
    // Without a mapper an "ERROR: " line and the flag as it was.
    bool UpdateHidden() override;
    // Scene node names and effect files.
    static constexpr const char* TILE_DESIGN_EFFECT = SCENE_TILE_DESIGN_EFFECT;
    static constexpr const char* TACTICAL_ICON_EFFECT = "gfx/fx/fxo/tactical_icon_batch.fxo";
    static constexpr const char* LINK_LINE_TEXTURE = "Gfx//Path_Dot.png";
    static constexpr const char* LINK_LINE_EFFECT = "Gfx//fx//fxo//pathline_batch.fxo";
    // Builds the graphic through the scene sink: the merged tile design of
    // the state (with the complete attached upgrades as children), an icon
    // carrying it when the state has one (a hub's with the city's banner),
    // and an outpost's link line; then the base places and hides it.
    void BuildGraphic(CDrawContext* drawContext) override;
    // The fog look (UpdateFogLook): fade, effects, the icon's fog and a
    // hub's cloth-map icon, shadows by the "Shadows" display option.
    void UpdateGraphicLook() override;
    void UpdateFogLook() { UpdateGraphicLook(); }
    // The selectable object's placement, then the improvement's matrices:
    // a plain node turned and moved; an icon moved, its merged graphic
    // turned beneath it.
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override;
    // Releases the nodes, the link line and a hub's cloth-map icon.
    void RemoveGraphic() override;
    // The base's hide only on an unexplored tile (or unregistered): an
    // improvement once seen stays drawn in the fog. The effects stop.
    void HideGraphic() override;
    void ShowGraphic() override;
    // Outposts only: the link line to the served city.
    void ShowSelectionLook() override;
    void HideSelectionLook() override;
    // Nothing without the line or the served city: dots straight to a
    // corner, then at 45 degrees to the city, 4 per 100 units, height 50.
    void BuildCityLinkLine();
    void ShowCityLinkLine(int32_t show);
    void HideCityLinkLine();
    // The local player's sight of the improvement's tile; false without a
    // mapper or a local player.
    bool IsTileVisibleToLocalPlayer() const;
    bool IsTileExploredByLocalPlayer() const;
    // Nothing without an icon node. With show, or for an improvement without
    // a city, the icon takes its design's depth as its size and counts as
    // shown; otherwise it counts as hidden (its size stays). Then a look
    // update is asked for.
    void ApplyIconScale(int32_t show);
    int32_t IsIconShown() const { return m_IconShown; }
    int32_t IsIconHidden() const { return m_IconHidden; }
    // The cloth-map icon of a city hub by the city's unlocks, the first of
    // Conclave, Fortress and TradeGuild it has; null for none.
    static const char* ChooseClothMapIcon(bool conclave, bool fortress, bool tradeGuild);
    // The scene node names of the state; "" when none.
    std::string GetGraphicNodeName() const;
    std::string GetIconNodeName() const;
    // The design of the current state: the construction design while
    // unfinished (the finished one when no design of that name exists).
    const std::string& GetStateTileDesign() const;
    // The effect triggers of the state's design (GetTileDesignEffects); null
    // when neither the state's design nor the finished one exists.
    const std::vector<CEffectTriggerDef*>* GetAmbientEffects() const override;
    // One of the improvement's selection sounds, picked with the game's
    // generator, played while in view (PlayRandomSound); without sounds of
    // its own, the owner city's hub plays one of its own (unless this is
    // the hub). 1 when a sound was asked for, else 0.
    int PlaySelectionSound() override;

    // ---- The stand-alone preview (ImprovementPreview.cpp) ----
    // Hangs a merged graphic of the state's design, named
    // "ImprovementNodeTemp<id>", under the scene node (the root of the
    // preview's own scene), tinted with the owner's three building colours
    // and turned by the improvement's rotation. The scene holds the node;
    // its owner finds it by that name. 1 when hung; 0 without a scene, a
    // design of the state or a node from the sink.
    int CreatePreviewGraphic(CSceneNode* scene);
    // The owner's faction's building primary, secondary and roof colours
    // (RGBA 0..1, three times four floats); opaque white for each the
    // faction does not give, or without an owner.
    void GetOwnerBuildingColours(float rgba[12]) const;

    // ---- Actions on the map (ImprovementActions.cpp) ----
    bool IsActionAvailable(uint32_t action, int32_t playerIndex) const;
    // reason may be null; it receives why an available action cannot run.
    bool CanPerformAction(uint32_t action, int32_t playerIndex, std::string* reason) const;
    // 1 when a raze was requested; 0 otherwise (also for the actions whose
    // windows belong to the screens).
    int32_t PerformAction(uint32_t action, int32_t playerIndex);
    // The "ImprovementActions" string of the action; null above 3 or
    // without the text.
    static const char* GetActionName(uint32_t action);
    // The raze action's texts; null for every other action.
    static const char* GetActionHotkey(uint32_t action);
    static const char* GetActionIcon(uint32_t action);
    static const char* GetActionInvalidIcon(uint32_t action);

    // ---- Outpost upgrades attached to an outpost (ImprovementAttachedUpgrades.cpp) ----
    // Holds the upgrade, takes it off the map and links it to this outpost.
    void AttachUpgrade(CImprovement* upgrade);
    // The first matching entry leaves the list and the outpost's look is
    // rebuilt. True when it was listed: its reference goes to the caller.
    bool DetachUpgrade(CImprovement* upgrade);
    bool HasAttachedUpgradeOfType(const CImprovementType* type, int32_t onlyComplete) const;
    // Appends with a reference each.
    void CollectAttachedUpgrades(std::vector<CImprovement*>& out, int32_t onlyComplete) const;
    uint32_t GetNumAttachedUpgrades() const { return uint32_t(m_AttachedUpgrades.size()); }
    // Asked of an attached upgrade: whether its bonus counts for the player.
    bool OutpostBonusAppliesTo(int32_t playerIndex) const;
    // Appends with a reference each: the complete upgrades whose bonus
    // applies to the player, then with includeSelf the outpost.
    void CollectOutpostBonusSources(std::vector<CImprovement*>& out, int32_t includeSelf,
                                    int32_t playerIndex) const;
    // Accumulates the modifiers the test accepts over the outpost's type
    // and the types of its complete upgrades whose bonus applies; true when
    // any counted.
    bool EvaluateOutpostBonus(bool (COrvaneGameModifier::*test)() const, float& added, float& multiplied,
                              float& percent, const char* strVal, int32_t playerIndex) const;
    // Turns the ids read from a save into attached upgrades (those the
    // world knows), then forgets the ids.
    void ResolveAttachedUpgrades();
    int32_t GetAttachedToOutpostID() const { return m_AttachedToOutpostID; }
    const std::vector<int32_t>& GetPendingAttachedIDs() const { return m_PendingAttachedIDs; }

    // ---- What its city asks of it ----
    // The improvement as a game object (this object).
    CBasicGameObject* GetGameObject() { return this; }
    // The type's internal, display and "AIName" texts; null without a type
    // (or, for the AI name, without the text).
    const char* GetTypeInternalName() const;
    const char* GetTypeDisplayName() const;
    const char* GetTypeAIName() const;
    // A numeric field of the type by its tag ("BuildableTiles",
    // "CitywideDuplicateImpLimit", ...), or the default.
    double GetTypeValue(const char* fieldName, double defaultValue) const;
    // The city-hub flag 1, the distance to the hub 0, a city member.
    void MarkAsCityHub();
    bool IsMarkedAsCityHub() const { return m_IsCityHub != 0; }
    // The word the owner writes with the city and hands back on loading.
    int32_t GetCreationWord() const { return m_CreationWord; }
    // The units grouped (stationed) here; borrowed, null outside the count.
    int32_t GetGroupedCount() const;
    CBasicGameObject* GetGroupedObject(int32_t index) const;
    using CSelectableObject::GetGroupedObject;
    void Destroy(int32_t flagA, int32_t flagB);
    // The fields the city writes ahead of the improvement's own record.
    void GetPlacementRecord(int32_t& tileFirst, int32_t& tileSecond, int32_t& sourceKind, int32_t& itemValue,
                            int32_t& subTile, int32_t placement[3]) const;
    bool IsBuilt() const { return m_ConstructionComplete != 0; }
    // The zone-of-control strength, reach and imposed environment it lends
    // its city's territory.
    float GetInfluence() const { return m_ZOCInfluence; }
    int32_t GetInfluenceRange() const { return m_ZOCRadius; }
    int32_t GetInfluenceEnvironment() const { return m_ImposedEnvironment; }
    // The placed tiles with their quarter masks; false outside the count.
    int32_t GetPlacementCount() const { return int32_t(m_PlacedTiles.size()); }
    bool GetPlacement(int32_t index, int32_t& x, int32_t& y, uint32_t& mask) const;
    // Member of a city's layout (its hub or one of its improvements), and
    // its distance in tiles to the hub (-1 before it joins one).
    void SetInCityLayout(int32_t member) { m_InCityLayout = member != 0 ? 1 : 0; }
    bool IsInCityLayout() const { return m_InCityLayout != 0; }
    void SetDistanceToHub(int32_t distance) { m_DistanceToHub = distance; }
    int32_t GetDistanceToHub() const { return m_DistanceToHub; }
    void SetCreationWord(int32_t word) { m_CreationWord = word; }

    // The maker of modifier instances (null restores the default); tests
    // install one that fails.
    static void SetModifierInstanceMaker(ModifierInstanceMaker maker);

private:
    // The saved record as read, before it is taken (ImprovementSave.cpp).
    struct SSavedRecord;
    void TakeSavedRecord(SSavedRecord& record, int32_t version);

    // An instance of the modifier through the installed maker; null when
    // it cannot be made.
    static COrvaneGameModifierInstance* MakeModifierInstance(const COrvaneGameModifier* modifier);
    // The covered hoard's production factor; 0 for none.
    float GetHoardProductionFactor() const;
    // The type's "StationedUnitStatBonus" modifiers on the units stationed
    // at the city's hub.
    void ApplyStationedUnitBonuses(const CCity& city);

    // Places the graphic's nodes through the scene sink.
    void PlaceGraphicNodes();
    // Lets go of the improvement's own nodes and a hub's cloth-map icon;
    // detachFromCity also takes the banner back from the city.
    void ReleaseGraphicNodes(bool detachFromCity);

    // ---- Player modifiers (ImprovementOwnerModifiers.cpp) ----
    // Each player-level modifier of the type, as a fresh instance sourced
    // from the type, taken off "from" (cancel) and/or given to "to" (apply);
    // either may be null. An instance that cannot be made logs the warning
    // naming operation and the walk goes on with the next modifier.
    void MovePlayerModifiers(const CImprovementType& type, CPlayer* from, CPlayer* to, const char* operation);
    // The type's calculated modifiers as "OwnerCity" instances bound to the
    // owner city.
    void RebuildCityModifierInstances();
    void ReleaseCityModifierInstances();
    void ReleaseAttachedUpgrades();
    // The owner player, borrowed; null without world or player.
    CPlayer* GetOwnerPlayer() const;
    // The owner city, else the served city, with a reference; or null.
    CCity* GetProducingCity() const;

    CImprovementType* m_Type = nullptr;     // one reference, or null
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
    class CResourceHoard* m_ResourceHoard = nullptr;   // one reference
    std::string m_ResourceHoardName;
    int32_t m_IsCityHub = 0;
    int32_t m_OwnerCityID = -1;
    int32_t m_DistanceToHub = -1;
    std::map<std::string, float> m_ImprovementBattleStats;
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
    std::vector<COrvaneGameModifierInstance*> m_CityModifierInstances;   // one reference each
    int32_t m_UpgradeFromID = -1;
    int32_t m_IsBeingReplaced = 0;
    int32_t m_QueuedInCityID = -1;
    std::vector<CImprovement*> m_AttachedUpgrades;   // one reference each
    std::vector<int32_t> m_PendingAttachedIDs;
    int32_t m_AttachedToOutpostID = -1;
    // Placement state the world gives at creation.
    int32_t m_ColorIndex = 0;
    int32_t m_HarborDirection = 0;
    int32_t m_ImposedEnvironment = -1;
    int32_t m_CreationWord = 0;
    std::string m_BuildingStyle;
    int32_t m_BuiltByPioneer = 0;
    int32_t m_LinkedImprovementID = -1;
    int32_t m_LinkedPioneerMark = 0;
    int32_t m_ProjectsZOC = 0;
    float m_ZOCInfluence = 0.0f;
    int32_t m_ZOCRadius = 0;
    int32_t m_RandomValue = 0;
    CTileFootprint m_Footprint;
    // Graphic nodes beside the base's graphic (one reference each, or null):
    // the merged tile design when an icon carries it, the icon, the city
    // banner of a hub and an outpost's link line.
    CSceneNode* m_DesignNode = nullptr;
    CSceneNode* m_IconNode = nullptr;
    CSceneNode* m_BannerNode = nullptr;
    CSceneNode* m_CityLinkLine = nullptr;
    std::string m_ClothMapIcon;   // the cloth-map icon set for a hub, or empty
};

// Fills the game object manager's improvement slot. The slot's type
// argument is not used: CWorld::CreateImprovement sets the type by name on
// the new improvement. Called once at start-up, beside the units' factories.
void RegisterImprovementFactories();
