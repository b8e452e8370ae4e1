// The tiles next to a city on which it may build (its build tiles), and the
// quarters of each that touch the city's development.
#include "game/City/City.h"

#include "engine/Core/DebugLog.h"
#include "game/City/CityTileObject.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectManager.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdlib>
#include <list>
#include <utility>
#include <vector>

namespace
{
// Tried in this order around every tile object.
constexpr int32_t BUILD_TILE_OFFSETS[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// A tile of the map on which the city may put an improvement at all: on the
// map, of a terrain land may be built on, and not another city's hub.
bool BuildTileAllowed(const CWorld& world, const CCity& city, int32_t x, int32_t y)
{
    if (world.MapData == nullptr || x < 0 || y < 0 || world.MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0 ||
        world.GetTileTerrainVariant(x, y) == 0) {
        return false;
    }
    CCity* other = world.GetCityAtTile(x, y);
    const bool another = other != nullptr && other != &city;
    if (other != nullptr) {
        other->Release();
    }
    return !another;
}

// The list's entries on the positions given go first, in their order; the
// rest keep theirs after them. A position given twice or without an entry
// is passed over.
void FileInPositionOrder(std::list<CCityTileObject*>& list, const std::vector<std::pair<int32_t, int32_t>>& order)
{
    std::list<CCityTileObject*> ordered;
    for (const auto& [x, y] : order) {
        const auto it = std::find_if(list.begin(), list.end(), [x = x, y = y](const CCityTileObject* tile) {
            return tile->GetTileColumn() == x && tile->GetTileRow() == y && !tile->IsDestroyed();
        });
        if (it != list.end()) {
            ordered.splice(ordered.end(), list, it);
        }
    }
    ordered.splice(ordered.end(), list);
    list.swap(ordered);
}
} // namespace

CCityTileObject* CCity::FindBuildTile(int32_t column, int32_t row, int32_t buildableOnly) const
{
    CRecursiveLockGuard hold(m_BuildTileLock);
    for (CCityTileObject* tile : m_BuildTiles) {
        if (tile->GetTileColumn() == column && tile->GetTileRow() == row && !tile->IsDestroyed() &&
            (buildableOnly == 0 || tile->IsBuildable())) {
            tile->AddRef();
            return tile;
        }
    }
    return nullptr;
}

void CCity::RecountUnitsAndTiles()
{
    MarkLotCachesStale();
    RebuildBuildTiles(0);
    m_TerritoryDirty = 1;
}

void CCity::RebuildBuildTiles(int32_t reset)
{
    // Held throughout: a computer player's turn that looks for a plot never
    // sees the build tiles between their unmarking and their marking.
    CRecursiveLockGuard tiles(m_TileObjectLock);
    CRecursiveLockGuard buildTiles(m_BuildTileLock);
    m_BuildTileCount = 0;
    std::list<CCityTileObject*> dropped;
    if (reset != 0) {
        dropped.swap(m_BuildTiles);
    } else {
        for (CCityTileObject* tile : m_BuildTiles) {
            tile->SetBuildable(0);
        }
    }
    for (CCityTileObject* tile : dropped) {
        tile->SetDestroyed(true, true);
        tile->Release();
    }
    CWorld* world = GetWorld();
    if (world == nullptr || m_Hub == nullptr) {
        return;
    }

    // The tile objects are walked on a copy: a new build tile is filed with
    // the sector mapper, never into m_TileObjects, but a caller's callback
    // must not see the list half walked.
    const std::list<CCityTileObject*> tileObjects = m_TileObjects;
    for (const CCityTileObject* tileObject : tileObjects) {
        if (tileObject->IsDestroyed()) {
            continue;
        }
        for (const auto& offset : BUILD_TILE_OFFSETS) {
            const int32_t c = tileObject->GetTileColumn() + offset[0];
            const int32_t e = tileObject->GetTileRow() + offset[1];
            const bool near = std::abs(c - m_HubTileX) <= BUILD_TILE_REACH && std::abs(e - m_HubTileY) <= BUILD_TILE_REACH;
            CCityTileObject* buildTile = FindBuildTile(c, e, 0);
            bool buildable = buildTile != nullptr && buildTile->IsBuildable();
            CCityTileObject* standing = FindTileObject(c, e);
            const bool room = standing == nullptr || standing->GetOccupiedCount() < CCityTileObject::SUB_TILE_COUNT;
            if (standing != nullptr) {
                standing->Release();
            }
            if (room && near && BuildTileAllowed(*world, *this, c, e)) {
                buildable = true;
            }
            if (buildTile == nullptr && buildable && near) {
                CBasicGameObject* object = CreateCityTileObject(this, c, e, 0, 0);
                buildTile = dynamic_cast<CCityTileObject*>(object);
                if (buildTile == nullptr) {
                    if (object != nullptr) {
                        EchoDebugMessage("ERROR: CCity::RebuildBuildTiles: city %s got an object of another class "
                                         "for tile %d,%d",
                                         m_Name.c_str(), c, e);
                        object->SetDestroyed(true, true);
                        object->Release();
                    }
                    continue;
                }
                CRecursiveLockGuard hold(m_BuildTileLock);
                // The manager's caller reference is the list's; one more for here.
                m_BuildTiles.push_back(buildTile);
                buildTile->AddRef();
            }
            if (buildTile == nullptr) {
                continue;
            }
            if (near && buildable && !buildTile->IsBuildable()) {
                buildTile->SetBuildable(1);
                ++m_BuildTileCount;
            }
            buildTile->Release();
        }
    }

    // The quarters of each buildable tile that touch the development: those
    // facing a developed quarter of a neighbouring tile object, and every
    // quarter of a tile part of which the city already uses.
    CRecursiveLockGuard hold(m_BuildTileLock);
    for (CCityTileObject* buildTile : m_BuildTiles) {
        if (!buildTile->IsBuildable()) {
            continue;
        }
        const int32_t c = buildTile->GetTileColumn();
        const int32_t e = buildTile->GetTileRow();
        int32_t sides[CCityTileObject::SUB_TILE_COUNT] = {};
        for (const CCityTileObject* tileObject : tileObjects) {
            const int32_t dx = tileObject->GetTileColumn() - c;
            const int32_t dy = tileObject->GetTileRow() - e;
            if (tileObject->IsDestroyed()) {
                continue;
            }
            if (dx == 0 && dy == 0) {
                if (tileObject->GetOccupiedCount() > 0) {
                    for (int32_t& side : sides) {
                        side = 1;
                    }
                }
            } else if (std::abs(dx) + std::abs(dy) == 1) {
                GetDevelopedSides(c, e, tileObject, sides, 0, 0, nullptr);
            }
        }
        for (int32_t q = 0; q < CCityTileObject::SUB_TILE_COUNT; ++q) {
            buildTile->SetSubTileLotValue(q, sides[q]);
        }
    }
}

void CCity::GetBuildTilePositions(std::vector<std::pair<int32_t, int32_t>>& out) const
{
    out.clear();
    CRecursiveLockGuard hold(m_BuildTileLock);
    for (const CCityTileObject* tile : m_BuildTiles) {
        if (!tile->IsDestroyed()) {
            out.emplace_back(tile->GetTileColumn(), tile->GetTileRow());
        }
    }
}

void CCity::RestoreTileOrder(const std::vector<std::pair<int32_t, int32_t>>& tileObjects,
                             const std::vector<std::pair<int32_t, int32_t>>& buildTiles, int32_t buildTileCount)
{
    CRecursiveLockGuard tiles(m_TileObjectLock);
    CRecursiveLockGuard hold(m_BuildTileLock);
    FileInPositionOrder(m_TileObjects, tileObjects);
    const CWorld* world = GetWorld();
    for (const auto& [x, y] : buildTiles) {
        CCityTileObject* existing = FindBuildTile(x, y, 0);
        if (existing != nullptr) {
            existing->Release();
            continue;
        }
        // The positions come from the file: only a tile of the map within
        // the build tiles' reach gets one.
        if (world == nullptr || world->MapData == nullptr || x < 0 || y < 0 ||
            world->MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0 ||
            std::abs(x - m_HubTileX) > BUILD_TILE_REACH || std::abs(y - m_HubTileY) > BUILD_TILE_REACH) {
            EchoDebugMessage(
                "WARNING: CCity::RestoreTileOrder: city %s: saved build tile %d,%d out of reach, left out",
                m_Name.c_str(), x, y);
            continue;
        }
        CBasicGameObject* object = CreateCityTileObject(this, x, y, 0, 0);
        CCityTileObject* buildTile = dynamic_cast<CCityTileObject*>(object);
        if (buildTile == nullptr) {
            if (object != nullptr) {
                object->SetDestroyed(true, true);
                object->Release();
            }
            continue;
        }
        // The manager's caller reference is the list's.
        m_BuildTiles.push_back(buildTile);
    }
    FileInPositionOrder(m_BuildTiles, buildTiles);
    m_BuildTileCount = buildTileCount;
}
