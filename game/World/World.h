#pragma once

#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SharedRecursiveLock.h"
#include "engine/IEffectManager.h"
#include "game/World/MapStartRecords.h"
#include "platform/os/CrtRandom.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CBasicGameObject;
class CBattleResults;
class CCamera;
class CCity;
class CCoreRefCount;
class CDataDefObject;
class CDungeon;
class CGameTriggerResult_OpenCampaignBook;
class CDungeonType;
class CDynastyMember;
class CEventListener;
class CForest;
class CForestType;
class CGameItem;
class CGameItemType;
class CImprovement;
class CImprovementType;
class CGoodieHut;
class CGoodieHutType;
class CMapData;
struct STerritoryOutline;
class CMapObjectPlacementDef;
class CMapSettings;
class CMobileGameObject;
class CMountain;
class COrvaneGameModifierInstance;
class CPlayer;
class CRiverObject;
class CResourceHoard;
class CEventData;
class CQuestLocation;
class CQuestLocationType;
class CRoad;
class CSaveArchive;
class CSceneNode;
class CSectorMapper;
class CSpellDef;
class CStatImprovementCopy;
class CTacticalUnit;
class CTerrainType;
class CTerrainClothMapObject;
class CUnit;
class CUnitType;
class COrvaneGameModifier;
class CWildlandsInstance;
class CWildlandsType;
class CWorldProp;
class CThread;
class CWorldUnitMeetsCriteria;
class EventSem;
struct SModifierResult;
struct SSpellTargetCity;
struct SSpellTileOccupant;
struct SVector3;

// The classes the world's lists hold until each object class of its own is
// part of the build; the lists change type here, in one line each.
using CWorldUnit = CMobileGameObject;          // CUnit
using CWorldMapObject = CBasicGameObject;      // improvements, huts, dungeons, hoards, props, rivers, ...
using CWorldForest = CForest;
using CWorldRecord = CCoreRefCount;            // items, roads, dynasty members, wildlands, modifiers, ...

// The game's world at run time: the players, the cities, the units and every
// kind of object on the world map and the tactical battle map, the two map
// grids, the id counters new objects take their ids from, the special
// players, the state of the turn and of the end of the game, and the music
// state. Exactly one exists while the program runs (GetWorld); it is
// refilled for every game and emptied between games (Clear).
//
// Its parts live in several files: construction, reset and clear here and in
// WorldClear.cpp, the lookups in WorldLookups.cpp, the object lists' appends
// in WorldLists.cpp; the turn flow, the creation operations and the rest add
// theirs. The state is public so that those parts, the saved-game code and
// the listeners read and write it as one model.
//
// References: every object in a list holds one reference, taken on append
// and given back when the list drops it. Lookups hand out objects with one
// added reference for the caller to release; players are owned by the world
// and handed out borrowed.
//
// Threads: the game thread, except that the computer players' threads read
// the lists, each only under its own lock (never two list locks at once), and
// the scalars marked atomic below, which both sides touch.
class CWorld
{
public:
    static constexpr int32_t MAX_PLAYERS = 32;
    static constexpr int32_t NO_ID = -1;
    // GetDistanceToNearestCity without a city.
    static constexpr uint32_t NO_CITY_DISTANCE = 0xFFFFFFFFu;
    // Added to the distance of a city on another continent.
    static constexpr int32_t OTHER_CONTINENT_PENALTY = 1000;

    // Leaves an empty world, already cleared and prepared for a game.
    CWorld();
    // Unregisters the listener, clears the world, frees the rest.
    ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    // ---- Life cycle (World.cpp, WorldClear.cpp) ----
    // Empties the world between games. Game thread only.
    void Clear();
    // Puts the scalar game state back to its start values.
    void ResetGameState();
    // Deletes every player, gives Players its 32 empty slots again, drops
    // every wildlands instance and clears MajorPlayerCount.
    void ClearPlayers();
    // Clear, then the set-up of the next game. The turn flow fills the
    // computer-player thread's part (WorldAIThread.cpp).
    void StartAIThread();
    void ReleaseMapData();
    void ReleaseTacticalMapData();
    // MapSettings, then the eight terrain types, each only when set.
    void ReleaseMapResources();
    // Takes a reference on the loader's map reader; a previous one is
    // released rather than leaked.
    void SetMapDefinition(CWorldRecord* mapReader);
    void ReleaseMapDefinition();
    // The campaign book a trigger opened last becomes the current one: the
    // world takes a reference and releases the book it held (null clears).
    void SetCampaignBook(CGameTriggerResult_OpenCampaignBook* book);

    // An id for a new object of a kind: requestedId -1 takes the counter's
    // value and raises it; an explicit id is kept and lifts the counter past
    // it (counter = max(counter, id + 1)), so no later automatic id repeats
    // it. Any other negative id is taken as -1 with a "WARNING: " line.
    static int32_t ClaimObjectID(int32_t& counter, int32_t requestedId);

    // ---- Appends (WorldLists.cpp): each under the list's lock, adding the
    // list's reference. Null is ignored. ----
    void AddCity(CCity* city);
    void AddUnit(CWorldUnit* unit);
    void AddBoat(CWorldUnit* boat);
    void AddTacticalUnit(CWorldUnit* unit);
    void AddImprovement(CImprovement* improvement);
    void AddTileEffectImprovement(CImprovement* improvement);
    void AddMountain(CMountain* mountain);
    void AddForest(CWorldForest* forest, bool tactical);
    void AddClothObject(CTerrainClothMapObject* clothObject);
    void AddGoodieHut(CGoodieHut* hut, bool tactical);
    void AddQuestLocation(CQuestLocation* location);
    void AddDungeon(CDungeon* dungeon);
    void AddShard(CResourceHoard* shard);
    void AddResourceHoard(CResourceHoard* hoard);
    void AddWorldProp(CWorldProp* prop, bool tactical);
    void AddRiverObject(CRiverObject* river);
    void AddItem(CGameItem* item);
    void AddRoad(CRoad* road);
    void AddDynastyMember(CWorldRecord* member);
    // The first slot of Players that is free from PlayerCount on is used and
    // PlayerCount raised past it; the world owns the player from then on.
    // -1 (and the player deleted) when every slot is taken.
    int32_t AddPlayer(CPlayer* player);

    // ---- Players (WorldLookups.cpp); borrowed, no locks ----
    int32_t GetNumPlayers() const { return int32_t(Players.size()); }
    CPlayer* GetPlayer(int32_t index) const;
    CPlayer* GetPlayerAtIndex(int32_t index) const { return GetPlayer(index); }
    CPlayer* GetLocalPlayer() const { return GetPlayer(LocalPlayerIndex); }
    CPlayer* GetWildCreaturesPlayer() const { return GetPlayer(WildCreaturesPlayerIndex); }
    CPlayer* GetWildlandsPlayer() const { return GetPlayer(WildlandsPlayerIndex); }
    int32_t IsWildCreaturesPlayer(int32_t index) const;
    int32_t IsWildlandsPlayer(int32_t index) const;
    int32_t IsPlayerAI(int32_t index) const;
    int32_t IsMajorPlayer(int32_t index) const;
    int32_t IsChampNPCPlayer(int32_t index) const;
    int32_t IsMajorOrWildlandsPlayer(const CPlayer* player) const;
    int32_t GetPlayerIndex(const CPlayer* player) const;
    int32_t GetFirstChampNPCPlayerIndex() const;
    // "A_MaxArmySize" truncated; 0 without the player.
    int32_t GetPlayerMaxArmySize(int32_t index) const;
    // The player's display colour with relations, as 0xAARRGGBB; false
    // (argb untouched) without the player.
    bool GetPlayerDisplayColor(int32_t index, uint32_t& argb) const;
    int32_t CountLivingMajorPlayers() const;
    int32_t IsLocalPlayerLastMajorStanding() const;
    // The turn-ended flag of every living computer player.
    int32_t HaveComputerPlayersFinished() const;
    void ClearComputerPlayersFinished();
    // Sums over the living major factions: gold, power ratings, their
    // cities' cached gold harvest outside sieges, last turn's gold income and
    // military power as last worked out.
    float GetTotalGold() const;
    float GetTotalPowerRating() const;
    float GetTotalCityYield() const;
    float GetTotalTurnIncome() const;
    float GetTotalMilitaryPower() const;
    // The larger of the column and row distances between the two players'
    // capitals; -1 when either has none.
    int32_t GetCapitalDistance(const CPlayer* player, const CPlayer* other) const;
    // The map settings' difficulty index of the wild creatures (the
    // computer players' difficulty level they play at); 3 without settings.
    int32_t GetDifficultyIndex() const;
    // The map type's research rate multiplier the technologies' costs take;
    // 1.0 without settings or a map type.
    float GetMapSettingsFactor() const;
    // A major faction: a human or a full computer opponent (controller kind
    // 0, or none of 1 wild creatures, 2 champion NPCs, 3 minor, 5 wildlands).
    static bool IsMajorFactionPlayer(const CPlayer* player);

    // ---- Cities (under CityLock); with a reference for the caller ----
    int32_t GetNumCities() const;
    CCity* GetCityByIndex(int32_t index) const;
    // Every city, each with a reference the caller releases: taken under
    // the city lock, so that a walk that calls into the cities (whose own
    // locks come after it) runs without it.
    std::vector<CCity*> HoldCities() const;
    CCity* GetCityByID(int32_t cityId) const;
    // The city one of whose buildings (object kind 3) stands on the tile of
    // the world map, hub or not.
    CCity* GetCityAtTile(int32_t x, int32_t y) const;
    // Chebyshev distance, +1000 for a city on another continent; the first
    // city wins ties.
    CCity* FindNearestCity(int32_t x, int32_t y) const;
    // NO_CITY_DISTANCE without a city (of the owner unless owner is -1).
    uint32_t GetDistanceToNearestCity(int32_t x, int32_t y, int32_t owner) const;
    // Both outputs may be null; *city gets a reference when written.
    int32_t IsCityWithinDistance(int32_t x, int32_t y, uint32_t distance, uint32_t* nearestDistance,
                                 CCity** city) const;
    static int32_t IsCloserThan(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& best);

    // ---- Units (under UnitLock) ----
    int32_t GetNumUnits() const;
    // The world-map units, a reference each, in list order: taken under the
    // unit lock and walked outside it, so a unit's own locks come after.
    std::vector<CUnit*> HoldUnits() const;
    // HoldUnits for the units whose tile lies within reach tiles of (x, y)
    // both ways (the larger of the two differences): only those take a
    // reference, which a search of one place on many threads at once would
    // otherwise take, and give back, on every unit of the world.
    std::vector<CUnit*> HoldUnitsWithin(int32_t x, int32_t y, int32_t reach) const;
    // The champion (the monster: a unit of a creature faction) of the
    // highest power rating, the first of equals, with a reference for the
    // caller; null when there is none. The lock is held only while the list
    // is copied (WorldBestUnits.cpp).
    CUnit* GetBestChampion() const;
    CUnit* GetBestMonster() const;
    // With a reference for the caller.
    CWorldUnit* FindUnitAtTile(int32_t x, int32_t y) const;
    CWorldUnit* FindUnitAtPosition(const SVector3& position) const;
    CWorldUnit* GetBoatAtTile(int32_t x, int32_t y) const;
    // Borrowed (no reference added).
    CWorldUnit* GetTacticalUnitByID(int32_t id) const;
    // Some unit in the world, on the map or in a tactical battle, is of
    // the type, or a city trains or has queued one (WorldUnitTypeUse.cpp).
    bool IsUnitTypeInUse(const CUnitType& type) const;
    // Starts the iterator over the world-map units as they stand now: it
    // holds a copy with a reference each rather than the unit lock, so
    // that the walk may call into the units.
    void GetUnitIterator(class CObjectListIterator& iterator) const;
    // Every other unit following the target drops that order and its
    // destination (CUnit::CancelDestination). Nothing for null.
    void CancelDestinationsTargeting(const CBasicGameObject* target);
    // The first unit of Units whose type has the internal name (any case),
    // of the owner unless it is -1, not destroyed when skipDestroyed is
    // not 0; with a reference for the caller, or null.
    CUnit* FindUnitOfType(const char* unitTypeName, int32_t ownerIndex, int32_t skipDestroyed) const;

    // ---- Map objects (each under its list's lock); with a reference ----
    int32_t GetNumGoodieHuts() const;
    CGoodieHut* GetGoodieHut(int32_t index, bool tactical) const;
    CGoodieHut* GetGoodieHutByID(int32_t id, bool tactical) const;
    CGoodieHut* FindGoodieHutAtTile(int32_t x, int32_t y, bool tactical) const;
    int32_t GetNumQuestLocations() const;
    CQuestLocation* GetQuestLocation(int32_t index) const;
    CQuestLocation* GetQuestLocationByID(int32_t id) const;
    CQuestLocation* FindQuestLocationAtTile(int32_t x, int32_t y) const;
    int32_t GetNumDungeons() const;
    CDungeon* GetDungeon(int32_t index) const;
    CDungeon* GetDungeonByID(int32_t id) const;
    // Destroyed dungeons are found too.
    CDungeon* FindDungeonAtTile(int32_t x, int32_t y) const;
    // Exact, case-sensitive; null for a null name.
    CDungeon* FindDungeonByName(const char* name) const;
    int32_t GetNumShards() const;
    CResourceHoard* GetShard(int32_t index) const;
    CResourceHoard* GetShardByID(int32_t id) const;
    // Destroyed shards skipped.
    CResourceHoard* FindShardAtTile(int32_t x, int32_t y) const;
    int32_t GetNumResourceHoards() const;
    CResourceHoard* GetResourceHoard(int32_t index) const;
    CResourceHoard* GetResourceHoardByID(int32_t id) const;
    // Destroyed skipped; with includeShards, a shard when no hoard is there.
    CResourceHoard* FindResourceHoardAtTile(int32_t x, int32_t y, bool includeShards) const;
    // The resource type of FindResourceHoardAtTile(x, y, true), with a
    // reference for the caller; null without one.
    class CResourceType* GetResourceTypeAtTile(int32_t x, int32_t y) const;
    int32_t GetNumImprovements() const;
    CImprovement* GetImprovement(int32_t index) const;
    CImprovement* GetImprovementByID(int32_t id) const;
    // Lists a standalone outpost (a reference) unless it is listed already;
    // destroyed ones leave the list then. Nothing for null.
    void AddOutpost(CImprovement* outpost);
    int32_t GetNumOutposts() const;
    // The world sector mapper's search for kind 3, any owner.
    CImprovement* GetImprovementAtTile(int32_t x, int32_t y) const;
    CImprovement* GetImprovementAtPosition(const SVector3& position) const;
    int32_t GetNumWorldProps(bool tactical) const;
    CWorldProp* GetWorldProp(int32_t index) const;
    // Registered and not destroyed.
    int32_t IsWorldPropAtTile(int32_t x, int32_t y, bool tactical) const;
    // The same test by the name the map generator uses.
    int32_t HasWorldPropAt(int32_t x, int32_t y, bool tactical) const { return IsWorldPropAtTile(x, y, tactical); }
    // The first live world prop filed on the tile of that map's sector
    // mapper, with a reference; null without the mapper or such a prop.
    CWorldProp* GetWorldPropAtTile(int32_t x, int32_t y, bool tactical) const;
    int32_t GetNumTerrainClothObjects() const;
    CTerrainClothMapObject* GetTerrainClothObject(int32_t index) const;
    int32_t IsRiverAtTile(int32_t x, int32_t y) const;
    // 1 when an object of a kind whose switch is set stands on the tile.
    int32_t IsObjectAtTile(int32_t x, int32_t y, bool units, bool cities, bool improvements, bool goodieHuts,
                           bool dungeons, bool questLocations, bool shards, bool resourceHoards,
                           bool rivers) const;
    // Raises WildlandsCount atomically and returns the value it had (the new
    // instance's id).
    // The unit meets the first object of the kind on the world-map tile
    // (the huts' skip destroyed ones) at the tile's centre, as a move's
    // meeting of the code (CMobileGameObject's COLLISION_ codes) would.
    // Nothing for a null unit, an empty tile or without the world mapper.
    void UnitEntersGoodieHutAtTile(int32_t x, int32_t y, CUnit* unit, int32_t code);
    void UnitEntersImprovementAtTile(int32_t x, int32_t y, CUnit* unit, int32_t code);
    void UnitEntersDungeonAtTile(int32_t x, int32_t y, CUnit* unit, int32_t code);
    void UnitBoardsBoatAtTile(int32_t x, int32_t y, CUnit* unit, int32_t code);
    int32_t NextWildlandsID();
    // Raises CastIDCounter atomically and returns the new value: a spell
    // cast's id, counted from 1 for the life of the world object. The saved
    // game has no place for the counter; loading lifts it past the cast ids
    // of the world's tile modifiers so that no new cast repeats one.
    int32_t NextCastID();

    // ---- World props, forests and swamps on a tile (WorldCreateWorldProps.cpp) ----
    // Puts a prop of the tile design propData on the tile of the world map,
    // or of the tactical map: a live prop already filed there takes the new
    // design, else a new one is made and listed. The facing is drawn
    // a random draw modulo 8 with randomFacing, else taken when it is 0..7. The match
    // flag, the reserved value, the scale and the centring flag go to the
    // prop. *out, when given, receives the prop with a reference (null when
    // none was made). Nothing at all without propData; otherwise
    // NextWorldPropID rises by one, also when the prop could not be made.
    void CreateWorldProp(const char* name, int32_t x, int32_t y, const char* propData, int32_t randomFacing,
                         int32_t matchTerrainProps, int32_t tactical, CWorldProp** out, int32_t facing,
                         int32_t reserved, float scale, int32_t centred);
    // Takes the first forest filed on the tile of that map's list off the
    // world and out of the list; a terrain type id other than -1 then goes
    // on the tile. Its cloth-map icon goes with it.
    void DestroyForestAtTile(int32_t x, int32_t y, int32_t terrainTypeId, int32_t tactical);
    // Marks destroyed and unregisters every live swamp object (kind 7) on
    // the tile of that map; a category other than -1 then gives the world
    // map's tile the first terrain type of that category.
    void DestroySwampAtTile(int32_t x, int32_t y, int32_t category, int32_t tactical);

    // ---- The world map's measures (WorldLookups.cpp) ----
    // In tiles; 0 without a map.
    int32_t GetMapWidth() const;
    int32_t GetMapHeight() const;
    bool IsTileOnMap(int32_t x, int32_t y) const;
    // The tile's centre in world units (x, height, z) through the world
    // sector mapper, the height the terrain's there (GetTerrainHeight); all
    // three are 0 without a mapper.
    void GetTileCentre(int32_t x, int32_t y, float out[3]) const;
    // The world map's terrain height at a world position; 0 without a map.
    float GetTerrainHeight(float worldX, float worldZ) const;

    // ---- State (fields in the model's order) ----
    std::atomic<int32_t> WorldReady{1};
    std::vector<CCity*> Cities;
    // Readers-writer: the computer players' turn threads look up units and
    // cities side by side; CRecursiveLockGuard holds them for writing.
    mutable CSharedRecursiveLock CityLock;
    mutable CSharedRecursiveLock UnitLock;
    CRecursiveLock SaveLock;
    CRecursiveLock TurnLock;
    std::atomic<int32_t> BattlesInProgress{0};
    std::vector<CGoodieHut*> GoodieHuts;
    std::vector<CGoodieHut*> TacticalGoodieHuts;
    mutable CRecursiveLock GoodieHutLock;
    float PlayTimeSeconds = 0.0f;
    int32_t PlayTimeMinutes = 0;
    int32_t PlayTimeHours = 0;
    int32_t GameStartTime = 0;
    int32_t GameStartTimeSet = 0;
    int32_t IsLoadingGame = 0;
    // The main screen's empire tree is to be refreshed at its next frame
    // (a standing order given or cleared, the quest and city code); any
    // thread raises it, the game thread's refresh clears it.
    std::atomic<int32_t> TreeRefreshRequested{0};
    int32_t IsWorldInitialized = 0;
    int32_t IsGameRunning = 0;
    int32_t IsClearing = 0;
    int32_t NoGameLoaded = 0;
    int32_t HasGameStarted = 0;
    std::atomic<int32_t> EndTurnPosted{0};
    std::atomic<int32_t> ComputerTurnsDone{1};
    int32_t EndOfGamePosted = 0;
    int32_t IsPaused = 0;
    // Set by the city and research code (SetWorldValue): while it is set the
    // main game window finishes its notices list at its deferred update.
    int32_t NoticesPending = 0;
    int32_t ViewsNeedRefresh = 0;
    std::string DateText;
    int32_t TurnNumber = 1;
    int32_t LastAutosaveTurn = 1;
    int32_t LastWildlandsRefreshTurn = 0;
    std::atomic<int32_t> GameEndState{-1};
    int32_t MusicSituation = 0;
    int32_t CampaignChapterEnded = 0;
    CGameTriggerResult_OpenCampaignBook* CampaignBook = nullptr;   // one reference
    int32_t NextUnitID = 0;
    int32_t NextItemID = 0;
    int32_t NextImprovementID = 0;
    int32_t NextMountainID = 0;
    int32_t NextForestID = 0;
    int32_t NextSwampID = 0;
    int32_t NextClothObjectID = 0;
    int32_t NextGoodieHutID = 0;
    int32_t NextQuestLocationID = 0;
    int32_t NextDungeonID = 0;
    int32_t NextShardID = 0;
    int32_t NextResourceHoardID = 0;
    int32_t NextWorldPropID = 0;
    int32_t NextRiverObjectID = 0;
    int32_t NextCityID = 0;
    int32_t NextDynastyID = 0;
    int32_t PlayerCount = 0;
    int32_t LocalPlayerIndex = -1;
    int32_t WildCreaturesPlayerIndex = -1;
    int32_t WildlandsPlayerIndex = -1;
    std::atomic<uint32_t> WildlandsCount{0};
    std::atomic<int32_t> CastIDCounter{0};
    std::string MapName;
    CMapSettings* MapSettings = nullptr;
    CWorldRecord* MapDefinition = nullptr;
    CMapData* TacticalMapData = nullptr;
    CMapData* MapData = nullptr;
    std::vector<std::pair<int32_t, int32_t>> EmptyLandTiles;
    int32_t EmptyLandTilesPending = 0;
    std::vector<CPlayer*> Players;                // MAX_PLAYERS slots, owned; empty slots null
    std::vector<CRoad*> Roads;
    mutable CRecursiveLock RoadLock;
    std::map<int32_t, int32_t> RoadNetworks;      // city id -> parent city id; a root maps to itself
    CRecursiveLock RoadNetworkLock;
    std::list<CWorldUnit*> Units;
    std::list<CWorldUnit*> Boats;                 // also in Units
    std::vector<CGameItem*> Items;
    mutable CRecursiveLock ItemLock;
    std::vector<CImprovement*> Improvements;
    mutable CRecursiveLock ImprovementLock;
    // Raised whenever Improvements or an improvement's type changes, so that
    // a snapshot taken of them knows when it no longer holds (any thread).
    std::atomic<uint64_t> ImprovementVersion{0};
    std::vector<CImprovement*> Outposts;          // the standalone outposts, a reference each; under ImprovementLock
    std::vector<CMountain*> Mountains;
    mutable CRecursiveLock MountainLock;
    std::vector<CWorldForest*> Forests;
    std::vector<CWorldForest*> TacticalForests;
    mutable CRecursiveLock ForestLock;
    std::vector<CTerrainClothMapObject*> ClothObjects;
    mutable CRecursiveLock ClothObjectLock;
    std::vector<CQuestLocation*> QuestLocations;
    mutable CRecursiveLock QuestLocationLock;
    std::vector<CDungeon*> Dungeons;
    mutable CRecursiveLock DungeonLock;
    std::vector<CResourceHoard*> Shards;
    mutable CSharedRecursiveLock ShardLock;   // as UnitLock
    std::vector<CResourceHoard*> ResourceHoards;
    mutable CSharedRecursiveLock ResourceHoardLock;   // as UnitLock
    std::vector<CWorldProp*> WorldProps;
    std::vector<CWorldProp*> TacticalWorldProps;
    std::vector<CWorldProp*> AttachedWorldProps;
    std::vector<CWorldProp*> TacticalAttachedWorldProps;
    mutable CRecursiveLock WorldPropLock;
    // The entries of both attached lists, set under WorldPropLock whenever
    // they change: every unit stat asks for the props on its tile, and with
    // none attached (the usual case) the answer needs no lock.
    std::atomic<int32_t> AttachedWorldPropCount{0};
    std::vector<CRiverObject*> RiverObjects;
    mutable CRecursiveLock RiverObjectLock;
    std::vector<CWorldRecord*> DynastyMembers;
    mutable CRecursiveLock DynastyLock;
    std::vector<CWorldUnit*> TacticalUnits;
    mutable CRecursiveLock TacticalUnitLock;
    std::vector<CImprovement*> TileEffectImprovements;
    mutable CRecursiveLock TileEffectImprovementLock;
    CEventListener* Listener = nullptr;           // owned by the game event centre once registered
    uint32_t MajorPlayerCount = 0;
    std::map<std::string, int32_t> LimitedImprovements;
    CThread* AIThread = nullptr;                  // owned
    // PeekStatImprovementSnapshot's copy; written by the computer-player
    // thread only while no worker of a batch runs, emptied by Clear.
    std::shared_ptr<const CStatImprovementCopy> StatImprovementSnapshot;
    // ShareStatImprovements' copy, under StatImprovementCopyLock; emptied by
    // Clear.
    mutable std::shared_ptr<const CStatImprovementCopy> StatImprovementCopy;
    mutable std::mutex StatImprovementCopyLock;
    EventSem* AITurnDoneEvent = nullptr;          // owned
    std::list<CWildlandsInstance*> WildlandsInstances;
    // Terrain types by internal name, in this order: "Land", "Submerged",
    // "MountainRange", "Forest", "HillsTerrain", "Beach", "River",
    // "SwampTerrain"; each holds a reference.
    CWorldRecord* LandTerrain = nullptr;
    CWorldRecord* SubmergedTerrain = nullptr;
    CWorldRecord* MountainRangeTerrain = nullptr;
    CWorldRecord* ForestTerrain = nullptr;
    CWorldRecord* HillsTerrain = nullptr;
    CWorldRecord* BeachTerrain = nullptr;
    CWorldRecord* RiverTerrain = nullptr;
    CWorldRecord* SwampTerrainType = nullptr;
    int32_t TerrainChanged = 0;
    int32_t MusicArrangementLevel = 1;
    int32_t MusicCueCount = 0;
    std::string MusicTheme;
    std::string MusicArrangement = "Arrangement1";
    std::string CurrentMusicCue;
    int32_t AmbientSoundStep = -1;
    int32_t HasMapStartSetup = 0;
    std::vector<std::string> NPCNamesToSpawn;
    std::vector<std::string> SecondNameList;      // the second string array the clear step empties
    std::list<SMapStartNPC> MapStartNPCs;
    std::list<std::pair<std::pair<int32_t, int32_t>, std::string>> MapStartQuests;
    std::list<SMapStartCreature> MapStartCreatures;
    std::list<std::pair<std::pair<int32_t, int32_t>, std::string>> MapStartMinorFactions;
    std::list<SMapStartImprovement> MapStartImprovements;
    std::map<std::string, float> NamedValues;
    float NPCSpawnRating = 1.0f;
    float CreatureSpawnRating = 1.0f;
    float QuestSpawnRating = 1.0f;
    float GoodieHutSpawnRating = 1.0f;
    std::atomic<int32_t> QuickBattleRunning{0};
    int32_t AutoTurn = 0;
    // Modifiers acting on the map for a time; one reference each, game thread.
    std::vector<COrvaneGameModifierInstance*> GameModifierInstances;
    float DelayedActionTime = 0.0f;
    int32_t DelayedActionPending = 0;
    int32_t BattleTileX = -1;
    int32_t BattleTileY = -1;
    int32_t SaveVersion = 0;
    std::vector<std::pair<int32_t, int32_t>> ChangedTiles;
    // Tile -> the effect manager's handle of the tile's remembered effect.
    std::map<std::pair<int32_t, int32_t>, EffectHandle> TileEffects;
    std::map<std::pair<int32_t, int32_t>, EffectHandle> TacticalTileEffects;
    // Tile -> the stack marker's HUD node (one reference each), game thread.
    std::map<std::pair<int32_t, int32_t>, CSceneNode*> TileMarkers;
    int32_t UnitDesignVersion = 0;
    int32_t TutorialPhase = 0;
    int32_t EndTurnState = 0;
    int32_t FrameCounter = 0;                     // 0..20, 0 on every 21st frame

    // ==== Event posting (WorldEventPosting.cpp) ====
    // Each Post builds its event's record from the arguments and posts it to
    // the world's listener through the game event centre, which queues it
    // here or sends it to the host; the listener applies it on delivery. 1
    // when the event was handed to the centre; 0 when a guard refused it or
    // there is no centre (then no record is built).
    // Guards of a networked game: G1 the player is the local one, or a
    // computer player and this machine hosts; G2 host only.

    // The listener's id; -1 while the world has none.
    int32_t GetListenerID() const;
    // 1 outside a networked game or when G1 lets the player's event through.
    int32_t PassesOwnerGuard(int32_t playerIndex) const;
    // 1 outside a networked game or on its host.
    static int32_t PassesHostGuard();
    // The summon rule: a positive bonus is added; a negative one is added
    // when its magnitude is below the level count, else the count becomes 1.
    static int32_t AdjustSummonedLevelCount(int32_t levelCount, int32_t bonusLevels);
    // The player's "A_SummonedBonusLevels" (truncated) applied; unchanged
    // without the player.
    int32_t GetSummonedLevelCount(int32_t playerIndex, int32_t levelCount) const;
    // A city guardian travels with at least one level.
    static int32_t GetGuardianLevelCount(int32_t levelCount) { return levelCount <= 0 ? 1 : levelCount; }

    int PostKillPlayer(int32_t playerIndex);
    // Once per turn: EndTurnPosted is set here and cleared when a turn starts.
    int PostEndTurn();
    int PostStartTurn();
    // Once per game (EndOfGamePosted); an entry per major-faction player.
    int PostEndOfGame();
    int PostUpdateSpawnRating(int32_t ratingCode, int32_t playerIndex);                 // G1
    int PostFactionPopulationChange(int32_t first, int32_t second, int32_t third);
    int PostQuestLocationVisited(int32_t first, int32_t second, int32_t third, int32_t fourth);
    int PostDestroyQuestLocation(int32_t position);
    int PostUnitKilled(int32_t firstValue, const std::string& firstName, const std::string& secondName,
                       int32_t thirdValue, int32_t playerIndex);                          // G2
    int PostCreateTradeRouteForTreaty(CCity* city, CCity* partnerCity);
    int PostCreateTradeRouteToObject(CCity* city, CBasicGameObject* object);
    int PostSpawnResourceHoard(const std::string& hoardName, int32_t column, int32_t row,
                               const std::string& resourceTypeName, int32_t specialFlag,
                               const std::string& givenName, int32_t firstFlag, int32_t secondFlag);  // G2
    int PostSpawnGoodieHut(const std::string& hutName, int32_t column, int32_t row, const std::string& hutTypeName,
                           int32_t creationValue, int32_t level, int32_t ownerValue);
    int PostDestroyForest(int32_t column, int32_t row, int32_t payingPlayer, int32_t tacticalFlag);
    int PostRenameObject(int32_t kind, int32_t objectId, const std::string& name);
    int PostRenameCity(int32_t cityId, const std::string& name);
    int PostGoodieHutIntersect(int32_t hutId, int32_t unitId);
    // "Event_BuildWildImprovement": the owner's improvement of the type on
    // the tile, named as the type shows it; replace marks an upgrade of the
    // owner's improvement standing there. 0 without a type.
    int PostBuildWildImprovement(int32_t owner, class CImprovementType* type, int32_t x, int32_t y,
                                 int32_t replace);
    // The same event for a module of the type on the outpost's tile, named
    // "OutpostModule" of the table "General". No guard of its own: a
    // networked guest's request goes to the host, whose listener checks it
    // as every wild improvement (the sender must own it). 0 without a type
    // or an outpost.
    int PostBuildOutpostModule(int32_t owner, class CImprovementType* type, const CBasicGameObject* outpost);
    int PostCreateDynastyMemberChild(int32_t memberId);
    int PostChangeDynastyMemberChildName(int32_t memberId, const std::string& name);
    // "Event_BattleFinished" for a decided battle: the attacking and the
    // defending player, the defended city (-1 for none) and the outcome;
    // the battle id is -1 (the results carry none). 0 for null results.
    int PostBattleFinished(const CBattleResults* results);
    // ==== End of event posting ====

    // ==== Unit, item and player creation (WorldCreateUnits.cpp, WorldCreateItems.cpp, WorldCreatePlayers.cpp,
    // WorldCreateSpecialPlayers.cpp, WorldCreateNPC.cpp) ====
    // The unit factories: owner index, name, tile, then what the unit is
    // made of, the level and the id (-1: NextUnitID; an explicit id lifts
    // the counter past it). Each lists the unit in Units (a boat also in
    // Boats), gives it to its owner when that player exists and returns it
    // with one reference for the caller, or null (then no list changes).
    // A unit without a name (empty; for the champion classes null only) is
    // named "<DefaultObjectNames Unit> <NextUnitID at the call>". Game
    // thread only.

    // A boat type goes to CreateBoat with id -1. roamRadius -1: no roam area.
    CWorldUnit* CreateUnit(int32_t owner, const char* name, int32_t x, int32_t y, class CUnitType* unitType,
                           int32_t level, int32_t id, int32_t roamRadius);
    // Null for a boat type. Once the shell's world is loaded, the city on
    // the tile becomes the caravan's home city.
    CWorldUnit* CreateCaravan(int32_t owner, const char* name, int32_t x, int32_t y, class CUnitType* unitType,
                              int32_t level, int32_t id);
    // Named from "Boat" when the name is null or empty.
    CWorldUnit* CreateBoat(int32_t owner, const char* name, int32_t x, int32_t y, class CUnitType* unitType,
                           int32_t level, int32_t id);
    // notSovereign is handed to the unit's construction; a boat type is
    // warned about and made a boat.
    CWorldUnit* CreateNPCChampion(int32_t owner, const char* name, int32_t x, int32_t y, int32_t notSovereign,
                                  class CUnitType* unitType, int32_t level, int32_t id, int32_t roamRadius,
                                  int32_t skipStartingEquipment);
    CWorldUnit* CreateChampion(int32_t owner, const char* name, int32_t x, int32_t y, int32_t notSovereign,
                               class CUnitType* unitType, int32_t level, int32_t id, int32_t roamRadius,
                               int32_t skipStartingEquipment);
    // A game item of the type (null allowed) with id -1 (NextItemID, raised
    // at once) or the given id (the counter lifted past it), listed in Items
    // under ItemLock; returned with one reference for the caller. An item
    // already listed with the same id stays listed.
    CGameItem* CreateItem(CGameItemType* itemType, int32_t id);
    // Takes the item off Items (under ItemLock), giving back the list's
    // reference: 1 when it was listed, else 0.
    int RemoveItem(CGameItem* item);
    // The first listed item of that id, with a reference for the caller;
    // null for -1 or when none has it. Takes ItemLock.
    CGameItem* GetItemByID(int32_t id) const;
    // Unit classes of CreateUnitByClass.
    static constexpr int32_t UNIT_CLASS_CODE_UNIT = 0;
    static constexpr int32_t UNIT_CLASS_CODE_CARAVAN = 1;
    static constexpr int32_t UNIT_CLASS_CODE_NPC_CHAMPION = 2;
    static constexpr int32_t UNIT_CLASS_CODE_CHAMPION = 3;
    static constexpr int32_t UNIT_CLASS_CODE_BOAT = 4;
    // The factory of the class (any unknown class: CreateUnit); level 0
    // becomes 1; facing -1 leaves the unit's facing alone. The champion
    // classes are made with notSovereign = skipStartingEquipment. A grouping
    // type, when given, replaces the one the unit type names, and the unit
    // takes its "TroopCount" as troops.
    CWorldUnit* CreateUnitByClass(int32_t unitClass, int32_t owner, const char* name, int32_t x, int32_t y,
                                  class CUnitType* unitType, int32_t skipStartingEquipment, int32_t level,
                                  int32_t roamRadius, int32_t id, int32_t facing,
                                  class CUnitGroupingType* groupingType = nullptr);

    // Player kinds of CreatePlayerObject: 0 human CPlayer, 1 wild creatures
    // and 5 wildlands CAICreature, 2 CAIChampNPC, 3 CAIMinor, any other
    // CAIOpponent. The player takes slot PlayerCount (a running game appends
    // a slot when all are taken; otherwise null), its faction (the first
    // faction when none has the name; null without any) and, for a computer
    // player, its difficulty. The world owns the player; borrowed pointer.
    CPlayer* CreatePlayerObject(const char* factionName, int32_t kind, const char* difficultyName,
                                int32_t factionSetUp);
    // A player of the game set-up on the map: start tile ((x, y), or -1 for
    // either to choose one), sovereign, resources near the start, a minor
    // faction's city, and the starting resources (a computer player's
    // "Gold" scaled by its difficulty). startingResources may be null.
    // Borrowed player, or null.
    CPlayer* CreatePlayer(const char* factionName, const char* sovereignTypeName, uint8_t isLocal,
                          const std::vector<class CResourceQuantity>* startingResources, int32_t kind,
                          const char* difficultyName, int32_t x, int32_t y);
    // The minor factions of MapStartMinorFactions, else a random pick of
    // sectors-across / 3 of them; nothing in a campaign or when the map
    // settings leave minor factions out.
    void CreateMinorFactionPlayers(const std::vector<class CResourceQuantity>* startingResources);
    void CreateWildCreatures();
    // Nothing (and no log) without the faction "WildlandsPlayer".
    void CreateWildlandsPlayer();
    void CreateChampNPCPlayers();
    // The index of the first champion-NPC player whose faction has the
    // allegiance (0 Kingdom, 1 Empire); -1 when none has.
    int32_t FindChampNPCPlayer(int32_t allegiance) const;
    // An NPC of the unit type with its party. x or y -1: a random tile with
    // nothing on it; playerIndex -1: by allegiance; facing -1: none. The
    // leader with a reference for the caller, or null (a client of a
    // networked game, an unknown type, no empty tile, no owner).
    CWorldUnit* CreateNPC(const char* unitTypeName, int32_t x, int32_t y, int32_t level, int32_t roamRadius,
                          int32_t playerIndex, int32_t facing);
    // A random tile of the world map: 1 and the tile; 0 and (-1, -1)
    // without a map.
    int32_t PickRandomTile(int32_t& x, int32_t& y) const;
    // A random tile of the world map on which no unit, city, improvement,
    // goodie hut, dungeon, quest location, shard, hoard or river stands,
    // chosen among all such tiles so the search always ends: 1 and the
    // tile, else 0 and (-1, -1).
    int32_t PickRandomEmptyTile(int32_t& x, int32_t& y) const;
    // ==== End of unit and player creation ====

    // ==== Spawn events and the world listener (WorldSpawnPosting.cpp;
    // CreateWorldListener in game/Events/WorldListener.cpp) ====
    // Makes the listener "world", registers it with the game event centre,
    // subscribes it to group 0 and keeps it in Listener (a previous one is
    // unregistered first). 1 when done; 0 without a centre or memory.
    int CreateWorldListener();
    // The spawn posts build their record from the fields (SpawnEventRecords.h)
    // and post it to the listener like the other posts: 1 when handed to the
    // centre, 0 when a guard refused it or there is no centre. The owner
    // guard (G1) is applied to fields.owner.
    int PostSpawnUnit(const struct SSpawnUnitFields& fields);
    int PostTrainingCompleted(const struct SSpawnUnitFields& fields, int32_t cityId,
                              const std::map<std::string, float>& trainingValues,
                              const std::vector<std::string>& itemTypeNames);                // G1
    // Creation mode 1; a level count of 0 or less travels as 1.
    int PostSpawnCityGuardian(const struct SSpawnUnitFields& fields, int32_t cityId,
                              const std::string& modifierName, int32_t cityBound);           // G1
    int PostGrowUpDynastyMemberChild(const struct SSpawnUnitFields& fields, int32_t memberId); // G1
    int PostRespawnCaravan(int32_t tradeCityId, int32_t owner, const std::string& name, int32_t column,
                           int32_t row, const std::string& unitTypeName);
    // Creation mode 1; the level count adjusted by the owner's
    // "A_SummonedBonusLevels" (GetSummonedLevelCount).
    int PostSummonUnit(const struct SSpawnUnitFields& fields, int32_t summonerId,
                       const std::string& modifierName);                                     // G1
    int PostSpawnNPC(int32_t playerIndex, const std::string& unitTypeName, int32_t column, int32_t row,
                     int32_t firstValue, int32_t secondValue);
    int PostGoodieHutEncounter(int32_t kind, int32_t hutId, int32_t index, int32_t value, int32_t unitId);
    // The player's free advisor, offered at the turn "TurnToSpawnFreeNPC"
    // to every human major player (StartTurnForPlayers).               // G2
    int PostSpawnFreeNPCAdvisor(int32_t playerIndex);
    // The deciding machine posts it once a game for each such player: the
    // mark goes into the player's seen events, which its record keeps.
    static constexpr const char* FREE_NPC_ADVISOR_MARK = "FreeNPCAdvisorOffered";
    void OfferFreeNPCAdvisors();
    // ==== End of spawn events and the world listener ====

    // ==== Players of a new game (WorldInitializeGame.cpp) ====
    // Turns the game settings into the players of a new game once the map
    // exists (after InitializeWorld): the starting resources ("Gold" from
    // "PlayerStartingMoney", "Materials" 5, "Mana" 40), the human player
    // (the local index), the computer sovereigns (a faction no one has is
    // replaced by a backup), the minor factions, wild creatures, wildlands
    // and champion NPC players, the teams (relation level 11 between team
    // mates), then IsGameRunning 1. A networked game creates only the
    // special players here. Nothing when IsGameRunning is already set,
    // without the game event centre, or for null settings. Game thread only.
    void InitializeGame(class CGameSettings* settings);
    // ==== End of players of a new game ====

    // ==== End of the game, turn zero, calendar and the saved-game stream
    // (WorldGameOver.cpp, WorldScore.cpp, WorldCalendar.cpp, WorldTurnZero.cpp,
    // WorldPlayerUpdate.cpp, WorldSave.cpp, WorldLoad.cpp; seams IGameEndShell,
    // PlayerFrameUpdate; texts from GameText.h) ====
    // Game outcomes (GameEndState).
    static constexpr int32_t OUTCOME_RUNNING = -1;
    static constexpr int32_t OUTCOME_DEFEAT = 0;
    static constexpr int32_t OUTCOME_CONQUEST = 1;
    static constexpr int32_t OUTCOME_CAMPAIGN = 2;
    static constexpr int32_t OUTCOME_QUEST = 3;
    static constexpr int32_t OUTCOME_SPELL = 4;
    static constexpr int32_t OUTCOME_DIPLOMACY = 5;
    static constexpr int32_t OUTCOME_TURN_LIMIT = 7;
    static constexpr int32_t OUTCOME_RETIRED = 8;
    static constexpr int32_t OUTCOME_NETWORK_DECIDED = 9;
    // The saved-game stream's header.
    static constexpr int32_t SAVE_STREAM_VERSION = 230;
    static constexpr int32_t SAVE_BUILD_NUMBER = 1983;

    // 1 when the game has ended (an outcome is set or was set here).
    int CheckGameOver();
    // Logs the outcome's "GAME OVER ..." line, queues its movie and the
    // game-over window (or the next campaign scenario). 0 while the game runs.
    int ShowGameOver();
    // Result codes and final scores of every major-faction player.
    void RecordGameResult(int32_t outcome, int32_t winningTeam);
    // Stores the result code and the score; nothing for null. The score is
    // worked out in 64 bits and clamped to the int32 range.
    void ComputeFinalScore(CPlayer* player, int32_t resultCode);
    // 0 for an unknown code.
    static int32_t GetResultMultiplier(int32_t resultCode);
    int WinCampaign();
    int LoseCampaign();
    int WinByQuest();
    int WinBySpell(int32_t playerIndex);
    int Retire();
    // Disables victory conditions 0..8 and sets EndTurnState 2.
    void ContinueAfterTurnLimit();
    int EndGameAtTurnLimit();
    // -1 when no living major player has a power rating above 0.
    int32_t GetStrongestPlayerIndex() const;
    // The turn limit; -1: none (campaigns, the tutorial, no "TurnLimit").
    // TurnLimitOverride, when above 0, stands in place of the pacing's.
    int32_t GetGamePacingValue() const;
    // A turn limit chosen for this game alone (a developer program's);
    // 0 keeps the pacing's. Not saved: whoever continues the game sets it.
    int32_t TurnLimitOverride = 0;
    // Enabled when the map settings store no value or there are none.
    int32_t IsVictoryConditionEnabled(int32_t conditionId) const;
    // Exists and is not dead.
    static bool IsPlayerLiving(const CPlayer* player);

    // 0..3, four turns to a year; turn 0 is the last season before turn 1.
    static int32_t GetSeasonIndex(int32_t turn);
    // Null without string tables.
    const char* GetSeasonName(int32_t turn) const;
    int32_t GetYearOfTurn(int32_t turn) const;
    // Valid until the next call; empty without string tables.
    const char* FormatGameDate(int32_t turn);

    int IsAutoTurnEnabled() const { return AutoTurn; }
    // Flips AutoTurn and returns the new value; switching on ends the local
    // player's turn. Moves no unit.
    int ToggleAutoTurn();
    void UpdatePlayers(float frameTime);
    // The first turn of a new game; ends with HasGameStarted 1.
    void OnTurnZero();

    // The stream after the header, sections A1..B23. 1 when written; 0 for a
    // null archive or a failed write.
    int SaveGame(CSaveArchive* archive);
    // A1..A3: definitions, map settings, map data. 1 when read whole; 0 with
    // an "ERROR: " line otherwise.
    int LoadGameQuickData(CSaveArchive* archive);
    // B1..B23 into an emptied world. All or nothing: on 0 ("ERROR: " logged)
    // the world holds no player and its game state is back at the start
    // values.
    int LoadGameWorld(CSaveArchive* archive);
    // The description text of "Description.txt".
    std::string BuildSaveDescription() const;
    // One B15 slot; null writes an empty slot.
    void SavePlayerRecord(CSaveArchive* archive, CPlayer* player);
    // B12: the world map's props that are not destroyed, each as its name,
    // design, tile and object record.
    void SaveWorldProps(CSaveArchive* archive) const;

    // ---- Campaign progression (WorldCampaignProgression.cpp) ----
    // What the local player carries into the campaign's next chapter, in the
    // archive the game context keeps between chapters: its research state,
    // its unlocked names (the spells it knows), its stored resources, its
    // sovereign's campaign record, then the count and a champion record of
    // each living champion but the sovereign. Nothing without an archive or
    // a local player; without a sovereign the resources end it. Written
    // where the world's own changes run (a campaign victory's trigger or
    // event), so no computer player changes the world meanwhile. Game thread.
    void SaveCampaignProgression(CSaveArchive* archive);
    // Reads it into the new chapter's local player: the research state, the
    // names, the resources (a resource no type has is skipped), the old
    // sovereign's record into the current one, and the champions, each made
    // at the sovereign's tile to join its army. Then the empire tree is
    // refreshed and "Loading campaign data - Complete" logged. 1 when read
    // whole; 0 without an archive or local player, for an empty archive (no
    // player was carried), or with the archive's error set for a damaged
    // one (what was read before the damage stays).
    int LoadCampaignProgression(CSaveArchive* archive);
    // One champion: name, unit type, formation and grouping type names
    // (strings), level, NPC-champion flag, troop count, roam radius (int32),
    // then the unit's campaign record behind its byte length, so that a
    // record whose unit type is gone can be passed over.
    void SaveChampionRecord(CSaveArchive* archive, CUnit* champion);
    // Makes the champion for the sovereign's owner at the sovereign's tile,
    // reads its record and joins it to the sovereign's army; *created (may
    // be null) gets it with a reference. A unit type no definition has is
    // "WARNING: Couldn't find unit type %s on campaign load" and the record
    // is passed over. 1 when the record was read or passed over whole; 0
    // (archive error set, nothing left made) for a damaged one.
    int LoadChampionRecord(CSaveArchive* archive, CUnit* sovereign, CUnit** created = nullptr);

    int32_t LoadedSaveVersion = 0;    // the stream's version while and after a load
    int32_t QuickDataLoaded = 0;

    // The game's random state across a save (WorldRandomState.cpp). Every
    // rule draws from the game thread's generator, or from streams seeded
    // from it each turn (the computer players' batches), so that generator's
    // state is what a save keeps. A save made by the work between turns (an
    // autosave) records ResumeSeed, the state the game thread goes on from
    // after that work; any other save, made on the game thread, records the
    // generator as it stands.
    uint32_t CaptureRandomState() const;
    // Puts the state the last load read into the game thread's generator,
    // once: called when the loaded game's set-up is complete, so the draws
    // of the set-up itself do not move it. Nothing for a save that kept
    // none (older than RANDOM_STATE_SAVE_VERSION) or when already applied.
    void ResumeLoadedRandomState();
    std::atomic<uint32_t> ResumeSeed{1};   // written by StartAITurns before the thread wakes
    int32_t HasLoadedRandomState = 0;
    uint32_t LoadedRandomState = 0;
    // ==== End of end of game / saved-game stream ====

    // ==== City and improvement creation (WorldCreateCities.cpp, WorldCreateImprovements.cpp) ====
    // Turns a build request into an improvement on the world map: its id
    // (ClaimObjectID on NextImprovementID) and default name, its type, facing
    // and owner, its footprint and quadrant marks, the Improvements list and
    // the count of a limited type. Returns it with one reference for the
    // caller, or null (nothing listed) for a null request, no world sector
    // mapper or an improvement that cannot be made. Game thread only.
    class CImprovement* CreateImprovement(class CImprovementBuildInfo* buildInfo);
    // Founds a city at (x, y) for the player: the minimum distance to every
    // other city, the name (cityName, else the owner faction's next city
    // name, else a default), the hub through CreateImprovement (hubTypeName
    // null or empty: "Outpost"; hubID -1: the next improvement id), the city
    // (cityID -1: NextCityID; an explicit id lifts the counter), the Cities
    // list, its own road network and the owner's city list. With
    // foundedInPlay the owner's founding abilities apply; with payCosts the
    // hub's costs are deducted. Returns the city with one reference for the
    // caller, or null with nothing changed: too close to another city (not
    // checked while IsLoadingGame is set: a saved city is restored where it
    // stood), an explicit cityID already taken, an unknown hub type, a hub or
    // city that cannot be made (a hub made is destroyed again, its quadrants
    // freed). A player index that names no player still makes the city; the
    // owner steps are skipped. Game thread only.
    CCity* CreateCity(int32_t playerIndex, const char* cityName, int32_t cityID, int32_t x, int32_t y,
                      const char* hubTypeName, int32_t buildFlag, int32_t runFoundingSteps, int32_t payCosts,
                      int32_t hubID, int32_t foundedInPlay, int32_t useDefaultYields);
    // The count of improvements of the type in the game (LimitedImprovements,
    // by internal name): Register adds one (the entry made with 1) and
    // returns the new count; Unregister takes one off, never below 0 ("Removed
    // an instance of limited improvement %s, but none were registered" when
    // there was none) and returns the new count. 0 for a null name.
    int32_t RegisterLimitedImprovement(const char* typeName);
    int32_t UnregisterLimitedImprovement(const char* typeName);
    int32_t GetLimitedImprovementCount(const char* typeName) const;
    // 1 while the game holds fewer improvements of the type than its world
    // limit allows (always for a type without one), 0 at the limit or for
    // null.
    int32_t IsUnderWorldLimit(const CImprovementType* type) const;
    // The world map's tile gets the terrain "City" (else the first terrain
    // of the city category) unless it is a river tile. 1 when painted; 0
    // for a river tile, without such a terrain or when the tile refused it.
    int32_t PaintCityTerrain(int32_t x, int32_t y);
    // A computer player founding early on land the local player has not
    // explored gets a floor under the site's yields, so a blind start is not
    // a starving one: only before turn 33, and only for a player with a
    // difficulty level (WorldAIFoundingFloor.cpp).
    void ApplyComputerFoundingFloor(const CPlayer* owner, int32_t x, int32_t y,
                                    std::map<std::string, float>& yields) const;
    // The floor itself for the difficulty level d (the intelligence factor
    // x 10, truncated): grain at most 4 becomes 5 and materials at least 3
    // above 5; essence at least 2 above 10; materials at least 4 above 20.
    static void RaiseFoundingYieldsToFloor(int32_t d, std::map<std::string, float>& yields);
    // ==== End of city and improvement creation ====

    // ==== World initialisation (WorldInitialize.cpp) ====
    // Placement categories of InitializeWorld's counts.
    static constexpr int32_t PLACEMENT_RESOURCE_HOARDS = 0;
    static constexpr int32_t PLACEMENT_GOODIE_HUTS = 1;
    static constexpr int32_t PLACEMENT_SHARDS = 2;
    static constexpr int32_t PLACEMENT_MONSTER_LAIRS = 3;
    static constexpr int32_t PLACEMENT_CATEGORY_COUNT = 4;
    // Around a starting tile picked by the relaxed search.
    static constexpr int32_t START_HABITABLE_RADIUS = 4;

    // Turns the reset world into the world of a new game: holds the settings
    // and the map definition, builds the world map (from the settings' map
    // file, else through the map generator), hands the players their
    // starting tiles, counts and places the random objects and looks up the
    // world's terrain types. Nothing for null settings. A map that cannot be
    // made is logged ("ERROR: ") and leaves MapData null; the rest runs.
    // Game thread only.
    void InitializeWorld(CMapSettings* settings, CWorldRecord* mapDefinition);
    // Sets a world-map tile's environment. The old code when it already had
    // the new one; otherwise the map's answer. 0 without a map or outside it.
    int32_t ChangeTileEnvironment(int32_t x, int32_t y, int32_t environment, int32_t refresh);
    // Every tile with (dx^2 + dy^2) < 2 * radius^2 around (x, y).
    void ChangeEnvironmentInRadius(int32_t x, int32_t y, int32_t radius, int32_t environment);
    // EmptyLandTiles: the land tiles of the world map on which no object
    // stands. 1 when collected (EmptyLandTilesPending cleared), 0 without
    // a map or mapper.
    int32_t CollectEmptyLandTiles();
    // A new MapData of the mapper's size with the image applied (and
    // analysed), or without an image the generator's map. 1 when MapData
    // holds a map; else 0 with an "ERROR: " line and MapData null.
    int32_t BuildWorldMap(CSectorMapper* mapper, class CMapSaver* image, CMapSettings* settings,
                          int32_t playerCount);
    // The game settings' opponents, bounded by the player slots.
    int32_t GetOpponentCountForStart() const;
    // Each player set-up (0 human, i + 1 opponent i) gets its starting tile:
    // the map's own point of the world index the player will take (the
    // human 0, opponent i i + 1, or i when there is no human), else one
    // drawn.
    void GiveStartingTiles();
    // How FindStartingTile found its tile.
    static constexpr int32_t START_TILE_NONE = 0;
    static constexpr int32_t START_TILE_OWN = 1;       // the map's own point of the player
    static constexpr int32_t START_TILE_STRICT = 2;    // a free start location of the map
    static constexpr int32_t START_TILE_RELAXED = 3;   // any location left, else any land tile
    // Further picks when a relaxed pick lands on a tile another slot was given.
    static constexpr int32_t START_TILE_RETRIES = 64;
    int32_t FindStartingTile(int32_t playerNumber, int32_t& x, int32_t& y);
    // The land within START_HABITABLE_RADIUS (wildlands excepted) takes the
    // faction's environment, with "Rugged_Land" where the terrain refuses it.
    void MakeStartHabitable(int32_t x, int32_t y, const std::string& factionName);
    // ceil(density * empty land tiles) for each placement category.
    int32_t PlacementCounts[PLACEMENT_CATEGORY_COUNT] = {0, 0, 0, 0};
    // ==== End of world initialisation ====

    // ==== Map objects' world operations ====
    // The map objects' part of the purge (WorldLists.cpp): the wildlands
    // areas drop their destroyed objects, then every destroyed improvement,
    // mountain, forest, cloth-map object, hut, quest location, dungeon,
    // shard, hoard, world prop and river piece is taken off the world,
    // released and erased from its list. At the end of every turn.
    void PurgeDestroyedMapObjects();
    // ---- Resource hoards and shards (WorldHoards.cpp) ----
    // Hoards and shards stand on the world map only. Every factory is game
    // thread only and hands the object out with one reference for the
    // caller; the list holds its own.
    //
    // A shard of the shard type on the tile, named name (null: "<OrvaneShard
    // text> <id>" from "DefaultObjectNames"), with NextShardID as its id:
    // the tile's world prop goes, the shard is placed, registered, turned
    // (a facing outside 0..7 becomes 0, 2, 4 or 6 at random) and listed in
    // Shards. unused is not read (callers pass -1). Null without a type
    // (the counter stays) or when the object cannot be made (the counter
    // rises all the same).
    CResourceHoard* CreateShard(const char* name, int32_t x, int32_t y, class CResourceType* type, int32_t facing,
                                int32_t unused);
    // A hoard (kind 13) as CreateShard, listed in ResourceHoards: id -1
    // takes NextResourceHoardID; the counter rises by one in every case,
    // also for an explicit id. The hoards, shards and world prop already on
    // the tile go first.
    CResourceHoard* CreateResourceHoard(const char* name, int32_t x, int32_t y, class CResourceType* type,
                                        int32_t facing, int32_t id);
    // A hoard of the resource type (internal name) on a free land tile the
    // type may stand on within radius of (x, y), turned at random; nothing
    // for an unknown type or when no tile is found.
    void PlaceResourceNearTile(int32_t x, int32_t y, const char* resourceName, int32_t radius);
    // Posts the spawn of a hoard of the type near the player's start tile
    // (within radius), or, for player -1, on a random land tile; nothing on
    // a networked client or for an unknown type. 1 when posted.
    int32_t SpawnResourceNearPlayer(const char* resourceName, int32_t playerIndex, int32_t radius);
    // A free land tile within the square of radius around (x, y), (x, y)
    // itself excluded, that the type may stand on, drawn with the game's
    // generator: 1 and the tile, else 0 and (-1, -1).
    int32_t FindHoardTileNear(const class CResourceType& type, int32_t x, int32_t y, int32_t radius,
                              int32_t& foundX, int32_t& foundY) const;
    // Every registered hoard (kind 13), or shard (kind 12), on the tile is
    // marked destroyed and unregistered. The number taken.
    int32_t RemoveResourceHoardsAtTile(int32_t x, int32_t y);
    int32_t DestroyShardsAtTile(int32_t x, int32_t y);
    // The raze of the hoards of a tile travels as "Event_RazeResourceHoard"
    // so that every machine applies it alike. 1 when handed to the centre.
    int PostRazeResourceHoard(int32_t x, int32_t y, int32_t playerIndex);
    // The raze as the world listener applies it: only the owner of the
    // tile's territory razes. 1 when a hoard went.
    int32_t RazeResourceHoardsAtTile(int32_t x, int32_t y, int32_t playerIndex);
    // After a saved game's hoards are back: the improvement standing on the
    // hoard's tile that was saved over a hoard takes it again.
    void RelinkImprovementToHoard(CResourceHoard* hoard);
    // The first hoard (and, with includeShards, shard) of the resource kind
    // (the type's "Type" word, exact) within the radius of the tile, through
    // the world sector mapper; with a reference, or null.
    CResourceHoard* FindResourceHoardOfTypeInRadius(const char* kindName, int32_t x, int32_t y, int32_t radius,
                                                    bool includeShards) const;
    // Runs the helper's Apply on every hoard (then every shard, when asked),
    // each list under its lock; the number of answers 1.
    int32_t CountResourceHoards(class IResourceHoardFunctorHelper& helper, bool includeShards);
    // The tile took the environment (code 0..2): a life or death shard on it
    // gives way to a shard of the environment's own shard type, with the old
    // facing; an improvement that worked the old shard works the new one.
    // 1 when exchanged; 0 when the tile holds no such shard, the
    // environment has no other shard type, or a type is missing (logged).
    int32_t ExchangeShardForEnvironment(int32_t x, int32_t y, int32_t environment);

    // ---- Goodie huts, lairs and camps (WorldGoodieHuts.cpp) and dungeons (WorldDungeons.cpp) ----
    // A hut of the type on the tile of the world map (or of the tactical
    // map): the world prop there goes, and on the world map the tile is
    // cleared of other huts, dungeons, hoards, shards, forests and swamps
    // (units only with clearUnits); improvements and mountains stay. A
    // facing outside 0-7 becomes one of 0, 2, 4, 6. The hut's id goes to
    // outId and the hut, with a reference, to out (either may be null).
    // Nothing, and the counter unmoved, without a type; a hut that cannot be
    // made still raises NextGoodieHutID. Game thread only.
    void CreateGoodieHut(const char* name, int32_t x, int32_t y, CGoodieHutType* type, int32_t facing,
                         int32_t* outId, bool tactical, CGoodieHut** out, bool clearUnits);
    // The first registered, live hut of the type within the radius of the
    // tile (the world sector mapper's radius search, CFindGoodieHutsOfType);
    // with a reference, or null without a type, a mapper or such a hut.
    CGoodieHut* FindGoodieHutOfTypeInRadius(const CGoodieHutType* type, int32_t x, int32_t y, int32_t radius) const;
    // A dungeon of the type on the tile; facing as CDungeon::SetEntranceFacing
    // (anchorX/anchorY: the mountain tile of a "NextToMountain" type, -1 for
    // none). With a reference for the caller; null without a type.
    CDungeon* CreateDungeon(const char* name, int32_t x, int32_t y, CDungeonType* type, int32_t facing,
                            int32_t anchorX = -1, int32_t anchorY = -1);
    // The world map's hut on the tile marked destroyed and unregistered.
    void DestroyGoodieHutAtTile(int32_t x, int32_t y);
    // "Event_GooditHutCleared" with the hut, the visiting unit's owner and
    // id and the type's random-quest flag.
    int PostGoodieHutCleared(int32_t hutId, int32_t player, int32_t unitId, int32_t triggersQuest);
    // After loading: each hut turns its saved guardian ids into units.
    void ResolveGoodieHutGuardians();
    // Living huts of the world map by guardian kind: plain huts (no
    // guardians), lairs (guarded) and camps (an NPC champion's).
    void CountGoodieHuts(int32_t& huts, int32_t& lairs, int32_t& camps) const;

    // ---- Forests, swamps, mountains, river pieces and tile clearing (WorldTerrainObjects.cpp) ----
    // The map objects' factories take the kind's counter as the new id and
    // raise it once per call that reaches creation; a missing name becomes
    // "<DefaultObjectNames text> <counter>".
    //
    // A forest of the type on the tile of the world map (or the tactical
    // map), listed in Forests (TacticalForests); null without a type. With
    // withSound the forest gets a sound source. No reference for the caller.
    CForest* CreateForest(const char* name, int32_t x, int32_t y, CForestType* type, float scale,
                          int32_t terrainTypeId, int32_t withSound, int32_t tactical);
    // The same for a swamp (NextSwampID); the game object manager keeps it,
    // the world lists no swamps.
    CForest* CreateSwamp(const char* name, int32_t x, int32_t y, CForestType* type, float scale,
                         int32_t terrainTypeId, int32_t withSound, int32_t tactical);
    // Listed in Mountains. No reference for the caller; null when it could
    // not be made.
    CMountain* CreateMountain(const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
                              CMountain* master);
    void CreateTerrainClothMapObject(const char* name, int32_t x, int32_t y, int32_t terrainTypeId);
    // A river piece of the tile, listed in RiverObjects.
    void CreateRiverObject(const char* name, int32_t x, int32_t y, int32_t riverValue);
    // The objects the terrain of the tiles implies, where none stands yet:
    // a river piece on a river tile, mountains over mountain terrain (square
    // blocks of up to 8 tiles sharing one master), a forest of the tile's
    // forest type on forest terrain, a swamp ("SwampForest01") on swamp
    // terrain, a cloth-map object for any other terrain object kind. The
    // rectangle is inclusive; x0 of -1 means the whole map. Nothing
    // without MapData.
    void RebuildTerrainObjects(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void RebuildTileObjects(int32_t x, int32_t y);
    // Brings the river pieces in line with the world map's rivers: a piece
    // for every river tile without one (river value: the tile's river id),
    // and pieces whose tile has no river any more destroyed. The map's
    // changed-rivers mark is cleared. Nothing without MapData.
    void RebuildRiverObjects();
    // The river of the tile goes off the map with every piece of it; with
    // restoreTerrain its river tiles take back their underlying terrain
    // (the map editor's river tool keeps the terrain it painted). The river
    // id, or -1 when the tile has none.
    int32_t RemoveRiverAtTile(int32_t x, int32_t y, bool restoreTerrain = true);
    // The river code of a side of the tile (0..3 as the map data numbers
    // them; 1 in, 2 out); 0 off the map or without MapData.
    int32_t GetTileRiverSideCode(int32_t x, int32_t y, int32_t side) const;
    // Clears the selected kinds off a tile of the world map, in this order:
    // goodie huts, the improvement, dungeons, resource hoards, world props,
    // the mountain, shards, units, the river, forests and swamps. 1 when
    // the tile is on the map, else 0.
    int32_t ClearTileObjects(int32_t x, int32_t y, bool shards, bool units, bool mountain, bool river,
                             bool forestsAndSwamps, bool goodieHuts, bool improvement, bool dungeons,
                             bool resourceHoards, bool worldProps);
    // Gives the tile the terrain type; with clear the tile's objects go
    // (shards and units only with their flags). A tile that is no forest
    // terrain any more loses its forest, one that is not swamp terrain its
    // swamp, whatever the flags. 1 when the tile took the type.
    int32_t PaintTileTerrain(int32_t x, int32_t y, CTerrainType* type, int32_t terrainArg, bool clear,
                             bool clearShards, bool clearUnits);
    // 0 when no terrain type has the name.
    int32_t PaintTileTerrainByName(int32_t x, int32_t y, const char* typeName, int32_t terrainArg, bool clear,
                                   bool clearShards, bool clearUnits);
    // Once TerrainChanged is set in a running game: mountains over the
    // mountain tiles of the rectangle (inclusive; the whole map for x0 of
    // -1), square blocks of up to 8 tiles sharing one master; tiles that
    // are no mountain terrain lose theirs. TerrainChanged is cleared.
    void RebuildMountains(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // The same work at any time (the map editor's world runs no game):
    // the rectangle's right and bottom edges are exclusive, x0 of -1 means
    // the whole map; TerrainChanged is left alone. Nothing without MapData.
    void BuildMountains(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Marks the tile's mountains destroyed and unregisters them.
    void DestroyMountainAtTile(int32_t x, int32_t y);
    // Every registered improvement, or dungeon, on the world map's tile is
    // marked destroyed and unregistered; a hub's city is left to its
    // caller. (Hoards: RemoveResourceHoardsAtTile.)
    void DestroyImprovementsAtTile(int32_t x, int32_t y);
    void DestroyDungeonsAtTile(int32_t x, int32_t y);
    // The first improvement bound to a city and upgrading to nothing (what
    // outposts keep their spacing from) within radius tiles of (x, y):
    // 1 with its spacing in distance (the smaller of the column and row
    // differences that are not 0), else 0 and distance untouched.
    int32_t FindCityImprovementInRadius(int32_t x, int32_t y, int32_t radius, int32_t& distance) const;
    void DestroyClothObjectAtTile(int32_t x, int32_t y);
    // Tile queries of the world map: live forests (kind 5), swamps (kind 7)
    // and mountains (kind 4).
    int32_t TileHasForest(int32_t x, int32_t y) const;
    int32_t TileHasMountain(int32_t x, int32_t y) const;
    int32_t TileHasObjectOfKind(int32_t x, int32_t y, int32_t kind) const;
    // 1 and the forest's (swamp's) name, type name (untouched without a
    // type), terrain id and scale; 0 and the outputs untouched otherwise.
    int32_t GetForestInfoAtTile(int32_t x, int32_t y, std::string& name, std::string& typeName,
                                int32_t& terrainTypeId, float& scale) const;
    int32_t GetSwampInfoAtTile(int32_t x, int32_t y, std::string& name, std::string& typeName,
                               int32_t& terrainTypeId, float& scale) const;
    // With a reference, or null.
    CMountain* GetMountainAtTile(int32_t x, int32_t y) const;
    // On a forest terrain tile: each forest takes the type (when given) and
    // rebuilds (rebuild) or updates its look.
    void RefreshForestsAtTile(int32_t x, int32_t y, bool rebuild, CForestType* type);
    // The tile's environment changed: its forests take the environment's
    // look and its shard is exchanged for the new environment's.
    void RefreshTileObjectsForEnvironment(int32_t x, int32_t y);
    // Live objects, for reports: forests of a map, swamps of the world map,
    // mountains and river pieces.
    int32_t CountForests(bool tactical) const;
    int32_t CountSwamps() const;
    int32_t CountMountains() const;
    int32_t CountRiverObjects() const;

    // ---- Wildlands areas (WorldWildlands.cpp) and world props (WorldCreateWorldProps.cpp) ----
    // A new area of the type at the tile, numbered by NextWildlandsID, listed
    // (the list's reference), laid out over the type's stamp (placed there
    // first when applyStamp is set) and claiming its tiles. Borrowed; null
    // for a null type.
    CWildlandsInstance* CreateWildlandsInstance(CWildlandsType* type, int32_t x, int32_t y, int32_t centred,
                                                float rotation, bool applyStamp);
    // The area of that id; of the tile (its box and its tiles). Borrowed, no
    // lock; null when none.
    CWildlandsInstance* FindWildlandsTileObjectByKey(int32_t id) const;
    CWildlandsInstance* GetWildlandsTileObject(int32_t x, int32_t y) const;
    // The area checks whether the player cleared it; its answer, 0 without
    // an area and while the world is being cleared.
    int32_t NotifyWildlandsByID(int32_t id, int32_t playerIndex);
    int32_t NotifyWildlandsAtTile(int32_t x, int32_t y, int32_t playerIndex);
    // A free land tile of a random area, the others in id order after it;
    // 1 and the tile, or 0 and (-1, -1).
    int32_t PickRandomWildlandsTile(int32_t& x, int32_t& y) const;
    // The territory grid forgot its influences: every active area claims its
    // tiles again.
    void RefreshWildlandsInfluence();
    // Every active area's claim (withdraw 0) or its withdrawal (1).
    void ApplyWildlandsTerritory(int32_t withdraw);
    // Every active area reserves its tiles in the world sector mapper.
    void ReserveWildlandsTiles(int32_t radius);
    // Every active area gathers its objects again from the map; and drops
    // its destroyed ones.
    void RecollectWildlandsObjects();
    void PurgeWildlandsObjects();
    // Counts for reports: areas, conquered areas, tiles of the areas.
    int32_t GetNumWildlandsAreas() const { return int32_t(WildlandsInstances.size()); }
    int32_t GetNumConqueredWildlandsAreas() const;
    int32_t GetNumWildlandsTiles() const;
    // Sets AttachedWorldPropCount from the lists (takes WorldPropLock).
    void RecountAttachedWorldProps();
    // Appends, with a reference each, the live props of that map's attached
    // list on the tile; true when it appended any.
    bool CollectAttachedWorldPropsAtTile(int32_t x, int32_t y, int32_t tactical, std::vector<CWorldProp*>& out) const;
    // Takes the destroyed props off the world and out of the four lists;
    // props that lost their attached entries leave the attached lists.
    void PurgeDestroyedWorldProps();

    // ---- Quest locations (WorldQuestLocations.cpp), roads (WorldRoads.cpp) and rally points ----
    // Makes a quest location of the type on the tile (nothing in a
    // networked game or without a type): placed, registered, the world prop
    // of the tile destroyed, each listed player added once, the facing (one
    // outside 0..7 becomes a random one of 0, 2, 4, 6), the quest name from
    // text when given; listed. *out, when given, receives it with a
    // reference (null when none was made). NextQuestLocationID rises.
    void CreateQuestLocation(const char* name, int32_t x, int32_t y, CQuestLocationType* type,
                             const std::vector<int32_t>& players, int32_t facing, const char* text,
                             CQuestLocation** out);
    // The same with no listed players: shown to everybody.
    void CreateQuestLocationSimple(const char* name, int32_t x, int32_t y, CQuestLocationType* type, int32_t facing,
                                   const char* text, CQuestLocation** out);
    // The live location on the tile is marked destroyed and unregistered.
    void RemoveQuestLocationAtTile(int32_t x, int32_t y);
    // Locations not destroyed; the map-object counts read it.
    int32_t CountLiveQuestLocations() const;
    // The turn-zero set-up of a new game: every live location spawns its
    // guardians.
    void RunQuestLocationsTurnZero();
    // Players' quests (WorldQuests.cpp): each reaches the quest manager of
    // the player (CPlayer::GetQuestManager); players without one are passed
    // over. A quest event (types of CQuestConditionTracker.h) goes to every
    // player; an answer to an offer to the player of the index (nothing out
    // of range); the quests' removal queues are flushed once a frame.
    void SendQuestEvent(int32_t eventType, const CEventData* record);
    void UpdatePlayerQuest(int32_t playerIndex, int32_t instance, int32_t accept);
    void FlushQuestRemovals();
    // A road appended to Roads unless it is there already.
    void AddRoadOnce(CRoad* road);
    // A road leads from the city (its id) to the tile: one end of its path
    // is the tile and its start city is the city.
    bool HasRoadFromCityToTile(int32_t cityId, int32_t x, int32_t y) const;
    int32_t GetNumRoads() const;
    // With a reference; null outside the list or for an unknown id.
    CRoad* GetRoad(int32_t index) const;
    CRoad* GetRoadByID(int32_t id) const;
    // The road level of a world-map tile; -1 without a road or off the map.
    int32_t GetTileRoadLevel(int32_t x, int32_t y) const;
    // Gives the tile a road (present 1) or takes it away; off the map nothing.
    void SetTileRoad(int32_t x, int32_t y, int32_t present);
    // The level of the tile's road; nothing for a tile without road.
    void SetTileRoadLevel(int32_t x, int32_t y, int32_t level);
    // After the saved roads are read: each road's tiles raised to its level
    // again (never lowered) and the id counter above every loaded id.
    void FixUpLoadedRoads();

    // ---- Improvements' yields and turn work (WorldImprovementTurn.cpp) ----
    // Every improvement that is not destroyed takes its turn step
    // (CImprovement::ProcessTurn: limited units, tile stages, stationed
    // units, the zone of control), in list order over a snapshot taken under
    // ImprovementLock, so a step may add or remove improvements. Game
    // thread, once at each end of turn.
    void ProcessImprovementTurns();
    // The improvements that are not destroyed.
    int32_t CountLivingImprovements() const;

    // ==== Turn flow (WorldTurnFlow.cpp, WorldAIThread.cpp, WorldFrame.cpp) ====
    // The cycle of a turn: every taking-part player ends its turn;
    // CheckEndOfTurn resets "AITurnDoneEvent" and posts "Event_EndTurn";
    // its handler calls EndTurn, which raises TurnNumber, clears WorldReady
    // and wakes the computer-player thread (StartAITurns). That thread runs
    // the autosave, the computer players' turns (one worker thread each),
    // then every living player's turn steps (one worker each) and posts
    // "Event_StartTurn"; its handler calls StartTurnForPlayers, which sets
    // WorldReady, upon which the thread sets "AITurnDoneEvent". A networked
    // host does the thread's work on the game thread; a client ends no turn.
    //
    // Inline turn processing (SetInlineTurnProcessing(true)) is for
    // developer programs that must give the same results for the same seed:
    // StartAITurns then runs the thread's work itself, on the calling game
    // thread, player after player in list order, and no worker thread runs.
    // Switch it only between turns (WorldReady 1, no end of turn posted).
    //
    // Random numbers: at each end of turn the game thread draws one seed per
    // player and batch from its own generator and one to go on with; each
    // worker seeds its stream from its seed, and in inline processing each
    // player's step is seeded the same way before it runs, so the numbers a
    // player draws do not depend on the mode.
    //
    // Threads: game thread unless marked. The computer-player thread is the
    // world's (AIThread, AITurnDoneEvent, both made here and ended by Clear);
    // it reads the players and the atomic flags, and every wait of it ends
    // when the thread is asked to stop.

    // The standing improvements whose type adjusts unit stats, in list order,
    // as the computer-player thread took them just before the running batch's
    // workers started; null unless called on such a worker while nothing has
    // raised ImprovementVersion since. Every unit stat of every player's turn
    // reads them: a worker reads this copy without the list's lock, which the
    // workers would otherwise queue on, once per stat. The entries are held
    // until the next batch; whether each is still standing and whose it is
    // are for the reader to check, as at the time of the copy they may since
    // have changed.
    const std::vector<CImprovement*>* PeekStatImprovementSnapshot() const;
    // The same for any other thread: the copy of the current
    // ImprovementVersion, taken when the version has moved on since the last
    // one (the game thread's event handlers read unit stats by the thousand
    // between two changes of the list). Never null.
    std::shared_ptr<const CStatImprovementCopy> ShareStatImprovements() const;
    void NoteImprovementsChanged() { ImprovementVersion.fetch_add(1); }

    void SetInlineTurnProcessing(bool inlineTurns) { InlineTurnProcessing = inlineTurns; }
    bool IsInlineTurnProcessing() const { return InlineTurnProcessing.load(); }
    // Living (exists, not dead) and created.
    static bool IsPlayerTakingPart(const CPlayer* player);
    // Stops the computer-player thread and waits until it has ended (no
    // thread is left behind still using the world), then closes
    // "AITurnDoneEvent". Clear calls it.
    void StopAIThread();
    // Posts "Event_EndTurn" when the turn may end (see the cycle above).
    void CheckEndOfTurn();
    // 1 when every taking-part computer player has ended its turn and is
    // done moving and nothing holds the turn open. The computer players'
    // signal is waited for at most waitMs (the end-of-turn check's 30; a
    // screen asking each frame passes 0 and is never held up).
    int32_t AreComputerPlayersDone(uint32_t waitMs = 30);
    // The main game screen's wait in a networked game: cleared when the
    // local player asks for the end of its turn, set again once the next
    // turn started for the players (every computer player's turn done).
    int32_t AreComputerTurnsDone() const { return ComputerTurnsDone.load(); }
    void ClearComputerTurnsDone() { ComputerTurnsDone = 0; }
    void EndTurn();

    // ---- Map modifiers (WorldMapModifiers.cpp), game thread ----
    // Lays the instance on the tile (its target tile set, the tile record
    // of the world map given it, the world's list taking a reference) and,
    // for a unit modifier, gives every unit standing there that is not
    // destroyed an instance of its own, applied through
    // ApplyGameModifierToObject. With tactical 1 the instance is marked
    // tactical and lies in the battle map's tile list (the battle's units
    // meet it there); a tile off that map logs a "WARNING: ". Nothing for
    // null.
    void PlaceGameModifierOnTile(int32_t x, int32_t y, COrvaneGameModifierInstance* instance, int32_t tactical);
    // Ends it at its own tile and map and lets it go; nothing when it is
    // not held.
    void RemoveMapModifier(COrvaneGameModifierInstance* instance);
    // An instance the world holds lies on the tile whose source is the spell
    // of that internal name (exact compare) and whose cast id is not
    // exceptCastID (-1: any cast), on the battle map when tactical is set.
    bool HasGameModifierInstance(const char* spellName, int32_t x, int32_t y, int32_t tactical,
                                 int32_t exceptCastID) const;
    // The held instance of that name (any case), with a reference; null when
    // none.
    COrvaneGameModifierInstance* FindGameModifierInstance(const char* name) const;
    // The turn step: every instance (with tacticalOnly only those of the
    // battle map) counts a turn; expired ones are ended and released, null
    // entries removed with a warning.
    void AgeMapModifiers(bool tacticalOnly);
    // Takes one instance's effect back: it leaves the tile's list (matched
    // by the instance's name too, so that the tile's own copy read from a
    // saved game goes), and, unless it was laid on the tile itself, its
    // world prop or goodie hut at the tile is destroyed, its summoned unit
    // destroyed, its blocked tile freed.
    void EndMapModifier(COrvaneGameModifierInstance* instance, int32_t x, int32_t y, int32_t tactical);

    // ---- Game modifier dispatch (WorldModifierDispatch.cpp), game thread.
    // The caller keeps its own reference on the instance; whoever keeps the
    // instance adds one. ----
    // By the modifier's target: map (at the object's tile), unit, item gift,
    // player (the object's owner). Other targets do nothing. result may be
    // null.
    void ApplyGameModifierToObject(COrvaneGameModifierInstance* instance, CBasicGameObject* object,
                                   SModifierResult* result);
    // A modifier on an object of the battle map, routed as its kind says: the
    // map (the battle map's tile), a battle unit, the object as a unit, an
    // item gift, or its owner. What it did is shown over the object, and a
    // unit it left without hit points is destroyed. 1 for an object; 0 for
    // a null instance or object.
    int32_t ApplyGameModifierToTacticalObject(COrvaneGameModifierInstance* instance, CBasicGameObject* object,
                                              SModifierResult* result);
    // A map modifier at the tile; unit modifiers to every unit standing on a
    // tile of the world map; a city modifier to the city standing there.
    // The battle map logs a "WARNING: ".
    void ApplyGameModifierAtTile(COrvaneGameModifierInstance* instance, int32_t x, int32_t y, int32_t tactical);
    // A player-wide instance to the city's owner player, any other to the
    // city. Nothing for null.
    void ApplyGameModifierToCity(COrvaneGameModifierInstance* instance, CCity* city);
    // Units standing on the tile of the world map, in list order, each with
    // a reference for the caller; out emptied first when clear is set.
    void CollectUnitsAtTile(int32_t x, int32_t y, std::vector<CUnit*>& out, bool clear) const;
    // With a reference for the caller; null for -1 or no such unit.
    CUnit* GetUnitByID(int32_t id) const;

    // ---- Spell target facts (WorldSpellTargets.cpp): what the world-map
    // target checks of spells read of the live world; each changes nothing.
    // Threads: the caller's (the game thread or a computer player's turn);
    // each takes the locks its lists need. ----
    void CollectUnitsAtTile(int32_t x, int32_t y, std::vector<CUnit*>& out) const;
    bool HasTerritory() const;
    int32_t GetTileOwner(int32_t x, int32_t y) const;
    // The wild creatures, a non-player champion or a player that player is
    // at war with.
    bool IsFairTarget(int32_t player, int32_t targetOwner) const;
    bool HasCreatureFaction(int32_t player) const;
    int32_t GetCreatureType(const CUnit& unit) const;
    // The unit waits out a spell's cast time on the world map (its
    // channelling turns).
    bool IsChannelling(const CUnit& unit) const;
    bool CarriesSpell(const CUnit& unit, const std::string& spellName) const;
    int32_t GetSpellCooldown(const CUnit& unit, const std::string& spellName) const;
    // False without the world's visibility grid.
    bool IsExploredByLocalPlayer(int32_t x, int32_t y) const;
    bool IsVisibleToLocalPlayer(int32_t x, int32_t y) const;
    float GetPlayerAbility(int32_t player, const char* ability) const;
    // Units from the world's list; cities, improvements, shards, hoards and
    // the obstacles from the world's sector mapper when there is one.
    void CollectTileOccupants(int32_t x, int32_t y, std::vector<SSpellTileOccupant>& out) const;
    bool IsTileEmpty(int32_t x, int32_t y) const;
    bool TileCarriesSpell(int32_t x, int32_t y, const std::string& spellName) const;
    // The city whose hub stands on the tile.
    bool GetCityAtTile(int32_t x, int32_t y, const CSpellDef& spell, SSpellTargetCity& out) const;
    // A shard stands on the tile and is neither a life nor a death shard.
    bool HasRegularShardAt(int32_t x, int32_t y) const;
    int32_t GetTerrainCategory(int32_t x, int32_t y) const;
    bool GetTerrainType(int32_t x, int32_t y, std::string& internalName, std::string& displayName) const;
    std::string GetTerrainCategoryName(int32_t category) const;
    int32_t GetDistanceToTerrain(int32_t x, int32_t y, const std::string& terrainType,
                                 std::string& displayName) const;
    bool IsProtectedFromSpells(int32_t x, int32_t y, bool units, bool cities) const;

    // ---- Game modifier targets (WorldModifierTargets.cpp), game thread ----
    // A lasting or per-turn instance stays on the player; an immediate
    // effect acts once. Nothing for null or an instance without modifier.
    void ApplyGameModifier_Player(COrvaneGameModifierInstance* instance, CPlayer* player);
    // Takes back what ApplyGameModifier_Player gave once: ability bonuses,
    // one-time global resources (a type that is unknown, not global or per
    // turn logs its "WARNING: " and changes nothing), limited unit caps and
    // unit attack immunities. Any other effect stays.
    void CancelGameModifier_Player(COrvaneGameModifierInstance* instance, CPlayer* player);
    // The city's immediate effects, else the city keeps the instance.
    // 0 for a null instance, city or modifier, else the references the
    // modifier keeps after the dispatcher's own is given back.
    int32_t ApplyGameModifier_City(COrvaneGameModifierInstance* instance, CCity* city);
    // A lasting, per-turn or otherwise unlisted instance stays on the unit;
    // an immediate effect acts once. result may be null.
    void ApplyGameModifier_Unit(COrvaneGameModifierInstance* instance, CUnit* unit, SModifierResult* result);
    // The map effects of a "map" modifier at the tile; a lasting one that
    // can be undone is kept by the world.
    void ApplyGameModifier_Map(COrvaneGameModifierInstance* instance, int32_t x, int32_t y, int32_t tactical);
    void StartAITurns();
    // Returns 1.
    int32_t StartTurnForPlayers();
    void RequestNewTurnForPlayers();
    // Named steps of the computer-player thread: every registered, living
    // goodie hut of the world map takes its turn (respawns, upgrades); every
    // pioneer's improvement is flipped, razed or adopted by the land it
    // stands on.
    void UpdateGoodieHuts();
    void UpdatePioneerImprovements();
    // The world's per-frame update, frameSeconds in seconds.
    void Update(float frameSeconds);
    // Each city whose banner shows what has changed has it rendered again
    // (CCity::RefreshHUDTexture), once until that render is done. Update
    // runs it every frame. Game thread.
    void UpdateCityHUDTextures();
    // Update's changes of the world (map, players' units, pending battles,
    // quest removals), skipped while the computer players decide.
    void UpdateWorldForFrame(float frameSeconds);
    // One frame of a headless run: Update, then on every 21st frame (while
    // the world is initialised and running) CheckEndOfTurn, then delivery of
    // the queued game events (ProcessGameEvents).
    void RunGameFrame(float frameSeconds);
    // Delivers the game event centre's queue. Held off while the autosave of
    // the computer-player thread runs, so no handler changes the world under
    // the save; the shell's frame delivers events through it.
    void ProcessGameEvents();
    // ---- The decision hold (WorldAIThread.cpp). While the computer players
    // decide on their worker threads they read units and cities all over
    // the world, their stats included, so nothing of the world changes
    // meanwhile: ProcessGameEvents delivers nothing and Update moves no unit
    // and resolves no battle (both skip, never wait, so the game thread
    // draws on). The batch gives every worker a share before it starts,
    // under the delivery lock; a worker lets go of it when its turn waits
    // for its units' moves, or else when it ends. ----
    bool AreDecisionsHeld() const;
    // On a worker of the decisions batch that still has its share: lets go
    // of it and wakes the others' waits. Anywhere else: nothing.
    void ReleaseDecisionShare();
    // On such a worker once it has let go: sleeps until no worker of the
    // batch has a share left, so that the moves it waits for have begun.
    // Returns at once anywhere else.
    void WaitForDecisionsToEnd();
    // Raised by every StartTurnForPlayers: a developer program sees a turn
    // finish when it changes. Any thread.
    uint32_t GetStartedTurnCount() const { return StartedTurnCount.load(); }
    // ---- Turn tallies for the developer programs' reports, not saved
    // (WorldTurnTallies.cpp). A tally counts from one StartTurnForPlayers to
    // the next, which hands it over as the last turn's. Any thread. ----
    enum ETurnTally : int32_t
    {
        TALLY_ZOC_REFUSALS,     // the player's units refused a tile by another's zone of control
        TALLY_PIONEER_FLIPS,    // the player's pioneer improvements passed to a territory's owner
        TALLY_PIONEER_RAZINGS,  // the player's pioneer improvements asked to be destroyed
        TALLY_COUNT
    };
    // Nothing for a player index outside the slots.
    void AddTurnTally(int32_t player, ETurnTally tally) const;
    // 0 for a player index outside the slots.
    uint32_t GetLastTurnTally(int32_t player, ETurnTally tally) const;
    void RollTurnTallies();
    // A new game starts from 0.
    void ResetTurnTallies();

    // The work between two turns (autosave, computer players' turns, turn
    // steps, huts, pioneers, city connections, "Event_StartTurn"). thread is
    // the computer-player thread, whose stop request ends every wait (0 is
    // returned then); null runs it on the calling thread in player order.
    // 1 when "Event_StartTurn" was posted.
    int32_t RunBetweenTurns(CThread* thread);

    std::atomic<bool> InlineTurnProcessing{false};
    std::atomic<uint32_t> StartedTurnCount{0};
    mutable std::array<std::array<std::atomic<uint32_t>, TALLY_COUNT>, MAX_PLAYERS> TurnTallies{};
    std::array<std::array<std::atomic<uint32_t>, TALLY_COUNT>, MAX_PLAYERS> LastTurnTallies{};
    // Held by ProcessGameEvents for a delivery pass, by Update around the
    // frame's world changes, and on the computer-player thread by the
    // autosave, the start of the decisions batch and the steps after it.
    std::mutex EventDeliveryLock;
    // The decision hold's shares still held, under DecisionHoldLock;
    // DecisionsEnded is signalled when the last goes.
    mutable std::mutex DecisionHoldLock;
    std::condition_variable DecisionsEnded;
    int32_t DecisionShares = 0;
    // The seeds drawn by StartAITurns for the coming batches: for player
    // index i, TurnSeeds[2 i] seeds its turn and TurnSeeds[2 i + 1] its
    // turn steps. Written before the thread is woken, read after.
    std::vector<uint32_t> TurnSeeds;

    // ---- Turn profile (WorldAIThread.cpp): the last RunBetweenTurns timed
    // by its phases, in milliseconds, for the developer programs. Written by
    // whichever thread runs it, read by any under TurnProfileLock. ----
    struct STurnProfile
    {
        double autosaveMs = 0.0;
        double computerPlayersMs = 0.0;
        double turnStepsMs = 0.0;
        double worldStepsMs = 0.0;
    };
    STurnProfile GetLastTurnProfile() const;
    mutable std::mutex TurnProfileLock;
    STurnProfile LastTurnProfile;   // under TurnProfileLock
    // ==== End of turn flow ====

    // ==== The world's remaining rules ====
    // ---- Territory ownership (WorldTerritory.cpp) ----
    // Applies the territory grid's changed tiles once the world map's
    // mapper has a territory change to draw: each changed tile takes its new
    // owner's environment (with the environment's change effect) or has its
    // shard re-evaluated, the map data marks the touched sections and
    // rebuilds every player's border outlines, and the pending change ends.
    // 0 when nothing was done (no mapper, no pending change), else 1.
    // Game thread only.
    int32_t UpdateTerritoryOwnership();
    // The shard on the tile takes the shard type of the environment (-1: the
    // tile's own; a major faction's player: its faction's environment).
    // ExchangeShardForEnvironment's answer; 0 without a shard there.
    int32_t RefreshShardEnvironment(int32_t x, int32_t y, int32_t playerIndex, int32_t environment);
    // After the border display settings changed: the territory is redrawn.
    void RefreshTerritoryDisplay();
    // The whole territory again from every influence source (the first
    // turn, a loaded game), then UpdateTerritoryOwnership.
    int32_t RebuildTerritoryOwnership();
    // Tiles of the world map the player owns; 0 without a world mapper.
    int32_t CountTerritoryTiles(int32_t playerIndex) const;
    // Every city's influence step (CCity::UpdateInfluence): stale sums
    // taken again, sight applied, tile objects laid again on the territory
    // grid. Before the territory is applied each turn and with a rebuild.
    void UpdateCityTerritory();
    // A living player other than the player and the special players (wild
    // creatures, wildlands, champion non-player characters) it has not met.
    bool HasUnmetPlayer(int32_t playerIndex) const;
    // The shell says the world is loaded; without one, a running game that
    // is not being loaded or cleared.
    bool IsWorldLoaded() const;
    // Territory contact counts once the world is loaded.
    bool IsTerritoryContactOpen() const { return IsWorldLoaded(); }
    // First contact through territory: the local player, having explored
    // the tile, meets the tile's owner (both ask for first contact) unless
    // already met, in met or one of the special players; the owner joins met.
    void MeetTerritoryOwner(int32_t x, int32_t y, int32_t owner, std::set<int32_t>& met);
    // ---- Removing objects, purging the lists and killing a player (WorldRemoveObjects.cpp, WorldPurge.cpp,
    // WorldKillPlayer.cpp), unit lookups (WorldUnitLookups.cpp) ----
    // Objects go in two steps: an operation here marks them destroyed and
    // unregistered, and the purge (PurgeDestroyedObjects) takes them out of
    // the lists and releases them; the game object manager deletes them.
    // Game thread unless marked.
    //
    // Takes the city out of the world: the city tears itself down, its owner
    // drops it, and it leaves Cities (the entry at indexHint when that is the
    // city, else the first equal one), whose reference is released. Nothing
    // for null.
    void RemoveCity(CCity* city, int32_t indexHint);
    // The first object of the list on the tile (and in the tile's sector of
    // the map's sector mapper, where there is one) is marked destroyed and
    // unregistered. The world prop of the tactical map with tactical set.
    // (The quest location of a tile: RemoveQuestLocationAtTile.)
    void DestroyWorldPropAtTile(int32_t x, int32_t y, bool tactical);
    // The location at that index of QuestLocations; nothing beyond the list.
    void DestroyQuestLocation(int32_t index);
    // The first unit on the tile, its army members first, then the unit.
    void DestroyUnitAtTile(int32_t x, int32_t y);
    // Every mountain goes; TerrainChanged is set so they are rebuilt.
    void DestroyAllMountains();
    // Each, under its list's lock, marks every object of the world map's
    // list destroyed and unregistered and empties the list, giving back its
    // references (the map editor's clearing; WorldDestroyAll.cpp). The
    // improvements' also empties the outposts and the tile-effect list, and
    // a city whose hub is among them leaves the world with it, so that no
    // city stays behind without its hub. The river pieces' also takes the
    // rivers off the map data, so that no rebuild brings them back; the
    // tiles keep their terrain.
    void DestroyAllGoodieHuts();
    void DestroyAllShards();
    void DestroyAllDungeons();
    void DestroyAllImprovements();
    void DestroyAllResourceHoards();
    void DestroyAllWorldProps();
    void DestroyAllRiverObjects();
    // Every river piece not destroyed rebuilds its graphic.
    void RebuildAllRiverGraphics();
    // Empty Units (under UnitLock) and Boats (the caller holds UnitLock):
    // every unit's graphic removed, marked destroyed and released.
    void ClearUnits();
    void ClearBoats();
    // The purge, at the end of every turn: both sector mappers and every
    // player drop their destroyed objects, the units, boats and map objects
    // (PurgeDestroyedMapObjects) and the tactical units leave their lists,
    // and the game object manager deletes the destroyed objects.
    void PurgeDestroyedObjects();
    // Empties TacticalUnits under its lock, giving back the list's
    // references (the battle holds its own until it frees its units).
    void ClearTacticalUnits();
    // A player leaves the game: the player is marked dead (turn of death
    // TurnNumber), its units and the army each leads are destroyed, its
    // city-bound outposts destroyed, "Event_PlayerKilled" posted, every city
    // of it but capturedCity razed, and, for another player than the local
    // one, the wild creatures or a champion NPC (and not while the world is
    // cleared), the notice: a turn report and, with showMessage, the defeat
    // message. Logs "Killing Player %ld" first. 0 when the index names no
    // slot; 1 otherwise, also when the slot is empty or the player already
    // dead (then nothing changes). The cheat listener and the world
    // listener call it.
    int32_t KillPlayer(int32_t playerIndex, CCity* capturedCity, int32_t showMessage);
    // The defeat message's key: by the local player, known or unknown to
    // the local player, or resigned (no killer).
    const char* ChoosePlayerKilledMessageKey(const CPlayer& killed) const;

    // ---- Tile queries and tile reports (WorldTileQueries.cpp) ----
    // Each needs the world map (MapData) and answers its default without
    // it or for a tile off the map. The terrain category of a tile is
    // GetTerrainCategory, its owner GetTileOwner, what the local player sees
    // IsVisibleToLocalPlayer / IsExploredByLocalPlayer, whether it lies on
    // the map IsTileOnMap (GetTileEnvironment checks that too).
    // The environment code (0 barren, 1 dead, 2 grassland); -1 by default,
    // 0 (barren) for GetTileEnvironmentOrBarren.
    int32_t GetTileEnvironment(int32_t x, int32_t y) const;
    int32_t GetTileEnvironmentOrBarren(int32_t x, int32_t y) const;
    // -1, or null, by default.
    int32_t GetTileTerrainTypeIndex(int32_t x, int32_t y) const;
    const char* GetTileTerrainTypeName(int32_t x, int32_t y) const;
    int32_t GetTileContinentID(int32_t x, int32_t y) const;
    int32_t GetTileGeographicalID(int32_t x, int32_t y) const;
    // The tile's mark flag; ClearTileMarks clears the inclusive rectangle
    // {x1, y1, x2, y2}, or the whole map for null.
    void MarkTile(int32_t x, int32_t y);
    bool IsTileMarked(int32_t x, int32_t y) const;
    void ClearTileMarks(const int32_t* rectangle);
    // 0 and 0.1 by default.
    int32_t GetTileDirectionToSpawnPoint(int32_t x, int32_t y) const;
    float GetTileDistanceFromSpawnPoint(int32_t x, int32_t y) const;
    // One of the eight neighbours has terrain category 1, the category, or
    // the terrain type index.
    bool IsAdjacentToTerrainCategoryOne(int32_t x, int32_t y) const;
    bool IsAdjacentToTerrainCategory(int32_t x, int32_t y, int32_t category) const;
    bool IsAdjacentToTerrainType(int32_t x, int32_t y, int32_t typeIndex) const;
    // The orthogonal neighbours first, then with allEight the diagonal
    // ones: true and the tile, or false and (-1, -1) (outputs untouched
    // without a map).
    bool FindAdjacentTileOfCategory(int32_t x, int32_t y, int32_t category, int32_t& outX, int32_t& outY,
                                    bool allEight) const;
    // Of the four orthogonal neighbours of category 1, the last in the
    // order north 0, west 1, south 2, east 3; -1 when none.
    int32_t GetAdjacentCategoryOneDirection(int32_t x, int32_t y) const;
    // The largest square of tiles of the category anchored at (x, y) and
    // growing to higher x and y, up to maxSide, holding (with skipMarked)
    // no marked tile: its side in both outputs, and the smallest
    // "DistanceFromSpawnPoint" met on the way (99999.99 when none).
    void MeasureTerrainBlock(int32_t x, int32_t y, int32_t maxSide, int32_t category, int32_t& sideA,
                             int32_t& sideB, float& smallestValue, bool skipMarked) const;
    // The blocked flag of the tactical map's tile when mapper is the
    // tactical sector mapper (the ignore flag then forced off), else of the
    // world map's. False without that map.
    bool IsTileBlockedOnMap(int32_t x, int32_t y, const CSectorMapper* mapper, int32_t ignoreBlocked) const;
    bool IsTacticalTileBlocked(int32_t x, int32_t y) const;
    // ---- Tactical tiles for movement and placement (WorldTacticalTiles.cpp) ----
    // Always true for a mapper other than the tactical one; on the tactical
    // mapper true when the tactical map exists and the tile is inside it,
    // not reserved, not blocked and its terrain is passable for the movement
    // class (0 land, 1 water, 2 air, 3 chasm).
    bool IsTacticalTileFreeForPlacement(int32_t x, int32_t y, const CSectorMapper* mapper,
                                        int32_t movementClass) const;
    // The tactical battle's first live unit on the tile, or covering it with
    // its footprint when useFootprint is set; borrowed, null without a
    // battle or when none.
    CTacticalUnit* FindTacticalObjectNear(int32_t x, int32_t y, int32_t useFootprint) const;
    int32_t GetTacticalTileTerrainCategory(int32_t x, int32_t y) const;
    // max(|x1 - x2|, |y1 - y2|).
    static uint32_t GetTileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A turn report entry about the tile: text, tile, lifetime n, category
    // and the picture "Gfx\\Icons\\Event_Important.png", shown at once
    // with show; a tile of the world map is marked with markerImage on the
    // map view. 1 when handed to the screen.
    int32_t PostTileReport(int32_t x, int32_t y, const char* text, int32_t show, int32_t lifetime,
                           int32_t category, const char* markerImage);
    // The screen drops its entries of the category about the tile (a tile
    // of the world map, while a game is loaded).
    void RemoveTileReports(int32_t x, int32_t y, int32_t category);
    // Terrain type ids below are terrain indexes (CTerrainType::GetTerrainIndex).
    // Clears the tile's block value (needs the world map).
    void ClearTileBlockValue(int32_t x, int32_t y);
    // Codes 0 to 2; the grid refuses another code and refreshes the tile's
    // tint and graphics for an accepted one.
    void SetTileEnvironmentCode(int32_t x, int32_t y, int32_t code);
    // With a reference for the caller; null by default.
    CTerrainType* GetTileTerrainType(int32_t x, int32_t y) const;
    CTerrainType* GetMapTileTerrainType(int32_t x, int32_t y) const;
    // The type kept under the tile's feature terrain; -1 when the tile
    // keeps none, 0 by default.
    int32_t GetTileUnderlyingTerrainTypeID(int32_t x, int32_t y) const;
    // The definition's terrain rule for the tile's terrain type; false
    // without a definition or a world map.
    bool IsTileTerrainAllowed(const CMapObjectPlacementDef* placement, int32_t x, int32_t y) const;
    // The cloth-map shape class the grid works out from the categories
    // around the tile; 8 by default.
    int32_t GetTileEdgeClass(int32_t x, int32_t y) const;
    // Whether a tile meeting at the grid vertex under the world position
    // (x, z on the ground) is a cliff (5), a beach (4) or a chasm or its
    // edge (8, 9); false off the grid.
    bool IsPositionOnTerrainCategoryFive(float worldX, float worldZ) const;
    bool IsPositionOnTerrainCategoryFour(float worldX, float worldZ) const;
    bool IsPositionOnTerrainCategoryEightOrNine(float worldX, float worldZ) const;
    // The tile's change mark in the grid (1 when its graphics are to be
    // rebuilt); 0 by default.
    int32_t GetTileChangeByte(int32_t x, int32_t y) const;
    void ClearTileChangeByte(int32_t x, int32_t y);
    // The terrain graphics of every map are built again at the detail level
    // (the shell's restore of graphics resources); the map graphics' refresh
    // flag; the map's cloud records the map view draws. Through the scene
    // sink, which holds the terrain graphics.
    void RebuildMapGraphicsData(int32_t level);
    void SetMapGraphicsFlag(int32_t value);
    int32_t GetNumMapClouds() const;
    // Waits for: CMapCloudRecord (GetMapCloud: the cloud records the view builds its cloud graphics from;
    // the map files hold none)
    // The zone-of-control graphics' view of the map's territory borders
    // (WorldZOC.cpp): a sector's change mark (0 outside the sector grid or
    // without a map), the map-wide mark and the note that a graphic picked
    // it up (the map's next update then clears it), and a player's borders,
    // borrowed until the next territory rebuild: null without a map or for
    // an index outside the player list.
    int32_t IsSectorZOCChanged(int32_t sectorX, int32_t sectorY) const;
    void ClearSectorZOCChanged(int32_t sectorX, int32_t sectorY);
    int32_t IsZOCChangedEverywhere() const;
    void SetZOCRebuildPickedUp(int32_t value);
    const std::vector<STerritoryOutline>* GetZOCBorders(int32_t player);
    // The world map without a reference; null without one.
    CMapData* PeekMapData() const { return MapData; }
    // Of the tactical map: the type with a reference (null off the map),
    // and the height at a ground position (0 without the map).
    CTerrainType* GetTacticalTileTerrainType(int32_t x, int32_t y) const;
    float GetTacticalTerrainHeight(float worldX, float worldZ) const;
    // True without a visibility grid; false when visibleCounts is set and
    // the local player sees the tile, or when it has explored the tile.
    bool IsTileUnexploredByLocalPlayer(int32_t x, int32_t y, bool visibleCounts) const;
    // The owners of every cell of the inclusive rectangle, when both
    // corners lie on the world map and the world has territory.
    void CollectTileOwnersInRect(std::set<int32_t>& owners, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    // Every registered, live object on the world map rebuilds its look
    // (after a change of the graphics options).
    void MarkAllObjectsForGraphicUpdate();
    // Gives the tile the terrain type of that id; while the
    // game runs a change to or from mountains (category 2) sets
    // TerrainChanged. The grid's answer (1 changed); 0 without a world map
    // or such a type.
    int32_t SetTileTerrainType(int32_t x, int32_t y, int32_t terrainTypeId);

    // ---- Unit lookups (WorldUnitLookups.cpp) ----
    // GetUnitByID and CollectUnitsAtTile stand with the modifier dispatch.
    // Kind 2 unit, 3 improvement, 9 world-map goodie hut, 10 dungeon, 11
    // quest location, 12 shard, 13 hoard, with a reference; any other kind,
    // and id -1, null.
    CBasicGameObject* GetObjectByKindAndID(int32_t kind, int32_t id) const;
    // The unit with the highest power rating (unsigned) above 0 among the
    // champions (the creature players' units); the first of equals. No
    // reference added; null when none rates above 0.
    CUnit* GetStrongestChampion() const;
    CUnit* GetStrongestCreatureUnit() const;
    // The army's members are destroyed, then the army's leader. Nothing for
    // null.
    void DestroyGroupMembers(CUnit* group);
    // Every registered unit on the tile (army members before their army)
    // gets a free land tile within radius (radius + 1 on a second try,
    // logged), drawn with the game's generator; "Event_DisperseUnitsAtTile"
    // carries the targets to the world listener, which moves the units.
    // Nothing off the map or without the event centre.
    void DisperseUnitsAtTile(int32_t x, int32_t y, int32_t radius);
    // The units the raised land pushed off their tiles, each with one
    // reference: every unit that is in no army is sent to the nearest tile
    // it may stand on; all are released and the list emptied. A networked
    // client leaves the list untouched.
    void RelocateDisplacedUnits(std::vector<CUnit*>& units);
    // The compass direction code (0 north .. 7, 8 the same tile) from the
    // start tile to the end tile.
    static int32_t GetDirectionToTile(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The text "Direction<code>" of the table "General" from the player's
    // home tile; null for a null player (or city).
    const char* GetDirectionTextToTile(const CPlayer* player, int32_t x, int32_t y) const;
    const char* GetDirectionTextToCity(const CPlayer* player, const CCity* city) const;
    const char* GetDirectionTextToPlayer(const CPlayer* player, const CPlayer* other) const;
    // The player's capital's tile, else its sovereign's, else its start
    // tile. 0 when none is known.
    int32_t GetPlayerHomeTile(const CPlayer& player, int32_t& x, int32_t& y) const;
    // Appends every unit of Units that the criterion's switches offer and
    // its Test passes, with a reference each, in list order (under
    // UnitLock). 1 when the call appended a unit; 0 otherwise and for a
    // null criterion (units the list held before do not count).
    int32_t CollectUnitsMatching(std::vector<CUnit*>& out, const CWorldUnitMeetsCriteria* criterion) const;
    // CollectUnitsMatching with CUnitIsThreatToPlayer for the player, only
    // shown units and no destroyed ones.
    int32_t FindThreatsToPlayer(std::vector<CUnit*>& out, int32_t playerIndex) const;
    // The world's update once a game is built or restored (WorldSetUpUpdate.cpp),
    // run once by StartNewGame: every registered, live unit of the world map
    // puts its sight source on its tile, then the objects of the whole world
    // map take their hidden flags for the local player. Logs "World set-up
    // update: %d units". Nothing without the world's sector mapper.
    void UpdateAfterSetUp();
    // Every registered, live unit of the world map puts its sight source on
    // its tile (turn zero and UpdateAfterSetUp); answers how many did.
    int32_t UpdateRegisteredUnitSight();
    // ---- Map-start placements, random placement and spawn ratings (WorldMapStart.cpp, WorldRandomPlacement.cpp,
    // WorldSpawnRatings.cpp) ----
    // Also WorldMapStartCreatures.cpp, WorldPlacementQuotas.cpp, WorldResourcePlacement.cpp,
    // WorldGoodieHutPlacement.cpp, WorldNPCCamps.cpp, WorldQuestPlacement.cpp and WorldCreationParams.cpp.
    // Game thread only; the map-start lists are used without a lock.
    //
    // The map-start lists: each Add appends a copy at the back.
    void AddMapStartNPC(const SMapStartNPC& record);
    void AddMapStartCreature(const SMapStartCreature& record);
    void AddMapStartImprovement(const SMapStartImprovement& record);
    void AddMapStartQuest(int32_t x, int32_t y, const char* questName);
    void AddMapStartMinorFaction(int32_t x, int32_t y, const char* factionName);
    // The turn-zero placements of a new game, in this order: improvements
    // and cities, pending NPCs, NPC camps, quests, creatures, then (with
    // initialQuestLocations and unless the map brings its own set-up) the
    // random starting quest locations, then the goodie huts and monster
    // lairs of the starting points.
    void PlaceMapStartObjects(bool initialQuestLocations);
    // Each reads its list from the front and empties it. A record whose
    // type is unknown is skipped; cities and improvements also need an
    // existing owner.
    void PlaceMapStartImprovements();
    void SpawnMapStartNPCs();
    // SpawnMapStartNPCs, then every name of NPCNamesToSpawn whose unit type
    // exists, is not spawned yet and whose "SpawnRating" is not above
    // NPCSpawnRating is made on a random tile and erased. Nothing on a
    // networked client.
    void SpawnPendingNPCs();
    // Nothing but the emptying in a networked game.
    void PlaceMapStartQuests();
    void SpawnMapStartCreatures();

    // ---- Random placement ----
    // Placement categories of the requirement definitions.
    static constexpr int32_t PLACEMENT_QUEST_LOCATIONS = 4;
    static constexpr int32_t PLACEMENT_NPC_CAMPS = 5;
    // Goodie hut placement kinds.
    static constexpr int32_t HUT_KIND_GOODIE_HUTS = 0;
    static constexpr int32_t HUT_KIND_MONSTER_LAIRS = 1;
    // The spread of objects over the empty land tiles at world creation.
    // Each logs its start line and "Placed %lu ..." with the number made,
    // and takes the tiles it used out of EmptyLandTiles.
    void PlaceRandomResourceHoards(uint32_t count);
    void PlaceRandomOrvaneShards(uint32_t count);
    void PlaceRandomGoodieHuts(uint32_t count, int32_t kind);
    void PlaceStartingPointGoodieHuts(int32_t kind);
    void PlaceTurnZeroNPCCamps();
    // The camps turn zero asks for: c x R x 2, c = (major players + 1) / 2 x
    // rate (each at least 1), R the highest NPC spawn rating; 0 for a rate
    // of 0 or less or no rating. perRating receives c.
    static int32_t CountNPCCampsWanted(uint32_t majorPlayers, float rate, int32_t highestRating, int32_t& perRating);
    void SpawnInitialQuestLocations();
    // The per-tile steps of the hoard and shard walks: 1 when the tile took
    // an object. needs holds one outstanding per-player count per type (the
    // shard walk: per shard kind); placedPerPlayer counts the needed ones
    // placed, perPlayerTotal their total.
    int32_t PlaceResourceAtTile(int32_t x, int32_t y, int32_t spacing, int32_t minSpacing, std::vector<int32_t>& needs,
                                uint32_t& placedPerPlayer, uint32_t perPlayerTotal);
    int32_t PlaceShardAtTile(int32_t x, int32_t y, int32_t spacing, int32_t minSpacing, std::vector<int32_t>& needs,
                             uint32_t& placedPerPlayer, uint32_t perPlayerTotal);
    // Up to count huts chosen by GoodieHutSpawnRating near the player's
    // capital (player -1: a random starting tile off the hills); a type whose rating is
    // above the world's goes to the trigger manager's queue. The number
    // placed; the number of hut types when there are none or count is 0.
    int32_t PlaceGoodieHutsForPlayer(int32_t count, int32_t playerIndex);
    // The world mapper's reserved tiles anew: the terrain objects' tiles
    // (kinds 4-8, 15, 16, 18, 19, 21) and the wildlands areas' tiles.
    void RefreshReservedTiles(bool reserveTilesWithoutVariant);
    // One quota per sector of the world mapper (see the .cpp); 0 when
    // nothing can be placed (no mapper, no empty land tile).
    int32_t ComputePlacementQuotas(int32_t startMultiplier, float density, int32_t perSectorCap,
                                   int32_t startReserveRadius, std::vector<int32_t>& quotas);
    // A tile for an object of the rules within maxDistance of (x, y) and at
    // least minDistance away: on the map, land, not reserved, free of
    // objects, its terrain allowed (any terrain for null rules). 1 and the
    // tile, else 0 and (-1, -1).
    int32_t FindPlacementTileNear(const class CMapObjectPlacementDef* rules, int32_t x, int32_t y,
                                  int32_t minDistance, int32_t maxDistance, int32_t& outX, int32_t& outY) const;
    // Types that may stand once per world and were placed (internal names).
    std::vector<std::string> PlacedUniqueResourceTypes;
    // Set by InitializeWorld for a world that wants no random starting
    // quest locations.
    int32_t SkipInitialQuestLocations = 0;

    // ---- Spawn ratings ----
    // The event "Event_UpdateSpawnRating": kinds 0 NPC, 1 creature, 2
    // quest, 3 goodie hut raise a rating; 4-16 place a lair, a resource or
    // a shard near the player.
    void UpdateSpawnRating(int32_t kind, int32_t playerIndex);
    // The huts a rising goodie-hut rating brings: one per 150 land tiles
    // when the world's rating rose, a quarter of that when it did not.
    static int32_t CountHutsForRating(uint32_t landTiles, bool ratingRose);

    // ---- Objects from creation parameters and environment props ----
    // Nothing for null. While the game runs units, huts, shards and hoards
    // are spawned by event; while the world is built units, cities and
    // improvements wait in the map-start lists.
    void PlaceObjectFromCreationParams(const class CGameObjectCreationParams* params, const float position[3],
                                       float rotation);
    // A decorative prop of the tile's environment, as often as the
    // "EnvPropsTitle" display preference asks.
    void PlaceEnvironmentProp(int32_t x, int32_t y, int32_t tactical);
    // The facing turned by rotation (radians, one step per eighth of a
    // turn); -1 and a rotation of 0 or less leave it.
    static int32_t RotateFacing(int32_t facing, float rotation);

    // Developer programs look at the world here: called at the start of
    // the turn-zero set-up, before its placements. Null: nothing.
    void (*TurnZeroObserver)(const CWorld& world) = nullptr;
    // ---- Cheats and event records (WorldCheats.cpp) ----
    // Reveals the whole world map, or hides it again: flips the visibility
    // grid's reveal-all flag, refreshes the hidden flags of every object of
    // the map for the local player and asks for the map view's redraw.
    // Nothing without the world map's sector mapper. Game thread only.
    void ToggleRevealMap();
    // ---- Automated orders, step curve and first sighting (WorldAutomatedOrders.cpp) ----
    // ---- Modifiers on players and cities, temporary map modifiers (WorldPlayerModifiers.cpp,
    // WorldTemporaryModifiers.cpp) ----
    // Also WorldModifierTargets.cpp (players, cities) and WorldMapModifiers.cpp (the map's list).
    // Game thread unless marked.
    //
    // Guards GameModifierInstances: the list is read by the spells' target
    // checks on the computer players' threads. Effects are taken back
    // outside it.
    mutable CRecursiveLock GameModifierLock;
    // Guards WildlandsInstances (its lookups run on the computer players'
    // threads too); LimitedImprovements is guarded by ImprovementLock.
    mutable CRecursiveLock WildlandsLock;
    // The areas, copied under WildlandsLock, for walks that act on them.
    std::vector<CWildlandsInstance*> CopyWildlandsInstances() const;
    // "DamageAllUnits": every unit of every player loses the percentage of
    // its current hit points, truncated toward zero (under UnitLock).
    void DamageAllUnits(float percent);
    // Every living unit of the player (of the kind which names) takes levels
    // level-ups; nothing for 0 or less (under UnitLock). Trained units are
    // those that are no champions; recruited monsters those of a type the
    // player holds a limited-unit cap for, which only its lairs bring.
    static constexpr int32_t LEVEL_UP_ALL = 0;
    static constexpr int32_t LEVEL_UP_TRAINED = 1;
    static constexpr int32_t LEVEL_UP_RECRUITED = 2;
    void LevelUpPlayerUnits(int32_t playerIndex, int32_t levels, int32_t which = LEVEL_UP_ALL);
    // The three exposure modifiers ("ExposeCity", "ExposeSovereign",
    // "ExposeGoodieHut"): the choice is drawn here (-1 for the goodie hut),
    // or on a networked client taken from the instance, which keeps it.
    void ApplyExposureModifier(COrvaneGameModifierInstance& instance, const std::string& attribute, CPlayer& player,
                               int32_t radius);
    // "TransferCityControl": the caster's owner takes the city; with
    // "BoolVal1" it declares war on the former owner unless at war already.
    void TransferCityControl(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier, CCity& city);
    // "Earthquake": the instance's seed decides how many queued
    // improvements, then improvements farthest from the hub (never cutting
    // the city apart), are destroyed; all of them razes the city.
    void ShakeCity(COrvaneGameModifierInstance& instance, CCity& city);
    // "DefendableDamage": the spell's damage rolled as its attack (a ranged
    // spell's as a weapon hit) against the target's defences, then dealt.
    void ApplyDefendableDamage(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                               CUnit& target, CUnit* caster, SModifierResult* result);
    // "UnlockDiplomacyWndAbility": "SeeRelations", "TradeChampions",
    // "ArrangeMarriages"; any other name logs a "WARNING: ".
    void UnlockDiplomacyWndAbility(CPlayer& player, const std::string& name);
    // A battle closes: every instance of the battle map is ended there and
    // released; the world map's stay.
    void EndTacticalMapModifiers();
    // Takes out of the list (under GameModifierLock) the instances to end:
    // with expiredOnly those that expire after counting this turn, else all;
    // with tacticalOnly only the battle map's. Null entries are dropped with
    // a warning. out receives the list's references.
    void TakeMapModifiers(bool tacticalOnly, bool expiredOnly, std::vector<COrvaneGameModifierInstance*>& out);
    // The instance leaves the world map tile's list.
    void DropTileModifier(COrvaneGameModifierInstance& instance, int32_t x, int32_t y);
    // The city's own effects (ApplyGameModifier_City):
    // "SummonRandomGuardian": on a single machine or the host a modifier
    // without "StrVal" first takes a guardian type of spawn rating "Value"
    // into it (none: a "WARNING: " and nothing summoned); then the guardian
    // of that type is posted for the city, as many levels as its rating.
    void SummonCityGuardian(COrvaneGameModifierInstance& instance, COrvaneGameModifier& modifier, CCity& city);
    // A unit type with "NPCSpawnLikelihood" 0 and "SpawnRating" 1 to 20
    // rated spawnRating, drawn with the rules' generator; empty when none.
    std::string PickGuardianTypeName(int32_t spawnRating);
    // "SummonUnit": the type "UnitClass" of class "StrVal2" (unknown:
    // ordinary) posted as the city's guardian.
    void SummonCityUnit(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier, CCity& city);
    void PostCityGuardianOf(CCity& city, CUnitType& type, int32_t unitClass, int32_t quantity,
                            const std::string& modifierName);
    // "PlaceEnvironmentOnCity": the environment "TerrainType" ("Barren" 0,
    // "Dead" 1, "Grassland" 2 "Environment"; any other barren) on every
    // tile within the square radius "Radius" of a tile of the city.
    void PlaceEnvironmentOnCity(const COrvaneGameModifier& modifier, const CCity& city);
    // "Sacrifice": |"Value"| inhabitants, at most all, leave the city; the
    // caster's owner is credited "Multiplier" times as much "StrVal".
    void SacrificeCityPopulation(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                                 CCity& city);
    // "GiveItem" (WorldGiveItemModifier.cpp): the unit carries a new item
    // of the type "Attribute" (empty: drawn among the rarity "StrVal", the
    // type's sequence number then kept as the instance's seed); with
    // "StrVal" and "StrVal2" both set they name that item alone. No type:
    // "GiveItem modifier has an invalid item type name %s" (a type at its
    // limit in the world: a "WARNING: " saying so instead). 1 on a
    // networked client without acting; 0 for a null instance or one
    // without modifier; else the references the modifier keeps after the
    // dispatcher's own is given back. givenTypeName, when not null, gets the
    // internal name of the type of the item the unit received (empty when
    // none was given), so that a caller can tell which one a random draw
    // chose.
    int32_t ApplyGiveItemModifier(COrvaneGameModifierInstance* instance, CUnit* unit,
                                  std::string* givenTypeName = nullptr);
    // (WorldBattleModifiers.cpp) A lasting or per-turn modifier stays on the
    // unit; otherwise "TargetMovesBack" (one tile away from the instance's
    // acting battle unit, where the target may enter), "ChanceToLoseNextTurn"
    // (when seed / 32767 is at most "Value"), "HealOverTime" (up to the
    // maximum), "DoesNotProvokeCounterattacks". Nothing for null.
    void ApplyGameModifier_TacticalUnit(COrvaneGameModifierInstance* instance, CMobileGameObject* target);
    // (WorldObjectCreationParams.cpp) The record of an object that exists:
    // position, kind name, display name, facing, the owner only for a major
    // player, and the name of the definition it is made from (empty for a
    // kind without one). Nothing for null.
    void FillCreationParamsFromObject(const CBasicGameObject* object, class CGameObjectCreationParams& params) const;
    // Every held instance whose target name is the name (any case) takes
    // the object's id as its created object. Nothing for a null name or
    // object. The spawn events call it right after making the new object.
    void BindModifierTargets(const char* targetName, const CBasicGameObject* object);
    // ---- Tutorial, ambient sound, play time, music, selection cycling (WorldTutorial.cpp, WorldAmbience.cpp,
    // WorldMusic.cpp, WorldSelectionCycle.cpp) ----
    // Game thread only.
    //
    // The tutorial's phase names, in the order the phases end; the phase is
    // the count of leading names the local player has recorded.
    static constexpr int32_t TUTORIAL_PHASE_COUNT = 12;
    static const char* const TUTORIAL_PHASE_NAMES[TUTORIAL_PHASE_COUNT];
    // In the tutorial only: the local player records the name (an empty or
    // null name is not recorded), the phase is worked out again and, when
    // it changed, stored in TutorialPhase and handed to the tutorial page
    // display. Nothing outside the tutorial. The second argument is unused.
    void OnTutorialPhase(const char* phaseName, int32_t unused);
    // The phase the local player's recorded names give (0..12); 0 without
    // a local player.
    int32_t ComputeTutorialPhase() const;

    // Steps the ambient loop under the world map: without force only every
    // 22nd call changes it (the 7th after a storm); force changes it now.
    void UpdateAmbientSound(int32_t force);
    // Adds a frame's time to the time played; the seconds keep their
    // fraction across a minute's carry.
    void AddPlayTime(float seconds);
    // The wall-clock second the game started (low 32 bits), taken on the
    // first call after the world was reset.
    int32_t GetGameStartTime();
    // The environment type of the tile's environment code (0 barren, 1
    // dead, 2 grassland), with a reference for the caller; null for another
    // code, a tile off the map or a world without map data.
    class CEnvironmentType* GetTileEnvironmentType(int32_t x, int32_t y) const;

    // The map music: a theme played as a layered music group in one of four
    // arrangement levels; cues are "<theme><arrangement><level>".
    //
    // The music's and the ambient loops' draws: a stream of their own, so
    // that what is only heard never moves the game's numbers. Seeded from
    // the clock when the world is made.
    platform::CCrtRandomStream MusicRandom;
    void PlayMusicArrangement();
    void SetMusicTheme(const char* themeName, int32_t play);
    // Levels above 4 are 4.
    void SetMusicArrangementLevel(int32_t level);
    void StepMusicArrangement();
    // "ItemShop_Theme3" for null or empty; 1 when the music group exists.
    int32_t PlaySubWindowMusic(const char* cueName, int32_t flag);
    void PlayConstructionModeMusic();
    // Picks a theme for the local player's situation (war, allegiance,
    // MusicSituation) and starts it; nothing without a local player.
    void ChooseMapMusicTheme();
    const char* PickEarlyMapTheme(bool empire);
    const char* PickMidMapTheme(bool empire);
    const char* PickEpicMapTheme(bool empire);
    // The turn's music step: counts the turn, sometimes steps the
    // arrangement, chooses a new theme at the game's phase changes (turns
    // 75, 200, 500) or after "TurnToForceNewMusic" turns, then steps the
    // ambient loop.
    void UpdateTurnMusic();

    // The selection steps to the local player's next (direction 1) or
    // previous (0) unit on the map outside cities, or city; with wrap the
    // search starts over from the other end. True when one was selected.
    // Units compare by object id, cities by their hub's object id; the
    // selected object -1 means nothing is selected.
    bool SelectNextUnit(int32_t direction, int32_t wrap);
    bool SelectNextCity(int32_t direction, int32_t wrap);
    // ---- Road networks, tile effects, stack markers; creation of units, items, players and map objects
    // (WorldRoadNetworks.cpp, WorldCreation*.cpp) ----
    // Road networks: RoadNetworks maps every city id (and every road end's
    // id) to a parent id; an id that maps to itself is its network's root.
    // AddRoad (above) lists a road once and joins its ends' networks: the
    // second end's root then points at the first end's root. An end without
    // a root (-1) joins nothing.
    //
    // Takes the road off Roads; with rebuild (outside clearing and between
    // games) the networks are rebuilt without it.
    void RemoveRoad(CRoad* road, bool rebuild);
    // Every city its own network, then every road joins its ends. Holds
    // RoadNetworkLock while it takes CityLock and RoadLock in turn: callers
    // holding either of those must not call it.
    void RebuildRoadNetworks();
    // The root id of the place's network; -1 for -1, an id not in the map or
    // a broken chain. Points the place's entry straight at the root. Any
    // thread.
    int32_t FindRoadNetworkRoot(int32_t placeId);
    // 1 when both places have a root and the roots are equal.
    int32_t AreInSameRoadNetwork(int32_t placeA, int32_t placeB);
    //
    // Tile effects (WorldTileEffects.cpp): a named effect at a tile's centre
    // of the world map, or of the tactical map for target 1; with remember
    // the tile keeps it, ending the one it kept before. The effect's handle;
    // EFFECT_HANDLE_NONE when none started (no manager, no map, a tile off
    // the map, an effect name no sequence has).
    EffectHandle PlayEffectAtTile(int32_t x, int32_t y, const char* effectName, float scale, int32_t target,
                                  bool remember);
    // Ends the tile's remembered effect and forgets it.
    void StopTileEffect(int32_t x, int32_t y, bool tactical);
    // The named effect at the world position (x, z on the ground plane)
    // raised to the terrain height there on the map of the kind
    // (GetMapHeightAtPosition's kinds); y is not read. Started in the world
    // map view's scene when there is one. EFFECT_HANDLE_NONE without the
    // effect manager or a name.
    EffectHandle PlayEffectAtPosition(float x, float y, float z, const char* effectName, float scale,
                                      int32_t mapKind);
    //
    // Stack markers (WorldStackMarkers.cpp): a HUD marker over a world-map
    // tile where several units stand, showing how many. Nothing for a count
    // below 2 or owner -1. The marker hangs under the tile's sector node, or
    // parentNode where the sector has none (borrowed).
    void SetStackMarker(int32_t x, int32_t y, int32_t unitCount, int32_t ownerID, CSceneNode* parentNode);
    void RemoveStackMarker(int32_t x, int32_t y);
    // Each marker is shown where the local player sees its tile, hidden
    // under fog. Nothing without the world map's sector mapper.
    void RefreshStackMarkerVisibility();
    // The HUD texture of a stack of count units; null below 2 or for owner -1.
    static const char* GetStackMarkerTexture(int32_t unitCount, int32_t ownerID);
    // Between games: every marker leaves the scene, the effects are forgotten.
    void ClearTileMarkersAndEffects();
    //
    // Dynasty members (WorldCreationDynasty.cpp): each takes NextDynastyID,
    // which rises by one also when the member cannot be made, joins
    // DynastyMembers (the list's reference) and comes with a reference for
    // the caller; null when it cannot be made.
    CDynastyMember* CreateDynastyMember(const char* name, int32_t playerIndex);
    // A member embodied by the unit (its name, owner and object id).
    CDynastyMember* CreateDynastyMemberForUnit(const CWorldUnit* unit);
    // Every member released and the list emptied, under DynastyLock.
    void ClearDynastyMembers();
    // ==== End of the world's remaining rules ====

    // ==== Improvement build request and the resource market
    // (WorldHarbor.cpp, WorldMarket.cpp); game thread ====
    // The side of the tile a harbour there faces: 0, 1, 2 or 3 for water
    // at (x, y - 1), (x - 1, y), (x, y + 1), (x + 1, y), the later in that
    // order winning; -1 without water next to the tile or without a map.
    int32_t GetHarborDirection(int32_t x, int32_t y) const;
    // The market's net amount sold of a resource (NamedValues, exact
    // names): the entry is made by the first amount.
    void AddToNamedValue(const char* name, int32_t amount);
    // 0 for a name never traded.
    float GetMarketQuantity(const char* name) const;
    // The gold of the living major players over the market's amount, at
    // least 1; 1000 while the market holds none. Worked out at every call.
    float GetMarketBuyPrice(const char* name) const;
    // Half the buying price.
    float GetMarketSellPrice(const char* name) const;
    // ==== End of improvement build request and the resource market ====

    // ==== City founding queries (WorldFoundingQueries.cpp) ====
    // Narrow answers for a player's founding-site check; game thread and the
    // computer players' threads (they read, never change).
    // True when the nearest city hub of any player is nearer than
    // minDistance; distance gets that hub's tile distance (0xFFFFFFFF when
    // there is no city).
    bool IsTileTooCloseToCity(int32_t x, int32_t y, int32_t minDistance, uint32_t& distance) const;
    // 0 when a city cannot stand on the tile's terrain at all: no terrain or
    // a terrain no land unit may enter (terrain types carry no variant
    // tables: passability stands in for one); 1 otherwise.
    int32_t GetTileTerrainVariant(int32_t x, int32_t y) const;
    // Whether the improvement type may stand on the tile's terrain: the
    // type's preferred and barred terrains (IsTileTerrainAllowed); a type
    // that names none stands anywhere, so the founding checks refuse water
    // by its passability first. False for a null type, a definition that is
    // not a placement definition or a tile off the map.
    bool CanPlaceImprovementOnTerrain(const CDataDefObject* improvementType, int32_t x, int32_t y) const;
    // No registered hoard, shard, dungeon, goodie hut, improvement, city
    // tile or quest location stands on the tile (units, props and rivers do
    // not count). False without the world sector mapper.
    bool IsTileClearForCity(int32_t x, int32_t y) const;
    // Adds the "Resource" yields that the terrain types of the tile and its
    // eight neighbours grant (one tile in the tutorial) into yields, then
    // rounds them as a city site counts them (square roots, the materials
    // minimum, the total minimum, entries below 1 dropped).
    void SumTileYieldsAround(std::map<std::string, float>& yields, int32_t x, int32_t y) const;
    // ==== End of city founding queries ====

    // ==== Founding tile near a start (WorldFoundingTileSearch.cpp) ====
    // The nearest land tile to (x, y), at most radius tiles away (the larger
    // axis distance), where the player may found a city
    // (CPlayer::CheckCityFoundingSite): the tile itself first, then ring by
    // ring outwards, each ring row by row from its top-left corner; the
    // first accepted wins, so the answer is the same on every machine. 1 and
    // the tile; 0 and (-1, -1) when none is in reach. Game thread only.
    int32_t FindFoundingTileNear(const CPlayer& player, int32_t x, int32_t y, int32_t radius, int32_t& outX,
                                 int32_t& outY) const;
    // ==== End of founding tile near a start ====

    // ==== Game modifiers acting on a unit at once, tactical map choice ====
    // (WorldUnitModifierEffects.cpp, WorldTacticalMapChoice.cpp)
    // The immediate effect of the modifier's "Attribute" on target: true
    // when the attribute is one of them (and it acted), false otherwise.
    bool ApplyUnitModifierEffect(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                                 CUnit& target, CUnit* caster, struct SModifierResult* result);
    // Heals the caster up to "UnitStat_HPFromKills" and gives its owner
    // "UnitStat_ManaFromKills" mana: the reward for a kill.
    void GiveUnitKillReward(CUnit& caster);
    // 1 when the player exists, spells may win this game and no spell
    // victory is counting down.
    int32_t BeginSpellVictory(int32_t player);
    // Turns left of the running spell victory, and whether one runs.
    float SpellVictoryTurns = 0.0f;
    int32_t SpellVictoryRunning = 0;
    // The tactical map a battle on the tile is fought on: a goodie hut's
    // map, else that of wildlands not yet conquered over the tile, else one
    // of the terrain's lists for the tile's environment ("TacticalMapFortify"
    // when fortified). Borrowed; null when none names one.
    const char* GenerateTacticalMapForTile(int32_t x, int32_t y, int32_t fortified, int32_t unitCount,
                                           CCity* city);
    // Reads the named tactical map ("" is "T_Generic_01") and lays it out as
    // the battle map (LayOutTacticalMap). 1 when laid out; 0 without map
    // data, for no plain map name, a map not found, damaged or not laid out.
    int32_t LoadNamedTacticalMap(const char* name);
    // Chooses and lays out the map of a battle between the attacker's army
    // and the defender's (or the city's), falling back to "T_Generic_01", and
    // when none was chosen and that fails, to the open field. 1 when laid out.
    int32_t GenerateTacticalMap(CUnit* attacker, CUnit* defender, CCity* city);
    // The tactical map image last read, with a reference; null before.
    class CMapSaver* GetTacticalMapImage() const;
    // The battle map is laid out from a tactical map image: the tactical
    // sector mapper and TacticalMapData are made anew for each map read, and
    // dropped again when the battle ends. Game thread only.
    // The side in tiles of the open field a battle is fought on when not even
    // the generic map can be read.
    static constexpr int32_t DEFAULT_TACTICAL_MAP_SIZE = 24;
    // Releases the tactical map data and the image read for it, and holds a
    // new empty tactical grid in their place: a battle map can be read into
    // the world again.
    void CreateTacticalMapData();
    // Takes the objects of the battle map off it: every tactical goodie hut,
    // forest and world prop is marked destroyed, unregistered, taken off the
    // tactical sector mapper and released, and the lists are emptied. Run when
    // a battle map is replaced or left.
    void ClearTacticalMapObjects();
    // Lays the image out as the battle map (the old map's objects cleared): a
    // new tactical sector mapper of the image's size (100 units a tile,
    // sectors of 16 tiles) and a new tactical grid with the image's terrain,
    // heights, blocked tiles, props and start tiles, swapped in for the old
    // grid only when complete. 1 when laid out; 0 without tactical map data,
    // or ("ERROR: ") when no grid or mapper could be made for the image's
    // size or the image not applied: the old grid then stays, but a mapper or
    // objects already taken down for the new map do not.
    int32_t LayOutTacticalMap(class CMapSaver& image);
    // Open land of DEFAULT_TACTICAL_MAP_SIZE tiles a side, the attackers'
    // start tiles in a column on the west, the defenders' on the east; laid
    // out as LayOutTacticalMap does, with the same result.
    int32_t LayOutOpenTacticalField();
    // ==== End of unit modifier effects and tactical map choice ====
    // ==== Terrain changes, tile searches and map stamps ====
    // (WorldLandShaping.cpp, WorldTileSearches.cpp, WorldMapStamps.cpp)
    // Game thread, as the land-shaping modifiers and the editor run there.
    // Thin reads of the world map; the fallbacks stand for no map data or
    // a tile off the map.
    int32_t TileHasRoad(int32_t x, int32_t y) const;                  // 0
    int32_t TileHasRiver(int32_t x, int32_t y) const;                 // 0
    // The river byte of side 0..3; -1 for another side or no river.
    int32_t GetTileRiverEdge(int32_t x, int32_t y, int32_t side) const;
    // With a reference added; null.
    class CForestType* GetTileForestType(int32_t x, int32_t y) const;
    float GetTileHeight(int32_t x, int32_t y) const;                  // 0
    // 1 when the tile took the height, else 0.
    int32_t SetTileHeight(int32_t x, int32_t y, float height);
    // With a reference added; null when absent.
    CMapData* GetMapData() const;
    CMapData* GetTacticalMapData() const;
    class CMapTileInfo* GetMapTile(int32_t x, int32_t y) const;
    class CMapTileInfo* GetTacticalMapTile(int32_t x, int32_t y) const;
    // The list index of the cached (or else named) "Forest" / "River"
    // terrain type; -1 when there is none.
    int32_t GetForestTerrainIndex() const;
    int32_t GetRiverTerrainIndex() const;
    // All eight cached terrain types, as the world's clear drops them.
    void ReleaseCachedTerrainTypes();
    // The map's per-frame update; changed rivers get their objects rebuilt.
    void UpdateMapData(float seconds);
    // Each valid tile at most once, in the order marked.
    void MarkTileForRefresh(int32_t x, int32_t y);
    void MarkTilesForRefresh(int32_t x, int32_t y, int32_t radius);
    // Works off the marked tiles after land was reshaped: object graphics,
    // cliffs and beaches, environment props, then the map's passability,
    // continents, water bodies, tile groups and choke points. The tactical
    // map when the caster stands on the tactical mapper. Tiles marked while
    // the list is walked are worked off in the same pass.
    void ProcessRefreshTiles(CBasicGameObject* caster);
    // One step of land shaping on a tile of the world map; units standing
    // there are appended to units with a reference each. 0 when a shard
    // stands on the tile, else 1 (also when its category keeps its terrain).
    int32_t GreaterRaiseLandAt(int32_t x, int32_t y, std::vector<CUnit*>& units);
    int32_t RaiseLandAt(int32_t x, int32_t y, std::vector<CUnit*>& units);
    int32_t GreaterLowerLandAt(int32_t x, int32_t y, std::vector<CUnit*>& units);
    int32_t LowerLandAt(int32_t x, int32_t y, std::vector<CUnit*>& units);
    std::vector<std::pair<int32_t, int32_t>> TilesToRefresh;

    // Random picks among the tiles of a square without its centre (near) or
    // of a square minus the inner square (ring): land or forest, clear of
    // objects when asked, not of the excluded terrain (no regard to case).
    // The ring can skip reserved tiles and reserve the one picked. 1 and the
    // tile, else 0 and (-1, -1).
    int32_t PickRandomTileNear(int32_t x, int32_t y, int32_t radius, int32_t& outX, int32_t& outY,
                               int32_t requireClear, const char* excludedName) const;
    int32_t PickRandomTileInRing(int32_t x, int32_t y, int32_t inner, int32_t outer, int32_t& outX, int32_t& outY,
                                 int32_t requireClear, const char* excludedName, int32_t reserve) const;
    int32_t PickPlacementTileNear(const class CMapObjectPlacementDef* def, int32_t x, int32_t y, int32_t radius,
                                  int32_t& outX, int32_t& outY) const;
    int32_t PickPlacementTileInRing(const class CMapObjectPlacementDef* def, int32_t x, int32_t y, int32_t inner,
                                    int32_t outer, int32_t& outX, int32_t& outY) const;
    // The first placeable tile on rings 1..ringLimit (9 for 0 or less).
    int32_t FindQuestLocationTile(const class CMapObjectPlacementDef* def, int32_t x, int32_t y, int32_t ringLimit,
                                  int32_t& outX, int32_t& outY) const;
    // Terrain allowed by the definition, clear of objects, not reserved.
    bool IsTileSuitableForPlacement(const class CMapObjectPlacementDef* def, const class CGridPoint& tile) const;
    // Up to 50 of the map's random starting points: the first clear one
    // with a terrain variant 0, not of the excluded terrain, unowned and
    // hidden from the local player when asked (the last try waives those
    // two). 0 without a map or when the map runs out of points.
    int32_t PickRandomStartingTile(int32_t& outX, int32_t& outY, int32_t useStartList, int32_t rebuild,
                                   int32_t unused, const char* excludedName, int32_t requireUnowned,
                                   int32_t requireHidden);
    int32_t PickRandomSpawnTile(int32_t& outX, int32_t& outY, int32_t useStartList, int32_t rebuild);
    // No registered live object of kinds 0-3, 9-13, 17 or a city tile.
    bool IsTileClearOfObjects(int32_t x, int32_t y) const;
    bool IsTileEmpty(int32_t x, int32_t y, bool resources, bool dungeons, bool goodieHuts, bool improvements,
                     bool roads, bool units, bool worldProps, bool questLocations, bool rivers) const;
    // A land neighbour of the tile, the eight tried from a random start;
    // with checkObjects one without road and objects.
    int32_t FindEmptyTileNear(int32_t x, int32_t y, int32_t& outX, int32_t& outY, int32_t checkObjects) const;
    // The ring radius 1..9 of the first tile of the type, -1 when none.
    int32_t FindNearestTileOfTerrain(int32_t x, int32_t y, int32_t& outX, int32_t& outY,
                                     const CTerrainType* type) const;
    int32_t FindNearestTileOfTerrainName(int32_t x, int32_t y, int32_t& outX, int32_t& outY,
                                         const char* internalName) const;
    // Mode 0 land, 1 water; any other mode is connected.
    bool AreTilesConnected(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mode,
                           const CSectorMapper* mapper) const;
    int32_t GetNumMountainTiles(int32_t rebuild) const;
    // The map's shared empty entry out of range or without a map.
    const class CGridPoint& GetMountainTileAt(int32_t index) const;
    // The map's water tiles (category 1) by column, and within a column by
    // row, as the map last listed them; 0, or the shared empty entry, out of
    // range or without a map.
    int32_t GetNumWaterTiles() const;
    const class CGridPoint& GetWaterTileAt(int32_t index) const;
    int32_t GetNumRandomStartingPoints() const;

    // Copies the selected tiles (their terrain, river ids, the editor's
    // tile modifiers as instances), the objects of the creation parameters
    // and the start locations inside the selection into the stamp, at
    // positions relative to the selection's corner. 0, the stamp unchanged,
    // without a stamp, map or selected tile on the map.
    // tileModifiers pairs a selected tile with a tile-modifier kind.
    int32_t CaptureMapStamp(class CMapStamp* stamp, const std::vector<class CGridPoint>& selection,
                            const std::vector<class CGameObjectCreationParams*>& objects,
                            const std::vector<std::pair<class CGridPoint, int32_t>>& tileModifiers);
    int32_t PlaceMapStamp(class CMapStamp* stamp, int32_t x, int32_t y, int32_t mode, float rotation,
                          std::vector<uint32_t>* placed);
    // ==== End of terrain changes, tile searches and map stamps ====

    // ==== Dynasty and family tree (WorldDynasty.cpp) ====
    // The listed member with the id, with a reference for the caller; null
    // for -1 or none.
    CDynastyMember* GetDynastyMemberByID(int32_t id) const;
    // After a saved game is read: every player's dynasty finds its members
    // by the ids it read (the members are read after the players).
    void ResolveDynastyMembers();
    // The player allowed to act on the member: its player, -1 for none.
    int32_t GetDynastyMemberPlayer(int32_t memberId) const;
    // ==== End of dynasty and family tree ====

    // ==== Trade deal posting (WorldTradePosting.cpp) ====
    // The diplomacy screen's post of an accepted deal: one
    // "Event_ApplyTradeOffer" for the accepting player carrying both halves
    // (CTradeDeal's form), applied once by the world's listener on every
    // machine after the deciding machine judged it. G1 on the player. 1
    // when handed to the centre.
    int PostApplyTradeOffer(const class CTradeDeal& deal, int32_t playerIndex);
    // ==== End of trade deal posting ====
    // ==== Spell victory countdown (WorldSpellVictory.cpp) ====
    // The player who began the running spell victory; -1 for none.
    int32_t SpellVictoryPlayer = -1;
    // Turns above 0 start the countdown for the player; otherwise the
    // victory is declared at once.
    void StartSpellVictory(int32_t player, float turns);
    // Ends any countdown and, when the game lets spells win, ends the game
    // with the player's spell victory (the local player's win, the others'
    // defeat). 1 when the game ended.
    int32_t DeclareSpellVictory(int32_t player);
    // The end of a turn takes one turn off a running countdown and declares
    // the victory when none is left. 1 when the game ended.
    int32_t CountDownSpellVictory();
    struct SSpellVictoryState GetSpellVictoryState() const;
    void SetSpellVictoryState(const struct SSpellVictoryState& state);
    // ==== End of spell victory countdown ====
    // ==== Dynasty family events (WorldDynastyFamily.cpp) ====
    // A member as it travels in an event: name, home player, record.
    int WriteDynastyMember(CSaveArchive* archive, const CDynastyMember* member) const;
    // A member made elsewhere joins the list under its own id, returned
    // with a reference. Null, with an "ERROR: " line, for a damaged record,
    // an id already listed or a player that does not exist.
    CDynastyMember* ReadDynastyMember(CSaveArchive* archive);
    // Turn zero: with dynasties on, a sovereign without a spouse marries
    // (computer players, and every player of a networked game, whose host
    // decides and sends the spouse to the others).
    void GiveTurnZeroSpouse(CPlayer& player);
    // The spouse the host made, with its unit, into the record that carries
    // it to the other machines ("Event_CreateDynastyMemberSpouse").
    int WriteDynastySpouse(class CEventData_CreateDynastyMemberSpouse& record, const CDynastyMember& spouse) const;
    // "MarriageProposal": a sovereign of the modifier's sex without a
    // spouse is proposed to (the local player) or marries (any other).
    void ApplyMarriageProposal(CPlayer& player, const class COrvaneGameModifier& modifier);
    // ==== End of dynasty family events ====
    // ==== Rivers, road masks, barriers and the map's thin reads ====
    // (WorldRiverEdits.cpp, WorldRoads.cpp, WorldTileSearches.cpp,
    // WorldOccupancy.cpp) Game thread.
    // A new river on a tile of the world map with no river on or beside it,
    // with its river object. 1 when started, else 0.
    int32_t StartRiverAtTile(int32_t x, int32_t y);
    // The tile joins a river beside it whose end it touches, or starts a
    // river of its own (CMapData::AddRiverTile), and the river pieces follow
    // the map. 1 when the tile became a river tile, else 0 (off the map, a
    // tile with a river, or one beside a river's middle).
    int32_t AddRiverAtTile(int32_t x, int32_t y);
    // Takes the tile out of its river; the part downstream becomes a river
    // of its own with the map's next river id, and the river objects follow
    // the map. 1 when the tile had a river, else 0.
    int32_t CutRiverAtTile(int32_t x, int32_t y);
    // The road tile's neighbour mask (a bit per map direction); -1 without
    // a road or off the map. Setting: road tiles only.
    int32_t GetTileRoadMask(int32_t x, int32_t y) const;
    void SetTileRoadMask(int32_t x, int32_t y, int32_t mask);
    // A land step (no mover, or one of movement type 0) that cuts between
    // two cliff tiles: blocked without a mover, else when the mover cannot
    // enter one of them. The tactical map when mapper is the tactical one.
    bool IsStepBlockedByBarrier(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CSectorMapper* mapper,
                                CMobileGameObject* mover) const;
    // The map's index-th random starting point; (-1, -1) out of range or
    // without a map.
    const class CGridPoint& GetRandomStartingPointAt(int32_t index) const;
    // request 1 asks for the world sector mapper's occupancy (owner) grid to
    // be rebuilt: at once when the mapper is there, else on a later frame
    // (ServiceOccupancyRefresh); 0 withdraws the request.
    void RequestOccupancyRefresh(int32_t request);
    void ServiceOccupancyRefresh();
    int32_t OccupancyRefreshRequested = 0;
    // ==== End of rivers, road masks, barriers and thin reads ====
    // ==== Summoned units of lasting map modifiers (WorldSummonedUnits.cpp) ====
    // The unit a map "SummonUnit" of the modifier named modifierName (the
    // definition's internal name, any case) brought to the tile (x, y): the
    // first held instance of that name and tile that has no unit yet
    // records the unit's id, so that ending the modifier removes the unit.
    // 1 when an instance took it; 0 for none, a null name or unit.
    int32_t BindSummonedUnit(const char* modifierName, int32_t x, int32_t y, const CBasicGameObject* unit);
    // ==== End of summoned units ====
    // ==== Unit list refresh (units' moves) ====
    // Set when a unit's moves reach or leave 0 (any thread): the main
    // screen's unit list goes through its entries at its next update and
    // clears it.
    std::atomic<int32_t> UnitListRefreshFlag{0};
    // ==== End of unit list refresh ====
    // ==== Trade-route roads between cities (WorldRoadNetworks.cpp) ====
    // The first road of Roads whose two end ids are the cities' ids (either
    // order), with a reference for the caller; null for a null city or none.
    CRoad* FindRoadBetweenCities(const CCity* city, const CCity* other) const;
    // 1 when both cities lie in one road network; 0 for a null city.
    int32_t AreCitiesConnected(const CCity* city, const CCity* other);
    // ==== End of trade-route roads ====
    // ==== The cities' turn (WorldCityTurn.cpp) ====
    // Every city, not being removed, of every living player works out its
    // zone-of-control contiguity, one after another, after the players'
    // turn steps.
    void UpdateCitiesZOCContiguity();
    // The same cities find again whether their trade routes' cities are
    // joined by land (CCity::UpdateRouteConnections), after the huts and
    // the pioneers' improvements.
    void UpdateCityConnections();
    // ==== End of the cities' turn ====

private:
    void EmptyObjectLists();

    // ---- Game modifiers acting on a unit at once, tactical map choice ----
    void DrainUnitLife(COrvaneGameModifierInstance& instance, CUnit& target, CUnit* caster,
                       struct SModifierResult* result);
    void CharmUnit(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier, CUnit& target,
                   CUnit* caster);
    void CreateUnitJoiningArmy(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                               CUnit& target);
    void MoveUnitBack(CUnit& target);
    class CMapSaver* TacticalMapImage = nullptr;   // one reference
};

// The music theme the constructor picks for a random value (taken modulo 12).
const char* GetMapThemeForRandomValue(int32_t randomValue);

// "Unit" 0, "Caravan" 1, "NPCChamp" 2, "Champion" 3, "Boat" 4, without
// regard to case; -1 for any other name or null.
int32_t ParseUnitClassName(const char* name);

// The world exists and the index is below its slot count.
int32_t IsValidPlayerIndex(int32_t index);

// The program's world; null before CreateWorldObject and after
// DestroyWorldObject. Borrowed.
CWorld* GetWorld();
// The world's player at that index, borrowed; null without a world or a
// player there.
CPlayer* PeekWorldPlayer(int32_t index);
// The camera the map view looks through; made with the world, destroyed
// after it. Borrowed; null outside that span.
CCamera* GetGameCamera();
// Logs "InitializeWorld", makes the game camera when there is none and the
// world when none exists, installing its answers to the object classes'
// world seams. Game thread only.
void CreateWorldObject();
// Removes the seams, destroys the world and clears the global, then
// destroys the game camera. Game thread only.
void DestroyWorldObject();
