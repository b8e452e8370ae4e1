/*
 * Keeps the item modifier types in one process-wide map from name to type, guarded by one lock,
 * and saves, loads and replaces them as a set. Creation and loading both end in
 * RegisterItemModTypeLocked, which puts the new type in the slot of its name and releases the one
 * before it. CItemModTypeDefList offers the same registry through the general definition list
 * interface. Its replace calls move the live map to setAside, after which either CommitReplace
 * drops the old types or RollbackReplace brings them back.
 */
#include "game/Defs/ItemModTypeRegistry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/SpinningRecursiveMutex.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/ItemModType.h"
#include "game/Defs/ItemModTypeEntry.h"

#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
using ItemModTypeMap = std::map<std::string, CItemModType*>;   // one reference each

// Both maps own one reference per type and are touched only under the lock. Look-ups, counts and
// saves use types alone, so what lies in setAside is out of sight until a rollback.
struct SItemModTypeRegistry
{
    CSpinningRecursiveMutex lock;
    ItemModTypeMap types;
    ItemModTypeMap setAside;   // what a replacement set aside
};

SItemModTypeRegistry& GetItemModTypeRegistry()
{
    // Built at the first call, which C++ makes happen once even when several threads arrive
    // together.
    static SItemModTypeRegistry registry;
    return registry;
}

// The least a stored type takes: its key, the base form (four texts, three
// int32), its name and its entry count.
constexpr size_t ITEM_MOD_TYPE_MIN_BYTES = 4 + 4 * 4 + 3 * 4 + 4 + 4;
// Far more than any data set names: a larger count is a hostile image.
constexpr uint32_t MAX_ITEM_MOD_TYPES = 65536;

// The registry's references go; a type still held elsewhere stays with its
// holder, and is logged.
void DropItemModTypes(ItemModTypeMap& types)
{
    // The caller holds the registry's lock. Swapping first leaves the caller's map empty before
    // the first release, so it never shows a type that may already be freed.
    ItemModTypeMap dropped;
    dropped.swap(types);
    for (auto& [name, type] : dropped) {
        // Read before Release, which may free the type. A count of 3 is logged as held 2 times
        // besides the registry's.
        const int32_t count = type->GetRefCount();
        if (count > 1) {
            EchoDebugMessage("WARNING: DestroyItemModTypes: '%s' is still held %d times besides the registry's",
                             name.c_str(), count - 1);
        }
        type->Release();
    }
}

// Takes over the caller's reference on type; the one replaced is dropped.
void RegisterItemModTypeLocked(ItemModTypeMap& types, const std::string& name, CItemModType* type)
{
    // For a new name the map makes a null slot, so there is nothing to release. For a taken name
    // the slot gets the new type before the old one loses its reference.
    CItemModType*& slot = types[name];
    CItemModType* replaced = slot;
    slot = type;
    // A replaced type was leaked before: nothing could reach it again.
    if (replaced != nullptr) {
        replaced->Release();
    }
}

// Holds no state of its own: each call works on the shared registry, so two of these lists would
// show the same types.
class CItemModTypeDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return CreateItemModType(name); }

    int SaveAll(CSaveArchive& archive) override
    {
        // SaveItemModTypes returns nothing, so the 1 below does not tell whether the write worked;
        // a write error has to be looked for in the archive.
        SaveItemModTypes(&archive);
        return 1;
    }

    int LoadAll(CSaveArchive& archive) override { return LoadItemModTypes(&archive); }
    void ClearPass() override { ResetItemModTypes(); }
    void DestroyPass() override { DestroyItemModTypes(); }
    int FinishLoading(EDataDefFinishPass) override { return 1; }

    void BeginReplace() override
    {
        SItemModTypeRegistry& registry = GetItemModTypeRegistry();
        std::lock_guard hold(registry.lock);
        // Leftovers of an earlier replacement go first. The swap then leaves types empty for the
        // new set and the former set in setAside.
        DropItemModTypes(registry.setAside);
        registry.setAside.swap(registry.types);
    }

    void CommitReplace() override
    {
        SItemModTypeRegistry& registry = GetItemModTypeRegistry();
        std::lock_guard hold(registry.lock);
        DropItemModTypes(registry.setAside);
    }

    void RollbackReplace() override
    {
        SItemModTypeRegistry& registry = GetItemModTypeRegistry();
        std::lock_guard hold(registry.lock);
        // Drops what was registered since BeginReplace. This leaves types empty, so the swap
        // brings the former set back and empties setAside. Without a BeginReplace before it, the
        // call would leave the registry empty.
        DropItemModTypes(registry.types);
        registry.types.swap(registry.setAside);
    }

    size_t GetCount() const override { return size_t(GetItemModTypeCount()); }

    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        SItemModTypeRegistry& registry = GetItemModTypeRegistry();
        std::lock_guard hold(registry.lock);
        for (const auto& entry : registry.types) {
            // No reference is added, unlike in FindItemModType: the pointers hold only as long as
            // the registry or another holder keeps the types.
            out.push_back(entry.second);
        }
    }
};
} // namespace

CItemModType* CreateItemModType(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    CItemModType* type = new (std::nothrow) CItemModType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: CreateItemModType: out of memory for %s", name);
        return nullptr;
    }
    type->SetInternalName(name, 0);
    // Both references are taken before the type is registered. Once it is in the map, another
    // thread may create the same name and release the registry's reference, and the caller's must
    // already be there to keep the type alive.
    type->AddRef();   // the registry's
    type->AddRef();   // the caller's
    SItemModTypeRegistry& registry = GetItemModTypeRegistry();
    std::lock_guard hold(registry.lock);
    RegisterItemModTypeLocked(registry.types, name, type);
    return type;
}

CItemModTypeEntry* CreateItemModEntry(CDataDefObject* parent, const char* name)
{
    if (parent == nullptr || !parent->HasInternalName()) {
        return nullptr;
    }
    SItemModTypeRegistry& registry = GetItemModTypeRegistry();
    std::lock_guard hold(registry.lock);
    // Only the parent's name is used. If the parent has since been replaced under that name, the
    // entry goes to the type now registered, not to the object passed in.
    const auto found = registry.types.find(parent->GetInternalName());
    if (found == registry.types.end()) {
        return nullptr;
    }
    CItemModTypeEntry* entry = new (std::nothrow) CItemModTypeEntry();
    if (entry == nullptr) {
        EchoDebugMessage("ERROR: CreateItemModEntry: out of memory for %s", name != nullptr ? name : "");
        return nullptr;
    }
    entry->SetInternalName(name, 0);
    found->second->AddEntry(entry);
    entry->AddRef();
    return entry;
}

CItemModType* FindItemModType(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    SItemModTypeRegistry& registry = GetItemModTypeRegistry();
    std::lock_guard hold(registry.lock);
    const auto found = registry.types.find(name);
    if (found == registry.types.end()) {
        return nullptr;
    }
    // Added while the lock is held, so that no other thread can drop the type between the look-up
    // and the return.
    found->second->AddRef();
    return found->second;
}

int32_t GetItemModTypeCount()
{
    SItemModTypeRegistry& registry = GetItemModTypeRegistry();
    std::lock_guard hold(registry.lock);
    return int32_t(registry.types.size());
}

void SaveItemModTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    SItemModTypeRegistry& registry = GetItemModTypeRegistry();
    std::lock_guard hold(registry.lock);
    // The lock is held through the whole write, so the count matches the records that follow. Two
    // types A and B give 2, "A", A's record, "B", B's record.
    archive->WriteInt32(int32_t(registry.types.size()));
    for (const auto& [name, type] : registry.types) {
        archive->WriteString(name);
        type->Save(archive);
    }
}

int LoadItemModTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const uint32_t count = archive->ReadCount(ITEM_MOD_TYPE_MIN_BYTES);
    // 65536 types pass; 65537 set the error, and the loop below reads none.
    if (count > MAX_ITEM_MOD_TYPES) {
        archive->SetError("LoadItemModTypes: more item modifier types than any data set holds");
    }
    // Read whole before any is registered: a block that fails changes nothing.
    std::vector<std::pair<std::string, SmartPtr<CItemModType>>> read;
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        SmartPtr<CItemModType> type(new (std::nothrow) CItemModType());
        if (!type) {
            archive->SetError("LoadItemModTypes: out of memory");
            break;
        }
        type->Load(archive);
        read.emplace_back(std::move(name), type);
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: LoadItemModTypes: the item modifier type block could not be read");
        return 0;
    }
    // Locked only now, so that reading the archive does not hold up other threads. Registered
    // types whose names are not in the block stay; if a name comes twice in the block, the later
    // type wins.
    SItemModTypeRegistry& registry = GetItemModTypeRegistry();
    std::lock_guard hold(registry.lock);
    for (auto& [name, type] : read) {
        // RegisterItemModTypeLocked takes over a reference, so one is added for it; the smart
        // pointer still gives up its own.
        type->AddRef();
        RegisterItemModTypeLocked(registry.types, name, type.Get());
    }
    return 1;
}

void ResetItemModTypes()
{
    SItemModTypeRegistry& registry = GetItemModTypeRegistry();
    std::lock_guard hold(registry.lock);
    for (const auto& entry : registry.types) {
        // The types stay registered, so pointers to them and look-ups by name go on working. Types
        // in setAside keep their entries.
        entry.second->ClearEntries();
    }
}

void DestroyItemModTypes()
{
    SItemModTypeRegistry& registry = GetItemModTypeRegistry();
    std::lock_guard hold(registry.lock);
    DropItemModTypes(registry.types);
}

std::unique_ptr<IDataDefTypeList> CreateItemModTypeDefList()
{
    return std::make_unique<CItemModTypeDefList>();
}
