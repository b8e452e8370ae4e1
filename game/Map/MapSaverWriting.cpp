// Writing the map image as a map file and its trigger file.
#include "game/Map/MapSaver.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Map/MapFileFormat.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapFolders.h"
#include "game/Map/SavedMapRegistrar.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

namespace
{
// The index is an object's kind, so reordering this list puts the wrong headings over objects.
// WriteXML checks the range before it reads an entry, and an object whose kind lies beyond the
// list is still written, just without a heading.
const char* const MAP_OBJECT_COMMENTS[] = {
    "SHARDS", "DUNGEON87S", "GOODIES", "RESOURCES", "WORLD PROPS", "MONSTER LAIRS", "NPC CAMPS",
};

// Spawns are written block by block (16 x 16 tiles, then 8 x 8 within), so
// neighbouring spawns stay together in the file.
bool IsBeforeInBlockOrder(const SMapFileCreatureSpawn& a, const SMapFileCreatureSpawn& b)
{
    // The parts compare left to right, so blocks run down a column of y before x moves on. Tile
    // (9, 40) gives (0, 2, 1, 1, 9, 40) and comes before (20, 5), which gives (1, 0, 0, 0, 20, 5).
    // The unsigned casts turn a negative coordinate into a huge one, so with x = -1 a spawn sorts
    // to the end.
    const auto key = [](const SMapFileCreatureSpawn& spawn) {
        const uint32_t x = uint32_t(spawn.x);
        const uint32_t y = uint32_t(spawn.y);
        return std::make_tuple(x / 16, y / 16, (x % 16) / 8, (y % 16) / 8, x, y);
    };
    return key(a) < key(b);
}

// The comment before a section: always for the two terrain sections,
// otherwise only over a list that has records.
void AddSectionComment(CXMLFileCreator& writer, const char* title, bool hasRecords)
{
    if (hasRecords) {
        writer.AddComment(writer.GetRoot(), title, true, true);
    }
}

// Records go straight under the root in the order of the vector, one text element each. The
// heading is only an XML comment, so nothing but position ties a record to its section.
template <class Record, class Formatter>
void AddSection(CXMLFileCreator& writer, const char* title, const char* element, const std::vector<Record>& records,
                Formatter format)
{
    AddSectionComment(writer, title, !records.empty());
    for (const Record& record : records) {
        writer.AddTextElement(writer.GetRoot(), element, format(record));
    }
}

bool FileExists(const std::filesystem::path& path)
{
    // The overload with an error code does not throw for a failed query; such a query counts as no
    // file.
    std::error_code error;
    return std::filesystem::exists(path, error);
}
} // namespace

// Both documents are filled before either is saved, and the map file is saved first. E_FAIL means
// an empty path, an existing file that may not be replaced, or a failed map save; trouble with the
// trigger file is only logged.
HRESULT CMapSaver::WriteXML(const char* path, int overwrite)
{
    if (path == nullptr || *path == '\0') {
        EchoDebugMessage("ERROR: CMapSaver: no path to write the map '%s' to", m_DisplayName.c_str());
        return E_FAIL;
    }
    const std::filesystem::path mapPath(path);
    // The overwrite flag protects the map file alone. Once this test is passed, the trigger file
    // beside it is replaced or removed whatever the flag says.
    if (overwrite == 0 && FileExists(mapPath)) {
        EchoDebugMessage("WARNING: CMapSaver: map file '%s' exists and is kept", path);
        return E_FAIL;
    }

    CXMLFileCreator map("OrvaneMap", nullptr, nullptr, true, false);
    CXMLFileCreator triggers("OrvaneMapTriggerData", nullptr, nullptr, true, false);
    const pugi::xml_node top = map.GetRoot();
    const pugi::xml_node triggerTop = triggers.GetRoot();

    map.AddTextElement(top, "DisplayName", m_DisplayName);
    map.AddLongElement(top, "MapVersion", MAP_VERSION);
    map.AddLongElement(top, "MapTileWidth", m_TileWidth);
    map.AddLongElement(top, "MapTileHeight", m_TileHeight);
    map.AddLongElement(top, "MapSectorWidth", m_SectorWidth);
    map.AddLongElement(top, "MapSectorHeight", m_SectorHeight);
    map.AddLongElement(top, "SectorTileWidth", m_SectorTileWidth);
    map.AddLongElement(top, "SectorTileHeight", m_SectorTileHeight);
    map.AddLongElement(top, "SpecialMap", m_SpecialMap);
    map.AddLongElement(top, "RandomizeStartLocations", m_RandomizeStartLocations);

    AddSection(map, "WILDLANDS PLACEMENT TILES", "WildlandsPlacementTile", m_WildlandsPlacements,
               FormatWildlandsPlacement);
    AddSection(map, "ASSIGNED STARTING LOCATIONS", "StartLoc", m_StartLocations, FormatStartLocation);
    AddSection(map, "RANDOM STARTING LOCATIONS", "RandStartLoc", m_RandomStartPoints, FormatPoint);
    AddSection(map, "TACTICAL ATTACKER STARTING LOCATIONS", "AttackerStart", m_AttackerStarts, FormatPoint);
    AddSection(map, "TACTICAL DEFENDER STARTING LOCATIONS", "DefenderStart", m_DefenderStarts, FormatPoint);

    AddSectionComment(map, "TERRAIN TYPES", true);
    for (const auto& [index, name] : m_TerrainNames) {
        map.AddTextElement(top, "TerrainTypeInfo", FormatTerrainName({index, name}));
    }

    // Runs of equal tiles in row order, across the ends of rows; their counts
    // add up to the whole map, which the reader relies on.
    AddSectionComment(map, "TERRAIN TILE DATA", true);
    // Five tiles A A A B B become a run of 3 and a run of 2: end stops at 3, start moves there,
    // and the next run ends at 5. A run holds at least one tile, so the loop moves forward, and an
    // empty tile list writes nothing.
    for (size_t start = 0; start < m_Tiles.size();) {
        size_t end = start + 1;
        while (end < m_Tiles.size() && m_Tiles[end] == m_Tiles[start]) {
            ++end;
        }
        map.AddTextElement(top, "TileData", FormatTileRun({int32_t(end - start), m_Tiles[start]}));
        start = end;
    }

    AddSection(map, "TILE MODIFIERS", "TileMod", m_TileMods, FormatTileMod);
    AddSection(map, "FOREST DATA", "ForestData", m_Forests, FormatForest);
    AddSection(map, "SWAMP FOREST DATA", "SwampForestData", m_SwampForests, FormatForest);
    AddSection(map, "RIVER DATA", "RiverTileData", m_RiverTiles, FormatRiverTile);
    AddSection(map, "BLOCKED TILES", "BlockedTile", m_BlockedTiles, FormatBlockedTile);
    AddSection(map, "ESCAPE TILES", "EscapeTile", m_EscapePoints, FormatPoint);

    // The two files meet by internal name: the map file holds each trigger's
    // name and tiles, the trigger file its content.
    if (!m_Triggers.empty()) {
        map.AddComment(top, "GAME TRIGGERS", true, true);
        triggers.AddComment(triggerTop, "GAME TRIGGERS", true, true);
        for (const SmartPtr<CGameTrigger>& trigger : m_Triggers) {
            pugi::xml_node element = map.AddElement(top, trigger->GetElementTag());
            map.AddAttribute(element, nullptr, "InternalName", trigger->GetName());
            for (const CGameTrigger::Tile& tile : trigger->GetWorldTiles()) {
                map.AddTextElement(element, "WorldTile",
                                   std::to_string(tile.first) + "," + std::to_string(tile.second));
            }
            // The trigger fills in its own element in the second document. The tag must be the
            // same one used in the map document above, as both come from GetElementTag.
            trigger->WriteElementXML(triggers, triggers.AddElement(triggerTop, trigger->GetElementTag()));
        }
    }
    if (!m_Restrictions.empty()) {
        map.AddComment(top, "GAME RESTRICTIONS", true, true);
        triggers.AddComment(triggerTop, "GAME RESTRICTIONS", true, true);
        for (const SmartPtr<CGameRestriction>& restriction : m_Restrictions) {
            pugi::xml_node element = map.AddElement(top, restriction->GetElementTag());
            map.AddAttribute(element, nullptr, "InternalName", restriction->GetName());
            // Only a restriction that blocks tiles puts more than its name in the map file; for
            // other types the cast gives null and the element keeps just the InternalName
            // attribute.
            if (const auto* block = dynamic_cast<const CGameRestriction_BlockTiles*>(restriction.Get())) {
                block->WriteTilesXML(map, element);
            }
            restriction->WriteElementXML(triggers, triggers.AddElement(triggerTop, restriction->GetElementTag()));
        }
    }

    // Objects keep their stored order and a heading marks each change of kind, so a kind that
    // returns later gets its heading again: kinds 0, 0, 3, 0 give SHARDS, RESOURCES, SHARDS.
    int32_t previousKind = -1;
    bool first = true;
    for (const SMapFileObject& object : m_MapObjects) {
        if (first || object.kind != previousKind) {
            if (object.kind >= 0 && object.kind < int32_t(std::size(MAP_OBJECT_COMMENTS))) {
                map.AddComment(top, MAP_OBJECT_COMMENTS[object.kind], true, true);
            }
            // This is updated for a kind without a heading too, so kinds 2, 9, 2 write GOODIES
            // twice.
            previousKind = object.kind;
            first = false;
        }
        map.AddTextElement(top, "MapObjectData", FormatMapObject(object));
    }

    // Cities and improvements share the element name "Improvement" and the same formatter; in the
    // file only the heading comment parts the two lists.
    AddSection(map, "CITIES", "Improvement", m_Cities, FormatImprovement);
    AddSection(map, "IMPROVEMENTS", "Improvement", m_Improvements, FormatImprovement);
    AddSection(map, "NPCs", "NPCSpawn", m_NPCSpawns, FormatNPCSpawn);
    AddSection(map, "QUESTS", "QuestSpawn", m_QuestSpawns, FormatQuestSpawn);
    // Sorting a copy leaves the saver's own list in its order. The stable sort keeps spawns on the
    // same tile, whose keys are equal, in the order they were added.
    std::vector<SMapFileCreatureSpawn> creatures = m_CreatureSpawns;
    std::stable_sort(creatures.begin(), creatures.end(), IsBeforeInBlockOrder);
    AddSection(map, "CREATURES AND RUFFIANS", "CreatureSpawn", creatures, FormatCreatureSpawn);
    AddSection(map, "RANDOM RESOURCES", "RandomResource", m_RandomResources, FormatPoint);
    AddSection(map, "RANDOM GOODIE HUTS", "RandomGoodieHut", m_RandomGoodieHuts, FormatGoodieHut);
    AddSection(map, "MINOR FACTIONS", "MinorFaction", m_MinorFactions, FormatMinorFaction);

    // A failure here returns before the trigger file is touched.
    if (FAILED(map.Save(path, 1))) {
        EchoDebugMessage("ERROR: CMapSaver: map file '%s' could not be written", path);
        return E_FAIL;
    }

    // The trigger file always matches the map file just written: replaced
    // when the map has triggers or restrictions, removed when it has none,
    // so an old one is never read back with the new map.
    const std::filesystem::path triggerPath = GetMapTriggerFilePath(path);
    // The trigger root gains children above only when there are triggers or restrictions, headings
    // included, so a root without children means both lists were empty.
    if (triggers.GetRoot().first_child()) {
        if (FAILED(triggers.Save(triggerPath.string().c_str(), 1))) {
            EchoDebugMessage("WARNING: CMapSaver: trigger file '%s' could not be written; the map is saved "
                             "without its triggers",
                             triggerPath.string().c_str());
        }
    } else if (FileExists(triggerPath)) {
        std::error_code error;
        if (!std::filesystem::remove(triggerPath, error)) {
            EchoDebugMessage("WARNING: CMapSaver: old trigger file '%s' could not be removed (%s)",
                             triggerPath.string().c_str(), error.message().c_str());
        }
    }
    return S_OK;
}

// Returns 1 when the map file was written and 0 otherwise. The tactical subfolder applies only to
// the default place under the user folder; a folder given by the caller is used as it stands.
int CMapSaver::SaveMapToFolder(int overwrite, const char* fileName, const char* folder)
{
    std::filesystem::path target;
    if (folder != nullptr && *folder != '\0') {
        target = folder;
    } else {
        target = std::filesystem::path(GetMapFolders().userFolder) / "Maps";
        if (m_Tactical != 0) {
            target /= "TacticalMaps";
        }
    }
    std::error_code error;
    // The error code is tested rather than the result, because create_directories also returns
    // false when the folder is already there.
    std::filesystem::create_directories(target, error);
    if (error) {
        EchoDebugMessage("ERROR: CMapSaver: map folder '%s' could not be made (%s)", target.string().c_str(),
                         error.message().c_str());
        return 0;
    }

    // A display name is free text: it may hold separators or "..", which
    // must never lead the file out of the map folder.
    const char* name = fileName != nullptr && *fileName != '\0' ? fileName : m_DisplayName.c_str();
    std::string safeName;
    MakeSafeFileName(name, safeName, true, nullptr, nullptr);
    // The search finds nothing both for an empty name and for one made only of spaces; either
    // would give a file with no usable name before ".xml".
    if (safeName.find_first_not_of(' ') == std::string::npos) {
        EchoDebugMessage("ERROR: CMapSaver: the map '%s' has no name to save it under", name);
        return 0;
    }
    const std::filesystem::path mapPath = target / (safeName + ".xml");
    if (FAILED(WriteXML(mapPath.string().c_str(), overwrite))) {
        return 0;
    }

    SSavedMapEntry entry;
    entry.displayName = m_DisplayName;
    entry.filePath = mapPath.string();
    // The cut comes after "Thumb" is added and before ".png", so a name of 251 characters makes
    // 256 and loses the final "b". Only the path is recorded here; no image is written.
    const std::string thumbnailBase = (safeName + "Thumb").substr(0, 255);
    entry.thumbnailPath = (target / (thumbnailBase + ".png")).string();
    entry.origin = 1;
    entry.tactical = m_Tactical;
    // Registration comes last, so a map whose file could not be written is not entered.
    RegisterSavedMap(entry);
    return 1;
}
