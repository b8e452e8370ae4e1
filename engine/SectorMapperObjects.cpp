// The sector mapper's filing of objects: adding, moving, removing and
// purging, the undiscovered-object counters and the mouse-hit walk.
#include "engine/SectorMapper.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFindIf.h"
#include "engine/MouseHitHelper.h"
#include "engine/ObjectVisitFunctors.h"

#include <algorithm>

// Keeps every filed object in three places at once: the list of its sector, the list of all
// objects, both sorted by kind, and a map from object to sector that decides whether and where it
// is filed. A filing owns two references, taken in AddObject and given back by whichever path ends
// it. The sector lists and the map change under m_ObjectsLock, the list of all objects under
// m_AllObjectsLock. Paths that drop objects unlink them first and release them after both locks
// are let go. The undiscovered counters and the hover marks build on these lists.
std::pair<CSectorMapper::KindObjectMap::iterator, CSectorMapper::KindObjectMap::iterator>
CSectorMapper::KindRange(KindObjectMap& list, int32_t kind)
{
    // Kinds 0 and -1 act as wildcards here and select the whole list. EraseEntry and
    // MoveEntryToEnd take the kind literally instead.
    if (kind == 0 || kind == -1) {
        return {list.begin(), list.end()};
    }
    return list.equal_range(kind);
}

// Removes at most one entry and leaves the reference count alone, so the caller must release what
// the entry stood for. The given kind is only a hint for the quick search: an object filed as kind
// 7 that now reports 9 is missing from range 9 and is found under 7 by the full walk.
bool CSectorMapper::EraseEntry(KindObjectMap& list, int32_t kind, CBasicGameObject* object)
{
    auto range = list.equal_range(kind);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == object) {
            list.erase(it);
            return true;
        }
    }
    // The kind changed while the object was filed: find it the slow way
    // rather than leave a pointer behind that outlives the object.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->second == object) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

// Changes only the order among entries of the same kind, by erasing the entry and inserting it
// again. Returns false, with the list untouched, when the object is not in it.
bool CSectorMapper::MoveEntryToEnd(KindObjectMap& list, int32_t kind, CBasicGameObject* object)
{
    auto found = list.end();
    auto range = list.equal_range(kind);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == object) {
            found = it;
            break;
        }
    }
    // The kind changed while the object was filed: its entry keeps the kind
    // it was filed with, as every walk by kind finds it there.
    if (found == list.end()) {
        found = std::find_if(list.begin(), list.end(),
                             [object](const KindObjectMap::value_type& entry) { return entry.second == object; });
    }
    if (found == list.end()) {
        return false;
    }
    // The key must be copied before the erase, which invalidates the iterator.
    const int32_t filedKind = found->first;
    list.erase(found);
    // Equal keys go after the last of their range.
    list.emplace(filedKind, object);
    return true;
}

// Files a new object or moves a filed one to the sector of its present position. A null object or
// a position outside the map changes nothing, not even an existing filing.
void CSectorMapper::AddObject(CBasicGameObject* object)
{
    if (object == nullptr || !IsPositionInMap(object->GetPosition())) {
        return;
    }
    int32_t sector = SectorIndexOfPosition(object->GetPosition());
    const int32_t kind = object->GetKind();
    int32_t oldSector = -1;
    {
        CSharedWriteGuard hold(m_ObjectsLock);
        if (!IsValidSector(sector)) {
            sector = -1;   // no sector lists before Initialize
        }
        const auto filed = m_FiledSectors.find(object);
        oldSector = filed != m_FiledSectors.end() ? filed->second : -1;
        // Still in the same sector, or unfiled with no valid sector to go to: the lists,
        // references and counters stay as they are, and only a stale index on the object is
        // corrected. The entry also keeps the kind it was filed with.
        if (oldSector == sector) {
            if (object->GetSectorIndex() != sector) {
                object->SetSectorIndex(sector);
            }
            return;
        }
        // A move from sector 3 to sector 5 raises the filing's references from 2 to 4 here, and
        // the two releases at the end bring them back to 2. With no valid sector the object only
        // loses its old filing.
        if (sector != -1) {
            // The new filing's references come first, so that dropping the
            // old one can never bring the object to 0 on the way.
            object->AddRef();
            object->AddRef();
            m_SectorLists[size_t(sector)].emplace(kind, object);
            m_FiledSectors[object] = sector;
        } else {
            m_FiledSectors.erase(object);
        }
        if (oldSector != -1) {
            EraseEntry(m_SectorLists[size_t(oldSector)], kind, object);
        }
    }
    {
        CRecursiveLockGuard hold(m_AllObjectsLock);
        // The old entry goes before the new one is added, so the object is listed once. A move
        // thereby files it under its current kind, behind the others of that kind.
        if (oldSector != -1) {
            EraseEntry(m_AllObjects, kind, object);
        }
        if (sector != -1) {
            m_AllObjects.emplace(kind, object);
        }
    }
    object->SetSectorIndex(sector);
    if (sector != -1) {
        CountUndiscovered(sector, object);
    }
    if (oldSector != -1) {
        object->Release();
        object->Release();
    }
}

// Ends a filing and gives back its two references. An object that is null or not in the map is
// left alone, so a second call releases nothing.
void CSectorMapper::RemoveObject(CBasicGameObject* object)
{
    if (object == nullptr) {
        return;
    }
    const int32_t kind = object->GetKind();
    {
        CSharedWriteGuard hold(m_ObjectsLock);
        const auto filed = m_FiledSectors.find(object);
        if (filed == m_FiledSectors.end()) {
            return;
        }
        EraseEntry(m_SectorLists[size_t(filed->second)], kind, object);
        m_FiledSectors.erase(filed);
    }
    {
        CRecursiveLockGuard hold(m_AllObjectsLock);
        EraseEntry(m_AllObjects, kind, object);
    }
    // The index is reset before the releases, since the last of them may end the object's life. A
    // caller that goes on using the pointer needs a reference of its own.
    object->SetSectorIndex(-1);
    object->Release();
    object->Release();
}

// Each entry under a sector pairs a player with a count. Only players that already have an entry
// are counted; none is created here, so for the others HasUndiscoveredObjects keeps its default
// answer.
void CSectorMapper::CountUndiscovered(int32_t sector, const CBasicGameObject* object)
{
    auto range = m_UndiscoveredCounts.equal_range(sector);
    for (auto it = range.first; it != range.second; ++it) {
        if (!object->IsKnownByPlayer(it->second.first)) {
            ++it->second.second;
        }
    }
}

bool CSectorMapper::HasUndiscoveredObjects(int32_t sector, int32_t player) const
{
    auto range = m_UndiscoveredCounts.equal_range(sector);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.first == player) {
            return it->second.second != 0;
        }
    }
    // Without an entry nothing has been counted yet, so the sector is taken to hold something
    // undiscovered. It turns false only once an entry exists whose count is 0.
    return true;
}

void CSectorMapper::SetUndiscoveredCount(int32_t sector, int32_t player, int32_t count)
{
    auto range = m_UndiscoveredCounts.equal_range(sector);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.first == player) {
            it->second.second = count;
            return;
        }
    }
    // One entry per pair: the sight checks set the count of every sector a
    // unit looks over, and a further entry each time grew the table without
    // bound, which every object filed in the sector then walked.
    m_UndiscoveredCounts.emplace(sector, std::make_pair(player, count));
}

void CSectorMapper::DecrementUndiscoveredCount(int32_t sector, int32_t player)
{
    auto range = m_UndiscoveredCounts.equal_range(sector);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.first == player) {
            --it->second.second;
            return;
        }
    }
}

void CSectorMapper::IncrementUndiscoveredCount(int32_t sector, int32_t player)
{
    auto range = m_UndiscoveredCounts.equal_range(sector);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.first == player) {
            ++it->second.second;
            return;
        }
    }
}

// Picks an object on the tile under the mouse and marks it as hovered. Marks survive between calls
// while the mouse stays on one tile, which lets repeated calls step through its objects. The
// returned object carries an extra reference that the caller must release; null means there was no
// hit.
CBasicGameObject* CSectorMapper::UpdateMouseHit(const SMapPosition& position)
{
    const int32_t tileX = PositionToTileX(position.x);
    const int32_t tileY = PositionToTileY(position.y);
    int32_t sector = GetSectorIndex(tileX, tileY);
    const int32_t lastX = PositionToTileX(m_LastMousePosition.x);
    const int32_t lastY = PositionToTileY(m_LastMousePosition.y);
    if (tileX != lastX || tileY != lastY) {
        ClearMouseHover(sector);
        // The tile the mouse left may lie in another sector: its objects
        // must not stay marked as hovered.
        const int32_t lastSector = GetSectorIndex(lastX, lastY);
        // Index -1 is kept out because ClearMouseHover answers an invalid sector by walking the
        // objects of all sectors, not by doing nothing.
        if (lastSector != sector && lastSector != -1) {
            ClearMouseHover(lastSector);
        }
    }
    // Stored only now, as the comparison above needs the previous position.
    m_LastMousePosition = position;
    CSharedWriteGuard hold(m_ObjectsLock);
    if (!IsValidSector(sector)) {
        return nullptr;
    }
    CMouseHitHelper helper(tileX, tileY, this, 0);
    const CBasicGameObjectFindIf match(&helper);
    for (const auto& entry : m_SectorLists[size_t(sector)]) {
        if (match.Match(entry.first, entry.second)) {
            entry.second->WriteFlag(CBasicGameObject::FLAG_MOUSE_HOVERED, true);
            entry.second->AddRef();
            return entry.second;
        }
    }
    // Every object of the tile had its turn: start over with the first.
    ClearMouseHover(sector);
    CBasicGameObject* first = helper.GetRemembered();
    if (first == nullptr) {
        return nullptr;
    }
    first->WriteFlag(CBasicGameObject::FLAG_MOUSE_HOVERED, true);
    first->AddRef();
    return first;
}

CBasicGameObject* CSectorMapper::GetObjectAtPosition(const SMapPosition& position)
{
    return FindFirstObjectAtPosition(0, position, true);
}

// A valid sector limits the clearing to its own objects; any other index falls back to the walk
// with kind 0.
void CSectorMapper::ClearMouseHover(int32_t sector)
{
    CClearMouseHitHelper clear;
    if (sector >= 0 && sector < m_SectorCount) {
        ForEachObjectInSectors(SectorIndexSet{sector}, &clear);
    } else {
        ForEachObjectOfKind(0, &clear);
    }
}

bool CSectorMapper::IsKindIgnoredForMouse(int32_t kind) const
{
    return std::find(m_MouseExcludedKinds.begin(), m_MouseExcludedKinds.end(), kind) != m_MouseExcludedKinds.end();
}

bool CSectorMapper::IsKindIgnoredForDiscovery(int32_t kind) const
{
    return std::find(m_DiscoveryExcludedKinds.begin(), m_DiscoveryExcludedKinds.end(), kind) !=
           m_DiscoveryExcludedKinds.end();
}

// Takes out objects that are both destroyed and set to leave the mapper; a destroyed object
// without that setting stays filed. The selection holds its own reference, separate from the
// filing's two, so a selected and filed object gets three releases.
void CSectorMapper::PurgeDestroyedObjects()
{
    auto leaves = [](const CBasicGameObject* object) {
        return object != nullptr && object->IsDestroyed() && object->GetLeavesMapperOnRemoval();
    };
    std::vector<CBasicGameObject*> unselected;
    for (auto it = m_Selection.begin(); it != m_Selection.end();) {
        if (leaves(*it)) {
            unselected.push_back(*it);
            it = m_Selection.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<std::pair<int32_t, CBasicGameObject*>> purged;
    {
        CSharedWriteGuard hold(m_ObjectsLock);
        for (auto it = m_FiledSectors.begin(); it != m_FiledSectors.end();) {
            CBasicGameObject* object = it->first;
            if (leaves(object)) {
                EraseEntry(m_SectorLists[size_t(it->second)], object->GetKind(), object);
                // The filing's two references are still held, so the pointer stays valid after the
                // lock is dropped and until the release loop below.
                purged.emplace_back(object->GetKind(), object);
                it = m_FiledSectors.erase(it);
            } else {
                ++it;
            }
        }
    }
    {
        CRecursiveLockGuard hold(m_AllObjectsLock);
        for (const auto& entry : purged) {
            EraseEntry(m_AllObjects, entry.first, entry.second);
        }
    }
    for (const auto& entry : purged) {
        CBasicGameObject* object = entry.second;
        // The back pointer is cleared only if it names this mapper; an object that already belongs
        // to another one keeps it.
        if (object->GetSectorMapper() == this) {
            object->SetSectorMapper(nullptr);
        }
        object->SetSectorIndex(-1);
        object->Release();
        object->Release();
    }
    for (CBasicGameObject* object : unselected) {
        object->Release();
    }
}

// Empties all three places in one go. The map lists each object once, so the copy taken first
// gives exactly two releases per object, however many entries the lists held.
void CSectorMapper::ReleaseAllFilings()
{
    std::vector<CBasicGameObject*> filed;
    {
        CSharedWriteGuard hold(m_ObjectsLock);
        filed.reserve(m_FiledSectors.size());
        for (const auto& entry : m_FiledSectors) {
            filed.push_back(entry.first);
        }
        m_FiledSectors.clear();
        for (KindObjectMap& list : m_SectorLists) {
            list.clear();
        }
    }
    {
        CRecursiveLockGuard hold(m_AllObjectsLock);
        m_AllObjects.clear();
    }
    for (CBasicGameObject* object : filed) {
        object->SetSectorIndex(-1);
        object->Release();
        object->Release();
    }
}

void CSectorMapper::ClearAllObjects()
{
    std::vector<CBasicGameObject*> selection;
    // Swapping first leaves m_Selection empty before any release runs, so code reached from a
    // release finds no pointer to an object that is going away.
    selection.swap(m_Selection);
    for (CBasicGameObject* object : selection) {
        if (object != nullptr) {
            object->Release();
        }
    }
    ReleaseAllFilings();
}

// Counts destroyed objects too, as long as they have not been purged or removed.
int32_t CSectorMapper::GetFiledObjectCount() const
{
    CSharedReadGuard hold(m_ObjectsLock);
    return int32_t(m_FiledSectors.size());
}

int32_t CSectorMapper::GetSectorObjectCount(int32_t sector) const
{
    CSharedReadGuard hold(m_ObjectsLock);
    if (!IsValidSector(sector)) {
        return 0;
    }
    return int32_t(m_SectorLists[size_t(sector)].size());
}

// Appends the live objects of a kind in list order, each with a reference the caller must release.
// Existing contents of the vector stay and are not counted: with 3 entries before and 5 added, the
// result is 5.
int32_t CSectorMapper::CollectFilingOrder(int32_t kind, std::vector<CBasicGameObject*>& out)
{
    CRecursiveLockGuard hold(m_AllObjectsLock);
    const size_t before = out.size();
    const auto range = KindRange(m_AllObjects, kind);
    for (auto it = range.first; it != range.second; ++it) {
        CBasicGameObject* object = it->second;
        if (object != nullptr && !object->IsDestroyed()) {
            object->AddRef();
            out.push_back(object);
        }
    }
    return int32_t(out.size() - before);
}

// Moves the given objects, one after another, to the end of their kind, so they finish in the
// given order behind those not named. With A, B, C, D of one kind and the input C, A, the list
// becomes A, B, D, C and then B, D, C, A. Null and unfiled objects are skipped, and no references
// change hands.
void CSectorMapper::RestoreFilingOrder(const std::vector<CBasicGameObject*>& objects)
{
    // All-objects first, as everywhere both are held.
    CRecursiveLockGuard holdAll(m_AllObjectsLock);
    CSharedWriteGuard holdSectors(m_ObjectsLock);
    for (CBasicGameObject* object : objects) {
        const auto filed = object != nullptr ? m_FiledSectors.find(object) : m_FiledSectors.end();
        if (filed == m_FiledSectors.end()) {
            continue;
        }
        MoveEntryToEnd(m_SectorLists[size_t(filed->second)], object->GetKind(), object);
        MoveEntryToEnd(m_AllObjects, object->GetKind(), object);
    }
}
