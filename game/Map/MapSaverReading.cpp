// Reading a map file and its trigger file into the map image.
#include "game/Map/MapSaver.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/GenericXMLWalker.h"
#include "engine/Data/XMLTextCoding.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFileFormat.h"
#include "game/Triggers/GameTriggerResult.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

// A map image is applied to a map grid: it may be no larger than a grid.
static_assert(CMapSaver::MAX_TILE_SIDE == int32_t(CMapData::MAX_SIDE_TILES));
// The side limit does not bound the area by itself, so the tile count is tied to the grid too.
// SetDimensionValue tests a new size against both limits.
static_assert(CMapSaver::MAX_TILES == int32_t(CMapData::MAX_TILES));

namespace
{
// Positions in the tag index; the table below is in the same order.
enum EMapFileTag : int32_t
{
    // Numbering starts at 0 and rises by one, which lets a tag serve directly as an array position
    // and leaves -1 free to mean an unknown name.
    MAP_FILE_TAG_DISPLAY_NAME,
    MAP_FILE_TAG_MAP_TILE_WIDTH,
    MAP_FILE_TAG_MAP_TILE_HEIGHT,
    MAP_FILE_TAG_MAP_SECTOR_WIDTH,
    MAP_FILE_TAG_MAP_SECTOR_HEIGHT,
    MAP_FILE_TAG_SECTOR_TILE_WIDTH,
    MAP_FILE_TAG_SECTOR_TILE_HEIGHT,
    MAP_FILE_TAG_TILE_DATA,
    MAP_FILE_TAG_FOREST_DATA,
    MAP_FILE_TAG_RIVER_TILE_DATA,
    MAP_FILE_TAG_MAP_OBJECT_DATA,
    MAP_FILE_TAG_START_LOC,
    MAP_FILE_TAG_RAND_START_LOC,
    MAP_FILE_TAG_ATTACKER_START,
    MAP_FILE_TAG_DEFENDER_START,
    MAP_FILE_TAG_PLAYER_STARTING_PT,
    MAP_FILE_TAG_RAND_STARTING_PT,
    MAP_FILE_TAG_NPC_SPAWN,
    MAP_FILE_TAG_QUEST_SPAWN,
    MAP_FILE_TAG_CREATURE_SPAWN,
    MAP_FILE_TAG_IMPROVEMENT,
    MAP_FILE_TAG_RANDOM_RESOURCE,
    MAP_FILE_TAG_RANDOM_GOODIE_HUT,
    MAP_FILE_TAG_BLOCKED_TILE,
    MAP_FILE_TAG_ESCAPE_TILE,
    MAP_FILE_TAG_MINOR_FACTION,
    MAP_FILE_TAG_TILE_MOD,
    MAP_FILE_TAG_TERRAIN_TYPE_INFO,
    MAP_FILE_TAG_TRIGGER_TILE,
    MAP_FILE_TAG_SPECIAL_MAP,
    MAP_FILE_TAG_RANDOMIZE_START_LOCATIONS,
    MAP_FILE_TAG_WILDLANDS_PLACEMENT_TILE,
    MAP_FILE_TAG_SWAMP_FOREST_DATA,
    MAP_FILE_TAG_MAP_VERSION,
    // Must stay last, because it sizes the name table. A tag added above without a matching name
    // would leave a null pointer at the table's end, and MapFileTagIndex would then build a
    // std::string from null.
    MAP_FILE_TAG_COUNT
};

const char* const MAP_FILE_TAG_NAMES[MAP_FILE_TAG_COUNT] = {
    "DisplayName",       "MapTileWidth",     "MapTileHeight",          "MapSectorWidth",
    "MapSectorHeight",   "SectorTileWidth",  "SectorTileHeight",       "TileData",
    "ForestData",        "RiverTileData",    "MapObjectData",          "StartLoc",
    "RandStartLoc",      "AttackerStart",    "DefenderStart",          "PlayerStartingPT",
    "RandStartingPT",    "NPCSpawn",         "QuestSpawn",             "CreatureSpawn",
    "Improvement",       "RandomResource",   "RandomGoodieHut",        "BlockedTile",
    "EscapeTile",        "MinorFaction",     "TileMod",                "TerrainTypeInfo",
    "TriggerTile",       "SpecialMap",       "RandomizeStartLocations", "WildlandsPlacementTile",
    "SwampForestData",   "MapVersion",
};

// Built on first use; the function-local static makes the one build safe
// even if two loading threads reach it at once.
const std::map<std::string, int32_t>& MapFileTagIndex()
{
    // Inverts the name table, so position 7, "TileData", becomes the entry "TileData" -> 7. The
    // map is const once built, so later lookups share it without locking.
    static const std::map<std::string, int32_t> index = [] {
        std::map<std::string, int32_t> built;
        for (int32_t i = 0; i < MAP_FILE_TAG_COUNT; ++i) {
            built.emplace(MAP_FILE_TAG_NAMES[i], i);
        }
        return built;
    }();
    return index;
}

SMapFilePoint ReadPoint(const char* text)
{
    SMapFilePoint point;
    ParsePoint(text, point);
    return point;
}

// A trigger's only elements with content of their own are its results: one
// whose tag is no result kind would be dropped without a word by the walk,
// and the scenario would run without it.
void WarnUnknownTriggerResults(const char* path, const pugi::xml_node& trigger)
{
    for (const pugi::xml_node& child : trigger.children()) {
        // A plain field holds text, so its first child is not an element and it is passed over, as
        // is an empty element. In <A>5</A> nothing is checked, while in <B><C>5</C></B> the tag B
        // is looked up as a result kind.
        if (child.type() != pugi::node_element || child.first_child().type() != pugi::node_element) {
            continue;
        }
        // Only -2 counts as unknown here; other return values pass without a warning.
        if (FindTriggerResultKind(child.name()) == -2) {
            EchoDebugMessage("WARNING: CMapSaver: trigger file '%s': trigger '%s' has the element '%s', which is no "
                             "result kind; skipped",
                             path, trigger.attribute("InternalName").value(), child.name());
        }
    }
}
} // namespace

// Forces the build of the index ahead of the first lookup. Calling it again does nothing more, and
// lookups work without it because they build the index themselves.
void BuildMapFileTagIndex()
{
    MapFileTagIndex();
}

// Matching is exact and case-sensitive: "TileData" gives 7, "tiledata" gives -1. The null test is
// needed because the lookup turns the name into a std::string.
int32_t GetMapFileTagIndex(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    const std::map<std::string, int32_t>& index = MapFileTagIndex();
    const auto found = index.find(name);
    return found != index.end() ? found->second : -1;
}

// Takes one element of the map file as name and text, and either sets a scalar or appends a
// record, so repeated list elements accumulate in file order. Returns 1 when the element was taken
// and 0 when it was refused or only partly used, as with a tile run that is too long.
int CMapSaver::SetField(const char* name, const char* value)
{
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    const int32_t tag = GetMapFileTagIndex(name);
    if (tag < 0) {
        EchoDebugMessage("WARNING: CMapSaver: unknown map file element '%s' skipped", name);
        return 0;
    }
    // An absent value is treated as empty text, since assigning a null pointer to the display name
    // would be undefined behaviour.
    if (value == nullptr) {
        value = "";
    }
    switch (tag) {
        case MAP_FILE_TAG_DISPLAY_NAME:
            m_DisplayName = value;
            return 1;
        case MAP_FILE_TAG_MAP_TILE_WIDTH:
            // The two tile sides go through a checked setter because they decide how large the
            // tile list becomes; the sector values below are stored as parsed.
            return SetDimensionValue(m_TileWidth, name, value);
        case MAP_FILE_TAG_MAP_TILE_HEIGHT:
            return SetDimensionValue(m_TileHeight, name, value);
        case MAP_FILE_TAG_MAP_SECTOR_WIDTH:
            m_SectorWidth = ParseDataInt32(value);
            return 1;
        case MAP_FILE_TAG_MAP_SECTOR_HEIGHT:
            m_SectorHeight = ParseDataInt32(value);
            return 1;
        case MAP_FILE_TAG_SECTOR_TILE_WIDTH:
            m_SectorTileWidth = ParseDataInt32(value);
            return 1;
        case MAP_FILE_TAG_SECTOR_TILE_HEIGHT:
            m_SectorTileHeight = ParseDataInt32(value);
            return 1;
        case MAP_FILE_TAG_TILE_DATA:
            return ReadTileData(value);
        case MAP_FILE_TAG_FOREST_DATA:
            // The record is appended first and then parsed in place, so one element adds one
            // record whatever its text holds. The parser's outcome is not consulted.
            m_Forests.emplace_back();
            ParseForest(value, m_Forests.back());
            return 1;
        case MAP_FILE_TAG_SWAMP_FOREST_DATA:
            m_SwampForests.emplace_back();
            ParseForest(value, m_SwampForests.back());
            return 1;
        case MAP_FILE_TAG_RIVER_TILE_DATA:
            m_RiverTiles.emplace_back();
            ParseRiverTile(value, m_RiverTiles.back());
            return 1;
        case MAP_FILE_TAG_MAP_OBJECT_DATA:
            m_MapObjects.emplace_back();
            ParseMapObject(value, m_MapObjects.back());
            return 1;
        case MAP_FILE_TAG_START_LOC: {
            SMapFileStartLocation start;
            ParseStartLocation(value, start);
            m_StartLocations.push_back(start);
            return 1;
        }
        case MAP_FILE_TAG_PLAYER_STARTING_PT:
        case MAP_FILE_TAG_RAND_STARTING_PT: {
            // Older maps: players are numbered in file order.
            SMapFileStartLocation start;
            ParseStartLocation(value, start);
            // The number is the list size before the push, and it replaces whatever the parser
            // stored. After two stored starts the next one becomes player 2. StartLoc entries
            // share this list and so count towards the number.
            start.player = int32_t(m_StartLocations.size());
            m_StartLocations.push_back(start);
            return 1;
        }
        case MAP_FILE_TAG_RAND_START_LOC:
            m_RandomStartPoints.push_back(ReadPoint(value));
            return 1;
        case MAP_FILE_TAG_ATTACKER_START:
            m_AttackerStarts.push_back(ReadPoint(value));
            return 1;
        case MAP_FILE_TAG_DEFENDER_START:
            m_DefenderStarts.push_back(ReadPoint(value));
            return 1;
        case MAP_FILE_TAG_RANDOM_RESOURCE:
            m_RandomResources.push_back(ReadPoint(value));
            return 1;
        case MAP_FILE_TAG_ESCAPE_TILE:
            m_EscapePoints.push_back(ReadPoint(value));
            return 1;
        case MAP_FILE_TAG_NPC_SPAWN:
            m_NPCSpawns.emplace_back();
            ParseNPCSpawn(value, m_NPCSpawns.back());
            return 1;
        case MAP_FILE_TAG_QUEST_SPAWN:
            m_QuestSpawns.emplace_back();
            ParseQuestSpawn(value, m_QuestSpawns.back());
            return 1;
        case MAP_FILE_TAG_CREATURE_SPAWN:
            m_CreatureSpawns.emplace_back();
            ParseCreatureSpawn(value, m_CreatureSpawns.back());
            return 1;
        case MAP_FILE_TAG_IMPROVEMENT: {
            SMapFileImprovement improvement;
            // Unlike the other list records, an improvement that fails to parse is not stored, and
            // the caller gets 0.
            if (!ParseImprovement(value, improvement)) {
                return 0;
            }
            AddImprovement(improvement);
            return 1;
        }
        case MAP_FILE_TAG_RANDOM_GOODIE_HUT: {
            SMapFileGoodieHut hut;
            ParseGoodieHut(value, hut);
            m_RandomGoodieHuts.push_back(hut);
            return 1;
        }
        case MAP_FILE_TAG_BLOCKED_TILE: {
            // BlockedTile and TileMod share one parser but start from different records: the third
            // value begins at 0 here and at -1 for a TileMod.
            SMapFileTileValue blocked{-1, -1, 0};
            ParseTileValue(value, blocked);
            m_BlockedTiles.push_back(blocked);
            return 1;
        }
        case MAP_FILE_TAG_TILE_MOD: {
            SMapFileTileValue mod{-1, -1, -1};
            ParseTileValue(value, mod);
            m_TileMods.push_back(mod);
            return 1;
        }
        case MAP_FILE_TAG_MINOR_FACTION: {
            SMapFileMinorFaction faction{0, 0, std::string()};
            ParseMinorFaction(value, faction);
            m_MinorFactions.push_back(faction);
            return 1;
        }
        case MAP_FILE_TAG_TERRAIN_TYPE_INFO: {
            SMapFileTerrainName entry;
            ParseTerrainName(value, entry);
            // The index is the key, so a repeated index replaces the earlier name instead of
            // adding a second entry.
            m_TerrainNames[entry.index] = entry.name;
            return 1;
        }
        case MAP_FILE_TAG_TRIGGER_TILE: {
            SMapFileTriggerTile tile;
            ParseTriggerTile(value, tile);
            m_TriggerTiles.push_back(tile);
            return 1;
        }
        case MAP_FILE_TAG_SPECIAL_MAP:
            m_SpecialMap = ParseDataInt32(value);
            return 1;
        case MAP_FILE_TAG_RANDOMIZE_START_LOCATIONS:
            m_RandomizeStartLocations = ParseDataInt32(value);
            return 1;
        case MAP_FILE_TAG_WILDLANDS_PLACEMENT_TILE: {
            SMapFileObject placement;
            ParseWildlandsPlacement(value, placement);
            m_WildlandsPlacements.push_back(placement);
            return 1;
        }
        case MAP_FILE_TAG_MAP_VERSION:
            // The version is accepted without being stored; having a tag of its own keeps it from
            // being logged as an unknown element.
            return 1;
        default:
            return 0;
    }
}

// Serves both sides through a reference to the member being set. All tests run before the
// assignment, so a refused value leaves the old size in place, and each refusal is logged and
// reported as a read error.
int CMapSaver::SetDimensionValue(int32_t& field, const char* element, const char* text)
{
    const int32_t value = ParseDataInt32(text);
    if (value < 1 || value > MAX_TILE_SIDE) {
        EchoDebugMessage("ERROR: CMapSaver: %s %d is out of range (1..%d)", element, value, MAX_TILE_SIDE);
        ReportReadError();
        return 0;
    }
    // The address of the field tells which side is new, so the area combines the new value with
    // the stored other side. If that other side is still 0 the area is 0 and passes, and the limit
    // takes effect when the second side arrives.
    const int32_t area = &field == &m_TileWidth ? value * m_TileHeight : m_TileWidth * value;
    if (area > MAX_TILES) {
        EchoDebugMessage("ERROR: CMapSaver: %s %d makes the map larger than %d tiles", element, value, MAX_TILES);
        ReportReadError();
        return 0;
    }
    // The tile list is laid out by the size it was made with; a size given
    // after the tiles would misplace every one of them.
    if (!m_Tiles.empty() && value != field) {
        EchoDebugMessage("ERROR: CMapSaver: %s %d comes after the tile data of a %d x %d map; ignored", element,
                         value, m_TileWidth, m_TileHeight);
        ReportReadError();
        return 0;
    }
    field = value;
    return 1;
}

// Tiles arrive as runs: one record and a repeat count, written from where the last run ended. On a
// 4 x 3 map, 12 tiles, a run of 5 leaves room for 7; a following run of 10 writes 7, drops 3,
// reports the error and returns 0.
int CMapSaver::ReadTileData(const char* text)
{
    // The list is made at the first run, when both sides must be known. From then on its being
    // non-empty is what stops SetDimensionValue from changing the size.
    if (m_Tiles.empty()) {
        if (!IsValidSize(m_TileWidth, m_TileHeight)) {
            EchoDebugMessage("ERROR: CMapSaver: TileData '%s' comes before a valid map size (%d x %d); ignored",
                             text, m_TileWidth, m_TileHeight);
            ReportReadError();
            return 0;
        }
        // The whole map is filled with default records up front, so tiles that no run reaches
        // still have a valid entry.
        m_Tiles.assign(size_t(m_TileWidth) * size_t(m_TileHeight), SMapFileTile());
    }
    SMapFileTileRun run;
    ParseTileRun(text, run);
    // Has to be tested before the cast to size_t below, where -1 would turn into a huge count. A
    // count of 0 is allowed and writes nothing.
    if (run.count < 0) {
        EchoDebugMessage("ERROR: CMapSaver: TileData '%s' has a negative run count; ignored", text);
        ReportReadError();
        return 0;
    }
    // m_TilesWritten is the position of the next free tile. It must not exceed the list size, or
    // this unsigned subtraction would wrap; clipping the count to the room keeps that true.
    const size_t room = m_Tiles.size() - size_t(m_TilesWritten);
    size_t count = size_t(run.count);
    int result = 1;
    if (count > room) {
        EchoDebugMessage("ERROR: CMapSaver: TileData '%s' runs past the %d x %d map by %zu tiles; they are dropped",
                         text, m_TileWidth, m_TileHeight, count - room);
        ReportReadError();
        count = room;
        result = 0;
    }
    std::fill_n(m_Tiles.begin() + m_TilesWritten, count, run.tile);
    m_TilesWritten += int32_t(count);
    return result;
}

// A missing file is an ordinary case and returns 0 without a message, while a file that exists but
// cannot be read is logged and reported as a read error.
int CMapSaver::ReadTriggerFile(const char* path)
{
    if (path == nullptr || *path == '\0') {
        return 0;
    }
    std::error_code error;
    // The overload taking an error code does not throw for file system errors; it answers false,
    // so a path that cannot be examined is treated like a missing file.
    if (!std::filesystem::exists(path, error)) {
        return 0;
    }
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
    if (FAILED(ReadWholeFile(path, bytes, length))) {
        EchoDebugMessage("ERROR: CMapSaver: trigger file '%s' exists but cannot be read", path);
        ReportReadError();
        return 0;
    }
    // The view only borrows the buffer, which is freed when this function returns.
    return ReadTriggerBytes(std::string_view(bytes.get(), length), path);
}

// Turns each named child of the root into an object of this map. A parse failure or a wrong root
// returns 0 before any child is added; after that, unusable elements are skipped one by one and
// the result is still 1.
int CMapSaver::ReadTriggerBytes(std::string_view bytes, const char* path)
{
    if (path == nullptr) {
        // The path is used only to label messages here, so a null one becomes empty text for the
        // %s arguments.
        path = "";
    }
    std::string text = DecodeXMLFileBytes(bytes);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = ParseDefinitionXML(document, text);
    if (!parsed) {
        EchoDebugMessage("ERROR: CMapSaver: trigger file '%s' cannot be parsed (%s at byte %td)", path,
                         parsed.description(), parsed.offset);
        ReportReadError();
        return 0;
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "OrvaneMapTriggerData") != 0) {
        EchoDebugMessage("ERROR: CMapSaver: trigger file '%s' has the root '%s', not OrvaneMapTriggerData", path,
                         root.name());
        ReportReadError();
        return 0;
    }
    for (const pugi::xml_node& element : root.children()) {
        // Comments and stray text between the elements are also children in pugixml, and they are
        // passed over without a warning.
        if (element.type() != pugi::node_element) {
            continue;
        }
        // pugixml returns an empty string for a missing attribute, so a missing name and an empty
        // one take the same path: no object is created and the warning below is logged.
        const char* name = element.attribute("InternalName").value();
        SmartPtr<CDataDefObject> child;
        if (*name != '\0') {
            child.Attach(CreateChild(element.name(), name));
        }
        if (!child) {
            EchoDebugMessage("WARNING: CMapSaver: trigger file '%s': element '%s' named '%s' is no trigger or "
                             "restriction with a name; skipped",
                             path, element.name(), name);
            continue;
        }
        AddChild(child.Get());
        // Only triggers hold results, so other children, such as restrictions, skip the check. It
        // only logs; the walk below still runs on the whole element.
        if (dynamic_cast<CGameTrigger*>(child.Get()) != nullptr) {
            WarnUnknownTriggerResults(path, element);
        }
        // The element's fields and results go to the object as the
        // definition reader hands them out; its own attributes (the name)
        // stay those of the map file.
        static const std::string TRIGGER_FILE_SOURCE;
        CGenericXMLWalker walker(child.Get(), nullptr, TRIGGER_FILE_SOURCE, 0);
        walker.Walk(element);
    }
    return 1;
}
