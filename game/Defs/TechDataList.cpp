/*
 * Keeps the global list of technologies and drives it through loading, saving, replacing and
 * linking. CTechDataDefList has no state of its own: its methods forward to the free functions or
 * to the one list behind GetTechDataList. Technologies enter through NewTechData or
 * LoadAllTechData, and the three finishing passes then sort, clear and rebuild their bonuses. The
 * passes must run in that order. Code that walks the items directly holds the list's lock while it
 * does so.
 */
#include "game/Defs/TechDataList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Defs/TechUnlockBonuses.h"

#include <new>

namespace
{
// The list is created on the first call, and the language makes that initialisation happen once
// even when several threads arrive together.
CRefDefList<CTechData>& GetTechDataList()
{
    // Never destroyed: definitions may be released by other objects'
    // destructors at exit, after a static list would be gone.
    static auto* list = new CRefDefList<CTechData>("DeleteAllTechData");
    return *list;
}

// Gives AppendDefChildren an object with one reference. Despite its name it does not list it;
// LoadAllTechData does that later.
CTechData* MakeListedTechData()
{
    CTechData* tech = new (std::nothrow) CTechData();
    if (tech != nullptr) {
        tech->AddRef();
    }
    return tech;
}

class CTechDataDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return NewTechData(name); }
    int SaveAll(CSaveArchive& archive) override { return SaveAllTechData(archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadAllTechData(archive); }
    void ClearPass() override { ResetTechData(); }
    void DestroyPass() override { DeleteAllTechData(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        // The clearing pass has to finish for the whole list before the third starts, because a
        // technology's bonuses come from the prerequisites of others. Clearing and linking in a
        // single walk would drop bonuses already given to technologies further down.
        switch (pass) {
        case DATADEF_FINISH_MAIN:
            EndLoadAllTechData();
            break;
        case DATADEF_FINISH_SECOND:
            ClearAllTechBonuses();
            break;
        case DATADEF_FINISH_THIRD:
            CreateTechUnlockBonuses();
            break;
        default:
            break;
        }
        return 1;
    }
    void BeginReplace() override { GetTechDataList().BeginReplace(); }
    void CommitReplace() override
    {
        // Trees hold references on technologies, and their replacement is committed before that of
        // the technologies.
        CommitTechTreeReplace();
        GetTechDataList().CommitReplace();
    }
    void RollbackReplace() override { GetTechDataList().RollbackReplace(); }
    size_t GetCount() const override { return GetTechDataList().GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CTechData>& list = GetTechDataList();
        std::lock_guard hold(list.GetLock());
        // The pointers are borrowed: no reference is added for the receiver.
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};
} // namespace

CTechData* FindTechData(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return GetTechDataList().FindByNameHash(HashDefName(name));
}

CTechData* GetTechDataByIndex(int32_t index)
{
    return GetTechDataList().GetAt(index);
}

int32_t GetTechDataCount()
{
    return int32_t(GetTechDataList().GetCount());
}

CTechData* NewTechData(const char* name)
{
    CTechData* tech = new (std::nothrow) CTechData();
    if (tech == nullptr) {
        EchoDebugMessage("NewTechData FAILED - out of memory");
        return nullptr;
    }
    // Named before it is listed, so that another loading thread finds it.
    tech->SetInternalName(name, 0);
    GetTechDataList().Append(tech);
    // The list has its own reference; this second one is the caller's.
    tech->AddRef();
    return tech;
}

// The returned text is the technology's own string, so the pointer must not be kept across a reset
// or a new DisplayName.
const char* GetTechDisplayName(const char* name)
{
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(name));
    // The list keeps the technology, and so the text, alive.
    return tech ? tech->GetDisplayName().c_str() : nullptr;
}

int SaveAllTechData(CSaveArchive& archive)
{
    CRefDefList<CTechData>& list = GetTechDataList();
    // Holding the lock over the whole write keeps the count and the records that follow it in
    // step.
    std::lock_guard hold(list.GetLock());
    return WriteDefChildren(&archive, list.Items()) != 0 && !archive.HasError() ? 1 : 0;
}

// Records are gathered in a local vector and listed only when reading has ended, so technologies
// of this block cannot be found by name while it is still being read.
int LoadAllTechData(CSaveArchive& archive)
{
    std::vector<CTechData*> read;
    const bool whole = AppendDefChildren(&archive, CTechData::TYPE_ID, read, &MakeListedTechData);
    CRefDefList<CTechData>& list = GetTechDataList();
    for (CTechData* tech : read) {
        // Append comes before Release: the list must have its reference before the one from
        // MakeListedTechData is given up, or the technology could be destroyed in between.
        list.Append(tech);
        tech->Release();
    }
    if (!whole) {
        EchoDebugMessage("ERROR: LoadAllTechData: the definition block could not be read");
        return 0;
    }
    return 1;
}

void ResetTechData()
{
    CRefDefList<CTechData>& list = GetTechDataList();
    std::lock_guard hold(list.GetLock());
    for (CTechData* tech : list.Items()) {
        tech->Reset();
    }
}

void DeleteAllTechData()
{
    GetTechDataList().DestroyAll();
}

void EndLoadAllTechData()
{
    GetTechDataList().EndLoadAll();
}

void ClearAllTechBonuses()
{
    CRefDefList<CTechData>& list = GetTechDataList();
    std::lock_guard hold(list.GetLock());
    for (CTechData* tech : list.Items()) {
        if (tech == nullptr) {
            break;
        }
        tech->ClearTechBonuses();
    }
}

// Turns requirements round: if B requires A, then A receives a bonus that names B. The
// prerequisite's kind is not looked at, only whether its attribute names a technology. Two
// prerequisites of B on A give A two bonuses. The lock stays held across FindTechData, whose
// look-up takes it again, so it must remain a lock that one thread can take twice.
void CreateTechUnlockBonuses()
{
    CRefDefList<CTechData>& list = GetTechDataList();
    std::lock_guard hold(list.GetLock());
    for (CTechData* tech : list.Items()) {
        if (tech == nullptr) {
            break;
        }
        for (int32_t i = 0; i < tech->GetPrereqCount(); ++i) {
            const CPrereqType* prereq = tech->GetPrereq(i);
            if (prereq == nullptr) {
                continue;
            }
            // Declared inside the loop so that the look-up's reference is released at the end of
            // each turn.
            SmartPtr<CTechData> required;
            required.Attach(FindTechData(prereq->GetAttribute().c_str()));
            if (!required) {
                continue;
            }
            CTechBonus* bonus = new (std::nothrow) CTechPrereqTechBonus(*tech, prereq);
            if (bonus == nullptr) {
                EchoDebugMessage("ERROR: CreateTechUnlockBonuses: out of memory for the bonus of '%s'",
                                 tech->GetInternalName());
                // Bonuses handed out before this point stay in place; the remaining prerequisites
                // get none.
                return;
            }
            // AddTechBonus takes the reference that keeps the new bonus alive, so none is added
            // here.
            required->AddTechBonus(bonus);
        }
    }
}

std::unique_ptr<IDataDefTypeList> CreateTechDataDefList()
{
    return std::make_unique<CTechDataDefList>();
}
