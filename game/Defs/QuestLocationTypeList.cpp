/*
 * Keeps the single process-wide list of quest location types and offers it in two ways: as free
 * functions for lookup and random choice, and as an IDataDefTypeList adapter for loading, saving
 * and replacing definitions. The list holds one reference to each type it contains. Functions that
 * walk the items directly hold the list's lock for the whole walk, so the items cannot shift under
 * them. Saving writes a count followed by the records, and loading appends such a block to
 * whatever the list already holds.
 */
#include "game/Defs/QuestLocationTypeList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/RefDefList.h"
#include "platform/os/CrtRandom.h"

#include <new>

namespace
{
// Upper limit on the attempts of GetRandomQuestLocationType, so that its search ends even if it
// keeps hitting null entries.
constexpr int32_t QUEST_LOCATION_TYPE_DRAWS = 20;

CRefDefList<CQuestLocationType>& GetQuestLocationTypeList()
{
    // Never destroyed: definitions may be released by other objects'
    // destructors at exit, after a static list would be gone.
    static auto* list = new CRefDefList<CQuestLocationType>("UnloadQuestLocationTypes");
    return *list;
}

// Has no state of its own: each instance works on the same shared list, so creating or destroying
// an adapter does not affect the definitions.
class CQuestLocationTypeDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return NewQuestLocationType(name); }
    int SaveAll(CSaveArchive& archive) override { return SaveQuestLocationTypes(archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadQuestLocationTypes(archive); }
    void ClearPass() override { ResetQuestLocationTypes(); }
    void DestroyPass() override { UnloadQuestLocationTypes(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        // The condition groups as (other pass, or no failures) ? 1 : 0. Passes other than the main
        // one succeed without doing anything; in the main pass a single failed type turns the
        // result into 0.
        return pass != DATADEF_FINISH_MAIN || FinishLoadingQuestLocationTypes() == 0 ? 1 : 0;
    }
    void BeginReplace() override { GetQuestLocationTypeList().BeginReplace(); }
    void CommitReplace() override { GetQuestLocationTypeList().CommitReplace(); }
    void RollbackReplace() override { GetQuestLocationTypeList().RollbackReplace(); }
    size_t GetCount() const override { return GetQuestLocationTypeList().GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CQuestLocationType>& list = GetQuestLocationTypeList();
        std::lock_guard hold(list.GetLock());
        // Plain pointers are appended after whatever the vector already contains, and no
        // references are added for the receiver.
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};
} // namespace

CQuestLocationType* FindQuestLocationType(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return GetQuestLocationTypeList().FindByExactName(name);
}

CQuestLocationType* GetQuestLocationTypeByIndex(int32_t index)
{
    return GetQuestLocationTypeList().GetAt(index);
}

int32_t GetQuestLocationTypeCount()
{
    return int32_t(GetQuestLocationTypeList().GetCount());
}

// Compares addresses, not names. A null type skips the loop and gives -1, the same answer as a
// type that is not in the list.
int32_t GetQuestLocationTypeIndex(const CQuestLocationType* type)
{
    CRefDefList<CQuestLocationType>& list = GetQuestLocationTypeList();
    std::lock_guard hold(list.GetLock());
    for (size_t i = 0; type != nullptr && i < list.Items().size(); ++i) {
        if (list.Items()[i] == type) {
            return int32_t(i);
        }
    }
    return -1;
}

CQuestLocationType* GetRandomQuestLocationType()
{
    CRefDefList<CQuestLocationType>& list = GetQuestLocationTypeList();
    std::lock_guard hold(list.GetLock());
    if (list.Items().empty()) {
        return nullptr;
    }
    // A draw that lands on a null entry is repeated, so null can be returned even though the list
    // is not empty. With 8 entries, a draw of 21 picks 21 % 8 = 5.
    for (int32_t draw = 0; draw < QUEST_LOCATION_TYPE_DRAWS; ++draw) {
        CQuestLocationType* type =
            list.Items()[size_t(uint32_t(platform::CrtRand()) % uint32_t(list.Items().size()))];
        if (type != nullptr) {
            // The reference is taken while the lock is still held, so the type cannot be removed
            // between being picked and being handed out.
            type->AddRef();
            return type;
        }
    }
    return nullptr;
}

CQuestLocationType* NewQuestLocationType(const char* name)
{
    CRefDefList<CQuestLocationType>& list = GetQuestLocationTypeList();
    // The lock covers both the search and the append; otherwise two callers with the same new name
    // could each add a type.
    std::lock_guard hold(list.GetLock());
    if (name != nullptr && name[0] != '\0') {
        if (CQuestLocationType* found = FindQuestLocationType(name)) {
            // The existing object is reused, so pointers to it stay valid when its element is read
            // again. Its appended lists must be emptied first, or names and sounds would appear
            // twice.
            found->ClearChildLists();
            return found;
        }
    }
    CQuestLocationType* type = new (std::nothrow) CQuestLocationType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: NewQuestLocationType: out of memory for '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    type->SetInternalName(name, 0);
    // The reference from creation passes to the list, and the AddRef below is the caller's own. A
    // null or empty name skips the search, so each such call appends another type.
    list.Append(type);
    type->AddRef();
    return type;
}

int SaveQuestLocationTypes(CSaveArchive& archive)
{
    CRefDefList<CQuestLocationType>& list = GetQuestLocationTypeList();
    std::lock_guard hold(list.GetLock());
    archive.WriteInt32(int32_t(list.Items().size()));
    for (CQuestLocationType* type : list.Items()) {
        if (type->Save(&archive) == 0) {
            return 0;
        }
    }
    return archive.HasError() ? 0 : 1;
}

int LoadQuestLocationTypes(CSaveArchive& archive)
{
    CRefDefList<CQuestLocationType>& list = GetQuestLocationTypeList();
    std::lock_guard hold(list.GetLock());
    const size_t before = list.Items().size();
    // A record is far larger; the floor only stops hostile counts.
    const uint32_t count = archive.ReadCount(sizeof(int32_t));
    // An error ends the loop at the next test, so no record is read from a stream that has already
    // lost its position.
    for (uint32_t i = 0; i < count && !archive.HasError(); ++i) {
        CQuestLocationType* type = new (std::nothrow) CQuestLocationType();
        if (type == nullptr) {
            archive.SetError("out of memory while loading quest location types");
            break;
        }
        // Appending before loading makes the list the owner of a half-read type, which lets the
        // rollback below remove it together with the others.
        list.Append(type);
        if (type->Load(&archive) == 0) {
            archive.SetError("a quest location type could not be read");
        }
    }
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: LoadQuestLocationTypes: the definition block could not be read");
        // Only the types added by this call are dropped. If the list held 5 and the third record
        // fails, entries 5 to 7 go and the first 5 remain.
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

// Empties the types in place. The objects and their order remain, so pointers and indices held
// elsewhere still refer to the same entries.
void ResetQuestLocationTypes()
{
    CRefDefList<CQuestLocationType>& list = GetQuestLocationTypeList();
    std::lock_guard hold(list.GetLock());
    for (CQuestLocationType* type : list.Items()) {
        type->Reset();
    }
}

// Returns the number of types that failed, so 0 means success, unlike the save and load functions.
// A failure does not stop the walk, and the remaining types are still finished.
int32_t FinishLoadingQuestLocationTypes()
{
    CRefDefList<CQuestLocationType>& list = GetQuestLocationTypeList();
    std::lock_guard hold(list.GetLock());
    int32_t failed = 0;
    for (CQuestLocationType* type : list.Items()) {
        if (type->OnEndLoadData() == 0) {
            ++failed;
        }
    }
    return failed;
}

void UnloadQuestLocationTypes()
{
    GetQuestLocationTypeList().DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreateQuestLocationTypeDefList()
{
    return std::make_unique<CQuestLocationTypeDefList>();
}
