// The map editor view's mouse tools: what a right click does with each tool
// kind, the pointer's and wand's selections, the double click that picks the
// tool from what lies on a tile, the button presses (the rectangle selection
// and the height drag), the brush preview under the cursor, the choice of a
// tool and its brush settings, and the modifier keys.

#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/UnitType.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Map/MapStamp.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Mouse input becomes edits of the map here. A click handler finds the sector mapper and the tile
// under the pointer, then goes by the tool's kind: pointer and wand change the selection, while
// the working tools pass through ApplyToolAt, where many of them brush a footprint and let a paint
// or place method work on it. UpdateHoverTile remembers the hovered tile in a file-wide variable
// and lays the preview there, and ApplyBrushSettings lays it again when the brush changes. A
// double click goes the other way, reading an item from the map and setting tool, list entry and
// options to match it. SetToolKind is where the protected categories, the tool's size and its kind
// change together.
constexpr uint32_t MAP_EDITOR_INPUT_CTRL = 0x4000;
constexpr uint32_t MAP_EDITOR_INPUT_SHIFT = 0x8000;
// The trigger tool toggles tiles only for a selected trigger of this kind; with another kind its
// click does nothing.
constexpr int32_t MAP_EDITOR_WORLD_TILE_TRIGGER = 0;
// Serves both as the value PaintTerrain receives for the water tool and as the category that
// bounds the wand's region.
constexpr int32_t MAP_EDITOR_WATER = 1;

// The tile the cursor was last over, for the whole program: the preview is
// laid again there when the brush changes.
struct SMapEditorHoveredTile
{
    // (-1, -1) lies off the map, so the bounds tests keep a preview from being laid before the
    // cursor has been over a tile.
    int32_t column = -1;
    int32_t row = -1;
};
SMapEditorHoveredTile g_MapEditorHoveredTile;

// The wand's neighbours, as (column, row) offsets in the order visited.
constexpr int32_t MAP_EDITOR_WAND_NEIGHBOURS[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1},
                                                      {0, 1},  {1, 1},   {1, 0},  {1, -1}};

// The terrain categories each tool leaves alone.
std::vector<int32_t> MapEditorProtectedCategoriesOf(int32_t kind)
{
    // SetToolKind stores the list and IsCategoryProtected searches it, so the order within a list
    // has no meaning. With the forest tool a tile of category 4 is protected and one of category 0
    // is not. Kinds without a list, the prop tool among them, get an empty one and protect
    // nothing.
    switch (kind) {
    case MapEditorToolKind::CLIFF:
        return {1, 2, 8, 9};
    case MapEditorToolKind::BEACH:
        return {0, 3, 2, 8, 9};
    case MapEditorToolKind::FOREST:
        return {1, 5, 4, 2, 8, 9};
    case MapEditorToolKind::RIVER:
    case MapEditorToolKind::ROAD:
        return {1, 2, 5, 8, 9};
    case MapEditorToolKind::SHARD:
    case MapEditorToolKind::GOODIE_HUT:
    case MapEditorToolKind::QUEST:
    case MapEditorToolKind::RESOURCE:
    case MapEditorToolKind::IMPROVEMENT:
        return {1, 5, 4, 2, 3};
    default:
        return {};
    }
}

bool MapEditorIsSelectionTool(int32_t kind)
{
    return kind == MapEditorToolKind::POINTER || kind == MapEditorToolKind::WAND;
}

// -1 without a world map or off the map.
int32_t MapEditorTileCategory(int32_t column, int32_t row)
{
    // -1 appears in none of the protected lists, so a tile whose category cannot be read counts as
    // unprotected.
    CWorld* world = GetWorld();
    if (world == nullptr || world->MapData == nullptr) {
        return -1;
    }
    return world->MapData->GetTileTerrainCategory(column, row);
}

// The chosen definition's internal name, or the random entry's name.
const char* MapEditorChosenName(const CMapEditorTool& tool, const char* randomName)
{
    // An empty internal name counts as no choice, just like a missing definition. The pointer
    // returned belongs to the definition or is the caller's own text, so it has to be used before
    // the definition changes.
    const CDataDefObject* definition = tool.PeekDefinition();
    if (definition == nullptr || definition->GetInternalName()[0] == '\0') {
        return randomName;
    }
    return definition->GetInternalName();
}

// The tiles of the brushed set, copied: the operations run over them may
// change the set.
std::vector<std::pair<int32_t, int32_t>> MapEditorBrushedTilesOf(const CMapEditorViewWindow& view)
{
    std::vector<std::pair<int32_t, int32_t>> tiles;
    tiles.reserve(view.GetBrushedTileCount());
    for (size_t i = 0; i < view.GetBrushedTileCount(); ++i) {
        // Records that come back null are left out, so the copy can be shorter than the count it
        // reserved for.
        if (const CPlacedObjectRecord* record = view.GetBrushedTile(i)) {
            tiles.emplace_back(record->GetColumn(), record->GetRow());
        }
    }
    return tiles;
}

// The internal name of a picked object's type, as the tool list's entries
// hold it; "" for an object without one.
std::string MapEditorPickedTypeName(const CBasicGameObject* object)
{
    const CDataDefObject* type = nullptr;
    if (const auto* unit = dynamic_cast<const CUnit*>(object)) {
        type = unit->GetUnitType();
    } else if (const auto* improvement = dynamic_cast<const CImprovement*>(object)) {
        type = improvement->GetImprovementType(false);
    } else if (const auto* hut = dynamic_cast<const CGoodieHut*>(object)) {
        type = hut->PeekGoodieHutType();
    } else if (const auto* hoard = dynamic_cast<const CResourceHoard*>(object)) {
        type = hoard->PeekResourceType();
    } else if (const auto* location = dynamic_cast<const CQuestLocation*>(object)) {
        // A quest location carries a quest's name and no type object, hence the return from inside
        // the chain. Null becomes "" because a std::string cannot be built from it.
        const char* quest = location->GetQuestName();
        return quest != nullptr ? quest : "";
    }
    return type != nullptr ? type->GetInternalName() : "";
}
} // namespace

// Returns 0 only without a sector mapper, and 1 otherwise, even when the click changed nothing.
// Working tools ignore this button; they act on the right click.
int CMapEditorViewWindow::OnLeftClick(int32_t x, int32_t y, uint32_t modifiers)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    const int32_t kind = GetToolKind();
    if (m_Tool == nullptr || !MapEditorIsSelectionTool(kind)) {
        return 1;
    }
    int32_t column = 0;
    int32_t row = 0;
    if (!PickTile(x, y, &column, &row)) {
        return 1;
    }
    const bool quarter = (modifiers & MAP_EDITOR_INPUT_SHIFT) != 0;
    // Ctrl adds to the selection instead of starting a new one.
    if ((modifiers & MAP_EDITOR_INPUT_CTRL) == 0) {
        // Selected objects and brushed tiles are two separate sets, and a new selection has to
        // empty both, or tiles of the old one would stay in it.
        ClearObjectSelection(0);
        ClearBrushedTiles();
    }
    // The sets are emptied before this test, so a plain click beside the map clears the selection,
    // while one with Ctrl leaves it as it is.
    if (mapper->IsTileInBounds(column, row)) {
        BrushAt(column, row, true, true, false, false, true, quarter);
        // BrushAt has already taken in the clicked tile. GrowWandRegion starts from there and
        // brushes only the tiles around it.
        if (kind == MapEditorToolKind::WAND) {
            GrowWandRegion(column, row);
        }
    }
    UpdateToolInfo();
    return 1;
}

// The button means two things: with the pointer or the wand it drops the selection, on or off the
// map, and with a working tool it applies that tool to the tile.
int CMapEditorViewWindow::OnRightClick(int32_t x, int32_t y, uint32_t modifiers)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    if (m_Tool == nullptr) {
        return 1;
    }
    int32_t column = 0;
    int32_t row = 0;
    if (!PickTile(x, y, &column, &row)) {
        return 1;
    }
    const int32_t kind = m_Tool->GetKind();
    if (MapEditorIsSelectionTool(kind)) {
        ClearBrushedTiles();
        ClearObjectSelection(0);
    } else if (mapper->IsTileInBounds(column, row)) {
        // A click beside the map places nothing: the lists and the world
        // keep only tiles of the map.
        ApplyToolAt(kind, x, y, column, row, (modifiers & MAP_EDITOR_INPUT_CTRL) != 0,
                    (modifiers & MAP_EDITOR_INPUT_SHIFT) != 0);
    }
    UpdateToolInfo();
    return 1;
}

// Each picker switches the tool itself when it finds something, so after a hit only the texts are
// left to refresh.
int CMapEditorViewWindow::OnLeftDoubleClick(int32_t x, int32_t y)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    if (m_Tool == nullptr) {
        return 1;
    }
    int32_t column = 0;
    int32_t row = 0;
    if (!PickTile(x, y, &column, &row)) {
        return 1;
    }
    const bool onMap = mapper->IsTileInBounds(column, row);
    // The order is the priority, since && stops at the first picker that returns true: a placed
    // marker wins over a trigger or restriction, and those win over an object. A tile off the map
    // goes straight to the fallback.
    if (!onMap || (!PickPlacedItemAt(column, row) && !PickTriggerOrRestrictionAt(column, row) &&
                   !PickObjectAt(column, row))) {
        // Nothing to pick: back to the pointer, with nothing left to place.
        m_Tool->ReleasePreview();
        m_Tool->ClearDefinition();
        SelectToolFromView(MapEditorToolKind::POINTER);
    }
    UpdateToolInfo();
    return 1;
}

// Shift with the pointer tool starts a rectangle; other presses start turning the camera. Each
// branch clears the other's flag, so a drag is never both at once.
int CMapEditorViewWindow::OnLeftPress(int32_t x, int32_t y, uint32_t modifiers)
{
    if (GetSectorMapper() == nullptr) {
        return 0;
    }
    if (GetToolKind() == MapEditorToolKind::POINTER && m_Tool != nullptr &&
        (modifiers & MAP_EDITOR_INPUT_SHIFT) != 0) {
        // The rectangle takes the drag: the camera stays where it is.
        m_Rotating = 0;
        m_DragPanning = 0;
        m_RectangleActive = 1;
        // Start, copy and moving corner all begin at the press. Without that, a release before the
        // first mouse move would select the area up to the corner of an earlier drag.
        m_RectStart[0] = float(x);
        m_RectStart[1] = float(y);
        m_RectStartCopy[0] = m_RectStart[0];
        m_RectStartCopy[1] = m_RectStart[1];
        m_RectCorner[0] = m_RectStart[0];
        m_RectCorner[1] = m_RectStart[1];
        SetRectangleCorner(float(x), float(y));
    } else {
        m_RectangleActive = 0;
        m_Rotating = 1;
    }
    return 1;
}

// Only the mountain tool acts on the press itself. Ctrl gathers the footprint, a nonzero range
// width paints a range, and otherwise a height drag starts, provided none is running and
// m_ClothMapMode is 0.
int CMapEditorViewWindow::OnRightPress(int32_t x, int32_t y, uint32_t modifiers)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    if (m_Tool == nullptr || m_Tool->GetKind() != MapEditorToolKind::MOUNTAIN) {
        return 1;
    }
    int32_t column = 0;
    int32_t row = 0;
    if (!PickTile(x, y, &column, &row) || !mapper->IsTileInBounds(column, row)) {
        return 1;
    }
    const bool quarter = (modifiers & MAP_EDITOR_INPUT_SHIFT) != 0;
    if ((modifiers & MAP_EDITOR_INPUT_CTRL) != 0) {
        BrushAt(column, row, true, true, false, false, true, quarter);
    } else if (m_MountainRangeWidth != 0) {
        PaintMountainRange();
    } else if (m_Tool->GetDragFlag() == 0 && m_ClothMapMode == 0) {
        // A height drag begins: the footprint under the press is what the
        // mouse raises and lowers until the button comes up.
        m_Tool->SetDragFlag(1);
        // FinishHeightDrag brushes at the tool's hovered tile, so it has to be set here even if no
        // mouse move came before the press.
        m_Tool->SetHoveredTile(column, row);
        BrushAt(column, row, true, true, false, false, true, quarter);
    }
    UpdateToolInfo();
    return 1;
}

// Without a running drag this does nothing, so it can be called on a button release without asking
// first.
void CMapEditorViewWindow::FinishHeightDrag()
{
    if (m_Tool == nullptr || m_Tool->GetDragFlag() == 0) {
        return;
    }
    PaintMountainSides();
    // The hovered tile has to be read before it is reset to (0, 0) below; the other way round, the
    // brush would go to tile (0, 0) instead of the one dragged.
    BrushAt(m_Tool->GetHoveredColumn(), m_Tool->GetHoveredRow(), false, true, false, true, true, IsShiftHeld());
    m_Tool->SetDragFlag(0);
    m_Tool->SetHoveredTile(0, 0);
    UpdateToolInfo();
}

// The tool's drag flag is the whole state of the drag: OnRightPress sets it and FinishHeightDrag
// clears it.
bool CMapEditorViewWindow::IsHeightDragActive() const
{
    return m_Tool != nullptr && m_Tool->GetDragFlag() != 0;
}

// Passing HOVER_AGAIN for both coordinates lays the preview again on the remembered tile: nothing
// is picked and the same-tile test is skipped. For a real position the work is done only when the
// tile changes, so moves within one tile end early.
void CMapEditorViewWindow::UpdateHoverTile(int32_t x, int32_t y)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr || m_Tool == nullptr) {
        return;
    }
    const bool again = x == HOVER_AGAIN && y == HOVER_AGAIN;
    int32_t column = g_MapEditorHoveredTile.column;
    int32_t row = g_MapEditorHoveredTile.row;
    if (!again && !PickTile(x, y, &column, &row)) {
        return;
    }
    // This also catches HOVER_AGAIN before a first hover, when the remembered tile is still (-1,
    // -1). A cursor beside the map leaves the last tile on it remembered.
    if (!mapper->IsTileInBounds(column, row)) {
        return;
    }
    if (!again && column == g_MapEditorHoveredTile.column && row == g_MapEditorHoveredTile.row) {
        return;
    }
    g_MapEditorHoveredTile.column = column;
    g_MapEditorHoveredTile.row = row;
    BrushFromHover(column, row, IsShiftHeld());
}

// Works in two steps: the tiles picked under the corners bound a block, then a corner of each tile
// in the block is projected to the screen and tested against the rectangle. The active flag is
// cleared first, so that the early returns end the drag as well.
void CMapEditorViewWindow::SelectTilesInRectangle()
{
    CSectorMapper* mapper = GetSectorMapper();
    m_RectangleActive = 0;
    if (mapper == nullptr || mapper->GetMapWidth() <= 0 || mapper->GetMapHeight() <= 0) {
        return;
    }
    // Ordering the two points lets a drag run in any direction: from (300, 200) to (100, 50) gives
    // left 100, top 50, right 300 and bottom 200. Left and top are also held at 0 or more.
    const float left = std::max(std::min(m_RectStart[0], m_RectCorner[0]), 0.0f);
    const float top = std::max(std::min(m_RectStart[1], m_RectCorner[1]), 0.0f);
    const float right = std::max(m_RectStart[0], m_RectCorner[0]);
    const float bottom = std::max(m_RectStart[1], m_RectCorner[1]);

    // The tiles under all four corners bound the search: under a tilted or
    // turned camera the far corners reach tiles the near ones do not. A
    // tile more on every side: a tile's corner is tested at its own height,
    // which lies apart from the ground the pick found.
    const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    // The bounds start turned inside out, first at the far edge and last at 0, so the first
    // clamped tile replaces all four.
    int32_t firstColumn = mapper->GetMapWidth() - 1;
    int32_t firstRow = mapper->GetMapHeight() - 1;
    int32_t lastColumn = 0;
    int32_t lastRow = 0;
    for (const float* corner : corners) {
        int32_t column = 0;
        int32_t row = 0;
        // A corner over no tile gives the selection up before anything is added, so the brushed
        // set stays as it was.
        if (!PickTile(int32_t(corner[0]), int32_t(corner[1]), &column, &row)) {
            return;
        }
        mapper->ClampTileToMap(column, row);
        firstColumn = std::min(firstColumn, column);
        firstRow = std::min(firstRow, row);
        lastColumn = std::max(lastColumn, column);
        lastRow = std::max(lastRow, row);
    }
    // The margin is held to the map. On a map 10 tiles wide, columns 4 to 9 widen to 3 to 10, and
    // the last is cut back to 9.
    firstColumn = std::max(firstColumn - 1, 0);
    firstRow = std::max(firstRow - 1, 0);
    lastColumn = std::min(lastColumn + 1, mapper->GetMapWidth() - 1);
    lastRow = std::min(lastRow + 1, mapper->GetMapHeight() - 1);

    CWorld* world = GetWorld();
    for (int32_t column = firstColumn; column <= lastColumn; ++column) {
        for (int32_t row = firstRow; row <= lastRow; ++row) {
            const float height = world != nullptr ? world->GetTileHeight(column, row) : 0.0f;
            // Two orders of coordinates meet here: the vector for WorldToScreen has the height in
            // the middle, the point for AddBrushedTile has it last.
            const GFXVector3 corner{float(mapper->TileXToWorld(column, false)), height,
                                    float(mapper->TileYToWorld(row, false))};
            float screenX = 0.0f;
            float screenY = 0.0f;
            WorldToScreen(corner, &screenX, &screenY);
            // The edges belong to the rectangle: a tile corner that falls exactly on one is
            // selected.
            if (screenX < left || screenX > right || screenY < top || screenY > bottom) {
                continue;
            }
            const float point[3] = {float(mapper->TileXToWorld(column, true)),
                                    float(mapper->TileYToWorld(row, true)), height};
            // The set is not emptied in this method, so tiles brushed before the drag are still in
            // it when these are added.
            AddBrushedTile(column, row, point, true, 1.0f, true, CPlacedObjectRecord::RING_CORE);
        }
    }
    UpdateToolInfo();
}

// The order matters. The tool's old kind has to be read before SetKind replaces it, and
// ApplyBrushSettings comes last because it takes the kind from the tool. Changing from LAND to
// FOREST empties the brushed set; changing from POINTER to LAND keeps it.
void CMapEditorViewWindow::SetToolKind(int32_t kind)
{
    if (m_Tool == nullptr) {
        return;
    }
    // A selection made with the pointer or the wand stays for the working
    // tool chosen next; between two working tools the set goes.
    if (!MapEditorIsSelectionTool(m_Tool->GetKind()) && !MapEditorIsSelectionTool(kind)) {
        ClearBrushedTiles();
    }
    m_ProtectedCategories = MapEditorProtectedCategoriesOf(kind);
    if (kind == MapEditorToolKind::RIVER || kind == MapEditorToolKind::ROAD) {
        m_Tool->SetSize(1);
    }
    m_Tool->SetKind(kind);
    ApplyBrushSettings();
}

// Without a tool the answer is 0, so a caller that goes on to use m_Tool has to test that as well.
int32_t CMapEditorViewWindow::GetToolKind() const
{
    return m_Tool != nullptr ? m_Tool->GetKind() : 0;
}

// The size is stored even while a river or road tool is active, and takes effect with the next
// tool that uses it. Returning early for those two spares a preview that would look the same.
void CMapEditorViewWindow::ChangeBrushSize(bool larger)
{
    SetBrushSize(m_BrushSize + (larger ? 1 : -1));
    if (m_Tool == nullptr) {
        return;
    }
    const int32_t kind = m_Tool->GetKind();
    if (kind == MapEditorToolKind::RIVER || kind == MapEditorToolKind::ROAD) {
        return;
    }
    ApplyBrushSettings();
}

void CMapEditorViewWindow::ApplyBrushSettings()
{
    if (m_Tool == nullptr) {
        return;
    }
    const int32_t kind = m_Tool->GetKind();
    const bool mountain = kind == MapEditorToolKind::MOUNTAIN;
    // Decided before the size, which counts the ring: the land tool has one, and the mountain tool
    // only with a nonzero range width.
    m_EdgeRing = (kind == MapEditorToolKind::LAND || (mountain && m_MountainRangeWidth != 0)) ? 1 : 0;
    // Rivers and roads go one tile at a time whatever the brush size.
    if (kind == MapEditorToolKind::RIVER || kind == MapEditorToolKind::ROAD) {
        m_Tool->SetSize(1);
    } else {
        // With a brush size of 3 the forest tool gets 3 and the land tool 3 + 1 = 4. The mountain
        // tool with a range width of 2 gets 3 + 2 + 1 = 6, and with a width of 0 it gets 3.
        m_Tool->SetSize(m_BrushSize + (mountain ? m_MountainRangeWidth : 0) + (m_EdgeRing != 0 ? 1 : 0));
    }
    const CSectorMapper* mapper = GetSectorMapper();
    // The preview is laid again at once, so a new size or tool shows without a mouse move, but
    // only if the remembered tile is on the map.
    if (mapper != nullptr && mapper->IsTileInBounds(g_MapEditorHoveredTile.column, g_MapEditorHoveredTile.row)) {
        BrushFromHover(g_MapEditorHoveredTile.column, g_MapEditorHoveredTile.row, IsShiftHeld());
    }
}

// Ignored for other tools, since the brushed set may have been gathered for something else than
// planting.
void CMapEditorViewWindow::PlaceForestOnBrushedTiles()
{
    if (GetToolKind() != MapEditorToolKind::FOREST || GetSectorMapper() == nullptr) {
        return;
    }
    for (const std::pair<int32_t, int32_t>& tile : MapEditorBrushedTilesOf(*this)) {
        PlaceForest(tile.first, tile.second);
    }
    UpdateToolInfo();
}

// The tool is chosen first, then the flag flips, and the redraw comes last to see the new value.
// Calling this twice restores the flag but leaves the trigger tool chosen.
void CMapEditorViewWindow::ToggleShowAllTriggers()
{
    if (GetToolKind() != MapEditorToolKind::TRIGGERS) {
        SelectToolFromView(MapEditorToolKind::TRIGGERS);
    }
    m_ShowAllTriggers = m_ShowAllTriggers != 0 ? 0 : 1;
    RedrawTriggerTiles();
}

// The restrictions have a flag of their own, so both displays can be on at once.
// PickTriggerOrRestrictionAt reads these flags and picks only from what is switched on.
void CMapEditorViewWindow::ToggleShowAllRestrictions()
{
    if (GetToolKind() != MapEditorToolKind::RESTRICTIONS) {
        SelectToolFromView(MapEditorToolKind::RESTRICTIONS);
    }
    m_ShowAllRestrictions = m_ShowAllRestrictions != 0 ? 0 : 1;
    RedrawRestrictionTiles();
}

// The definition has to be on the tool before a preview is created, because the create calls are
// given nothing but the scene. Kinds outside the switch only store the definition.
void CMapEditorViewWindow::SetToolDefinition(CDataDefObject* definition)
{
    if (m_Tool == nullptr) {
        return;
    }
    m_Tool->SetDefinition(definition);
    switch (m_Tool->GetKind()) {
    case MapEditorToolKind::SHARD:
    case MapEditorToolKind::RESOURCE:
        m_Tool->CreateResourcePreview(GetScene());
        break;
    case MapEditorToolKind::GOODIE_HUT:
        m_Tool->CreateGoodieHutPreview(GetScene());
        break;
    case MapEditorToolKind::PROP:
        m_Tool->CreatePropPreview(GetScene());
        break;
    default:
        break;
    }
}

// With no definition on the tool, ApplyObjectToolAt turns to the random entries for resources,
// goodie huts and wildlands.
void CMapEditorViewWindow::ClearToolDefinition()
{
    if (m_Tool == nullptr) {
        return;
    }
    m_Tool->ClearDefinition();
    m_Tool->ReleasePreview();
}

// Answers for the kind last passed to SetToolKind, which replaces the list at each change of tool.
bool CMapEditorViewWindow::IsCategoryProtected(int32_t category) const
{
    return std::find(m_ProtectedCategories.begin(), m_ProtectedCategories.end(), category) !=
           m_ProtectedCategories.end();
}

uint32_t CMapEditorViewWindow::GetModifierState()
{
    // The keys as the shell reads them for its own key messages: held now,
    // not as of the last mouse message.
    const CBasicGameShell* shell = GetBasicGameShell();
    // Without a shell no key counts as held.
    return shell != nullptr ? shell->GetModifierFlags(0) : 0;
}

// The handlers that receive a modifiers argument test that instead; this serves the calls that
// have none, such as the hover preview and the end of a height drag.
bool CMapEditorViewWindow::IsShiftHeld()
{
    return (GetModifierState() & MAP_EDITOR_INPUT_SHIFT) != 0;
}

bool CMapEditorViewWindow::IsCtrlHeld()
{
    return (GetModifierState() & MAP_EDITOR_INPUT_CTRL) != 0;
}

// Either pointer may be null when only one coordinate is wanted. Both values are -1 before the
// first hover and after a reset.
void CMapEditorViewWindow::GetLastHoveredTile(int32_t* column, int32_t* row)
{
    if (column != nullptr) {
        *column = g_MapEditorHoveredTile.column;
    }
    if (row != nullptr) {
        *row = g_MapEditorHoveredTile.row;
    }
}

// The remembered tile belongs to the program, not to a view, so it would otherwise outlast the map
// it was read from. After the reset the next move over the map counts as a new tile, and
// ApplyBrushSettings lays no preview until then.
void CMapEditorViewWindow::ResetLastHoveredTile()
{
    g_MapEditorHoveredTile = SMapEditorHoveredTile();
}

// OnRightClick calls this with a tool present and a tile already checked against the map; neither
// is tested again here.
void CMapEditorViewWindow::ApplyToolAt(int32_t kind, int32_t x, int32_t y, int32_t column, int32_t row, bool ctrl,
                                       bool quarter)
{
    // "Apply": the footprint joins the brushed set before the tool works on
    // the set. "Finish": the set is emptied and the preview laid again.
    const auto apply = [&]() {
        // Stored on the tool as well as brushed, so that a click with no mouse move before it
        // still works on the clicked tile.
        m_Tool->SetHoveredTile(column, row);
        BrushAt(column, row, true, true, false, false, false, quarter);
    };
    const auto preview = [&]() { BrushAt(column, row, false, true, false, false, false, quarter); };
    const auto finish = [&]() {
        ClearBrushedTiles();
        preview();
    };
    // With Ctrl the terrain tools only gather strokes: one plain click then
    // works the whole set.
    const auto gather = [&]() { BrushAt(column, row, true, true, false, false, true, quarter); };

    switch (kind) {
    case MapEditorToolKind::LAND:
    case MapEditorToolKind::WATER:
        if (ctrl) {
            gather();
            break;
        }
        apply();
        // The paint call sits between apply, which puts the footprint into the set, and finish,
        // which empties it. Swapping the last two would leave nothing to paint.
        PaintTerrain(kind == MapEditorToolKind::LAND ? 0 : MAP_EDITOR_WATER, 1.0f);
        finish();
        break;
    case MapEditorToolKind::MOUNTAIN:
        ClearObjectSelection(0);
        if (ctrl) {
            gather();
            break;
        }
        // Here the set is emptied before the footprint is laid, where apply would add the
        // footprint to what was already brushed.
        m_Tool->SetHoveredTile(column, row);
        ClearBrushedTiles();
        BrushAt(column, row, true, true, false, false, false, quarter);
        // Without a range width the terrain is painted first and the sides after it; with one,
        // PaintMountainRange does both parts of the work.
        if (m_MountainRangeWidth == 0) {
            PaintTerrain(2, 0.5f);
            PaintMountainSides();
        } else {
            PaintMountainRange();
        }
        finish();
        break;
    case MapEditorToolKind::CLIFF:
    case MapEditorToolKind::BEACH:
        if (ctrl) {
            gather();
            break;
        }
        apply();
        if (kind == MapEditorToolKind::CLIFF) {
            PaintTerrain(5, 1.0f);
            // Has to follow the painting, so that it sees the cliffs just made, and to come before
            // finish empties the set.
            CleanUpCliffs();
        } else {
            PaintTerrain(4, 1.0f);
        }
        finish();
        break;
    case MapEditorToolKind::FOREST:
        if (ctrl) {
            gather();
            break;
        }
        apply();
        PlaceForest(column, row);
        finish();
        break;
    // River and road are given the pointer's position instead of the tile, and brush no footprint.
    case MapEditorToolKind::RIVER:
        ToggleRiverAt(x, y);
        break;
    case MapEditorToolKind::ROAD:
        ToggleRoadAt(x, y);
        break;
    case MapEditorToolKind::STAMP:
        // The cast fails for a missing definition as well as for one that is no stamp. Either way
        // there is nothing to place, and the pointer takes over.
        if (CMapStamp* stamp = dynamic_cast<CMapStamp*>(m_Tool->PeekDefinition())) {
            // The stamp goes where the click was, also when no move came
            // before it.
            m_Tool->SetHoveredTile(column, row);
            PlaceStampAtHoveredTile(stamp);
        } else {
            SelectToolFromView(MapEditorToolKind::POINTER);
        }
        break;
    case MapEditorToolKind::ENVIRONMENT:
        if (ctrl) {
            gather();
            break;
        }
        apply();
        SetEnvironmentOnBrushedTiles(m_EnvironmentIndex);
        // Unlike finish, this empties the set without laying the preview again; the next hover
        // brings it back.
        ClearBrushedTiles();
        break;
    case MapEditorToolKind::SHARD:
    case MapEditorToolKind::GOODIE_HUT:
    case MapEditorToolKind::RESOURCE:
    case MapEditorToolKind::IMPROVEMENT:
    case MapEditorToolKind::WILDLANDS:
        ApplyObjectToolAt(kind, column, row);
        break;
    case MapEditorToolKind::PROP:
        apply();
        // PlaceObjectAtTile is not given the spawn options, so they have to be on the tool before
        // the call.
        m_Tool->SetSpawnTime(m_SpawnTime);
        m_Tool->SetRatingOverride(m_RatingOverride);
        // A prop has no random entry: without a definition nothing is placed. The finish below
        // runs in any case, because apply has already brushed the footprint.
        if (m_Tool->PeekDefinition() != nullptr && !IsCategoryProtected(MapEditorTileCategory(column, row))) {
            PlaceObjectAtTile(column, row, true);
        }
        finish();
        break;
    case MapEditorToolKind::NPC:
        m_Tool->SetOwner(m_SpawnOwner);
        // With nothing chosen the record is named "RandomNPC". The info line and the double click
        // both know a random spawn by that name, so the texts have to agree.
        AddNPCSpawn(column, row, MapEditorChosenName(*m_Tool, "RandomNPC"), true, m_SpawnTime, m_RatingOverride,
                    m_WanderRadius, m_SpawnOwner, m_SpawnLevel);
        break;
    case MapEditorToolKind::CREATURE:
        m_Tool->SetOwner(m_SpawnOwner);
        AddCreatureSpawn(column, row, MapEditorChosenName(*m_Tool, "RandomCreature"), true, m_SpawnTime,
                         m_RatingOverride, m_WanderRadius, m_SpawnOwner, m_SpawnCount, m_SpawnLevel, "");
        break;
    case MapEditorToolKind::QUEST:
        // A quest spawn takes no wander radius, owner, count or level, and PickPlacedItemAt
        // accordingly does not read them back from a quest's record.
        AddQuestSpawn(column, row, MapEditorChosenName(*m_Tool, "RandomQuest"), true, m_SpawnTime,
                      m_RatingOverride);
        break;
    case MapEditorToolKind::DESTROY:
        if (ctrl) {
            gather();
            break;
        }
        apply();
        DeleteOnBrushedTiles();
        finish();
        break;
    case MapEditorToolKind::START_POINT:
        // A random start and a player's slot take the clicked tile alone. Attacker and defender
        // starts take the whole footprint, which is why only they need apply and finish.
        if (m_StartChoice == START_RANDOM) {
            AddRandomStart(column, row, true);
        } else if (m_StartChoice >= 0 && m_StartChoice < START_SLOTS) {
            SetPlayerStart(m_StartChoice, column, row, true);
        } else if (m_StartChoice == START_ATTACKER || m_StartChoice == START_DEFENDER) {
            apply();
            // The markers are redrawn once after the loop: a footprint of nine tiles costs nine
            // adds and one redraw. The blocked, escape and modifier tools below work the same way.
            for (const std::pair<int32_t, int32_t>& tile : MapEditorBrushedTilesOf(*this)) {
                AddTacticalStart(tile.first, tile.second, m_StartChoice == START_ATTACKER, false);
            }
            RedrawStartLocationMarkers();
            finish();
        }
        break;
    case MapEditorToolKind::BLOCKED_TILE:
        apply();
        for (const std::pair<int32_t, int32_t>& tile : MapEditorBrushedTilesOf(*this)) {
            AddBlockedTile(tile.first, tile.second, 0, false);
        }
        RedrawBlockedMarkers();
        finish();
        break;
    case MapEditorToolKind::ESCAPE_TILE:
        apply();
        for (const std::pair<int32_t, int32_t>& tile : MapEditorBrushedTilesOf(*this)) {
            AddEscapeTile(tile.first, tile.second, false);
        }
        RedrawEscapeMarkers();
        finish();
        break;
    case MapEditorToolKind::MINOR_FACTION:
        AddMinorFaction(column, row, MapEditorChosenName(*m_Tool, "RandomMinorFaction"), true);
        break;
    case MapEditorToolKind::TILE_MODIFIER:
        apply();
        // -1 means that no modifier is chosen. The footprint has been brushed by then, so finish
        // runs in both cases.
        if (m_TileModifierIndex != -1) {
            for (const std::pair<int32_t, int32_t>& tile : MapEditorBrushedTilesOf(*this)) {
                AddTileModifier(tile.first, tile.second, m_TileModifierIndex, false);
            }
            RedrawModifierMarkers();
        }
        finish();
        break;
    case MapEditorToolKind::TRIGGERS:
        if (CTriggerManager* triggers = GetTriggerManager()) {
            // The tests run from left to right, so the toggle is reached only with a trigger
            // selected and of the right kind, and the redraw only if the toggle returned nonzero.
            if (m_SelectedTrigger >= 0 && m_SelectedTriggerKind == MAP_EDITOR_WORLD_TILE_TRIGGER &&
                triggers->ToggleTriggerTile(column, row, m_SelectedTrigger, m_SelectedTriggerKind) != 0) {
                RedrawTriggerTiles();
            }
        }
        break;
    case MapEditorToolKind::RESTRICTIONS:
        if (CTriggerManager* triggers = GetTriggerManager()) {
            if (m_SelectedRestrictionKind == CGameRestriction::KIND_BLOCK_TILES) {
                SmartPtr<CGameRestriction> restriction;
                // The smart pointer holds the returned reference until the block ends, so the
                // restriction lives through the toggle. The cast then covers both a missing
                // restriction and one of another class.
                restriction.Attach(triggers->GetRestriction(m_SelectedRestriction));
                if (auto* blocking = dynamic_cast<CGameRestriction_BlockTiles*>(restriction.Get())) {
                    blocking->ToggleTile(column, row);
                    RedrawRestrictionTiles();
                }
            }
        }
        break;
    default:
        break;
    }
}

// The options go onto the tool before either way of placing. A chosen definition is placed as an
// object; without one, the kinds that have a random entry add a record of it instead.
void CMapEditorViewWindow::ApplyObjectToolAt(int32_t kind, int32_t column, int32_t row)
{
    m_Tool->SetSpawnTime(m_SpawnTime);
    m_Tool->SetRatingOverride(m_RatingOverride);
    m_Tool->SetOwner(m_SpawnOwner);
    if (m_Tool->PeekDefinition() != nullptr) {
        if (!IsCategoryProtected(MapEditorTileCategory(column, row))) {
            PlaceObjectAtTile(column, row, true);
        }
        // Returns for a protected tile too: a refused definition must not fall through and place a
        // random entry instead.
        return;
    }
    // Shards and improvements have no random entry, so without a definition a click with those
    // tools changes nothing.
    switch (kind) {
    case MapEditorToolKind::RESOURCE:
        AddRandomResource(column, row, true);
        break;
    case MapEditorToolKind::GOODIE_HUT:
        AddRandomGoodieHut(column, row, m_SpawnTime, m_RatingOverride, true);
        break;
    case MapEditorToolKind::WILDLANDS:
        AddWildlands(column, row, "", m_Tool->GetRotation());
        // The list's own add draws nothing.
        RedrawWildlandsMarkers();
        break;
    default:
        break;
    }
}

// The tool is used without a test because both callers, UpdateHoverTile and ApplyBrushSettings,
// have returned already when there is none.
void CMapEditorViewWindow::BrushFromHover(int32_t column, int32_t row, bool quarter)
{
    if (CEditorTileGraphic* highlight = m_TileHighlightQuads.Get()) {
        // The old highlight has to go before the new footprint is laid, or the preview would leave
        // a trail behind the cursor.
        highlight->RemoveAllTiles();
    }
    // The tool keeps a hovered tile of its own, the one UpdateToolInfo describes; setting it here
    // keeps it in step with the file-wide one.
    m_Tool->SetHoveredTile(column, row);
    BrushAt(column, row, false, true, false, false, false, quarter);
}

// A breadth-first flood from the clicked tile that also spreads diagonally. The start has to be on
// the map, since it is used as an index without a test; OnLeftClick checks that before calling.
void CMapEditorViewWindow::GrowWandRegion(int32_t column, int32_t row)
{
    CSectorMapper* mapper = GetSectorMapper();
    CWorld* world = GetWorld();
    if (mapper == nullptr || world == nullptr || world->MapData == nullptr) {
        return;
    }
    const int32_t width = mapper->GetMapWidth();
    const int32_t height = mapper->GetMapHeight();
    // Only water against everything else counts. From a start of category 0, neighbours of
    // category 3 or 5 join and one of category 1 does not; from water, only water joins.
    const bool water = MapEditorTileCategory(column, row) == MAP_EDITOR_WATER;
    // One byte per tile, row after row: on a map 10 tiles wide, tile (3, 2) has index 2 * 10 + 3 =
    // 23.
    std::vector<uint8_t> joined(size_t(width) * size_t(height), 0);
    // The start counts as joined because OnLeftClick has brushed it already; reaching it again
    // from a neighbour could toggle it back out.
    joined[size_t(row) * size_t(width) + size_t(column)] = 1;
    std::deque<std::pair<int32_t, int32_t>> open;
    open.emplace_back(column, row);
    while (!open.empty()) {
        const std::pair<int32_t, int32_t> tile = open.front();
        open.pop_front();
        for (const int32_t* offset : MAP_EDITOR_WAND_NEIGHBOURS) {
            const int32_t nextColumn = tile.first + offset[0];
            const int32_t nextRow = tile.second + offset[1];
            if (!mapper->IsTileInBounds(nextColumn, nextRow)) {
                continue;
            }
            uint8_t& seen = joined[size_t(nextRow) * size_t(width) + size_t(nextColumn)];
            if (seen != 0 || (MapEditorTileCategory(nextColumn, nextRow) == MAP_EDITOR_WATER) != water) {
                continue;
            }
            // This writes through the reference into the table. Marking a tile when it is queued,
            // not when it is taken out, keeps several neighbours from queueing and brushing it
            // again.
            seen = 1;
            // One tile at a time: a footprint per tile would toggle its
            // neighbours back out of the region.
            BrushTile(nextColumn, nextRow, true, true, false, false, true, CPlacedObjectRecord::RING_CORE);
            open.emplace_back(nextColumn, nextRow);
        }
    }
}

// The first marker found decides the tool, in the order NPC, quest, creature, goodie hut,
// wildlands, minor faction, tile modifier, resource. False means that none lies here and leaves
// the tool as it was.
bool CMapEditorViewWindow::PickPlacedItemAt(int32_t column, int32_t row)
{
    // A spawn: its tool, its entry and its options.
    const struct
    {
        const std::vector<SMapEditorMarkerRecord>* list;
        int32_t index;
        int32_t kind;
        const char* randomName;
    } spawns[] = {
        {&m_NPCSpawns, FindNPCMarker(column, row), MapEditorToolKind::NPC, "RandomNPC"},
        {&m_QuestSpawns, FindQuestMarker(column, row), MapEditorToolKind::QUEST, "RandomQuest"},
        {&m_CreatureSpawns, FindCreatureMarker(column, row), MapEditorToolKind::CREATURE, "RandomCreature"},
    };
    for (const auto& spawn : spawns) {
        // A negative index means no marker of that kind on the tile; the size test keeps an index
        // past the list's end from being used.
        if (spawn.index < 0 || size_t(spawn.index) >= spawn.list->size()) {
            continue;
        }
        // A copy, so that its values stay good whatever choosing the tool and the list entry does
        // to the lists.
        const SMapEditorMarkerRecord record = (*spawn.list)[size_t(spawn.index)];
        SelectToolFromView(spawn.kind);
        // Before the values: choosing the random entry resets them.
        SelectListEntryFromView(record.name, spawn.randomName);
        m_SpawnTime = record.value1;
        m_RatingOverride = record.value2;
        // For a quest, the view's radius, owner, count and level keep their earlier values.
        if (spawn.kind != MapEditorToolKind::QUEST) {
            m_WanderRadius = record.wanderRadius;
            m_SpawnOwner = record.owner;
            SetSpawnCount(record.count);
            SetSpawnLevel(record.level);
        }
        // Comes last, so that the spinners show the record's values and not those the list choice
        // left behind.
        ShowSpawnValuesInWindow();
        return true;
    }
    // The marker gives the tool alone here; no list entry or spawn option is taken from it.
    if (FindGoodieHutMarker(column, row) >= 0) {
        SelectToolFromView(MapEditorToolKind::GOODIE_HUT);
        return true;
    }
    if (FindWildlandsMarker(column, row) >= 0) {
        SelectToolFromView(MapEditorToolKind::WILDLANDS);
        m_Tool->SetRotation(0);
        return true;
    }
    const int32_t faction = FindMinorFactionMarker(column, row);
    if (faction >= 0 && size_t(faction) < m_MinorFactions.size()) {
        // Copied before the tool changes, for the same reason as the spawn record above.
        const std::string name = m_MinorFactions[size_t(faction)].name;
        SelectToolFromView(MapEditorToolKind::MINOR_FACTION);
        SelectListEntryFromView(name, "RandomMinorFaction");
        return true;
    }
    const int32_t modifier = FindModifierMarker(column, row);
    if (modifier >= 0 && size_t(modifier) < m_TileModifiers.size()) {
        const int32_t value = m_TileModifiers[size_t(modifier)].value1;
        SelectToolFromView(MapEditorToolKind::TILE_MODIFIER);
        // Set after the tool is chosen, because filling the list for a new tool can select its
        // first entry and replace the value.
        m_TileModifierIndex = value;
        if (CMapEditorWnd* window = GetHostWindow()) {
            window->SelectEntryByValue(value);
        }
        return true;
    }
    if (FindResourceMarker(column, row) >= 0) {
        SelectToolFromView(MapEditorToolKind::RESOURCE);
        // A marker of this list stands for a random resource, and the random choice is the first
        // entry, as in SelectListEntryFromView.
        if (CMapEditorWnd* window = GetHostWindow()) {
            window->SelectFirstListEntry();
        }
        return true;
    }
    return false;
}

// Triggers and restrictions are picked only while their show-all flag is on. Where several lie on
// the tile the first one found is taken, and a trigger comes before a restriction.
bool CMapEditorViewWindow::PickTriggerOrRestrictionAt(int32_t column, int32_t row)
{
    CTriggerManager* triggers = GetTriggerManager();
    if (triggers == nullptr) {
        return false;
    }
    std::vector<CTriggerManager::TriggerRef> found;
    if (m_ShowAllTriggers != 0 && triggers->GetTriggersAtTile(column, row, found) > 0) {
        SelectToolFromView(MapEditorToolKind::TRIGGERS);
        // After the tool: choosing it fills the list, whose first entry
        // would otherwise become the selection; the list shows the pick.
        if (CMapEditorWnd* window = GetHostWindow()) {
            window->SelectEntryByValue(found.front().first);
        }
        // The first part of the pair is the value the list selects by, the second the kind that
        // ApplyToolAt tests before toggling tiles.
        SetSelectedTrigger(found.front().first, found.front().second);
        RedrawTriggerTiles();
        return true;
    }
    // Both searches share the vector, and front() below has to be a restriction, so nothing of the
    // trigger search may stay in it.
    found.clear();
    if (m_ShowAllRestrictions != 0 && triggers->GetRestrictionsAtTile(column, row, found) > 0) {
        SelectToolFromView(MapEditorToolKind::RESTRICTIONS);
        if (CMapEditorWnd* window = GetHostWindow()) {
            window->SelectEntryByValue(found.front().first);
        }
        SetSelectedRestriction(found.front().first, found.front().second);
        RedrawRestrictionTiles();
        return true;
    }
    return false;
}

bool CMapEditorViewWindow::PickObjectAt(int32_t column, int32_t row)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return false;
    }
    std::vector<CBasicGameObject*> objects;
    mapper->CollectObjectsAtTile(column, row, GAME_OBJECT_KIND_ANY, objects);
    // The smart pointers take over the references before anything else happens. The loop returns
    // at the first object it can use, and the others are released all the same.
    std::vector<SmartPtr<CBasicGameObject>> held(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        held[i].Attach(objects[i]);
    }
    for (const SmartPtr<CBasicGameObject>& object : held) {
        const std::string typeName = MapEditorPickedTypeName(object.Get());
        switch (object->GetKind()) {
        case GAME_OBJECT_KIND_UNIT:
            SelectToolFromView(MapEditorToolKind::NPC);
            // The null random name sends the choice straight to the search by name, since an
            // object standing on the map is a definite one and not a random entry.
            SelectListEntryFromView(typeName, nullptr);
            break;
        case GAME_OBJECT_KIND_IMPROVEMENT:
            SelectToolFromView(MapEditorToolKind::IMPROVEMENT);
            SelectListEntryFromView(typeName, nullptr);
            // The improvement's owner becomes the view's spawn owner, so that the next one placed
            // gets the same; the spinners are updated after it to show it.
            m_SpawnOwner = object->GetOwner();
            ShowSpawnValuesInWindow();
            break;
        case GAME_OBJECT_KIND_GOODIE_HUT:
            SelectToolFromView(MapEditorToolKind::GOODIE_HUT);
            SelectListEntryFromView(typeName, nullptr);
            if (const auto* hut = dynamic_cast<const CGoodieHut*>(object.Get())) {
                // A hut on the map stands from the game's start.
                m_SpawnTime = 0;
                m_RatingOverride = hut->GetLevelOverride();
            }
            ShowSpawnValuesInWindow();
            break;
        case GAME_OBJECT_KIND_DUNGEON:
        case GAME_OBJECT_KIND_QUEST_LOCATION:
            SelectToolFromView(MapEditorToolKind::QUEST);
            SelectListEntryFromView(typeName, nullptr);
            break;
        case GAME_OBJECT_KIND_ORVANE_SHARD:
            SelectToolFromView(MapEditorToolKind::SHARD);
            SelectListEntryFromView(typeName, nullptr);
            break;
        case GAME_OBJECT_KIND_RESOURCE_HOARD:
            SelectToolFromView(MapEditorToolKind::RESOURCE);
            SelectListEntryFromView(typeName, nullptr);
            break;
        default:
            // Inside the switch, continue goes on with the surrounding loop: an object of a kind
            // without a tool is passed over. The break in the other cases leads to the return
            // below.
            continue;
        }
        return true;
    }
    return false;
}

// Null unless the window shows this very view, so that a view outside the window cannot change its
// list or spinners.
CMapEditorWnd* CMapEditorViewWindow::GetHostWindow() const
{
    return g_pMapEditorWnd != nullptr && g_pMapEditorWnd->GetView() == this ? g_pMapEditorWnd : nullptr;
}

void CMapEditorViewWindow::SelectListEntryFromView(const std::string& name, const char* randomName)
{
    CMapEditorWnd* window = GetHostWindow();
    if (window == nullptr) {
        return;
    }
    // The random entry is chosen by its place at the top of the list, not by name: "RandomNPC" is
    // a key and need not be the text the list shows. Other names are searched for.
    if (randomName != nullptr && name == randomName) {
        window->SelectFirstListEntry();
    } else {
        window->SelectEntryByName(name.c_str());
    }
}

// The values go one way, from the view to the spinners. Call it after the view's fields are set,
// as the pick methods do.
void CMapEditorViewWindow::ShowSpawnValuesInWindow()
{
    if (CMapEditorWnd* window = GetHostWindow()) {
        window->SetSpawnOptionSpinners(m_SpawnTime, m_RatingOverride, m_WanderRadius, m_SpawnOwner, m_SpawnCount,
                                       m_SpawnLevel);
    }
}

// The window gets the first say, so that its buttons and list follow the tool. What it leaves
// different is settled by the check at the end.
void CMapEditorViewWindow::SelectToolFromView(int32_t kind)
{
    if (g_pMapEditorWnd != nullptr && g_pMapEditorWnd->GetView() == this) {
        g_pMapEditorWnd->SelectToolKind(kind);
    }
    // The window maps kinds without a button to the pointer; a pick names
    // the tool it found.
    if (GetToolKind() != kind) {
        SetToolKind(kind);
    }
}
