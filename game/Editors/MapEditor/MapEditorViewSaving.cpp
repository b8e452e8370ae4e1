// The map editor view's map and stamp saving: the edited world and every
// placed-item list written as a map file with its thumbnail, the brushed
// tiles captured into the working map stamp and written as a stamp file,
// and a stamp placed back onto the map at the hovered tile.

#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Map/MapStampPlacementSink.h"
#include "game/Objects/WorldProp.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RootWindows.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace
{
// The first table holds the texts of the failure messages, the second the default name of a new
// stamp.
constexpr const char* MAP_EDITOR_SAVING_TABLE = "MapEditorWnd";
constexpr const char* MAP_EDITOR_STAMP_TABLE = "MapEditorSaveStampWnd";

// The result is a copy, so it does not depend on how long the table's text lives. The fallback
// steps in only when the lookup gives null; an empty text is returned as it is.
std::string GetMapEditorSavingString(const char* table, const char* key, const char* fallback)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 1, 0);
    return text != nullptr ? text : fallback;
}

// Terrain decoration the map placed by itself follows the terrain it stands
// on (the match flag): it belongs to the land, not to what a stamp carries.
bool IsMapEditorEnvironmentProp(const CBasicGameObject* object)
{
    // The cast gives null for an object of another class and for a null pointer, so both count as
    // not being decoration.
    const auto* prop = dynamic_cast<const CWorldProp*>(object);
    return prop != nullptr && prop->GetMatchTerrainProps() != 0;
}

// Whether a file can be made in the folder (made when missing): a folder of
// the install may be read-only, and a map must not be half written there.
bool CanMapEditorWriteFolder(const std::filesystem::path& folder)
{
    // The error_code overloads report failure through the variable instead of throwing, so an
    // unwritable folder becomes a plain false.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        return false;
    }
    // Existing folders say nothing about write access, so a small file is really opened in there.
    const std::filesystem::path probe = folder / ".map-editor-write-check";
    {
        // The inner block closes the file before it is removed; Windows, for one, does not
        // normally let an open file be deleted.
        std::ofstream file(probe, std::ios::binary | std::ios::trunc);
        if (!file) {
            return false;
        }
    }
    // The outcome is not checked: the folder has already proved writable, even if the probe should
    // stay behind.
    std::filesystem::remove(probe, error);
    return true;
}

// Sets just the type and the position. Callers here pass the tile's corner, and add a data type
// name or spawn values where the kind needs them.
SmartPtr<CGameObjectCreationParams> MakeMapEditorCaptureParams(const char* kind, const SMapPosition& corner)
{
    SmartPtr<CGameObjectCreationParams> params(new CGameObjectCreationParams());
    params->SetObjectType(kind);
    SDefVector3 position;
    position.x = corner.x;
    position.y = corner.y;
    position.z = corner.z;
    params->SetPosition(position);
    return params;
}

// A spawn, quest or hut record as the creation parameters a stamp keeps.
SmartPtr<CGameObjectCreationParams> MakeMapEditorSpawnParams(const char* kind, const SMapPosition& corner,
                                                             const SMapEditorMarkerRecord& record)
{
    // The two names go to different places: objectName becomes the display name, while name
    // becomes the data type name. The record's extraText is not copied here; the creature branch
    // of CaptureTileObjects adds it.
    SmartPtr<CGameObjectCreationParams> params = MakeMapEditorCaptureParams(kind, corner);
    params->SetDisplayName(record.objectName.c_str());
    params->SetOwner(record.owner);
    params->SetDataTypeName(record.name.c_str());
    params->SetSpawnOption(record.value1);
    params->SetDesiredSpawnRating(record.value2);
    params->SetSpawnCount(record.count);
    params->SetLevel(record.level);
    params->SetWanderRadius(record.wanderRadius);
    return params;
}

// The stamp's objects and starts come back into the view's lists while the
// view places a stamp.
class CMapEditorStampPlacementSink final : public IMapStampPlacementSink
{
public:
    // Keeps a reference to the view, so the view must outlive the sink. PlaceStampAtHoveredTile
    // makes the sink on its stack for a single placement.
    explicit CMapEditorStampPlacementSink(CMapEditorViewWindow& view) : m_View(view) {}

    void PlaceStampObject(const CGameObjectCreationParams& params, const float point[3]) override
    {
        m_View.PlaceStampObject(&params, point);
    }
    void PlaceStampStart(int32_t x, int32_t y, int32_t player) override
    {
        // A negative player number marks a random start, which goes into a list; from 0 up it
        // names the player slot to set.
        if (player < 0) {
            m_View.AddRandomStart(x, y, false);
        } else {
            m_View.SetPlayerStart(player, x, y, false);
        }
    }

private:
    CMapEditorViewWindow& m_View;
};
} // namespace

// Works in stages: check that there is a map, settle folder and file name, hand every list to the
// saver, capture the world, write, then start the thumbnail. Returns 1 when the map was written
// and 0 otherwise; each failure is also shown to the user.
int32_t CMapEditorViewWindow::SaveEditedMap()
{
    // An unnamed map is saved as Default, and this name serves for the display name as well as the
    // file name.
    const std::string mapName = m_MapName.empty() ? std::string("Default") : m_MapName;
    CWorld* world = GetWorld();
    SmartPtr<CMapData> mapData;
    if (world != nullptr) {
        mapData.Attach(world->GetMapData());
    }
    CSectorMapper* mapper = GetSectorMapper();
    // A map file without its map would be a list of placements over nothing
    // that no game could start on.
    if (!mapData || mapper == nullptr) {
        // Reported twice on purpose of reach: the log names the map, and the message box tells the
        // user.
        EchoDebugMessage("ERROR: CMapEditorViewWindow: the map '%s' has no map data; not saved", mapName.c_str());
        ReportSaveFailure("SaveMapNoMap", "There is no map to save.", mapName);
        return 0;
    }

    // The campaign maps live in the install; only the hidden override writes
    // there, and only into a folder that takes files.
    const bool campaign =
        g_pMapEditorWnd != nullptr && g_pMapEditorWnd->IsCampaignMap() != 0 && IsMapEditorCampaignOverride() != 0;
    // Stays empty for an ordinary save; the saver is then given a null folder.
    std::string folder;
    std::string fileName;
    if (campaign) {
        const std::filesystem::path campaigns = std::filesystem::path(GetMapFolders().dataFolder) / "Maps" / "Campaigns";
        folder = campaigns.string() + "/";
        // A campaign map keeps its bare name, without the Custom- prefix of the other branch.
        fileName = mapName;
        // Tested before anything is gathered or written, so a refused folder leaves the map's
        // files and the dialog defaults as they were.
        if (!CanMapEditorWriteFolder(campaigns)) {
            EchoDebugMessage("ERROR: CMapEditorViewWindow: the campaign folder '%s' cannot be written; map '%s' not "
                             "saved",
                             folder.c_str(), mapName.c_str());
            ReportSaveFailure("SaveMapReadOnly", "The folder %s cannot be written to; the map was not saved.", folder);
            return 0;
        }
    } else {
        fileName = MakeSavedMapFileName(g_pMapEditorWnd != nullptr ? g_pMapEditorWnd->GetMapTypeName() : "", mapName);
    }

    SmartPtr<CMapSaver> saver(new CMapSaver());
    for (int32_t slot = 0; slot < START_SLOTS; ++slot) {
        // An empty slot's -1 stays -1 after the cast and is skipped. The slot number goes along,
        // so gaps are kept: with slots 0 and 2 set, the third player does not move up to second.
        const int32_t column = int32_t(m_PlayerStarts[slot].x);
        const int32_t row = int32_t(m_PlayerStarts[slot].y);
        if (column >= 0 && row >= 0) {
            saver->SetStartLocation(column, row, slot);
        }
    }
    for (const SMapEditorTilePoint& start : m_RandomStarts) {
        if (int32_t(start.x) >= 0 && int32_t(start.y) >= 0) {
            saver->AddRandomStartLocation(int32_t(start.x), int32_t(start.y));
        }
    }
    // Attackers and defenders share one list in the view but are separate in the saver; the flag
    // decides which call an entry gets.
    for (const SMapEditorTileTriple& start : m_TacticalStarts) {
        if (start.x < 0 || start.y < 0) {
            continue;
        }
        if (start.flag != 0) {
            saver->AddAttackerStart(start.x, start.y);
        } else {
            saver->AddDefenderStart(start.x, start.y);
        }
    }
    // The generic value1 and value2 are passed by position, so their order must match the saver's
    // parameters for each kind of record.
    for (const SMapEditorMarkerRecord& spawn : m_NPCSpawns) {
        saver->AddNPCSpawn(spawn.column, spawn.row, spawn.name, spawn.value1, spawn.value2, spawn.wanderRadius,
                           spawn.owner, spawn.level);
    }
    for (const SMapEditorMarkerRecord& spawn : m_QuestSpawns) {
        saver->AddQuestSpawn(spawn.column, spawn.row, spawn.name, spawn.value1, spawn.value2);
    }
    for (const SMapEditorMarkerRecord& spawn : m_CreatureSpawns) {
        // Creatures pass two fields that the NPC call does not: the count and the extra text.
        saver->AddCreatureSpawn(spawn.column, spawn.row, spawn.name, spawn.value1, spawn.value2, spawn.wanderRadius,
                                spawn.owner, spawn.count, spawn.level, spawn.extraText);
    }
    for (const SMapEditorTilePoint& resource : m_RandomResources) {
        // Truncated as in the redraw, so the saved tile is the one on which the mark was shown.
        saver->AddRandomResource(int32_t(resource.x), int32_t(resource.y));
    }
    for (const SMapEditorMarkerRecord& hut : m_RandomGoodieHuts) {
        saver->AddRandomGoodieHut(hut.column, hut.row, hut.value1, hut.value2);
    }
    for (const SMapEditorTileTriple& blocked : m_BlockedTiles) {
        saver->AddBlockedTile(blocked.x, blocked.y, blocked.flag);
    }
    for (const SMapEditorTilePoint& escape : m_EscapeTiles) {
        saver->AddEscapeTile(int32_t(escape.x), int32_t(escape.y));
    }
    for (const SMapEditorMarkerRecord& faction : m_MinorFactions) {
        saver->AddMinorFaction(faction.column, faction.row, faction.name);
    }
    for (const SMapEditorMarkerRecord& modifier : m_TileModifiers) {
        saver->AddTileMod(modifier.column, modifier.row, modifier.value1);
    }
    for (const SMapEditorMarkerRecord& wildlands : m_Wildlands) {
        // Wildlands save value3, the same field that GetWildlandsMarkerName hands out.
        saver->AddWildlandsPlacement(wildlands.column, wildlands.row, wildlands.name, wildlands.value3);
    }

    // The scenario's triggers and restrictions (their tiles with them) go
    // into the map and its trigger file; left out, a save would lose every
    // trigger the designer made.
    if (const CTriggerManager* triggers = GetTriggerManager()) {
        // Each handed out with a reference, given back once the saver holds
        // its own.
        std::vector<CGameTrigger*> allTriggers;
        triggers->GetAllTriggers(allTriggers);
        for (CGameTrigger* trigger : allTriggers) {
            // The tools toggle tiles in the manager's tile index; the map
            // file takes them from the trigger.
            std::vector<CTriggerManager::Tile> tiles;
            // Looked up by id and type together, the pair the manager is asked with to find the
            // trigger's tiles.
            triggers->GetTilesOfTrigger(trigger->GetTriggerID(), trigger->GetTriggerType(), tiles);
            // Cleared before refilling, so a tile that was toggled off does not linger in the
            // saved trigger and none is added twice. This changes the live trigger, whose own tile
            // list matches the index afterwards.
            trigger->ClearWorldTiles();
            for (const CTriggerManager::Tile& tile : tiles) {
                trigger->AddWorldTile(tile.first, tile.second);
            }
            saver->AddChild(trigger);
            trigger->Release();
        }
        std::vector<CGameRestriction*> allRestrictions;
        triggers->GetAllRestrictions(allRestrictions);
        for (CGameRestriction* restriction : allRestrictions) {
            // Added before the reference is released; the other way round, the pointer could
            // already be dead when the saver gets it. Unlike triggers, restrictions go in without
            // their tiles being rebuilt here.
            saver->AddChild(restriction);
            restriction->Release();
        }
    }

    // The plain name, not the file name with its Custom- prefix.
    saver->SetDisplayName(mapName);
    saver->SetTactical(m_TacticalMap);
    saver->CaptureFromWorld(mapper, mapData.Get(), 0);
    saver->SetSpecialMap(m_SaveNoObjects);
    saver->SetRandomizeStartLocations(m_SaveRandomStart);
    // The values of this save are the save dialog's defaults next time.
    m_MapNoObjects = m_SaveNoObjects;
    // Copied before the write, so the choices are remembered even when the save then fails.
    m_MapRandomStart = m_SaveRandomStart;

    // A result of 0 means failure. The final argument is null for an ordinary save and the
    // campaign folder for a campaign one.
    if (saver->SaveMapToFolder(1, fileName.c_str(), campaign ? folder.c_str() : nullptr) == 0) {
        // The saver logged what failed; the player hears of it, and no
        // thumbnail stands for a map that is not there.
        ReportSaveFailure("SaveMapFailed", "The map could not be saved as %s.", fileName);
        // Leaves before m_LastSavedMapPath is set, so that still names the last map that was
        // written.
        return 0;
    }
    std::filesystem::path written;
    if (campaign) {
        written = folder;
    } else {
        // The saver's result is only compared with 0, so the path is put together again here.
        // Tactical maps get a subfolder: Maps/TacticalMaps instead of Maps. If the saver's folders
        // change, this has to follow.
        written = std::filesystem::path(GetMapFolders().userFolder) / "Maps";
        if (m_TacticalMap != 0) {
            written /= "TacticalMaps";
        }
    }
    std::string safeName;
    // The name is cleaned before the extension is added, since a map name typed by the user may
    // hold characters that a file name cannot.
    MakeSafeFileName(fileName.c_str(), safeName, true, nullptr, nullptr);
    m_LastSavedMapPath = (written / (safeName + ".xml")).string();
    EchoDebugMessage("Map editor: map '%s' saved as %s", mapName.c_str(), m_LastSavedMapPath.c_str());
    // Comes last, once the map file is known to be written.
    BeginMapThumbnail(true, fileName.c_str());
    return 1;
}

// Fills the working stamp from the brushed tiles, making the stamp if there is none. Tiles,
// objects and modifiers are first gathered in local lists and then given to the world in one call.
// On failure to make a stamp, m_WorkingStamp stays null, which SaveStampFromSelection checks.
void CMapEditorViewWindow::CaptureStampFromSelection()
{
    if (!m_WorkingStamp) {
        const std::string displayName =
            GetMapEditorSavingString(MAP_EDITOR_STAMP_TABLE, "DefaultStampName", "New Stamp");
        // The display name may repeat from stamp to stamp; the suffix is added to the internal
        // name alone, to tell them apart.
        std::string internalName = displayName;
        AppendUniqueSuffix(internalName);
        m_WorkingStamp.Attach(CreateMapStamp(internalName.c_str(), displayName.c_str()));
    }
    if (!m_WorkingStamp) {
        EchoDebugMessage("ERROR: CMapEditorViewWindow: no map stamp could be made for the capture");
        return;
    }
    // A repeated capture replaces the earlier one instead of adding to it.
    if (m_WorkingStamp->GetTileCount() != 0) {
        m_WorkingStamp->Clear();
    }

    std::vector<CGridPoint> tiles;
    std::set<std::pair<int32_t, int32_t>> seen;
    std::vector<SmartPtr<CGameObjectCreationParams>> objects;
    std::vector<std::pair<CGridPoint, int32_t>> modifiers;
    for (size_t i = 0; i < GetBrushedTileCount(); ++i) {
        const CPlacedObjectRecord* tile = GetBrushedTile(i);
        // The brushed list may hold a tile twice. For a second (4, 7) emplace reports that nothing
        // was inserted and the tile is skipped; otherwise its objects would be captured twice.
        if (tile == nullptr || !seen.emplace(tile->GetColumn(), tile->GetRow()).second) {
            continue;
        }
        const int32_t column = tile->GetColumn();
        const int32_t row = tile->GetRow();
        tiles.emplace_back(column, row);
        CaptureTileObjects(column, row, objects);
        SMapEditorMarkerRecord modifier;
        // The record is read only after a result other than 0; without a modifier on the tile
        // nothing is added for it.
        if (GetMarkerRecordAtTile(column, row, m_TileModifiers, &modifier) != 0) {
            modifiers.emplace_back(CGridPoint(column, row), modifier.value1);
        }
    }
    // Plain pointers for the call below. The smart pointers in objects own the parameters and must
    // stay alive until it returns.
    std::vector<CGameObjectCreationParams*> objectPointers;
    objectPointers.reserve(objects.size());
    for (const SmartPtr<CGameObjectCreationParams>& object : objects) {
        objectPointers.push_back(object.Get());
    }
    if (CWorld* world = GetWorld()) {
        world->CaptureMapStamp(m_WorkingStamp.Get(), tiles, objectPointers, modifiers);
    }
}

// Captures afresh, writes the file and lets the working stamp go, whether or not the write
// succeeded: after a failure the user saves again from the selection.
void CMapEditorViewWindow::SaveStampFromSelection()
{
    CaptureStampFromSelection();
    if (!m_WorkingStamp) {
        return;
    }
    if (!SaveMapStampToFile(m_WorkingStamp.Get(), 1, false)) {
        // Asked for after the attempt and copied, so the message can name the file that was tried.
        const std::string path = m_WorkingStamp->GetSourceFile();
        EchoDebugMessage("ERROR: CMapEditorViewWindow: the map stamp '%s' could not be written to '%s'",
                         m_WorkingStamp->GetInternalName(), path.c_str());
        ReportSaveFailure("SaveStampFailed", "The stamp could not be saved as %s.", path);
    }
    // The next capture starts a stamp of its own, under a new name.
    ReleaseWorkingStamp();
}

// The world places the terrain and hands objects and starts back through the sink, which puts them
// into this view's lists. The marks are redrawn even when nothing could be placed; only a null
// stamp returns at once.
void CMapEditorViewWindow::PlaceStampAtHoveredTile(CMapStamp* stamp)
{
    if (stamp == nullptr) {
        return;
    }
    CWorld* world = GetWorld();
    if (stamp->GetTileCount() != 0 && world != nullptr && m_Tool != nullptr) {
        CMapEditorStampPlacementSink sink(*this);
        // Declared after the sink, so it is destroyed first and does not outlast the object it
        // refers to.
        const CMapStampPlacementSinkScope scope(&sink);
        std::vector<uint32_t> sectors;
        world->PlaceMapStamp(stamp, m_Tool->GetHoveredColumn(), m_Tool->GetHoveredRow(), 1, m_StampRotation,
                             &sectors);
    }
    // Done once, after the whole stamp is down, so each graphic is rebuilt from finished lists
    // rather than once per object.
    RedrawStartLocationMarkers();
    RedrawNPCMarkers();
    RedrawQuestMarkers();
    RedrawCreatureMarkers();
    RedrawRestrictionTiles();
    RedrawResourceMarkers();
    RedrawGoodieHutMarkers();
    RedrawWildlandsMarkers();
    RedrawBlockedMarkers();
    RedrawEscapeMarkers();
    RedrawMinorFactionMarkers();
    RedrawModifierMarkers();
}

// Appends to out without clearing it, so one vector can gather many tiles, and returns how many
// entries this tile added. Without a mapper it adds nothing and returns 0.
int32_t CMapEditorViewWindow::CaptureTileObjects(int32_t column, int32_t row,
                                                 std::vector<SmartPtr<CGameObjectCreationParams>>& out)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    const size_t before = out.size();
    // The tile's corner, not its centre: marker records know just their tile, so this is the
    // position their parameters get.
    const SMapPosition corner = mapper->GetTilePosition(column, row, false);
    SMapEditorMarkerRecord record;
    if (GetMarkerRecordAtTile(column, row, m_Wildlands, &record) != 0) {
        SmartPtr<CGameObjectCreationParams> params = MakeMapEditorCaptureParams("WildlandsTile", corner);
        params->SetDataTypeName(record.name.c_str());
        out.push_back(params);
    }

    std::vector<int32_t> kinds;
    CollectObjectKinds(kinds, false);
    // The mapper reads kind 0 as every kind: forests and mountains belong
    // to the land the stamp copies, not to its objects.
    kinds.erase(std::remove(kinds.begin(), kinds.end(), int32_t(GAME_OBJECT_KIND_ANY)), kinds.end());
    // Props are requested by their own kind, and those that merely follow the terrain are then
    // sorted out in the loop.
    kinds.push_back(GAME_OBJECT_KIND_WORLD_PROP);
    std::vector<CBasicGameObject*> objects;
    mapper->CollectObjectsOfKindsAtTile(column, row, kinds, objects, -1, true);
    const CWorld* world = GetWorld();
    for (CBasicGameObject* object : objects) {
        if (world != nullptr && !IsMapEditorEnvironmentProp(object)) {
            // The object keeps its own position: where it stands inside the
            // tile (an improvement's quarter) comes back with it.
            SmartPtr<CGameObjectCreationParams> params(new CGameObjectCreationParams());
            world->FillCreationParamsFromObject(object, *params);
            out.push_back(params);
        }
        // Outside the condition, because the objects arrive with a reference: a skipped one must
        // give it back too, or it would leak.
        object->Release();
    }

    // The lookup stops at the first match, so a tile contributes at most one spawn from each list.
    if (GetMarkerRecordAtTile(column, row, m_NPCSpawns, &record) != 0) {
        out.push_back(MakeMapEditorSpawnParams("Unit", corner, record));
    }
    if (GetMarkerRecordAtTile(column, row, m_QuestSpawns, &record) != 0) {
        out.push_back(MakeMapEditorSpawnParams("QuestLocation", corner, record));
    }
    if (GetMarkerRecordAtTile(column, row, m_CreatureSpawns, &record) != 0) {
        SmartPtr<CGameObjectCreationParams> params = MakeMapEditorSpawnParams("Unit", corner, record);
        // NPC and creature spawns both become a Unit; the battle identifier is set for creatures
        // alone.
        params->SetBattleIdentifier(record.extraText.c_str());
        out.push_back(params);
    }
    if (GetMarkerRecordAtTile(column, row, m_RandomGoodieHuts, &record) != 0) {
        out.push_back(MakeMapEditorSpawnParams("GoodieHut", corner, record));
    }
    for (const SMapEditorTilePoint& resource : m_RandomResources) {
        if (resource.x == float(column) && resource.y == float(row)) {
            out.push_back(MakeMapEditorCaptureParams("ResourceHoard", corner));
            // One hoard is enough for a tile, even if the list names it twice.
            break;
        }
    }
    return int32_t(out.size() - before);
}

// Returns 1 and copies the first record on the tile, or returns 0 and leaves the copy alone.
// CaptureTileObjects reuses one record for several lists, so its contents count only right after a
// 1. A null copy turns this into a plain test.
int32_t CMapEditorViewWindow::GetMarkerRecordAtTile(int32_t column, int32_t row,
                                                    const std::vector<SMapEditorMarkerRecord>& list,
                                                    SMapEditorMarkerRecord* copy)
{
    for (const SMapEditorMarkerRecord& record : list) {
        if (record.column == column && record.row == row) {
            if (copy != nullptr) {
                *copy = record;
            }
            return 1;
        }
    }
    return 0;
}

// With type Land and name Rift this gives Custom-Land-Rift; without a type, Custom-Rift, so no
// double dash appears. The names go in unchanged, and SaveEditedMap cleans the result when it
// builds the path.
std::string CMapEditorViewWindow::MakeSavedMapFileName(const std::string& mapTypeName, const std::string& mapName)
{
    std::string fileName;
    if (mapTypeName.empty()) {
        FormatString(fileName, "Custom-%s", mapName.c_str());
    } else {
        FormatString(fileName, "Custom-%s-%s", mapTypeName.c_str(), mapName.c_str());
    }
    return fileName;
}

// The path argument is whatever the message should name: a folder, a file name or the map's name.
// A text without a placeholder, such as the one for a missing map, does not show it.
void CMapEditorViewWindow::ReportSaveFailure(const char* textKey, const char* fallback, const std::string& path)
{
    const std::string title = GetMapEditorSavingString(MAP_EDITOR_SAVING_TABLE, "SaveFailedTitle", "Not Saved");
    const std::string format = GetMapEditorSavingString(MAP_EDITOR_SAVING_TABLE, textKey, fallback);
    // The format comes from a text table and may differ from what the code expects, so the
    // built-in fallback is handed over beside it.
    const std::string text =
        FormatCheckedText("map editor save failure", format.c_str(), fallback, {SFormatArg::Text(path.c_str())});
    GetGamePresentation().ShowMessageBox(title.c_str(), text.c_str(), nullptr, 1);
}
