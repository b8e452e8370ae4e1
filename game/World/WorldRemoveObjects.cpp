/*
 * Takes objects off the world, in two ways. Single props and quest locations, and all mountains,
 * are only marked as destroyed and unregistered, so their entries stay in the lists and later
 * walks must expect them. Cities and the cleared unit lists lose their entries and the reference
 * each entry held. Lookups by tile compare the sector as well as the coordinates.
 */
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Mountain.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/RiverObject.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"

#include <algorithm>

namespace
{
CSectorMapper* MapperOfMap(bool tactical)
{
    return tactical ? GetTacticalSectorMapper() : static_cast<CSectorMapper*>(GetWorldSectorMapper());
}

// The object stands on the tile and, where the map has a sector mapper, is
// filed in the tile's sector.
bool StandsOnTile(const CBasicGameObject& object, int32_t x, int32_t y, const CSectorMapper* mapper)
{
    if (object.GetTileX() != x || object.GetTileY() != y) {
        return false;
    }
    // Without a mapper the expected sector is -1, so only an object that is itself filed under no
    // sector can match.
    const int32_t sector = mapper != nullptr ? mapper->GetSectorIndex(x, y) : -1;
    return object.GetSectorIndex() == sector;
}

void MarkGone(CBasicGameObject& object)
{
    object.SetDestroyed(true, true);
    object.SetRegistered(false);
}
}

// Tears the city down, then drops it from its owner and from the world's list. The list's
// reference is released at the end, so a caller that goes on using the city needs a reference of
// its own.
void CWorld::RemoveCity(CCity* city, int32_t indexHint)
{
    if (city == nullptr) {
        return;
    }
    // The teardown drops the listener, destroys the hub and the
    // improvements and lets the owner drop the city; a city already torn
    // down is left as it is.
    city->RemoveFromGame();
    if (CPlayer* owner = GetPlayer(city->GetOwnerPlayerId())) {
        owner->RemoveCity(city);
    }
    bool listed = false;
    {
        CRecursiveLockGuard hold(CityLock);
        // The hint is only a shortcut and is checked against the pointer. If an earlier erase
        // moved the city from 3 to 2, a hint of 3 fails the test and the search finds it; -1 goes
        // straight to the search.
        if (indexHint >= 0 && size_t(indexHint) < Cities.size() && Cities[size_t(indexHint)] == city) {
            Cities.erase(Cities.begin() + indexHint);
            listed = true;
        } else {
            const auto found = std::find(Cities.begin(), Cities.end(), city);
            if (found != Cities.end()) {
                Cities.erase(found);
                listed = true;
            }
        }
    }
    // Released only if an entry was erased, so calling this again for a city no longer listed does
    // not drop a second reference. It happens after the lock is let go.
    if (listed) {
        city->Release();
    }
}

void CWorld::DestroyWorldPropAtTile(int32_t x, int32_t y, bool tactical)
{
    const CSectorMapper* mapper = MapperOfMap(tactical);
    CRecursiveLockGuard hold(WorldPropLock);
    // Both prop lists are walked under the same lock, and only the first match on the tile is
    // marked.
    for (CWorldProp* prop : tactical ? TacticalWorldProps : WorldProps) {
        if (prop != nullptr && StandsOnTile(*prop, x, y, mapper)) {
            MarkGone(*prop);
            return;
        }
    }
}

void CWorld::DestroyQuestLocation(int32_t index)
{
    CRecursiveLockGuard hold(QuestLocationLock);
    // An index out of range or an empty slot is ignored.
    if (index < 0 || size_t(index) >= QuestLocations.size() || QuestLocations[size_t(index)] == nullptr) {
        return;
    }
    MarkGone(*QuestLocations[size_t(index)]);
}

void CWorld::DestroyUnitAtTile(int32_t x, int32_t y)
{
    const CSectorMapper* mapper = MapperOfMap(false);
    CUnit* found = nullptr;
    {
        CRecursiveLockGuard hold(UnitLock);
        for (CWorldUnit* object : Units) {
            auto* unit = dynamic_cast<CUnit*>(object);
            if (unit != nullptr && StandsOnTile(*unit, x, y, mapper)) {
                found = unit;
                // Keeps the unit alive between leaving the lock and the end of
                // DestroyGroupMembers, which runs without UnitLock held.
                found->AddRef();
                break;
            }
        }
    }
    if (found != nullptr) {
        DestroyGroupMembers(found);
        found->Release();
    }
}

void CWorld::DestroyAllMountains()
{
    {
        CRecursiveLockGuard hold(MountainLock);
        for (CMountain* mountain : Mountains) {
            if (mountain != nullptr) {
                MarkGone(*mountain);
            }
        }
    }
    // Set even when there was no mountain to mark.
    TerrainChanged = 1;
}

void CWorld::RebuildAllRiverGraphics()
{
    CRecursiveLockGuard hold(RiverObjectLock);
    for (CRiverObject* river : RiverObjects) {
        if (river != nullptr && !river->IsDestroyed()) {
            river->RequestRebuild(true);
        }
    }
}

namespace
{
// Marks each unit as destroyed, releases the list's reference and empties the list. The graphic's
// removal is asked for first, while the reference still keeps the unit alive.
template <class Container>
void ClearUnitList(Container& list)
{
    for (CWorldUnit* unit : list) {
        if (unit != nullptr) {
            unit->RequestRemoveGraphic(true);
            unit->SetDestroyed(true, true);
            unit->Release();
        }
    }
    list.clear();
}
}

void CWorld::ClearUnits()
{
    CRecursiveLockGuard hold(UnitLock);
    ClearUnitList(Units);
}

void CWorld::ClearBoats()
{
    ClearUnitList(Boats);
}

void CWorld::ClearTacticalUnits()
{
    CRecursiveLockGuard hold(TacticalUnitLock);
    // Unlike ClearUnitList this only drops references: a tactical unit held elsewhere lives on and
    // is not marked as destroyed.
    for (CWorldUnit* unit : TacticalUnits) {
        if (unit != nullptr) {
            unit->Release();
        }
    }
    TacticalUnits.clear();
}
