// The sector mapper's spatial queries: finds, collects and functor walks
// over the sector lists, and the sectors of an area.
#include "engine/SectorMapper.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFindIf.h"
#include "engine/BasicGameObjectFunctor.h"
#include "engine/ObjectVisitFunctors.h"

#include <algorithm>

namespace
{
// Accepts every object its wrapper lets through.
class CAcceptAllFunctor : public IBasicGameObjectBaseFunctor
{
public:
    CAcceptAllFunctor(int32_t owner, bool registeredOnly)
    {
        m_OwnerFilter = owner;
        m_RegisteredOnly = registeredOnly;
        m_SkipDestroyed = true;
    }
    bool Test(CBasicGameObject* object) override { return true; }
};

bool IsKindListed(const std::vector<int32_t>& kinds, int32_t kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}
} // namespace

// The caller must hold m_ObjectsLock and have checked the sector, since the index is used as it
// is: -1 cast to size_t would land far outside the lists. The object comes back without an added
// reference, so a caller handing it on past the lock must AddRef it first.
CBasicGameObject* CSectorMapper::FindInSectorLocked(int32_t sector, int32_t kind, int32_t x, int32_t y,
                                                    IBasicGameObjectBaseFunctor* functor)
{
    const CBasicGameObjectFindIf match(functor);
    const auto range = KindRange(m_SectorLists[size_t(sector)], kind);
    for (auto it = range.first; it != range.second; ++it) {
        if (match.Match(it->first, it->second)) {
            return it->second;
        }
    }
    return nullptr;
}

// Same terms as FindInSectorLocked: lock held, sector checked. Objects are appended to whatever
// out already holds, and the result counts just the ones added here.
int32_t CSectorMapper::CollectInSectorLocked(int32_t sector, int32_t kind, int32_t x, int32_t y,
                                             std::vector<CBasicGameObject*>& out, int32_t owner,
                                             bool registeredOnly)
{
    CIsObjectAtTileFunctor atTile(x, y, registeredOnly, owner);
    const CBasicGameObjectFindIf match(&atTile);
    int32_t added = 0;
    const auto range = KindRange(m_SectorLists[size_t(sector)], kind);
    for (auto it = range.first; it != range.second; ++it) {
        if (match.Match(it->first, it->second)) {
            // Each pointer in out owns one reference, taken while the lock is still held; the
            // caller has to release them one by one.
            it->second->AddRef();
            out.push_back(it->second);
            ++added;
        }
    }
    return added;
}

CBasicGameObject* CSectorMapper::FindObjectOfKindAtTile(int32_t x, int32_t y, int32_t kind, int32_t owner,
                                                        bool registeredOnly)
{
    CSharedReadGuard hold(m_ObjectsLock);
    const int32_t sector = GetSectorIndex(x, y);
    // The index is worked out before the tile is known to be on the map, so both tests must pass
    // before it may pick a list.
    if (!IsTileInBounds(x, y) || !IsValidSector(sector)) {
        return nullptr;
    }
    CIsObjectAtTileFunctor atTile(x, y, registeredOnly, owner);
    CBasicGameObject* found = FindInSectorLocked(sector, kind, x, y, &atTile);
    if (found != nullptr) {
        // The reference is taken before the guard lets go; after that another thread could remove
        // the object and drop the last one. The caller releases it.
        found->AddRef();
    }
    return found;
}

bool CSectorMapper::IsObjectOfKindAtTile(int32_t x, int32_t y, int32_t kind, int32_t owner, bool registeredOnly)
{
    CSharedReadGuard hold(m_ObjectsLock);
    const int32_t sector = GetSectorIndex(x, y);
    if (!IsTileInBounds(x, y) || !IsValidSector(sector)) {
        return false;
    }
    CIsObjectAtTileFunctor atTile(x, y, registeredOnly, owner);
    const CBasicGameObjectFindIf match(&atTile);
    // The given kind exactly, 0 and -1 included.
    const auto range = m_SectorLists[size_t(sector)].equal_range(kind);
    for (auto it = range.first; it != range.second; ++it) {
        if (match.Match(it->first, it->second)) {
            return true;
        }
    }
    return false;
}

// Walks the sector's list whatever the kind and leaves the choice to the functor. With a null
// outObject no reference is taken. On false, outObject is left as it was.
bool CSectorMapper::FindObjectAtTileIf(int32_t x, int32_t y, IBasicGameObjectBaseFunctor* functor,
                                       CBasicGameObject** outObject)
{
    CSharedReadGuard hold(m_ObjectsLock);
    const int32_t sector = GetSectorIndex(x, y);
    if (functor == nullptr || !IsTileInBounds(x, y) || !IsValidSector(sector)) {
        return false;
    }
    const CBasicGameObjectFindIfAtTile match(functor, x, y);
    for (const auto& entry : m_SectorLists[size_t(sector)]) {
        if (match.Match(entry.first, entry.second)) {
            if (outObject != nullptr) {
                entry.second->AddRef();
                *outObject = entry.second;
            }
            return true;
        }
    }
    return false;
}

// The position is turned into a tile first, so an object elsewhere on the same tile counts too.
// The result carries a reference for the caller to release.
CBasicGameObject* CSectorMapper::FindFirstObjectAtPosition(int32_t kind, const SMapPosition& position,
                                                           bool honourExclusions)
{
    const int32_t x = PositionToTileX(position.x);
    const int32_t y = PositionToTileY(position.y);
    CSharedReadGuard hold(m_ObjectsLock);
    const int32_t sector = GetSectorIndex(x, y);
    if (!IsTileInBounds(x, y) || !IsValidSector(sector)) {
        return nullptr;
    }
    const auto range = KindRange(m_SectorLists[size_t(sector)], kind);
    for (auto it = range.first; it != range.second; ++it) {
        CBasicGameObject* object = it->second;
        if (!object->IsRegistered() || object->IsDestroyed() || object->GetTileX() != x || object->GetTileY() != y) {
            continue;
        }
        if (honourExclusions && IsKindIgnoredForMouse(object->GetKind())) {
            continue;
        }
        object->AddRef();
        return object;
    }
    return nullptr;
}

// The square around the tile picks the sectors, and the match then judges each object in them. The
// first hit ends the walk, which doesn't go by distance, so the result need not be the nearest
// object.
bool CSectorMapper::FindObjectInRadius(int32_t x, int32_t y, int32_t radius, IBasicGameObjectBaseFunctor* functor,
                                       CBasicGameObject** outObject)
{
    if (radius < 0 || functor == nullptr) {
        return false;
    }
    CSharedReadGuard hold(m_ObjectsLock);
    SectorIndexSet sectors;
    // CollectSectorsInRect takes the read lock again while it is held here, so the lock must let
    // one thread nest its guards.
    if (!CollectSectorsInRect(sectors, x - radius, y - radius, x + radius, y + radius)) {
        return false;
    }
    const CBasicGameObjectFindIfInRadius match(functor, x, y, radius);
    for (int32_t sector : sectors) {
        if (!IsValidSector(sector)) {
            continue;
        }
        for (const auto& entry : m_SectorLists[size_t(sector)]) {
            if (match.Match(entry.first, entry.second)) {
                if (outObject != nullptr) {
                    entry.second->AddRef();
                    *outObject = entry.second;
                }
                return true;
            }
        }
    }
    return false;
}

// The result is the size of out as a whole, not the number added: with two objects already in it
// and one found, it returns 3. Off the map it adds nothing and still returns that size.
int32_t CSectorMapper::CollectObjectsAtTile(int32_t x, int32_t y, int32_t kind, std::vector<CBasicGameObject*>& out,
                                            int32_t owner, bool registeredOnly)
{
    CSharedReadGuard hold(m_ObjectsLock);
    const int32_t sector = GetSectorIndex(x, y);
    if (IsTileInBounds(x, y) && IsValidSector(sector)) {
        CollectInSectorLocked(sector, kind, x, y, out, owner, registeredOnly);
    }
    return int32_t(out.size());
}

int32_t CSectorMapper::CollectObjectsAtPosition(const SMapPosition& position, int32_t kind,
                                                std::vector<CBasicGameObject*>& out, int32_t owner,
                                                bool registeredOnly)
{
    return CollectObjectsAtTile(PositionToTileX(position.x), PositionToTileY(position.y), kind, out, owner,
                                registeredOnly);
}

// Adds the matches in the order of kinds. A kind listed twice brings its objects in twice, each
// entry with its own reference. The result is the size of out, earlier entries included, but 0
// when the query is refused at the start.
int32_t CSectorMapper::CollectObjectsOfKindsAtTile(int32_t x, int32_t y, const std::vector<int32_t>& kinds,
                                                   std::vector<CBasicGameObject*>& out, int32_t owner,
                                                   bool registeredOnly)
{
    CSharedReadGuard hold(m_ObjectsLock);
    const int32_t sector = GetSectorIndex(x, y);
    if (kinds.empty() || !IsTileInBounds(x, y) || !IsValidSector(sector)) {
        return 0;
    }
    // Path searches ask this for every step they weigh: one tile test serves
    // every kind.
    CIsObjectAtTileFunctor atTile(x, y, registeredOnly, owner);
    const CBasicGameObjectFindIf match(&atTile);
    for (int32_t kind : kinds) {
        const auto range = KindRange(m_SectorLists[size_t(sector)], kind);
        for (auto it = range.first; it != range.second; ++it) {
            if (match.Match(it->first, it->second)) {
                it->second->AddRef();
                out.push_back(it->second);
            }
        }
    }
    return int32_t(out.size());
}

// Has two modes. With a vector, the matches go into it and the return value is false even when
// some are found, so the caller looks at the vector. Without one, it stops at the first match and
// returns true.
bool CSectorMapper::FindOrCollectObjectsOfKindsAtTile(int32_t x, int32_t y, const std::vector<int32_t>& kinds,
                                                      std::vector<CBasicGameObject*>* out, int32_t owner,
                                                      bool registeredOnly)
{
    if (out != nullptr) {
        CollectObjectsOfKindsAtTile(x, y, kinds, *out, owner, registeredOnly);
        return false;
    }
    CSharedReadGuard hold(m_ObjectsLock);
    const int32_t sector = GetSectorIndex(x, y);
    if (!IsTileInBounds(x, y) || !IsValidSector(sector)) {
        return false;
    }
    CIsObjectAtTileFunctor atTile(x, y, registeredOnly, owner);
    for (int32_t kind : kinds) {
        if (FindInSectorLocked(sector, kind, x, y, &atTile) != nullptr) {
            return true;
        }
    }
    return false;
}

// Walks the sector once and looks each object's kind up in the list, so a kind listed twice
// doesn't count an object twice, as it would in CollectObjectsOfKindsAtTile. A 0 in the list is an
// ordinary kind.
int32_t CSectorMapper::CountObjectsOfKindsAtTile(int32_t x, int32_t y, const std::vector<int32_t>& kinds)
{
    CSharedReadGuard hold(m_ObjectsLock);
    const int32_t sector = GetSectorIndex(x, y);
    if (kinds.empty() || !IsTileInBounds(x, y) || !IsValidSector(sector)) {
        return 0;
    }
    int32_t count = 0;
    for (const auto& entry : m_SectorLists[size_t(sector)]) {
        const CBasicGameObject* object = entry.second;
        if (object->IsRegistered() && !object->IsDestroyed() && object->GetTileX() == x && object->GetTileY() == y &&
            IsKindListed(kinds, object->GetKind())) {
            ++count;
        }
    }
    return count;
}

// Takes the sectors the rectangle touches and lets the match, which is given the same rectangle,
// judge the objects in them. Unlike CollectObjectsAtTile, it returns just the number added here.
int32_t CSectorMapper::CollectObjectsInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t kind,
                                            std::vector<CBasicGameObject*>& out, int32_t owner, bool registeredOnly)
{
    CSharedReadGuard hold(m_ObjectsLock);
    SectorIndexSet sectors;
    if (!CollectSectorsInRect(sectors, x0, y0, x1, y1)) {
        return 0;
    }
    CAcceptAllFunctor accept(owner, registeredOnly);
    const CBasicGameObjectFindIf match(&accept, x0, y0, x1, y1);
    int32_t added = 0;
    for (int32_t sector : sectors) {
        if (!IsValidSector(sector)) {
            continue;
        }
        KindObjectMap& list = m_SectorLists[size_t(sector)];
        // Only 0 means every kind here; -1 is looked up as a kind.
        const auto range = kind == 0 ? std::make_pair(list.begin(), list.end()) : list.equal_range(kind);
        for (auto it = range.first; it != range.second; ++it) {
            if (match.Match(it->first, it->second)) {
                it->second->AddRef();
                out.push_back(it->second);
                ++added;
            }
        }
    }
    return added;
}

// The radius spans a square, not a circle: tile (10, 10) with radius 2 asks for the rectangle from
// (8, 8) to (12, 12). A negative radius finds nothing.
int32_t CSectorMapper::CollectObjectsInRadius(int32_t x, int32_t y, int32_t radius, int32_t kind,
                                              std::vector<CBasicGameObject*>& out, int32_t owner,
                                              bool registeredOnly)
{
    if (radius < 0) {
        return 0;
    }
    CSharedReadGuard hold(m_ObjectsLock);
    return CollectObjectsInRect(x - radius, y - radius, x + radius, y + radius, kind, out, owner, registeredOnly);
}

// The write lock keeps readers out while the functor works on the objects. The list is being
// iterated meanwhile, so the functor must not take entries out of it.
void CSectorMapper::VisitObjectsAtTile(int32_t x, int32_t y, IBasicGameObjectBaseFunctor* functor)
{
    CSharedWriteGuard hold(m_ObjectsLock);
    const int32_t sector = GetSectorIndex(x, y);
    if (functor == nullptr || !IsTileInBounds(x, y) || !IsValidSector(sector)) {
        return;
    }
    const CBasicGameObjectForEachAtTile apply(functor, x, y);
    for (const auto& entry : m_SectorLists[size_t(sector)]) {
        apply.Apply(entry.first, entry.second);
    }
}

void CSectorMapper::ForEachObjectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                        IBasicGameObjectBaseFunctor* functor)
{
    if (functor == nullptr) {
        return;
    }
    // Held over both steps, so the sectors and their lists belong to one state.
    // CollectSectorsInRect asks for a read guard inside it, which the lock must grant to its own
    // writer.
    CSharedWriteGuard hold(m_ObjectsLock);
    SectorIndexSet sectors;
    if (!CollectSectorsInRect(sectors, x0, y0, x1, y1)) {
        return;
    }
    const CBasicGameObjectForEach apply(functor, x0, y0, x1, y1);
    for (int32_t sector : sectors) {
        if (!IsValidSector(sector)) {
            continue;
        }
        for (const auto& entry : m_SectorLists[size_t(sector)]) {
            apply.Apply(entry.first, entry.second);
        }
    }
}

void CSectorMapper::ForEachObjectInSectors(const SectorIndexSet& sectors, IBasicGameObjectBaseFunctor* functor)
{
    if (functor == nullptr || sectors.empty()) {
        return;
    }
    CSharedWriteGuard hold(m_ObjectsLock);
    const CBasicGameObjectForEach apply(functor);
    for (int32_t sector : sectors) {
        if (!IsValidSector(sector)) {
            continue;
        }
        for (const auto& entry : m_SectorLists[size_t(sector)]) {
            apply.Apply(entry.first, entry.second);
        }
    }
}

void CSectorMapper::ForEachObjectOfKind(int32_t kind, IBasicGameObjectBaseFunctor* functor)
{
    if (functor == nullptr) {
        return;
    }
    // The one place both locks are held: all-objects first.
    CRecursiveLockGuard holdAll(m_AllObjectsLock);
    // Keeps sector readers away from the objects during the walk. Other code that needs both locks
    // must take them in this order, or two threads can each wait for the lock the other holds.
    CSharedWriteGuard holdSectors(m_ObjectsLock);
    const CBasicGameObjectForEach apply(functor);
    const auto range = KindRange(m_AllObjects, kind);
    for (auto it = range.first; it != range.second; ++it) {
        apply.Apply(it->first, it->second);
    }
}

// Adds to out without clearing it and returns whether out holds anything at the end, so sectors
// from an earlier call also make it true. Corners must come in order: with x0 above x1 after
// clamping, no column is visited.
bool CSectorMapper::CollectSectorsInRect(SectorIndexSet& out, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (m_MapWidth <= 0 || m_MapHeight <= 0) {
        return false;
    }
    ClampTileToMap(x0, y0);
    ClampTileToMap(x1, y1);
    CSharedReadGuard hold(m_ObjectsLock);
    // Whole-sector steps, the last landing on the far edge: one step per
    // sector, never per tile, and no sector skipped.
    for (int32_t x = x0; x <= x1;) {
        for (int32_t y = y0; y <= y1;) {
            const int32_t sector = GetSectorIndex(x, y);
            if (sector >= 0 && sector < m_SectorCount) {
                out.insert(sector);
            }
            // Ends the loop: once y is y1, the min below would give y1 again and again.
            if (y == y1) {
                break;
            }
            y = std::min(y + m_SectorHeight, y1);
        }
        if (x == x1) {
            break;
        }
        // With sectors 16 tiles wide, x0 = 5 and x1 = 35 visits 5, 21 and 35. A plain step would
        // go from 21 to 37 and miss the sector that starts at 32.
        x = std::min(x + m_SectorWidth, x1);
    }
    return !out.empty();
}

// A negative radius stands for the longer sector side, enough to reach the neighbouring sectors:
// with 16 by 16 sectors, x = 20 gives 4 to 36 and so sector columns 0, 1 and 2.
bool CSectorMapper::CollectSectorsAroundTile(SectorIndexSet& out, int32_t x, int32_t y, int32_t radius)
{
    if (radius < 0) {
        radius = std::max(m_SectorWidth, m_SectorHeight);
    }
    return CollectSectorsInRect(out, x - radius, y - radius, x + radius, y + radius);
}

// Takes sector coordinates, not tiles, with both ends included. The range is cut to the map, so 0
// to 99 on a map 8 sectors across stops at 7.
void CSectorMapper::RefreshHiddenInSectorRect(int32_t sectorX0, int32_t sectorY0, int32_t sectorX1, int32_t sectorY1,
                                              int32_t player)
{
    SectorIndexSet sectors;
    for (int32_t sx = std::max(sectorX0, 0); sx <= std::min(sectorX1, m_SectorsAcross - 1); ++sx) {
        for (int32_t sy = std::max(sectorY0, 0); sy <= std::min(sectorY1, m_SectorsDown - 1); ++sy) {
            const int32_t sector = SectorCoordsToIndex(sx, sy);
            if (sector != -1) {
                sectors.insert(sector);
            }
        }
    }
    RefreshHiddenFlags(sectors, player);
}

void CSectorMapper::RefreshHiddenAroundTile(int32_t x, int32_t y, int32_t radius, int32_t player)
{
    SectorIndexSet sectors;
    CollectSectorsAroundTile(sectors, x, y, radius);
    RefreshHiddenFlags(sectors, player);
}

// Both refreshes end here. Without a visibility grid the objects keep the hidden state they have.
// The write lock is taken by ForEachObjectInSectors, not here.
void CSectorMapper::RefreshHiddenFlags(const SectorIndexSet& sectors, int32_t player)
{
    if (m_VisibilityGrid == nullptr || sectors.empty()) {
        return;
    }
    CSetIsObjectHiddenFunctor hide(m_VisibilityGrid.get(), player);
    ForEachObjectInSectors(sectors, &hide);
}
