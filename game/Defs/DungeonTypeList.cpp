/*
 * Keeps the one process-wide list of dungeon types and offers it both as free functions and as an
 * IDataDefTypeList. The adapter class holds no state and passes each call to the free functions or
 * straight to the list. Work that spans several steps, such as find-or-create, saving and loading,
 * holds the list's lock throughout, so other threads see it before or after but not halfway.
 */
#include "game/Defs/DungeonTypeList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"

#include <new>

namespace
{
CRefDefList<CDungeonType>& GetDungeonTypeList()
{
    // Never destroyed: definitions may be released by other objects'
    // destructors at exit, after a static list would be gone.
    static auto* list = new CRefDefList<CDungeonType>("DeleteAllDungeonTypes");
    return *list;
}

class CDungeonTypeDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return FindOrCreateDungeonType(name); }
    int SaveAll(CSaveArchive& archive) override { return SaveAllDungeonTypes(archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadAllDungeonTypes(archive); }
    void ClearPass() override { ResetDungeonTypes(); }
    void DestroyPass() override { DeleteAllDungeonTypes(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        // The rooms are checked in the main pass only; other passes succeed without doing
        // anything.
        if (pass == DATADEF_FINISH_MAIN) {
            GetDungeonTypeList().EndLoadAll();
        }
        return 1;
    }
    void BeginReplace() override { GetDungeonTypeList().BeginReplace(); }
    void CommitReplace() override { GetDungeonTypeList().CommitReplace(); }
    void RollbackReplace() override { GetDungeonTypeList().RollbackReplace(); }
    size_t GetCount() const override { return GetDungeonTypeList().GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CDungeonType>& list = GetDungeonTypeList();
        // The lock covers the copy alone. The pointers go out without added references, so they
        // hold only as long as the list keeps its types.
        std::lock_guard hold(list.GetLock());
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};
} // namespace

CDungeonType* FindDungeonType(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return GetDungeonTypeList().FindByExactName(name);
}

CDungeonType* FindOrCreateDungeonType(const char* name)
{
    CRefDefList<CDungeonType>& list = GetDungeonTypeList();
    // Held across both look-up and append, so two callers cannot both miss the same name and list
    // it twice. FindDungeonType takes this lock again on the same thread, so it has to be
    // re-entrant.
    std::lock_guard hold(list.GetLock());
    // A null or empty name skips the look-up, so every unnamed element gets a type of its own.
    if (name != nullptr && name[0] != '\0') {
        if (CDungeonType* found = FindDungeonType(name)) {
            // The object stays the same, so pointers held elsewhere remain good and see the new
            // contents.
            found->Clear();
            return found;
        }
    }
    CDungeonType* type = new (std::nothrow) CDungeonType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: FindOrCreateDungeonType: out of memory for '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    type->SetInternalName(name, 0);
    list.Append(type);
    // The list has its own reference; this second one is for the caller, matching the found case.
    type->AddRef();
    return type;
}

int32_t GetDungeonTypeCount()
{
    return int32_t(GetDungeonTypeList().GetCount());
}

CDungeonType* GetDungeonTypeByIndex(int32_t index)
{
    return GetDungeonTypeList().GetAt(index);
}

int SaveAllDungeonTypes(CSaveArchive& archive)
{
    CRefDefList<CDungeonType>& list = GetDungeonTypeList();
    std::lock_guard hold(list.GetLock());
    // Count and records are written under one lock, so the number cannot differ from what follows.
    archive.WriteInt32(int32_t(list.Items().size()));
    for (CDungeonType* type : list.Items()) {
        if (type->Save(&archive) == 0) {
            return 0;
        }
    }
    return archive.HasError() ? 0 : 1;
}

int LoadAllDungeonTypes(CSaveArchive& archive)
{
    CRefDefList<CDungeonType>& list = GetDungeonTypeList();
    std::lock_guard hold(list.GetLock());
    // Marks where this block starts. With 5 types listed and a failure in the block's second
    // record, the list has grown to 7 and is cut back to 5.
    const size_t before = list.Items().size();
    // A record is far larger; the floor only stops hostile counts.
    const uint32_t count = archive.ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive.HasError(); ++i) {
        CDungeonType* type = new (std::nothrow) CDungeonType();
        if (type == nullptr) {
            archive.SetError("out of memory while loading dungeon types");
            break;
        }
        // Listed before it is read, so a type whose Load fails is dropped by DestroyFrom along
        // with the rest of the block.
        list.Append(type);
        if (type->Load(&archive) == 0) {
            // Load can return 0 by itself; setting the error ends the loop and leads to the
            // clean-up below.
            archive.SetError("a dungeon type could not be read");
        }
    }
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: LoadAllDungeonTypes: the definition block could not be read");
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

void ResetDungeonTypes()
{
    CRefDefList<CDungeonType>& list = GetDungeonTypeList();
    std::lock_guard hold(list.GetLock());
    for (CDungeonType* type : list.Items()) {
        type->Clear();
    }
}

void DeleteAllDungeonTypes()
{
    GetDungeonTypeList().DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreateDungeonTypeDefList()
{
    return std::make_unique<CDungeonTypeDefList>();
}
