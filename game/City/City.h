#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Data/IPropertyBucket.h"
#include "game/City/CityWallSegment.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CBasicGameObject;
class CCityListener;
class CCityTileObject;
class CCityTradeInfo;
class CCityWallGrid;
class CCityWallSet;
class CGridPoint;
class CRoad;
class CUnit;
class CRallyPoint;
class CDataDefObject;
class COrvaneGameModifier;
class COrvaneGameModifierInstance;
class CPlayer;
class CSaveArchive;
class CSceneNode;
class CTaxRateDef;
class CUnit;
class CityResourceData;
class CCityBuildingManager;
class CImprovement;
class CImprovementType;
class CSpellDef;
class CUnit;
class CImprovementBuildInfo;
class CTileFootprint;
class CUnitInTraining;

// A free place for an improvement on a tile: the tile and the mask of its
// free sub-tiles.
struct SCityLot
{
    int32_t x = 0;
    int32_t y = 0;
    uint32_t subTileMask = 0;
};

// One city of the game model. The city is not a game object: it stands on
// its hub, an improvement on the central tile through which it has an
// owner, a position and the units stationed there. Around the hub it keeps
// its improvements, one record per tracked resource, its production queue
// (which owns the training queue), trade routes, game modifier instances,
// tile objects and the flags of occupation, siege, walls and banner. Other
// code reads its live values by name through IPropertyBucket.
//
// Ownership: the world holds the city. The city owns its resource records,
// its trade-route records and its locks, and holds one reference on the hub,
// the production queue, every improvement, tile object, modifier instance,
// the rally point, the wall set, the plot-cache type and the banner. The
// owner player is cached without a reference. Once registered, the listener
// belongs to the game event centre; the city unregisters it before it goes.
//
// Threads: every change comes from the game thread (city events and the
// turn). Readers on other threads (computer players, rendering) take the
// locks: m_ImprovementLock for the improvements, m_TileObjectLock and
// m_BuildTileLock for the two tile lists, m_ModifierLock for the modifiers,
// m_WallLock for the wall segments, m_StateLock for reset, saving, the level
// and the defender bonus maps, m_ResourceLock for the end-of-turn resources.
// Lock order: m_StateLock before any other; m_BuildTileLock inside
// m_TileObjectLock.
class CCity : public CCoreRefCount, public IPropertyBucket
{
public:
    // Values of GetValueType.
    static constexpr int32_t VALUE_TYPE_NONE = 0;
    static constexpr int32_t VALUE_TYPE_FLOAT = 3;
    // m_WallDisplayMode.
    static constexpr int32_t WALL_DISPLAY_HIDDEN = 1;
    static constexpr int32_t WALL_DISPLAY_GRID = 2;
    static constexpr int32_t WALL_DISPLAY_NORMAL = 3;
    // CountStationedObjects: any owner.
    static constexpr int32_t ANY_OWNER = -1;

    // Made by the world (also for a loaded game), which then attaches the
    // hub. Makes the production queue when a factory is installed, and the
    // records of "Prestige", "Gold", "Unrest", "FarmerCap" and
    // "CraftsmanCap" for those of them that are resource types.
    explicit CCity(int32_t cityId);
    // Resets, which also unregisters the listener.
    ~CCity() override;
    CCity(const CCity&) = delete;
    CCity& operator=(const CCity&) = delete;

    // Back to the state before construction's own values: id, hub tile and
    // level -1, every list emptied, every reference released, the resource
    // records and the production queue dropped, the listener unregistered.
    void Reset();
    // Takes the city out of the game; a second call does nothing.
    void RemoveFromGame();
    // Razes the city (CityRaze.cpp): its tiles of the city terrain
    // category go back to "Land" and the world removes the city. Nothing
    // without a world. The caller keeps a reference across the call.
    void Raze();
    // Makes the listener "<name>_<id>_" and registers it with the game event
    // centre, which subscribes it. 1; 0 without an event centre (the city
    // then has no listener).
    int CreateListener();
    // The listener's id, 0 without a listener.
    uint32_t GetListenerId() const;

    // ---- Saved game ----
    // The city's record. 1 when written; 0 for a null archive or a failed
    // write. Holds m_StateLock throughout.
    virtual int Save(CSaveArchive* archive);
    // Reads the record into a freshly made city whose hub is attached. 1
    // when read whole; on 0 (logged) the saved game must be refused: the
    // stream is out of step or ended early.
    virtual int Load(CSaveArchive* archive);
    // Reads one improvement record (also for the production queue, with
    // queued 1). 1 when read and rebuilt; 0 (logged, archive error set)
    // when the improvement cannot be rebuilt.
    int LoadImprovementRecord(CSaveArchive* archive, int32_t queued);

    // ---- The hub and the owner ----
    // Attaches the hub (a reference); null does nothing. A second hub
    // replaces the first, which is released.
    void SetCityHub(CImprovement* hub);
    // With a reference the caller releases (on GetGameObject()), or null.
    CImprovement* GetCityHub() const;
    // The hub's owner player index; -1 without a hub.
    int32_t GetOwnerPlayerId() const;
    // Borrowed; cached when the hub is set; null without a world.
    CPlayer* GetOwnerPlayer() const { return m_OwnerPlayer; }
    // The hub object's name; null without a hub.
    const char* GetName() const;
    const char* GetHubTypeInternalName() const;
    const char* GetHubTypeDisplayName() const;
    // -1 without a hub.
    int32_t GetHubObjectId() const;
    // 0 without a hub.
    int32_t GetHubCreationWord() const;
    // The hub type's "CitywideDuplicateImpLimit" once the hub is marked as
    // a city hub; -1 (no limit) otherwise.
    int32_t GetCitywideDuplicateImpLimit() const;
    const char* GetHubAIName() const;
    // The hub type's "ItemShopCostMultiplier"; 1 without a hub or type.
    float GetItemShopCostMultiplier() const;
    // The list emptied, then the owner's available item types, then those
    // the hub's and the improvements' types offer in their shops that are
    // not listed yet; a reference each.
    void GetAvailableItemTypes(std::vector<class CGameItemType*>& out) const;

    // ---- Stationed units (grouped at the hub) ----
    // With a reference the caller releases; null outside the group.
    CBasicGameObject* GetStationedObject(int32_t index) const;
    // owner ANY_OWNER counts every grouped object, else only that owner's;
    // nonGuardiansOnly leaves out the city's guardians. 0 without a hub.
    int32_t CountStationedObjects(int32_t owner, bool nonGuardiansOnly) const;
    // The hub's owner has a grouped object (guardians count).
    bool HasOwnStationedUnits() const;
    bool IsObjectStationed(int32_t objectId) const;
    // The stat of the last grouped unit (not a sum); 0 without one.
    float GetStationedUnitStat(const char* statName) const;
    // Sum of the power ratings of the grouped units that are not destroyed;
    // stored and returned.
    int32_t UpdateDefenseStrength();
    int32_t GetDefenseStrength() const { return m_DefenseStrength; }

    // ---- Siege ----
    bool IsUnderSiege() const { return m_IsUnderSiege != 0; }
    // Also marks the owner's resource totals stale, asks for a redraw of the
    // hub and a refresh of the main screen.
    void SetUnderSiege(int32_t underSiege);

    // ---- Resource records ----
    // The existing record of that type (logged), or a new one. Null when no
    // resource type has that name.
    CityResourceData* NewCityResourceData(const char* typeName, float initialStored);
    // Borrowed; letter case does not matter; null for null or none.
    CityResourceData* FindResourceData(const char* typeName) const;
    // One figure of the resource's record, brought up to date first; 0
    // without the record.
    float ReadResourceRecord(const char* typeName, float (CityResourceData::*field)() const) const;
    int32_t GetResourceDataCount() const { return int32_t(m_ResourceData.size()); }
    // Borrowed; null outside the list.
    CityResourceData* GetResourceDataAt(int32_t index) const;
    // The stored "Population", never below 0 (also cached); 0 without the
    // record.
    float GetPopulation() const;

    // ---- Founding, owners and plain state ----
    void SetFoundingInfo(int32_t playerIndex, int32_t turn);
    void SetFoundingOwner(int32_t playerIndex);
    // The name used in logs and saved; the displayed name is GetName.
    void SetCityName(const char* name);
    const std::string& GetCityName() const { return m_Name; }
    int32_t GetCityID() const { return m_CityID; }
    int32_t GetHubTileX() const { return m_HubTileX; }
    int32_t GetHubTileY() const { return m_HubTileY; }
    // The hub's tile or a tile of one of the city's tile objects.
    bool IsCityTile(int32_t x, int32_t y);
    int32_t GetLevel() const { return m_Level; }
    bool IsBeingRemoved() const { return m_IsBeingRemoved != 0; }
    // Both territory marks and the influence mark set: the city's
    // influence and territory are worked out again (a zone of control grew).
    void RequestTerritoryUpdate()
    {
        m_NeedsTerritoryUpdate = 1;
        m_TerritoryDirty = 1;
        // The wider zone counts only once the sums are taken again.
        m_InfluenceDirty = 1;
    }
    bool IsCapital() const { return m_IsCapital != 0; }
    void SetCapital(int32_t capital) { m_IsCapital = capital != 0 ? 1 : 0; }
    // A level gained that the owner's level-up window has not shown yet.
    int32_t HasPendingLevelUp() const { return m_LevelUpPending; }
    void SetPendingLevelUp(int32_t pending) { m_LevelUpPending = pending != 0 ? 1 : 0; }
    bool IsContiguousWithCapitalZOC() const { return m_IsContiguousWithCapitalZOC != 0; }
    void SetContiguousWithCapitalZOC(int32_t contiguous)
    {
        m_IsContiguousWithCapitalZOC = contiguous != 0 ? 1 : 0;
    }
    int32_t GetPreviousOwner() const { return m_PreviousOwner; }
    int32_t GetFoundingOwner() const { return m_FoundingOwner; }
    int32_t GetFounderPlayer() const { return m_FounderPlayer; }
    int32_t GetTurnFounded() const { return m_TurnFounded; }
    int32_t GetTurnsOccupied() const { return m_TurnsOccupied; }
    int32_t GetTurnsSinceOwnerChange() const { return m_TurnsSinceOwnerChange; }
    int32_t GetBuildableTiles() const { return m_BuildableTiles; }
    int32_t GetFreeBuildableTiles() const { return m_FreeBuildableTiles; }
    int32_t GetWallDisplayMode() const { return m_WallDisplayMode; }
    uint32_t GetTroopReserve() const { return m_TroopReserve; }
    int32_t GetClothMapMode() const { return m_ClothMapMode; }
    void SetClothMapMode(int32_t mode) { m_ClothMapMode = mode; }
    float GetLastGoldHarvest() const { return m_LastGoldHarvest; }
    float GetCachedPopulation() const { return m_CachedPopulation; }
    // m_ImprovementCostMultiplier, 0 when negative.
    float GetImprovementCostMultiplier() const;
    float GetEnchantmentMaintenanceMultiplier() const { return m_EnchantmentMaintenanceMultiplier; }

    // Counts per improvement type internal name, never below 0; nothing
    // for a null name.
    void AdjustBuiltImprovementCount(const char* typeInternalName, int32_t delta);
    int32_t GetBuiltImprovementCount(const char* typeInternalName) const;

    // Values kept for other code and saved with the city.
    void SetNamedCounter(const char* name, float value);
    const std::map<std::string, float>& GetNamedCounters() const { return m_NamedCounters; }

    // ---- Influence, sight and tile objects (CityTileObjects.cpp) ----
    // What the city's tile objects carry into the territory grid: the
    // strength, the reach in tiles and the environment its land takes.
    float GetInfluenceStrength() const { return m_InfluenceRadius; }
    float GetInfluenceRange() const { return m_InfluenceRadius2; }
    int32_t GetEnvironmentTerrainType() const { return m_EnvironmentTerrainType; }
    int32_t GetSightRadius() const { return m_SightRadius; }
    // The influence and sight sums again from the owner's "A_Influence" and
    // "A_Sight", the hub and every built improvement. The new sight radius.
    int32_t RecalculateInfluence();
    // Works out now what is marked stale (resources, influence, sight), as a
    // save does before it writes: at each turn's start, so that a game saved
    // then goes on exactly as one that was not.
    void SettleStaleState();
    // The hub and every live improvement take the city's sight radius
    // (force: even when it did not change).
    void ApplySightRadius(int32_t force);
    // Every live tile object takes the city's influence again; the
    // territory update is done.
    void RefreshTileObjects();
    // The influence step of the city's turn: the sums when they are stale,
    // the sight when it changed, the tile objects when the territory must
    // be worked out again.
    void UpdateInfluence();
    // A built improvement joins or leaves the city: the sums it adds to
    // (its influence, its reach, its sight) are asked for again, so that
    // the turn works out what a loaded game works out at once.
    void MarkInfluenceChangedBy(const CImprovement* improvement);
    // With a reference, or null.
    CCityTileObject* FindTileObject(int32_t x, int32_t y) const;
    bool HasTileObjectAt(int32_t x, int32_t y) const;
    // A new tile object on a tile the city has none on (not buildable,
    // isHubTile its hub mark), listed and returned with a reference; null
    // when the tile has one already or it cannot be made.
    CCityTileObject* CreateTileObject(int32_t x, int32_t y, int32_t isHubTile);
    // The tile object there is destroyed and taken out; nothing without one.
    void RemoveTileObject(int32_t x, int32_t y);
    // The improvement takes the quarters of each tile it stands on, on the
    // tile's object (made when missing).
    void ClaimTileObjects(CImprovement* improvement);
    int32_t GetTileObjectCount() const;

    // ---- Caravans ----
    int32_t GetCaravanCount() const { return m_CaravanCount; }
    void AddCaravan(int32_t count) { m_CaravanCount += count; }
    void RemoveCaravan(int32_t count) { m_CaravanCount -= count; }
    // The owner's "A_Trading" is at least count + the caravans alive; false
    // without an owner.
    bool CanSupportCaravans(int32_t count) const;

    // ---- Rally point, banner and display ----
    // Releases the old point and references the new one (null allowed).
    void SetRallyPoint(CRallyPoint* point);
    // Borrowed.
    CRallyPoint* GetRallyPoint() const { return m_RallyPoint; }
    // Releases the old banner and references the new one, shown unless the
    // world map hides banners.
    void SetHUDGraphic(CSceneNode* graphic);
    // Borrowed.
    CSceneNode* GetHUDGraphic() const { return m_HUDGraphic; }
    // Shown for exactly 1; nothing without a banner.
    void SetHUDGraphicVisible(int32_t visible);
    // The banner is rendered again unless a render is under way already
    // (asked since the production queue last went clean). Game thread.
    void RefreshHUDTexture();
    // Set by whatever changes what the banner shows, on any thread; the
    // world's frame renders the banner again while it is set.
    bool IsProductionQueueDirty() const { return m_ProductionQueueDirty != 0; }
    // Setting 0 (the banner's render task, where the draw manager renders)
    // also lets the next change render the banner again.
    void SetProductionQueueDirty(int32_t dirty);
    // The owner's wall set (borrowed), or null.
    CDataDefObject* GetWallSet() const { return m_WallSet; }

    // ---- Queues (fallbacks without the production queue) ----
    // 0.
    int32_t GetProductionQueueLength() const;
    // 0 without a training queue.
    int32_t GetTrainingQueueLength() const;
    // The entry at the position with a reference; null outside the queue.
    CUnitInTraining* GetTrainingQueueEntry(int32_t position) const;
    // The entry's position in the training queue; -1 when absent.
    int32_t GetTrainingQueueIndex(const CUnitInTraining* entry) const;
    // Asked of the production queue; a city without one provides nothing
    // and could queue nothing.
    bool CanProvideBuilding(const char* buildingRequirement, int32_t& outCouldBeQueued) const;
    // true.
    bool IsProductionQueueEmpty() const;
    // The first entry of the production order: its shown name, its total
    // cost and the production done on it (never below 0), whole numbers.
    // An empty queue leaves all three as they are. (CityCurrentProduction.cpp)
    void GetCurrentProduction(int32_t& total, int32_t& progress, std::string& text) const;
    // The labour done on the first waiting improvement of the type; else,
    // when the city holds one of the type, the type's whole cost here (it
    // is done); else 0, as for a null type. (CityCurrentProduction.cpp)
    float GetProductionProgress(const CImprovementType* type) const;
    // false.
    bool IsIdle() const;
    // The training queue's multiplier on every unit's cost; 1 without one.
    float GetTrainingCostMultiplier() const;
    // 0 without a training queue.
    int32_t GetTrainingLevelBonus() const;
    // ---- Training (CityTraining.cpp) ----
    // The factor on an item cost of that kind (1 weapon, 2 armour, 3
    // accessory, else 0) and resource; 1.0 without a production queue.
    float GetTrainingCostMultiplierFor(int32_t kind, const char* resourceName) const;
    // Whether the owner can build here an improvement of that special
    // building type; canUnlockOut and reasonOut (may be null) as the
    // owner's build check fills them. 0 without a living owner.
    int32_t CanBuildSpecialBuildingType(const char* typeName, int32_t* canUnlockOut, std::string* reasonOut);
    // Queues a unit of the design with the grouping of that troop count (the
    // design's own grouping for 0 or a count no grouping has); 1 when queued.
    int32_t TrainUnit(const char* designName, int32_t groupingId);
    // Cancels the training entry at the index, refunding it; 1 when one was
    // there.
    int32_t CancelUnitTraining(int32_t index);
    // Every queued improvement finishes at once; 1 with a production queue.
    int32_t ClearBuildingQueue();
    // Finishes the first production entry at once; 1 when one was finished.
    int32_t RushProduction();
    // The rush of this turn is spent (the next city turn lifts it).
    void MarkRushedThisTurn() { m_RushedThisTurn = 1; }
    void CompleteAllTraining();
    void CompleteFirstTraining();
    // The unit spawned by the training event joins the city with the
    // city's training bonuses; nothing without a training queue or a unit.
    void AcceptTrainedUnit(CUnit* unit);
    // The production queue's rush price; 0 with valid cleared when nothing
    // is in production.
    float GetRushCost(int32_t* valid) const;
    // Borrowed, or null.
    CCityBuildingManager* GetBuildingManager() const { return m_BuildingManager; }

    // ---- Game modifier instances (CityModifiers.cpp); m_ModifierLock ----
    // Appends with a reference and applies the instance.
    void AddModifierInstance(COrvaneGameModifierInstance* instance);
    // Takes the instance off the city and releases the list's reference;
    // nothing when it is not held.
    void RemoveModifierInstance(COrvaneGameModifierInstance* instance);
    // The turn step: every instance counts a turn; expired ones are taken
    // off and released, null entries removed with a warning.
    void ExpireModifiers();
    // ApplyModifiers with the instance's definition ("WallOfFire",
    // "BuildingDiscount"); remove takes it back. reapply 1 (after a load)
    // skips effects that create things.
    void ApplyModifierInstance(COrvaneGameModifierInstance* instance, int32_t remove, int32_t reapply);
    // With a reference, or null; the name compared without case.
    COrvaneGameModifierInstance* FindModifierInstance(const char* name) const;
    // 1 when an instance granted by the definition of that name hash is on
    // the city; 0 for hash -1.
    int32_t HasModifierFromSource(int32_t sourceNameHash) const;
    // 1 when an instance whose modifier has that "Attribute" (any case) is
    // on the city.
    int32_t HasModifierWithAttribute(const char* attribute) const;
    int32_t GetNumModifierInstances() const;
    // A "ProtectFromSpells" modifier is on the city.
    int32_t IsProtectedFromSpells() const { return m_ProtectFromSpells; }
    // The product of the Values of the city's "EnchantmentMaintenanceMultiplier"
    // modifiers (1 without one); the owner's resources are marked changed.
    void UpdateEnchantmentMaintenanceMultiplier();
    int32_t IsWallOfFireActive() const { return m_WallOfFireActive; }

    // ---- IPropertyBucket: the city's live values by name ----
    // The Set forms change nothing: the city's values are computed.
    void SetTextValue(const char* name, const char* text) override;
    void SetIntValue(const char* name, int32_t value) override;
    void SetFloatValue(const char* name, double value) override;
    void SetInt64Value(const char* name, int64_t value) override;
    void SetBoolValue(const char* name, int flag) override;
    // A float value as a decimal number; empty for any other name.
    void GetValueAsText(const char* name, std::string& text) const override;
    // The default: the city holds no texts.
    const char* GetTextValue(const char* name, const char* defaultValue) const override;
    int GetTextValues(const char* name, std::vector<std::string>& values) const override;
    // A resource type's name, "IsProductionQueueEmpty",
    // "IsNotContiguousWithCapitalZOC", "GetTreasury", "CityLevel" or
    // "CityPopulation"; the default for null and any other name.
    double GetFloatValue(const char* name, double defaultValue) const override;
    int32_t GetIntValue(const char* name, int32_t defaultValue) const override;
    int64_t GetInt64Value(const char* name, int64_t defaultValue) const override;
    bool GetBoolValue(const char* name, bool defaultValue) const override;
    int SetTextValueAt(const char* name, const char* text) override;
    int SetFloatValueAt(const char* name, double value) override;
    int SetIntValueAt(const char* name, int32_t value) override;
    int SetInt64ValueAt(const char* name, int64_t value) override;
    int SetBoolValueAt(const char* name, int flag) override;
    // The name has a value type.
    bool HasValue(const char* name) const override;
    bool RemoveValue(const char* name) override;
    void SetColorValue(const char* name, int32_t red, int32_t green, int32_t blue, int32_t alpha) override;
    // VALUE_TYPE_FLOAT for the names GetFloatValue answers, else
    // VALUE_TYPE_NONE. Resource names and "GetTreasury", "CityLevel",
    // "CityPopulation" ignore letter case; "IsProductionQueueEmpty" and
    // "IsNotContiguousWithCapitalZOC" must match exactly.
    int32_t GetValueType(const char* name) const override;

    // ---- Resource figures the owner's sums read (CityResourceValues.cpp) ----
    // Each recalculates the records first when they are stale. taxRate
    // null: the owner's current rate (none without an owner).
    // Harvest plus upkeep; "Prestige" 0 while starving, "Population" adds
    // the prestige, "Unrest" held to 0..100.
    float GetResourceValue(const char* name, const CTaxRateDef* taxRate) const;
    // 0 when no resource type has the name.
    float GetResourceValueByTypeName(const char* name, const CTaxRateDef* taxRate = nullptr) const;
    float GetResourceHarvest(const char* name, const CTaxRateDef* taxRate = nullptr) const;
    // The gold harvest of the last evaluation.
    float GetCachedGoldHarvest() const { return m_LastGoldHarvest; }
    // 0: trade routes yield no income.
    float GetTradeIncome() const { return 0.0f; }
    // GetResourceUpkeep("Gold"): a cost, 0 or below.
    float GetGoldUpkeep() const;
    // The level alone (levels below 1 become 1); LevelUp raises it with
    // the hub's type.
    void SetLevel(int32_t level) { m_Level = level < 1 ? 1 : level; }
    // ---- End of resource figures ----

    // ---- Build permission, the least the player's build list asks
    // (CityBuildChecks.cpp); game thread and computer players' threads,
    // under m_ImprovementLock and m_TileObjectLock ----
    // The type's own tests on a city pass here and the city holds the
    // improvements it requires (HasRequiredImprovements). A city hub and
    // the empty lot are never built from the build list: refused too.
    bool AcceptsImprovementType(const CImprovementType* type) const;
    // "AllowedPerCity" is -1 or the city's improvements of the type (built
    // and queued) are fewer.
    bool IsUnderImprovementLimit(const CImprovementType* type) const;
    // The city's improvements not being replaced and its queued ones whose
    // type is the type or one it upgrades into (CityImprovementLists.cpp).
    int32_t CountImprovementsOfType(const CImprovementType* type) const;
    // The hub type's "CitywideDuplicateImpLimit"; -1 for none.
    int32_t GetDuplicateImprovementLimit() const { return GetCitywideDuplicateImpLimit(); }
    // FindImprovementOfType without the wild ones.
    CImprovement* FindImprovementUpgradingTo(const CImprovementType* type) const;
    // A "City"/"UnlockImprovement" modifier instance on the city names the type.
    bool IsImprovementUnlockedByModifier(const CImprovementType* type) const;
    // A stored resource's stored amount (0 without a record), else
    // GetResourceValue; 0 when no resource type has the name.
    float GetResourceValueOfType(const char* resourceName, const CTaxRateDef* taxRate = nullptr) const;
    // ---- End of build permission ----

    // ---- Player identity and cities: the owner's passes over its cities
    // (CityOwnerPasses.cpp) ----
    // What the city's idle production turns into while it builds nothing:
    // the gold and research percents and the prestige of the modifier
    // instances on the city whose condition is an empty production queue
    // (Attribute "Gold"/"Research": 100 x Value - 100 each; "Prestige": Value).
    void GetIdleConversion(float& gold, float& research, float& prestige) const;
    // A walled city whose wall set is weaker (a lower "DefenseBonus") takes
    // the new set (a reference); 1 when it did. A city without walls stays so.
    int32_t UpgradeWalls(CDataDefObject* wallSet);
    // The stored amount of the resource; 0 without a record of it.
    float GetResourceStock(const char* resourceName) const;
    // Nothing without a record of the resource.
    void SetResourceStock(const char* resourceName, float amount);

    // ---- Improvements, plots, build tiles and the construction grid
    // (CityImprovementLists.cpp, CityPlots.cpp, CityImprovementRemoval.cpp,
    // CityImprovementBuild.cpp, CityBuildTiles.cpp, CityConstructionGrid.cpp).
    // Game thread for changes; readers take m_ImprovementLock,
    // m_TileObjectLock and m_BuildTileLock. ----
    // Anchor kinds of m_LargeLotsAll: the whole tile, and the places
    // straddling two tiles side by side, two tiles one above the other and
    // the corner of four tiles.
    static constexpr uint32_t LOT_WHOLE_TILE = 15;
    static constexpr uint32_t LOT_STRADDLE_COLUMNS = 2;
    static constexpr uint32_t LOT_STRADDLE_ROWS = 8;
    static constexpr uint32_t LOT_STRADDLE_CORNER = 4;
    // Build tiles lie at most this many columns and rows from the hub.
    static constexpr int32_t BUILD_TILE_REACH = 8;

    int32_t GetImprovementCount() const;
    // With a reference, or null outside the list.
    CImprovement* GetImprovementAt(int32_t index) const;
    // Each appends with a reference per entry; withWild adds the owner's
    // improvements outside the city that belong to it.
    void GetImprovements(std::vector<CImprovement*>& out, int32_t withWild) const;
    void GetImprovementTypes(std::vector<CImprovementType*>& out, int32_t withWild) const;
    void GetOwnedWildImprovements(std::vector<CImprovement*>& out) const;
    void GetOwnedWildImprovementTypes(std::vector<CImprovementType*>& out) const;
    // The production queue's waiting improvements (and, withWild, the
    // owner's unfinished wild ones of this city).
    void GetQueuedImprovements(std::vector<CImprovement*>& out, int32_t withWild) const;
    // The first improvement, not being replaced, that upgrades into the
    // type; alsoWild searches the owner's wild ones of this city next. With
    // a reference, or null.
    CImprovement* FindImprovementOfType(const CImprovementType* type, int32_t alsoWild) const;
    // By object id in the city's list, with a reference; or null.
    CImprovement* FindImprovementById(int32_t objectId) const;
    // Among all the owner's improvements (finished or not) that belong to
    // this city, the first not being replaced that upgrades into the type;
    // with a reference. Null without type, world or owner.
    CImprovement* FindOwnerImprovementOfType(const CImprovementType* type) const;
    // 1 when the hub or an improvement of the city is selected on the map.
    int32_t HasFlaggedObject() const;
    bool HasImprovementNextToTerrainCategory(int32_t category) const;
    // Every live improvement does its turn's work.
    void RefreshImprovements();
    // The tiles of the tile objects (the list is emptied first).
    void GetTileObjectPositions(std::vector<std::pair<int32_t, int32_t>>& out) const;
    // -1 while removed; else the truncated distance from the tile to the
    // nearest tile of the hub or a live improvement.
    int32_t GetDistanceToCity(int32_t column, int32_t row) const;

    // Which quarters of the tile (column, row) touch a counted improvement
    // on the orthogonally neighbouring tile object; outSides[4] are set, not
    // cleared. True when a side was found.
    bool GetDevelopedSides(int32_t column, int32_t row, const CCityTileObject* tileObject, int32_t outSides[4],
                           int32_t stopAtFirst, int32_t requireFinished, const CImprovement* exclude) const;
    // 1 when an improvement of the type may stand on the footprint.
    int32_t CanPlaceImprovement(const CImprovementType* type, const CTileFootprint& footprint);
    // The plots of the type, again when stale or asked for another type.
    // The caches, their flags and the build tiles' lot marks are written
    // under m_TileObjectLock and m_BuildTileLock: a computer player's turn
    // rebuilds them while the game thread may change the build tiles.
    void RebuildLotCaches(const CImprovementType* type);
    // RebuildLotCaches, then whether the type (of one or four quarters)
    // has a plot, under the same locks.
    bool HasLotFor(const CImprovementType* type);
    // The caches as they stand, for the thread that rebuilt them.
    const std::vector<SCityLot>& GetSmallLots() const { return m_SmallLots; }
    const std::vector<SCityLot>& GetLargeLots() const { return m_LargeLots; }
    const std::vector<SCityLot>& GetLargeLotsAll() const { return m_LargeLotsAll; }
    void MarkLotCachesStale()
    {
        CRecursiveLockGuard tiles(m_TileObjectLock);
        CRecursiveLockGuard buildTiles(m_BuildTileLock);
        m_SmallLotsDirty = 1;
        m_LargeLotsDirty = 1;
    }
    // The footprint of a plot anchor: small (c, r, m), or a large place.
    // Its first tile and quarters are what a build request names.
    static void FillLotFootprint(CTileFootprint& footprint, int32_t column, int32_t row, uint32_t mask, bool large);
    // Where the type would go: over the improvement it upgrades (its id in
    // outReplacedId), else the free plot nearest the hub. 1 with a place.
    int32_t FindPlacement(const CImprovementType* type, CTileFootprint* outFootprint, int32_t* outReplacedId);
    // The list (hub first) forms one connected block.
    bool AreImprovementsConnected(std::vector<CImprovement*> list) const;
    int32_t CanRemoveImprovement(const CImprovement* improvement) const;
    // Takes the improvement out (or turns it into an empty plot when its
    // going would cut the city apart and keepConnected asks so). 1 when done.
    int32_t RemoveImprovement(int32_t objectId, int32_t queued, int32_t notify, int32_t keepConnected, int32_t fee);
    // The improvements the owner may not have go (after a change of owner).
    void DestroyUnavailableImprovements();

    // Turns the request into an improvement of the city: finished at once
    // or queued. 1 when built.
    int32_t BuildImprovement(CImprovementBuildInfo* request, int32_t playSound, int32_t loading);
    // The improvement joins the city (finished list or production queue)
    // and claims its tiles. 1.
    int32_t AddImprovement(CImprovement* improvement, int32_t queued, int32_t updateWalls, int32_t applyModifiers,
                           int32_t loading);
    // claim 1: the build tiles take the improvement (it becomes an empty
    // plot); claim 0: its tiles are freed and it is destroyed.
    void ClaimImprovementTiles(CImprovement* improvement, int32_t chargeFee, int32_t claim);
    // The improvements of those ids (finished) and queuedIds (queued) go.
    // 0 without a production queue when queued ids are given.
    int32_t DestroyImprovements(const std::vector<int32_t>& ids, const std::vector<int32_t>& queuedIds,
                                int32_t refreshOwner, int32_t chargeFee);
    // The tiles next to the city on which it may build; reset 1 makes them
    // anew.
    void RebuildBuildTiles(int32_t reset);
    // After a building of the city is finished: the lots are found again,
    // the build tiles made again and the walls redrawn. The stationed
    // units are read live and need no count.
    void RecountUnitsAndTiles();
    // With a reference, or null.
    CCityTileObject* FindBuildTile(int32_t column, int32_t row, int32_t buildableOnly) const;
    int32_t GetBuildTileCount() const { return m_BuildTileCount; }
    // The tiles of the build tiles in the order they are filed, buildable
    // or not (the list is emptied first).
    void GetBuildTilePositions(std::vector<std::pair<int32_t, int32_t>>& out) const;
    // The order of the tile objects and of the build tiles travels with the
    // city from this archive version on: the list's history decides it (a
    // build tile given up and taken again goes to the end), the nearest plot
    // is the first of equally near ones, and a loaded city that filed them
    // afresh put its next building elsewhere.
    static constexpr int32_t VERSION_TILE_ORDER = 243;
    int32_t CanAddImprovementOfType(const CImprovementType* type) const;
    int32_t HasRequiredImprovements(const CImprovementType* type) const;
    int32_t HasImprovementNamed(const char* typeName) const;
    int32_t CountImprovementsByName(const char* typeName, int32_t cityOnly) const;
    int32_t CountImprovementsOfTypeWithQueued(const CImprovementType* type, int32_t withQueued) const;
    void AdjustQueuedImprovementCount(const CImprovementType* type, int32_t delta);
    // A buildable build tile has a terrain the type may stand on; 0 for a
    // null type.
    int32_t CanPlaceTypeInCity(const CImprovementType* type) const;
    // A sub-tile is free for another improvement: the free count is above
    // 0, else a tile object has a free quarter.
    int32_t HasRoomToBuild() const;
    // The improvement (one tile) touches the city's development from one of
    // the eight tiles around it; 0 for null or one of several tiles.
    int32_t IsNextToCity(const CImprovement* improvement) const;

    // The construction grid: decals of the type's plots through the scene
    // sink (none for a null type).
    void ShowConstructionGrid(CSceneNode* scene, const CImprovementType* type, int32_t clothMap);
    void EnterConstructionMode(CSceneNode* scene, const CImprovementType* type);
    void LeaveConstructionMode(CSceneNode* scene);
    // One decal of the tile's quarters under parent; 0 or E_FAIL.
    int32_t CreateSubTileDecal(CSceneNode* parent, CCityTileObject* tileObject, int32_t column, int32_t row,
                               uint32_t mask, const char* texture, int32_t wholeTile, int32_t red);
    // The plot of the type nearest the world point; 1 with a place.
    int32_t FindLotNearPoint(float x, float z, const CImprovementType* type, CTileFootprint* placement,
                             int32_t avoidCategory3);
    void ClearBlockedTileMarks();
    // Graphic-state marks of the hub, the improvements and the queued ones.
    void SetBuildModeLook(int32_t on);
    // What the world map's build mode asks of the city. The plot of the
    // type nearest the map point (x, map y; the height is not read) fills
    // the footprint when the type may stand on it: 1, else 0 (a plot
    // refused for another city too close is marked, as the placement test
    // marks it).
    int32_t FindImprovementPlacement(float x, float height, float y, const CImprovementType* type,
                                     CTileFootprint* footprint, int32_t avoidForest);
    // The construction grid over the type's plots in the terrain's or the
    // cloth map's texture; null takes the grid away. The walls keep their
    // display: a grid made while they show the construction state would be
    // made hidden.
    void UpdateBuildOverlay(CSceneNode* scene, const CImprovementType* type, int32_t clothMap);
    // The grid of the chosen type in the city's own cloth-map flag.
    void ShowBuildOverlay(CSceneNode* scene, const CImprovementType* type)
    {
        UpdateBuildOverlay(scene, type, m_ClothMapMode);
    }
    void ClearBuildOverlay(CSceneNode* scene) { UpdateBuildOverlay(scene, nullptr, m_ClothMapMode); }
    // The plots of the type found (again when stale or of another type).
    void ComputePlacementSites(const CImprovementType* type) { RebuildLotCaches(type); }
    // The two plot lists the grid draws emptied and marked stale.
    void ClearPlacementSites();
    void MarkImprovementGraphicsForRedraw();
    void SetImprovementsGraphicStateFlagA();
    // The modifier definitions of the improvements, the hub and the city's
    // own instances (CityModifierFlags.cpp), a reference each.
    void CollectModifierDefinitions(std::vector<COrvaneGameModifier*>& out) const;
    // A "city" modifier among them with "ProtectFromSpells" (the zone
    // beacon: "IsContigousZOCBeacon", spelt so in the data) sets the flag.
    void UpdateProtectFromSpells();
    void UpdateZOCBeacon();
    bool IsZOCBeacon() const { return m_IsZOCBeacon != 0; }
    // The particle effects of the city's modifier instances on the hub's
    // graphic (CityEnchantmentEffects.cpp): marked stale (the hub's graphic
    // is made again), made anew.
    void SetEnchantmentEffectsDirty(int32_t dirty);
    bool IsEnchantmentEffectsDirty() const { return m_EnchantmentEffectsDirty != 0; }
    void CreateEnchantmentEffects(CSceneNode* scene);

private:
    // The refused placement's mark on the tile object and build tile at
    // the tile (another city too close).
    void MarkPlacementBlocked(int32_t column, int32_t row, const CCity& other);
    // The hub, the improvements and the queued ones, each with a reference.
    void CollectLayoutImprovements(std::vector<CImprovement*>& out) const;

public:
    // ---- End of improvements, plots, build tiles and the construction grid ----
    // ---- City events: what the city listener's host checks read ----
    // The once-a-turn rush mark.
    int32_t WasRushedThisTurn() const { return m_RushedThisTurn; }
    // ---- End of city events ----
    // ---- Founding: the site's yields (CityStartingYields.cpp) ----
    // Every (resource, value) with a value other than 0 and a resource type
    // of that name becomes a per-turn "Resource" modifier instance on the
    // city (named by the lore book's "StartingTileYield" text), so the city
    // keeps its site's yields and saves them with its modifiers.
    void AddStartingTileYields(const std::map<std::string, float>& yields);
    // ---- City walls (CityWalls.cpp, CityWallGraphics.cpp); the segments
    // under m_WallLock ----
    // The wall set name of the wall of fire's pieces and icons.
    static constexpr const char* WALL_OF_FIRE_SET = "CityWalls_WallOfFire";
    // Works the wall ring out again around the hub and the improvements
    // (the segments, not their graphics); nothing without a wall set or
    // tiles. A grid that cannot be made is logged and the old segments stay.
    void UpdateCityWalls();
    // Nothing when unchanged; else the city holds the new set (a reference;
    // null: no walls) and marks its wall graphics and fog for redrawing.
    void SetWallSet(CCityWallSet* wallSet);
    // Borrowed: the set as a wall set, or null.
    CCityWallSet* PeekWallSet() const;
    // The tile design of a piece type in the city's set, or with fire in
    // the wall of fire's set: entry (row + 2 x column) of the type's list
    // ("Straight" 0-3, "InnerCorner" 4-7, "OuterCorner" 8-11, "Gate" 12, 14,
    // 16, 18, "Filler" 20). Null for the other types, an empty list or no
    // set. Borrowed from the definition list.
    const char* GetWallPiece(int32_t pieceType, int32_t column, int32_t row, int32_t fire) const;
    // The icon of a piece type ("StraightIcon", "InnerCornerIcon",
    // "OuterCornerIcon", "GateIcon" as above); null for the others or an
    // empty name. Borrowed.
    const char* GetWallIcon(int32_t pieceType, int32_t fire) const;
    // The same with the selection icons of the city's own set.
    const char* GetWallSelectionIcon(int32_t pieceType) const;
    // out becomes a copy of the segments; their nodes are borrowed.
    void CopyWallSegments(std::vector<SCityWallSegment>& out) const;
    int32_t GetWallSegmentCount() const;
    // Display mode 1 (hidden) or 3 (shown); every segment's selection decal
    // hidden or shown.
    void HideWallSegments();
    void ShowWallSegments();
    // Hides when value is set and differs from the stored one, shows when
    // value is 0 and the stored one is not; then stores it.
    void SetWallsHidden(int32_t value);
    int32_t AreWallsHidden() const { return m_WallsHidden; }
    // The wall graphics through the scene sink, hung under the terrain node
    // of each piece's sector or, without one, under scene (null: the
    // scene's root). Clears the redraw mark; without segments or a sector
    // mapper only the old graphics go. Marks the fog for refreshing. Game
    // thread only.
    void CreateWallGraphics(CSceneNode* scene);
    // Every segment's nodes released; the segments stay.
    void ClearWallGraphics();
    // Each piece as the local player sees the quarter it faces: in sight the
    // model clear, the icon and effects shown; explored the model fogged,
    // icon hidden; unexplored nothing shown. Clears the fog mark. Game thread
    // only.
    void UpdateWallFog();
    // The owner's relation colour on every icon and selection decal.
    void RecolorWalls();
    // The display update's wall step: the graphics when their redraw mark
    // is set, the fog when its mark is set.
    void UpdateWallDisplay(CSceneNode* scene);
    bool AreWallGraphicsDirty() const { return m_TerritoryDirty != 0; }
    bool IsWallFogDirty() const { return m_VisibilityDirty != 0; }

    // ---- Trade routes (CityTradeRoutes.cpp); the route map under
    // m_TradeLock ----
    // Looks up a route; each operation below gives 0, null or nothing when
    // the city has no route to the partner.
    // Creates the route to partner when there is none (and, for two cities
    // of one owner whose "A_RoadLevel" is above 0, asks the world for a road
    // between them). out, when given, gets the route (borrowed: the city
    // owns it). 1 when the city has a route to partner afterwards.
    int32_t CreateTradeRoute(CCity* partner, CCityTradeInfo** out);
    // Routes both ways between this city and every other city of its owner.
    void CreateRoutesToOwnCities();
    // The route's road (created first when missing); logged when no route
    // can be had.
    void SetTradeRoad(CCity* partner, CRoad* road);
    // The route is destroyed (its caravan told to disband when the partner
    // is being removed).
    void RemoveTradeRoute(CCity* partner);
    // Every route removed, and every partner's route back to this city: the
    // city leaves the game.
    void RemoveAllTradeRoutes();
    // Deletes every route without a word to the partners or caravans: the
    // world is being cleared (the routes of two trading cities hold each
    // other's city).
    void DeleteTradeRoutes();
    // Borrowed, or null.
    CCityTradeInfo* FindTradeRouteTo(int32_t partnerCityId) const;
    int32_t GetTradeRouteCount() const;
    // Trade routes whose partner city has no hub or a destroyed one are
    // destroyed; the number removed.
    int32_t DropRoutesToGoneCities();
    // The hub type's "BuildableTiles" x (1 + the routes' road tile bonuses),
    // truncated; 0 without a hub.
    int32_t ComputeBuildableTiles() const;
    // m_BuildableTiles again; the free count moves by the same difference
    // and the hub's panels refresh.
    void RecalculateBuildableTiles();
    // With the owner's "A_RoadLevel" above 0: domestic roads clamped to the
    // level, domestic routes without a road ask for one.
    void UpdateTradeRoads();
    void UpdateRouteConnections();
    // Every route takes its cities and road by the ids the save gave it.
    // After every city of the world has loaded.
    void ResolveTradeRoutesAfterLoad();
    // The defence strength the saved game held (the stationing of its units
    // while they load works it out from units not all read yet). After
    // every unit of the world has loaded; older saves work it out anew.
    void RestoreDefenseStrengthAfterLoad();
    // Once per city turn: each route's caravan respawn countdown.
    void TickCaravanRespawns();
    // Each route to a city of that owner loses its caravan (a war begins).
    void DestroyCaravansToOwner(int32_t ownerIndex);
    // The route's multiplier of the resource's harvest; 1.0 without one.
    float GetTradeMultiplierWith(const CCity* city, const char* resourceName) const;
    // Over every route, its multiplier of the resource's harvest less 1: what
    // the routes add to the resource's multiplier sum.
    float GetTradeRouteMultiplierBonus(const char* resourceName) const;
    bool HasTradeRoadTo(const CCity* city) const;
    bool HasActiveForeignRouteWith(const CCity* city) const;
    // With a reference, or null.
    CRoad* GetTradeRoadTo(int32_t cityId) const;
    int32_t GetRoadCyclesTo(int32_t cityId) const;
    // tiles runs from this city to the partner.
    void GetTradeRoadPathTo(int32_t cityId, std::deque<CGridPoint>& tiles) const;
    // 1 when a respawn is pending (out: the turns left).
    int32_t GetRespawnTurnsTo(int32_t cityId, int32_t& out) const;
    // The route's caravan flag.
    int32_t GetTradeRouteWith(int32_t cityId) const;
    void AssignCaravanTo(int32_t cityId, int32_t flag, int32_t caravanId);
    void RemoveCaravanFrom(int32_t cityId, int32_t caravanId, int32_t respawn);
    // A caravan came home: the road grows; a new level recomputes both
    // cities' buildable tiles.
    void OnCaravanReturned(int32_t cityId);
    // The caravan serving the route to city, with a reference, or null.
    CUnit* GetCaravanTo(const CCity* city) const;
    // Appends (a reference each) the partners of the active foreign routes.
    void CollectActiveForeignPartners(std::vector<CCity*>& out) const;
    // The city has a hub that is not destroyed.
    bool HasLiveHub() const;
    // ---- Resource records, resources per turn and resource values
    // (CityResources.cpp, CityResourceValues.cpp); records under
    // m_StateLock, readers recalculate first when stale ----
    // The record's stored amount; 0 without one.
    float GetStoredResourceOfType(const char* typeName) const;
    // Adds to the stored amount, making the record when missing; nothing
    // when no resource type has the name.
    void AdjustStoredResource(const char* typeName, float amount);
    // AdjustStoredResource: the amount is added, not set.
    void SetResourceValue(const char* name, float amount);
    // Sets the stored amount of an existing record, else adds it.
    void SetStoredResource(const char* typeName, float amount);
    // Takes up to amount (above 0) out of the stores of that name; answers
    // what was taken, so a refund can give back exactly that.
    float TakeStoredResource(const char* typeName, float amount);
    float GetResourceCap(const char* name) const;
    // Adds to the cap, or makes a record with that cap.
    void AdjustResourceCap(const char* typeName, float amount);
    // Every record's cap is lifted (or applies again); lifting asks the
    // owner to refresh its build list.
    void SetResourceCapsDisabled(int32_t disabled);
    float GetResourceUsageMultiplier(const char* name) const;
    // The named city values whose change makes the resource's record
    // pending (removed again with remove).
    void AddPropertiesAffectingResource(const char* name, const std::vector<std::string>& names, int32_t remove);
    // A city value changed: the records it affects are gathered again.
    void NotifyValueChanged(const char* name);
    // The resource's record is gathered again at the next read.
    void MarkResourceDirty(const char* name);
    // Starving: "Food" below "FoodReqPerCityPopulation".
    void UpdateStarving();
    bool IsStarving() const { return m_IsStarving != 0; }
    // The city's improvements whose type carries a modifier of that ModType
    // and Attribute (any case).
    int32_t CountImprovementsWithModifier(const char* modType, const char* attribute) const;
    // Gathers the contributions of the stationed units, the city's
    // modifiers and its improvements into the pending records (every
    // record when forced).
    void CalculateResourcesPerTurn(int32_t forced);
    // The turn's values go to the owner's treasury or the city's stores.
    void ApplyTurnResources();
    // Troops of units disbanded in the city, drawn on by new units; taking
    // more than there are empties the reserve.
    void AddToTroopReserve(uint32_t troops);
    void TakeFromTroopReserve(uint32_t troops);
    float GetResourceUpkeep(const char* name, int32_t withoutPopulationFood) const;
    float GetResourceMultiplierSum(const char* name, const CTaxRateDef* taxRate) const;
    float GetResourceEffectsAdditive(const char* name, const CTaxRateDef* taxRate) const;
    float GetResourceEffectsMultiplier(const char* name, const CTaxRateDef* taxRate) const;
    // The yields above (below) 0 of the owner's improvements that belong to
    // this city; 0 without an owner.
    float SumPositiveImprovementYields(const char* name) const;
    float SumNegativeImprovementYields(const char* name) const;
    // What occupation adds to the unrest; 0 while the founding owner holds it.
    float GetOccupationUnrest() const;
    // -1 while the founding owner holds the city.
    void SetTurnsOccupied(int32_t turns) { m_TurnsOccupied = turns; }
    float GetFactionPrestigeShare() const;
    float GetPrestigeGrowthFactor() const;
    // A computer owner's difficulty bonus; 0 until computer players have
    // difficulty levels.
    float GetDifficultyResourceBonus(const char* name, float sum) const;
    float GetPrestige() const;
    // The population's food: whole population times
    // "FoodReqPerCityPopulation"; 0 without constants.
    float GetFoodRequired() const;
    // The population the food supports (harvest plus the other food
    // upkeep, over the food each citizen needs); -1 when a citizen needs none.
    int32_t GetFoodSupportedPopulation() const;
    // ---- End of resource records and values ----

    // ---- Stationed units, hub and owner queries, modifier queries
    // (CityStationedUnits.cpp, CityModifierQueries.cpp) ----
    // The free tile next to the city nearest the target (the hub when a
    // target coordinate is -1) that the unit may enter, not held by
    // foreign units when asked; the hub tile without a unit, a map or any.
    void FindExitTile(int32_t& outX, int32_t& outY, CUnit* unit, int32_t targetX, int32_t targetY,
                      int32_t noForeignUnits);
    // Orders the stationed units but the guardians out, in groups of the
    // owner's army size, each group led through its exit tile; only the
    // deciding machine sends them. The number of groups ordered out.
    int32_t EjectStationedUnits();
    // Destroys the first live stationed unit of that type (any case); 1
    // when one was.
    int32_t ConsumeStationedUnitOfType(const char* unitTypeName);
    // A stationed unit of the player, else one of its champions in the
    // owner's territory; with a reference, or null.
    CUnit* FindUnitForPlayer(int32_t playerIndex) const;
    bool IsUnitStationedHere(const CUnit* unit) const;
    bool IsSovereignStationedHere() const;
    // With a reference, or null.
    CImprovementType* GetHubImprovementType() const;
    // Null without an owner.
    const char* GetOwnerFactionShortName() const;
    const char* GetOwnerRaceInternalName() const;
    // An instance from the spell (or the spell it does not stack with).
    bool HasSpellModifier(const CSpellDef* spell) const;
    // An instance granted by the ability bonus option of that name hash.
    bool HasAbilityBonusOption(int32_t nameHash) const;
    bool HasAbilityBonusOptionNamed(const char* name) const;
    bool HasConclave() const;
    bool HasFortress() const;
    bool HasTradeGuild() const;
    // Instances granted by spells.
    int32_t CountEnchantments() const;
    // Appends them with a reference each, in the city's order.
    void GetSpellModifierInstances(std::vector<COrvaneGameModifierInstance*>& out) const;
    // No "DisableBuilding" modifier of the city or its owner names the value.
    bool IsBuildingAllowed(const char* value) const;
    // The improvements' and the hub's instances (when asked), then the
    // city's own; a reference each.
    void GetAllModifierInstances(std::vector<COrvaneGameModifierInstance*>& out, int32_t withImprovements) const;
    // The city's instances' modifiers, a reference each.
    void GetModifierDefinitions(std::vector<COrvaneGameModifier*>& out) const;
    // ---- End of stationed units and queries ----

    // ---- Production queue (CityBuildingManager.cpp) ----
    // The queue completes improvements into the city's own lists and writes
    // their records.
    friend class CCityBuildingManager;

private:
    // Recalculates when the records are stale (CityResources.cpp).
    void RecalculateResourcesIfDirty() const;
    // The "TotalHarvestMultiplier" factor of the resource; 0 for none.
    float GetTotalHarvestMultiplier(const char* name) const;
    // Applies one modifier's contribution to the resource records
    // (CityResources.cpp); factor scales every amount.
    void ApplyResourceModifier(const COrvaneGameModifier& modifier, float factor, int32_t forced);

public:
    // ---- Stationing units (CityStationing.cpp): the stationed units are the
    // hub's group; the city keeps no list of its own ----
    // Stations the unit, its army members first (each one by one): it
    // leaves the map, records the city and "Event_UnitEnterCity" is posted
    // for it. 1 when the unit joined the hub's group; 0 without hub or unit.
    int32_t StationUnit(CUnit* unit);
    // Takes the index-th stationed unit out: it forgets the city and, unless
    // destroyed, comes back onto the map on the hub's tile. With a
    // reference for the caller; null without a hub or outside the group.
    CUnit* UnstationUnitAt(int32_t index);
    // UnstationUnitAt for that unit; a unit not stationed here only has the
    // defence strength recomputed.
    void UnstationUnit(CUnit* unit);
    // Whether the unit (with its army) fits the garrison limit,
    // "MaxStationedUnitCount" of the game constants, counting the city's
    // stationed units that are not guardians.
    bool HasRoomToStation(const CUnit& unit) const;
    // Every live stationed guardian whose unit type has equipment upgrades
    // takes the equipment the type gives its owner now.
    void RefitGuardians();

    // ---- Saving and per-resource breakdowns (CitySave.cpp,
    // CityResourceBreakdown.cpp) ----
    // The resource names the resource screens list: each record's, then
    // each city resource effect's output.
    void CollectResourceNames(std::set<std::string>& out) const;
    // The partner city ids of the trade routes, in id order.
    void GetTradePartnerIds(std::vector<int32_t>& out) const;

private:
    // m_NearbyResourceObjects again: the hoards, then the shards, within
    // the hub type's "BuildRadius" of the hub tile (City.cpp).
    void CollectNearbyResourceObjects();
public:
    // ---- City actions and city event requests (CityActions.cpp,
    // CityRequests.cpp) ----
    // The numbered actions of the city screens.
    static constexpr int32_t CITY_ACTION_NONE = 0;
    static constexpr int32_t CITY_ACTION_BUILD = 1;
    static constexpr int32_t CITY_ACTION_TRAIN = 2;
    static constexpr int32_t CITY_ACTION_RUSH = 3;
    static constexpr int32_t CITY_ACTION_DETAILS = 4;
    static constexpr int32_t CITY_ACTION_TALK = 5;
    static constexpr int32_t CITY_ACTION_UNIT_ACT = 6;
    static constexpr int32_t CITY_ACTION_AI_DEBUG = 7;
    static constexpr int32_t CITY_ACTION_RENAME = 8;
    static constexpr int32_t CITY_ACTION_RAZE = 9;
    // 1 when the action is available now; otherwise 0 and, when given, the
    // reason the player is shown (table "CityActions"). Nothing is
    // available when the hub's owner is not a player of the world.
    int32_t CanPerformAction(int32_t action, std::string* reason) const;
    // The same for a button of the player's screens: withReason 1 fills the
    // reason (when given) for the button's tooltip, 0 leaves it alone.
    int32_t CanPerformUIAction(int32_t action, int32_t withReason, std::string* reason) const;
    int32_t CanTrainUnits(std::string* reason) const;
    // Performs an available action: a screen opens, or the action's request
    // is posted. 0 when the action is not available.
    int32_t PerformUIAction(int32_t action);
    // The local owner's notice that the improvement is finished.
    void ReportBuildingFinished(CImprovement* improvement);
    // The hub object's name; empty without a hub.
    void GetHubNameText(std::string& out) const;
    // Each posts one city event to the city's listener: 1 when posted, 0
    // when the city has no listener or the record cannot be made.
    int32_t RequestQueueImprovement(CImprovementType* type, const CImprovementBuildInfo& details, int32_t first,
                                    int32_t second);
    int32_t RequestBuildImprovement(CImprovement* improvement);
    int32_t RequestAddImprovement(CImprovement* improvement, int32_t queued, int32_t updateWalls,
                                  int32_t applyModifiers);
    int32_t RequestDestroyImprovement(int32_t improvementId, int32_t queued, int32_t notify, int32_t keepConnected,
                                      int32_t fee);
    int32_t RequestMultipleImprovements(const std::vector<int32_t>& queuedIds,
                                        const std::vector<int32_t>& improvementIds, int32_t refreshOwner,
                                        int32_t chargeFee, int32_t third);
    int32_t RequestCityUpdateFOW(CImprovement* improvement);
    int32_t RequestPopulationChange(int32_t oldPopulation, int32_t newPopulation);
    int32_t RequestEjectStationedUnits();
    int32_t RequestRushProduction(float cost);
    int32_t RequestTrainUnit(const char* designName, int32_t groupingId);
    int32_t RequestCancelTraining(int32_t index);
    // The production order's entry at from moves to position to (the
    // queue's length: the end). Positions outside the order post nothing
    // (0, one warning).
    int32_t RequestMoveQueueEntry(int32_t from, int32_t to);
    int32_t RequestCompleteAllProduction();
    int32_t RequestRazeCity();
    int32_t RequestUpdateCityWalls();
    // A road from this city to the city of that id ("Event_BuildRoad"; the
    // listener refuses an end city of another owner or without a path).
    int32_t RequestBuildRoad(int32_t endCityId);
    // ---- End of city actions and city event requests ----
    // ---- What a computer owner asks of its city (CityAIRequests.cpp) ----
    // Every improvement waiting in the production queue goes (units in
    // training stay).
    int32_t RequestClearProductionQueue();
    // The first unit in training is finished at once and the owner pays
    // the gold (nothing happens, nothing is paid, with none in training).
    int32_t RequestHurryFirstTraining(int32_t gold);
    // The population grows by the amount (1 to MAX_REQUESTED_GROWTH; other
    // amounts post nothing), never past what the city's food feeds.
    static constexpr int32_t MAX_REQUESTED_GROWTH = 100;
    int32_t RequestGrowPopulation(int32_t amount);
    // The improvement type its computer owner queued here last (internal
    // name; empty for none): kept so the owner does not favour the same one
    // twice running. Any thread; the name has its own lock. Saved with the
    // city from archive version VERSION_AI_LAST_IMPROVEMENT on.
    static constexpr int32_t VERSION_AI_LAST_IMPROVEMENT = 237;
    static constexpr int32_t VERSION_DEFENSE_STRENGTH = 239;
    // The kept level-up bonus offer is saved from this version on.
    static constexpr int32_t VERSION_LEVEL_UP_OFFER = 250;
    std::string GetAILastImprovement() const;
    void SetAILastImprovement(const std::string& name);
    // ---- End of what a computer owner asks ----
    // ---- Defence and capture (CityDefenders.cpp, CityDefenderBonuses.cpp,
    // CityConquest.cpp) ----
    // The unit that defends the city, every other eligible stationed unit
    // gathered into its army (the first army met, else a stationed
    // sovereign, else the strongest attacker, the first on ties); the moves
    // of each gathered unit are remembered. With a reference, or null.
    CUnit* GetBestDefender();
    // The unit GetBestDefender would choose, gathering no one and
    // remembering no moves: a battle still waiting to be fought looks at the
    // garrison without holding it in one army. With a reference, or null.
    CUnit* PeekBestDefender() const;
    // Takes the defending army apart and gives the stationed units back the
    // moves remembered by GetBestDefender.
    void DisbandDefenders(CUnit* army);
    // Recomputes the three per-stat bonus maps for the stationed units from
    // the improvement types, the city's modifiers and the owner's abilities.
    void UpdateDefenderBonuses();
    void AddDefenderStatBonus(const char* statName, float amount);
    void MultiplyDefenderStatMultiplier(const char* statName, float factor);
    void AddDefenderStatPercentBonus(const char* statName, float percent);
    // 0, 1 and 0 for a stat no source names; any thread.
    float GetDefenderStatBonus(const char* statName) const;
    float GetDefenderStatMultiplier(const char* statName) const;
    float GetDefenderStatPercentBonus(const char* statName) const;
    void CopyDefenderStatBonuses(std::map<std::string, float>& out) const;
    void CopyDefenderStatMultipliers(std::map<std::string, float>& out) const;
    void CopyDefenderStatPercentBonuses(std::map<std::string, float>& out) const;
    // The spells the city casts for its side in a battle, in modifier order.
    void GetBattleAutoCastSpells(std::vector<std::string>& out) const;
    // Undoes and drops the modifier instances that spells put on the city.
    void RemoveSpellModifiers();
    // Destroys every stationed city guardian.
    void DestroyGuardians();
    // The city passes to newOwner after a battle, an undefended entry, a
    // treaty or a world modifier (CityConquest.cpp): counters restart (-1
    // turns occupied when the founder takes it back), queues cleared,
    // guardians gone unless the founder takes it, the old owner's spells
    // undone and its capital chosen again, half the population lost
    // (truncated), the hub, improvements, tiles and queue handed over,
    // caravans destroyed, the garrison sent out (deciding machine), routes
    // to the new owner's cities opened. A missing player skips only its
    // own steps. Game thread only.
    void ChangeOwnerByConquest(int32_t newOwner);
    // The caravans of every route and of each partner's route back are
    // destroyed without respawn; the routes stay.
    void DestroyTradeCaravans();
    // ---- End of defence and capture ----
    // ---- The city's turn, growth and levels (CityTurn.cpp, CityGrowth.cpp,
    // CityLevelUp.cpp, CityZOC.cpp); run on the owner's turn thread ----
    // The city's turn; nothing without a hub.
    void UpdateTurn();
    // The turn's growth from "Prestige", carrying the fraction, up to what
    // the food feeds.
    void UpdatePrestigeGrowth();
    // Changes the population by a whole amount (never below 0, never above
    // cap unless cap is -1), then tests the level barrier.
    void AdjustPopulation(int32_t delta, int32_t refreshScreen, int32_t cap = -1);
    // The counting barrier's population when its upgrade type exists; 0
    // otherwise.
    float GetNextLevelPopulation() const;
    // Posts "Event_CityLevelUp" to the city's listener.
    void RequestCityLevelUp(const char* upgradeName);
    // Asks for the level-up of the hub's barrier when the population stands
    // at or over it. A request is an event the save does not carry, so a
    // loaded city asks again for one its population had already earned.
    void RequestLevelUpAtBarrier();
    // Posts the next level-up of the barrier chain whatever the population.
    int32_t ForceLevelUp();
    // The level-up on "Event_CityLevelUp". 0 when it is not the level-up the
    // hub's barrier names now (a repeat already applied).
    int32_t LevelUp(const char* upgradeName);
    // The hub becomes the named improvement type; an unknown name does
    // nothing.
    void ApplyLevelImprovementType(const char* typeName);
    // Draws the level-up perks offered ("CityLevelUpPerkOfferCount" of the
    // options of kind-4 ability bonuses the city may take, weighted by
    // Likelihood, each once) with the game's seeded generator; appended to
    // out with a reference each. A computer owner chooses from a draw on
    // the deciding machine; a human owner's offer is kept
    // (KeepLevelUpBonusOffer). The choice travels in the events.
    void OfferLevelUpPerks(std::vector<class CAbilityBonusOption*>& out) const;
    // The offer (option internal names) drawn once when a human player's
    // city reaches its level, kept and saved until a bonus of it is taken:
    // the level-up window shows it, and the host checks what a networked
    // player's machine sends against it. Game thread only.
    const std::vector<std::string>& GetLevelUpBonusOffer() const { return m_LevelUpBonusOffer; }
    // Draws the offer (OfferLevelUpPerks) unless one is kept; the offer.
    // The draw has a generator of its own, seeded from the city, its level
    // and the turn: every machine draws the same offer, and the game's
    // stream of numbers does not move.
    const std::vector<std::string>& KeepLevelUpBonusOffer();
    // The kept offer's options (drawn first when none is kept), appended to
    // out with a reference each, in the order drawn; names that no longer
    // name an option are left out.
    void GetLevelUpChoices(std::vector<class CAbilityBonusOption*>& out);
    // The option is in the kept offer (any letter case).
    bool IsLevelUpBonusOffered(const char* optionName) const;
    void ConsumeLevelUpBonusOffer() { m_LevelUpBonusOffer.clear(); }
    // The option's game modifiers as bonuses of the record, each marked as
    // the option's (source name, type, display name, icon: the city's
    // unlock tests read the mark) and aimed at the city ("TargetCity").
    void AddLevelUpBonuses(class CEventData_ApplyCityLevelBonus& record, const class CAbilityBonusOption& option);
    // The choice of a level-up bonus: posts one "Event_ApplyCityLevelUpBonuses"
    // with every modifier of the option to the city's listener, then, for
    // each "City" "UnlockImprovement" modifier with BoolVal1 set, queues the
    // named building where the city would place it (after the bonus, whose
    // unlock the queue request needs). 1 when the bonus was posted; 0 for
    // a null option or without a listener.
    int32_t RequestApplyLevelUpBonus(const class CAbilityBonusOption* option);
    // The level-up was put before the player this session (the window
    // queued); not saved, so a loaded game offers a pending level-up again.
    int32_t IsLevelUpShown() const { return m_LevelUpShown; }
    void SetLevelUpShown(int32_t shown) { m_LevelUpShown = shown != 0 ? 1 : 0; }
    // "CityLevel<n>" of the "CityStatsSubwindow" table.
    std::string GetCityLevelName() const;
    // Recomputes whether the owner's territory joins the city to a capital
    // or beacon city. Between turns, one city after another.
    void UpdateZOCContiguity();
    // Path step cost of the contiguity search: 1 on the searching city's
    // owner's territory, else 31 (impassable).
    static int32_t ZOCPathCost(const CCity* searchingCity, int32_t x, int32_t y);
    // The type named by the hub's counting "LevelBarrier" (the last one on
    // "Population"), its population in outValue; empty without one.
    std::string GetLevelBarrierUpgrade(float* outValue) const;
    // ---- Game modifiers of a city: applying lists, summons, ageing and
    // dispelling (CityModifierApply.cpp, CityModifierAgeing.cpp,
    // CityEnchantmentDispel.cpp) ----
    // Applies (or with remove takes off) the definitions: their particle
    // effects, resource modifiers, "city" and "CityDefenseSummon" effects and,
    // unless reapply (a reload), summons and "CityTrainingBonus" effects.
    // Borrowed definitions; nulls are skipped. The guardians a summon posts
    // carry summonSource (the instance's name, so the instance learns its
    // unit), else the definition's name. Ends with UpdateDefenderBonuses.
    void ApplyModifiers(const std::vector<const COrvaneGameModifier*>& list, int32_t remove, int32_t reapply,
                        const char* summonSource = nullptr);
    // The improvement type's modifiers.
    void ApplyImprovementModifiers(const CImprovement* improvement, int32_t remove, int32_t reapply);
    // A stationed unit's type modifiers (reapply 0); nothing for others.
    void ApplyObjectModifiers(const CBasicGameObject* object, int32_t remove);
    // Renews the guardians of every "CityDefenseSummon" modifier acting on
    // the city, while the founder holds it.
    void SummonDefenders();
    // Each instance with calculated values is taken off, evaluated again
    // and applied again.
    void RecalculateModifierValues();
    // Each instance's calculators find their units and cities again.
    void RebindModifierValues();
    // 1 when a spell of the city-enchantment kind acts on the city: an
    // instance of the city's, else an active one of the owner's.
    int32_t HasCityEnchantment() const;
    // The casters (acting unit ids) of the city's enchantments, ascending
    // and without repeats.
    std::vector<int32_t> CollectEnchantmentSources() const;
    // Dispels the enchantments of one caster, picked by draw (modulo the
    // number of casters). The draw is made once, with the game's generator
    // on the deciding machine, and reaches the others with the event, so
    // that every machine dispels the same caster. The caster, or -1 when
    // nothing was dispelled.
    int32_t DispelRandomEnchantment(int32_t draw);
    // Ends and takes off every enchantment of that caster on the city and
    // the owner's of that caster. The other machines run this with the
    // caster the deciding one drew.
    void DispelEnchantmentsOfSource(int32_t source);
    // Spell kind of a city enchantment.
    static constexpr int32_t CITY_ENCHANTMENT_SPELL_TYPE = 15;

private:
    // The body of ApplyModifiers under the state lock; true when a resource
    // modifier changed the city's figures.
    bool ApplyModifierGroups(const std::vector<const COrvaneGameModifier*>& list, int32_t remove, int32_t reapply,
                             const char* summonSource);
    void ApplyResourceModifierChange(const COrvaneGameModifier& modifier, int32_t remove);
    void ApplyCityModifier(const COrvaneGameModifier& modifier, int32_t remove, int32_t reapply,
                           const char* summonSource);
    void ApplyWallSetModifier(const COrvaneGameModifier& modifier, int32_t remove);
    void ApplySummonModifier(const COrvaneGameModifier& modifier, const char* unitTypeName, int32_t count,
                             int32_t remove, const char* summonSource);
    void ApplyTrainingBonus(const COrvaneGameModifier& modifier, int32_t remove);
    // A "SummonUnit" instance's unit that has left the city is destroyed
    // with it (CityModifiers.cpp).
    void DestroySummonedUnitAway(const COrvaneGameModifierInstance& instance);
    // ---- End of game modifiers of a city ----

private:
    // The hub as the selectable object whose group holds the stationed
    // units; borrowed, or null.
    class CSelectableObject* PeekHubGroup() const;
    // The defender's choice shared by GetBestDefender and PeekBestDefender;
    // eligible (when given) receives the stationed units looked at, in hub
    // order, borrowed from the hub. With a reference, or null.
    CUnit* ChooseBestDefender(std::vector<CUnit*>* eligible) const;
    // "Event_GenericCityMsg" with the command and argument (CityRequests.cpp).
    int32_t PostGenericCityCommand(int32_t command, int32_t argument);

private:
    // A modifier that changes the city's resource figures (a building cost
    // of a stored resource paid once does not).
    static bool IsCityResourceModifier(const COrvaneGameModifier& modifier);
    // Unregisters the listener when the event centre still holds it.
    void DropListener();
    void RemoveWalls();
    void WidenTileBounds(int32_t x, int32_t y);
    // Destroys and releases every tile object and build tile.
    void DestroyTileObjects();
    // The hub type's "BuildableTiles" times (1 + the routes' road bonuses),
    // truncated; the free count moves by the same difference.
    void RecomputeBuildableTiles();
    void ReadRecord(CSaveArchive* archive, int32_t version);
    void WriteImprovementRecord(CSaveArchive* archive, CImprovement* improvement) const;
    int LoadModifierEntries(CSaveArchive* archive);
    int LoadTradeRouteEntries(CSaveArchive* archive);
    // The tile objects and build tiles are filed in the order of the
    // positions given; a saved build tile the rebuild did not make (one no
    // longer buildable) is made again unbuildable, keeping its place, and
    // the rebuild's others follow. The saved count of buildable tiles
    // stands, so the turn prunes the list as the saved game's turn would.
    void RestoreTileOrder(const std::vector<std::pair<int32_t, int32_t>>& tileObjects,
                          const std::vector<std::pair<int32_t, int32_t>>& buildTiles, int32_t buildTileCount);

    mutable std::atomic<float> m_CachedPopulation{0.0f};   // the last GetPopulation; read on any thread
    int32_t m_BuildableTiles = 0;
    int32_t m_FreeBuildableTiles = 0;
    int32_t m_CityID = -1;
    int32_t m_IsBeingRemoved = 0;
    int32_t m_HubTileX = -1;
    int32_t m_HubTileY = -1;
    int32_t m_Level = -1;
    std::string m_Name;
    CPlayer* m_OwnerPlayer = nullptr;   // borrowed: the world keeps its players
    int32_t m_IsCapital = 0;
    int32_t m_PreviousOwner = -1;
    int32_t m_FoundingOwner = -1;
    int32_t m_TurnsOccupied = -1;
    int32_t m_TurnsSinceOwnerChange = 0;
    int32_t m_FounderPlayer = -1;
    int32_t m_TurnFounded = -1;
    float m_InfluenceRadius = 0.0f;
    float m_InfluenceRadius2 = 0.0f;
    int32_t m_EnvironmentTerrainType = -1;
    int32_t m_NeedsTerritoryUpdate = 1;
    int32_t m_InfluenceDirty = 1;
    int32_t m_SightRadius = 0;
    int32_t m_RadiusChanged = 0;
    int32_t m_InfluenceDirty2 = 0;
    int32_t m_IsContiguousWithCapitalZOC = 0;
    int32_t m_IsZOCBeacon = 0;
    CCityListener* m_Listener = nullptr;   // owned by the event centre once registered
    uint32_t m_ListenerId = 0;             // its id, kept so the listener need not be read
    float m_ImprovementCostMultiplier = 1.0f;
    float m_EnchantmentMaintenanceMultiplier = 1.0f;
    std::vector<std::unique_ptr<CityResourceData>> m_ResourceData;
    mutable std::atomic<int32_t> m_ResourcesDirty{0};   // read by any thread before it takes m_StateLock
    CRecursiveLock m_ResourceLock;
    mutable CRecursiveLock m_WallLock;
    mutable CRecursiveLock m_TradeLock;
    mutable CRecursiveLock m_ModifierLock;
    float m_PrestigeCarry = 0.0f;
    std::map<int32_t, int32_t> m_LegacyIntMap;
    int32_t m_IsStarving = 0;
    // Routes by partner city id, owned (made with new); under m_TradeLock.
    std::map<int32_t, CCityTradeInfo*> m_TradeRoutes;
    int32_t m_CaravanCount = 0;
    int32_t m_WallDisplayMode = WALL_DISPLAY_NORMAL;
    CImprovement* m_Hub = nullptr;
    std::vector<CImprovement*> m_Improvements;   // guarded by m_ImprovementLock
    std::map<std::string, int32_t> m_ImprovementTypeCounts;
    uint32_t m_TroopReserve = 0;
    CCityBuildingManager* m_BuildingManager = nullptr;
    std::map<std::string, float> m_NamedCounters;
    std::map<std::string, float> m_DefenderStatBonuses;          // missing = 0
    std::map<std::string, float> m_DefenderStatMultipliers;      // missing = 1
    std::map<std::string, float> m_DefenderStatPercentBonuses;   // missing = 0; under m_StateLock
    mutable CRecursiveLock m_TileObjectLock;
    mutable CRecursiveLock m_BuildTileLock;
    std::list<CCityTileObject*> m_TileObjects;   // the city's tile objects; under m_TileObjectLock
    std::list<CCityTileObject*> m_BuildTiles;    // under m_BuildTileLock
    int32_t m_BuildTileCount = 0;
    std::vector<CBasicGameObject*> m_NearbyResourceObjects;   // borrowed: the sector mapper files them
    std::vector<SCityLot> m_SmallLots;
    std::vector<SCityLot> m_SmallLotsAll;
    std::vector<SCityLot> m_LargeLots;
    std::vector<SCityLot> m_LargeLotsAll;
    int32_t m_SmallLotsDirty = 1;
    int32_t m_LargeLotsDirty = 1;
    CCoreRefCount* m_LotCacheType = nullptr;   // the improvement type the lots were found for
    int32_t m_WallsHidden = 0;
    int32_t m_ClothMapMode = 0;
    // Minima start at -1 and compare as unsigned, so any tile lowers them.
    int32_t m_TileMinX = -1;
    int32_t m_TileMaxX = 0;
    int32_t m_TileMinY = -1;
    int32_t m_TileMaxY = 0;
    std::vector<SCityWallSegment> m_WallSegments;   // under m_WallLock
    CDataDefObject* m_WallSet = nullptr;
    int32_t m_TerritoryDirty = 1;
    int32_t m_VisibilityDirty = 1;
    int32_t m_EnchantmentEffectsDirty = 1;
    int32_t m_WallOfFireActive = 0;
    CRallyPoint* m_RallyPoint = nullptr;
    std::vector<COrvaneGameModifierInstance*> m_Modifiers;   // one reference each; under m_ModifierLock
    int32_t m_IsUnderSiege = 0;
    int32_t m_ProtectFromSpells = 0;
    int32_t m_LevelUpPending = 0;
    int32_t m_RushedThisTurn = 0;
    mutable std::mutex m_AILastImprovementLock;
    std::string m_AILastImprovement;   // under m_AILastImprovementLock
    mutable std::atomic<float> m_LastGoldHarvest{0.0f};   // written by a full read of "Gold"
    CSceneNode* m_HUDGraphic = nullptr;
    // Atomic: the computer players' threads and the banner's render task set
    // them while the game thread reads them every frame.
    std::atomic<int32_t> m_ProductionQueueDirty{1};
    std::atomic<int32_t> m_HUDTextureUpdated{0};
    int32_t m_DefenseStrength = 0;
    int32_t m_SavedDefenseStrength = -1;   // read from the save until the load ends; -1 none
    mutable CRecursiveLock m_StateLock;
    mutable CRecursiveLock m_ImprovementLock;
    std::map<int32_t, int32_t> m_DefenderSavedMoves;   // unit object id -> moves left

    // ---- City walls and trade routes ----
    // The old graphics cleared, then the grid's segments in place of the old.
    void BuildWallSegments(const CCityWallGrid& grid);
    int SaveTradeRouteEntries(CSaveArchive* archive);

    // ---- The city's turn, growth and levels ----
    // The upgrade the last forced level-up asked for, so a second forced
    // one asks for the step after it; cleared when the hub reaches it.
    std::string m_ForcedLevelUpTarget;
    std::vector<std::string> m_LevelUpBonusOffer;   // game thread
    int32_t m_LevelUpShown = 0;                     // game thread; not saved
};
