/*
 * Answers world questions about the object: the nearest city by three different rules, its
 * continent and the standing of its owner. Each city search walks the list from HoldCities, where
 * every city comes with a reference, releases those it passes over and returns the winner with its
 * reference still held. Distances are counted in tiles by the Chebyshev metric, the larger of the
 * two axis differences. Without a world the searches give null and the continent is -1; without an
 * owning player the standing queries give 0.
 */
#include "game/Objects/SelectableObject.h"

#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <utility>

CCity* CSelectableObject::FindNearestCity(uint32_t& distance, bool ownCitiesOnly, const CCity* skip) const
{
    return FindNearestCityToTile(distance, GetTileX(), GetTileY(), ownCitiesOnly, skip);
}

CCity* CSelectableObject::FindNearestCityToTile(uint32_t& distance, int32_t tileX, int32_t tileY, bool ownCitiesOnly,
                                                const CCity* skip) const
{
    distance = NO_CITY_DISTANCE;
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    // The continent of the tile asked about, which need not be the object's own tile.
    const int32_t continent = world->GetTileContinentID(tileX, tileY);
    CCity* best = nullptr;
    for (CCity* city : world->HoldCities()) {
        const bool skipped = (ownCitiesOnly && city->GetOwnerPlayerId() != GetOwner()) || city == skip;
        if (!skipped) {
            const int32_t cityX = city->GetHubTileX();
            const int32_t cityY = city->GetHubTileY();
            int64_t cityDistance = ComputeTileDistance(cityX, cityY, tileX, tileY, METRIC_CHEBYSHEV);
            // A city 12 tiles away on another continent counts as 1012, so one 900 tiles away on
            // the same continent wins. The penalty stays in the distance the caller receives.
            if (world->GetTileContinentID(cityX, cityY) != continent) {
                cityDistance += OTHER_CONTINENT_PENALTY;
            }
            // Compared in 64 bits, so the starting value 4294967295 stays larger than any real
            // distance. Of two equally near cities the first in the list is kept.
            if (cityDistance >= 0 && cityDistance < int64_t(distance)) {
                distance = uint32_t(cityDistance);
                // The best keeps the reference HoldCities gave; the one it replaces goes.
                std::swap(best, city);
            }
        }
        // After a swap this is the former best, null the first time; otherwise it is the city just
        // passed over. Either way its reference ends here.
        if (city != nullptr) {
            city->Release();
        }
    }
    return best;
}

CCity* CSelectableObject::FindNearestHostileCity(uint32_t& distance) const
{
    distance = NO_CITY_DISTANCE;
    const CWorld* world = GetWorld();
    const int32_t owner = GetOwner();
    const CPlayer* ownerPlayer = PeekWorldPlayer(owner);
    if (world == nullptr || ownerPlayer == nullptr) {
        return nullptr;
    }
    CCity* best = nullptr;
    for (CCity* city : world->HoldCities()) {
        const int32_t cityOwner = city->GetOwnerPlayerId();
        if (cityOwner != owner && ownerPlayer->IsAtWarWith(cityOwner)) {
            // Plain tile distance: unlike FindNearestCityToTile, this search adds nothing for a
            // city on another continent.
            const int32_t cityDistance = ComputeTileDistance(GetTileX(), GetTileY(), city->GetHubTileX(),
                                                             city->GetHubTileY(), METRIC_CHEBYSHEV);
            if (uint32_t(cityDistance) < distance) {
                distance = uint32_t(cityDistance);
                // The best keeps the reference HoldCities gave; the one it replaces goes.
                std::swap(best, city);
            }
        }
        if (city != nullptr) {
            city->Release();
        }
    }
    return best;
}

CCity* CSelectableObject::FindNearestCityOfOwner(int32_t player) const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    CCity* best = nullptr;
    int32_t bestDistance = 0;
    for (CCity* city : world->HoldCities()) {
        if (city->GetOwnerPlayerId() == player) {
            const int32_t cityDistance = ComputeTileDistance(GetTileX(), GetTileY(), city->GetHubTileX(),
                                                             city->GetHubTileY(), METRIC_CHEBYSHEV);
            // The null test lets the first matching city in at any distance, so bestDistance needs
            // no special starting value.
            if (best == nullptr || cityDistance < bestDistance) {
                bestDistance = cityDistance;
                std::swap(best, city);
            }
        }
        if (city != nullptr) {
            city->Release();
        }
    }
    return best;
}

int CSelectableObject::IsOwnerKingdom() const
{
    const CPlayer* owner = PeekWorldPlayer(GetOwner());
    return owner != nullptr && owner->IsKingdom() != 0 ? 1 : 0;
}

int CSelectableObject::IsOwnerEmpire() const
{
    const CPlayer* owner = PeekWorldPlayer(GetOwner());
    return owner != nullptr && owner->IsEmpire() ? 1 : 0;
}

int32_t CSelectableObject::GetContinentID() const
{
    const CSectorMapper* mapper = GetSectorMapper();
    const int32_t x = GetTileX();
    const int32_t y = GetTileY();
    // The bounds are checked before the world is asked, so GetTileContinentID is not called for a
    // tile off the map.
    if (mapper == nullptr || !mapper->IsTileInBounds(x, y)) {
        return -1;
    }
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetTileContinentID(x, y) : -1;
}
