/*
 * Keeps the registry of tile designs: a list that owns one reference per design and a hash index
 * beside it, both changed only under designsLock. Look-ups go through the index and hand out a
 * reference of their own, while removals edit the list, rebuild the index and then let the design
 * go. Before the registry drops a design for good it empties it, so that paths and objects no
 * longer hold it. The same list is what the archive saves and reloads and what the graphics
 * housekeeping walks.
 */
#include "game/TileDesigns/TileDesignManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManagerData.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/hud/PedestrianMotionPaths.h"
#include "platform/os/AsciiText.h"

#include <new>

namespace
{
// The least a stored design takes: its name, the definition base, seven
// texts and the words and counts that follow.
constexpr size_t MIN_STORED_DESIGN_BYTES = 4 + 4 * 4 + 3 * 4 + 7 * 4 + 4 * 4 + 6 * 4 + 4 + 6 * 4;

// Under the designs lock.
void ListTileDesign(STileDesignManagerData& data, CTileDesign* design)
{
    // Freed by its last release: the registry empties it before dropping it.
    design->SetKeepAlive(0);
    // The registry's own reference, on top of the one the caller holds; UnlistTileDesign and
    // DropTileDesigns give it back.
    design->AddRef();
    data.designs.items.push_back(design);
    // The name must be final by now, because the index files the design under its present name
    // hash.
    data.designs.Index(design);
}
} // namespace

STileDesignManagerData& GetTileDesignManagerData()
{
    // The language runs this initialiser once even when several threads arrive first together, so
    // no lock is needed to get at the locks inside.
    static auto* data = new STileDesignManagerData();
    return *data;
}

void EmptyRegisteredTileDesign(CTileDesign* design)
{
    if (design == nullptr) {
        return;
    }
    // GetPath gives a reference with each path, hence the Release at the end of each round. Null
    // marks the end of the list, so no count is needed.
    for (uint32_t i = 0;; ++i) {
        CTileDesignPath* path = design->GetPath(i);
        if (path == nullptr) {
            break;
        }
        path->Clear();
        path->Release();
    }
    // Same walk for the objects. ReleaseReferences cuts the object's link to this design, which is
    // half of the cycle, before the walk's own reference goes.
    for (uint32_t i = 0;; ++i) {
        CTileDesignObject* object = design->GetObject(i);
        if (object == nullptr) {
            break;
        }
        object->ReleaseReferences();
        object->Release();
    }
    design->ClearGraphics();
    // The pedestrians' walks are cached by design name and path index.
    ForgetPedestrianMotionPaths(design->GetInternalName());
    design->Clear();
}

// Expects designsLock to be held when it is given the registry's own list, as UnloadAll does.
void DropTileDesigns(std::vector<CTileDesign*>& designs)
{
    // The swap leaves the caller's list empty before the first design is touched, so code reached
    // from the emptying does not find half-dropped designs in it.
    std::vector<CTileDesign*> dropped;
    dropped.swap(designs);
    for (CTileDesign* design : dropped) {
        EmptyRegisteredTileDesign(design);
        // Copied, because the Release below may free the design and its name with it, and the
        // message still needs the text.
        const std::string name = design->GetInternalName();
        // Release answers the references that remain. 0 means the registry held the last one; with
        // 2, say, the design lives on, emptied, until its two holders let go, and only the log
        // tells of it.
        const int32_t left = design->Release();
        if (left != 0) {
            EchoDebugMessage("Tile Design Manager leaked design: %s %d references.", name.c_str(), int(left));
        }
    }
}

CTileDesign* FindTileDesign(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    STileDesignManagerData& data = GetTileDesignManagerData();
    // Hashing needs no shared data, so it is done before the lock is taken.
    const int32_t hash = HashDefName(name);
    CRecursiveLockGuard hold(data.designsLock);
    CTileDesign* design = data.designs.Find(hash);
    // The reference under the lock: an unload may drop the design as soon
    // as the lock is left.
    if (design != nullptr) {
        design->AddRef();
    }
    return design;
}

bool IsTileDesignRegistered(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    return data.designs.Find(HashDefName(name)) != nullptr;
}

CTileDesign* FindOrCreateTileDesign(const char* name)
{
    // One hold for the look-up and the append: two loading threads reading
    // the same design must not register it twice.
    CRecursiveLockGuard hold(GetTileDesignManagerData().designsLock);
    // FindTileDesign and CreateTileDesign take designsLock again on this thread, which works only
    // because the lock is recursive. The reference found is passed straight on to the caller.
    if (CTileDesign* found = FindTileDesign(name)) {
        return found;
    }
    // A null name ends here as null too, since CreateTileDesign refuses it.
    return CTileDesignManager::CreateTileDesign(name, "New Tile", 1);
}

// Does not look whether the name is taken; FindOrCreateTileDesign does that first. A second design
// of a listed name is appended to the list, but look-ups go on finding the older one.
CTileDesign* CTileDesignManager::CreateTileDesign(const char* name, const char* displayName, int registerIt)
{
    if (name == nullptr) {
        return nullptr;
    }
    CTileDesign* design = new (std::nothrow) CTileDesign();
    if (design == nullptr) {
        EchoDebugMessage("ERROR: CTileDesignManager::CreateTileDesign: out of memory for '%s'", name);
        return nullptr;
    }
    design->SetKeepAlive(0);
    design->SetTagName(CTileDesign::TAG);
    design->SetTypeID(CTileDesign::TYPE_ID);
    // Set before the design is listed, since ListTileDesign indexes it by the hash of this name.
    design->SetInternalName(name, 1);
    design->SetDisplayName(displayName != nullptr ? displayName : "");
    // The caller's reference. A registered design therefore leaves here with two, this one and the
    // registry's, and stays listed after the caller releases its own.
    design->AddRef();
    if (registerIt != 0) {
        STileDesignManagerData& data = GetTileDesignManagerData();
        CRecursiveLockGuard hold(data.designsLock);
        ListTileDesign(data, design);
    }
    return design;
}

int CTileDesignManager::RegisterTileDesign(CTileDesign* design, int replace)
{
    if (design == nullptr) {
        return 0;
    }
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    if (CTileDesign* taken = data.designs.Find(design->GetNameHash())) {
        // Listing the same design twice would give it two registry references and two places in
        // the list, so that answers 0 even with replace set.
        if (taken == design || replace == 0) {
            return 0;
        }
        // Has to come before the listing: it rebuilds the index without the old design. The index
        // keeps the first entry of a hash, so with the old one still there the new design would
        // not be found.
        UnloadTileDesign(design->GetInternalName());
    }
    ListTileDesign(data, design);
    return 1;
}

// ---- the tile editor's save (TileEditorWndDesigns.cpp) ----
int CTileDesignManager::UnlistTileDesign(CTileDesign* design)
{
    if (design == nullptr) {
        return 0;
    }
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    std::vector<CTileDesign*>& items = data.designs.items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == design) {
            items.erase(items.begin() + std::ptrdiff_t(i));
            // Rebuilt whole rather than erasing one entry: if two listed designs share a hash and
            // the first goes, the second must now become the one that is found.
            data.designs.Reindex();
            // This may be the last reference, so a caller that goes on using the design must hold
            // one of its own.
            design->Release();
            return 1;
        }
    }
    return 0;
}

uint32_t CTileDesignManager::GetTileDesignCount()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    return uint32_t(data.designs.items.size());
}

CTileDesign* CTileDesignManager::GetTileDesign(uint32_t index)
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    // The count and this call lock separately, so the list may have shrunk in between; a stale
    // index answers null.
    if (index >= data.designs.items.size()) {
        return nullptr;
    }
    CTileDesign* design = data.designs.items[index];
    design->AddRef();
    return design;
}

bool CTileDesignManager::UnloadTileDesign(const char* name)
{
    if (name == nullptr) {
        return false;
    }
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    std::vector<CTileDesign*>& items = data.designs.items;
    for (size_t i = 0; i < items.size(); ++i) {
        // Scans the list by name and does not use the hash index. After a match the name is not
        // read again, so it may point into the very design being dropped.
        if (platform::EqualsNoCase(items[i]->GetInternalName(), name)) {
            std::vector<CTileDesign*> dropped = {items[i]};
            items.erase(items.begin() + std::ptrdiff_t(i));
            // Before the drop, so that no look-up made while the design is being emptied can still
            // reach it through the index.
            data.designs.Reindex();
            DropTileDesigns(dropped);
            return true;
        }
    }
    return false;
}

void CTileDesignManager::SetCoreTilesFolder(const std::string& folder)
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.folderLock);
    data.coreFolder = folder;
}

void CTileDesignManager::SetUserTilesFolder(const std::string& folder)
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.folderLock);
    data.userFolder = folder;
}

std::string CTileDesignManager::GetCoreTilesFolder()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.folderLock);
    // The copy is made while the lock is still held, so the caller's text does not change when the
    // folder is set anew.
    return data.coreFolder;
}

std::string CTileDesignManager::GetUserTilesFolder()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.folderLock);
    return data.userFolder;
}

void CTileDesignManager::SetCoreDeletionAllowed(bool allowed)
{
    // An atomic flag, so it needs none of the three locks.
    GetTileDesignManagerData().coreDeletionAllowed = allowed;
}

int CTileDesignManager::SaveAll(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    archive->WriteInt32(int32_t(data.designs.items.size()));
    for (CTileDesign* design : data.designs.items) {
        // The name goes ahead of the record because LoadAll must find or create the design before
        // it can let it read the rest.
        archive->WriteString(design->GetInternalName());
        // The count is already written by then, so after a failure the archive holds a broken
        // block and is not to be kept.
        if (design->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int CTileDesignManager::LoadAll(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    // The least size of one stored design goes along with the read; the sum above comes to 128
    // bytes.
    const uint32_t count = archive->ReadCount(MIN_STORED_DESIGN_BYTES);
    uint32_t read = 0;
    while (read < count && !archive->HasError()) {
        std::string name;
        archive->ReadString(name);
        if (archive->HasError()) {
            break;
        }
        CTileDesign* design = FindOrCreateTileDesign(name.c_str());
        if (design == nullptr) {
            archive->SetError("CTileDesignManager::LoadAll: out of memory");
            break;
        }
        const int loaded = design->Load(archive);
        // Gives back the reference from FindOrCreateTileDesign; the registry's own keeps the
        // design listed, also when its record failed to load.
        design->Release();
        // Checked after each design: the next must not start inside a
        // record that overran.
        if (loaded == 0 || archive->HasError()) {
            break;
        }
        // Only whole records count, so a failure in the third of five designs is logged as 2 of 5.
        // A stored count of 0 without an error is a success.
        ++read;
    }
    if (read < count || archive->HasError()) {
        EchoDebugMessage("ERROR: CTileDesignManager::LoadAll: the block broke off after %u of %u tile designs",
                         unsigned(read), unsigned(count));
        return 0;
    }
    return 1;
}

void CTileDesignManager::ReleaseAllReferences()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    {
        // The inner block ends the hold on designsLock before the staging lists are worked on. The
        // emptied designs stay listed here; UnloadAll is the step that drops them.
        CRecursiveLockGuard hold(data.designsLock);
        for (CTileDesign* design : data.designs.items) {
            EmptyRegisteredTileDesign(design);
        }
    }
    ReleaseStagedObjectReferences();
    ClearStagedPaths();
    ClearStagedWaypointParents();
}

void CTileDesignManager::UnloadAll()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    DropTileDesigns(data.designs.items);
    // DropTileDesigns emptied the list but not the index, which still has pointers to the dropped
    // designs. The lock must be held until this has run.
    data.designs.Reindex();
}

void CTileDesignManager::ReleaseAllGraphics()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    for (CTileDesign* design : data.designs.items) {
        for (uint32_t i = 0;; ++i) {
            CTileDesignObject* object = design->GetObject(i);
            if (object == nullptr) {
                break;
            }
            // Objects let go of their graphics first, then the design clears its own; the designs
            // and objects themselves stay as they are.
            object->ReleaseGraphics();
            object->Release();
        }
        design->ClearGraphics();
    }
}

void CTileDesignManager::FreeUnusedGraphics()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    for (CTileDesign* design : data.designs.items) {
        // Whether the graphics are still in use is decided by each design; this walk only makes
        // sure that the list does not change meanwhile.
        design->FreeGraphicsIfUnused();
    }
}

void CTileDesignManager::ClearAllGraphicCaches()
{
    STileDesignManagerData& data = GetTileDesignManagerData();
    CRecursiveLockGuard hold(data.designsLock);
    for (CTileDesign* design : data.designs.items) {
        design->ClearAllGraphics();
    }
}
