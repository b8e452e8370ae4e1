// The automated orders of a mobile object: the step that keeps it going
// toward its destination, and exploring, roaming and following a route when
// it has no destination of its own.
#include "game/Objects/MobileObject.h"

#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/AI/AICreature.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace
{
// Not a plain test: with a destination but an empty path it runs PlanPath, which fills m_Path or
// calls CancelMove. A false result can therefore mean that the move has just been cancelled.
bool HasPathToWalk(CMobileGameObject& object)
{
    return object.HasDestination() && (!object.GetPath().empty() || object.PlanPath() != 0);
}

// A diagonal step counts the same as a straight one. Sectors (2,3) and (5,4) differ by 3 and 1, so
// their distance is 3.
int32_t SectorChebyshevDistance(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

} // namespace

// Null without a world or with owner -1, so callers test the result before use.
CPlayer* CMobileGameObject::GetOwnerPlayer() const
{
    CWorld* world = GetWorld();
    return world != nullptr && GetOwner() != -1 ? world->GetPlayer(GetOwner()) : nullptr;
}

// Returns 1 when there is a path to walk or the movement is paused, and 0 when there is nothing to
// walk now.
int CMobileGameObject::ContinueToDestination()
{
    if (!CanMove() || IsMultiplayerClient()) {
        return 0;
    }
    // A destination that is already set comes before the pause flag and the automated orders. If
    // no path to it can be planned, the call ends here and no order is asked for a new target.
    if (HasDestination()) {
        if (!m_Path.empty() || PlanPath() != 0) {
            return 1;
        }
        EndMovesIfAutomatic();
        return 0;
    }
    if (m_MovementPaused) {
        return 1;
    }
    // The result of ContinueAutomatedOrder is dropped on purpose: Explore returns 0 even after it
    // has set a destination, and FollowRoute returns 1 when the route has ended. Only the path
    // itself tells whether there is a walk.
    if (HasOrderOrMove()) {
        ContinueAutomatedOrder();
        return HasPathToWalk(*this) ? 1 : 0;
    }
    // Computer players and creatures end an idle unit's turn so that the
    // turn can end.
    const CWorld* world = GetWorld();
    const int32_t owner = GetOwner();
    if (world != nullptr && owner != -1 && (world->IsPlayerAI(owner) != 0 || world->IsWildCreaturesPlayer(owner) != 0)) {
        SetMovesLeft(0);
    }
    return HasDestination() && !m_Path.empty() ? 1 : 0;
}

int CMobileGameObject::ContinueAutomatedOrder()
{
    if (HasPathToWalk(*this)) {
        return 1;
    }
    // An object without moves left picks no new target. A path that already exists has been
    // reported above, whatever moves remain.
    if (m_MovesLeft <= 0) {
        return 0;
    }
    // Any order state other than ORDER_NONE counts as handled, and the move mode is not looked at.
    if (m_OrderState != ORDER_NONE) {
        return 1;
    }
    switch (m_MoveMode) {
    case MOVE_MODE_EXPLORE:
        return Explore();
    case MOVE_MODE_ROAM:
        return Roam();
    case MOVE_MODE_FOLLOW_ROUTE:
        return FollowRoute();
    default:
        return 0;
    }
}

// Tells whether the object could walk from its own tile to (x, y). The first call fills m_Region
// for the whole map and later calls only look the tile up, so the answer belongs to the position
// at the time of the fill until Explore clears it.
bool CMobileGameObject::IsInOwnRegion(int32_t x, int32_t y)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr || !mapper->IsTileInBounds(x, y)) {
        return false;
    }
    const int32_t width = mapper->GetMapWidth();
    const int32_t height = mapper->GetMapHeight();
    // A size that differs from the map's is the sign to build the region anew, both after clear()
    // and for a map of another size. Tiles are stored row by row: on a map 10 wide, tile (3,2) is
    // entry 23.
    if (m_Region.size() != size_t(width) * size_t(height)) {
        // 0 not looked at, 1 in the region, 2 looked at and outside.
        m_Region.assign(size_t(width) * size_t(height), 0);
        std::deque<CGridPoint> open;
        // The own tile is marked without asking CanEnterTile, so the fill starts even from a tile
        // that would refuse entry. If the object stands off the map, nothing is marked and every
        // query answers false.
        if (mapper->IsTileInBounds(GetTileX(), GetTileY())) {
            m_Region[size_t(GetTileY()) * size_t(width) + size_t(GetTileX())] = 1;
            open.emplace_back(GetTileX(), GetTileY());
        }
        while (!open.empty()) {
            const CGridPoint tile = open.front();
            open.pop_front();
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t nx = tile.m_X + dx;
                    const int32_t ny = tile.m_Y + dy;
                    if (!mapper->IsTileInBounds(nx, ny)) {
                        continue;
                    }
                    uint8_t& mark = m_Region[size_t(ny) * size_t(width) + size_t(nx)];
                    // Marked tiles are skipped before the entry test, so CanEnterTile runs at most
                    // once per tile and the fill must end. This also skips the centre tile, where
                    // dx and dy are both 0.
                    if (mark != 0) {
                        continue;
                    }
                    // A tile marked 2 is not queued, so the fill does not spread through it.
                    mark = CanEnterTile(nx, ny, 1) ? 1 : 2;
                    if (mark == 1) {
                        open.emplace_back(nx, ny);
                    }
                }
            }
        }
    }
    return m_Region[size_t(y) * size_t(width) + size_t(x)] == 1;
}

// Heads for the nearest sector that still has unexplored tiles, taking sectors nobody has reserved
// first. It returns 0 even when it finds one; the new destination is what callers must look at.
int CMobileGameObject::Explore()
{
    if (HasPathToWalk(*this)) {
        return 1;
    }
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    const CTileVisibilityGrid* grid = mapper->GetVisibilityGrid();
    if (grid != nullptr && grid->IsRevealAll()) {
        ClearOrder();
        CancelMove();
        return 0;
    }
    CPlayer* player = GetOwnerPlayer();
    // The object gives up its own reservation before the scan. Otherwise its present sector would
    // be sorted among the reserved ones, behind every free sector.
    if (m_ReservedSector != -1 && player != nullptr) {
        player->ReleaseExplorationSector(m_ReservedSector);
    }
    m_ReservedSector = -1;

    const int32_t owner = GetOwner();
    std::vector<int32_t> freeSectors;
    std::vector<int32_t> reservedSectors;
    for (int32_t sectorX = 0; sectorX < mapper->GetSectorsAcross(); ++sectorX) {
        for (int32_t sectorY = 0; sectorY < mapper->GetSectorsDown(); ++sectorY) {
            const int32_t firstX = mapper->SectorXToTile(sectorX);
            const int32_t firstY = mapper->SectorYToTile(sectorY);
            // Sectors at the right and lower edge are cut to the map. With sectors 8 wide on a map
            // 20 wide, the one starting at tile 16 has 4 columns. Counted at full size, it could
            // never reach its tile count and would be offered for ever.
            const int32_t tiles = std::max(0, std::min(mapper->GetSectorWidth(), mapper->GetMapWidth() - firstX)) *
                                  std::max(0, std::min(mapper->GetSectorHeight(), mapper->GetMapHeight() - firstY));
            // Without a grid nothing counts as explored, so each sector with at least one tile on
            // the map is offered.
            const int32_t explored = grid != nullptr ? grid->GetSectorExploredCount(sectorX, sectorY, owner) : 0;
            if (explored >= tiles) {
                continue;
            }
            const int32_t sector = mapper->SectorCoordsToIndex(sectorX, sectorY);
            if (player != nullptr && player->IsExplorationSectorReserved(sector)) {
                reservedSectors.push_back(sector);
            } else {
                freeSectors.push_back(sector);
            }
        }
    }
    const int32_t ownSectorX = mapper->GetSectorX(GetTileX());
    const int32_t ownSectorY = mapper->GetSectorY(GetTileY());
    const auto nearerFirst = [&](int32_t a, int32_t b) {
        int32_t ax = 0;
        int32_t ay = 0;
        int32_t bx = 0;
        int32_t by = 0;
        mapper->SectorIndexToCoords(a, ax, ay);
        mapper->SectorIndexToCoords(b, bx, by);
        return SectorChebyshevDistance(ax, ay, ownSectorX, ownSectorY) < SectorChebyshevDistance(bx, by, ownSectorX, ownSectorY);
    };
    // The stable sort keeps the scan order among equally near sectors: lower sectorX first, then
    // lower sectorY.
    std::stable_sort(freeSectors.begin(), freeSectors.end(), nearerFirst);
    std::stable_sort(reservedSectors.begin(), reservedSectors.end(), nearerFirst);
    // The lists are sorted apart and then joined, so a far free sector still comes before a near
    // reserved one. Reserved sectors are the last resort, not excluded.
    freeSectors.insert(freeSectors.end(), reservedSectors.begin(), reservedSectors.end());

    int32_t chosen = -1;
    for (int32_t sector : freeSectors) {
        int32_t sectorX = 0;
        int32_t sectorY = 0;
        mapper->SectorIndexToCoords(sector, sectorX, sectorY);
        // ExploreSector sets the destination when it succeeds, so the loop has to stop at the
        // first success.
        if (ExploreSector(sectorX, sectorY) != 0) {
            chosen = sector;
            break;
        }
    }
    // The region served all the ExploreSector calls above. It is dropped now because the next
    // search may start from another tile or find other tiles open.
    m_Region.clear();
    if (chosen != -1) {
        if (player != nullptr) {
            player->ReserveExplorationSector(chosen);
        }
        // The reservation and m_ReservedSector are set together, since the next Explore releases
        // the sector by that field. The mode brings ContinueAutomatedOrder back here once this
        // destination is done.
        m_PathPending = true;
        m_ReservedSector = chosen;
        m_MoveMode = MOVE_MODE_EXPLORE;
        return 0;
    }
    // No sector offered a tile to go to, so the order ends, even if unexplored tiles remain that
    // the object cannot reach.
    if (IsOwnedByLocalPlayer()) {
        GetGamePresentation().ShowExplorationEndedNotice(this);
    }
    ClearOrder();
    CancelMove();
    return 0;
}

// Takes sector coordinates, not tiles. Returns 1 with the destination set to an unexplored tile of
// the sector, or 0 if no tile would do.
int CMobileGameObject::ExploreSector(int32_t sectorX, int32_t sectorY)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    const int32_t owner = GetOwner();
    const int32_t firstX = mapper->SectorXToTile(sectorX);
    const int32_t firstY = mapper->SectorYToTile(sectorY);
    std::vector<CGridPoint> candidates;
    for (int32_t y = firstY; y < firstY + mapper->GetSectorHeight(); ++y) {
        for (int32_t x = firstX; x < firstX + mapper->GetSectorWidth(); ++x) {
            // CanEnterTile with the territory test covers the terrain's
            // passability and the zone of control; the region stands for a
            // way that is not cut.
            if (!mapper->IsTileInBounds(x, y) || mapper->IsTileExploredByPlayer(x, y, owner) ||
                !IsInOwnRegion(x, y)) {
                continue;
            }
            candidates.emplace_back(x, y);
        }
    }
    const int32_t ownX = GetTileX();
    const int32_t ownY = GetTileY();
    // Squared distance gives the same order as true distance without a root: offsets (3,4) and
    // (5,1) give 25 and 26, so the second is tried first. The 64-bit type keeps the squares from
    // overflowing.
    const auto distanceSquared = [&](const CGridPoint& tile) {
        const int64_t dx = tile.m_X - ownX;
        const int64_t dy = tile.m_Y - ownY;
        return dx * dx + dy * dy;
    };
    // The farthest first: one trip uncovers the most of the sector.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const CGridPoint& a, const CGridPoint& b) {
        return distanceSquared(a) > distanceSquared(b);
    });
    for (const CGridPoint& tile : candidates) {
        // The destination is tested as well as the result, so a tile whose move did not last is
        // passed over for the next farthest.
        if (SetDestinationTile(tile.m_X, tile.m_Y) != 0 && HasDestination()) {
            return 1;
        }
    }
    return 0;
}

// Returns 1 when the object has a destination or is content to stay, and 0 when there is no roam
// area or no tile to go to.
int CMobileGameObject::Roam()
{
    if (HasDestination()) {
        return 1;
    }
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr || m_RoamCentre.m_X < 0 || m_RoamCentre.m_Y < 0) {
        return 0;
    }
    // With radius 0 the object simply holds the centre tile. Away from the centre it goes on to
    // pick a target there.
    if (m_RoamRadius == 0 && GetTileX() == m_RoamCentre.m_X && GetTileY() == m_RoamCentre.m_Y) {
        return 1;
    }
    // A wild creature looks for prey before it wanders on.
    // Their owner's computer player gives it prey as its destination (0) or
    // lets it roam on (1).
    const CWorld* world = GetWorld();
    if (world != nullptr && GetOwner() != -1 && world->IsWildCreaturesPlayer(GetOwner()) != 0) {
        auto* creatures = dynamic_cast<CAICreature*>(world->GetPlayer(GetOwner()));
        auto* unit = dynamic_cast<CUnit*>(this);
        if (creatures != nullptr && unit != nullptr && creatures->FindMonsterPrey(unit) == 0) {
            return 1;
        }
    }
    const CGridPoint target = PickTileNear(m_RoamCentre.m_X, m_RoamCentre.m_Y, m_RoamRadius, true, false);
    // A negative coordinate means no tile was found. The remaining moves are given up, so
    // ContinueAutomatedOrder will not try again with them.
    if (target.m_X < 0 || target.m_Y < 0) {
        CancelMove();
        SetMovesLeft(0);
        return 0;
    }
    SetDestinationTile(target.m_X, target.m_Y);
    m_MoveMode = MOVE_MODE_ROAM;
    if (!HasDestination()) {
        SetMovesLeft(0);
        return 0;
    }
    // The area is a square, borders included: radius 3 around (10,10) covers 7 to 13 on both axes.
    const auto inside = [this](const CGridPoint& tile) {
        return std::abs(tile.m_X - m_RoamCentre.m_X) <= m_RoamRadius &&
               std::abs(tile.m_Y - m_RoamCentre.m_Y) <= m_RoamRadius;
    };
    // A roamer inside its square stays there: the walk ends at the last
    // tile before the path leaves it. One placed outside walks in first.
    if (inside(CGridPoint(GetTileX(), GetTileY()))) {
        // With centre (10,10), radius 2 and a path over (11,10), (12,10), (13,10), the walk is cut
        // to (12,10). The loop must stop after the new destination, since the path it was reading
        // belongs to the old one.
        CGridPoint last(GetTileX(), GetTileY());
        for (const CGridPoint& tile : m_Path) {
            if (!inside(tile)) {
                SetDestinationTile(last.m_X, last.m_Y);
                break;
            }
            last = tile;
        }
    }
    return 1;
}

// Sets one leg of the route per call. On A B C D, standing on A, it heads for B and leaves the
// route as A B C D; called again on B, it drops A and heads for C.
int CMobileGameObject::FollowRoute()
{
    if (HasDestination()) {
        return 1;
    }
    if (GetSectorMapper() == nullptr) {
        return 0;
    }
    if (ShouldHaltAutomatedOrder() != 0) {
        CancelMove();
        SetMovesLeft(0);
        return 1;
    }
    const CGridPoint own(GetTileX(), GetTileY());
    // Tiles before the object's own have been passed. If the own tile is not on the route at all,
    // this empties it and the order ends below.
    while (!m_Route.empty() && !(m_Route.front() == own)) {
        m_Route.pop_front();
    }
    if (m_Route.empty()) {
        ClearOrder();
        CancelMove();
        return 1;
    }
    m_Route.pop_front();
    // The own tile was the last one, so the route is complete.
    if (m_Route.empty()) {
        ClearOrder();
        CancelMove();
        return 1;
    }
    CGridPoint chosen = m_Route.front();
    CWorld* world = GetWorld();
    CCity* city = world != nullptr ? world->GetCityAtTile(chosen.m_X, chosen.m_Y) : nullptr;
    // Through a city that counts for this object, the walk goes on from the
    // first route tile past the city, unless the route ends in the city.
    if (city != nullptr && CountsCityOnTile(city) != 0 && !city->IsCityTile(m_Route.back().m_X, m_Route.back().m_Y)) {
        // The test on the route's last tile ensures that this loop finds a tile outside the city.
        for (const CGridPoint& tile : m_Route) {
            if (!city->IsCityTile(tile.m_X, tile.m_Y)) {
                chosen = tile;
                break;
            }
        }
    }
    // The city from GetCityAtTile is given back only after its last use in the loop above.
    if (city != nullptr) {
        city->Release();
    }
    SetDestinationTile(chosen.m_X, chosen.m_Y);
    if (!HasDestination()) {
        SetMovesLeft(0);
    }
    // The own tile goes back to the front because the next call looks for it there. Without it, an
    // object that had not moved would find no match and lose its route.
    m_Route.push_front(own);
    return 1;
}

void CMobileGameObject::SetRoamArea(int32_t x, int32_t y, int32_t radius)
{
    // The old move is cancelled first because Roam returns at once while a destination is set.
    ClearOrder();
    CancelMove();
    SetRoamAreaFields(x, y, radius);
    m_MoveMode = MOVE_MODE_ROAM;
    const CWorld* world = GetWorld();
    const int32_t owner = GetOwner();
    const bool human = owner != -1 && world != nullptr && world->IsPlayerAI(owner) == 0;
    // For a human owner in a multiplayer game only the status is sent and no target is picked
    // here. In all other cases roaming starts at once.
    if (IsMultiplayerGame() && human) {
        SendMoveStatus(0);
        return;
    }
    Roam();
}
