// The map editor view's tile information and object selection: the info
// line describing the hovered tile, the selection and tool texts of the
// debug lines, and the world objects the pointer, wand and rectangle
// selections toggle.

#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/SelectableObject.h"
#include "game/World/World.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Three results are kept up to date here: the info line for the hovered tile, the debug texts and
// the list of selected objects. UpdateToolInfo rebuilds the info line through DescribeTile when
// the tool's hovered tile differs from the one remembered in file-wide variables, then refreshes
// the debug texts while m_ToolInfoShown is nonzero. DescribeTile asks its sources in a fixed
// order, markers first and terrain last, and the first usable hit supplies the whole line.
// SelectObject, DeselectObject and ClearObjectSelection change the selected look and
// m_SelectedObjects together and then rebuild the selection text. After an edit under a resting
// cursor, ForgetDescribedTile has to run before UpdateToolInfo can show the change.
constexpr const char* MAP_EDITOR_INFO_TABLE = "MapEditorWnd";
// Bounds the stored modifier index in DescribeTile: 0 to 7 become the keys TileModifier1 to
// TileModifier8, and a value outside that range leaves the modifier's text empty.
constexpr int32_t MAP_EDITOR_INFO_MODIFIER_COUNT = 8;

// The last described tile, one for the program: the info line is rebuilt
// only when the hovered tile changes.
bool g_MapEditorDescribedTileSet = false;
// The flag above decides whether a description exists, not this pair: with the flag clear, even a
// hovered tile of (-1, -1) is described once.
int32_t g_MapEditorDescribedColumn = -1;
int32_t g_MapEditorDescribedRow = -1;

// The editor table's text; the key itself when the table lacks it, so that
// a missing entry shows as what is missing rather than as nothing.
std::string GetMapEditorInfoString(const char* key)
{
    // The result is a std::string of its own, so callers may pass c_str() straight into a
    // FormatString call: the temporary lives until that whole statement has run.
    const char* text = classEditFieldWin::GetTableString(MAP_EDITOR_INFO_TABLE, key, 1, 0);
    return text != nullptr ? text : key;
}

// Index 0 is South and each step is an eighth of a turn by way of West: 2 gives West, 4 North, 6
// East. Values outside 0 to 7, such as -1, give "Same" instead of reading past the table.
const char* GetMapEditorDirectionWord(int32_t direction)
{
    static const char* const WORDS[] = {"South", "Southwest", "West",      "Northwest",
                                        "North", "Northeast", "East",      "Southeast"};
    return direction >= 0 && direction < 8 ? WORDS[direction] : "Same";
}

// "(c, r), <label>: <name> (<spawn time>[, <override> <rating>])".
std::string DescribeMapEditorSpawn(const std::string& prefix, const char* labelKey, const char* randomKey,
                                   const SMapEditorMarkerRecord& record)
{
    // A value1 other than 0 or 1 leaves this empty, and the parentheses are written all the same:
    // without a rating the line then ends in "()".
    std::string spawnText;
    if (record.value1 == 0) {
        spawnText = GetMapEditorInfoString("ToolOptionsSpawnOnStart");
    } else if (record.value1 == 1) {
        spawnText = GetMapEditorInfoString("ToolOptionsSpawnOnLevelReached");
    }
    // A random spawn carries the table key as its name, so a record named "RandomNPC" is shown by
    // the table's text, while another name is shown as stored.
    const std::string name = record.name == randomKey ? GetMapEditorInfoString(randomKey) : record.name;
    const std::string label = GetMapEditorInfoString(labelKey);
    std::string text;
    // -1 stands for no override. A value2 of 3 adds the override label and "3" after the spawn
    // time; 0 counts as a real override and is shown too.
    if (record.value2 != -1) {
        FormatString(text, "%s, %s: %s (%s, %s %d)", prefix.c_str(), label.c_str(), name.c_str(), spawnText.c_str(),
                     GetMapEditorInfoString("ToolOptionsSpawnRatingOverride").c_str(), int(record.value2));
    } else {
        FormatString(text, "%s, %s: %s (%s)", prefix.c_str(), label.c_str(), name.c_str(), spawnText.c_str());
    }
    return text;
}

// The name an object on the tile is known by in the info line; empty for a
// kind that has none to show.
std::string GetMapEditorObjectInfoName(CBasicGameObject* object)
{
    // The casts are tried in turn and the first match returns, even with an empty name.
    // DescribeTile takes an empty name as "nothing to show" and asks the next object on the tile.
    if (const auto* improvement = dynamic_cast<const CImprovement*>(object)) {
        const char* name = improvement->GetTypeDisplayName();
        // A std::string must not be built from a null pointer, so a missing display name becomes
        // the empty one.
        return name != nullptr ? name : "";
    }
    if (const auto* hut = dynamic_cast<const CGoodieHut*>(object)) {
        return hut->GetDisplayName();
    }
    if (const auto* dungeon = dynamic_cast<const CDungeon*>(object)) {
        return dungeon->GetDisplayName();
    }
    if (const auto* location = dynamic_cast<const CQuestLocation*>(object)) {
        return location->GetName();
    }
    if (const auto* hoard = dynamic_cast<const CResourceHoard*>(object)) {
        const std::string name = hoard->GetResourceDisplayName();
        // The hoard's own name fills in when its resource has no display name, so that the tile is
        // not passed over as nameless.
        return name.empty() ? hoard->GetName() : name;
    }
    return "";
}

// The kinds the info line names an object of, in the order they are looked
// for.
const std::vector<int32_t>& GetMapEditorInfoObjectKinds()
{
    // Built at the first call and handed out by reference, so hovering from tile to tile does not
    // build the list again.
    static const std::vector<int32_t> KINDS = {GAME_OBJECT_KIND_IMPROVEMENT,    GAME_OBJECT_KIND_GOODIE_HUT,
                                               GAME_OBJECT_KIND_DUNGEON,        GAME_OBJECT_KIND_QUEST_LOCATION,
                                               GAME_OBJECT_KIND_ORVANE_SHARD,   GAME_OBJECT_KIND_RESOURCE_HOARD};
    return KINDS;
}
} // namespace

// An object functor of the sector mapper's walks: with select on, an object
// not selected yet takes the selected look and joins the current map editor
// view's selection; with select off, a selected object loses the look.
class CMapEditorSelectObjectFunctor : public IBasicGameObjectBaseFunctor
{
public:
    explicit CMapEditorSelectObjectFunctor(bool select) : m_Select(select) {}

    void Visit(CBasicGameObject* object) override
    {
        if (object == nullptr) {
            return;
        }
        // Selecting goes through the view, which changes the look and its list together.
        // Deselecting touches the look alone, since ClearObjectSelection, which runs that walk,
        // empties the list itself afterwards.
        if (m_Select) {
            auto* selectable = dynamic_cast<CSelectableObject*>(object);
            if (selectable != nullptr && !selectable->IsSelected() && CurrentMapEditorView != nullptr) {
                CurrentMapEditorView->SelectObject(selectable);
            }
        } else if (object->IsSelected()) {
            object->SetSelectedLook(false);
        }
    }

private:
    bool m_Select;
};

// The two parts run on different conditions: the info line on a change of hovered tile, the debug
// texts at each call while they are shown. The mouse handlers call this after their work, so the
// texts describe the state the click left behind.
void CMapEditorViewWindow::UpdateToolInfo()
{
    if (m_Tool == nullptr) {
        return;
    }
    const int32_t column = m_Tool->GetHoveredColumn();
    const int32_t row = m_Tool->GetHoveredRow();
    // The comparison spares DescribeTile's marker searches and object collection while the tile
    // stays the same. Going from (4, 7) to (5, 7) rebuilds the line; another call on (5, 7) does
    // not.
    if (!g_MapEditorDescribedTileSet || column != g_MapEditorDescribedColumn || row != g_MapEditorDescribedRow) {
        m_TileInfoText = DescribeTile(column, row);
        // The view keeps the text even without a window, and the tile counts as described either
        // way.
        if (g_pMapEditorWnd != nullptr) {
            g_pMapEditorWnd->SetInfoText(m_TileInfoText.c_str());
        }
        g_MapEditorDescribedTileSet = true;
        g_MapEditorDescribedColumn = column;
        g_MapEditorDescribedRow = row;
    }

    // Returning here spares the average height and the walk over the brushed tiles while nobody
    // sees the result.
    if (m_ToolInfoShown == 0) {
        m_ToolInfoText.clear();
        return;
    }
    UpdateSelectionInfo();
    const CWorld* world = GetWorld();
    const float tileHeight = world != nullptr ? world->GetTileHeight(column, row) : 0.0f;
    std::string text;
    FormatString(text,
                 "Average Height: %f\nTool Size: %d\nTool Strength: %.1f\nTool Strength Falloff: %.1f\n"
                 "Active Direction: %s\nHeight At Tile: %f",
                 double(GetSelectionAverageHeight()), int(m_Tool->GetSize()), double(m_Tool->GetStrength()),
                 double(m_Tool->GetFalloff()), GetMapEditorDirectionWord(m_ActiveDirection), double(tileHeight));
    m_ToolInfoText = text;
}

// Writes a line per brushed tile, such as "Tile (3,4) - Category: 1", with -1 as the category when
// there is no world. An object's name follows when the tile's record holds an object and a
// selected object stands on that tile.
void CMapEditorViewWindow::UpdateSelectionInfo()
{
    if (m_ToolInfoShown == 0) {
        m_SelectionInfoText.clear();
        return;
    }
    const CWorld* world = GetWorld();
    std::string text = "Selected Items:\n";
    size_t listed = 0;
    for (size_t i = 0; i < GetBrushedTileCount(); ++i) {
        const CPlacedObjectRecord* tile = GetBrushedTile(i);
        // A null record is taken as the end of the set, not as a gap to step over.
        if (tile == nullptr) {
            break;
        }
        const int32_t column = tile->GetColumn();
        const int32_t row = tile->GetRow();
        const int32_t category = world != nullptr ? world->GetTileTerrainTypeIndex(column, row) : -1;
        std::string line;
        FormatString(line, "Tile (%d,%d) - Category: %d\n", int(column), int(row), int(category));
        text += line;
        ++listed;
        if (tile->GetObject() == nullptr) {
            continue;
        }
        // The record only tells that an object is there; the name comes from the selection,
        // matched by tile. The search stops at the first match, so two selected objects on (3,4)
        // give one name line.
        for (const SmartPtr<CSelectableObject>& selected : m_SelectedObjects) {
            if (selected->GetTileX() == column && selected->GetTileY() == row) {
                text += "     Object Name: ";
                text += selected->GetName();
                text += "\n";
                break;
            }
        }
    }
    if (listed == 0) {
        text += "     None.\n";
    }
    m_SelectionInfoText = text;
}

// The selected look doubles as the membership test: an object that already has it is refused,
// which keeps duplicates out of the list. An object left with the look but without an entry could
// therefore not be added.
void CMapEditorViewWindow::SelectObject(CSelectableObject* object)
{
    if (object == nullptr || object->IsSelected()) {
        return;
    }
    object->SetSelectedLook(true);
    m_SelectedObjects.emplace_back(object);
    UpdateSelectionInfo();
}

// The look goes first and the list entry after it, if there is one. An object that had the look
// without being listed simply loses the look.
void CMapEditorViewWindow::DeselectObject(CSelectableObject* object)
{
    if (object == nullptr || !object->IsSelected()) {
        return;
    }
    object->SetSelectedLook(false);
    // Entries are matched by kind and object ID together, whereas IsObjectSelected compares
    // pointers.
    const auto found =
        std::find_if(m_SelectedObjects.begin(), m_SelectedObjects.end(), [object](const SmartPtr<CSelectableObject>& held) {
            return held->GetKind() == object->GetKind() && held->GetObjectID() == object->GetObjectID();
        });
    if (found != m_SelectedObjects.end()) {
        m_SelectedObjects.erase(found);
    }
    UpdateSelectionInfo();
}

// The value passed in is the kind the mapper walks; the click handlers pass 0. The walk reaches
// objects that carry the look without being listed, the loop after it reaches the listed ones.
void CMapEditorViewWindow::ClearObjectSelection(int32_t sw)
{
    if (CSectorMapper* mapper = GetSectorMapper()) {
        CMapEditorSelectObjectFunctor deselect(false);
        mapper->ForEachObjectOfKind(sw, &deselect);
    }
    // The walk may cover one kind only: what the selection holds loses its
    // look in any case, or it could never be selected again.
    for (const SmartPtr<CSelectableObject>& held : m_SelectedObjects) {
        if (held->IsSelected()) {
            held->SetSelectedLook(false);
        }
    }
    // The list is emptied only after the loop that reads it, and the text is rebuilt last, or it
    // would still name the dropped objects.
    m_SelectedObjects.clear();
    UpdateSelectionInfo();
}

// Asks the list and not the look: an object that merely looks selected gives false, as does null.
bool CMapEditorViewWindow::IsObjectSelected(const CSelectableObject* object) const
{
    return object != nullptr &&
           std::any_of(m_SelectedObjects.begin(), m_SelectedObjects.end(),
                       [object](const SmartPtr<CSelectableObject>& held) { return held.Get() == object; });
}

// With the flag cleared, the next UpdateToolInfo describes the tile again even if the cursor has
// not moved. The window's line is not touched here and keeps its old text until then.
void CMapEditorViewWindow::ForgetDescribedTile()
{
    g_MapEditorDescribedTileSet = false;
    g_MapEditorDescribedColumn = -1;
    g_MapEditorDescribedRow = -1;
    m_TileInfoText.clear();
}

// The order of the searches is the priority: NPC, quest and creature spawns, player starts, minor
// factions, tile modifiers, wildlands, objects, terrain. A tile with an NPC spawn and a player
// start is described by the spawn alone. Wildlands and objects give just their name, without
// coordinates.
std::string CMapEditorViewWindow::DescribeTile(int32_t column, int32_t row) const
{
    std::string prefix;
    // The casts to unsigned make a negative coordinate print as a large number: -1 shows as
    // 4294967295.
    FormatString(prefix, "(%lu, %lu)", static_cast<unsigned long>(uint32_t(column)),
                 static_cast<unsigned long>(uint32_t(row)));

    // One record serves the searches in turn; it is read only after a search has returned nonzero.
    SMapEditorMarkerRecord record;
    if (GetMarkerRecordAtTile(column, row, m_NPCSpawns, &record) != 0) {
        return DescribeMapEditorSpawn(prefix, "NPCInfo", "RandomNPC", record);
    }
    if (GetMarkerRecordAtTile(column, row, m_QuestSpawns, &record) != 0) {
        return DescribeMapEditorSpawn(prefix, "QuestInfo", "RandomQuest", record);
    }
    if (GetMarkerRecordAtTile(column, row, m_CreatureSpawns, &record) != 0) {
        return DescribeMapEditorSpawn(prefix, "CreatureInfo", "RandomCreature", record);
    }
    std::string text;
    for (int32_t slot = 0; slot < START_SLOTS; ++slot) {
        // Exact comparison of floats works here because whole tile numbers of this size have an
        // exact float value. Slots count from 0 and are shown from 1, so slot 0 reads as 1.
        if (m_PlayerStarts[slot].x == float(column) && m_PlayerStarts[slot].y == float(row)) {
            FormatString(text, "%s, %s %lu", prefix.c_str(), GetMapEditorInfoString("PlayerStartInfo").c_str(),
                         static_cast<unsigned long>(slot + 1));
            return text;
        }
    }
    if (GetMarkerRecordAtTile(column, row, m_MinorFactions, &record) != 0) {
        FormatString(text, "%s, %s %s", prefix.c_str(), GetMapEditorInfoString("MinorFaction").c_str(),
                     record.name.c_str());
        return text;
    }
    if (GetMarkerRecordAtTile(column, row, m_TileModifiers, &record) != 0) {
        std::string modifier;
        // A value1 of 3 looks up "TileModifier4". An index out of range still returns a line, with
        // nothing after the label.
        if (record.value1 >= 0 && record.value1 < MAP_EDITOR_INFO_MODIFIER_COUNT) {
            std::string key;
            FormatString(key, "TileModifier%d", int(record.value1 + 1));
            modifier = GetMapEditorInfoString(key.c_str());
        }
        FormatString(text, "%s, %s %s", prefix.c_str(), GetMapEditorInfoString("TileMod").c_str(), modifier.c_str());
        return text;
    }
    // A wildlands entry without a name does not end the search: the tile is then described by its
    // objects or its terrain.
    if (GetMarkerRecordAtTile(column, row, m_Wildlands, &record) != 0 && !record.name.empty()) {
        return record.name;
    }

    const CWorld* world = GetWorld();
    if (CSectorMapper* mapper = GetSectorMapper()) {
        std::vector<CBasicGameObject*> objects;
        mapper->CollectObjectsOfKindsAtTile(column, row, GetMapEditorInfoObjectKinds(), objects);
        std::string name;
        // The loop goes on after a name is found, since each collected object carries a reference
        // that has to be released; leaving early would leak the rest.
        for (CBasicGameObject* object : objects) {
            if (name.empty()) {
                name = GetMapEditorObjectInfoName(object);
            }
            object->Release();
        }
        if (!name.empty()) {
            return name;
        }
    }
    SmartPtr<CTerrainType> terrain;
    if (world != nullptr) {
        // Attach takes over the reference the getter returns, so nothing needs releasing by hand
        // on the returns below.
        terrain.Attach(world->GetTileTerrainType(column, row));
    }
    // Beyond this point the world cannot be null, because the terrain is only ever set through it.
    // That is why the environment is fetched without another test.
    if (!terrain) {
        return prefix;
    }
    SmartPtr<CEnvironmentType> environment;
    environment.Attach(world->GetTileEnvironmentType(column, row));
    // A missing environment leaves the part after the last comma empty; the terrain is still
    // shown.
    FormatString(text, "%s, %s %s, %s", prefix.c_str(), GetMapEditorInfoString("TerrainType").c_str(),
                 terrain->GetDisplayName().c_str(), environment ? environment->GetDisplayName().c_str() : "");
    return text;
}
