#pragma once

#include "engine/Core/RecursiveLock.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CBasicGameObject;
class CCity;
class CCoreRefCount;
class CEventListener;
class CMapData;
class CMapSettings;
class CMobileGameObject;
class CPlayer;
class CSectorMapper;
class CTerrainClothMapObject;
class CThread;
class EventSem;
struct SVector3;

// The classes the world's lists hold until each object class of its own is
// part of the build; the lists change type here, in one line each.
using CWorldUnit = CMobileGameObject;          // CUnit
using CWorldMapObject = CBasicGameObject;      // improvements, huts, dungeons, hoards, props, rivers, ...
using CWorldForest = CTerrainClothMapObject;   // CForest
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
    void AddImprovement(CWorldMapObject* improvement);
    void AddTileEffectImprovement(CWorldMapObject* improvement);
    void AddMountain(CWorldMapObject* mountain);
    void AddForest(CWorldForest* forest, bool tactical);
    void AddClothObject(CWorldForest* clothObject);
    void AddGoodieHut(CWorldMapObject* hut, bool tactical);
    void AddQuestLocation(CWorldMapObject* location);
    void AddDungeon(CWorldMapObject* dungeon);
    void AddShard(CWorldMapObject* shard);
    void AddResourceHoard(CWorldMapObject* hoard);
    void AddWorldProp(CWorldMapObject* prop, bool tactical);
    void AddRiverObject(CWorldMapObject* river);
    void AddItem(CWorldRecord* item);
    void AddRoad(CWorldRecord* road);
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
    int32_t CountLivingMajorPlayers() const;
    int32_t IsLocalPlayerLastMajorStanding() const;
    // The turn-ended flag of every living computer player.
    int32_t HaveComputerPlayersFinished() const;
    void ClearComputerPlayersFinished();
    float GetTotalGold() const;
    // A major faction: a human or a full computer opponent (controller kind
    // 0, or none of 1 wild creatures, 2 champion NPCs, 3 minor, 5 wildlands).
    static bool IsMajorFactionPlayer(const CPlayer* player);

    // ---- Cities (under CityLock); with a reference for the caller ----
    int32_t GetNumCities() const;
    CCity* GetCityByIndex(int32_t index) const;
    CCity* GetCityByID(int32_t cityId) const;
    // The city whose hub (object kind 3) stands on the tile of the world map.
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
    // With a reference for the caller.
    CWorldUnit* FindUnitAtTile(int32_t x, int32_t y) const;
    CWorldUnit* FindUnitAtPosition(const SVector3& position) const;
    CWorldUnit* GetBoatAtTile(int32_t x, int32_t y) const;
    // Borrowed (no reference added).
    CWorldUnit* GetTacticalUnitByID(int32_t id) const;

    // ---- Map objects (each under its list's lock); with a reference ----
    int32_t GetNumGoodieHuts() const;
    CWorldMapObject* GetGoodieHut(int32_t index, bool tactical) const;
    CWorldMapObject* GetGoodieHutByID(int32_t id, bool tactical) const;
    CWorldMapObject* FindGoodieHutAtTile(int32_t x, int32_t y, bool tactical) const;
    int32_t GetNumQuestLocations() const;
    CWorldMapObject* GetQuestLocation(int32_t index) const;
    CWorldMapObject* GetQuestLocationByID(int32_t id) const;
    CWorldMapObject* FindQuestLocationAtTile(int32_t x, int32_t y) const;
    int32_t GetNumDungeons() const;
    CWorldMapObject* GetDungeon(int32_t index) const;
    CWorldMapObject* GetDungeonByID(int32_t id) const;
    // Destroyed dungeons are found too.
    CWorldMapObject* FindDungeonAtTile(int32_t x, int32_t y) const;
    // Exact, case-sensitive; null for a null name.
    CWorldMapObject* FindDungeonByName(const char* name) const;
    int32_t GetNumShards() const;
    CWorldMapObject* GetShard(int32_t index) const;
    CWorldMapObject* GetShardByID(int32_t id) const;
    // Destroyed shards skipped.
    CWorldMapObject* FindShardAtTile(int32_t x, int32_t y) const;
    int32_t GetNumResourceHoards() const;
    CWorldMapObject* GetResourceHoard(int32_t index) const;
    CWorldMapObject* GetResourceHoardByID(int32_t id) const;
    // Destroyed skipped; with includeShards, a shard when no hoard is there.
    CWorldMapObject* FindResourceHoardAtTile(int32_t x, int32_t y, bool includeShards) const;
    int32_t GetNumImprovements() const;
    CWorldMapObject* GetImprovement(int32_t index) const;
    CWorldMapObject* GetImprovementByID(int32_t id) const;
    // The world sector mapper's search for kind 3, any owner.
    CWorldMapObject* GetImprovementAtTile(int32_t x, int32_t y) const;
    CWorldMapObject* GetImprovementAtPosition(const SVector3& position) const;
    int32_t GetNumWorldProps(bool tactical) const;
    CWorldMapObject* GetWorldProp(int32_t index) const;
    // Registered and not destroyed.
    int32_t IsWorldPropAtTile(int32_t x, int32_t y, bool tactical) const;
    int32_t GetNumTerrainClothObjects() const;
    CWorldForest* GetTerrainClothObject(int32_t index) const;
    int32_t IsRiverAtTile(int32_t x, int32_t y) const;
    // 1 when an object of a kind whose switch is set stands on the tile.
    int32_t IsObjectAtTile(int32_t x, int32_t y, bool units, bool cities, bool improvements, bool goodieHuts,
                           bool dungeons, bool questLocations, bool shards, bool resourceHoards,
                           bool rivers) const;
    // Raises WildlandsCount atomically and returns the value it had (the new
    // instance's id).
    int32_t NextWildlandsID();

    // ---- State (fields in the model's order) ----
    std::atomic<int32_t> WorldReady{1};
    std::vector<CCity*> Cities;
    mutable CRecursiveLock CityLock;
    mutable CRecursiveLock UnitLock;
    CRecursiveLock SaveLock;
    CRecursiveLock TurnLock;
    std::atomic<int32_t> BattlesInProgress{0};
    std::vector<CWorldMapObject*> GoodieHuts;
    std::vector<CWorldMapObject*> TacticalGoodieHuts;
    mutable CRecursiveLock GoodieHutLock;
    float PlayTimeSeconds = 0.0f;
    int32_t PlayTimeMinutes = 0;
    int32_t PlayTimeHours = 0;
    int32_t GameStartTime = 0;
    int32_t GameStartTimeSet = 0;
    int32_t IsLoadingGame = 0;
    int32_t IsWorldInitialized = 0;
    int32_t IsGameRunning = 0;
    int32_t IsClearing = 0;
    int32_t NoGameLoaded = 0;
    int32_t HasGameStarted = 0;
    std::atomic<int32_t> EndTurnPosted{0};
    int32_t EndOfGamePosted = 0;
    int32_t IsPaused = 0;
    int32_t ViewsNeedRefresh = 0;
    std::string DateText;
    int32_t TurnNumber = 1;
    int32_t LastAutosaveTurn = 1;
    int32_t LastWildlandsRefreshTurn = 0;
    std::atomic<int32_t> GameEndState{-1};
    int32_t MusicSituation = 0;
    int32_t CampaignChapterEnded = 0;
    CWorldRecord* PendingCampaignBook = nullptr;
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
    std::string MapName;
    CMapSettings* MapSettings = nullptr;
    CWorldRecord* MapDefinition = nullptr;
    CMapData* TacticalMapData = nullptr;
    CMapData* MapData = nullptr;
    std::vector<std::pair<int32_t, int32_t>> EmptyLandTiles;
    int32_t EmptyLandTilesPending = 0;
    std::vector<CPlayer*> Players;                // MAX_PLAYERS slots, owned; empty slots null
    std::vector<CWorldRecord*> Roads;
    mutable CRecursiveLock RoadLock;
    std::map<int32_t, int32_t> RoadNetworks;      // city id -> parent city id; a root maps to itself
    CRecursiveLock RoadNetworkLock;
    std::list<CWorldUnit*> Units;
    std::list<CWorldUnit*> Boats;                 // also in Units
    std::vector<CWorldRecord*> Items;
    mutable CRecursiveLock ItemLock;
    std::vector<CWorldMapObject*> Improvements;
    mutable CRecursiveLock ImprovementLock;
    std::vector<CWorldMapObject*> Mountains;
    mutable CRecursiveLock MountainLock;
    std::vector<CWorldForest*> Forests;
    std::vector<CWorldForest*> TacticalForests;
    mutable CRecursiveLock ForestLock;
    std::vector<CWorldForest*> ClothObjects;
    mutable CRecursiveLock ClothObjectLock;
    std::vector<CWorldMapObject*> QuestLocations;
    mutable CRecursiveLock QuestLocationLock;
    std::vector<CWorldMapObject*> Dungeons;
    mutable CRecursiveLock DungeonLock;
    std::vector<CWorldMapObject*> Shards;
    mutable CRecursiveLock ShardLock;
    std::vector<CWorldMapObject*> ResourceHoards;
    mutable CRecursiveLock ResourceHoardLock;
    std::vector<CWorldMapObject*> WorldProps;
    std::vector<CWorldMapObject*> TacticalWorldProps;
    std::vector<CWorldMapObject*> AttachedWorldProps;
    std::vector<CWorldMapObject*> TacticalAttachedWorldProps;
    mutable CRecursiveLock WorldPropLock;
    std::vector<CWorldMapObject*> RiverObjects;
    mutable CRecursiveLock RiverObjectLock;
    std::vector<CWorldRecord*> DynastyMembers;
    mutable CRecursiveLock DynastyLock;
    std::vector<CWorldUnit*> TacticalUnits;
    mutable CRecursiveLock TacticalUnitLock;
    std::vector<CWorldMapObject*> TileEffectImprovements;
    mutable CRecursiveLock TileEffectImprovementLock;
    CEventListener* Listener = nullptr;           // owned by the game event centre once registered
    uint32_t MajorPlayerCount = 0;
    std::map<std::string, int32_t> LimitedImprovements;
    CThread* AIThread = nullptr;                  // owned
    EventSem* AITurnDoneEvent = nullptr;          // owned
    std::list<CWorldRecord*> WildlandsInstances;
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
    std::list<CWorldRecord*> MapStartNPCs;
    std::list<std::pair<std::pair<int32_t, int32_t>, std::string>> MapStartQuests;
    std::list<CWorldRecord*> MapStartCreatures;
    std::list<std::pair<std::pair<int32_t, int32_t>, std::string>> MapStartMinorFactions;
    std::list<CWorldRecord*> MapStartImprovements;
    std::map<std::string, float> NamedValues;
    float NPCSpawnRating = 1.0f;
    float CreatureSpawnRating = 1.0f;
    float QuestSpawnRating = 1.0f;
    float GoodieHutSpawnRating = 1.0f;
    std::atomic<int32_t> QuickBattleRunning{0};
    int32_t AutoTurn = 0;
    std::vector<CWorldRecord*> GameModifierInstances;
    float DelayedActionTime = 0.0f;
    int32_t DelayedActionPending = 0;
    int32_t BattleTileX = -1;
    int32_t BattleTileY = -1;
    int32_t SaveVersion = 0;
    std::vector<std::pair<int32_t, int32_t>> ChangedTiles;
    std::map<std::pair<int32_t, int32_t>, CWorldRecord*> TileEffects;
    std::map<std::pair<int32_t, int32_t>, CWorldRecord*> TacticalTileEffects;
    std::map<std::pair<int32_t, int32_t>, CWorldRecord*> TileMarkers;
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
    int PostCreateDynastyMemberChild(int32_t memberId);
    int PostChangeDynastyMemberChildName(int32_t memberId, const std::string& name);
    // ==== End of event posting ====

private:
    void EmptyObjectLists();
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
// Logs "InitializeWorld" and makes the world when none exists, installing
// its answers to the object classes' world seams. Game thread only.
void CreateWorldObject();
// Removes the seams, destroys the world and clears the global. Game thread only.
void DestroyWorldObject();
