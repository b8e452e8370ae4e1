/*
 * Owns the process-wide list of player ability types and offers it both as free functions and,
 * through an adapter, as a definition list for the registry. The adapter keeps no state; its calls
 * end at the same single list. Functions that walk or extend the items hold the list's lock for
 * the whole step. A type returned to a caller carries a reference that the caller must release,
 * while the list keeps its own.
 */
#include "game/Defs/PlayerAbilityType.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"

#include <cstring>
#include <new>

namespace
{
// The smallest saved record: the base's four empty texts and three int32,
// then three empty texts and two 4-byte numbers.
constexpr size_t MIN_ABILITY_TYPE_RECORD_BYTES = 4 * 4 + 3 * 4 + 3 * 4 + 2 * 4;

// Created on first use; C++ runs the initialiser of a local static once, even when several loading
// threads arrive together.
CRefDefList<CPlayerAbilityType>& GetAbilityTypeList()
{
    // Never destroyed: a player or faction may release a type from a
    // destructor at exit, after a static list would be gone.
    static auto* list = new CRefDefList<CPlayerAbilityType>("DeletePlayerAbilityTypes");
    return *list;
}

class CPlayerAbilityTypeList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return FindOrCreatePlayerAbilityType(name); }
    int SaveAll(CSaveArchive& archive) override { return SavePlayerAbilityTypes(&archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadPlayerAbilityTypes(&archive); }
    void ClearPass() override { ResetPlayerAbilityTypes(); }
    void DestroyPass() override { DeletePlayerAbilityTypes(); }
    // Does its work in the main pass and merely reports success for other passes, so the types'
    // end-of-load step is not repeated.
    int FinishLoading(EDataDefFinishPass pass) override
    {
        if (pass == DATADEF_FINISH_MAIN) {
            GetAbilityTypeList().EndLoadAll();
        }
        return 1;
    }
    void BeginReplace() override { GetAbilityTypeList().BeginReplace(); }
    void CommitReplace() override { GetAbilityTypeList().CommitReplace(); }
    void RollbackReplace() override { GetAbilityTypeList().RollbackReplace(); }
    size_t GetCount() const override { return GetAbilityTypeList().GetCount(); }
    // Appends to out without clearing it. The pointers come without a reference, so they are good
    // only as long as the list, or another holder, keeps the types.
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CPlayerAbilityType>& list = GetAbilityTypeList();
        std::lock_guard hold(list.GetLock());
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};
} // namespace

int32_t GetPlayerAbilityTypeCount()
{
    return int32_t(GetAbilityTypeList().GetCount());
}

CPlayerAbilityType* GetPlayerAbilityTypeByIndex(int32_t index)
{
    return GetAbilityTypeList().GetAt(index);
}

CPlayerAbilityType* FindPlayerAbilityTypeByName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    CountNameHashLookup();
    StartNameHashTimer();
    // The lookup compares hashes, not text; a caller for whom letter case matters has to compare
    // the name itself, as GetPlayerAbilityDefaultValue does.
    CPlayerAbilityType* found = GetAbilityTypeList().FindByNameHash(HashDefName(name));
    StopNameHashTimer();
    return found;
}

bool IsPlayerAbilityTypeName(const char* name)
{
    CPlayerAbilityType* found = FindPlayerAbilityTypeByName(name);
    if (found == nullptr) {
        return false;
    }
    // Only the answer is wanted, so the reference from the lookup is returned at once.
    found->Release();
    return true;
}

float GetPlayerAbilityDefaultValue(const char* name)
{
    CPlayerAbilityType* found = FindPlayerAbilityTypeByName(name);
    if (found == nullptr) {
        return 0.0f;
    }
    // The hash ignores case, so "a_roadlevel" finds "A_RoadLevel"; the exact comparison then fails
    // and the result is 0. A null name never gets here, because the lookup has already returned
    // null for it.
    const float value = std::strcmp(found->GetInternalName(), name) == 0 ? found->GetDefaultValue() : 0.0f;
    found->Release();
    return value;
}

void AddPlayerAbilityDefaultValues(std::map<std::string, float>& values)
{
    CRefDefList<CPlayerAbilityType>& list = GetAbilityTypeList();
    std::lock_guard hold(list.GetLock());
    for (const CPlayerAbilityType* type : list.Items()) {
        if (type->GetDefaultValue() != 0.0f) {
            // emplace leaves an existing key as it is, so a value the faction set itself wins over
            // the default.
            values.emplace(type->GetInternalName(), type->GetDefaultValue());
        }
    }
}

CPlayerAbilityType* FindOrCreatePlayerAbilityType(const char* name)
{
    CRefDefList<CPlayerAbilityType>& list = GetAbilityTypeList();
    // Held from the lookup to Append, or two threads asking for the same new name could each
    // create it. The lookup locks again on this thread, so the lock has to allow re-entry.
    std::lock_guard hold(list.GetLock());
    if (CPlayerAbilityType* found = FindPlayerAbilityTypeByName(name)) {
        return found;
    }
    CPlayerAbilityType* type = new (std::nothrow) CPlayerAbilityType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: FindOrCreatePlayerAbilityType: out of memory for '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    // Named before it is listed, so that another loading thread finds it.
    if (name != nullptr && name[0] != '\0') {
        // A null or empty name is never found, so each such call appends another unnamed type.
        type->SetInternalName(name, 0);
    }
    list.Append(type);
    // This reference is the caller's, on top of the one the list holds, just as when an existing
    // type is found.
    type->AddRef();
    return type;
}

int SavePlayerAbilityTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRefDefList<CPlayerAbilityType>& list = GetAbilityTypeList();
    std::lock_guard hold(list.GetLock());
    archive->WriteInt32(int32_t(list.Items().size()));
    for (CPlayerAbilityType* type : list.Items()) {
        type->Save(archive);
    }
    return 1;
}

int LoadPlayerAbilityTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRefDefList<CPlayerAbilityType>& list = GetAbilityTypeList();
    std::lock_guard hold(list.GetLock());
    // Marks where this block starts. The lock stays held throughout, so no other thread can append
    // in between and have its type dropped by a rollback.
    const size_t before = list.Items().size();
    // The smallest record comes to 16 + 12 + 12 + 8 = 48 bytes.
    const uint32_t count = archive->ReadCount(MIN_ABILITY_TYPE_RECORD_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CPlayerAbilityType* type = new (std::nothrow) CPlayerAbilityType();
        if (type == nullptr) {
            archive->SetError("out of memory while loading player ability types");
            break;
        }
        // Nobody holds a reference during Load, so a passing AddRef and Release could otherwise
        // free the type while it is being read. The mark is taken off before the type is deleted
        // or listed.
        type->SetKeepAlive(1);
        if (type->Load(archive) == 0) {
            type->SetKeepAlive(0);
            delete type;
            archive->SetError("a player ability type could not be read");
            break;
        }
        type->SetKeepAlive(0);
        list.Append(type);
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: PlayerAbilityType: the definition block could not be read");
        // With 40 types before and a failure in the third record, entries 40 and 41 are dropped
        // and the first 40 stay.
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

// Resets the types in place: the list keeps its length and order, and pointers held elsewhere stay
// valid.
void ResetPlayerAbilityTypes()
{
    CRefDefList<CPlayerAbilityType>& list = GetAbilityTypeList();
    std::lock_guard hold(list.GetLock());
    for (CPlayerAbilityType* type : list.Items()) {
        type->ResetFields();
    }
}

void DeletePlayerAbilityTypes()
{
    GetAbilityTypeList().DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreatePlayerAbilityTypeList()
{
    return std::make_unique<CPlayerAbilityTypeList>();
}
