/*
 * Puts player start locations on the map, first those of a saved map and then random ones until
 * the wanted number is reached or the spacing runs out. GenerateStartingLocations runs
 * PlaceRandomStartLocations once per spacing, and that method tests candidates against the known
 * locations for distance and, through HasLandPath, for a land route. Locations go straight into
 * the map data, so a later pass also respects those of earlier passes. FindShorePath uses the same
 * kind of search with shore costs and hands back the tiles.
 */
#include "game/MapGen/MapGenerator.h"

#include "engine/AStarPathFinder.h"
#include "engine/AStarPathFinderHandle.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/TimeBlock.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSaver.h"
#include "game/MapGen/MapGenPathCosts.h"
#include "game/Shell/GameStart.h"
#include "game/World/IWorldStartServices.h"

#include <cstdlib>
#include <deque>

namespace
{
// The larger of the two axis distances, so a spacing keeps a square clear, not a circle: (3, 10)
// to (8, 12) is 5.
int32_t MapGenChebyshevDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t dx = std::abs(x1 - x2);
    const int32_t dy = std::abs(y1 - y2);
    return dx > dy ? dx : dy;
}
} // namespace

void CMapGenerator::GenerateStartingLocations(const CMapSaver* savedMap)
{
    CMapData* map = m_Map.Get();
    if (map == nullptr) {
        return;
    }
    CTimeBlock timer("MapGenerator::GenerateStartingLocations: ");
    // Locations already on the map count towards the request: 6 requested with 2 present leaves 4.
    // A request of 0 takes the default instead, without that subtraction.
    int32_t wanted = m_RequestedStartLocations - map->GetNumStartLocations();
    if (m_RequestedStartLocations == 0) {
        wanted = DEFAULT_START_LOCATION_REQUEST;
    }
    if (savedMap != nullptr) {
        for (size_t i = 0; i < savedMap->GetStartLocations().size(); ++i) {
            int32_t x = -1;
            int32_t y = -1;
            int32_t player = -1;
            // The coordinates are checked for negatives before the casts, which would turn -1 into
            // a huge unsigned tile number. Only a successful add lowers wanted; it may fall below
            // 0, and then the random passes are skipped.
            if (savedMap->GetStartLocation(i, x, y, player) != 0 && x >= 0 && y >= 0 &&
                map->AddStartLocation(uint32_t(x), uint32_t(y), player, 1, 0, 0) != 0) {
                --wanted;
            } else {
                DebugMessage("WARNING: CMapGenerator::GenerateStartingLocations failed to set player start location "
                             "from saved map");
            }
        }
        for (size_t i = 0; i < savedMap->GetRandomStartPoints().size(); ++i) {
            int32_t x = -1;
            int32_t y = -1;
            if (savedMap->GetRandomStartLocation(i, x, y) != 0 && x >= 0 && y >= 0 &&
                map->AddStartLocation(uint32_t(x), uint32_t(y), -1, 1, 0, 0) != 0) {
                --wanted;
            } else {
                DebugMessage("WARNING: CMapGenerator::GenerateStartingLocations failed to set random start location "
                             "from saved map");
            }
        }
    }
    int32_t spacing = GetMinStartingPointDistance();
    int32_t placed = 0;
    // Each pass relaxes the spacing by a tile, so a crowded map still gets
    // its start locations, only closer together.
    while (placed < wanted) {
        // The last pass runs at spacing 2: starting from 5, the passes use 5, 4, 3 and 2.
        if (spacing <= 1) {
            DebugMessage("WARNING: CMapGenerator::GenerateStartingLocations picked %d random starting positions out "
                         "of %d requested",
                         placed, wanted);
            break;
        }
        placed += PlaceRandomStartLocations(spacing, wanted - placed);
        --spacing;
    }
}

int32_t CMapGenerator::PlaceRandomStartLocations(int32_t spacing, int32_t count)
{
    CMapData* map = m_Map.Get();
    if (map == nullptr || spacing == 0 || count <= 0) {
        return 0;
    }
    map->PrepareRandomStartingPoints(0);
    int32_t known = map->GetNumStartLocations();
    int32_t added = 0;
    const IWorldStartServices& services = GetWorldStartServices();
    int32_t x = -1;
    int32_t y = -1;
    // Ends when count is reached or the map has no more points to give, so the result may be less
    // than count and the caller tries again with a smaller spacing.
    while (added < count && map->TakeRandomStartingPoint(x, y, 0, 0) != 0) {
        if (x < 0 || y < 0 || map->IsTileSuitableForStart(uint32_t(x), uint32_t(y)) == 0 ||
            services.IsWildlandsTile(x, y)) {
            continue;
        }
        bool accepted = true;
        // Stops at the first known location that fails. The distance is compared first, which
        // saves a path search for candidates that are too close. With no known locations a
        // suitable tile is accepted without either test.
        for (int32_t i = 0; i < known && accepted; ++i) {
            int32_t otherX = -1;
            int32_t otherY = -1;
            map->GetStartLocation(uint32_t(i), otherX, otherY, nullptr, nullptr);
            accepted = MapGenChebyshevDistance(x, y, otherX, otherY) >= spacing &&
                       HasLandPath(x, y, otherX, otherY, nullptr);
        }
        if (accepted && map->AddStartLocation(uint32_t(x), uint32_t(y), -1, 1, 0, 1) != 0) {
            // Raising known makes the next candidate in this pass keep its distance from the one
            // just added.
            ++known;
            ++added;
        }
    }
    return added;
}

bool CMapGenerator::HasLandPath(int32_t x, int32_t y, int32_t goalX, int32_t goalY,
                                AStarStepCostFn costFunction) const
{
    // Without a sector mapper no search can run and every pair counts as connected, leaving only
    // the distance to decide.
    if (m_SectorMapper == nullptr) {
        return true;
    }
    CAStarPathFinderHandle finder(m_SectorMapper);
    std::deque<CGridPoint> path;
    // The cost functions only read the generator through the context.
    const HRESULT hr = finder->FindPath(const_cast<CMapGenerator*>(this), x, y,
                                        costFunction != nullptr ? costFunction : &LandPathCost, goalX, goalY,
                                        PATH_SEARCH_FLAGS, nullptr, 0, PATH_SEARCH_BUDGET, path, nullptr);
    return SUCCEEDED(hr);
}

bool CMapGenerator::FindShorePath(int32_t x, int32_t y, int32_t goalX, int32_t goalY,
                                  std::vector<CGridPoint>& path) const
{
    // Cleared before anything else, so no old tiles remain on failure. True may also come with an
    // empty path, when there is no sector mapper.
    path.clear();
    if (m_SectorMapper == nullptr) {
        return true;
    }
    CAStarPathFinderHandle finder(m_SectorMapper);
    std::deque<CGridPoint> found;
    const HRESULT hr = finder->FindPath(const_cast<CMapGenerator*>(this), x, y, &ShorePathCost, goalX, goalY,
                                        PATH_SEARCH_FLAGS, nullptr, 0, PATH_SEARCH_BUDGET, found, nullptr);
    if (FAILED(hr)) {
        return false;
    }
    path.assign(found.begin(), found.end());
    return true;
}
