/*
 * Keeps two program-wide lists, one of rarity grades and one of store types, and serves both
 * through the same templates. The public functions mostly just choose the list; finding, creating,
 * saving, loading and resetting hold that list's lock from start to end. Find and Create hand the
 * caller a reference of its own. The last two functions bundle these calls into tables through
 * which the registry drives each list.
 */
#include "game/Defs/RarityTypeLists.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/RarityStoreAvab.h"
#include "game/Defs/RarityType.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/RegistryDefTypeList.h"

#include <mutex>
#include <new>

namespace
{
// The least a stored entry takes: the base form (four texts, three int32),
// the entry's texts and its chance.
constexpr size_t RARITY_BASE_FORM_BYTES = 4 * 4 + 3 * 4;
// Far more than any data set names: a larger count is a hostile image.
constexpr uint32_t MAX_RARITY_ENTRIES = 1024;

CRefDefList<CRarityType>& GetRarityTypeList()
{
    static CRefDefList<CRarityType> list("DestroyRarityTypes");
    return list;
}

CRefDefList<CRarityStoreAvab>& GetRarityStoreAvabList()
{
    static CRefDefList<CRarityStoreAvab> list("DestroyRarityStoreAvabs");
    return list;
}

// Borrowed; under the list's lock.
template <class T>
T* FindRarityEntryLocked(CRefDefList<T>& list, const char* name)
{
    return list.FindByExactNameLocked(name);
}

template <class T>
T* FindRarityEntry(CRefDefList<T>& list, const char* name)
{
    // The reference is added before the lock is let go, so a thread that removes entries under the
    // same lock cannot free this one in between.
    std::lock_guard hold(list.GetLock());
    T* found = FindRarityEntryLocked(list, name);
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}

template <class T>
T* CreateRarityEntry(CRefDefList<T>& list, const char* name)
{
    // Found and appended in one step under the lock: two loading threads
    // reading one name make one entry.
    std::lock_guard hold(list.GetLock());
    T* entry = FindRarityEntryLocked(list, name);
    if (entry == nullptr) {
        entry = new (std::nothrow) T();
        if (entry == nullptr) {
            EchoDebugMessage("WARNING: NewRarityType failed to allocate memory - out of memory");
            return nullptr;
        }
        // Keep-alive stops a caller's last release from freeing an entry that the list still
        // points to.
        entry->SetKeepAlive(1);
        entry->SetInternalName(name, 0);
        list.Append(entry);
    }
    // Found and new entries alike get this reference, so the caller releases the result the same
    // way in both cases.
    entry->AddRef();
    return entry;
}

template <class T>
void SaveRarityEntries(CRefDefList<T>& list, CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    std::lock_guard hold(list.GetLock());
    // Written under the same lock as the entries, so the count always matches what follows it.
    archive->WriteInt32(int32_t(list.Items().size()));
    for (T* entry : list.Items()) {
        entry->Save(archive);
    }
}

template <class T>
int LoadRarityEntries(CRefDefList<T>& list, CSaveArchive* archive, size_t minEntryBytes, const char* label)
{
    if (archive == nullptr) {
        return 0;
    }
    std::lock_guard hold(list.GetLock());
    // Marks where this block's entries begin. With 5 entries present and a failure in the third
    // new one, the list holds 8, and DestroyFrom(5) removes just the three new ones.
    const size_t before = list.Items().size();
    const uint32_t count = archive->ReadCount(minEntryBytes);
    // Setting an error instead of returning keeps the loop from starting and leads to the shared
    // failure path below. A count of exactly 1024 is still accepted.
    if (count > MAX_RARITY_ENTRIES) {
        archive->SetError("more rarity entries than any data set holds");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        T* entry = new (std::nothrow) T();
        if (entry == nullptr) {
            archive->SetError("out of memory while loading rarity entries");
            break;
        }
        entry->SetKeepAlive(1);
        // Appended before it is read, so an entry that fails halfway already belongs to the list
        // and goes with the others in DestroyFrom.
        list.Append(entry);
        if (entry->Load(archive) == 0) {
            archive->SetError("a rarity entry could not be read");
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: %s: the block could not be read", label);
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

template <class T>
void ResetRarityEntries(CRefDefList<T>& list)
{
    std::lock_guard hold(list.GetLock());
    // Empties the entries but leaves them in the list, so pointers held elsewhere stay valid and a
    // later create by the same name finds the same object.
    for (T* entry : list.Items()) {
        entry->ClearData();
    }
}
} // namespace

CRarityType* FindRarityType(const char* name)
{
    return FindRarityEntry(GetRarityTypeList(), name);
}

CRarityStoreAvab* FindRarityStoreAvab(const char* name)
{
    return FindRarityEntry(GetRarityStoreAvabList(), name);
}

CRarityType* CreateRarityType(const char* name)
{
    return CreateRarityEntry(GetRarityTypeList(), name);
}

CRarityStoreAvab* CreateRarityStoreAvab(const char* name)
{
    return CreateRarityEntry(GetRarityStoreAvabList(), name);
}

void SaveRarityTypes(CSaveArchive* archive)
{
    SaveRarityEntries(GetRarityTypeList(), archive);
}

void SaveRarityStoreAvabs(CSaveArchive* archive)
{
    SaveRarityEntries(GetRarityStoreAvabList(), archive);
}

int LoadRarityTypes(CSaveArchive* archive)
{
    // 28 bytes of base form, two texts at 4 each and a 4-byte chance: at least 40 bytes per grade.
    // A field added to the entry's stored form must be added here too.
    return LoadRarityEntries(GetRarityTypeList(), archive, RARITY_BASE_FORM_BYTES + 2 * 4 + 4,
                             "LoadRarityTypes");
}

int LoadRarityStoreAvabs(CSaveArchive* archive)
{
    // One text more than a grade, so at least 44 bytes per entry.
    return LoadRarityEntries(GetRarityStoreAvabList(), archive, RARITY_BASE_FORM_BYTES + 3 * 4 + 4,
                             "LoadRarityStoreAvabs");
}

void ResetRarityTypes()
{
    ResetRarityEntries(GetRarityTypeList());
}

void ResetRarityStoreAvabs()
{
    ResetRarityEntries(GetRarityStoreAvabList());
}

void DestroyRarityTypes()
{
    GetRarityTypeList().DestroyAll();
}

void DestroyRarityStoreAvabs()
{
    GetRarityStoreAvabList().DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreateRarityTypeDefList()
{
    // Static, so the table outlives the list object that is given it. The first lambda returns the
    // entry as its base type, still carrying the reference CreateRarityType added for the caller.
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return CreateRarityType(name); },
        SaveRarityTypes,
        LoadRarityTypes,
        ResetRarityTypes,
        DestroyRarityTypes,
        [] { GetRarityTypeList().EndLoadAll(); },
    };
    return std::make_unique<CRefRegistryDefTypeList<CRarityType>>(GetRarityTypeList(), calls);
}

std::unique_ptr<IDataDefTypeList> CreateRarityStoreAvabDefList()
{
    // The same set of calls for store types; each must name the store list's function, as a mix-up
    // with the grades' functions would still compile.
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return CreateRarityStoreAvab(name); },
        SaveRarityStoreAvabs,
        LoadRarityStoreAvabs,
        ResetRarityStoreAvabs,
        DestroyRarityStoreAvabs,
        [] { GetRarityStoreAvabList().EndLoadAll(); },
    };
    return std::make_unique<CRefRegistryDefTypeList<CRarityStoreAvab>>(GetRarityStoreAvabList(), calls);
}
