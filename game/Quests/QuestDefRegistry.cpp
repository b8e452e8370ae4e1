/*
 * Keeps the quest defs from creation through filing by trigger type to random draws. NewQuestDef
 * lists a def as unfiled; FinalizeQuestDefs gives it an id and moves it to a category, and only
 * filed defs are seen by the find, index and draw functions. A spawn table, built on the first
 * draw, groups defs by rating and is dropped when filing or loading changes the lists.
 * CQuestDefTypeList offers all this through the common interface and swaps whole states, so a
 * failed replacement can be undone.
 */
#include "game/Quests/QuestDefRegistry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SpinningRecursiveMutex.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Quests/QuestDef.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>

namespace
{
struct SQuestSpawnEntry
{
    std::vector<CQuestDef*> defs;   // one reference each
    int32_t chanceSum = 0;
};

// One complete set of defs. A def sits in unfiled or in one category; a def in the spawn table is
// held there by a second reference, so either list can be released without regard to the other.
struct SQuestDefState
{
    std::vector<CQuestDef*> unfiled;
    std::vector<CQuestDef*> categories[QUEST_DEF_CATEGORY_COUNT];
    int32_t nextID = 0;
    SQuestSpawnEntry spawn[QUEST_SPAWN_RATING_COUNT];
    bool spawnBuilt = false;
};

struct SQuestDefRegistry
{
    // Recursive because locked functions call others that lock again: GetCount calls
    // GetNumQuestDefs, and PickQuestDefForSpawnRating calls BuildQuestSpawnTable.
    CSpinningRecursiveMutex lock;
    SQuestDefState current;
    SQuestDefState setAside;   // what a replacement set aside
};

SQuestDefRegistry& GetQuestDefRegistry()
{
    // Never destroyed: definitions may be released by other objects'
    // destructors at exit, after a static registry would be gone.
    static auto* registry = new SQuestDefRegistry();
    return *registry;
}

void ReleaseQuestSpawnTable(SQuestDefState& state)
{
    for (SQuestSpawnEntry& entry : state.spawn) {
        std::vector<CQuestDef*> held;
        held.swap(entry.defs);
        entry.chanceSum = 0;
        for (CQuestDef* def : held) {
            def->Release();
        }
    }
    state.spawnBuilt = false;
}

// Every def released and the ids back to 0.
void DestroyQuestDefState(SQuestDefState& state)
{
    ReleaseQuestSpawnTable(state);
    ReleaseDefChildren(state.unfiled);
    for (std::vector<CQuestDef*>& category : state.categories) {
        ReleaseDefChildren(category);
    }
    state.nextID = 0;
}

bool IsQuestDefExcluded(const CQuestDef* def, const std::vector<CQuestDef*>* excluded)
{
    return excluded != nullptr && std::find(excluded->begin(), excluded->end(), def) != excluded->end();
}

// The def whose roll below its trigger chance is highest; a later one must
// roll higher, and a roll of 0 never wins.
CQuestDef* RollForQuestDef(const std::vector<CQuestDef*>& candidates)
{
    CQuestDef* winner = nullptr;
    uint32_t best = 0;
    for (CQuestDef* def : candidates) {
        const int32_t chance = def->GetTriggerChance();
        // The chance is the roll's upper bound, not a share of a total: with chances 10000 and 100
        // the second rolls at most 99, so it wins only when the first rolls below 99. A chance of
        // 0 or less rolls 0 without the modulo, which is undefined for zero.
        const uint32_t roll = chance > 0 ? uint32_t(platform::CrtRand()) % uint32_t(chance) : 0;
        if (roll > best) {
            best = roll;
            winner = def;
        }
    }
    if (winner != nullptr) {
        winner->AddRef();
    }
    return winner;
}

CQuestDef* MakeListedQuestDef()
{
    CQuestDef* def = new (std::nothrow) CQuestDef();
    if (def != nullptr) {
        def->AddRef();
    }
    return def;
}

// Reads one count-prefixed list of defs into list; raises the next id past
// every id read.
bool ReadQuestDefList(CSaveArchive& archive, SQuestDefState& state, std::vector<CQuestDef*>& list)
{
    std::vector<CQuestDef*> read;
    const bool whole = AppendDefChildren(&archive, CQuestDef::TYPE_ID, read, &MakeListedQuestDef);
    // The defs are moved over even when the read failed, so their references are released with the
    // state and not lost. A def with id -1 gives 0 here and leaves the next id alone; one with id
    // 41 makes it at least 42.
    for (CQuestDef* def : read) {
        state.nextID = std::max(state.nextID, def->GetQuestDefID() + 1);
        list.push_back(def);
    }
    return whole && !archive.HasError();
}

// Holds no state of its own. A replacement runs BeginReplace, then loads into the emptied current
// state, then ends with CommitReplace or RollbackReplace.
class CQuestDefTypeList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return NewQuestDef(name); }
    int SaveAll(CSaveArchive& archive) override { return SaveQuestDefs(archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadQuestDefs(archive); }
    void ClearPass() override { ResetQuestDefs(); }
    void DestroyPass() override { UnloadQuestDefs(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        return pass == DATADEF_FINISH_MAIN ? FinalizeQuestDefs() : 1;
    }
    void BeginReplace() override
    {
        SQuestDefRegistry& registry = GetQuestDefRegistry();
        std::lock_guard hold(registry.lock);
        // Anything left from an earlier replacement goes first, so the swap leaves current empty
        // with ids starting at 0.
        DestroyQuestDefState(registry.setAside);
        std::swap(registry.setAside, registry.current);
    }
    void CommitReplace() override
    {
        SQuestDefRegistry& registry = GetQuestDefRegistry();
        std::lock_guard hold(registry.lock);
        DestroyQuestDefState(registry.setAside);
    }
    void RollbackReplace() override
    {
        SQuestDefRegistry& registry = GetQuestDefRegistry();
        std::lock_guard hold(registry.lock);
        // The newly loaded defs are released before the swap, so the old state returns with its
        // ids and spawn table, and setAside ends up empty.
        DestroyQuestDefState(registry.current);
        std::swap(registry.setAside, registry.current);
    }
    size_t GetCount() const override
    {
        SQuestDefRegistry& registry = GetQuestDefRegistry();
        std::lock_guard hold(registry.lock);
        return registry.current.unfiled.size() + size_t(GetNumQuestDefs());
    }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        SQuestDefRegistry& registry = GetQuestDefRegistry();
        std::lock_guard hold(registry.lock);
        // Borrowed pointers: unlike the Collect functions below, no reference is added, so the
        // caller must not release them.
        out.insert(out.end(), registry.current.unfiled.begin(), registry.current.unfiled.end());
        for (const std::vector<CQuestDef*>& category : registry.current.categories) {
            out.insert(out.end(), category.begin(), category.end());
        }
    }
};
} // namespace

// Makes a new def on each call, even when one of that name is listed already. FindQuestDef does
// not see it until FinalizeQuestDefs has filed it.
CQuestDef* NewQuestDef(const char* name)
{
    CQuestDef* def = new (std::nothrow) CQuestDef();
    if (def == nullptr) {
        EchoDebugMessage("NewQuestDef FAILED - out of memory");
        return nullptr;
    }
    def->SetInternalName(name, 0);
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    // Two references are taken: this one for the unfiled list, the second for the caller.
    def->AddRef();
    registry.current.unfiled.push_back(def);
    def->AddRef();
    return def;
}

int FinalizeQuestDefs()
{
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    SQuestDefState& state = registry.current;
    std::vector<CQuestDef*> unfiled;
    // Taken out first, so a def made while OnEndLoadData runs lands in the emptied list for the
    // next call and cannot upset this loop.
    unfiled.swap(state.unfiled);
    int result = 1;
    for (CQuestDef* def : unfiled) {
        // The id is used up even if the def is refused below: with ids 0, 1 and 2 and the second
        // refused, the filed defs keep 0 and 2.
        def->SetQuestDefID(state.nextID++);
        const int ended = def->OnEndLoadData();
        const int32_t type = def->GetTriggerType();
        if (ended == 0 || type < 0 || type >= QUEST_DEF_CATEGORY_COUNT) {
            // Refused: no trigger and no name may offer it.
            ReleaseOwnedDataDef(def);
            result = 0;
            continue;
        }
        state.categories[type].push_back(def);
    }
    if (!unfiled.empty()) {
        // Drawn again from the defs as they now stand.
        ReleaseQuestSpawnTable(state);
    }
    return result;
}

CQuestDef* FindQuestDef(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    // Categories are walked in index order, so of two defs with one name the one in the lower
    // category is returned, and within a category the one listed first.
    for (const std::vector<CQuestDef*>& category : registry.current.categories) {
        for (CQuestDef* def : category) {
            if (platform::EqualsNoCase(def->GetInternalName(), name)) {
                def->AddRef();
                return def;
            }
        }
    }
    return nullptr;
}

CQuestDef* FindQuestDefByID(int32_t id)
{
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    for (const std::vector<CQuestDef*>& category : registry.current.categories) {
        for (CQuestDef* def : category) {
            if (def->GetQuestDefID() == id) {
                def->AddRef();
                return def;
            }
        }
    }
    return nullptr;
}

CQuestDef* GetQuestDefByIndex(int32_t index)
{
    if (index < 0) {
        return nullptr;
    }
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    // The index runs across the categories laid end to end. With sizes 3, 0 and 5, index 4 becomes
    // 1 after the first, stays 1 after the empty one and picks the second def of the third.
    size_t remaining = size_t(index);
    for (const std::vector<CQuestDef*>& category : registry.current.categories) {
        if (remaining < category.size()) {
            category[remaining]->AddRef();
            return category[remaining];
        }
        remaining -= category.size();
    }
    return nullptr;
}

CQuestDef* GetQuestDefInCategory(int32_t category, int32_t index)
{
    if (category < 0 || category >= QUEST_DEF_CATEGORY_COUNT) {
        return nullptr;
    }
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    const std::vector<CQuestDef*>& list = registry.current.categories[category];
    if (index < 0 || size_t(index) >= list.size()) {
        return nullptr;
    }
    list[size_t(index)]->AddRef();
    return list[size_t(index)];
}

int32_t GetNumQuestDefs()
{
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    size_t count = 0;
    for (const std::vector<CQuestDef*>& category : registry.current.categories) {
        count += category.size();
    }
    return int32_t(count);
}

int32_t GetNumQuestDefsInCategory(int32_t category)
{
    if (category < 0 || category >= QUEST_DEF_CATEGORY_COUNT) {
        return 0;
    }
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    return int32_t(registry.current.categories[category].size());
}

int32_t CollectQuestDefsInCategory(int32_t category, std::vector<CQuestDef*>& out,
                                   const std::function<bool(const CQuestDef&)>& filter)
{
    if (category >= 0 && category < QUEST_DEF_CATEGORY_COUNT) {
        SQuestDefRegistry& registry = GetQuestDefRegistry();
        std::lock_guard hold(registry.lock);
        // The filter runs with the lock held and over the live list, so it must not file or unload
        // defs. An empty filter takes every def.
        for (CQuestDef* def : registry.current.categories[category]) {
            if (!filter || filter(*def)) {
                def->AddRef();
                out.push_back(def);
            }
        }
    }
    // Counts what out held before as well: 2 on entry and 3 matches give 5.
    return int32_t(out.size());
}

int32_t CollectAllQuestDefs(std::vector<CQuestDef*>& out)
{
    for (int32_t category = 0; category < QUEST_DEF_CATEGORY_COUNT; ++category) {
        CollectQuestDefsInCategory(category, out, nullptr);
    }
    return int32_t(out.size());
}

int SaveQuestDefs(CSaveArchive& archive)
{
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    // The unfiled list goes first and the category count next, the order in which LoadQuestDefs
    // reads them. Filed defs thus return straight to their category without another
    // FinalizeQuestDefs.
    if (WriteDefChildren(&archive, registry.current.unfiled) == 0) {
        return 0;
    }
    archive.WriteInt32(QUEST_DEF_CATEGORY_COUNT);
    for (const std::vector<CQuestDef*>& category : registry.current.categories) {
        if (WriteDefChildren(&archive, category) == 0) {
            return 0;
        }
    }
    return archive.HasError() ? 0 : 1;
}

int LoadQuestDefs(CSaveArchive& archive)
{
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    SQuestDefState& state = registry.current;
    bool whole = ReadQuestDefList(archive, state, state.unfiled);
    const int32_t categories = whole ? archive.ReadInt32() : 0;
    // A block with fewer categories than are known is accepted, and the remaining ones keep what
    // they hold; a higher count would index past the array.
    if (whole && (archive.HasError() || categories < 0 || categories > QUEST_DEF_CATEGORY_COUNT)) {
        EchoDebugMessage("ERROR: LoadQuestDefs: %d quest def categories in the block; at most %d are known",
                         categories, QUEST_DEF_CATEGORY_COUNT);
        whole = false;
    }
    for (int32_t category = 0; whole && category < categories; ++category) {
        std::vector<CQuestDef*>& list = state.categories[category];
        ReleaseDefChildren(list);
        whole = ReadQuestDefList(archive, state, list);
    }
    if (!whole) {
        EchoDebugMessage("ERROR: LoadQuestDefs: the definition block could not be read");
        return 0;
    }
    // The old table may hold defs that were just replaced; the next draw by rating builds it anew.
    ReleaseQuestSpawnTable(state);
    return 1;
}

// Clears contents of the defs but leaves them listed; UnloadQuestDefs is what drops the registry's
// references.
void ResetQuestDefs()
{
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    for (CQuestDef* def : registry.current.unfiled) {
        def->Reset();
    }
    for (const std::vector<CQuestDef*>& category : registry.current.categories) {
        for (CQuestDef* def : category) {
            def->Reset();
        }
    }
}

void UnloadQuestDefs()
{
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    DestroyQuestDefState(registry.current);
}

void BuildQuestSpawnTable()
{
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    SQuestDefState& state = registry.current;
    ReleaseQuestSpawnTable(state);
    for (CQuestDef* def : state.categories[CQuestDef::TRIGGER_QUEST_LOCATION]) {
        const int32_t rating = def->GetSpawnRating();
        // A def without a positive chance could never win a roll, and a rating outside 1 to
        // QUEST_SPAWN_RATING_COUNT, such as the default -1, has no slot, so neither is entered.
        if (rating < 1 || rating > QUEST_SPAWN_RATING_COUNT || def->GetTriggerChance() <= 0) {
            continue;
        }
        SQuestSpawnEntry& entry = state.spawn[rating - 1];
        def->AddRef();
        entry.defs.push_back(def);
        // Chances of at most 32767 each would never reach the limit; data
        // may hold larger ones.
        entry.chanceSum = int32_t(std::min<int64_t>(int64_t(entry.chanceSum) + def->GetTriggerChance(), INT32_MAX));
    }
    state.spawnBuilt = true;
}

CQuestDef* PickQuestDefForSpawnRating(int32_t rating, const std::vector<CQuestDef*>* excluded, int32_t minimum)
{
    if (rating < 1 || rating > QUEST_SPAWN_RATING_COUNT) {
        return nullptr;
    }
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    if (!registry.current.spawnBuilt) {
        BuildQuestSpawnTable();
    }
    const SQuestSpawnEntry& entry = registry.current.spawn[rating - 1];
    // The minimum is a threshold on the sum of the whole entry, excluded defs included: chances of
    // 3000 and 2000 pass a minimum of 4999 but not 5000. The 64-bit subtraction keeps a negative
    // minimum from overflowing.
    if (entry.chanceSum == 0 || entry.defs.empty() || int64_t(entry.chanceSum) - minimum <= 0) {
        return nullptr;
    }
    std::vector<CQuestDef*> candidates;
    for (CQuestDef* def : entry.defs) {
        if (!IsQuestDefExcluded(def, excluded)) {
            candidates.push_back(def);
        }
    }
    return RollForQuestDef(candidates);
}

bool QuestDefExists(const std::string& name)
{
    CQuestDef* def = FindQuestDef(name.c_str());
    if (def == nullptr) {
        return false;
    }
    def->Release();
    return true;
}

std::string DrawQuestNameForSpawnRating(int32_t rating)
{
    CQuestDef* def = PickQuestDefForSpawnRating(rating, nullptr, 0);
    if (def == nullptr) {
        return std::string();
    }
    // Copied before the release, which may destroy the def and the text with it.
    const std::string name = def->GetInternalName() != nullptr ? def->GetInternalName() : "";
    def->Release();
    return name;
}

CQuestDef* PickStartingPointQuestDef(CQuestLocationType** locationType, const std::vector<CQuestDef*>* excluded)
{
    if (locationType != nullptr) {
        *locationType = nullptr;
    }
    SQuestDefRegistry& registry = GetQuestDefRegistry();
    std::lock_guard hold(registry.lock);
    // Drawn from the category itself and not from the spawn table, so a starting point quest needs
    // no valid spawn rating.
    std::vector<CQuestDef*> candidates;
    int64_t chanceSum = 0;
    for (CQuestDef* def : registry.current.categories[CQuestDef::TRIGGER_QUEST_LOCATION]) {
        if (def->IsStartingPointQuest() != 0 && !IsQuestDefExcluded(def, excluded)) {
            candidates.push_back(def);
            // A negative chance adds 0 so that it cannot cancel another def's, and the 64-bit sum
            // has room for many large ones.
            chanceSum += std::max(def->GetTriggerChance(), 0);
        }
    }
    if (chanceSum == 0) {
        return nullptr;
    }
    CQuestDef* winner = RollForQuestDef(candidates);
    if (winner != nullptr && locationType != nullptr) {
        *locationType = FindQuestLocationType(winner->GetPrefQuestLoc());
    }
    return winner;
}

std::unique_ptr<IDataDefTypeList> CreateQuestDefTypeList()
{
    return std::make_unique<CQuestDefTypeList>();
}
