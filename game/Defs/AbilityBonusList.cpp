/*
 * Keeps the process-wide list of ability bonuses and takes it through loading, saving, clearing
 * and deleting. The free functions do most of the work, and a small driver class passes the
 * registry's calls on to them or straight to the list. Options belong to their bonuses, so option
 * look-ups go through a separate table keyed by name hash, rebuilt on demand once the list or a
 * change counter has moved. List and table share one lock, and whatever a look-up hands out
 * carries a reference the caller must release.
 */
#include "game/Defs/AbilityBonusList.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"

#include <atomic>
#include <new>
#include <unordered_map>

namespace
{
CRefDefList<CAbilityBonus>& GetAbilityBonusList()
{
    // Never destroyed: definitions may be released by other objects'
    // destructors at exit, after a static list would be gone.
    static auto* list = new CRefDefList<CAbilityBonus>("DeleteAllAbilityBonuses");
    return *list;
}

// Advanced by NoteAbilityBonusOptionsChanged; a loading thread may advance
// it while another reads, hence atomic.
std::atomic<uint64_t> g_OptionChanges{0};

// The first option of each name hash over the bonuses in list order, for
// the option look-ups: unit types look up their options by name while they
// finish loading, and a walk over every bonus's options per look-up made
// that grow with unit types times options. Built again whenever the list or
// any bonus's options changed. Guarded by the list's lock.
struct SOptionTable
{
    // Holds no references, so an entry is good only while its option stays in its bonus; the three
    // values below tell when the table is out of date.
    std::unordered_map<int32_t, CAbilityBonusOption*> firstByHash;   // borrowed
    uint64_t listGeneration = UINT64_MAX;
    size_t bonusCount = 0;
    // The counter starts at 0, so this start value never matches it and the first look-up fills
    // the table.
    uint64_t optionChanges = UINT64_MAX;
};

// Compares hashes only, not the names behind them: two names with the same hash count as one name
// here.
CAbilityBonusOption* FindOptionInTable(int32_t nameHash)
{
    CRefDefList<CAbilityBonus>& list = GetAbilityBonusList();
    std::lock_guard hold(list.GetLock());
    static SOptionTable table;
    // Read once before the rebuild and stored after it. If the counter goes from 5 to 6 while the
    // options are gathered, 5 is stored, and the next look-up sees 6 and builds again.
    const uint64_t changes = g_OptionChanges.load();
    if (table.listGeneration != list.GetGeneration() || table.bonusCount != list.Items().size() ||
        table.optionChanges != changes) {
        table.firstByHash.clear();
        for (const CAbilityBonus* bonus : list.Items()) {
            for (CAbilityBonusOption* option : bonus->GetOptions()) {
                if (option != nullptr) {
                    // emplace leaves an existing entry alone: when the first and the third bonus
                    // both have an option with this hash, the first bonus's option stays.
                    table.firstByHash.emplace(option->GetNameHash(), option);
                }
            }
        }
        table.listGeneration = list.GetGeneration();
        table.bonusCount = list.Items().size();
        table.optionChanges = changes;
    }
    const auto found = table.firstByHash.find(nameHash);
    if (found == table.firstByHash.end()) {
        return nullptr;
    }
    // Added while the lock is still held, because the table's own pointer does not keep the option
    // alive.
    found->second->AddRef();
    return found->second;
}

class CAbilityBonusDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return FindOrCreateAbilityBonus(name); }
    int SaveAll(CSaveArchive& archive) override { return SaveAllAbilityBonuses(archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadAllAbilityBonuses(archive); }
    void ClearPass() override { ResetAbilityBonuses(); }
    void DestroyPass() override { DeleteAllAbilityBonuses(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        // Only the main pass has work to do; for another pass the call just reports success.
        if (pass == DATADEF_FINISH_MAIN) {
            EndLoadAbilityBonuses();
        }
        return 1;
    }
    void BeginReplace() override { GetAbilityBonusList().BeginReplace(); }
    void CommitReplace() override { GetAbilityBonusList().CommitReplace(); }
    void RollbackReplace() override { GetAbilityBonusList().RollbackReplace(); }
    size_t GetCount() const override { return GetAbilityBonusList().GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CAbilityBonus>& list = GetAbilityBonusList();
        std::lock_guard hold(list.GetLock());
        // Copies the pointers without adding references, unlike the look-ups that return a bonus.
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};
} // namespace

CAbilityBonus* FindAbilityBonus(const char* name)
{
    return GetAbilityBonusList().FindByExactName(name);
}

CAbilityBonus* FindOrCreateAbilityBonus(const char* name)
{
    CRefDefList<CAbilityBonus>& list = GetAbilityBonusList();
    // Held over both the search and the append, so that two threads asking for the same new name
    // end up with one bonus.
    std::lock_guard hold(list.GetLock());
    // A null or empty name is not searched for, so each such call lists another new bonus.
    if (name != nullptr && name[0] != '\0') {
        if (CAbilityBonus* found = FindAbilityBonus(name)) {
            return found;
        }
    }
    CAbilityBonus* bonus = new (std::nothrow) CAbilityBonus();
    if (bonus == nullptr) {
        EchoDebugMessage("ERROR: FindOrCreateAbilityBonus: out of memory for '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    // Named before it is listed, so that another loading thread finds it.
    bonus->SetInternalName(name, 0);
    list.Append(bonus);
    // The caller's reference, on top of the one the list holds.
    bonus->AddRef();
    return bonus;
}

int32_t GetAbilityBonusCount()
{
    return int32_t(GetAbilityBonusList().GetCount());
}

CAbilityBonus* GetAbilityBonusByIndex(int32_t index)
{
    return GetAbilityBonusList().GetAt(index);
}

CAbilityBonusOption* FindAbilityBonusOption(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    // The timer covers the hashing alone; the table look-up, with its possible rebuild, falls
    // outside it.
    StartNameHashTimer();
    CountNameHashLookup();
    const int32_t hash = HashDefName(name);
    StopNameHashTimer();
    return FindOptionInTable(hash);
}

CAbilityBonusOption* FindAbilityBonusOptionByHash(int32_t nameHash)
{
    return FindOptionInTable(nameHash);
}

// Moves only the counter and leaves the table alone, so no lock is needed. Call it after the
// options have changed: a look-up between an early call and the change would store the new count
// with the old options.
void NoteAbilityBonusOptionsChanged()
{
    ++g_OptionChanges;
}

int SaveAllAbilityBonuses(CSaveArchive& archive)
{
    CRefDefList<CAbilityBonus>& list = GetAbilityBonusList();
    std::lock_guard hold(list.GetLock());
    return WriteDefChildren(&archive, list.Items()) != 0 && !archive.HasError() ? 1 : 0;
}

int LoadAllAbilityBonuses(CSaveArchive& archive)
{
    CRefDefList<CAbilityBonus>& list = GetAbilityBonusList();
    list.DestroyAll();
    std::vector<CAbilityBonus*> read;
    const bool whole = AppendDefChildren(&archive, CAbilityBonus::TYPE_ID, read, [] {
        CAbilityBonus* bonus = new (std::nothrow) CAbilityBonus();
        if (bonus != nullptr) {
            bonus->AddRef();
        }
        return bonus;
    });
    // Runs for a partly read block too: each bonus in the vector still has the reference added at
    // its creation, which would leak if it were not released here. Append comes first, so the
    // list's reference is in place before that one goes.
    for (CAbilityBonus* bonus : read) {
        list.Append(bonus);
        bonus->Release();
    }
    if (!whole) {
        EchoDebugMessage("ERROR: LoadAllAbilityBonuses: the definition block could not be read");
        return 0;
    }
    return 1;
}

void EndLoadAbilityBonuses()
{
    CRefDefList<CAbilityBonus>& list = GetAbilityBonusList();
    // Held for the whole pass, so that no other thread changes the list under the loop.
    std::lock_guard hold(list.GetLock());
    for (CAbilityBonus* bonus : list.Items()) {
        bonus->OnEndLoadData();
    }
}

void ResetAbilityBonuses()
{
    CRefDefList<CAbilityBonus>& list = GetAbilityBonusList();
    std::lock_guard hold(list.GetLock());
    for (CAbilityBonus* bonus : list.Items()) {
        bonus->Clear();
    }
}

void DeleteAllAbilityBonuses()
{
    GetAbilityBonusList().DestroyAll();
}

std::unique_ptr<IDataDefTypeList> CreateAbilityBonusDefList()
{
    return std::make_unique<CAbilityBonusDefList>();
}
