#include "game/Objects/SelectableObject.h"

#include "engine/SectorMapper.h"
#include "game/Objects/IWorldQueries.h"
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
    const IWorldQueries* world = GetWorldQueries();
    distance = NO_CITY_DISTANCE;
    const int32_t continent = world->GetTileContinentID(tileX, tileY);
    CCity* best = nullptr;
    const int32_t count = world->GetCityCount();
    for (int32_t i = 0; i < count; ++i) {
        CCity* city = world->GetCity(i);
        if (city == nullptr) {
            continue;
        }
        const bool skipped = (ownCitiesOnly && world->GetCityOwner(city) != GetOwner()) || city == skip;
        if (!skipped) {
            int32_t cityX = -1;
            int32_t cityY = -1;
            world->GetCityTile(city, cityX, cityY);
            int64_t cityDistance = ComputeTileDistance(cityX, cityY, tileX, tileY, METRIC_CHEBYSHEV);
            if (world->GetTileContinentID(cityX, cityY) != continent) {
                cityDistance += OTHER_CONTINENT_PENALTY;
            }
            if (cityDistance >= 0 && cityDistance < int64_t(distance)) {
                distance = uint32_t(cityDistance);
                // The best keeps the reference GetCity gave; the one it replaces goes.
                std::swap(best, city);
            }
        }
        if (city != nullptr) {
            world->ReleaseCity(city);
        }
    }
    return best;
}

CCity* CSelectableObject::FindNearestHostileCity(uint32_t& distance) const
{
    const IWorldQueries* world = GetWorldQueries();
    distance = NO_CITY_DISTANCE;
    const int32_t owner = GetOwner();
    const CPlayer* ownerPlayer = PeekWorldPlayer(owner);
    if (ownerPlayer == nullptr) {
        return nullptr;
    }
    CCity* best = nullptr;
    const int32_t count = world->GetCityCount();
    for (int32_t i = 0; i < count; ++i) {
        CCity* city = world->GetCity(i);
        if (city == nullptr) {
            continue;
        }
        const int32_t cityOwner = world->GetCityOwner(city);
        if (cityOwner != owner && ownerPlayer->IsAtWarWith(cityOwner)) {
            int32_t cityX = -1;
            int32_t cityY = -1;
            world->GetCityTile(city, cityX, cityY);
            const int32_t cityDistance =
                ComputeTileDistance(GetTileX(), GetTileY(), cityX, cityY, METRIC_CHEBYSHEV);
            if (uint32_t(cityDistance) < distance) {
                distance = uint32_t(cityDistance);
                // The best keeps the reference GetCity gave; the one it replaces goes.
                std::swap(best, city);
            }
        }
        if (city != nullptr) {
            world->ReleaseCity(city);
        }
    }
    return best;
}

CCity* CSelectableObject::FindNearestCityOfOwner(int32_t player) const
{
    const IWorldQueries* world = GetWorldQueries();
    CCity* best = nullptr;
    int32_t bestDistance = 0;
    const int32_t count = world->GetCityCount();
    for (int32_t i = 0; i < count; ++i) {
        CCity* city = world->GetCity(i);
        if (city == nullptr) {
            continue;
        }
        if (world->GetCityOwner(city) == player) {
            int32_t cityX = -1;
            int32_t cityY = -1;
            world->GetCityTile(city, cityX, cityY);
            const int32_t cityDistance =
                ComputeTileDistance(GetTileX(), GetTileY(), cityX, cityY, METRIC_CHEBYSHEV);
            if (best == nullptr || cityDistance < bestDistance) {
                bestDistance = cityDistance;
                std::swap(best, city);
            }
        }
        if (city != nullptr) {
            world->ReleaseCity(city);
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
    if (mapper == nullptr || !mapper->IsTileInBounds(x, y)) {
        return -1;
    }
    return GetWorldQueries()->GetTileContinentID(x, y);
}
