/*
 * Keeps the one process-wide list of crests and offers it both as free functions and behind the
 * IDataDefTypeList interface. Crests enter one at a time by name through CreateOrGetLogoType, or
 * as a block through LoadAllLogoTypes, which adds to what is already listed. Code here that walks
 * the list or extends it holds the list's lock throughout. ResetAllLogoTypes clears the crests'
 * data but leaves them listed, while ClearLogoTypes empties the list.
 */
#include "game/Defs/LogoType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"

#include <new>

namespace
{
// The base's four empty texts and three int32, five empty texts, two int32,
// then the three tables of four.
constexpr size_t MIN_LOGO_TYPE_RECORD_BYTES = 4 * 4 + 3 * 4 + 5 * 4 + 2 * 4 + 3 * 4 + 4 * 4 + 2 * 4 * 16;

CRefDefList<CLogoType>& GetLogoTypeList()
{
    // Never destroyed: a player may release its crest from a destructor at
    // exit.
    static auto* list = new CRefDefList<CLogoType>("ClearLogoTypes");
    return *list;
}

class CLogoTypeDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return CreateOrGetLogoType(name); }
    int SaveAll(CSaveArchive& archive) override
    {
        SaveAllLogoTypes(&archive);
        return 1;
    }
    int LoadAll(CSaveArchive& archive) override { return LoadAllLogoTypes(&archive); }
    void ClearPass() override { ResetAllLogoTypes(); }
    void DestroyPass() override { ClearLogoTypes(); }
    // A crest holds texts and numbers and no pointers to other definitions, so there is nothing to
    // link.
    int FinishLoading(EDataDefFinishPass) override { return 1; }
    void BeginReplace() override { GetLogoTypeList().BeginReplace(); }
    void CommitReplace() override { GetLogoTypeList().CommitReplace(); }
    void RollbackReplace() override { GetLogoTypeList().RollbackReplace(); }
    size_t GetCount() const override { return GetLogoTypeList().GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CLogoType>& list = GetLogoTypeList();
        std::lock_guard hold(list.GetLock());
        // Adds to what out already holds. No reference is taken for the caller, so the pointers
        // rely on the crests staying listed.
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};
} // namespace

CLogoType* FindLogoTypeByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    // By the name's hash: a walk of the list for each crest read made a big
    // set's load grow with the square of its crests.
    return GetLogoTypeList().FindByExactName(name);
}

int32_t GetLogoTypeCount()
{
    return int32_t(GetLogoTypeList().GetCount());
}

CLogoType* GetLogoTypeByIndex(int32_t index)
{
    return GetLogoTypeList().GetAt(index);
}

CLogoType* CreateOrGetLogoType(const char* name)
{
    CRefDefList<CLogoType>& list = GetLogoTypeList();
    // Held from the look-up to the append, so two threads asking for the same new name cannot both
    // list one.
    std::lock_guard hold(list.GetLock());
    if (CLogoType* found = FindLogoTypeByName(name)) {
        return found;
    }
    CLogoType* logo = new (std::nothrow) CLogoType();
    if (logo == nullptr) {
        EchoDebugMessage("ERROR: CreateOrGetLogoType: out of memory for '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    list.Append(logo);
    logo->SetInternalName(name, 0);
    // The crest is already appended: with three listed before, the size is now 4 and the index 3.
    logo->SetLogoIndex(int32_t(list.Items().size()) - 1);
    logo->AddRef();
    return logo;
}

void SaveAllLogoTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    CRefDefList<CLogoType>& list = GetLogoTypeList();
    std::lock_guard hold(list.GetLock());
    archive->WriteInt32(int32_t(list.Items().size()));
    for (CLogoType* logo : list.Items()) {
        logo->Save(archive);
    }
}

int LoadAllLogoTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRefDefList<CLogoType>& list = GetLogoTypeList();
    std::lock_guard hold(list.GetLock());
    const size_t before = list.Items().size();
    // The smallest record is 212 bytes: 28 for the base, 28 for the texts, index and layout, 28
    // for the three counts and four empty picture texts, and 128 for eight colours of 16 bytes.
    const uint32_t count = archive->ReadCount(MIN_LOGO_TYPE_RECORD_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CLogoType* logo = new (std::nothrow) CLogoType();
        if (logo == nullptr) {
            archive->SetError("out of memory while loading crests");
            break;
        }
        // Listed before it is read, so a crest that fails half way is removed along with the
        // others of this block. With five listed before and the third record bad, entries 5, 6 and
        // 7 go and the first five stay.
        list.Append(logo);
        if (logo->Load(archive) == 0) {
            archive->SetError("a crest could not be read");
            break;
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: LogoType: the crest block could not be read");
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

void ResetAllLogoTypes()
{
    CRefDefList<CLogoType>& list = GetLogoTypeList();
    std::lock_guard hold(list.GetLock());
    for (CLogoType* logo : list.Items()) {
        // The object, its name and its index stay, so a later element of that name fills the same
        // crest.
        logo->ClearData();
    }
}

void ClearLogoTypes()
{
    GetLogoTypeList().DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreateLogoTypeDefList()
{
    return std::make_unique<CLogoTypeDefList>();
}
