#include "game/Defs/DataDefTypeRegistry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefClassRegistrations.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/GenericDataDef.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerMapData.h"

#include <atomic>
#include <charconv>
#include <string>

namespace
{
// The type id of "EnvironmentType", the only owner of named parts.
constexpr int32_t ENVIRONMENT_TYPE_ID = 28;
// The map manager names and numbers its records itself: a "MultiplayerMap"
// element names a map that a map file may have registered already.
constexpr int32_t MULTIPLAYER_MAP_TYPE_ID = CMultiplayerMapData::TYPE_ID;

// A counter on a cache line of its own: the loading threads take numbers
// of different types at once, and counters packed together (or beside what
// every creation reads) had each step of one thread fetch the line back
// from another.
struct alignas(64) SSequenceCounter
{
    std::atomic<int32_t> next{0};
};

struct SRegistry
{
    std::atomic<bool> registered{false};
    // The next sequence number of each type, by type id. One atomic step
    // takes a number, so loading threads never share one nor wait for each
    // other there.
    SSequenceCounter counters[DATADEF_TYPE_ID_LIMIT];
    DataDefCreateFn create[DATADEF_TYPE_ID_LIMIT];
    DataDefClearListsFn clearLists[DATADEF_TYPE_ID_LIMIT];
    bool hasOwnClass[DATADEF_TYPE_ID_LIMIT] = {};
    std::unique_ptr<IDataDefTypeList> lists[DATADEF_TYPE_ID_LIMIT];

    SRegistry()
    {
        for (int32_t id = 0; id < DATADEF_TYPE_ID_LIMIT; ++id) {
            create[id] = &CreateGenericDataDef;
            clearLists[id] = &ReleaseGenericDataDefChildren;
        }
    }
};

// Made once and never destroyed: definitions may be released by other
// objects' destructors at exit, after a static registry would be gone.
SRegistry& GetRegistry()
{
    static SRegistry* registry = new SRegistry();
    return *registry;
}

void MakeTypeList(SRegistry& registry, const SDataDefTypeRow& row)
{
    registry.lists[row.typeID] =
        std::make_unique<CDataDefTypeList>(row, registry.create[row.typeID], registry.clearLists[row.typeID]);
}

// A new object of the tag's class with the caller's reference.
CDataDefObject* CreateFreshObject(int32_t typeID)
{
    CDataDefObject* definition = GetRegistry().create[typeID]();
    if (definition != nullptr) {
        definition->AddRef();
    }
    return definition;
}

// Step 4 of the factory: the definition by the kind of the tag's type, with
// one reference for the caller. fresh tells an object the factory made that
// no list holds. The lists guard themselves.
CDataDefObject* ObtainDefinition(const SDataDefTypeRow* row, const char* tag, const char* name,
                                 CDataDefObject* parent, bool& fresh)
{
    fresh = false;
    if (row == nullptr) {
        return CreateUnknownDataDefObject(tag, name);
    }
    if ((row->flags & DATADEF_NEEDS_PARENT) != 0 && parent == nullptr) {
        return nullptr;
    }
    if ((row->flags & DATADEF_NEEDS_NAMED_PARENT) != 0 && (parent == nullptr || !parent->HasInternalName())) {
        return nullptr;
    }
    IDataDefTypeList* list = GetRegistry().lists[row->typeID].get();
    switch (row->kind) {
    case DATADEF_KIND_CLEAR_FOUND:
    case DATADEF_KIND_EMPTY_LISTS_FOUND:
    case DATADEF_KIND_REUSE_FOUND:
    case DATADEF_KIND_ALWAYS_NEW_NAMED:
    case DATADEF_KIND_NAME_MAP:
    case DATADEF_KIND_ALWAYS_NEW:
        return list != nullptr ? list->Obtain(name) : nullptr;
    case DATADEF_KIND_PARENT_CHILD_LISTED: {
        if (parent == nullptr || list == nullptr) {
            return nullptr;
        }
        if (CDataDefObject* child = parent->FindChild(tag, name)) {
            return child;
        }
        return list->ObtainChild(parent, name);
    }
    case DATADEF_KIND_PARENT_CHILD_OR_NEW:
    case DATADEF_KIND_PARENT_CHILD:
        if (parent != nullptr) {
            if (CDataDefObject* child = parent->FindChild(tag, name)) {
                return child;
            }
        } else if (row->kind == DATADEF_KIND_PARENT_CHILD) {
            return nullptr;
        }
        fresh = true;
        return CreateFreshObject(row->typeID);
    case DATADEF_KIND_PARENT_NAMED_PART:
        if (parent == nullptr || parent->GetTypeID() != ENVIRONMENT_TYPE_ID) {
            return nullptr;
        }
        if (CDataDefObject* part = parent->FindChild(tag, name)) {
            return part;
        }
        return parent->CreateChild(tag, name);
    case DATADEF_KIND_UNLISTED_NEW:
        fresh = true;
        return CreateFreshObject(row->typeID);
    case DATADEF_KIND_IGNORED:
        return nullptr;
    case DATADEF_KIND_NAMED_PARENT_CREATES:
    case DATADEF_KIND_CHILD_OF_PARENT:
        return parent != nullptr ? parent->CreateChild(tag, name) : nullptr;
    }
    return nullptr;
}
} // namespace

void RegisterDataDefTypes()
{
    SRegistry& registry = GetRegistry();
    if (!registry.registered) {
        RegisterBuiltDataDefClasses();
        const SDataDefTypeRow* rows = GetDataDefTypeRows();
        for (size_t i = 0; i < DATADEF_TAG_COUNT; ++i) {
            const SDataDefTypeRow& row = rows[i];
            if ((row.flags & DATADEF_TYPE_BLOCK) != 0 && registry.lists[row.typeID] == nullptr) {
                MakeTypeList(registry, row);
            }
        }
        registry.registered = true;
    }
    // The map records fill from folders and from "MultiplayerMap" definitions alike.
    CreateMapManager();
    BuildDataDefClassTables();
    SetDataDefFactory(&CreateDataDefByTag);
}

bool AreDataDefTypesRegistered()
{
    return GetRegistry().registered;
}

int32_t GetDataDefTypeIDByTag(const char* tag)
{
    if (!GetRegistry().registered) {
        return 0;
    }
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    return row != nullptr ? row->typeID : 0;
}

const char* GetDataDefTagByTypeID(int32_t typeID)
{
    const SDataDefTypeRow* row = FindDataDefTypeRowByID(typeID);
    return row != nullptr ? row->tag : nullptr;
}

CDataDefObject* CreateDataDefByTag(const char* tag, const char* name, CDataDefObject* parent)
{
    if (tag == nullptr || tag[0] == '\0') {
        return nullptr;
    }
    SRegistry& registry = GetRegistry();
    const SDataDefTypeRow* row = registry.registered ? FindDataDefTypeRow(tag) : nullptr;
    const int32_t typeID = row != nullptr ? row->typeID : 0;
    if (typeID == 0 && (name == nullptr || name[0] == '\0')) {
        return nullptr;
    }
    // Obtained before a number is taken: the lists guard themselves, and a
    // definition the kind refuses must not use up a number.
    bool fresh = false;
    CDataDefObject* definition = ObtainDefinition(row, tag, name, parent, fresh);
    if (definition == nullptr || typeID == MULTIPLAYER_MAP_TYPE_ID) {
        return definition;
    }
    // A counter a stream raised to the largest number stays there: the
    // numbers never wrap to negative ones.
    std::atomic<int32_t>& counter = registry.counters[typeID].next;
    int32_t sequence = counter.load();
    while (sequence < INT32_MAX && !counter.compare_exchange_weak(sequence, sequence + 1)) {
    }
    // An unknown definition was stamped in the unknown list's lock, where
    // other loading threads read its name: written again here, it would
    // race with them.
    if (row != nullptr) {
        definition->SetTagName(tag);
        definition->SetTypeID(typeID);
        definition->SetInternalName(name, 0);
    }
    definition->SetSequenceNumber(sequence);
    if (!definition->HasInternalName()) {
        // "<tag> <number>", put together by hand: nameless children are
        // among the most numerous elements, and a formatted print per name
        // showed in the load's profile.
        std::string generated(tag);
        char digits[16];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), uint32_t(sequence));
        generated.append(1, ' ').append(digits, end.ptr);
        definition->SetInternalName(generated.c_str(), 1);
    }
    const int adopted = parent != nullptr ? parent->AddChild(definition) : 0;
    if (fresh && adopted == 0) {
        // Held by no list and no parent: the last release frees it rather
        // than leaking a kept-alive object nobody can reach.
        definition->SetKeepAlive(0);
    }
    return definition;
}

CDataDefObject* CreateUnlistedDataDef(const char* tag, const char* name)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr) {
        return nullptr;
    }
    CDataDefObject* definition = GetRegistry().create[row->typeID]();
    if (definition == nullptr) {
        return nullptr;
    }
    definition->SetKeepAlive(0);
    definition->AddRef();
    definition->SetTagName(row->tag);
    definition->SetTypeID(row->typeID);
    if (name != nullptr) {
        definition->SetInternalName(name, 0);
    }
    return definition;
}

void RegisterDataDefClass(const char* tag, DataDefCreateFn create, DataDefClearListsFn clearLists)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr || create == nullptr) {
        EchoDebugMessage("ERROR: RegisterDataDefClass: tag '%s' is not registered or has no creator",
                         tag != nullptr ? tag : "");
        return;
    }
    SRegistry& registry = GetRegistry();
    std::unique_ptr<IDataDefTypeList>& list = registry.lists[row->typeID];
    if (list != nullptr && list->GetCount() != 0) {
        EchoDebugMessage("ERROR: RegisterDataDefClass: tag '%s' already has definitions, class not changed",
                         tag);
        return;
    }
    registry.create[row->typeID] = create;
    registry.clearLists[row->typeID] = clearLists;
    registry.hasOwnClass[row->typeID] = true;
    if (list != nullptr) {
        MakeTypeList(registry, *row);
    }
}

void RegisterDataDefTypeList(const char* tag, std::unique_ptr<IDataDefTypeList> list)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr || (row->flags & DATADEF_TYPE_BLOCK) == 0 || list == nullptr) {
        EchoDebugMessage("ERROR: RegisterDataDefTypeList: tag '%s' keeps no list", tag != nullptr ? tag : "");
        return;
    }
    SRegistry& registry = GetRegistry();
    std::unique_ptr<IDataDefTypeList>& current = registry.lists[row->typeID];
    if (current != nullptr && current->GetCount() != 0) {
        EchoDebugMessage("ERROR: RegisterDataDefTypeList: tag '%s' already has definitions, list not changed",
                         tag);
        return;
    }
    current = std::move(list);
    registry.hasOwnClass[row->typeID] = true;
}

bool IsGenericDataDefTag(const char* tag)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    return row != nullptr && !GetRegistry().hasOwnClass[row->typeID];
}

IDataDefTypeList* GetDataDefTypeList(int32_t typeID)
{
    if (typeID <= 0 || typeID >= DATADEF_TYPE_ID_LIMIT) {
        return nullptr;
    }
    return GetRegistry().lists[typeID].get();
}

IDataDefTypeList* GetDataDefTypeListByTag(const char* tag)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    return row != nullptr ? GetDataDefTypeList(row->typeID) : nullptr;
}

std::vector<int32_t> GetDataDefCreationCounters()
{
    SRegistry& registry = GetRegistry();
    std::vector<int32_t> counters(DATADEF_TYPE_ID_LIMIT, 0);
    for (int32_t id = 0; id < DATADEF_TYPE_ID_LIMIT; ++id) {
        counters[size_t(id)] = registry.counters[id].next.load();
    }
    return counters;
}

void SetDataDefCreationCounters(const std::vector<int32_t>& counters)
{
    SRegistry& registry = GetRegistry();
    for (int32_t id = 0; id < DATADEF_TYPE_ID_LIMIT; ++id) {
        registry.counters[id].next = size_t(id) < counters.size() ? counters[size_t(id)] : 0;
    }
}

void RaiseDataDefCreationCounter(int32_t typeID, int32_t next)
{
    if (typeID < 0 || typeID >= DATADEF_TYPE_ID_LIMIT) {
        return;
    }
    std::atomic<int32_t>& counter = GetRegistry().counters[typeID].next;
    int32_t current = counter.load();
    while (current < next && !counter.compare_exchange_weak(current, next)) {
    }
}
