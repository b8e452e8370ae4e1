// The cities and improvements a computer player's steps look for: its own,
// and those of the players it is at war with.
#include "game/AI/AIFaction.h"

#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/World/World.h"

#include <vector>

namespace
{
// Measures tile distances from this player's cities, or from a given tile, to cities and
// improvements, and returns the nearest with a reference. The war searches walk the world's
// players, keep the living major factions at exactly the war level and pass their objects through
// one pick. That pick holds its own reference, so the lists gathered on the way can be released
// before the result is taken.
void ReleaseCities(std::vector<CCity*>& cities)
{
    for (CCity* city : cities) {
        city->Release();
    }
    cities.clear();
}

// Keeps the strictly nearest object offered, with a reference.
template <class T>
class CNearestPick
{
public:
    // Drops the reference of a pick that was never taken, so an early exit does not leak it.
    ~CNearestPick()
    {
        if (m_Object != nullptr) {
            m_Object->Release();
        }
    }
    CNearestPick() = default;
    // A copy would hold the same pointer without a reference of its own, and both destructors
    // would release it.
    CNearestPick(const CNearestPick&) = delete;
    CNearestPick& operator=(const CNearestPick&) = delete;

    void Offer(T* object, int32_t distance)
    {
        // An equal distance is refused, so the first object offered keeps a tie. Null is accepted,
        // which lets callers pass on a search that found nothing.
        if (object == nullptr || distance >= m_Distance) {
            return;
        }
        // The new reference comes before the old one is dropped, because the held object can be
        // offered again at a shorter distance.
        object->AddRef();
        if (m_Object != nullptr) {
            m_Object->Release();
        }
        m_Object = object;
        m_Distance = distance;
    }
    // The object with the reference for the caller.
    T* Take(int32_t& outDistance, int32_t noneDistance)
    {
        outDistance = m_Object != nullptr ? m_Distance : noneDistance;
        T* object = m_Object;
        // Clearing the pointer hands the reference over; otherwise the destructor would release
        // what the caller now owns.
        m_Object = nullptr;
        return object;
    }

private:
    T* m_Object = nullptr;
    int32_t m_Distance = CAISkeleton::NO_DISTANCE;
};
} // namespace

CCity* CAIFaction::FindNearestCityOfPlayer(int32_t playerIndex, int32_t& outDistance) const
{
    const CWorld* world = GetWorld();
    const CPlayer* other = world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
    CNearestPick<CCity> nearest;
    if (other != nullptr) {
        std::vector<CCity*> own;
        std::vector<CCity*> theirs;
        GetCities(own);
        other->GetCities(theirs);
        // Each of their cities is offered once per own city, so its smallest distance counts. With
        // A at 9 and 6 tiles from two own cities and B at 7 and 8, A wins with 6.
        for (CCity* city : theirs) {
            for (const CCity* mine : own) {
                nearest.Offer(city, int32_t(CWorld::GetTileDistance(mine->GetHubTileX(), mine->GetHubTileY(),
                                                                    city->GetHubTileX(), city->GetHubTileY())));
            }
        }
        ReleaseCities(own);
        ReleaseCities(theirs);
    }
    return nearest.Take(outDistance, NO_DISTANCE);
}

CCity* CAIFaction::FindNearestWarEnemyCity(int32_t& outDistance) const
{
    const CWorld* world = GetWorld();
    CNearestPick<CCity> nearest;
    const int32_t count = world != nullptr ? world->GetNumPlayers() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const CPlayer* player = world->GetPlayer(i);
        if (!IsLivingPlayer(player) || player->IsMajorFaction() == 0 ||
            GetRelationLevelTowards(i) != CPlayerRelationsType::LEVEL_WAR) {
            continue;
        }
        int32_t distance = NO_DISTANCE;
        CCity* city = FindNearestCityOfPlayer(i, distance);
        // The offer must come before the release below: the pick takes its own reference while
        // this one still keeps the city alive.
        nearest.Offer(city, distance);
        if (city != nullptr) {
            city->Release();
        }
    }
    return nearest.Take(outDistance, NO_DISTANCE);
}

int32_t CAIFaction::GetNearestWarEnemy()
{
    int32_t distance = NO_DISTANCE;
    CCity* city = FindNearestWarEnemyCity(distance);
    if (city == nullptr) {
        return -1;
    }
    // The owner is read while the reference is still held.
    const int32_t owner = city->GetOwnerPlayerId();
    city->Release();
    return owner;
}

CCity* CAIFaction::FindNearestOwnCity(int32_t x, int32_t y, int32_t& outDistance) const
{
    CCity* city = FindNearestCity(x, y);
    // The search returns only the city, so the distance is measured again here, to its hub tile.
    outDistance = city != nullptr ? int32_t(CWorld::GetTileDistance(x, y, city->GetHubTileX(), city->GetHubTileY()))
                                  : NO_DISTANCE;
    return city;
}

CImprovement* CAIFaction::FindNearestWarEnemyImprovementOf(int32_t x, int32_t y, int32_t& outDistance,
                                                           bool outpostsOnly) const
{
    const CWorld* world = GetWorld();
    CNearestPick<CImprovement> nearest;
    const int32_t count = world != nullptr ? world->GetNumPlayers() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const CPlayer* player = world->GetPlayer(i);
        if (!IsLivingPlayer(player) || player->IsMajorFaction() == 0 ||
            GetRelationLevelTowards(i) != CPlayerRelationsType::LEVEL_WAR) {
            continue;
        }
        // A return inside the callback skips just that improvement; the walk goes on with the next
        // one.
        player->ForEachImprovement([&](CImprovement* improvement) {
            if (improvement == nullptr || improvement->IsDestroyed() ||
                (outpostsOnly && !improvement->IsCityOwnedAndUnupgradable())) {
                return;
            }
            const int32_t distance =
                int32_t(CWorld::GetTileDistance(x, y, improvement->GetTileX(), improvement->GetTileY()));
            // Distance 0 is the queried tile itself, which never counts as a target.
            if (distance > 0) {
                nearest.Offer(improvement, distance);
            }
        });
    }
    // Here an empty result gives -1, not NO_DISTANCE as in the city searches, so a caller
    // comparing distances must test for null first.
    return nearest.Take(outDistance, -1);
}

CImprovement* CAIFaction::FindNearestWarEnemyOutpost(int32_t x, int32_t y, int32_t& outDistance) const
{
    return FindNearestWarEnemyImprovementOf(x, y, outDistance, true);
}

CImprovement* CAIFaction::FindNearestWarEnemyImprovement(int32_t x, int32_t y, int32_t& outDistance) const
{
    return FindNearestWarEnemyImprovementOf(x, y, outDistance, false);
}
