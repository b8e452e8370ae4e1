// The map editor view's placed-item lists: start locations, spawns, random
// huts and resources, wildlands placements, minor factions, tile modifiers,
// blocked and escape tiles. Each list holds at most one entry per tile, and
// a tile holds at most one start location of any kind (a player's, a
// random or a tactical one).

#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Map/SubTileData.h"
#include "game/Objects/Improvement.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The whole tile as a sub-tile mask.
constexpr uint32_t MAP_EDITOR_LISTS_WHOLE_TILE = 15;
// A stamped improvement joins the city whose hub stands this close (tiles).
constexpr uint32_t MAP_EDITOR_LISTS_CITY_REACH = 2;

// Trigger and restriction highlights (red, green, blue, alpha).
constexpr float MAP_EDITOR_SELECTED_TRIGGER_COLOUR[4] = {0.0f, 0.25f, 1.0f, 0.66f};
// Entries that are not selected get this colour, and they are gathered only while all triggers are
// shown. Both trigger colours share one alpha, so hue alone tells them apart.
constexpr float MAP_EDITOR_OTHER_TRIGGER_COLOUR[4] = {0.37f, 0.37f, 0.42f, 0.66f};
constexpr float MAP_EDITOR_SELECTED_RESTRICTION_COLOUR[4] = {1.0f, 0.66f, 0.0f, 0.66f};
// The counterpart for restrictions. It is likewise used only while all restrictions are shown.
constexpr float MAP_EDITOR_OTHER_RESTRICTION_COLOUR[4] = {0.44f, 0.25f, 0.19f, 0.66f};
// The trigger kind that holds world tiles, the restriction kind that blocks
// tiles.
constexpr int32_t MAP_EDITOR_WORLD_TILE_TRIGGER_KIND = 0;
// A selected restriction of another kind has no tiles to show, so RedrawRestrictionTiles compares
// against this before asking for them.
constexpr int32_t MAP_EDITOR_BLOCK_TILES_RESTRICTION_KIND = 2;

// The point lists hold tile numbers as floats. Whole numbers up to 16777216 convert exactly, so a
// plain equality test is enough as long as the lists are filled from integers, as the Add methods
// do.
bool IsMapEditorPointOnTile(const SMapEditorTilePoint& point, int32_t column, int32_t row)
{
    return point.x == float(column) && point.y == float(row);
}

// A placed item may only stand on the map: records off it (a damaged map
// file, a stamp placed at the edge) are refused. Without a world map there
// is nothing to measure against, so only negative tiles are refused.
bool IsMapEditorListTileAccepted(int32_t column, int32_t row, const char* what)
{
    const CWorld* world = GetWorld();
    // The order of the tests matters: the sign tests come first, and IsTileOnMap is asked only
    // when there is a world with map data. Tile (-1, 5) is refused in either case, while (500, 5)
    // passes when no map is loaded.
    const bool onMap = column >= 0 && row >= 0 &&
                       (world == nullptr || world->MapData == nullptr || world->IsTileOnMap(column, row));
    if (!onMap) {
        EchoDebugMessage("WARNING: CMapEditorViewWindow: %s at (%d, %d) lies off the map; not placed", what,
                         int(column), int(row));
    }
    return onMap;
}

// Returns the position of the tile's record, or -1 when the tile has none. Since a list keeps one
// entry a tile, the first match is the only one. The index holds only until the list next changes,
// because erasing moves later entries down.
int32_t FindMapEditorRecordIndex(const std::vector<SMapEditorMarkerRecord>& list, int32_t column, int32_t row)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].column == column && list[i].row == row) {
            return int32_t(i);
        }
    }
    return -1;
}

// The same search for lists that hold nothing but a tile: random starts, random resources and
// escape tiles.
int32_t FindMapEditorPointIndex(const std::vector<SMapEditorTilePoint>& list, int32_t column, int32_t row)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (IsMapEditorPointOnTile(list[i], column, row)) {
            return int32_t(i);
        }
    }
    return -1;
}

// The same search for tile triples, where x and y are the tile and the flag is extra data that
// plays no part in the match.
int32_t FindMapEditorTripleIndex(const std::vector<SMapEditorTileTriple>& list, int32_t column, int32_t row)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].x == column && list[i].y == row) {
            return int32_t(i);
        }
    }
    return -1;
}

// The record takes the place of the tile's entry, or is appended.
void PutMapEditorRecord(std::vector<SMapEditorMarkerRecord>& list, const SMapEditorMarkerRecord& record)
{
    const int32_t index = FindMapEditorRecordIndex(list, record.column, record.row);
    // The whole record is replaced, so nothing of the old entry survives. Callers that must keep
    // other fields of an existing entry look up the index and change single fields instead.
    if (index >= 0) {
        list[size_t(index)] = record;
    } else {
        list.push_back(record);
    }
}

// 1 when an entry went.
template <typename T, typename Match>
int32_t EraseMapEditorEntries(std::vector<T>& list, Match match)
{
    const size_t before = list.size();
    // remove_if moves the kept entries forward in their order and erase cuts off the leftover
    // tail. Both steps are needed, as remove_if alone leaves the size unchanged.
    list.erase(std::remove_if(list.begin(), list.end(), match), list.end());
    // The answer is a yes or no, not a count: three erased entries would still give 1. The Remove
    // methods use it to skip a redraw when nothing went.
    return list.size() != before ? 1 : 0;
}

int32_t EraseMapEditorRecordAt(std::vector<SMapEditorMarkerRecord>& list, int32_t column, int32_t row)
{
    return EraseMapEditorEntries(
        list, [&](const SMapEditorMarkerRecord& record) { return record.column == column && record.row == row; });
}

int32_t EraseMapEditorPointAt(std::vector<SMapEditorTilePoint>& list, int32_t column, int32_t row)
{
    return EraseMapEditorEntries(
        list, [&](const SMapEditorTilePoint& point) { return IsMapEditorPointOnTile(point, column, row); });
}

int32_t EraseMapEditorTripleAt(std::vector<SMapEditorTileTriple>& list, int32_t column, int32_t row)
{
    return EraseMapEditorEntries(
        list, [&](const SMapEditorTileTriple& triple) { return triple.x == column && triple.y == row; });
}

// What a random resource or hut replaces: everything on the tile but its
// river.
void ClearMapEditorTileForRandomItem(int32_t column, int32_t row)
{
    if (CWorld* world = GetWorld()) {
        // The fourth flag is the river's and is the one left false here. DeleteOnBrushedTiles
        // makes the same call with the second and third flags false as well, which spares units
        // and mountains.
        world->ClearTileObjects(column, row, true, true, true, false, true, true, true, true, true, true);
    }
}

// Builds the part common to NPC, quest and creature spawns and random huts. The spawn time goes
// into value1 and the rating into value2. Those two fields mean other things elsewhere: a tile
// modifier keeps its modifier in value1.
SMapEditorMarkerRecord MakeMapEditorSpawnRecord(int32_t column, int32_t row, const char* name, int32_t spawnTime,
                                                int32_t rating)
{
    SMapEditorMarkerRecord record;
    // Must come before the assignments below. Fields that are not set here, such as owner or
    // level, keep what this call gives them until the caller fills them in.
    InitMarkerRecord(record);
    record.name = name != nullptr ? name : "";
    record.column = column;
    record.row = row;
    record.value1 = spawnTime;
    record.value2 = rating;
    return record;
}

// The sub-tile a stamped improvement takes from the map point's offset from
// the tile's centre.
uint32_t GetMapEditorStampSubTile(const CImprovementType& type, float dx, float dy)
{
    // A type designed for the whole tile ignores where in the tile the point fell.
    if (type.GetTileDesignSubTileData() == MAP_EDITOR_LISTS_WHOLE_TILE) {
        return MAP_EDITOR_LISTS_WHOLE_TILE;
    }
    // Each quarter of the tile is one bit of the mask, and 1 + 2 + 4 + 8 gives the whole tile's
    // 15. With the centre at (100, 100), a point at (103, 96) gives dx = 3 and dy = -4, so the
    // result is 4.
    if (dx > 0.0f && dy > 0.0f) {
        return 2;
    }
    if (dx > 0.0f && dy < 0.0f) {
        return 4;
    }
    if (dx < 0.0f && dy < 0.0f) {
        return 8;
    }
    if (dx < 0.0f && dy > 0.0f) {
        return 1;
    }
    // Reached when the point lies exactly on a centre line, with dx or dy zero. No quarter can be
    // chosen then, so the whole tile is taken.
    return MAP_EDITOR_LISTS_WHOLE_TILE;
}

// Turns an empty name into null, so that the creation calls in PlaceStampObject see one form of
// "no name given".
const char* GetMapEditorParamsName(const char* text)
{
    return text != nullptr && text[0] != '\0' ? text : nullptr;
}
} // namespace

// Moves a player's start to a tile or empties the slot. A slot holds one point, so its former tile
// is given up simply by being overwritten. A refused slot or tile returns before anything changes
// and before the redraw.
void CMapEditorViewWindow::SetPlayerStart(int32_t slot, int32_t column, int32_t row, bool redraw)
{
    if (slot < 0 || slot >= START_SLOTS) {
        return;
    }
    // (-1, -1) empties the slot.
    if (column == -1 && row == -1) {
        // This case must be caught before the map test, which would refuse negative tiles. Only
        // the exact pair empties a slot: (-1, 5) goes on to the test and is refused with a
        // warning.
        m_PlayerStarts[slot] = SMapEditorTilePoint();
    } else {
        if (!IsMapEditorListTileAccepted(column, row, "start location")) {
            return;
        }
        // One start a tile: two players starting on one tile would share
        // their first city site.
        for (int32_t other = 0; other < START_SLOTS; ++other) {
            // If slot 2 stands on (10, 12) and slot 5 is set to (10, 12), slot 2 is emptied and
            // slot 5 gets the tile. The newest start wins over the older one.
            if (other != slot && IsMapEditorPointOnTile(m_PlayerStarts[other], column, row)) {
                m_PlayerStarts[other] = SMapEditorTilePoint();
            }
        }
        // These run without a redraw of their own, because all three kinds of start share the one
        // redraw at the end.
        RemoveRandomStart(column, row, false);
        RemoveTacticalStart(column, row, false);
        m_PlayerStarts[slot].x = float(column);
        m_PlayerStarts[slot].y = float(row);
    }
    if (redraw) {
        RedrawStartLocationMarkers();
    }
}

void CMapEditorViewWindow::AddRandomStart(int32_t column, int32_t row, bool redraw)
{
    // The search comes first, so asking again for a listed tile does nothing at all: no warning,
    // no second entry and no redraw.
    if (FindMapEditorPointIndex(m_RandomStarts, column, row) >= 0 || !IsMapEditorListTileAccepted(column, row, "random start")) {
        return;
    }
    // The other two kinds of start must leave the tile first, to keep the rule of one start a tile
    // whatever its kind.
    RemovePlayerStartAt(column, row, false);
    RemoveTacticalStart(column, row, false);
    SMapEditorTilePoint point;
    point.x = float(column);
    point.y = float(row);
    m_RandomStarts.push_back(point);
    if (redraw) {
        RedrawStartLocationMarkers();
    }
}

// Adds a tactical start, or changes the side of the one already on the tile.
void CMapEditorViewWindow::AddTacticalStart(int32_t column, int32_t row, bool attacker, bool redraw)
{
    const int32_t index = FindMapEditorTripleIndex(m_TacticalStarts, column, row);
    if (index >= 0) {
        // A tile with a tactical start can hold no other kind, so changing the side needs no
        // removals. The flag is 1 for an attacker and 0 otherwise.
        m_TacticalStarts[size_t(index)].flag = attacker ? 1 : 0;
    } else {
        if (!IsMapEditorListTileAccepted(column, row, "tactical start")) {
            return;
        }
        RemovePlayerStartAt(column, row, false);
        RemoveRandomStart(column, row, false);
        m_TacticalStarts.push_back({column, row, attacker ? 1 : 0});
    }
    if (redraw) {
        RedrawStartLocationMarkers();
    }
}

void CMapEditorViewWindow::AddRandomResource(int32_t column, int32_t row, bool redraw)
{
    // A tile already listed returns here, so its objects are not cleared a second time.
    if (FindMapEditorPointIndex(m_RandomResources, column, row) >= 0 || !IsMapEditorListTileAccepted(column, row, "random resource")) {
        return;
    }
    SMapEditorTilePoint point;
    point.x = float(column);
    point.y = float(row);
    m_RandomResources.push_back(point);
    // Acts on the world's objects, not on this view's lists: a spawn or start waiting on the tile
    // keeps its entry.
    ClearMapEditorTileForRandomItem(column, row);
    if (redraw) {
        RedrawResourceMarkers();
    }
}

// A blocked tile is kept in two places: a mark in the map data and an entry with its value in
// m_BlockedTiles. Adding, removing and clearing have to treat both, or the markers and the map
// disagree.
void CMapEditorViewWindow::AddBlockedTile(int32_t column, int32_t row, int32_t value, bool redraw)
{
    if (!IsMapEditorListTileAccepted(column, row, "blocked tile")) {
        return;
    }
    CWorld* world = GetWorld();
    if (world != nullptr && world->MapData != nullptr) {
        // The mark is 1 whatever the value passed in, which only the list entry keeps. Negative
        // tiles were refused above, so the unsigned casts do not change the numbers.
        world->MapData->SetTileBlocked(uint32_t(column), uint32_t(row), 1);
    }
    const int32_t index = FindMapEditorTripleIndex(m_BlockedTiles, column, row);
    if (index >= 0) {
        // Blocking a tile again just replaces its value. The redraw below runs in this case too.
        m_BlockedTiles[size_t(index)].flag = value;
    } else {
        m_BlockedTiles.push_back({column, row, value});
    }
    if (redraw) {
        RedrawBlockedMarkers();
    }
}

void CMapEditorViewWindow::AddEscapeTile(int32_t column, int32_t row, bool redraw)
{
    // An escape tile carries no data beyond its position, so there is nothing to update on an
    // existing entry.
    if (FindMapEditorPointIndex(m_EscapeTiles, column, row) >= 0 || !IsMapEditorListTileAccepted(column, row, "escape tile")) {
        return;
    }
    SMapEditorTilePoint point;
    point.x = float(column);
    point.y = float(row);
    m_EscapeTiles.push_back(point);
    if (redraw) {
        RedrawEscapeMarkers();
    }
}

// Adds an NPC spawn or replaces the tile's existing one entirely. A call that is meant to change
// one property has to pass all the others again.
void CMapEditorViewWindow::AddNPCSpawn(int32_t column, int32_t row, const char* name, bool redraw, int32_t spawnTime,
                                       int32_t rating, int32_t wander, int32_t owner, int32_t level)
{
    // A null name returns before the map test and so gives no warning. An empty name is let
    // through.
    if (name == nullptr || !IsMapEditorListTileAccepted(column, row, "NPC spawn")) {
        return;
    }
    SMapEditorMarkerRecord record = MakeMapEditorSpawnRecord(column, row, name, spawnTime, rating);
    record.wanderRadius = wander;
    record.owner = owner;
    record.level = level;
    PutMapEditorRecord(m_NPCSpawns, record);
    if (redraw) {
        RedrawNPCMarkers();
    }
}

// Quest spawns use only the common spawn fields. Wander radius, owner and level stay as
// InitMarkerRecord left them.
void CMapEditorViewWindow::AddQuestSpawn(int32_t column, int32_t row, const char* name, bool redraw,
                                         int32_t spawnTime, int32_t rating)
{
    if (name == nullptr || !IsMapEditorListTileAccepted(column, row, "quest spawn")) {
        return;
    }
    PutMapEditorRecord(m_QuestSpawns, MakeMapEditorSpawnRecord(column, row, name, spawnTime, rating));
    if (redraw) {
        RedrawQuestMarkers();
    }
}

// Works as AddNPCSpawn does, but a creature spawn also carries a count and an extra text. A
// missing text is stored as an empty one.
void CMapEditorViewWindow::AddCreatureSpawn(int32_t column, int32_t row, const char* name, bool redraw,
                                            int32_t spawnTime, int32_t rating, int32_t wander, int32_t owner,
                                            int32_t count, int32_t level, const char* extraText)
{
    if (name == nullptr || !IsMapEditorListTileAccepted(column, row, "creature spawn")) {
        return;
    }
    SMapEditorMarkerRecord record = MakeMapEditorSpawnRecord(column, row, name, spawnTime, rating);
    record.wanderRadius = wander;
    record.owner = owner;
    record.count = count;
    record.level = level;
    record.extraText = extraText != nullptr ? extraText : "";
    PutMapEditorRecord(m_CreatureSpawns, record);
    if (redraw) {
        RedrawCreatureMarkers();
    }
}

void CMapEditorViewWindow::AddRandomGoodieHut(int32_t column, int32_t row, int32_t spawnTime, int32_t rating,
                                              bool redraw)
{
    const int32_t index = FindMapEditorRecordIndex(m_RandomGoodieHuts, column, row);
    if (index >= 0) {
        // On a tile that already has a random hut only the spawn time and rating change. The tile
        // is not cleared again, unlike for a new hut.
        m_RandomGoodieHuts[size_t(index)].value1 = spawnTime;
        m_RandomGoodieHuts[size_t(index)].value2 = rating;
    } else {
        if (!IsMapEditorListTileAccepted(column, row, "random goodie hut")) {
            return;
        }
        // A random hut has no type yet, hence the empty name.
        m_RandomGoodieHuts.push_back(MakeMapEditorSpawnRecord(column, row, "", spawnTime, rating));
        ClearMapEditorTileForRandomItem(column, row);
    }
    if (redraw) {
        RedrawGoodieHutMarkers();
    }
}

// There is no redraw here, so the caller has to redraw the wildlands markers itself, as
// PlaceObjectAtTile does. A missing name is stored as an empty one.
void CMapEditorViewWindow::AddWildlands(int32_t column, int32_t row, const char* name, int32_t rotation)
{
    if (!IsMapEditorListTileAccepted(column, row, "wildlands placement")) {
        return;
    }
    SMapEditorMarkerRecord record;
    InitMarkerRecord(record);
    record.name = name != nullptr ? name : "";
    record.column = column;
    record.row = row;
    // For wildlands the rotation sits in value3; value1 and value2 are not set.
    record.value3 = rotation;
    // One placement a tile, as every other list: a second one would write
    // two areas over the same tiles.
    PutMapEditorRecord(m_Wildlands, record);
}

void CMapEditorViewWindow::AddMinorFaction(int32_t column, int32_t row, const char* name, bool redraw)
{
    if (name == nullptr || !IsMapEditorListTileAccepted(column, row, "minor faction")) {
        return;
    }
    const int32_t index = FindMapEditorRecordIndex(m_MinorFactions, column, row);
    if (index >= 0) {
        // Only the name changes on an existing entry, so its other fields are kept.
        m_MinorFactions[size_t(index)].name = name;
    } else {
        SMapEditorMarkerRecord record;
        InitMarkerRecord(record);
        record.name = name;
        record.column = column;
        record.row = row;
        m_MinorFactions.push_back(record);
    }
    if (redraw) {
        RedrawMinorFactionMarkers();
    }
}

void CMapEditorViewWindow::AddTileModifier(int32_t column, int32_t row, int32_t modifier, bool redraw)
{
    // A modifier of -1 stands for no modifier and is never stored. It does not remove an existing
    // entry either; that is the work of RemoveTileModifier.
    if (modifier == -1 || !IsMapEditorListTileAccepted(column, row, "tile modifier")) {
        return;
    }
    const int32_t index = FindMapEditorRecordIndex(m_TileModifiers, column, row);
    if (index >= 0) {
        m_TileModifiers[size_t(index)].value1 = modifier;
    } else {
        SMapEditorMarkerRecord record;
        InitMarkerRecord(record);
        record.column = column;
        record.row = row;
        record.value1 = modifier;
        m_TileModifiers.push_back(record);
    }
    if (redraw) {
        RedrawModifierMarkers();
    }
}

// The slots are a fixed row indexed by player, so a start is reset in place and not erased.
// Erasing would shift the later players to other slots. Unlike the list removals below, this one
// redraws when asked even if no start stood on the tile.
void CMapEditorViewWindow::RemovePlayerStartAt(int32_t column, int32_t row, bool redraw)
{
    for (SMapEditorTilePoint& start : m_PlayerStarts) {
        if (IsMapEditorPointOnTile(start, column, row)) {
            start = SMapEditorTilePoint();
        }
    }
    if (redraw) {
        RedrawStartLocationMarkers();
    }
}

void CMapEditorViewWindow::RemoveRandomStart(int32_t column, int32_t row, bool redraw)
{
    // The erase stands first in the condition so that it runs whether or not a redraw is wanted.
    // Swapping the two operands would stop silent removals from removing anything. The other
    // Remove methods share this form.
    if (EraseMapEditorPointAt(m_RandomStarts, column, row) != 0 && redraw) {
        RedrawStartLocationMarkers();
    }
}

void CMapEditorViewWindow::RemoveTacticalStart(int32_t column, int32_t row, bool redraw)
{
    if (EraseMapEditorTripleAt(m_TacticalStarts, column, row) != 0 && redraw) {
        RedrawStartLocationMarkers();
    }
}

void CMapEditorViewWindow::RemoveRandomResource(int32_t column, int32_t row, bool redraw)
{
    if (EraseMapEditorPointAt(m_RandomResources, column, row) != 0 && redraw) {
        RedrawResourceMarkers();
    }
}

void CMapEditorViewWindow::RemoveBlockedTile(int32_t column, int32_t row, bool redraw)
{
    // The map's mark goes even without an entry: a loaded map may carry
    // marks its lists never had.
    if (CWorld* world = GetWorld()) {
        world->ClearTileBlockValue(column, row);
    }
    // The redraw depends on the list entry alone, since a map mark without an entry changes
    // nothing in the list.
    if (EraseMapEditorTripleAt(m_BlockedTiles, column, row) != 0 && redraw) {
        RedrawBlockedMarkers();
    }
}

void CMapEditorViewWindow::RemoveEscapeTile(int32_t column, int32_t row, bool redraw)
{
    if (EraseMapEditorPointAt(m_EscapeTiles, column, row) != 0 && redraw) {
        RedrawEscapeMarkers();
    }
}

void CMapEditorViewWindow::RemoveNPCSpawn(int32_t column, int32_t row, bool redraw)
{
    if (EraseMapEditorRecordAt(m_NPCSpawns, column, row) != 0 && redraw) {
        RedrawNPCMarkers();
    }
}

void CMapEditorViewWindow::RemoveQuestSpawn(int32_t column, int32_t row, bool redraw)
{
    if (EraseMapEditorRecordAt(m_QuestSpawns, column, row) != 0 && redraw) {
        RedrawQuestMarkers();
    }
}

void CMapEditorViewWindow::RemoveCreatureSpawn(int32_t column, int32_t row, bool redraw)
{
    if (EraseMapEditorRecordAt(m_CreatureSpawns, column, row) != 0 && redraw) {
        RedrawCreatureMarkers();
    }
}

void CMapEditorViewWindow::RemoveRandomGoodieHut(int32_t column, int32_t row, bool redraw)
{
    if (EraseMapEditorRecordAt(m_RandomGoodieHuts, column, row) != 0 && redraw) {
        RedrawGoodieHutMarkers();
    }
}

void CMapEditorViewWindow::RemoveWildlands(int32_t column, int32_t row, bool redraw)
{
    if (EraseMapEditorRecordAt(m_Wildlands, column, row) != 0 && redraw) {
        RedrawWildlandsMarkers();
    }
}

void CMapEditorViewWindow::RemoveMinorFaction(int32_t column, int32_t row, bool redraw)
{
    if (EraseMapEditorRecordAt(m_MinorFactions, column, row) != 0 && redraw) {
        RedrawMinorFactionMarkers();
    }
}

void CMapEditorViewWindow::RemoveTileModifier(int32_t column, int32_t row, bool redraw)
{
    if (EraseMapEditorRecordAt(m_TileModifiers, column, row) != 0 && redraw) {
        RedrawModifierMarkers();
    }
}

// Like the other Clear methods for single lists, this one does not redraw. ClearAllPlacedItems
// does so once at its end; another caller has to do it itself.
void CMapEditorViewWindow::ClearRandomResources()
{
    m_RandomResources.clear();
}

void CMapEditorViewWindow::ClearBlockedTiles()
{
    // The marks must be lifted before the list is emptied, because the list is what tells which
    // tiles to visit.
    if (CWorld* world = GetWorld()) {
        for (const SMapEditorTileTriple& tile : m_BlockedTiles) {
            world->ClearTileBlockValue(tile.x, tile.y);
        }
    }
    m_BlockedTiles.clear();
}

void CMapEditorViewWindow::ClearEscapeTiles()
{
    m_EscapeTiles.clear();
}

void CMapEditorViewWindow::ClearNPCSpawns()
{
    m_NPCSpawns.clear();
}

void CMapEditorViewWindow::ClearQuestSpawns()
{
    m_QuestSpawns.clear();
}

void CMapEditorViewWindow::ClearCreatureSpawns()
{
    m_CreatureSpawns.clear();
}

void CMapEditorViewWindow::ClearRandomGoodieHuts()
{
    m_RandomGoodieHuts.clear();
}

void CMapEditorViewWindow::ClearMinorFactions()
{
    m_MinorFactions.clear();
}

void CMapEditorViewWindow::ClearTileModifiers()
{
    m_TileModifiers.clear();
}

// Empties the lists and the player slots, then redraws once. Blocked tiles have to go through
// their own method, since clearing that vector directly would leave the marks on the map.
void CMapEditorViewWindow::ClearAllPlacedItems()
{
    ClearRandomResources();
    ClearBlockedTiles();
    ClearEscapeTiles();
    ClearNPCSpawns();
    ClearQuestSpawns();
    ClearCreatureSpawns();
    ClearRandomGoodieHuts();
    ClearMinorFactions();
    ClearTileModifiers();
    for (SMapEditorTilePoint& start : m_PlayerStarts) {
        start = SMapEditorTilePoint();
    }
    // These three lists have no Clear method of their own, so they are emptied directly.
    m_RandomStarts.clear();
    m_TacticalStarts.clear();
    m_Wildlands.clear();
    // The next hover describes its tile anew: what stood there went.
    ForgetDescribedTile();
    RedrawAllMarkers();
}

// Strips the list entries and placed objects from each tile under the brush. Entries go even
// without a world; only the clearing of objects needs one.
void CMapEditorViewWindow::DeleteOnBrushedTiles()
{
    CWorld* world = GetWorld();
    for (size_t i = 0; i < GetBrushedTileCount(); ++i) {
        const CPlacedObjectRecord* tile = GetBrushedTile(i);
        if (tile == nullptr) {
            continue;
        }
        const int32_t column = tile->GetColumn();
        const int32_t row = tile->GetRow();
        // The removals pass false so that drawing waits until the loop is done. With 7 brushed
        // tiles, 13 removals each could ask for up to 91 redraws, where the 11 calls below
        // suffice. There are 11 and not 13 because the three kinds of start share one.
        RemoveNPCSpawn(column, row, false);
        RemoveQuestSpawn(column, row, false);
        RemoveCreatureSpawn(column, row, false);
        RemovePlayerStartAt(column, row, false);
        RemoveRandomStart(column, row, false);
        RemoveTacticalStart(column, row, false);
        RemoveRandomResource(column, row, false);
        RemoveRandomGoodieHut(column, row, false);
        RemoveWildlands(column, row, false);
        RemoveBlockedTile(column, row, false);
        RemoveEscapeTile(column, row, false);
        RemoveMinorFaction(column, row, false);
        RemoveTileModifier(column, row, false);
        // Units, mountains and rivers stay: the destroy tool takes what was
        // placed, not the land.
        if (world != nullptr) {
            world->ClearTileObjects(column, row, true, false, false, false, true, true, true, true, true, true);
        }
    }
    RedrawStartLocationMarkers();
    RedrawNPCMarkers();
    RedrawQuestMarkers();
    RedrawCreatureMarkers();
    RedrawResourceMarkers();
    RedrawBlockedMarkers();
    RedrawGoodieHutMarkers();
    RedrawEscapeMarkers();
    RedrawMinorFactionMarkers();
    RedrawModifierMarkers();
    RedrawWildlandsMarkers();
}

// Places the tool's current object on a tile. The tile's record is found or made, given its
// position, and handed to the tool; if that succeeds, the entries waiting on the tile are removed.
// Wildlands take another way and become a list entry themselves.
void CMapEditorViewWindow::PlaceObjectAtTile(int32_t column, int32_t row, bool redraw)
{
    if (m_Tool == nullptr) {
        return;
    }
    CPlacedObjectRecord* record = nullptr;
    // One record a tile is reused across placements. The records are held by unique_ptr, so the
    // raw pointer taken here stays valid when the vector grows.
    for (const std::unique_ptr<CPlacedObjectRecord>& placed : m_PlacedObjects) {
        if (placed->GetColumn() == column && placed->GetRow() == row) {
            record = placed.get();
            break;
        }
    }
    if (record == nullptr) {
        m_PlacedObjects.push_back(std::make_unique<CPlacedObjectRecord>());
        record = m_PlacedObjects.back().get();
        record->Init();
    }
    record->SetTile(column, row);
    // Resets the first state to -1 and hands the second state back unchanged.
    record->SetStates(-1, record->GetSecondState());

    float point[3] = {0.0f, 0.0f, 0.0f};
    // The position comes from the mouse, not from the tile passed in. If this is called for
    // several tiles without the mouse moving, their records all get the same point.
    PickMapPoint(m_LastCursorX, m_LastCursorY, point);
    record->SetWorldPosition(point[0], point[1], point[2]);
    // Needed before each placement: with the random rotation chosen, handing it over again is what
    // gives this object a turn of its own.
    m_Tool->SetRotation(m_PlacementDirection);

    bool wildlandsPlaced = false;
    if (m_Tool->GetKind() == MapEditorToolKind::WILDLANDS) {
        const CDataDefObject* definition = m_Tool->PeekDefinition();
        // The rotation is read from the tool and not from m_PlacementDirection, which may hold the
        // random choice instead of an actual direction.
        AddWildlands(column, row, definition != nullptr ? definition->GetInternalName() : nullptr,
                     m_Tool->GetRotation());
        RedrawWildlandsMarkers();
        // Remembered so that the removals below do not take away the entry that was just added.
        wildlandsPlaced = true;
    } else if (!m_Tool->PlaceOnTile(record, GetScene())) {
        // When the tool refuses, the entries waiting on the tile stay as they were.
        return;
    }

    // A placed object takes its tile: the placements waiting there go.
    RemoveNPCSpawn(column, row, redraw);
    RemoveQuestSpawn(column, row, redraw);
    RemoveCreatureSpawn(column, row, redraw);
    RemovePlayerStartAt(column, row, redraw);
    RemoveRandomStart(column, row, redraw);
    RemoveTacticalStart(column, row, redraw);
    RemoveRandomResource(column, row, redraw);
    RemoveRandomGoodieHut(column, row, redraw);
    if (!wildlandsPlaced) {
        RemoveWildlands(column, row, redraw);
    }
}

// Recreates one captured object at a map point, where the first two coordinates give the tile.
// Depending on its kind it becomes a list entry or a real world object. No markers are redrawn
// here, so whoever stamps has to redraw once finished.
void CMapEditorViewWindow::PlaceStampObject(const CGameObjectCreationParams* params, const float point[3])
{
    CSectorMapper* mapper = GetSectorMapper();
    CWorld* world = GetWorld();
    if (params == nullptr || point == nullptr || mapper == nullptr || world == nullptr) {
        return;
    }
    const int32_t column = mapper->PositionToTileX(point[0]);
    const int32_t row = mapper->PositionToTileY(point[1]);
    // The object type name is passed as the label, so the warning tells which kind of object fell
    // off the map. Stamping near the edge drops the objects beyond it and keeps the rest.
    if (!IsMapEditorListTileAccepted(column, row, params->GetObjectType())) {
        return;
    }
    const char* typeName = params->GetDataTypeName();
    const char* givenName = GetMapEditorParamsName(params->GetDisplayName());

    switch (GetGameObjectKindByName(params->GetObjectType())) {
    case GAME_OBJECT_KIND_UNIT: {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(typeName));
        // An unknown unit type is dropped, as there is no random form to fall back on as there is
        // for huts and resources.
        if (!type) {
            return;
        }
        // A unit is stamped as a spawn entry and not as a live unit. The spawn option from the
        // parameters takes the place of the spawn time.
        SMapEditorMarkerRecord record = MakeMapEditorSpawnRecord(column, row, type->GetInternalName(),
                                                                 params->GetSpawnOption(),
                                                                 params->GetDesiredSpawnRating());
        record.objectName = params->GetDisplayName();
        record.wanderRadius = params->GetWanderRadius();
        record.owner = params->GetOwner();
        record.level = params->GetLevel();
        // Champions and NPCs share one list, and all other units go to the creature list. Only
        // creature entries get the count and the battle identifier.
        if (type->IsChampion() != 0 || type->IsNPC() != 0) {
            PutMapEditorRecord(m_NPCSpawns, record);
        } else {
            // The capture kept the count and battle identifier: they come
            // back with the spawn.
            record.count = params->GetSpawnCount();
            record.extraText = params->GetBattleIdentifier();
            PutMapEditorRecord(m_CreatureSpawns, record);
        }
        return;
    }
    case GAME_OBJECT_KIND_IMPROVEMENT: {
        const int32_t owner = params->GetOwner();
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(typeName));
        // The owner must be an existing player even for an improvement that will end up belonging
        // to a nearby city's owner.
        if (world->GetPlayerAtIndex(owner) == nullptr || !type) {
            return;
        }
        // A city hub founds a new city for the captured owner. It needs no city nearby, so it is
        // dealt with before the search below.
        if (type->IsCityHub() != 0) {
            SmartPtr<CCity> city;
            city.Attach(world->CreateCity(owner, nullptr, -1, column, row, type->GetInternalName(), 0, 1, 0, -1, 1,
                                          1));
            return;
        }
        CCity* nearest = nullptr;
        uint32_t distance = 0;
        const int32_t near =
            world->IsCityWithinDistance(column, row, MAP_EDITOR_LISTS_CITY_REACH, &distance, &nearest);
        SmartPtr<CCity> city;
        city.Attach(nearest);
        // An ordinary improvement cannot stand alone, so without a city in reach it is dropped.
        if (near == 0 || !city) {
            return;
        }
        const SMapPosition centre = mapper->GetTilePosition(column, row, true);
        // The offset from the tile's centre chooses the quarter, so two improvements stamped in
        // different quarters of one tile keep their places.
        const uint32_t subTile = GetMapEditorStampSubTile(*type, point[0] - centre.x, point[1] - centre.y);
        // The owner is taken from the city found, not from the captured parameters, so a stamp
        // placed beside another player's city joins that player.
        CImprovementBuildInfo request(city->GetOwnerPlayerId(), type.Get());
        request.SetTile(column, row, SubTileData(subTile), 0);
        request.SetFlag(1);
        request.Built = 1;
        request.SetName(givenName);
        SmartPtr<CImprovement> improvement;
        improvement.Attach(world->CreateImprovement(&request));
        if (improvement) {
            // Follows the creation at once, so that the improvement stands finished instead of
            // waiting to be built.
            improvement->OnConstructionComplete(1, 0);
        }
        return;
    }
    case GAME_OBJECT_KIND_GOODIE_HUT: {
        SmartPtr<CGoodieHutType> type;
        type.Attach(FindGoodieHutType(typeName));
        if (type) {
            world->CreateGoodieHut(givenName, column, row, type.Get(), params->GetFacing(), nullptr, false, nullptr,
                                   true);
        } else {
            // A type name that cannot be found makes this a random hut, which is kept as a list
            // entry with its spawn values. AddRandomGoodieHut then also clears the tile.
            AddRandomGoodieHut(column, row, params->GetSpawnOption(), params->GetDesiredSpawnRating(), false);
        }
        return;
    }
    case GAME_OBJECT_KIND_QUEST_LOCATION:
        AddQuestSpawn(column, row, typeName, false, params->GetSpawnOption(), params->GetDesiredSpawnRating());
        return;
    case GAME_OBJECT_KIND_ORVANE_SHARD:
    case GAME_OBJECT_KIND_RESOURCE_HOARD: {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(typeName));
        if (!type) {
            // As with huts, a name that matches no resource type becomes a random resource entry.
            AddRandomResource(column, row, false);
            return;
        }
        SmartPtr<CResourceHoard> made;
        // Both kinds share the type lookup and differ only in the call that makes them, so the
        // kind is asked again here.
        if (GetGameObjectKindByName(params->GetObjectType()) == GAME_OBJECT_KIND_ORVANE_SHARD) {
            made.Attach(world->CreateShard(givenName, column, row, type.Get(), params->GetFacing(), -1));
        } else {
            made.Attach(world->CreateResourceHoard(givenName, column, row, type.Get(), params->GetFacing(), -1));
        }
        return;
    }
    case GAME_OBJECT_KIND_WORLD_PROP:
        world->CreateWorldProp(givenName, column, row, typeName, 0, 0, 0, nullptr, params->GetFacing(), 0, 1.0f, 1);
        return;
    case GAME_OBJECT_KIND_WILDLANDS_TILE:
        // The captured facing becomes the rotation of the wildlands entry.
        AddWildlands(column, row, typeName, params->GetFacing());
        return;
    default:
        return;
    }
}

// Rebuilds the trigger highlight. With another tool active it returns before touching the graphic,
// so it neither draws nor clears anything then.
void CMapEditorViewWindow::RedrawTriggerTiles()
{
    CTriggerManager* triggers = GetTriggerManager();
    if (m_Tool == nullptr || m_Tool->GetKind() != MapEditorToolKind::TRIGGERS || triggers == nullptr) {
        return;
    }
    CEditorTileGraphic* graphic = GetMarkerGraphic(MARKER_TRIGGERS);
    if (graphic == nullptr) {
        return;
    }
    // The old tiles go before the new ones are gathered. If no trigger is selected and not all are
    // shown, both lists stay empty and the highlight simply vanishes.
    graphic->RemoveAllTiles();
    std::vector<std::pair<int32_t, int32_t>> selected;
    std::vector<std::pair<int32_t, int32_t>> others;
    if (m_ShowAllTriggers != 0) {
        // Sorts the tiles into those of the selected trigger and those of the others, so each
        // group can have its own colour. In the other branch the second list stays empty.
        triggers->SplitTilesByTrigger(m_SelectedTrigger, MAP_EDITOR_WORLD_TILE_TRIGGER_KIND, selected, others);
    } else if (m_SelectedTrigger != -1 && m_SelectedTriggerKind == MAP_EDITOR_WORLD_TILE_TRIGGER_KIND) {
        // Reached only with a trigger selected (-1 means none) whose kind holds world tiles.
        triggers->GetTilesOfTrigger(m_SelectedTrigger, MAP_EDITOR_WORLD_TILE_TRIGGER_KIND, selected);
    }
    DrawTileRegion(graphic, MAP_EDITOR_SELECTED_TRIGGER_COLOUR, selected);
    DrawTileRegion(graphic, MAP_EDITOR_OTHER_TRIGGER_COLOUR, others);
}

// The same steps for restrictions, with their own tool, graphic and selection. The two highlights
// do not affect each other.
void CMapEditorViewWindow::RedrawRestrictionTiles()
{
    CTriggerManager* triggers = GetTriggerManager();
    if (m_Tool == nullptr || m_Tool->GetKind() != MapEditorToolKind::RESTRICTIONS || triggers == nullptr) {
        return;
    }
    CEditorTileGraphic* graphic = GetMarkerGraphic(MARKER_RESTRICTIONS);
    if (graphic == nullptr) {
        return;
    }
    graphic->RemoveAllTiles();
    std::vector<std::pair<int32_t, int32_t>> selected;
    std::vector<std::pair<int32_t, int32_t>> others;
    if (m_ShowAllRestrictions != 0) {
        // No kind is passed here, unlike for triggers, because this call deals with blocked tiles
        // alone.
        triggers->SplitBlockedTiles(m_SelectedRestriction, selected, others);
    } else if (m_SelectedRestriction != -1 && m_SelectedRestrictionKind == MAP_EDITOR_BLOCK_TILES_RESTRICTION_KIND) {
        triggers->GetBlockedTiles(m_SelectedRestriction, selected);
    }
    DrawTileRegion(graphic, MAP_EDITOR_SELECTED_RESTRICTION_COLOUR, selected);
    DrawTileRegion(graphic, MAP_EDITOR_OTHER_RESTRICTION_COLOUR, others);
}
