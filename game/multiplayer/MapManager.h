#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CMapSaver;
class CMultiplayerMapData;
class CSaveArchive;

// The one registry of the maps a game can be set up on: the map files of the
// install's, the user's and the mods' map folders, and the maps the
// "MultiplayerMap" definitions name, in order of registration. The set-up
// screens, the multiplayer client and the game list look maps up here, list
// them or pick one at random; the map loader asks it for a map's document,
// which in a networked game comes from the multiplayer map archive held in
// memory and otherwise from the map's file.
//
// Every pointer handed out carries a reference for the caller.
//
// Threads: definitions fill it from several loading threads at once, so
// every member takes the manager's lock (m_Lock guards every member); the
// records handed out are read on the game thread once loading is over. The
// lock is re-entrant: the records' end-of-load steps and the definition
// reader run under it and may call back into the manager.
class MapManager
{
public:
    MapManager();
    // Releases the maps and frees the archive bytes.
    ~MapManager();

    // The "*.xml" files directly in the folder; a file whose name before its
    // last '_' names a map already registered ("Forest_TriggerData") is a
    // companion and skipped. Logs the count. Returns the count.
    uint32_t RegisterMapFiles(const std::string& folder, bool tactical, bool userMade, bool campaign);

    // The map of that name (existed 1), else a new one appended (existed 0).
    // Null only for a null or empty name.
    CMultiplayerMapData* FindOrAddMap(const char* name, int* existed);
    // By internal name in any letter case; null when none.
    CMultiplayerMapData* FindMap(const char* name);
    // The first map with that map id; null when none.
    CMultiplayerMapData* FindMapByID(int32_t id);
    // Appends the maps taken; returns how many. In a networked game exactly
    // the multiplayer maps are taken, whatever the flags.
    uint32_t CollectMaps(std::vector<CMultiplayerMapData*>& out, bool includeTactical, bool includeMultiplayer,
                         bool includeSeed, bool includeCampaign);

    // A random eligible map (world maps; in a networked game multiplayer ones)
    // matching the conditions that are given (null or empty type and style,
    // minimum 0: no condition); else any eligible map; else null. Unlike the
    // Get forms it adds no reference.
    CMultiplayerMapData* FindMatchingMap(const char* mapType, const char* mapStyle, bool seedOnly,
                                         uint32_t minimumPlayers);
    CMultiplayerMapData* GetMatchingMap(const char* mapType, const char* mapStyle, bool seedOnly,
                                        uint32_t minimumPlayers);
    CMultiplayerMapData* GetMapWithPlayers(uint32_t minimumPlayers);
    // Empty when there are no maps.
    std::string GetAnyMapName();
    // Falls back to any eligible map with a "WARNING: " line when the
    // arguments are missing or nothing matches.
    std::string GetRandomMapName(const char* mapType, const char* mapStyle, bool seedOnly);

    // The map's document (and its trigger data) as a world map object. In a
    // networked game from the multiplayer map archive's entry
    // "Maps/NAME.xml" ("Maps/TacticalMaps/NAME.xml" for a tactical map),
    // otherwise from the map's file; the trigger data is the document named
    // with "_TriggerData" beside it, when there is one. Null with a log line
    // when the map is unknown, there is no archive, its entry or file is
    // missing (no other map is taken instead) or it does not load.
    CMapSaver* LoadMapDefinitions(const char* name);

    // Every map's end of load, once all definitions are loaded.
    void OnDefinitionsLoaded();
    // The maps' loaded fields back to their initial values; the records stay.
    void ResetMaps();
    void ReleaseMaps();
    // Serialized definition image: an int32 count, then the maps in order.
    // LoadMaps replaces the list once the image is read whole; on a short
    // image it fails with an "ERROR: " line and the list stays as it was.
    int SaveMaps(CSaveArchive* archive);
    int LoadMaps(CSaveArchive* archive);
    // A load of the definition image as a transaction: Begin sets the maps
    // aside and leaves the list empty, Commit releases those set aside,
    // Rollback releases what was loaded and puts them back.
    void BeginReplace();
    void CommitReplace();
    void RollbackReplace();
    // The maps in order, borrowed: valid while the list does not change.
    std::vector<CMultiplayerMapData*> GetMaps() const;

    // Copies the bytes of "MultiplayerMaps.zip"; an empty buffer drops them.
    void SetArchiveBytes(const void* bytes, size_t length);
    // The archive's bytes from the file; 0 with a log line when it is
    // missing, empty or unreadable (the bytes held so far stay).
    int ReadArchiveFile(const std::string& path);
    bool HasArchive() const;
    // Set when a folder registration met a map file new to the manager.
    bool HasNewMapFiles() const;
    size_t GetMapCount() const;

private:
    bool IsEligible(const CMultiplayerMapData& map) const;
    CMapSaver* LoadMapFromArchive(const CMultiplayerMapData& map, const char* name);
    CMapSaver* LoadMapFromDisk(const CMultiplayerMapData& map);
    static void ReleaseAll(std::vector<CMultiplayerMapData*>& maps);

    mutable std::recursive_mutex m_Lock;
    std::vector<CMultiplayerMapData*> m_Maps;   // one reference each, in order of registration
    std::vector<CMultiplayerMapData*> m_SetAside;   // during a replace: the maps before it
    std::vector<uint8_t> m_Archive;             // "MultiplayerMaps.zip", empty until given
    bool m_NewMapFiles = false;
    int32_t m_NextSequenceNumber = 0;           // creation numbers of the maps made here
};

// Creates the manager when there is none. The registry of definition types
// calls it.
MapManager* CreateMapManager();
// Null before CreateMapManager and after DestroyMapManager.
MapManager* GetMapManager();
// At shutdown.
void DestroyMapManager();

// The install's map folders ("Data/Maps", "Data/Maps/TacticalMaps",
// "Data/Maps/Campaigns") and its "MultiplayerMaps.zip" (once), as the game's
// start registers them, for programs without the game's start (headless
// games). Nothing without a manager.
void RegisterInstallMaps(const std::string& installFolder);

// Fields derived from a new map file's name (MapFileName.h) go on the map.
void ApplyMapFileName(CMultiplayerMapData& map, const std::string& baseName);
