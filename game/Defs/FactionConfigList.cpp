#include "game/Defs/FactionConfigList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

namespace
{
using FactionList = std::vector<CFactionConfig*>;

void ReleaseFactionRefs(FactionList& list)
{
    for (CFactionConfig* faction : list) {
        faction->Release();
    }
    list.clear();
}

// The faction list owns its factions; the kind lists hold a reference each
// on factions the faction list owns. One lock guards all four.
struct SFactionLists
{
    SFactionLists() = default;
    SFactionLists(const SFactionLists&) = delete;
    SFactionLists& operator=(const SFactionLists&) = delete;
    // A program that ends through exit() (the X connection lost, a tool
    // returning from main) destroys the lists without the destroy pass: the
    // kind lists' references go first, so the faction list neither keeps
    // every finished faction alive nor reports each as leaked.
    ~SFactionLists()
    {
        ReleaseFactionRefs(major);
        ReleaseFactionRefs(minor);
        ReleaseFactionRefs(creature);
    }

    CRefDefList<CFactionConfig> all{"DeleteAllFactions"};
    FactionList major;
    FactionList minor;
    FactionList creature;
};

SFactionLists& GetLists()
{
    static SFactionLists lists;
    return lists;
}

CSpinningRecursiveMutex& GetLock()
{
    return GetLists().all.GetLock();
}

FactionList* GetKindList(int32_t kind)
{
    switch (kind) {
    case CFactionConfig::KIND_STANDARD:
        return &GetLists().major;
    case CFactionConfig::KIND_MINOR:
        return &GetLists().minor;
    case CFactionConfig::KIND_CREATURE:
        return &GetLists().creature;
    default:
        return nullptr;
    }
}

void AddToKindList(CFactionConfig* faction)
{
    if (FactionList* list = GetKindList(faction->GetFactionKind())) {
        faction->AddRef();
        list->push_back(faction);
    }
}

void ReleaseKindLists()
{
    ReleaseFactionRefs(GetLists().major);
    ReleaseFactionRefs(GetLists().minor);
    ReleaseFactionRefs(GetLists().creature);
}

// The first listed faction of each exact name: the factory looks up every
// faction it reads, and a walk of the list for each made loading quadratic.
// Factions are taken in as they are found appended; one without a name yet
// (a faction being read from a stream) waits in unnamed, and once it has
// its name the table is built again, so the first listed of two like names
// still wins. A replacement or removal resets the table, and whatever else
// changes the list changes its generation: the table is built again too.
// Guarded by the faction lock.
struct SFactionNameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct SFactionNameTable
{
    // Looked up by view: no copy of the name under the lock.
    std::unordered_map<std::string, CFactionConfig*, SFactionNameHash, std::equal_to<>> firstByName;
    std::vector<CFactionConfig*> unnamed;
    size_t taken = 0;                         // list entries taken in so far
    uint64_t generation = UINT64_MAX;         // of the list when built
};

SFactionNameTable& GetFactionNameTable()
{
    static SFactionNameTable table;
    return table;
}

CFactionConfig* FindLocked(const char* name)
{
    SFactionNameTable& table = GetFactionNameTable();
    const std::vector<CFactionConfig*>& items = GetLists().all.Items();
    const bool named = std::any_of(table.unnamed.begin(), table.unnamed.end(),
                                   [](const CFactionConfig* faction) { return faction->HasInternalName(); });
    if (named || table.generation != GetLists().all.GetGeneration() || table.taken > items.size()) {
        table.firstByName.clear();
        table.unnamed.clear();
        table.taken = 0;
        table.generation = GetLists().all.GetGeneration();
    }
    for (; table.taken < items.size(); ++table.taken) {
        CFactionConfig* faction = items[table.taken];
        if (faction->HasInternalName()) {
            table.firstByName.emplace(faction->GetInternalName(), faction);
        } else {
            table.unnamed.push_back(faction);
        }
    }
    const auto found = table.firstByName.find(std::string_view(name));
    return found != table.firstByName.end() ? found->second : nullptr;
}

CFactionConfig* GetKindEntry(const FactionList& list, int32_t index)
{
    std::lock_guard hold(GetLock());
    if (index < 0 || size_t(index) >= list.size()) {
        return nullptr;
    }
    list[size_t(index)]->AddRef();
    return list[size_t(index)];
}

bool ListsName(const std::vector<std::string>& names, const char* name)
{
    return std::any_of(names.begin(), names.end(),
                       [name](const std::string& listed) { return platform::EqualsNoCase(listed, name); });
}

// The registry's view of the faction list. Its clear pass is the reset of
// every faction, its destroy pass the deletion; the replace transaction
// sets the kind lists aside with the factions they point into.
class CFactionConfigDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return CreateOrGetFaction(name); }
    int SaveAll(CSaveArchive& archive) override
    {
        SaveAllFactions(&archive);
        return 1;
    }
    int LoadAll(CSaveArchive& archive) override { return LoadAllFactions(&archive); }
    void ClearPass() override { ResetAllFactions(); }
    void DestroyPass() override { ClearFactionList(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        if (pass == DATADEF_FINISH_MAIN) {
            FinishLoadingFactions();
        }
        return 1;
    }
    void BeginReplace() override
    {
        std::lock_guard hold(GetLock());
        ReleaseKindLists();
        GetLists().all.BeginReplace();
    }
    void CommitReplace() override { GetLists().all.CommitReplace(); }
    void RollbackReplace() override
    {
        std::lock_guard hold(GetLock());
        ReleaseKindLists();
        GetLists().all.RollbackReplace();
        // The restored factions were finished before: sort them in again.
        for (CFactionConfig* faction : GetLists().all.Items()) {
            AddToKindList(faction);
        }
    }
    size_t GetCount() const override { return GetLists().all.GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        std::lock_guard hold(GetLock());
        out.insert(out.end(), GetLists().all.Items().begin(), GetLists().all.Items().end());
    }
};
} // namespace

CFactionConfig* FindFactionByName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    std::lock_guard hold(GetLock());
    CFactionConfig* faction = FindLocked(name);
    if (faction != nullptr) {
        faction->AddRef();
    }
    return faction;
}

CFactionConfig* GetFactionByIndex(int32_t index, int32_t preferCustom)
{
    CFactionConfig* faction = GetLists().all.GetAt(index);
    if (faction == nullptr || preferCustom == 0) {
        return faction;
    }
    const std::string customName = "CustomFaction_" + faction->GetShortName();
    CFactionConfig* custom = FindFactionByName(customName.c_str());
    if (custom != nullptr &&
        platform::EqualsNoCase(custom->GetOriginalFaction(), faction->GetInternalName())) {
        faction->Release();
        return custom;
    }
    if (custom != nullptr) {
        custom->Release();
    }
    return faction;
}

CFactionConfig* FindFactionByEntityID(int32_t entityID)
{
    std::lock_guard hold(GetLock());
    for (CFactionConfig* faction : GetLists().all.Items()) {
        if (faction->GetEntityID() == entityID) {
            faction->AddRef();
            return faction;
        }
    }
    return nullptr;
}

int32_t GetFactionCount()
{
    return int32_t(GetLists().all.GetCount());
}

int32_t GetMajorFactionCount()
{
    std::lock_guard hold(GetLock());
    return int32_t(GetLists().major.size());
}

CFactionConfig* GetMajorFactionByIndex(int32_t index)
{
    return GetKindEntry(GetLists().major, index);
}

int32_t GetMinorFactionCount()
{
    std::lock_guard hold(GetLock());
    return int32_t(GetLists().minor.size());
}

CFactionConfig* GetMinorFactionByIndex(int32_t index)
{
    return GetKindEntry(GetLists().minor, index);
}

int32_t GetCreatureFactionCount()
{
    std::lock_guard hold(GetLock());
    return int32_t(GetLists().creature.size());
}

CFactionConfig* GetRandomMajorFaction()
{
    std::lock_guard hold(GetLock());
    const FactionList& major = GetLists().major;
    if (major.empty()) {
        return nullptr;
    }
    CFactionConfig* faction = major[size_t(platform::CrtRand()) % major.size()];
    faction->AddRef();
    return faction;
}

void CollectMinorFactions(std::vector<CFactionConfig*>& list, int32_t count)
{
    std::lock_guard hold(GetLock());
    int32_t appended = 0;
    for (CFactionConfig* faction : GetLists().minor) {
        if (appended >= count) {
            break;
        }
        faction->AddRef();
        list.push_back(faction);
        ++appended;
    }
}

void ListMajorFactionNames(std::vector<std::string>& names, const char* excludeName)
{
    names.clear();
    const int32_t count = GetFactionCount();
    for (int32_t i = 0; i < count; ++i) {
        CFactionConfig* faction = GetFactionByIndex(i, 1);
        if (faction == nullptr) {
            continue;
        }
        const char* name = faction->GetInternalName();
        if (faction->GetFactionKind() == CFactionConfig::KIND_STANDARD &&
            (excludeName == nullptr || !platform::EqualsNoCase(name, excludeName)) && !ListsName(names, name)) {
            names.emplace_back(name);
        }
        faction->Release();
    }
}

CFactionConfig* ChooseFactionForSovereign(const char* unitTypeName)
{
    std::vector<std::string> names;
    ListMajorFactionNames(names, nullptr);
    CFactionConfig* candidate = nullptr;
    for (const std::string& name : names) {
        CFactionConfig* faction = FindFactionByName(name.c_str());
        if (faction == nullptr) {
            continue;
        }
        if (faction->GetHideInSetupLists() != 0) {
            faction->Release();
            continue;
        }
        if (unitTypeName != nullptr && platform::EqualsNoCase(faction->GetSovereignUnitType(), unitTypeName)) {
            if (candidate != nullptr) {
                candidate->Release();
            }
            return faction;
        }
        if (candidate == nullptr) {
            candidate = faction;
        } else {
            faction->Release();
        }
    }
    return candidate;
}

CFactionConfig* CreateOrGetFaction(const char* name)
{
    const bool named = name != nullptr && name[0] != '\0';
    if (named) {
        std::lock_guard hold(GetLock());
        if (CFactionConfig* found = FindLocked(name)) {
            found->PrepareForReload();
            found->AddRef();
            return found;
        }
    }
    // Made outside the lock, which loading threads reading factions at the
    // same time would otherwise queue on.
    CFactionConfig* faction = new (std::nothrow) CFactionConfig();
    if (faction == nullptr) {
        EchoDebugMessage("ERROR: CreateOrGetFaction: out of memory for faction %s", name != nullptr ? name : "");
        return nullptr;
    }
    faction->SetInternalName(name, 0);
    std::lock_guard hold(GetLock());
    // Another thread may have listed the name meanwhile: one faction a name.
    if (named) {
        if (CFactionConfig* found = FindLocked(name)) {
            delete faction;
            found->PrepareForReload();
            found->AddRef();
            return found;
        }
    }
    faction->SetListIndex(int32_t(GetLists().all.GetCount()));
    GetLists().all.Append(faction);
    faction->AddRef();
    return faction;
}

CFactionConfig* CreateFactionCopy(const char* name, const CFactionConfig* source)
{
    if (CFactionConfig* found = FindFactionByName(name)) {
        return found;
    }
    if (source == nullptr) {
        return nullptr;
    }
    CFactionConfig* faction = new (std::nothrow) CFactionConfig(*source);
    if (faction == nullptr) {
        return nullptr;
    }
    std::lock_guard hold(GetLock());
    faction->SetInternalName(name, 1);
    faction->SetListIndex(int32_t(GetLists().all.GetCount()));
    GetLists().all.Append(faction);
    AddToKindList(faction);
    faction->AddRef();
    return faction;
}

void RegisterFaction(CFactionConfig* faction)
{
    if (faction == nullptr) {
        return;
    }
    std::lock_guard hold(GetLock());
    std::vector<CFactionConfig*>& all = GetLists().all.Items();
    const auto found = std::find_if(all.begin(), all.end(), [faction](const CFactionConfig* listed) {
        return std::strcmp(listed->GetInternalName(), faction->GetInternalName()) == 0;
    });
    if (found == all.end()) {
        AddToKindList(faction);
        faction->SetListIndex(int32_t(all.size()));
        // Append takes the list's reference; a replaced entry below takes
        // it by hand.
        GetLists().all.Append(faction);
        return;
    }
    CFactionConfig* old = *found;
    if (old == faction) {
        return;
    }
    if (FactionList* kindList = GetKindList(old->GetFactionKind())) {
        const auto inKind = std::find(kindList->begin(), kindList->end(), old);
        if (inKind != kindList->end()) {
            kindList->erase(inKind);
            old->Release();
        }
    }
    AddToKindList(faction);
    faction->AddRef();
    faction->SetListIndex(int32_t(found - all.begin()));
    *found = faction;
    GetLists().all.NoteItemsChanged();
    GetFactionNameTable().generation = UINT64_MAX;
    // The faction list owned the old one: it goes unless someone holds it.
    old->SetKeepAlive(0);
    old->Release();
}

void RemoveFaction(CFactionConfig* faction)
{
    std::lock_guard hold(GetLock());
    std::vector<CFactionConfig*>& all = GetLists().all.Items();
    const auto found = std::find(all.begin(), all.end(), faction);
    if (found == all.end()) {
        return;
    }
    const size_t place = size_t(found - all.begin());
    all.erase(found);
    // The factions after it move up: a faction's list index is its place.
    for (size_t index = place; index < all.size(); ++index) {
        all[index]->SetListIndex(int32_t(index));
    }
    faction->SetListIndex(-1);
    if (FactionList* kindList = GetKindList(faction->GetFactionKind())) {
        const auto inKind = std::find(kindList->begin(), kindList->end(), faction);
        if (inKind != kindList->end()) {
            kindList->erase(inKind);
            faction->Release();
        }
    }
    GetLists().all.NoteItemsChanged();
    GetFactionNameTable().generation = UINT64_MAX;
    // The list owned it: it goes once its last holder lets go.
    faction->SetKeepAlive(0);
    faction->Release();
}

void FinishLoadingFactions()
{
    std::lock_guard hold(GetLock());
    // A second run must not list a faction twice in its kind list.
    ReleaseKindLists();
    for (CFactionConfig* faction : GetLists().all.Items()) {
        faction->OnEndLoadData();
        AddToKindList(faction);
    }
}

void ResetAllFactions()
{
    std::lock_guard hold(GetLock());
    for (CFactionConfig* faction : GetLists().all.Items()) {
        faction->ResetToDefaults();
    }
    ReleaseKindLists();
}

void ClearFactionList()
{
    std::lock_guard hold(GetLock());
    ReleaseKindLists();
    GetLists().all.DestroyAll();
}

void SaveAllFactions(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    std::lock_guard hold(GetLock());
    archive->WriteInt32(int32_t(GetLists().all.Items().size()));
    for (CFactionConfig* faction : GetLists().all.Items()) {
        faction->Save(archive);
    }
}

int LoadAllFactions(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::lock_guard hold(GetLock());
    const size_t before = GetLists().all.Items().size();
    // A record is far larger; the floor only stops hostile counts.
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CFactionConfig* faction = new (std::nothrow) CFactionConfig();
        if (faction == nullptr) {
            archive->SetError("out of memory while loading factions");
            break;
        }
        GetLists().all.Append(faction);
        if (faction->Load(archive) == 0) {
            archive->SetError("a faction could not be read");
            break;
        }
        faction->SetListIndex(int32_t(GetLists().all.Items().size() - 1));
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: RaceConfig: the faction block could not be read");
        GetLists().all.DestroyFrom(before);
        return 0;
    }
    return 1;
}

std::unique_ptr<IDataDefTypeList> CreateFactionConfigDefList()
{
    return std::make_unique<CFactionConfigDefList>();
}
