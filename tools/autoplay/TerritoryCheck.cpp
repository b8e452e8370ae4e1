/*
 * Rebuilds, from cities, outposts and wildlands areas, which tiles each player could hold, then
 * compares that with the owners recorded in the territory grid. Check first marks one cover map
 * per player, then walks the grid once to find owned tiles without cover and to count gains since
 * the previous call. The owners seen in one call are kept for the next, so calls have to come once
 * per turn for the gain figures to mean a turn. All per-tile vectors share one column-major index,
 * x * height + y.
 */
#include "TerritoryCheck.h"

#include "engine/TerritoryGrid.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Objects/WildlandsTileObject.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
// The tiles each player's sources reach, one flag per tile, column-major.
using CoverMap = std::map<int32_t, std::vector<uint8_t>>;

// Marks the square of side 2 * reach + 1 around the tile, clipped to the map: x = 1 with reach 3
// on a width of 10 marks columns 0 to 4. A negative reach marks nothing, which is why callers
// clamp it to 0 to keep the source's own tile.
void CoverSquare(std::vector<uint8_t>& cover, int32_t width, int32_t height, int32_t x, int32_t y, int32_t reach)
{
    for (int32_t i = std::max(0, x - reach); i <= std::min(width - 1, x + reach); ++i) {
        for (int32_t j = std::max(0, y - reach); j <= std::min(height - 1, y + reach); ++j) {
            cover[size_t(i) * size_t(height) + size_t(j)] = 1;
        }
    }
}

std::vector<uint8_t>& CoverOf(CoverMap& covers, int32_t player, size_t tiles)
{
    std::vector<uint8_t>& cover = covers[player];
    // Only the first call for a player fills the map with zeros; later calls find the size already
    // right and keep the marks of earlier sources.
    cover.resize(tiles, 0);
    return cover;
}

std::string Tile(int32_t x, int32_t y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

// A built hub's tile and owner; false for a city without one.
bool GetBuiltHub(const CCity& city, int32_t& x, int32_t& y)
{
    CImprovement* hub = city.GetCityHub();
    if (hub == nullptr) {
        return false;
    }
    // Read before the release below, since the hub may not be touched once its reference is given
    // back.
    const bool built = hub->IsBuilt() && !hub->GetGameObject()->IsDestroyed();
    hub->GetGameObject()->Release();
    x = city.GetHubTileX();
    y = city.GetHubTileY();
    return built;
}
} // namespace

std::vector<std::string> CTerritoryCheck::Check(const CWorld& world)
{
    std::vector<std::string> breaches;
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    // Without a mapper the call leaves the remembered owners and the source summary as they were.
    if (mapper == nullptr) {
        return breaches;
    }
    const CTerritoryGrid* grid = mapper->GetTerritoryGrid();
    const int32_t width = grid->GetWidth();
    const int32_t height = grid->GetHeight();
    const size_t tiles = size_t(width) * size_t(height);

    CoverMap covers;
    std::vector<std::pair<int32_t, int32_t>> positions;
    int32_t cityCount = 0;
    // Each city arrives with a reference that is released at the end of the loop body, so a skip
    // added here must release it too.
    for (CCity* city : world.HoldCities()) {
        const int32_t owner = city->GetOwnerPlayerId();
        int32_t hubX = 0;
        int32_t hubY = 0;
        if (owner != -1 && !city->IsBeingRemoved() && GetBuiltHub(*city, hubX, hubY)) {
            ++cityCount;
            const int32_t hubOwner = grid->GetTileOwner(hubX, hubY);
            if (hubOwner != owner) {
                breaches.push_back("the hub tile " + Tile(hubX, hubY) + " of a city of player " +
                                   std::to_string(owner) + " is owned by " + std::to_string(hubOwner));
            }
            // The reach the city's tiles spread, as they take it.
            const int32_t reach = std::max(int32_t(city->GetInfluenceRange()), 0);
            std::vector<uint8_t>& cover = CoverOf(covers, owner, tiles);
            city->GetTileObjectPositions(positions);
            for (const auto& [x, y] : positions) {
                CoverSquare(cover, width, height, x, y, reach);
            }
        }
        city->Release();
    }
    int32_t outpostCount = 0;
    {
        CRecursiveLockGuard hold(world.ImprovementLock);
        for (const CImprovement* improvement : world.Improvements) {
            // A null entry takes the owner -1, so the test below leaves the loop body before the
            // pointer is used.
            const int32_t owner = improvement != nullptr ? improvement->GetOwner() : -1;
            if (owner == -1 || !improvement->IsRegistered() || !improvement->ExertsZoneOfControl()) {
                continue;
            }
            ++outpostCount;
            CoverSquare(CoverOf(covers, owner, tiles), width, height, improvement->GetTileX(),
                        improvement->GetTileY(), std::max(improvement->GetZOCRadius(), 0));
        }
    }
    int32_t wildlandsTileCount = 0;
    if (world.WildlandsPlayerIndex != -1) {
        // References into a std::map stay valid while other players' entries are added.
        std::vector<uint8_t>& cover = CoverOf(covers, world.WildlandsPlayerIndex, tiles);
        for (CWildlandsInstance* area : world.CopyWildlandsInstances()) {
            for (const CWildlandsTileObject* tile : area->GetTiles()) {
                CoverSquare(cover, width, height, tile->GetTileX(), tile->GetTileY(), 0);
                ++wildlandsTileCount;
            }
        }
    }
    m_SourceSummary = "cities " + std::to_string(cityCount) + ", outposts " + std::to_string(outpostCount) +
                      ", wildlands tiles " + std::to_string(wildlandsTileCount);

    std::vector<int32_t> owners(tiles, -1);
    std::map<int32_t, int32_t> gained;
    std::map<int32_t, int32_t> open;   // covered tiles the player did not own last turn
    std::set<int32_t> beyondReach;     // players with a tile beyond reach, reported once
    // False on the first call and whenever the map's tile count differs from the last one; the
    // gain check is then skipped and this call only records owners.
    const bool hasLast = m_LastOwners.size() == tiles;
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            const size_t index = size_t(x) * size_t(height) + size_t(y);
            const int32_t owner = grid->GetTileOwner(x, y);
            owners[index] = owner;
            if (hasLast) {
                for (const auto& [player, cover] : covers) {
                    // With 25 covered tiles, 9 of them already owned last turn, the player's count
                    // ends at 16: it may gain 16 tiles, and a gain of 17 is a breach.
                    open[player] += cover[index] != 0 && m_LastOwners[index] != player ? 1 : 0;
                }
                gained[owner] += owner != -1 && m_LastOwners[index] != owner ? 1 : 0;
            }
            if (owner == -1) {
                continue;
            }
            const auto cover = covers.find(owner);
            // An owner without any source has no cover map at all, which counts the same as an
            // unmarked tile.
            if (cover == covers.end() || cover->second[index] == 0) {
                // One line per player is enough to find the fault.
                if (beyondReach.insert(owner).second) {
                    breaches.push_back("the tile " + Tile(x, y) + " of player " + std::to_string(owner) +
                                       " lies beyond the reach of all its sources");
                }
            }
        }
    }
    for (const auto& [player, count] : gained) {
        // Tiles that became unowned leave an entry for -1, which is no player. A player without
        // sources gets 0 from the map lookup, so one gained tile is enough for a breach.
        if (player != -1 && count > open[player]) {
            breaches.push_back("player " + std::to_string(player) + " gained " + std::to_string(count) +
                               " tiles in the turn, its sources reach " + std::to_string(open[player]) +
                               " it did not own");
        }
    }
    m_LastOwners.swap(owners);
    return breaches;
}
