/*
 * Keeps one process-wide list of treaty types and gives the rest of the game counted pointers into
 * it. Types enter the list either by name, through GetOrCreateTreatyType, or in bulk from an
 * archive; EndLoadAllTreatyTypes then sets their kinds and formulas, and LinkTreatyTypesToTechs
 * needs their prerequisites filled by then. The adapter class at the top holds no state and only
 * forwards the registry's calls to the free functions or to the list. Loops over the items hold
 * the list's lock for their whole length.
 */
#include "game/Defs/TreatyTypeList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "game/Defs/TreatyType.h"

#include <new>

namespace
{
CRefDefList<CTreatyType>& GetTreatyTypeList()
{
    // Never destroyed: treaties may release their types from destructors
    // at exit, after a static list would be gone.
    static auto* list = new CRefDefList<CTreatyType>("UnloadAllTreatyTypes");
    return *list;
}

class CTreatyTypeDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return GetOrCreateTreatyType(name); }
    int SaveAll(CSaveArchive& archive) override { return SaveAllTreatyTypes(archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadAllTreatyTypes(archive); }
    void ClearPass() override { ClearAllTreatyTypes(); }
    void DestroyPass() override { UnloadAllTreatyTypes(); }
    // The registry runs several finishing passes over its lists. This one acts on two of them, and
    // any other pass counts as a success.
    int FinishLoading(EDataDefFinishPass pass) override
    {
        if (pass == DATADEF_FINISH_MAIN) {
            return EndLoadAllTreatyTypes();
        }
        if (pass == DATADEF_FINISH_TECH_BONUS) {
            return LinkTreatyTypesToTechs();
        }
        return 1;
    }
    void BeginReplace() override { GetTreatyTypeList().BeginReplace(); }
    void CommitReplace() override { GetTreatyTypeList().CommitReplace(); }
    void RollbackReplace() override { GetTreatyTypeList().RollbackReplace(); }
    size_t GetCount() const override { return GetTreatyTypeList().GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CTreatyType>& list = GetTreatyTypeList();
        std::lock_guard hold(list.GetLock());
        // The pointers go out without an added reference, so they are good only while the list
        // keeps the types.
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};
} // namespace

CTreatyType* FindTreatyTypeByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return GetTreatyTypeList().FindByNameHash(HashDefName(name));
}

// Useful only after the end of loading, since a new type starts as KIND_NONE and OnEndLoadData
// sets the kind from its name. Asking for kind 0 gives the first type whose name matched no kind.
CTreatyType* FindTreatyTypeByKind(int32_t kind)
{
    CRefDefList<CTreatyType>& list = GetTreatyTypeList();
    std::lock_guard hold(list.GetLock());
    for (CTreatyType* type : list.Items()) {
        if (type->GetKind() == kind) {
            // Taken while the lock is still held, so the type cannot leave the list before the
            // caller owns its reference.
            type->AddRef();
            return type;
        }
    }
    return nullptr;
}

CTreatyType* GetOrCreateTreatyType(const char* name)
{
    CRefDefList<CTreatyType>& list = GetTreatyTypeList();
    // Held from the look-up to the append, so two threads asking for one new name cannot both
    // create it. The look-up inside takes the same lock again.
    std::lock_guard hold(list.GetLock());
    // A null or empty name skips the look-up, so such calls make a new, separate type each time.
    if (name != nullptr && name[0] != '\0') {
        if (CTreatyType* found = FindTreatyTypeByName(name)) {
            return found;
        }
    }
    CTreatyType* type = new (std::nothrow) CTreatyType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: GetOrCreateTreatyType: out of memory for '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    type->SetInternalName(name, 0);
    list.Append(type);
    // The list keeps one reference; this second one belongs to the caller, who must release it.
    type->AddRef();
    return type;
}

int32_t GetTreatyTypeCount()
{
    return int32_t(GetTreatyTypeList().GetCount());
}

CTreatyType* GetTreatyTypeByIndex(int32_t index)
{
    return GetTreatyTypeList().GetAt(index);
}

int SaveAllTreatyTypes(CSaveArchive& archive)
{
    CRefDefList<CTreatyType>& list = GetTreatyTypeList();
    std::lock_guard hold(list.GetLock());
    archive.WriteInt32(int32_t(list.Items().size()));
    for (CTreatyType* type : list.Items()) {
        // The count is already written by now, so a failure here leaves a block with fewer records
        // than it announces.
        if (type->Save(&archive) == 0) {
            return 0;
        }
    }
    return archive.HasError() ? 0 : 1;
}

int LoadAllTreatyTypes(CSaveArchive& archive)
{
    CRefDefList<CTreatyType>& list = GetTreatyTypeList();
    std::lock_guard hold(list.GetLock());
    // Marks where the block's types begin. With 5 types listed and the third record of a block
    // failing, DestroyFrom(5) drops the three new ones and leaves the first five alone.
    const size_t before = list.Items().size();
    // A record is far larger; the floor only stops hostile counts.
    const uint32_t count = archive.ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive.HasError(); ++i) {
        CTreatyType* type = new (std::nothrow) CTreatyType();
        if (type == nullptr) {
            archive.SetError("out of memory while loading treaty types");
            break;
        }
        // Listed before it is read, so a type that fails half way is dropped with the others below
        // and needs no release of its own.
        list.Append(type);
        if (type->Load(&archive) == 0) {
            archive.SetError("a treaty type could not be read");
        }
    }
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: LoadAllTreatyTypes: the definition block could not be read");
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

int EndLoadAllTreatyTypes()
{
    CRefDefList<CTreatyType>& list = GetTreatyTypeList();
    std::lock_guard hold(list.GetLock());
    int result = 1;
    for (CTreatyType* type : list.Items()) {
        // A failure does not stop the loop: the remaining types are still finished, and the result
        // stays 0. Results of 1, 0, 1 give 0.
        result = type->OnEndLoadData() != 0 ? result : 0;
    }
    return result;
}

int LinkTreatyTypesToTechs()
{
    CRefDefList<CTreatyType>& list = GetTreatyTypeList();
    std::lock_guard hold(list.GetLock());
    for (CTreatyType* type : list.Items()) {
        AddGenericPrereqTechBonuses(type->GetPrereqs(), "Treaty", type->GetInternalName(),
                                    type->GetDisplayName(), type->GetDescription(), type->GetImage());
    }
    return 1;
}

void ClearAllTreatyTypes()
{
    CRefDefList<CTreatyType>& list = GetTreatyTypeList();
    std::lock_guard hold(list.GetLock());
    for (CTreatyType* type : list.Items()) {
        type->ClearData();
    }
}

void UnloadAllTreatyTypes()
{
    GetTreatyTypeList().DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreateTreatyTypeDefList()
{
    return std::make_unique<CTreatyTypeDefList>();
}
