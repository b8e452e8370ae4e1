// The registry of wildlands types and its driver for the definition
// registry.
#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/WildlandsType.h"

#include <atomic>
#include <new>
#include <vector>

namespace
{
// The one list behind both the free functions and the driver class. The static local is created by
// the first call, and the language makes that creation happen once even when threads race for it.
CRefDefList<CWildlandsType>& GetWildlandsTypeList()
{
    // Never destroyed: definitions may be released by other objects'
    // destructors at exit, after a static list would be gone.
    static auto* list = new CRefDefList<CWildlandsType>("DeleteAllWildlandsTypes");
    return *list;
}

// The creation numbers of types made from XML; never reused within a run.
std::atomic<int32_t> g_NextWildlandsTypeID{0};

// Has no state of its own: each call goes to the shared list or to the free functions, so every
// driver object works on the same types.
class CWildlandsTypeDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return FindOrCreateWildlandsType(name); }
    int SaveAll(CSaveArchive& archive) override { return SaveWildlandsTypes(&archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadWildlandsTypes(&archive); }
    // The type has neither a clear nor a destroy pass of the registry; a
    // destroy asked for directly empties the list.
    void ClearPass() override {}
    void DestroyPass() override { DeleteAllWildlandsTypes(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        // Only the main pass has work to do; the other passes are answered with success.
        if (pass == DATADEF_FINISH_MAIN) {
            EndLoadWildlandsTypes();
        }
        return 1;
    }
    void BeginReplace() override { GetWildlandsTypeList().BeginReplace(); }
    void CommitReplace() override { GetWildlandsTypeList().CommitReplace(); }
    void RollbackReplace() override { GetWildlandsTypeList().RollbackReplace(); }
    size_t GetCount() const override { return GetWildlandsTypeList().GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CWildlandsType>& list = GetWildlandsTypeList();
        std::lock_guard hold(list.GetLock());
        // Appends to what the vector already holds and adds no references, so the pointers are
        // good only as long as the list keeps its types.
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};
} // namespace

CWildlandsType* FindOrCreateWildlandsType(const char* name)
{
    CRefDefList<CWildlandsType>& list = GetWildlandsTypeList();
    // Held from the look-up to the append, so two threads asking for the same new name cannot each
    // add a type.
    std::lock_guard hold(list.GetLock());
    // A type without a name is never looked up, so each such call makes a new one.
    if (name != nullptr && name[0] != '\0') {
        if (CWildlandsType* found = list.FindByNameHash(int32_t(HashName(name)))) {
            return found;
        }
    }
    CWildlandsType* type = new (std::nothrow) CWildlandsType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: FindOrCreateWildlandsType: out of memory for '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    type->SetInternalName(name, 0);
    // The number before the increment is used: the first type made gets 0, the next 1. Emptying
    // the list does not set the counter back.
    type->SetWildlandsTypeID(g_NextWildlandsTypeID++);
    list.Append(type);
    // The list took its own reference in Append; this one is for the caller.
    type->AddRef();
    return type;
}

CWildlandsType* FindWildlandsTypeByName(const char* name)
{
    // Null is turned away before hashing.
    if (name == nullptr) {
        return nullptr;
    }
    return GetWildlandsTypeList().FindByNameHash(int32_t(HashName(name)));
}

CWildlandsType* GetWildlandsTypeByIndex(int32_t index)
{
    return GetWildlandsTypeList().GetAt(index);
}

int32_t GetWildlandsTypeCount()
{
    return int32_t(GetWildlandsTypeList().GetCount());
}

int SaveWildlandsTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRefDefList<CWildlandsType>& list = GetWildlandsTypeList();
    // The lock covers the count and the records together, so the number written matches the
    // records that follow. An empty list writes 0, which LoadWildlandsTypes takes as "keep the
    // present types".
    std::lock_guard hold(list.GetLock());
    archive->WriteUInt32(uint32_t(list.Items().size()));
    for (CWildlandsType* type : list.Items()) {
        if (type->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int LoadWildlandsTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // A record is far larger; the floor only stops hostile counts.
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    // Zero comes back both from an empty block and from a failed read, and the archive's error
    // state tells them apart.
    if (count == 0) {
        return archive->HasError() ? 0 : 1;
    }
    // The block is read into this separate vector first, so the listed types stay untouched until
    // every record has been read.
    std::vector<CWildlandsType*> loaded;
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CWildlandsType* type = new (std::nothrow) CWildlandsType();
        if (type == nullptr) {
            archive->SetError("out of memory while loading wildlands types");
            break;
        }
        type->AddRef();
        // Added before its record is read, so that a type whose Load fails is also in the vector
        // that the error path drops.
        loaded.push_back(type);
        if (type->Load(archive) == 0) {
            // Setting the error ends the loop at its next test and leads to the error path below.
            archive->SetError("a wildlands type could not be read");
        }
    }
    CRefDefList<CWildlandsType>& list = GetWildlandsTypeList();
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: LoadWildlandsTypes: the definition block could not be read");
        list.Destroy(loaded);
        return 0;
    }
    // The types held before are released, not merely forgotten.
    std::lock_guard hold(list.GetLock());
    // The lock is held from the clearing to the last append, so a thread that waits for it finds
    // either the old types or the complete new ones.
    list.DestroyAll();
    for (CWildlandsType* type : loaded) {
        list.Append(type);
        // Append took the list's reference, so the one from the reading loop is given up, leaving
        // the list as the holder.
        type->Release();
    }
    return 1;
}

void EndLoadWildlandsTypes()
{
    GetWildlandsTypeList().EndLoadAll();
}

void DeleteAllWildlandsTypes()
{
    GetWildlandsTypeList().DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreateWildlandsTypeDefList()
{
    return std::make_unique<CWildlandsTypeDefList>();
}
