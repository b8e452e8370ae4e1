#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Map/MapFileRecords.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CMapData;
class CSectorMapper;

// The map image: the in-memory form of one map file and its trigger file,
// as plain lists of records, one list per kind of map content. It is filled
// by reading the two files (the definition reader hands every element of the
// map file to SetField; ReadTriggerFile adds the trigger file) or by
// capturing a live map, and turned back into the two files by WriteXML and
// SaveMapToFolder. The map editor reads and edits the lists through the
// getters and adders below.
//
// A definition created new for every "OrvaneMap" element and held by no
// list: reference counted without keep-alive, so the last release frees it.
// Triggers and restrictions are held by reference until the image goes.
//
// Threads: one thread at a time; no lock.
class CMapSaver : public CDataDefObject
{
public:
    // The largest map image in tiles: the largest map grid (either side up
    // to 192, the area at most that of a 192 x 128 world). A file naming more
    // is refused; no grid could take it.
    static constexpr int32_t MAX_TILE_SIDE = 192;
    static constexpr int32_t MAX_TILES = 192 * 128;
    // Whether a map of that size fits these limits.
    static bool IsValidSize(int32_t tileWidth, int32_t tileHeight);
    // A trigger or restriction tag spelled as registered.
    static bool IsTriggerOrRestrictionTag(const char* tag);
    // The version word written as "MapVersion".
    static constexpr int32_t MAP_VERSION = 1;

    CMapSaver();
    ~CMapSaver() override;

    CMapSaver(const CMapSaver&) = delete;
    CMapSaver& operator=(const CMapSaver&) = delete;

    // --- definition-object overrides -------------------------------------------
    // The trigger (restriction) of that internal name, found by the
    // case-insensitive name hash, with a reference added for the caller.
    // Null for an empty name, for a tag not spelled as registered, or when
    // none matches.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // FindChild, else a new trigger or restriction of the tag's kind (the
    // tag matched without regard to case), with one reference for the
    // caller and not yet in a list. Null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Files a trigger or restriction made by CreateChild: an id of -1 gets
    // the image's next id; a record already listed is not listed twice.
    // 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // One element of the map file (MapSaverReading.cpp). 0 for an empty or
    // unknown name (logged as a "WARNING: ") and for a refused record.
    int SetField(const char* name, const char* value) override;
    // Runs each trigger's and restriction's end-of-load step. Returns 1.
    int OnEndLoadData() override;
    // Writes the map file at path and, beside it, its trigger file
    // (MapSaverWriting.cpp). S_OK; E_FAIL when a file exists at path and
    // overwrite is 0 (nothing written) or the map file cannot be written.
    HRESULT WriteXML(const char* path, int overwrite) override;

    // --- reading -----------------------------------------------------------------
    // Reads a trigger file into the image: each trigger and restriction
    // element is matched with the one the map file made by its internal name
    // (or added when the map file had none) and its content (fields and
    // results) is read into it.
    // 1 when the file was read; 0 for a missing file (silently) or one that
    // cannot be read, parsed or has another root: that is logged with
    // "ERROR: " and counted as a read error, since a map without the
    // triggers it was made with plays another scenario than its author's.
    int ReadTriggerFile(const char* path);
    // The same for a trigger document whose bytes are at hand (an archive's
    // entry); path names it in the log. Empty bytes do not parse.
    int ReadTriggerBytes(std::string_view bytes, const char* path);
    // Nonzero when the map file broke a rule that makes the image unusable
    // (tile data before the dimensions, runs past the end or negative,
    // sizes out of range, a trigger file that cannot be read). Each was
    // logged with "ERROR: ".
    int32_t GetReadErrorCount() const { return m_ReadErrors; }
    // How many tile records the "TileData" runs read so far filled.
    int32_t GetTilesWritten() const { return m_TilesWritten; }

    // --- writing -----------------------------------------------------------------
    // Saves into folder (or, when null or empty, the user folder's "Maps" or,
    // for a tactical image, "Maps/TacticalMaps", made when missing) under
    // fileName or else the display name, made a safe file name with ".xml".
    // 1 when the map file was written; 0 otherwise (an existing file without
    // overwrite, no usable name, a folder that cannot be made, a failed write).
    int SaveMapToFolder(int overwrite, const char* fileName, const char* folder);

    // --- dimensions and tiles ------------------------------------------------------
    // Stores the six values and sizes the tile list to width x height starting
    // tile records (records already there stay). A size beyond the limits
    // above leaves the tile list empty.
    void SetDimensions(int32_t tileWidth, int32_t tileHeight, int32_t sectorWidth, int32_t sectorHeight,
                       int32_t sectorTileWidth, int32_t sectorTileHeight);
    int32_t GetTileWidth() const { return m_TileWidth; }
    int32_t GetTileHeight() const { return m_TileHeight; }
    int32_t GetSectorWidth() const { return m_SectorWidth; }
    int32_t GetSectorHeight() const { return m_SectorHeight; }
    int32_t GetSectorTileWidth() const { return m_SectorTileWidth; }
    int32_t GetSectorTileHeight() const { return m_SectorTileHeight; }
    // 0 (out untouched) outside the map or the tile list.
    int GetTileRecord(int32_t x, int32_t y, SMapFileTile& tile) const;
    // 0 (nothing changed) outside the map or the tile list.
    int SetTileRecord(int32_t x, int32_t y, const SMapFileTile& tile);
    const std::vector<SMapFileTile>& GetTiles() const { return m_Tiles; }

    // The terrain name table: terrain index -> terrain type internal name.
    void SetTerrainName(int32_t index, const std::string& name) { m_TerrainNames[index] = name; }
    const std::map<int32_t, std::string>& GetTerrainNames() const { return m_TerrainNames; }

    // --- scalar values -----------------------------------------------------------
    const std::string& GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const std::string& name) { m_DisplayName = name; }
    int32_t GetEditorFlag() const { return m_EditorFlag; }
    void SetEditorFlag(int32_t flag) { m_EditorFlag = flag; }
    int32_t IsTactical() const { return m_Tactical; }
    void SetTactical(int32_t tactical) { m_Tactical = tactical; }
    int32_t GetSpecialMap() const { return m_SpecialMap; }
    void SetSpecialMap(int32_t value) { m_SpecialMap = value; }
    int32_t GetRandomizeStartLocations() const { return m_RandomizeStartLocations; }
    void SetRandomizeStartLocations(int32_t value) { m_RandomizeStartLocations = value; }
    // The live map's tile (offsetX + x, offsetY + y) receives the image's
    // tile (x, y) when it lies inside the target size.
    void SetApplyWindow(int32_t targetWidth, int32_t targetHeight, int32_t offsetX, int32_t offsetY);
    void GetApplyWindow(int32_t& targetWidth, int32_t& targetHeight, int32_t& offsetX, int32_t& offsetY) const;

    // --- getters by index: 0 and outputs untouched past the list's end ------------
    int GetStartLocation(size_t index, int32_t& x, int32_t& y, int32_t& player) const;
    // Points answer the whole parts (towards zero) of their coordinates.
    int GetRandomStartLocation(size_t index, int32_t& x, int32_t& y) const;
    int GetAttackerStart(size_t index, int32_t& x, int32_t& y) const;
    int GetDefenderStart(size_t index, int32_t& x, int32_t& y) const;
    int GetRandomResource(size_t index, int32_t& x, int32_t& y) const;
    int GetEscapeTile(size_t index, int32_t& x, int32_t& y) const;
    int GetRandomGoodieHut(size_t index, int32_t& x, int32_t& y, int32_t& value, int32_t& level) const;
    int GetBlockedTile(size_t index, int32_t& x, int32_t& y, int32_t& type) const;
    int GetTileMod(size_t index, int32_t& x, int32_t& y, int32_t& kind) const;
    int GetNPCSpawn(size_t index, int32_t& x, int32_t& y, std::string& name, int32_t& flag, int32_t& spawnRating,
                    int32_t& value6, int32_t& value7, int32_t& value8) const;
    int GetQuestSpawn(size_t index, int32_t& x, int32_t& y, std::string& questName, int32_t& flag,
                      int32_t& level) const;
    int GetCreatureSpawn(size_t index, int32_t& x, int32_t& y, std::string& name, int32_t& flag,
                         int32_t& spawnRating, int32_t& value6, int32_t& value7, int32_t& value8,
                         int32_t& value9, std::string& secondName) const;
    int GetMinorFaction(size_t index, int32_t& x, int32_t& y, std::string& name) const;
    int GetWildlandsPlacement(size_t index, int32_t& x, int32_t& y, std::string& typeName,
                              int32_t& rotation) const;
    int GetForest(size_t index, SMapFileForest& forest) const;
    int GetSwampForest(size_t index, SMapFileForest& forest) const;
    int GetMapObject(size_t index, SMapFileObject& object) const;

    // --- searches and adders -------------------------------------------------------
    // Index of the first start location of the player, else -1.
    int32_t FindStartLocationOfPlayer(int32_t player) const;
    // Moves the player's start location, or adds one: a player has at most
    // one start location through this call.
    void SetStartLocation(int32_t x, int32_t y, int32_t player);
    // Compared as floats, exactly.
    bool HasRandomStartLocation(int32_t x, int32_t y) const;
    // Nothing when the point is there already.
    void AddRandomStartLocation(int32_t x, int32_t y);
    // The adders below append without any check.
    void AddAttackerStart(int32_t x, int32_t y);
    void AddDefenderStart(int32_t x, int32_t y);
    void AddRandomResource(int32_t x, int32_t y);
    void AddEscapeTile(int32_t x, int32_t y);
    void AddBlockedTile(int32_t x, int32_t y, int32_t type);
    void AddTileMod(int32_t x, int32_t y, int32_t kind);
    void AddRandomGoodieHut(int32_t x, int32_t y, int32_t value, int32_t level);
    void AddForest(const SMapFileForest& forest) { m_Forests.push_back(forest); }
    void AddSwampForest(const SMapFileForest& forest) { m_SwampForests.push_back(forest); }
    void AddRiverTile(const SMapFileRiverTile& river) { m_RiverTiles.push_back(river); }
    void AddMapObject(const SMapFileObject& object) { m_MapObjects.push_back(object); }
    // A record with a name is a city.
    void AddImprovement(const SMapFileImprovement& improvement);
    // A map object record of the "WildlandsTile" kind whose owner value holds
    // the rotation in degrees.
    void AddWildlandsPlacement(int32_t x, int32_t y, const std::string& typeName, int32_t rotation);
    void AddNPCSpawn(const SMapFileNPCSpawn& spawn) { m_NPCSpawns.push_back(spawn); }
    void AddQuestSpawn(const SMapFileQuestSpawn& spawn) { m_QuestSpawns.push_back(spawn); }
    void AddCreatureSpawn(const SMapFileCreatureSpawn& spawn) { m_CreatureSpawns.push_back(spawn); }
    void AddMinorFaction(const SMapFileMinorFaction& faction) { m_MinorFactions.push_back(faction); }
    void AddTriggerTile(const SMapFileTriggerTile& tile) { m_TriggerTiles.push_back(tile); }
    // One river tile record for every point of every river of the live map
    // whose tile has river data: the point's whole coordinates, the tile's
    // river id and its four side values.
    void AddRiversFromMap(const CMapData& map);

    // --- applying to and capturing from the world (MapImageApply.cpp, MapImageCapture.cpp)
    // Applies the image to the world's grid: clears the world map's tiles
    // (world maps only), then, when the mapper's map is at least the
    // image's size, the terrain, forests, rivers, map objects, spawns,
    // triggers, blocked tiles, escape tiles, minor factions and battle start
    // points. terrainOnly skips the clearing of other objects and the object
    // lists; tactical places objects on the tactical map, skips clearing,
    // enables escape tiles and leaves out shards, dungeons and hoards. The
    // trigger and restriction lists are handed over and emptied. 0 when the
    // mapper or grid is null or no world exists; otherwise 1 (also when the
    // map is smaller than the image).
    int ApplyToMapData(CSectorMapper* mapper, CMapData* grid, int terrainOnly, int tactical);
    // Fills the image from the live world: dimensions from the mapper, the
    // terrain name table, every tile, forests and swamps, rivers and, unless
    // terrainOnly, the world's objects. 0 when the mapper or grid is null or
    // no world exists, else 1.
    int CaptureFromWorld(CSectorMapper* mapper, CMapData* grid, int terrainOnly);
    // The editor's adders: a record from the arguments (starting values for
    // the rest). The forest adders and AddMapObject add nothing outside the
    // image's tile grid.
    void AddForest(int32_t x, int32_t y, const std::string& name, const std::string& typeName, int32_t value,
                   float floatValue);
    void AddSwampForest(int32_t x, int32_t y, const std::string& name, const std::string& typeName, int32_t value,
                        float floatValue);
    void AddMapObject(int32_t x, int32_t y, int32_t kind, int32_t owner, const std::string& name,
                      const std::string& typeName, int32_t extra1, int32_t extra2, int32_t extra3, int32_t extra4,
                      float floatValue, int32_t extra6);
    void AddQuestSpawn(int32_t x, int32_t y, const std::string& questName, int32_t flag, int32_t level);
    void AddMinorFaction(int32_t x, int32_t y, const std::string& name);
    // A flag outside 0..1 is stored as 0.
    void AddNPCSpawn(int32_t x, int32_t y, const std::string& name, int32_t flag, int32_t spawnRating,
                     int32_t value6, int32_t value7, int32_t value8);
    void AddCreatureSpawn(int32_t x, int32_t y, const std::string& name, int32_t flag, int32_t spawnRating,
                          int32_t value6, int32_t value7, int32_t value8, int32_t value9,
                          const std::string& secondName);
    // To the city list when the record has a name, else the improvements.
    void AddImprovementRecord(const SMapFileImprovement& record) { AddImprovement(record); }
    // Whether the position plus the offset lies in the target size.
    bool IsInApplyWindow(int32_t x, int32_t y) const;

    // --- the lists, for the writer, the apply step and the editor ---------------------
    const std::vector<SMapFileStartLocation>& GetStartLocations() const { return m_StartLocations; }
    const std::vector<SMapFilePoint>& GetRandomStartPoints() const { return m_RandomStartPoints; }
    const std::vector<SMapFilePoint>& GetAttackerStarts() const { return m_AttackerStarts; }
    const std::vector<SMapFilePoint>& GetDefenderStarts() const { return m_DefenderStarts; }
    const std::vector<SMapFilePoint>& GetRandomResources() const { return m_RandomResources; }
    const std::vector<SMapFilePoint>& GetEscapePoints() const { return m_EscapePoints; }
    const std::vector<SMapFileGoodieHut>& GetRandomGoodieHuts() const { return m_RandomGoodieHuts; }
    const std::vector<SMapFileTileValue>& GetBlockedTiles() const { return m_BlockedTiles; }
    const std::vector<SMapFileTileValue>& GetTileMods() const { return m_TileMods; }
    const std::vector<SMapFileForest>& GetForests() const { return m_Forests; }
    const std::vector<SMapFileForest>& GetSwampForests() const { return m_SwampForests; }
    const std::vector<SMapFileRiverTile>& GetRiverTiles() const { return m_RiverTiles; }
    const std::vector<SMapFileObject>& GetMapObjects() const { return m_MapObjects; }
    const std::vector<SMapFileImprovement>& GetImprovements() const { return m_Improvements; }
    const std::vector<SMapFileImprovement>& GetCities() const { return m_Cities; }
    const std::vector<SMapFileObject>& GetWildlandsPlacements() const { return m_WildlandsPlacements; }
    const std::vector<SMapFileNPCSpawn>& GetNPCSpawns() const { return m_NPCSpawns; }
    const std::vector<SMapFileQuestSpawn>& GetQuestSpawns() const { return m_QuestSpawns; }
    const std::vector<SMapFileCreatureSpawn>& GetCreatureSpawns() const { return m_CreatureSpawns; }
    const std::vector<SMapFileMinorFaction>& GetMinorFactions() const { return m_MinorFactions; }
    const std::vector<SMapFileTriggerTile>& GetTriggerTiles() const { return m_TriggerTiles; }

    // --- triggers and restrictions ------------------------------------------------------
    // Borrowed; the image holds a reference on each.
    const std::vector<SmartPtr<CGameTrigger>>& GetTriggers() const { return m_Triggers; }
    const std::vector<SmartPtr<CGameRestriction>>& GetRestrictions() const { return m_Restrictions; }
    // Drop the image's references and empty the list (the hand-over to the
    // trigger manager, and the destructor).
    void ReleaseTriggers() { m_Triggers.clear(); }
    void ReleaseRestrictions() { m_Restrictions.clear(); }

private:
    // Per element of the map file (MapSaverReading.cpp).
    int ReadTileData(const char* text);
    int SetDimensionValue(int32_t& field, const char* element, const char* text);
    void ReportReadError() { ++m_ReadErrors; }

    std::string m_DisplayName;
    int32_t m_TileWidth = 0;
    int32_t m_TileHeight = 0;
    int32_t m_SectorWidth = 0;
    int32_t m_SectorHeight = 0;
    int32_t m_SectorTileWidth = 0;
    int32_t m_SectorTileHeight = 0;
    int32_t m_TilesWritten = 0;                 // tile records the "TileData" runs filled
    std::vector<SMapFileTile> m_Tiles;          // width x height once sized, row order
    std::vector<SMapFileForest> m_Forests;
    std::vector<SMapFileForest> m_SwampForests;
    std::vector<SMapFileRiverTile> m_RiverTiles;
    std::vector<SMapFileObject> m_MapObjects;
    std::vector<SMapFileNPCSpawn> m_NPCSpawns;
    std::vector<SMapFileQuestSpawn> m_QuestSpawns;
    std::vector<SMapFileCreatureSpawn> m_CreatureSpawns;
    std::vector<SMapFileTileValue> m_BlockedTiles;
    std::vector<SMapFilePoint> m_EscapePoints;
    std::vector<SMapFileTileValue> m_TileMods;
    std::vector<SMapFileImprovement> m_Improvements;
    std::vector<SMapFileImprovement> m_Cities;
    std::vector<SMapFileObject> m_WildlandsPlacements;
    std::map<int32_t, std::string> m_TerrainNames;
    std::vector<SMapFileStartLocation> m_StartLocations;
    std::vector<SMapFilePoint> m_RandomStartPoints;
    std::vector<SMapFilePoint> m_AttackerStarts;
    std::vector<SMapFilePoint> m_DefenderStarts;
    std::vector<SMapFilePoint> m_RandomResources;
    std::vector<SMapFileGoodieHut> m_RandomGoodieHuts;
    std::vector<SMapFileMinorFaction> m_MinorFactions;
    std::vector<SmartPtr<CGameTrigger>> m_Triggers;
    std::vector<SMapFileTriggerTile> m_TriggerTiles;
    std::vector<SmartPtr<CGameRestriction>> m_Restrictions;
    int32_t m_EditorFlag = 0;
    int32_t m_Tactical = 0;
    int32_t m_SpecialMap = 0;
    int32_t m_RandomizeStartLocations = 1;
    int32_t m_ApplyWindow[4] = {0, 0, 0, 0};    // target width, target height, offset x, offset y
    int32_t m_NextTriggerID = 0;                // no trigger manager hands out ids to an image
    int32_t m_NextRestrictionID = 0;
    int32_t m_ReadErrors = 0;
};

// The process-wide index of the 34 map file element names (exact, letter
// case counts) to their positions 0..33. Built once; later calls do nothing.
// Called while the definition type registry is set up.
void BuildMapFileTagIndex();
// The element's position in the index, or -1.
int32_t GetMapFileTagIndex(const char* name);
