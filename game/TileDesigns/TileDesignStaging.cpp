/*
 * Holds tile design objects, paths and waypoints in three shared lists while definitions load,
 * then hands copies of them to the designs and paths they belong to. The XML entry points find or
 * make an element under its holder's name plus its own and set the holder as its design parent.
 * LinkStagedElements later copies the elements into those parents and releases the staged
 * originals. The same lists can also be written to and read from a save archive. The lists are
 * guarded by stagedLock, which is recursive because the helpers here take it again while a caller
 * holds it.
 */
#include "game/TileDesigns/TileDesignManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Defs/Terrain/PropModelTypeList.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManagerData.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"

#include <new>
#include <string>

namespace
{
// The least each staged record takes (the definition base, then the
// record's own texts and words), so that a hostile count is refused first.
constexpr size_t STAGED_BASE_BYTES = 4 * 4 + 3 * 4;
// The base comes to 28 bytes, so an object takes at least 112 (28 + 16 + 68), a path 36 and a
// waypoint 76. LoadStaged hands these to ReadCount; a figure above what the shortest valid record
// takes would get good archives refused, so they must follow the record layouts.
constexpr size_t MIN_STAGED_OBJECT_BYTES = STAGED_BASE_BYTES + 4 * 4 + 17 * 4;
constexpr size_t MIN_STAGED_PATH_BYTES = STAGED_BASE_BYTES + 4 + 4;
constexpr size_t MIN_STAGED_WAYPOINT_BYTES = STAGED_BASE_BYTES + 4 + 11 * 4;

// Looks an element up by the hash of its name and returns it with a reference for the caller, or
// null for a null or unknown name. The reference is added while the lock is held, so no other
// thread can drop the element between the lookup and AddRef.
template <class T>
T* FindStaged(STileDesignHashedList<T>& list, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(GetTileDesignManagerData().stagedLock);
    T* found = list.Find(HashDefName(name));
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}

// Makes an element and stages it without looking for an earlier one of the same name; ObtainStaged
// does that check first. The result carries two references, one for the list and one for the
// caller, or is null when the name is null or memory runs out.
template <class T>
T* CreateStaged(STileDesignHashedList<T>& list, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    T* element = new (std::nothrow) T();
    if (element == nullptr) {
        EchoDebugMessage("ERROR: CTileDesignManager: out of memory staging '%s'", name);
        return nullptr;
    }
    element->SetKeepAlive(0);
    element->SetTagName(T::TAG);
    element->SetTypeID(T::TYPE_ID);
    // Named before list.Index below, which is given only the element and has to take the key from
    // it.
    element->SetInternalName(name, 1);
    CRecursiveLockGuard hold(GetTileDesignManagerData().stagedLock);
    // The list's reference, dropped again by LinkStagedElements or DropStaged.
    element->AddRef();
    list.items.push_back(element);
    list.Index(element);
    element->AddRef();
    return element;
}

// The staged element of "<holder><name>", found or made, held by holder.
template <class T>
T* ObtainStaged(STileDesignHashedList<T>& list, CDataDefObject* holder, const char* holderName, const char* name)
{
    if (holder == nullptr) {
        return nullptr;
    }
    // The holder's name keeps equal element names of different designs apart: holder "Tower" and
    // name "_obj0" give "Tower_obj0". A null name leaves just the holder's name.
    const std::string staged = std::string(holderName) + (name != nullptr ? name : "");
    // One hold: two loading threads must not stage one name twice.
    CRecursiveLockGuard hold(GetTileDesignManagerData().stagedLock);
    T* element = FindStaged(list, staged.c_str());
    if (element == nullptr) {
        element = CreateStaged(list, staged.c_str());
    }
    if (element != nullptr) {
        // Set on a found element as well as on a new one, since LinkStagedElements relies on the
        // parent to know where the copy goes.
        element->SetDesignParent(holder);
    }
    return element;
}

// Writes the count and then the elements in list order, the layout LoadStaged reads. The first
// element that fails ends the save with 0, and what was written before it stays in the archive.
template <class T>
int SaveStaged(STileDesignHashedList<T>& list, CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(GetTileDesignManagerData().stagedLock);
    archive->WriteInt32(int32_t(list.items.size()));
    for (T* element : list.items) {
        if (element->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

// Appends the archive's elements to whatever the list already holds; it does not empty the list
// first. On failure the elements read so far stay staged, and the result is 0. A count of 0
// without an archive error is a success.
template <class T>
int LoadStaged(STileDesignHashedList<T>& list, CSaveArchive* archive, size_t minBytes, const char* what)
{
    if (archive == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(GetTileDesignManagerData().stagedLock);
    const uint32_t count = archive->ReadCount(minBytes);
    uint32_t read = 0;
    while (read < count && !archive->HasError()) {
        T* element = new (std::nothrow) T();
        if (element == nullptr) {
            archive->SetError("out of memory while loading staged tile design elements");
            break;
        }
        element->SetKeepAlive(0);
        element->AddRef();
        // Listed before Load, so that the list owns the element even when its record is broken.
        // Such an element is never indexed, so FindStaged does not meet it, but DropStaged still
        // releases it.
        list.items.push_back(element);
        if (element->Load(archive) == 0 || archive->HasError()) {
            break;
        }
        list.Index(element);
        ++read;
    }
    // Only fully loaded elements are counted: if the third of five records fails, read is 2 and
    // the message says 2 of 5.
    if (read < count || archive->HasError()) {
        EchoDebugMessage("ERROR: CTileDesignManager: the staged %s block broke off after %u of %u", what,
                         unsigned(read), unsigned(count));
        return 0;
    }
    return 1;
}

// Each element loses its holder and is released; the list is emptied.
template <class T>
void DropStaged(STileDesignHashedList<T>& list)
{
    std::vector<T*> dropped;
    {
        CRecursiveLockGuard hold(GetTileDesignManagerData().stagedLock);
        // The elements are moved out under the lock and released after this scope, so other
        // threads find the list already empty and do not wait for the releases.
        dropped.swap(list.items);
        list.byHash.clear();
    }
    for (T* element : dropped) {
        // The parent goes first because someone else may still hold a reference; the element would
        // then outlive this Release and keep pointing at its holder.
        element->ClearDesignParent();
        element->Release();
    }
}

// A staged object bound to the prop model its file names, and named after
// its design and model when it has no name yet.
void BindStagedObject(CTileDesignObject* object)
{
    // GetObjectDef hands over a reference, so it is given back even though only the null check
    // matters. An object that already has its definition is left as it is.
    CDataDefObject* bound = object->GetObjectDef();
    if (bound != nullptr) {
        bound->Release();
        return;
    }
    // Only prop models are looked up by name here; an object of another type stays unbound and is
    // still copied to its parent by LinkStagedElements.
    if (object->GetObjectType() != CPropModelType::TYPE_ID) {
        return;
    }
    CPropModelType* model = FindPropModelType(object->GetObjectDefName().c_str());
    if (model == nullptr) {
        return;
    }
    if (!object->HasInternalName()) {
        // Design "Tower", model "Lamp" and element name "_obj0" give "TowerLamp_obj0". Without a
        // parent the design part is empty.
        const CDataDefObject* design = object->PeekDesignParent();
        const std::string name = std::string(design != nullptr ? design->GetInternalName() : "") +
                                 model->GetInternalName() + object->GetDesignElementName();
        object->SetInternalName(name.c_str(), 0);
    }
    object->SetObjectDef(model, 0, 0);
    // Gives back the reference FindPropModelType returned, once the object has been bound.
    model->Release();
}
} // namespace

// The result carries a reference the caller must release. A second call with the same design and
// name returns the same staged object, not a new one; a null design gives null.
CTileDesignObject* CreateTileDesignObjectForXML(CTileDesign* design, const char* name)
{
    return design != nullptr ? ObtainStaged(GetTileDesignManagerData().stagedObjects, design,
                                            design->GetInternalName(), name)
                             : nullptr;
}

CTileDesignPath* CreateTileDesignPathForXML(CTileDesign* design, const char* name)
{
    return design != nullptr ? ObtainStaged(GetTileDesignManagerData().stagedPaths, design,
                                            design->GetInternalName(), name)
                             : nullptr;
}

// Design "Tower" stages its first path as "Tower_path0", so a waypoint "_waypoint0" under it is
// staged as "Tower_path0_waypoint0". The path must therefore have its staged name before its
// waypoints are made.
CTileDesignPathWaypoint* CreateTileDesignPathWaypointForXML(CTileDesignPath* path, const char* name)
{
    // Under the path's staged name, not its own: "_path0" is every
    // design's first path.
    return path != nullptr ? ObtainStaged(GetTileDesignManagerData().stagedWaypoints, path,
                                          path->GetInternalName(), name)
                           : nullptr;
}

CTileDesignObject* FindStagedTileDesignObject(const char* name)
{
    return FindStaged(GetTileDesignManagerData().stagedObjects, name);
}

CTileDesignPath* FindStagedTileDesignPath(const char* name)
{
    return FindStaged(GetTileDesignManagerData().stagedPaths, name);
}

CTileDesignPathWaypoint* FindStagedTileDesignPathWaypoint(const char* name)
{
    return FindStaged(GetTileDesignManagerData().stagedWaypoints, name);
}

// Stages under exactly the given name, with no holder prefix, no look for an earlier element of
// that name and no design parent. The path and waypoint versions below do the same, and those two
// kinds need a parent before linking, or LinkStagedElements reports and drops them.
CTileDesignObject* CreateStagedTileDesignObject(const char* name)
{
    return CreateStaged(GetTileDesignManagerData().stagedObjects, name);
}

CTileDesignPath* CreateStagedTileDesignPath(const char* name)
{
    return CreateStaged(GetTileDesignManagerData().stagedPaths, name);
}

CTileDesignPathWaypoint* CreateStagedTileDesignPathWaypoint(const char* name)
{
    return CreateStaged(GetTileDesignManagerData().stagedWaypoints, name);
}

int CTileDesignManager::OnAllXMLLoaded()
{
    LinkStagedElements();
    return 1;
}

// Moves the staged elements into their owners and leaves all three lists empty. The lock is held
// from start to end, so nothing can be staged between the steps. Each list is swapped out and its
// index cleared before its elements are released, so the index never points at a released element.
void CTileDesignManager::LinkStagedElements()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.stagedLock);
    const STileDesignLighting lighting = GetDefaultTileDesignLighting();
    for (CTileDesignObject* object : data.stagedObjects.items) {
        // Bound first, so that the object has its model and name by the time it is copied to the
        // parent.
        BindStagedObject(object);
        object->AddCopyToParent(nullptr, CTileDesign::COLOR_SLOT_COUNT, nullptr, &lighting);
    }
    std::vector<CTileDesignObject*> objects;
    objects.swap(data.stagedObjects.items);
    data.stagedObjects.byHash.clear();
    for (CTileDesignObject* object : objects) {
        // Whatever the original refers to is let go explicitly, because Release alone would not do
        // it while another holder keeps the object alive.
        object->ReleaseReferences();
        object->Release();
    }

    // Waypoints first, so that each path's copy carries them.
    std::vector<CTileDesignPathWaypoint*> waypoints;
    waypoints.swap(data.stagedWaypoints.items);
    data.stagedWaypoints.byHash.clear();
    for (size_t i = 0; i < waypoints.size(); ++i) {
        CTileDesignPathWaypoint* waypoint = waypoints[i];
        // The cast also gives null when there is no parent at all, so a missing parent and one
        // that is not a path both end in the error branch.
        if (auto* path = dynamic_cast<CTileDesignPath*>(waypoint->PeekDesignParent())) {
            path->AddWaypointCopy(waypoint);
            waypoint->ClearDesignParent();
            // Copied out before Release, which may destroy the waypoint; the message below still
            // needs the name.
            const std::string name = waypoint->GetDesignElementName();
            // The list's reference should be the last one. Any count left means that some caller
            // did not release what a find or create function gave it.
            const int32_t left = waypoint->Release();
            if (left != 0) {
                EchoDebugMessage("Tile Design Manager leaked XML tile design path waypoint: %s - waypoint %d %d "
                                 "references.",
                                 name.c_str(), int(i), int(left));
            }
        } else {
            EchoDebugMessage("ERROR: (CTileDesignManager) TDPathWaypoint-%s not given a parent during loading.",
                             waypoint->GetDesignElementName().c_str());
            waypoint->ClearDesignParent();
            waypoint->Release();
        }
    }

    std::vector<CTileDesignPath*> paths;
    paths.swap(data.stagedPaths.items);
    data.stagedPaths.byHash.clear();
    for (CTileDesignPath* path : paths) {
        // Taken up front for both branches, since the path may be gone after Release.
        const std::string name = path->GetDesignElementName();
        if (auto* design = dynamic_cast<CTileDesign*>(path->PeekDesignParent())) {
            // The path's waypoints were added to it in the loop above, so this copy must come
            // before Clear empties the original.
            design->AddPathCopy(path);
            // Emptied as well: its waypoints' copies are the design's now.
            path->Clear();
            const int32_t left = path->Release();
            if (left != 0) {
                EchoDebugMessage("Tile Design Manager leaked XML tile design path: %s %d references.", name.c_str(),
                                 int(left));
            }
        } else {
            EchoDebugMessage("ERROR: (CTileDesignManager) TDPath-%s not given a parent during loading.",
                             name.c_str());
            path->Clear();
            path->Release();
        }
    }
}

uint32_t CTileDesignManager::GetStagedObjectCount()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.stagedLock);
    return uint32_t(data.stagedObjects.items.size());
}

uint32_t CTileDesignManager::GetStagedPathCount()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.stagedLock);
    return uint32_t(data.stagedPaths.items.size());
}

uint32_t CTileDesignManager::GetStagedWaypointCount()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.stagedLock);
    return uint32_t(data.stagedWaypoints.items.size());
}

int CTileDesignManager::SaveStagedObjects(CSaveArchive* archive)
{
    return SaveStaged(GetTileDesignManagerData().stagedObjects, archive);
}

int CTileDesignManager::LoadStagedObjects(CSaveArchive* archive)
{
    return LoadStaged(GetTileDesignManagerData().stagedObjects, archive, MIN_STAGED_OBJECT_BYTES, "object");
}

int CTileDesignManager::SaveStagedPaths(CSaveArchive* archive)
{
    return SaveStaged(GetTileDesignManagerData().stagedPaths, archive);
}

int CTileDesignManager::LoadStagedPaths(CSaveArchive* archive)
{
    return LoadStaged(GetTileDesignManagerData().stagedPaths, archive, MIN_STAGED_PATH_BYTES, "path");
}

int CTileDesignManager::SaveStagedWaypoints(CSaveArchive* archive)
{
    return SaveStaged(GetTileDesignManagerData().stagedWaypoints, archive);
}

int CTileDesignManager::LoadStagedWaypoints(CSaveArchive* archive)
{
    return LoadStaged(GetTileDesignManagerData().stagedWaypoints, archive, MIN_STAGED_WAYPOINT_BYTES, "waypoint");
}

// Drops what the objects refer to but leaves them staged and findable; UnloadStagedObjects removes
// the objects themselves.
void CTileDesignManager::ReleaseStagedObjectReferences()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.stagedLock);
    for (CTileDesignObject* object : data.stagedObjects.items) {
        object->ReleaseReferences();
    }
}

// Empties the paths without unstaging them, so the list's count does not change.
void CTileDesignManager::ClearStagedPaths()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.stagedLock);
    for (CTileDesignPath* path : data.stagedPaths.items) {
        path->Clear();
    }
}

// Cuts the link from each waypoint to its path while the waypoint stays listed. A waypoint linked
// after this has no path to go to and is reported as an orphan.
void CTileDesignManager::ClearStagedWaypointParents()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.stagedLock);
    for (CTileDesignPathWaypoint* waypoint : data.stagedWaypoints.items) {
        waypoint->ClearDesignParent();
    }
}

void CTileDesignManager::UnloadStagedObjects()
{
    DropStaged(GetTileDesignManagerData().stagedObjects);
}

void CTileDesignManager::UnloadStagedPaths()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    {
        // DropStaged clears only the parent and the list's reference, so the paths are emptied
        // here first; a path still held elsewhere would otherwise keep its contents.
        CRecursiveLockGuard hold(data.stagedLock);
        for (CTileDesignPath* path : data.stagedPaths.items) {
            path->Clear();
        }
    }
    DropStaged(data.stagedPaths);
}

void CTileDesignManager::UnloadStagedWaypoints()
{
    DropStaged(GetTileDesignManagerData().stagedWaypoints);
}
