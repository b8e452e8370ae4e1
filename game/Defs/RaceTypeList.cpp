/*
 * Keeps the one process-wide list of race types and offers it as free functions and, through
 * CRaceTypeDefList, as an IDataDefTypeList. Both routes work on the same list from
 * GetRaceTypeList. Functions here that walk the entries, or look for a name and then append, hold
 * the list's lock for the whole job. The list owns a reference on each entry, and a lookup adds
 * another for its caller.
 */
#include "game/Defs/RaceType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"

#include <new>

namespace
{
// The base's four empty texts and three int32, ten empty texts, two colours,
// the scale and two empty lists.
constexpr size_t MIN_RACE_TYPE_RECORD_BYTES = 4 * 4 + 3 * 4 + 10 * 4 + 3 * 4 + 2 * 4;

// The static is set up on the first call, and only once even if several threads arrive together.
CRefDefList<CRaceType>& GetRaceTypeList()
{
    // Never destroyed: a faction or player may release a race type from a
    // destructor at exit.
    static auto* list = new CRefDefList<CRaceType>("DeleteAllRaceTypes");
    return *list;
}

class CRaceTypeDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return CreateOrGetRaceType(name); }
    int SaveAll(CSaveArchive& archive) override
    {
        SaveAllRaceTypes(&archive);
        return 1;
    }
    int LoadAll(CSaveArchive& archive) override { return LoadAllRaceTypes(&archive); }
    void ClearPass() override { ResetAllRaceTypes(); }
    void DestroyPass() override { DeleteAllRaceTypes(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        // Other passes have no work here and still answer 1.
        if (pass == DATADEF_FINISH_MAIN) {
            EndLoadAllRaceTypes();
        }
        return 1;
    }
    void BeginReplace() override { GetRaceTypeList().BeginReplace(); }
    void CommitReplace() override { GetRaceTypeList().CommitReplace(); }
    void RollbackReplace() override { GetRaceTypeList().RollbackReplace(); }
    size_t GetCount() const override { return GetRaceTypeList().GetCount(); }
    // The pointers are copied without an added reference, so they are good only while something
    // else, such as the list, holds the race types.
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CRaceType>& list = GetRaceTypeList();
        std::lock_guard hold(list.GetLock());
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};
} // namespace

CRaceType* FindRaceTypeByName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    return GetRaceTypeList().FindByExactName(name);
}

// The compare is exact and the first match in list order wins, as nothing here keeps display names
// unique. The reference is taken under the lock, before another thread can drop the entry.
CRaceType* FindRaceTypeByDisplayName(const char* displayName)
{
    if (displayName == nullptr || displayName[0] == '\0') {
        return nullptr;
    }
    CRefDefList<CRaceType>& list = GetRaceTypeList();
    std::lock_guard hold(list.GetLock());
    for (CRaceType* race : list.Items()) {
        if (race->GetDisplayName() == displayName) {
            race->AddRef();
            return race;
        }
    }
    return nullptr;
}

int32_t GetRaceTypeCount()
{
    return int32_t(GetRaceTypeList().GetCount());
}

CRaceType* GetRaceTypeByIndex(int32_t index)
{
    return GetRaceTypeList().GetAt(index);
}

int AddRaceType(CRaceType* race)
{
    if (race == nullptr) {
        return 0;
    }
    CRefDefList<CRaceType>& list = GetRaceTypeList();
    std::lock_guard hold(list.GetLock());
    if (CRaceType* listed = FindRaceTypeByName(race->GetInternalName())) {
        // The lookup added a reference although only its yes or no was wanted, so it is given
        // back.
        listed->Release();
        return 0;
    }
    // The list takes over the caller's reference. A caller that goes on using the race type needs
    // one more, as CreateOrGetRaceType shows.
    list.Append(race);
    return 1;
}

// The lock is held from the lookup to the append, so two threads asking for the same new name get
// one race type. A null or empty name matches nothing, so each such call lists a fresh one.
CRaceType* CreateOrGetRaceType(const char* name)
{
    CRefDefList<CRaceType>& list = GetRaceTypeList();
    std::lock_guard hold(list.GetLock());
    if (CRaceType* found = FindRaceTypeByName(name)) {
        return found;
    }
    CRaceType* race = new (std::nothrow) CRaceType();
    if (race == nullptr) {
        EchoDebugMessage("ERROR: CreateOrGetRaceType: out of memory for '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    race->SetInternalName(name, 0);
    list.Append(race);
    // The creation reference went to the list; this one is the caller's.
    race->AddRef();
    return race;
}

void SaveAllRaceTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    CRefDefList<CRaceType>& list = GetRaceTypeList();
    std::lock_guard hold(list.GetLock());
    archive->WriteInt32(int32_t(list.Items().size()));
    for (CRaceType* race : list.Items()) {
        race->Save(archive);
    }
}

int LoadAllRaceTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRefDefList<CRaceType>& list = GetRaceTypeList();
    std::lock_guard hold(list.GetLock());
    const size_t before = list.Items().size();
    // The smallest record comes to 16 + 12 + 40 + 12 + 8 = 88 bytes.
    const uint32_t count = archive->ReadCount(MIN_RACE_TYPE_RECORD_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CRaceType* race = new (std::nothrow) CRaceType();
        if (race == nullptr) {
            archive->SetError("out of memory while loading race types");
            break;
        }
        // Listed before it is read, so a record that fails midway is dropped by DestroyFrom along
        // with the ones before it.
        list.Append(race);
        if (race->Load(archive) == 0) {
            archive->SetError("a race type could not be read");
            break;
        }
    }
    // With 12 race types listed beforehand and the third record bad, the entries at 12, 13 and 14
    // go and the first 12 stay.
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: RaceType: the race type block could not be read");
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

void ResetAllRaceTypes()
{
    CRefDefList<CRaceType>& list = GetRaceTypeList();
    std::lock_guard hold(list.GetLock());
    for (CRaceType* race : list.Items()) {
        race->ResetToDefaults();
    }
}

void EndLoadAllRaceTypes()
{
    GetRaceTypeList().EndLoadAll();
}

void DeleteAllRaceTypes()
{
    GetRaceTypeList().DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreateRaceTypeDefList()
{
    return std::make_unique<CRaceTypeDefList>();
}
