/*
 * Turns the tool's footprint into a set of brushed tiles and then changes the terrain under that
 * set. BrushAt walks the footprint and hands each tile to BrushTile, which removes it, toggles it
 * or just highlights it; AddBrushedTile makes the record, kept in m_BrushedTiles with its position
 * in m_BrushedIndex. The painting methods read those records (tile, ring, weight), so the brush
 * has to be laid before they run. Mountains are not rebuilt here: tiles are queued in
 * m_PendingTiles and m_TerrainChanged is set, and ApplyPendingTerrainUpdates has to follow.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/RandomHelpers.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Objects/SelectableObject.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/World/World.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace
{
// The eight neighbours in the order the mountain sides are laid.
constexpr int32_t MAP_EDITOR_SIDE_NEIGHBOURS[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1},
                                                       {0, 1},  {1, 1},   {1, 0},  {1, -1}};

// Null also when the world exists but holds no map, so one null test covers both cases for the
// callers.
CWorld* MapEditorBrushWorld()
{
    CWorld* world = GetWorld();
    return world != nullptr && world->MapData != nullptr ? world : nullptr;
}

// The bounding rectangle of the tiles a painting touched.
struct SMapEditorPaintBounds
{
    bool any = false;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // The first tile sets all four edges; starting from the zeros would stretch the rectangle to
    // tile (0, 0). Adding (5, 7) and then (3, 9) gives left 3, top 7, right 5, bottom 9. The edges
    // mean nothing while any is false.
    void Add(int32_t x, int32_t y)
    {
        if (!any) {
            left = right = x;
            top = bottom = y;
            any = true;
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

// Plain repeated multiplication: base 0.5 with exponent 3 gives 0.125. An exponent of zero or less
// skips the loop and gives 1, so the centre tile of a brush keeps its full strength.
float MapEditorPowerOf(float base, int32_t exponent)
{
    float result = 1.0f;
    for (int32_t i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

// Column in the upper 32 bits, row in the lower. The row goes through uint32_t first, because a
// negative row widened directly would fill the upper half with ones and wipe out the column.
int64_t MapEditorPendingKey(int32_t column, int32_t row)
{
    return int64_t((uint64_t(uint32_t(column)) << 32) | uint64_t(uint32_t(row)));
}

// The first selectable object standing on the tile, with a reference for
// the caller; null for none.
CSelectableObject* MapEditorFirstSelectableAt(CSectorMapper* mapper, int32_t column, int32_t row)
{
    if (mapper == nullptr) {
        return nullptr;
    }
    std::vector<CBasicGameObject*> objects;
    // Each object in the list comes with a reference, which the loop below gives back whether or
    // not the object is the one wanted.
    mapper->CollectObjectsInRect(column, row, column, row, 0, objects);
    CSelectableObject* found = nullptr;
    for (CBasicGameObject* object : objects) {
        auto* selectable = dynamic_cast<CSelectableObject*>(object);
        if (found == nullptr && selectable != nullptr) {
            found = selectable;
            // The caller's reference is taken before the list's own is released at the end of this
            // pass, so the object cannot go away in between.
            found->AddRef();
        }
        object->Release();
    }
    return found;
}
} // namespace

// Lays the whole footprint around one centre tile. Each tile gets a ring from its squared distance
// to the centre, and BrushTile does the work. Size 1 or less is the centre tile alone, as core,
// whatever the ring settings say. Does nothing without a tool or a loaded map.
void CMapEditorViewWindow::BrushAt(int32_t column, int32_t row, bool add, bool highlight, bool reserved, bool remove,
                                   bool selectObjects, bool quarter)
{
    if (m_Tool == nullptr || MapEditorBrushWorld() == nullptr) {
        return;
    }
    // Held in members for the length of the stroke so that BrushTile can weigh each tile by its
    // distance from this centre; outside a stroke it measures from the tool's hovered tile
    // instead.
    m_BrushCentreColumn = column;
    m_BrushCentreRow = row;
    m_BrushCentreActive = true;
    const int32_t size = m_Tool->GetSize();
    if (size <= 1) {
        BrushTile(column, row, add, highlight, reserved, remove, selectObjects, CPlacedObjectRecord::RING_CORE);
    } else {
        // The half tile taken off rounds the footprint. Size 3 gives radius 2.5 and a limit of
        // 6.25: the tile at offset (2, 1) has 5 and is in, the corner (2, 2) has 8 and is out.
        const float radius = float(size) - 0.5f;
        const float outer = radius * radius;
        const bool rangeMode = m_Tool->GetKind() == MapEditorToolKind::MOUNTAIN && m_MountainRangeWidth != 0;
        const bool edgeRing = m_EdgeRing != 0;
        const float width = float(m_MountainRangeWidth);
        // Without range mode or edge ring all three limits are equal, so every tile of the disc is
        // core.
        float core = outer;
        float inner = outer;
        if (rangeMode) {
            // The core shrinks by the range width, and by one tile more when there is an edge
            // ring. Size 4, width 1 with the ring: core radius 1.5 (limit 2.25), inner limit 2.5
            // squared = 6.25, outer limit 12.25. Without the ring: core limit 6.25, and inner
            // stays at 12.25, so the inner ring reaches the rim.
            const float coreRadius = float(size) - (width + (edgeRing ? 1.5f : 0.5f));
            core = coreRadius * coreRadius;
            if (edgeRing) {
                inner = (float(size) - 1.5f) * (float(size) - 1.5f);
            }
        } else if (edgeRing) {
            // Outside range mode the edge ring is the outermost tile of the disc: at size 4 the
            // core ends at 6.25 and the edge runs on to 12.25.
            core = (float(size) - 1.5f) * (float(size) - 1.5f);
        }
        const int32_t half = size - 1;
        for (int32_t y = row - half; y <= row + half; ++y) {
            for (int32_t x = column - half; x <= column + half; ++x) {
                const float dx = float(column - x);
                const float dy = float(row - y);
                const float distance = dx * dx + dy * dy;
                // A quarter brush keeps the core tiles whose column and row do not exceed the
                // centre's, the centre included. Its inner and edge rings are never laid.
                if (quarter) {
                    if (distance <= core && x <= column && y <= row) {
                        BrushTile(x, y, add, highlight, reserved, remove, selectObjects,
                                  CPlacedObjectRecord::RING_CORE);
                    }
                    continue;
                }
                // Stays -1 for the corners of the square that lie outside the disc; those tiles
                // are not touched. The tests run from the innermost limit outwards, so a tile
                // takes the first ring that holds it.
                int32_t ring = -1;
                if (distance <= core) {
                    ring = CPlacedObjectRecord::RING_CORE;
                } else if (rangeMode && distance <= inner) {
                    ring = CPlacedObjectRecord::RING_INNER;
                } else if (edgeRing && distance <= outer) {
                    ring = CPlacedObjectRecord::RING_EDGE;
                }
                if (ring >= 0) {
                    BrushTile(x, y, add, highlight, reserved, remove, selectObjects, ring);
                }
            }
        }
    }
    m_BrushCentreActive = false;
    // The selection text is rebuilt once for the whole footprint.
    if (add || remove || selectObjects) {
        UpdateSelectionInfo();
    }
}

// Handles one tile, in a fixed order of precedence: the Ctrl+Shift deselection first, then remove,
// then add, and with neither of those a highlight that leaves no record. Adding a tile that is
// already brushed takes it off again.
void CMapEditorViewWindow::BrushTile(int32_t column, int32_t row, bool add, bool highlight, bool /*reserved*/,
                                     bool remove, bool selectObjects, int32_t ring)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (selectObjects && IsCtrlHeld() && IsShiftHeld()) {
        SmartPtr<CSelectableObject> object;
        // Attach takes over the reference the search returned, so the object is released when this
        // block ends, selected or not.
        object.Attach(MapEditorFirstSelectableAt(mapper, column, row));
        if (object && IsObjectSelected(object.Get())) {
            DeselectObject(object.Get());
        }
    }
    if (remove) {
        UnbrushTile(column, row, true);
        return;
    }
    if (add) {
        // Add works as a toggle, so passing over the same tile twice leaves it unbrushed.
        if (IsTileBrushed(column, row)) {
            UnbrushTile(column, row, true);
            return;
        }
        int32_t centreColumn = m_BrushCentreColumn;
        int32_t centreRow = m_BrushCentreRow;
        if (!m_BrushCentreActive && m_Tool != nullptr) {
            centreColumn = m_Tool->GetHoveredColumn();
            centreRow = m_Tool->GetHoveredRow();
        }
        const float strength = m_Tool != nullptr ? m_Tool->GetStrength() : 1.0f;
        const float falloff = m_Tool != nullptr ? m_Tool->GetFalloff() : 1.0f;
        // The distance is cut to a whole number, so with square tiles a diagonal neighbour at 1.41
        // weighs the same as a direct one at 1. With strength 2 and falloff 0.5 both get 2 * 0.5 =
        // 1, and a tile three away gets 0.25.
        const int32_t distance = int32_t(GetTileDistance(centreColumn, centreRow, column, row));
        const float weight = strength * MapEditorPowerOf(falloff, distance);
        // Map order: the height is last. A part whose source is missing, sector mapper or world,
        // stays 0.
        float point[3] = {0.0f, 0.0f, 0.0f};
        if (mapper != nullptr) {
            point[0] = float(mapper->TileXToWorld(column, true));
            point[1] = float(mapper->TileYToWorld(row, true));
        }
        if (const CWorld* world = GetWorld()) {
            point[2] = world->GetTileHeight(column, row);
        }
        AddBrushedTile(column, row, point, highlight, weight, selectObjects, ring);
        return;
    }
    // Hover only: nothing enters the brush set. Edge ring tiles are left without a highlight, just
    // as AddBrushedTile leaves them.
    if (ring != CPlacedObjectRecord::RING_EDGE) {
        HighlightTile(column, row, nullptr, 0, 0);
    }
}

// Makes the record for one tile and enters it in the set. A tile off the map is ignored. The
// weight is stored as the record's scale, which RaiseBrushedTiles later multiplies by its amount.
void CMapEditorViewWindow::AddBrushedTile(int32_t column, int32_t row, const float point[3], bool highlight,
                                          float weight, bool selectObjects, int32_t ring)
{
    const CWorld* world = MapEditorBrushWorld();
    if (world == nullptr || !world->IsTileOnMap(column, row)) {
        return;
    }
    // Repeats BrushTile's toggle for calls that come straight here. It also keeps the set free of
    // duplicates: a second record for the tile would take over the index entry and leave the first
    // one unreachable through it.
    if (IsTileBrushed(column, row)) {
        UnbrushTile(column, row, true);
        return;
    }
    auto record = std::make_unique<CPlacedObjectRecord>();
    record->SetTile(column, row);
    if (point != nullptr) {
        record->SetWorldPosition(point[0], point[1], point[2]);
    }
    record->SetStates(-1, -1);
    record->SetScale(weight);
    record->SetRing(ring);
    record->SetEdge(ring == CPlacedObjectRecord::RING_EDGE);
    // Flips the selection of every selectable object on the tile: selected ones are let go, the
    // others are picked.
    if (selectObjects) {
        if (CSectorMapper* mapper = GetSectorMapper()) {
            std::vector<CBasicGameObject*> objects;
            mapper->CollectObjectsInRect(column, row, column, row, 0, objects);
            bool kept = false;
            for (CBasicGameObject* object : objects) {
                if (auto* selectable = dynamic_cast<CSelectableObject*>(object)) {
                    if (IsObjectSelected(selectable)) {
                        DeselectObject(selectable);
                    } else {
                        SelectObject(selectable);
                    }
                    // The record keeps the first object it can hold (a
                    // forest or mountain on the tile is passed over).
                    kept = kept || record->AttachObject(selectable);
                }
                object->Release();
            }
        }
    }
    // The first state leaves -1 for 0 only when the tile was really highlighted.
    if (highlight && ring != CPlacedObjectRecord::RING_EDGE &&
        HighlightTile(column, row, nullptr, 0, 1) != 0) {
        record->SetStates(0, -1);
    }
    // The entry is written before the push, while size() is still the position the record is about
    // to take. The key must have the same layout as MapEditorBrushKey, which the lookups use.
    m_BrushedIndex[int64_t((uint64_t(uint32_t(column)) << 32) | uint64_t(uint32_t(row)))] = m_BrushedTiles.size();
    m_BrushedTiles.push_back(std::move(record));
}

// Paints the type at m_TerrainTypeIndex on the brushed tiles. The category argument decides what
// is cleared, whether mountains are queued and whether a shore is laid, so it has to match that
// type. Heights are random from the type's minimum over a scaled part of its range: minimum 10,
// maximum 30 and scale 0.5 give 10 to 20.
void CMapEditorViewWindow::PaintTerrain(int32_t category, float heightScale)
{
    CWorld* world = MapEditorBrushWorld();
    SmartPtr<CTerrainType> type;
    type.Attach(GetTerrainTypeByIndex(m_TerrainTypeIndex));
    if (world == nullptr || !type) {
        return;
    }
    const float low = type->GetMinHeight();
    const float range = (type->GetMaxHeight() - low) * heightScale;
    SMapEditorPaintBounds bounds;
    // Borrowed from m_BrushedTiles, so the brush set must stay unchanged until the shore pass
    // below is over.
    std::vector<CPlacedObjectRecord*> painted;
    for (const std::unique_ptr<CPlacedObjectRecord>& record : m_BrushedTiles) {
        const int32_t x = record->GetColumn();
        const int32_t y = record->GetRow();
        // Counted before the skips below, so the coast repair also covers tiles that end up not
        // being painted.
        bounds.Add(x, y);
        // Read once before anything changes; the tests below ask what the tile was, not what it
        // has become.
        const int32_t current = world->GetTerrainCategory(x, y);
        // The outer rings only reach into water, cliffs and beaches.
        if (record->GetRing() != CPlacedObjectRecord::RING_CORE && current != TERRAIN_CATEGORY_WATER &&
            current != TERRAIN_CATEGORY_CLIFF && current != TERRAIN_CATEGORY_BEACH) {
            continue;
        }
        if (IsCategoryProtected(current)) {
            continue;
        }
        // Has to come before the painting: it compares the tile's present category with the new
        // one and does nothing when they are equal, so after painting the old objects would stay.
        RemovePlacedObjectOnCategoryChange(x, y, category);
        if (current == TERRAIN_CATEGORY_FOREST) {
            world->DestroyForestAtTile(x, y, -1, 0);
        }
        // A swamp survives when the swamp type itself is being painted; the two are compared by
        // identity, through their common base.
        if (static_cast<CWorldRecord*>(type.Get()) != world->SwampTerrainType) {
            world->DestroySwampAtTile(x, y, -1, 0);
        }
        // Both directions count: a tile that stops being a mountain has to lose its mountain
        // object, and a new one has to get it. Without the flag ApplyPendingTerrainUpdates returns
        // at once.
        if (current == TERRAIN_CATEGORY_MOUNTAIN || category == TERRAIN_CATEGORY_MOUNTAIN) {
            QueueTerrainUpdate(x, y);
            m_TerrainChanged = 1;
        }
        world->PaintTileTerrain(x, y, type.Get(), 0, false, true, true);
        world->SetTileHeight(x, y, RandomFloatInRange(low, low + range));
        painted.push_back(record.get());
    }
    // A second pass, because whether a tile lies on the shore depends on its neighbours, and those
    // are settled only when the whole stroke is painted. Cliff heights use the cliff's full range;
    // heightScale does not apply. Without a cliff type the land stays as painted.
    if (category == TERRAIN_CATEGORY_LAND) {
        SmartPtr<CTerrainType> cliff;
        cliff.Attach(FindFirstTerrainTypeOfCategory(TERRAIN_CATEGORY_CLIFF));
        // The new land's shore: only tiles this stroke painted, so that a
        // protected or skipped tile keeps what it was.
        for (const CPlacedObjectRecord* record : painted) {
            const int32_t x = record->GetColumn();
            const int32_t y = record->GetRow();
            if (cliff && world->IsAdjacentToTerrainCategoryOne(x, y)) {
                world->PaintTileTerrain(x, y, cliff.Get(), 0, false, true, true);
                world->SetTileHeight(x, y, RandomFloatInRange(cliff->GetMinHeight(), cliff->GetMaxHeight()));
            }
        }
    }
    if (bounds.any) {
        // Three tiles of margin, and RepairCoast adds one more: a stroke over columns 10 to 12 is
        // passed as 7 to 15 and scanned from 6 to 16.
        RepairCoast(bounds.left - 3, bounds.top - 3, bounds.right + 3, bounds.bottom + 3);
    }
}

// Surrounds the brushed mountain tiles with the side type. It looks at the category the world has
// now, so the mountain must be painted before this runs; brushed tiles that are not mountain are
// passed over.
void CMapEditorViewWindow::PaintMountainSides()
{
    CWorld* world = MapEditorBrushWorld();
    SmartPtr<CTerrainType> side;
    side.Attach(FindTerrainType("MountainSide"));
    if (world == nullptr || !side) {
        return;
    }
    for (const std::unique_ptr<CPlacedObjectRecord>& record : m_BrushedTiles) {
        const int32_t x = record->GetColumn();
        const int32_t y = record->GetRow();
        if (world->GetTerrainCategory(x, y) != TERRAIN_CATEGORY_MOUNTAIN) {
            continue;
        }
        for (const auto& offset : MAP_EDITOR_SIDE_NEIGHBOURS) {
            const int32_t nx = x + offset[0];
            const int32_t ny = y + offset[1];
            const int32_t category = world->GetTerrainCategory(nx, ny);
            // Mountain neighbours are part of the same massif and water keeps its shore, so
            // neither is turned into a side.
            if (!world->IsTileOnMap(nx, ny) || category == TERRAIN_CATEGORY_MOUNTAIN ||
                category == TERRAIN_CATEGORY_WATER) {
                continue;
            }
            world->PaintTileTerrain(nx, ny, side.Get(), 0, false, true, true);
            world->SetTileHeight(nx, ny, RandomFloatInRange(side->GetMinHeight(), side->GetMaxHeight()));
            // Queued so that the rebuilt area takes in the sides. m_TerrainChanged is not set
            // here: the queue waits until a step that sets it has run, such as painting the
            // mountain itself.
            QueueTerrainUpdate(nx, ny);
        }
    }
}

// Paints by ring: the core becomes range, the inner ring becomes hills where it was land or
// forest, and the edge ring is left for the cliff pass. All three types are needed; if one is
// missing, nothing is painted.
void CMapEditorViewWindow::PaintMountainRange()
{
    CWorld* world = MapEditorBrushWorld();
    SmartPtr<CTerrainType> range;
    SmartPtr<CTerrainType> hills;
    SmartPtr<CTerrainType> cliff;
    range.Attach(FindTerrainType("MountainRange"));
    hills.Attach(FindTerrainType("HillsTerrain"));
    cliff.Attach(FindTerrainType("Cliff"));
    if (world == nullptr || !range || !hills || !cliff) {
        return;
    }
    SMapEditorPaintBounds bounds;
    for (const std::unique_ptr<CPlacedObjectRecord>& record : m_BrushedTiles) {
        const int32_t x = record->GetColumn();
        const int32_t y = record->GetRow();
        bounds.Add(x, y);
        const int32_t current = world->GetTerrainCategory(x, y);
        CTerrainType* type = nullptr;
        // The category goes with the type chosen below and is what
        // RemovePlacedObjectOnCategoryChange compares with the tile. Land that becomes hills keeps
        // its objects, forest that becomes hills loses them.
        int32_t category = TERRAIN_CATEGORY_NONE;
        if (record->GetRing() == CPlacedObjectRecord::RING_CORE) {
            type = range.Get();
            category = TERRAIN_CATEGORY_MOUNTAIN;
        } else if (record->GetRing() == CPlacedObjectRecord::RING_INNER &&
                   (current == TERRAIN_CATEGORY_LAND || current == TERRAIN_CATEGORY_FOREST)) {
            type = hills.Get();
            category = TERRAIN_CATEGORY_LAND;
        } else {
            // Edge tiles, and inner tiles on other ground such as water or beach, stay as they are
            // but have already widened the bounds.
            continue;
        }
        RemovePlacedObjectOnCategoryChange(x, y, category);
        if (current == TERRAIN_CATEGORY_FOREST) {
            world->DestroyForestAtTile(x, y, -1, 0);
        }
        world->DestroySwampAtTile(x, y, -1, 0);
        QueueTerrainUpdate(x, y);
        world->PaintTileTerrain(x, y, type, 0, false, true, true);
        world->SetTileHeight(x, y, RandomFloatInRange(type->GetMinHeight(), type->GetMaxHeight()));
    }
    if (m_EdgeRing != 0) {
        // Where the range's flanks meet the sea they drop as cliffs.
        for (const std::unique_ptr<CPlacedObjectRecord>& record : m_BrushedTiles) {
            const int32_t x = record->GetColumn();
            const int32_t y = record->GetRow();
            // The category is read afresh, so hills laid by the loop above count if they are land.
            // Core tiles are left out, since the range itself never turns into cliff here.
            if (record->GetRing() != CPlacedObjectRecord::RING_CORE &&
                world->GetTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND && world->IsAdjacentToTerrainCategoryOne(x, y)) {
                world->PaintTileTerrain(x, y, cliff.Get(), 0, false, true, true);
                // Fixed at sea level, unlike the random cliff heights in PaintTerrain.
                world->SetTileHeight(x, y, 0.0f);
            }
        }
    }
    m_TerrainChanged = 1;
    if (bounds.any) {
        RepairCoast(bounds.left - 1, bounds.top - 1, bounds.right + 1, bounds.bottom + 1);
    }
}

// Changes the height of the whole brush, or of the given tile when no more than one is brushed.
// ChangeTileHeight takes its delta off, so a positive amount lowers and a negative one raises: at
// height 20 a tile of weight 0.5 goes to 18 with amount 4 and to 22 with -4, before the limits of
// its terrain type.
void CMapEditorViewWindow::RaiseBrushedTiles(int32_t column, int32_t row, float amount)
{
    CWorld* world = MapEditorBrushWorld();
    if (world == nullptr) {
        return;
    }
    if (m_BrushedTiles.size() > 1) {
        for (size_t i = 0; i < m_BrushedTiles.size(); ++i) {
            const CPlacedObjectRecord& record = *m_BrushedTiles[i];
            const int32_t x = record.GetColumn();
            const int32_t y = record.GetRow();
            // Compared with mountain whatever the new height turns out to be: objects on a
            // mountain tile stay, those on other ground are cleared.
            RemovePlacedObjectOnCategoryChange(x, y, TERRAIN_CATEGORY_MOUNTAIN);
            if (world->GetTerrainCategory(x, y) == TERRAIN_CATEGORY_FOREST) {
                world->DestroyForestAtTile(x, y, -1, 0);
            }
            world->DestroySwampAtTile(x, y, -1, 0);
            QueueTerrainUpdate(x, y);
            ChangeTileHeight(x, y, record.GetScale() * amount, 2);
        }
    } else {
        QueueTerrainUpdate(column, row);
        RemovePlacedObjectOnCategoryChange(column, row, TERRAIN_CATEGORY_MOUNTAIN);
        if (world->GetTerrainCategory(column, row) == TERRAIN_CATEGORY_FOREST) {
            world->DestroyForestAtTile(column, row, -1, 0);
        }
        world->DestroySwampAtTile(column, row, -1, 0);
        // The weight comes from the record, so a tile that is not brushed keeps its height.
        if (const CPlacedObjectRecord* record = FindBrushedTile(column, row)) {
            ChangeTileHeight(column, row, record->GetScale() * amount, 0);
        }
    }
    m_TerrainChanged = 1;
}

// Lists the tile and every mountain tile connected to it, diagonals included, each once. The start
// tile need not be a mountain. With mountains at (6, 6), (7, 6) and (9, 9), queuing (5, 5) lists
// (5, 5), (6, 6) and (7, 6); (9, 9) touches none of them and is left out.
void CMapEditorViewWindow::QueueTerrainUpdate(int32_t column, int32_t row)
{
    // Built anew from the list on each call, so the cost of a call grows with the number of tiles
    // already pending.
    std::unordered_set<int64_t> listed;
    listed.reserve(m_PendingTiles.size() * 2 + 16);
    for (const auto& [x, y] : m_PendingTiles) {
        listed.insert(MapEditorPendingKey(x, y));
    }
    // A tile listed earlier had its joined mountains listed with it then, so there is nothing to
    // add.
    if (!listed.insert(MapEditorPendingKey(column, row)).second) {
        return;
    }
    const CWorld* world = MapEditorBrushWorld();
    // The list doubles as the queue of the search: it starts at the new tile and goes on over
    // whatever is appended behind it. The listed set ends it, as no tile is appended twice.
    size_t next = m_PendingTiles.size();
    m_PendingTiles.emplace_back(column, row);
    if (world == nullptr) {
        return;
    }
    // The mountain around the tile is rebuilt with it: every mountain tile
    // joined to it is listed too.
    for (; next < m_PendingTiles.size(); ++next) {
        // A copy, not a reference: the emplace_back below may move the vector's storage while x
        // and y are still in use.
        const auto [x, y] = m_PendingTiles[next];
        for (int32_t dx = -1; dx <= 1; ++dx) {
            for (int32_t dy = -1; dy <= 1; ++dy) {
                if ((dx == 0 && dy == 0) || world->GetTerrainCategory(x + dx, y + dy) != TERRAIN_CATEGORY_MOUNTAIN) {
                    continue;
                }
                if (listed.insert(MapEditorPendingKey(x + dx, y + dy)).second) {
                    m_PendingTiles.emplace_back(x + dx, y + dy);
                }
            }
        }
    }
}
