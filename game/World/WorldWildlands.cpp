// The world's wildlands areas: creation, the lookups by id and by tile, the
// notices that let an area check whether it was cleared, and the passes
// over every active area.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/WildlandsType.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Objects/WildlandsTileObject.h"
#include "platform/os/CrtRandom.h"

#include <new>

// Creates an area, lists it, then builds it and lets it claim its territory. A missing type or
// failed allocation gives null. The reference taken here is for the list; the caller gets a
// pointer without one of its own.
CWildlandsInstance* CWorld::CreateWildlandsInstance(CWildlandsType* type, int32_t x, int32_t y, int32_t centred,
                                                    float rotation, bool applyStamp)
{
    if (type == nullptr) {
        return nullptr;
    }
    // The non-throwing form returns null when memory runs out, which the test below relies on.
    auto* area = new (std::nothrow) CWildlandsInstance(type, x, y, NextWildlandsID());
    if (area == nullptr) {
        EchoDebugMessage("ERROR: CWorld::CreateWildlandsInstance: out of memory for %s", type->GetInternalName());
        return nullptr;
    }
    area->AddRef();
    {
        // The lock covers only the insertion. The building below runs without it, when the lookups
        // by id and by tile can already reach the area.
        CRecursiveLockGuard hold(WildlandsLock);
        WildlandsInstances.push_back(area);
    }
    area->BuildFromStamp(centred, rotation, applyStamp);
    area->ApplyTerritory(0);
    return area;
}

// Null when no area has the id. The pointer carries no added reference and is used after the lock
// is released.
CWildlandsInstance* CWorld::FindWildlandsTileObjectByKey(int32_t id) const
{
    CRecursiveLockGuard hold(WildlandsLock);
    for (CWildlandsInstance* area : WildlandsInstances) {
        if (area->GetID() == id) {
            return area;
        }
    }
    return nullptr;
}

CWildlandsInstance* CWorld::GetWildlandsTileObject(int32_t x, int32_t y) const
{
    CRecursiveLockGuard hold(WildlandsLock);
    for (CWildlandsInstance* area : WildlandsInstances) {
        // The first match in list order wins, so if two areas held the same tile the one created
        // earlier would answer.
        if (area->ContainsTile(x, y) != 0) {
            return area;
        }
    }
    return nullptr;
}

int32_t CWorld::NotifyWildlandsByID(int32_t id, int32_t playerIndex)
{
    // While the world is being cleared, notices answer 0 and no area checks itself.
    if (IsClearing != 0) {
        return 0;
    }
    // The lookup gives up its lock on return, so the area's check runs without this call holding
    // it.
    CWildlandsInstance* area = FindWildlandsTileObjectByKey(id);
    return area != nullptr ? area->CheckConquered(playerIndex) : 0;
}

int32_t CWorld::NotifyWildlandsAtTile(int32_t x, int32_t y, int32_t playerIndex)
{
    if (IsClearing != 0) {
        return 0;
    }
    CWildlandsInstance* area = GetWildlandsTileObject(x, y);
    return area != nullptr ? area->CheckConquered(playerIndex) : 0;
}

// Finds a free tile in a random area, or 0 with both coordinates at -1. It relies on area ids
// running from 0 to the count less one.
int32_t CWorld::PickRandomWildlandsTile(int32_t& x, int32_t& y) const
{
    x = -1;
    y = -1;
    const int32_t count = int32_t(WildlandsCount.load());
    if (count <= 0) {
        return 0;
    }
    // The early return above keeps this from dividing by zero. With 4 areas and a draw of 2, the
    // areas are tried in the order 2, 0, 1, 3.
    const int32_t first = platform::CrtRand() % count;
    if (const CWildlandsInstance* area = FindWildlandsTileObjectByKey(first)) {
        if (area->FindRandomFreeTile(x, y) != 0) {
            return 1;
        }
    }
    for (int32_t id = 0; id < count; ++id) {
        const CWildlandsInstance* area = id != first ? FindWildlandsTileObjectByKey(id) : nullptr;
        if (area != nullptr && area->FindRandomFreeTile(x, y) != 0) {
            return 1;
        }
    }
    // Failed tries were handed the same two variables, so they are reset before reporting failure.
    x = -1;
    y = -1;
    return 0;
}

void CWorld::RefreshWildlandsInfluence()
{
    for (CWildlandsInstance* area : CopyWildlandsInstances()) {
        // Forgetting must come first; the other way round, the claim just made would be the one
        // forgotten.
        area->ForgetTerritoryClaim();
        area->ApplyTerritory(0);
    }
}

void CWorld::ApplyWildlandsTerritory(int32_t withdraw)
{
    for (CWildlandsInstance* area : CopyWildlandsInstances()) {
        // Conquered areas are included, unlike in the passes below that skip them.
        area->ApplyTerritory(withdraw);
    }
}

void CWorld::ReserveWildlandsTiles(int32_t radius)
{
    for (const CWildlandsInstance* area : CopyWildlandsInstances()) {
        if (area->IsConquered() == 0) {
            area->ReserveTiles(radius);
        }
    }
}

void CWorld::RecollectWildlandsObjects()
{
    for (CWildlandsInstance* area : CopyWildlandsInstances()) {
        if (area->IsConquered() == 0) {
            area->RecollectObjects();
        }
    }
}

void CWorld::PurgeWildlandsObjects()
{
    for (CWildlandsInstance* area : CopyWildlandsInstances()) {
        if (area->IsConquered() == 0) {
            area->PurgeDestroyedObjects();
        }
    }
}

int32_t CWorld::GetNumConqueredWildlandsAreas() const
{
    CRecursiveLockGuard hold(WildlandsLock);
    int32_t count = 0;
    for (const CWildlandsInstance* area : WildlandsInstances) {
        count += area->IsConquered() != 0 ? 1 : 0;
    }
    return count;
}

int32_t CWorld::GetNumWildlandsTiles() const
{
    CRecursiveLockGuard hold(WildlandsLock);
    int32_t count = 0;
    for (const CWildlandsInstance* area : WildlandsInstances) {
        // Conquered areas count too: areas of 5, 7 and 4 tiles give 16.
        count += int32_t(area->GetTiles().size());
    }
    return count;
}

std::vector<CWildlandsInstance*> CWorld::CopyWildlandsInstances() const
{
    // The areas stay in the list until the world is cleared, so the copy's
    // entries live while the caller walks them without the lock.
    CRecursiveLockGuard hold(WildlandsLock);
    return std::vector<CWildlandsInstance*>(WildlandsInstances.begin(), WildlandsInstances.end());
}
