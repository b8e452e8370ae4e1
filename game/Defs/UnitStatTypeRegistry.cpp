#include "game/Defs/UnitStatTypeRegistry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefNameTable.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/RegistryDefTypeList.h"
#include "game/Defs/UnitStatType.h"

#include "platform/os/AsciiText.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace
{
CRefDefList<CUnitStatType>& GetUnitStatTypeList()
{
    static CRefDefList<CUnitStatType> list("ReleaseUnitStatTypes");
    return list;
}

// The first listed stat type of each name hash. Guarded by the list's lock.
CDefNameTable<CUnitStatType>& GetUnitStatTypeNameTable()
{
    static CDefNameTable<CUnitStatType> table;
    return table;
}

// The look-up of the stat types once their definitions have loaded. Every
// unit stat read asks the list for its stat type by name, from every
// player's turn thread at once: under the list's lock those reads queued
// behind one another. The list does not change between the end of one
// definitions load and the start of the next, so its end of load freezes
// an immutable copy of the look-up, read without the lock. Anything that
// changes the list (a new stat type, a load, a replacement, a reset, the
// release) thaws it first, under the lock, and reads go back to the lock
// until the next end of load.
//
// A thawed copy is not deleted: a thread may still be reading it. It is
// kept until the stat types it points at go: the release, or a committed
// replacement of the definitions, neither of which runs beside a game.
struct SFrozenUnitStatTypes
{
    std::unordered_map<int32_t, CUnitStatType*> firstByHash;   // borrowed from the list
    std::vector<CUnitStatType*> items;                         // in list order
    uint64_t generation = 0;                                   // unique to this copy, never reused
};

std::atomic<uint64_t> g_UnitStatTypeGenerations{0};

std::atomic<SFrozenUnitStatTypes*> g_FrozenUnitStatTypes{nullptr};

// Guarded by the list's lock.
std::vector<std::unique_ptr<SFrozenUnitStatTypes>>& GetThawedUnitStatTypes()
{
    static std::vector<std::unique_ptr<SFrozenUnitStatTypes>> thawed;
    return thawed;
}

// Under the list's lock.
void ThawUnitStatTypes()
{
    SFrozenUnitStatTypes* frozen = g_FrozenUnitStatTypes.exchange(nullptr, std::memory_order_acq_rel);
    if (frozen != nullptr) {
        GetThawedUnitStatTypes().emplace_back(frozen);
    }
}

// The first listed stat type of the name in any letter case, as the name
// table finds it; borrowed.
CUnitStatType* FindFrozenUnitStatType(const SFrozenUnitStatTypes& frozen, const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    const int32_t nameHash = HashDefName(name);
    const auto found = frozen.firstByHash.find(nameHash);
    if (found == frozen.firstByHash.end()) {
        return nullptr;
    }
    if (platform::EqualsNoCase(found->second->GetInternalName(), name)) {
        return found->second;
    }
    for (CUnitStatType* type : frozen.items) {
        if (type->GetNameHash() == nameHash && platform::EqualsNoCase(type->GetInternalName(), name)) {
            return type;
        }
    }
    return nullptr;
}

// A stat read names its stat type by a text that is nearly always a
// literal of the code, asked for again and again (a damage estimate reads
// some hundred stats, each asking a dozen times what kind of stat it is):
// each thread remembers what the frozen look-up answered for a text at an
// address. An answer counts only for the frozen copy it came from and only
// while the text there still spells the stat type's name exactly, so a
// reused buffer or a reload never gets a stale answer; names that find
// nothing are not remembered.
struct SStatNameCacheSlot
{
    const char* name = nullptr;
    CUnitStatType* type = nullptr;
    uint64_t generation = 0;
};

constexpr size_t STAT_NAME_CACHE_SLOTS = 512;   // a power of 2

CUnitStatType* FindFrozenUnitStatTypeCached(const SFrozenUnitStatTypes& frozen, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    thread_local SStatNameCacheSlot cache[STAT_NAME_CACHE_SLOTS];
    const uintptr_t address = reinterpret_cast<uintptr_t>(name);
    SStatNameCacheSlot& slot = cache[((address >> 3) ^ (address >> 12)) & (STAT_NAME_CACHE_SLOTS - 1)];
    // The generation is checked first: a stat type of an older copy may be gone.
    if (slot.name == name && slot.generation == frozen.generation &&
        std::strcmp(slot.type->GetInternalName(), name) == 0) {
        return slot.type;
    }
    CUnitStatType* found = FindFrozenUnitStatType(frozen, name);
    if (found != nullptr) {
        slot.name = name;
        slot.type = found;
        slot.generation = frozen.generation;
    }
    return found;
}

// The least a stored stat type takes: the base form (four texts, three
// int32), five texts (the oldest records have no resist stat), five flags,
// the default value and the category count (one category in old records).
constexpr size_t UNIT_STAT_TYPE_MIN_BYTES = 4 * 4 + 3 * 4 + 5 * 4 + 5 * 4 + 4 + 4;
// Far more than any data set names: a larger count is a hostile image.
constexpr uint32_t MAX_UNIT_STAT_TYPES = 65536;

// Borrowed; under the list's lock.
CUnitStatType* FindUnitStatTypeLocked(const char* name)
{
    CRefDefList<CUnitStatType>& list = GetUnitStatTypeList();
    return GetUnitStatTypeNameTable().FindName(list.Items(), list.GetGeneration(), name);
}

template <class Test>
void CollectUnitStatTypes(UnitStatTypeList& out, Test test)
{
    out.clear();
    if (const SFrozenUnitStatTypes* frozen = g_FrozenUnitStatTypes.load(std::memory_order_acquire)) {
        for (CUnitStatType* type : frozen->items) {
            if (test(*type)) {
                out.emplace_back(type);
            }
        }
        return;
    }
    CRefDefList<CUnitStatType>& list = GetUnitStatTypeList();
    std::lock_guard hold(list.GetLock());
    for (CUnitStatType* type : list.Items()) {
        if (test(*type)) {
            out.emplace_back(type);
        }
    }
}

// Calls read on the named stat type (found in the frozen look-up, else
// under the lock); fallback when none.
template <class Result, class Read>
Result ReadUnitStatType(const char* name, Result fallback, Read read)
{
    if (const SFrozenUnitStatTypes* frozen = g_FrozenUnitStatTypes.load(std::memory_order_acquire)) {
        const CUnitStatType* type = FindFrozenUnitStatTypeCached(*frozen, name);
        return type != nullptr ? read(*type) : fallback;
    }
    std::lock_guard hold(GetUnitStatTypeList().GetLock());
    const CUnitStatType* type = FindUnitStatTypeLocked(name);
    return type != nullptr ? read(*type) : fallback;
}

// Under the list's lock: the look-up of the list as it stands, for the
// reads until the list next changes.
void FreezeUnitStatTypes()
{
    CRefDefList<CUnitStatType>& list = GetUnitStatTypeList();
    auto frozen = std::make_unique<SFrozenUnitStatTypes>();
    frozen->generation = g_UnitStatTypeGenerations.fetch_add(1, std::memory_order_relaxed) + 1;
    frozen->items = list.Items();
    for (CUnitStatType* type : frozen->items) {
        // A nameless entry is never found by name (nor by the name table).
        if (type->HasInternalName()) {
            frozen->firstByHash.emplace(type->GetNameHash(), type);
        }
    }
    ThawUnitStatTypes();
    g_FrozenUnitStatTypes.store(frozen.release(), std::memory_order_release);
}

// The replacement transaction of the definitions load changes the list
// wholesale: it thaws the look-up first.
class CUnitStatTypeDefList : public CRefRegistryDefTypeList<CUnitStatType>
{
public:
    using CRefRegistryDefTypeList<CUnitStatType>::CRefRegistryDefTypeList;

    void BeginReplace() override
    {
        std::lock_guard hold(GetUnitStatTypeList().GetLock());
        ThawUnitStatTypes();
        CRefRegistryDefTypeList<CUnitStatType>::BeginReplace();
    }
    // The committed replacement releases the old stat types, so the copies
    // thawed before it, which point at them, go too: no thread reads a
    // definition list while it is replaced. Without this, every saved game
    // loaded in one session kept one more copy.
    void CommitReplace() override
    {
        std::lock_guard hold(GetUnitStatTypeList().GetLock());
        ThawUnitStatTypes();
        CRefRegistryDefTypeList<CUnitStatType>::CommitReplace();
        GetThawedUnitStatTypes().clear();
    }
    void RollbackReplace() override
    {
        std::lock_guard hold(GetUnitStatTypeList().GetLock());
        ThawUnitStatTypes();
        CRefRegistryDefTypeList<CUnitStatType>::RollbackReplace();
    }
};
} // namespace

CUnitStatType* FindUnitStatType(const char* name)
{
    CUnitStatType* found = nullptr;
    if (const SFrozenUnitStatTypes* frozen = g_FrozenUnitStatTypes.load(std::memory_order_acquire)) {
        found = FindFrozenUnitStatTypeCached(*frozen, name);
    } else {
        std::lock_guard hold(GetUnitStatTypeList().GetLock());
        found = FindUnitStatTypeLocked(name);
    }
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}

bool UnitStatTypeExists(const char* name)
{
    return ReadUnitStatType(name, false, [](const CUnitStatType&) { return true; });
}

int32_t GetUnitStatTypeCount()
{
    return int32_t(GetUnitStatTypeList().GetCount());
}

CUnitStatType* GetUnitStatTypeByIndex(int32_t index)
{
    return GetUnitStatTypeList().GetAt(index);
}

const char* GetUnitStatDisplayName(const char* name)
{
    return ReadUnitStatType(name, "", [](const CUnitStatType& type) { return type.GetDisplayName().c_str(); });
}

const char* GetUnitStatShortName(const char* name)
{
    return ReadUnitStatType(name, "",
                            [](const CUnitStatType& type) { return type.GetDisplayNameShort().c_str(); });
}

const char* GetUnitStatIcon(const char* name)
{
    return ReadUnitStatType(name, "", [](const CUnitStatType& type) { return type.GetIcon().c_str(); });
}

int32_t IsPhysicalUnitStat(const char* name)
{
    return ReadUnitStatType(name, int32_t(0), [](const CUnitStatType& type) { return type.IsPhysicalStat(); });
}

int32_t IsAttackUnitStat(const char* name)
{
    return ReadUnitStatType(name, int32_t(0), [](const CUnitStatType& type) { return type.IsAttackStat(); });
}

int32_t IsDefenseUnitStat(const char* name)
{
    return ReadUnitStatType(name, int32_t(0), [](const CUnitStatType& type) { return type.IsDefenseStat(); });
}

float GetUnitStatDefaultValue(const char* name)
{
    return ReadUnitStatType(name, 0.0f, [](const CUnitStatType& type) { return type.GetDefaultValue(); });
}

void GetAttackStatTypes(UnitStatTypeList& out)
{
    CollectUnitStatTypes(out, [](const CUnitStatType& type) { return type.IsAttackStat() != 0; });
}

void GetPhysicalAttackStatTypes(UnitStatTypeList& out)
{
    CollectUnitStatTypes(out, [](const CUnitStatType& type) {
        return type.IsPhysicalStat() != 0 && type.IsAttackStat() != 0;
    });
}

void GetPhysicalDefenseStatTypes(UnitStatTypeList& out)
{
    CollectUnitStatTypes(out, [](const CUnitStatType& type) {
        return type.IsPhysicalStat() != 0 && type.IsDefenseStat() != 0;
    });
}

void GetUnitStatTypesOfCategory(UnitStatTypeList& out, int32_t category, int32_t includeHidden)
{
    CollectUnitStatTypes(out, [category, includeHidden](const CUnitStatType& type) {
        return type.HasCategory(category) && (type.IsHidden() == 0 || includeHidden != 0);
    });
}

CUnitStatType* FindOrCreateUnitStatType(const char* name)
{
    // Found and appended in one step under the lock: two loading threads
    // reading one name make one stat type.
    CRefDefList<CUnitStatType>& list = GetUnitStatTypeList();
    std::lock_guard hold(list.GetLock());
    CUnitStatType* type = FindUnitStatTypeLocked(name);
    if (type == nullptr) {
        type = new (std::nothrow) CUnitStatType();
        if (type == nullptr) {
            EchoDebugMessage("ERROR: FindOrCreateUnitStatType: out of memory for %s",
                             name != nullptr ? name : "");
            return nullptr;
        }
        ThawUnitStatTypes();
        type->SetKeepAlive(1);
        // Named at once, so that the next look-up of the name finds it.
        type->SetInternalName(name, 0);
        list.Append(type);
    }
    type->AddRef();
    return type;
}

void SaveUnitStatTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    CRefDefList<CUnitStatType>& list = GetUnitStatTypeList();
    std::lock_guard hold(list.GetLock());
    archive->WriteInt32(int32_t(list.Items().size()));
    for (CUnitStatType* type : list.Items()) {
        type->Save(archive);
    }
}

int LoadUnitStatTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRefDefList<CUnitStatType>& list = GetUnitStatTypeList();
    std::lock_guard hold(list.GetLock());
    ThawUnitStatTypes();
    const size_t before = list.Items().size();
    const uint32_t count = archive->ReadCount(UNIT_STAT_TYPE_MIN_BYTES);
    if (count > MAX_UNIT_STAT_TYPES) {
        archive->SetError("LoadUnitStatTypes: more unit stat types than any data set holds");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CUnitStatType* type = new (std::nothrow) CUnitStatType();
        if (type == nullptr) {
            archive->SetError("LoadUnitStatTypes: out of memory");
            break;
        }
        type->SetKeepAlive(1);
        list.Append(type);
        if (type->Load(archive) == 0) {
            archive->SetError("LoadUnitStatTypes: a unit stat type could not be read");
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: LoadUnitStatTypes: the unit stat type block could not be read");
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

void ResetUnitStatTypes()
{
    CRefDefList<CUnitStatType>& list = GetUnitStatTypeList();
    std::lock_guard hold(list.GetLock());
    ThawUnitStatTypes();
    for (CUnitStatType* type : list.Items()) {
        type->Reset();
    }
}

void ReleaseUnitStatTypes()
{
    CRefDefList<CUnitStatType>& list = GetUnitStatTypeList();
    std::lock_guard hold(list.GetLock());
    ThawUnitStatTypes();
    // No reader is left: the stat types themselves go now.
    GetThawedUnitStatTypes().clear();
    list.DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreateUnitStatTypeDefList()
{
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return FindOrCreateUnitStatType(name); },
        SaveUnitStatTypes,
        LoadUnitStatTypes,
        ResetUnitStatTypes,
        ReleaseUnitStatTypes,
        [] {
            CRefDefList<CUnitStatType>& list = GetUnitStatTypeList();
            std::lock_guard hold(list.GetLock());
            list.EndLoadAll();
            FreezeUnitStatTypes();
        },
    };
    return std::make_unique<CUnitStatTypeDefList>(GetUnitStatTypeList(), calls);
}
