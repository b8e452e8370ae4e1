/*
 * Tells units when a unit enters a tile they watch. Tiles hold sets of listener ids; a unit's id
 * is put into the sets within a circle around its tile, and OnObjectEnteredTile posts one event to
 * each id in the set of the entered tile. The circle is worked out from the unit's position at the
 * time of the call, so RemoveTileListener has to run before the unit moves and with the radius it
 * was added with, or ids stay behind.
 */
#include "game/Objects/OrvaneSectorMapper.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/Event.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Events/EventData_OnMoveIntoTile.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/Unit.h"

#include <algorithm>
#include <set>

namespace
{
constexpr int32_t NO_LISTENER = -1;

// The listener that watches for a unit, or NO_LISTENER for anything else.
int32_t GetWatchingListener(const CBasicGameObject* unit)
{
    if (unit == nullptr || unit->GetKind() != GAME_OBJECT_KIND_UNIT) {
        return NO_LISTENER;
    }
    // A unit without its listener (none made yet, or already gone) watches nothing.
    const auto* asUnit = dynamic_cast<const CUnit*>(unit);
    const uint32_t listener = asUnit != nullptr ? asUnit->GetListenerId() : 0;
    return listener != 0 ? int32_t(listener) : NO_LISTENER;
}

// Compares squares, in 64 bits so that large distances do not overflow. With radius 2, an offset
// of (1, 1) gives 2 <= 4 and is inside, (2, 1) gives 5 and is outside. A negative radius would
// square to a positive one, so callers have to rule it out.
bool IsWithinRadius(int32_t dx, int32_t dy, int32_t radius)
{
    return int64_t(dx) * dx + int64_t(dy) * dy <= int64_t(radius) * radius;
}
}

void COrvaneSectorMapper::OnObjectEnteredTile(int32_t x, int32_t y, CBasicGameObject* object)
{
    if (object == nullptr || object->GetKind() != GAME_OBJECT_KIND_UNIT || !IsTileInBounds(x, y)) {
        return;
    }
    const std::set<int32_t>* watchers = GetTileSet(x, y);
    CGameEventCenter* centre = GetGameEventCenter();
    if (watchers == nullptr || centre == nullptr) {
        return;
    }
    // A copy: a listener's handler may change the sets before the posts are done.
    const std::set<int32_t> listeners = *watchers;
    for (int32_t listener : listeners) {
        CEvent event(CEventData_OnMoveIntoTile::EVENT_NAME, new CEventData_OnMoveIntoTile(object, x, y));
        centre->PostTo(uint32_t(listener), event);
    }
}

void COrvaneSectorMapper::CollectWatchedArea(int32_t x, int32_t y, int32_t radius, std::vector<CGridPoint>& out) const
{
    out.clear();
    if (radius < 0) {
        return;
    }
    for (int32_t tx = x - radius; tx <= x + radius; ++tx) {
        for (int32_t ty = y - radius; ty <= y + radius; ++ty) {
            if (IsTileInBounds(tx, ty) && IsWithinRadius(tx - x, ty - y, radius)) {
                out.push_back(CGridPoint(tx, ty));
            }
        }
    }
}

void COrvaneSectorMapper::AddTileListener(CBasicGameObject* unit, int32_t radius)
{
    // A unit without a listener has nobody to tell: its id would make every
    // tile of the area post to no one.
    const int32_t listener = GetWatchingListener(unit);
    if (listener == NO_LISTENER) {
        return;
    }
    // The sets have to exist before GetTileSet is asked for them below.
    AllocateTileSetGrid();
    std::vector<CGridPoint> area;
    CollectWatchedArea(unit->GetTileX(), unit->GetTileY(), radius, area);
    for (const CGridPoint& tile : area) {
        std::set<int32_t>* set = GetTileSet(tile.m_X, tile.m_Y);
        if (set != nullptr) {
            set->insert(listener);
        }
    }
}

void COrvaneSectorMapper::RemoveTileListener(CBasicGameObject* unit, int32_t radius)
{
    const int32_t listener = GetWatchingListener(unit);
    if (listener == NO_LISTENER) {
        return;
    }
    std::vector<CGridPoint> area;
    CollectWatchedArea(unit->GetTileX(), unit->GetTileY(), radius, area);
    for (const CGridPoint& tile : area) {
        std::set<int32_t>* set = GetTileSet(tile.m_X, tile.m_Y);
        if (set != nullptr) {
            set->erase(listener);
        }
    }
}

// Walks the square of the larger radius once. Going from 3 to 1, the tile at offset (2, 0) loses
// the id and the one at (1, 0) keeps it.
void COrvaneSectorMapper::ResizeTileListener(CBasicGameObject* unit, int32_t oldRadius, int32_t newRadius)
{
    const int32_t listener = GetWatchingListener(unit);
    if (listener == NO_LISTENER) {
        return;
    }
    // Tile (0, 0) stands for the whole grid: without its set there is nothing to shrink, so the
    // new area is simply added. This comes before the test for equal radii, so a first watch is
    // laid even when the radius did not change.
    if (GetTileSet(0, 0) == nullptr) {
        AddTileListener(unit, newRadius);
        return;
    }
    if (oldRadius == newRadius) {
        return;
    }
    const int32_t x = unit->GetTileX();
    const int32_t y = unit->GetTileY();
    const int32_t radius = std::max(oldRadius, newRadius);
    for (int32_t tx = x - radius; tx <= x + radius; ++tx) {
        for (int32_t ty = y - radius; ty <= y + radius; ++ty) {
            std::set<int32_t>* set = GetTileSet(tx, ty);
            if (set == nullptr) {
                continue;
            }
            // The sign is tested first because -1 squared is 1: a negative new radius has to empty
            // the old area, not keep a small circle.
            if (newRadius >= 0 && IsWithinRadius(tx - x, ty - y, newRadius)) {
                set->insert(listener);
            } else if (newRadius < oldRadius) {
                set->erase(listener);
            }
        }
    }
}
