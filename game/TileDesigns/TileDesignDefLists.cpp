/*
 * Gives the definition registry one uniform interface to four kinds of definition: the designs and
 * the objects, paths and waypoints staged for them. Both adapter classes forward saving, loading
 * and unloading to the tile design manager and work on the lists in its shared data under that
 * data's locks. A reload runs as a transaction: BeginReplace moves the current entries aside,
 * loading fills the emptied list, then CommitReplace drops the old entries or RollbackReplace
 * drops the new ones and restores the old. The functions at the end build one adapter for each
 * kind.
 */
#include "game/TileDesigns/TileDesignManager.h"

#include "game/Defs/IDataDefTypeList.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManagerData.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"

namespace
{
// The registry's view of the designs (type 42). Its replace transaction sets
// the registered designs aside and empties every design it drops, so that
// none is kept alive by its own elements.
class CTileDesignDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return FindOrCreateTileDesign(name); }
    int SaveAll(CSaveArchive& archive) override { return CTileDesignManager::SaveAll(&archive); }
    int LoadAll(CSaveArchive& archive) override { return CTileDesignManager::LoadAll(&archive); }
    void ClearPass() override { CTileDesignManager::ReleaseAllReferences(); }
    void DestroyPass() override { CTileDesignManager::UnloadAll(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        // Only the main pass has work to do; any other pass reports success.
        return pass == DATADEF_FINISH_MAIN ? CTileDesignManager::OnAllXMLLoaded() : 1;
    }
    void BeginReplace() override
    {
        STileDesignManagerData& data = GetTileDesignManagerData();
        CRecursiveLockGuard hold(data.designsLock);
        // Drops what an earlier transaction may have left behind. The swap below then relies on
        // the set-aside list being empty, so that the registered list starts empty.
        DropTileDesigns(data.setAsideDesigns);
        data.setAsideDesigns.swap(data.designs.items);
        // The swap changes the item list directly, so the name lookup has to be rebuilt to match
        // it.
        data.designs.Reindex();
    }
    void CommitReplace() override
    {
        STileDesignManagerData& data = GetTileDesignManagerData();
        CRecursiveLockGuard hold(data.designsLock);
        // The registered list is not touched, so its index stays valid. With 3 old designs and 2
        // newly read, the 3 are dropped here and the 2 remain.
        DropTileDesigns(data.setAsideDesigns);
    }
    void RollbackReplace() override
    {
        STileDesignManagerData& data = GetTileDesignManagerData();
        CRecursiveLockGuard hold(data.designsLock);
        // The new designs go before the swap; otherwise they would end up in the set-aside list.
        // With 3 old and 2 new, the 2 are dropped and the 3 return.
        DropTileDesigns(data.designs.items);
        data.designs.items.swap(data.setAsideDesigns);
        data.designs.Reindex();
    }
    size_t GetCount() const override { return CTileDesignManager::GetTileDesignCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        STileDesignManagerData& data = GetTileDesignManagerData();
        CRecursiveLockGuard hold(data.designsLock);
        // Appends to what the caller already has in out. The pointers carry no added reference,
        // and the lock covers only the copying.
        out.insert(out.end(), data.designs.items.begin(), data.designs.items.end());
    }
};

// The staged elements of one tag (types 43 to 45): made only under a
// holder, by the manager's staging. Staging lists are empty after linking,
// so their replace transaction only has to keep what is read apart.
template <class T, class THolder, T* (*CreateForXML)(THolder*, const char*)>
class CStagedDefList : public IDataDefTypeList
{
public:
    using SaveFn = int (*)(CSaveArchive*);
    using PassFn = void (*)();

    // The list is given as a pointer to member and looked up in the manager data on every use.
    // Save and load share one type, as do clear and destroy, so swapped arguments would compile
    // without complaint.
    CStagedDefList(STileDesignHashedList<T> STileDesignManagerData::*list, SaveFn save, SaveFn load,
                   PassFn clear, PassFn destroy)
        : m_List(list), m_Save(save), m_Load(load), m_Clear(clear), m_Destroy(destroy)
    {
    }

    // Staged only under a holder.
    CDataDefObject* Obtain(const char*) override { return nullptr; }
    CDataDefObject* ObtainChild(CDataDefObject* parent, const char* name) override
    {
        // A null parent or one of another type becomes null in the cast, and the create function
        // receives that null.
        return CreateForXML(dynamic_cast<THolder*>(parent), name);
    }
    int SaveAll(CSaveArchive& archive) override { return m_Save(&archive); }
    int LoadAll(CSaveArchive& archive) override { return m_Load(&archive); }
    void ClearPass() override { m_Clear(); }
    void DestroyPass() override { m_Destroy(); }
    int FinishLoading(EDataDefFinishPass) override { return 1; }
    void BeginReplace() override
    {
        STileDesignManagerData& data = GetTileDesignManagerData();
        CRecursiveLockGuard hold(data.stagedLock);
        // The lock on the staged lists also guards m_SetAside here, although that list belongs to
        // the adapter.
        Drop(m_SetAside);
        m_SetAside.swap((data.*m_List).items);
        (data.*m_List).Reindex();
    }
    void CommitReplace() override
    {
        CRecursiveLockGuard hold(GetTileDesignManagerData().stagedLock);
        Drop(m_SetAside);
    }
    void RollbackReplace() override
    {
        STileDesignManagerData& data = GetTileDesignManagerData();
        CRecursiveLockGuard hold(data.stagedLock);
        Drop((data.*m_List).items);
        (data.*m_List).items.swap(m_SetAside);
        (data.*m_List).Reindex();
    }
    size_t GetCount() const override
    {
        STileDesignManagerData& data = GetTileDesignManagerData();
        CRecursiveLockGuard hold(data.stagedLock);
        return (data.*m_List).items.size();
    }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        STileDesignManagerData& data = GetTileDesignManagerData();
        CRecursiveLockGuard hold(data.stagedLock);
        out.insert(out.end(), (data.*m_List).items.begin(), (data.*m_List).items.end());
    }

private:
    static void Drop(std::vector<T*>& items)
    {
        // The list is emptied before any element is touched, so code reached through ClearData or
        // Release cannot meet a half-dropped list. The callers also count on it being empty
        // afterwards when they swap.
        std::vector<T*> dropped;
        dropped.swap(items);
        for (T* element : dropped) {
            // The holder link is cut and the contents emptied while the list's reference still
            // keeps the element alive. Release comes last because the element may be gone after
            // it.
            element->ClearDesignParent();
            element->ClearData();
            element->Release();
        }
    }

    STileDesignHashedList<T> STileDesignManagerData::*m_List;
    SaveFn m_Save;
    SaveFn m_Load;
    PassFn m_Clear;
    PassFn m_Destroy;
    // Filled only between BeginReplace and the commit or rollback; the list's references move here
    // with the pointers.
    std::vector<T*> m_SetAside;
};
} // namespace

std::unique_ptr<IDataDefTypeList> CreateTileDesignDefList()
{
    return std::make_unique<CTileDesignDefList>();
}

std::unique_ptr<IDataDefTypeList> CreateTileDesignObjectDefList()
{
    return std::make_unique<CStagedDefList<CTileDesignObject, CTileDesign, &CreateTileDesignObjectForXML>>(
        &STileDesignManagerData::stagedObjects, &CTileDesignManager::SaveStagedObjects,
        &CTileDesignManager::LoadStagedObjects, &CTileDesignManager::ReleaseStagedObjectReferences,
        &CTileDesignManager::UnloadStagedObjects);
}

std::unique_ptr<IDataDefTypeList> CreateTileDesignPathDefList()
{
    return std::make_unique<CStagedDefList<CTileDesignPath, CTileDesign, &CreateTileDesignPathForXML>>(
        &STileDesignManagerData::stagedPaths, &CTileDesignManager::SaveStagedPaths,
        &CTileDesignManager::LoadStagedPaths, &CTileDesignManager::ClearStagedPaths,
        &CTileDesignManager::UnloadStagedPaths);
}

std::unique_ptr<IDataDefTypeList> CreateTileDesignPathWaypointDefList()
{
    // Waypoints are staged under a path, not under a design, so the holder type differs from the
    // two above.
    return std::make_unique<
        CStagedDefList<CTileDesignPathWaypoint, CTileDesignPath, &CreateTileDesignPathWaypointForXML>>(
        &STileDesignManagerData::stagedWaypoints, &CTileDesignManager::SaveStagedWaypoints,
        &CTileDesignManager::LoadStagedWaypoints, &CTileDesignManager::ClearStagedWaypointParents,
        &CTileDesignManager::UnloadStagedWaypoints);
}
