#pragma once

#include "engine/Core/CoreRefCount.h"

#include <array>
#include <functional>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CEventData;
class CGameRestriction;
class CSaveArchive;
class CGameTrigger;
class CPlayer;
class CUnit;

// The one registry of a running game's scenario triggers and restrictions:
// every trigger under its kind and id, every restriction under its id, an
// index from map tiles to the world-tile triggers placed on them, the queued
// spawns of the map, the campaign log and the named trigger counters. Game
// events reach the triggers of their kind through FireTriggers; the map view
// and the screens ask it about the restrictions.
//
// One manager for the program, held in a global made by CreateTriggerManager
// during game initialisation; each new world empties it (Clear) and sets its
// map size. Every operation that returns a trigger or restriction adds a
// reference the caller releases.
//
// Threads: the game thread only; no lock.
class CTriggerManager : public CCoreRefCount
{
public:
    // The first saved-game version whose world record carries the block.
    static constexpr int32_t TRIGGER_BLOCK_SAVE_VERSION = 234;

    using Tile = std::pair<int32_t, int32_t>;
    // (trigger id, trigger kind) of a tile entry.
    using TriggerRef = std::pair<int32_t, int32_t>;

    static constexpr int32_t KIND_COUNT = 15;
    // A kind that searches every kind's map.
    static constexpr int32_t ANY_KIND = 15;

    struct STileEntry
    {
        int32_t x = 0;
        int32_t y = 0;
        std::vector<TriggerRef> triggers;   // in the order added
    };

    // Placements a map holds back until a world rating reaches their
    // threshold; the fields beyond the tile and threshold travel to the
    // spawn event unchanged.
    struct SPendingNPCSpawn
    {
        std::string name;
        int32_t x, y, threshold, value, player, flag;
    };
    struct SPendingQuestLocation
    {
        std::string name;
        int32_t x, y, threshold;
    };
    struct SPendingUnitSpawn
    {
        std::string name;
        int32_t x, y, threshold, first, player, second, third;
        std::string text;
    };
    struct SPendingGoodieHut
    {
        std::string name;
        int32_t x, y, threshold;
    };

    CTriggerManager();
    ~CTriggerManager() override;

    CTriggerManager(const CTriggerManager&) = delete;
    CTriggerManager& operator=(const CTriggerManager&) = delete;

    // ---- saved game ----------------------------------------------------------------
    // The manager's block of the world's record: sizes and next ids, both tile
    // indexes, the triggers kind by kind, the restrictions, the four queues,
    // the campaign log and the counters. Save answers 0 only for a null
    // archive.
    virtual int Save(CSaveArchive* archive);
    // Empties the manager and reads a block. 0 (with an "ERROR: " line and the
    // manager left empty) for a block cut short, a hostile count or a trigger
    // or restriction that cannot be read.
    virtual int Load(CSaveArchive* archive);
    // Exchanges the whole content with another manager: a block is read into
    // a spare manager and taken over only once the whole saved game read.
    void SwapContent(CTriggerManager& other);

    // ---- lifetime -------------------------------------------------------------
    // Releases every trigger and restriction (ids back to 0) and empties the
    // tile indexes (their sizes stay), the queues, the log and the counters.
    void Clear();
    // The tile index's size in tiles; until both are set no tile is indexed.
    void SetMapSize(int32_t width, int32_t height);
    int32_t GetMapWidth() const { return m_MapWidth; }
    int32_t GetMapHeight() const { return m_MapHeight; }

    // ---- registration --------------------------------------------------------
    int32_t TakeNextTriggerID() { return m_NextTriggerID++; }
    int32_t TakeNextRestrictionID() { return m_NextRestrictionID++; }
    // A new trigger of the kind (numbers without a class give the base), one
    // reference for the caller, with the next id when assignID is set.
    CGameTrigger* CreateTrigger(int32_t kind, int assignID);
    // Null for kinds other than 0, 1, 2.
    CGameRestriction* CreateRestriction(int32_t kind, int assignID);
    // Files the trigger under its kind and id (replacing one of the same id
    // and kind) and indexes its world tiles; tiles off the map are refused
    // with a "WARNING: ". 0 for null or an id of -1.
    int AddTrigger(CGameTrigger* trigger);
    // 0 for null or an id of -1.
    int AddRestriction(CGameRestriction* restriction);
    // 1 when one was removed (its reference released).
    int RemoveTrigger(int32_t id, int32_t kind);
    int RemoveRestriction(int32_t id);
    void ClearTriggers();
    void ClearRestrictions();
    // Appends the pair to the tile's entry (kind -1: the trigger's own). 0
    // without a map size, for a tile off the map (logged) or an unknown id.
    int AddTriggerTile(int32_t x, int32_t y, int32_t id, int32_t kind);
    // Removes the pair when the tile has it, else adds it (the editor's
    // clicks). 0 without a map size or for a tile off the map.
    int ToggleTriggerTile(int32_t x, int32_t y, int32_t id, int32_t kind);
    // Removes every trigger the tile index names, then empties the index.
    void ClearTileTriggers();
    // Completes every trigger's toggle lists once the whole set is filed.
    void FinishLoading();

    // ---- look-ups --------------------------------------------------------------
    // The lowest kind whose map holds the id, else -1.
    int32_t GetTriggerKind(int32_t id) const;
    // ANY_KIND (or above) searches every kind in order.
    CGameTrigger* GetTrigger(int32_t id, int32_t kind) const;
    CGameTrigger* FindTriggerByName(const char* name) const;
    CGameRestriction* GetRestriction(int32_t id) const;
    CGameRestriction* FindRestrictionByName(const char* name) const;
    int32_t GetRestrictionKind(int32_t id) const;
    // 1 when a trigger of that id exists (its Active set to value).
    int SetTriggerActive(int32_t id, int32_t value);
    // 1 when the restriction exists (switched through SetActive).
    int SetRestrictionActive(int32_t id, int32_t value);
    // Every trigger (kinds in order, ids in order), a reference each; the count.
    int32_t GetAllTriggers(std::vector<CGameTrigger*>& out) const;
    int32_t GetAllRestrictions(std::vector<CGameRestriction*>& out) const;
    // Every trigger keyed by its internal name (a later one of the same name
    // wins), a reference each; the map's size.
    int32_t GetTriggersByName(std::map<std::string, CGameTrigger*>& out) const;
    // Each indexed tile to with when its entry holds the pair, else to
    // without; the number of tile entries.
    int32_t SplitTilesByTrigger(int32_t id, int32_t kind, std::vector<Tile>& with, std::vector<Tile>& without) const;
    // The tiles of every block-tiles restriction: those of the given id to
    // mine, the others' to others; the total.
    int32_t SplitBlockedTiles(int32_t id, std::vector<Tile>& mine, std::vector<Tile>& others) const;
    // Replaces out with the tile's pairs; the count.
    int32_t GetTriggersAtTile(int32_t x, int32_t y, std::vector<TriggerRef>& out) const;
    // Appends every indexed tile whose entry holds the pair; out's size.
    int32_t GetTilesOfTrigger(int32_t id, int32_t kind, std::vector<Tile>& out) const;
    // (restriction id, kind) for each block-tiles restriction tile equal to
    // the tile; out's size.
    int32_t GetRestrictionsAtTile(int32_t x, int32_t y, std::vector<TriggerRef>& out) const;
    // The tiles of a block-tiles restriction; 0 when it has none.
    int32_t GetBlockedTiles(int32_t id, std::vector<Tile>& out) const;
    const std::map<int32_t, STileEntry>& GetTileIndex() const { return m_TileIndex; }

    // ---- game events and questions ---------------------------------------------
    // Offers the event to the active triggers of the kind in ascending id
    // order and removes one-shot triggers that fired. The walk takes a
    // snapshot of the ids and looks each up again, so results that add,
    // remove or switch triggers never upset it. 0 for a kind above 14.
    int FireTriggers(int32_t kind, const CEventData* event, CUnit* unit);
    // A unit was placed in a tile: the adjacent-to-unit triggers, then the
    // world-tile triggers indexed at the tile. Units in an army fire nothing.
    void OnUnitEnteredTile(int32_t unitID, int32_t x, int32_t y);
    // A new or loaded game is shown: active restrictions are applied again,
    // then the start-of-game triggers fire.
    void OnGameStarted();
    // 1 when some restriction of the kind for the player (a restriction of
    // player -1, or a question for player -1, matches any) is active.
    int32_t IsRestrictionActive(int32_t kind, int32_t player) const;
    // 1 when an active disable-UI restriction of the local player names the
    // screen and element (letter case ignored).
    int32_t IsUIElementDisabled(const char* screen, const char* element) const;

    // ---- queued placements, campaign log and counters ---------------------------
    void QueueNPCSpawn(const std::string& name, int32_t x, int32_t y, int32_t value, int32_t threshold,
                       int32_t player, int32_t flag);
    void QueueQuestLocation(const std::string& name, int32_t x, int32_t y, int32_t threshold);
    void QueueUnitSpawn(const std::string& name, int32_t x, int32_t y, int32_t first, int32_t threshold,
                        int32_t player, int32_t second, int32_t third, const std::string& text);
    void QueueGoodieHut(const std::string& name, int32_t x, int32_t y, int32_t threshold);
    const std::list<SPendingNPCSpawn>& GetPendingNPCSpawns() const { return m_PendingNPCSpawns; }
    const std::list<SPendingQuestLocation>& GetPendingQuestLocations() const { return m_PendingQuestLocations; }
    const std::list<SPendingUnitSpawn>& GetPendingUnitSpawns() const { return m_PendingUnitSpawns; }
    const std::list<SPendingGoodieHut>& GetPendingGoodieHuts() const { return m_PendingGoodieHuts; }
    // A world rating rose: the entries whose threshold it reached leave the
    // queue, in order, and are placed. NPC entries need a threshold above 0;
    // a unit entry of threshold -1 leaves without a spawn. Only the machine
    // that runs the game places NPCs and units (a networked client does
    // nothing); quest locations are made outside networked games only.
    // Goodie huts are never released: they stay queued.
    void ReleaseNPCSpawns(float rating);
    void ReleaseUnitSpawns(float count);
    void ReleaseQuestLocations(float rating);

    // Posts the tile report, puts "Turn N\n\ntext" at the front of the log
    // and, unless the loading screen shows, plays "Campaign_LogEntryAdded".
    void AddCampaignLogEntry(const std::string& text, int32_t tileX, int32_t tileY);
    // A trigger's condition held and it fires: the observer (if any) hears
    // of it before its log line, toggles and results.
    void NotifyTriggerFired(const CGameTrigger& trigger);
    // Called with each trigger that fires; empty for none. A developer
    // program's window on the triggers.
    void SetFiredObserver(std::function<void(const CGameTrigger&)> observer) { m_FiredObserver = std::move(observer); }
    // Called with each new log entry ("Turn N\n\ntext"); empty for none. A
    // developer program's window on the log.
    void SetLogObserver(std::function<void(const std::string&)> observer) { m_LogObserver = std::move(observer); }
    // Newest first.
    const std::list<std::string>& GetCampaignLog() const { return m_CampaignLog; }
    // Adds to the named counter (made at 0), saturating at the int32 limits.
    void AddToTriggerCounter(const std::string& name, int32_t increment);
    // 0 for a counter never set.
    int32_t GetTriggerCounter(const std::string& name) const;
    const std::map<std::string, int32_t>& GetTriggerCounters() const { return m_TriggerCounters; }

private:
    using TriggerMap = std::map<int32_t, CGameTrigger*>;

    bool HasMapSize() const { return m_MapWidth > 0 && m_MapHeight > 0; }
    bool IsOnMap(int32_t x, int32_t y) const;
    int32_t TileKey(int32_t x, int32_t y) const { return y * m_MapWidth + x; }
    // Offers the event to one trigger of the kind (looked up again by id) and
    // removes it when it fired once and is not repeatable.
    void OfferToTrigger(int32_t id, int32_t kind, const CEventData* event, CPlayer* player, CUnit* unit);
    std::vector<int32_t> SnapshotIDs(int32_t kind) const;
    // The pairs of the tile still held after the offers; 0 when none is.
    size_t FireTileTriggers(CPlayer* player, CUnit* unit, int32_t key);
    // The placements of released entries (TriggerQueuedSpawns.cpp); an
    // entry whose name no longer resolves places nothing.
    void SpawnQueuedNPC(const SPendingNPCSpawn& entry);
    void SpawnQueuedUnit(const SPendingUnitSpawn& entry);
    void SpawnQueuedQuestLocation(const SPendingQuestLocation& entry);
    int LoadContent(CSaveArchive* archive);

    std::map<int32_t, STileEntry> m_TileIndex;    // key y * width + x
    int32_t m_MapWidth = -1;
    int32_t m_MapHeight = -1;
    // Carried for the saved game's shape only; nothing fills it.
    std::map<int32_t, STileEntry> m_SecondTileIndex;
    int32_t m_SecondWidth = -1;
    int32_t m_SecondHeight = -1;
    std::array<TriggerMap, KIND_COUNT> m_Triggers;     // one reference each
    int32_t m_NextTriggerID = 0;
    std::map<int32_t, CGameRestriction*> m_Restrictions;   // one reference each
    int32_t m_NextRestrictionID = 0;
    std::list<SPendingNPCSpawn> m_PendingNPCSpawns;
    std::list<SPendingQuestLocation> m_PendingQuestLocations;
    std::list<SPendingUnitSpawn> m_PendingUnitSpawns;
    std::list<SPendingGoodieHut> m_PendingGoodieHuts;
    std::list<std::string> m_CampaignLog;
    std::map<std::string, int32_t> m_TriggerCounters;
    std::function<void(const std::string&)> m_LogObserver;
    std::function<void(const CGameTrigger&)> m_FiredObserver;
};

// Releases a previous manager and makes a new one in the global. Returns 1.
int CreateTriggerManager();
void DestroyTriggerManager();
// The global, borrowed; null outside the two calls.
CTriggerManager* GetTriggerManager();
// In a campaign game, an active restriction of the local player disables the
// main game screen's actions tab ("MainGameWnd", "ActionsTab"): the founding
// orders of that tab are refused. False without a trigger manager.
bool IsCampaignActionsTabDisabled();
