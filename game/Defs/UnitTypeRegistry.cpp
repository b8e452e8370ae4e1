/*
 * Keeps the list of unit types and finds, picks, saves, loads and removes them by name, hash,
 * champion ID or filter. One recursive lock guards the list and its name table; functions that
 * hold it call others that take it again. Types are reference counted: finders and collectors add
 * a reference that the caller must release, while the registry holds its own. Removal during play
 * goes in two steps, a pending mark and a later purge that spares types still in use. The driver
 * at the end connects these functions to the shared loading of definitions.
 */
#include "game/Defs/UnitTypeRegistry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/DefNameTable.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/RegistryDefTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "game/Defs/UnitType.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace
{
CRefDefList<CUnitType>& GetUnitTypeRegistry()
{
    // The lambda runs once, on the first call, so the thread count is set before any caller can
    // use the list.
    static CRefDefList<CUnitType>& registry = [] () -> CRefDefList<CUnitType>& {
        static CRefDefList<CUnitType> made("DeleteAllUnitTypes");
        // A type's end-of-load step changes only the type and its own
        // children, and looks up other lists: the largest step of a big
        // data set, shared out over the four threads the definitions load on.
        made.SetEndLoadThreads(4);
        return made;
    }();
    return registry;
}

CSpinningRecursiveMutex& GetUnitTypeLock()
{
    return GetUnitTypeRegistry().GetLock();
}

// The first registered type of each name, for the name look-ups. Guarded by
// the registry's lock.
CDefNameTable<CUnitType>& GetUnitTypeNameTable()
{
    static CDefNameTable<CUnitType> table;
    return table;
}

// Atomic because these are read and changed without the registry's lock.
std::atomic<uint32_t> g_HighestChampionID{0};
std::atomic<int32_t> g_CreationCounter{0};
std::atomic<bool> g_DeletionPending{false};

// The reference is added while the lock is still held; added later, another thread could remove
// and free the type in between. List order decides when several types match.
template <class Test>
CUnitType* FindFirst(Test test)
{
    std::lock_guard hold(GetUnitTypeLock());
    for (CUnitType* type : GetUnitTypeRegistry().Items()) {
        if (test(type)) {
            type->AddRef();
            return type;
        }
    }
    return nullptr;
}

// Appends without clearing out, and adds one reference for each type appended. ReleaseUnitTypes
// gives them all back. The test runs under the lock, so it should stay short.
template <class Test>
void CollectIf(std::vector<CUnitType*>& out, Test test)
{
    std::lock_guard hold(GetUnitTypeLock());
    for (CUnitType* type : GetUnitTypeRegistry().Items()) {
        if (test(type)) {
            type->AddRef();
            out.push_back(type);
        }
    }
}

// The registry's driver with the technology-bonus pass of its own.
class CUnitTypeDefList : public CRefRegistryDefTypeList<CUnitType>
{
public:
    CUnitTypeDefList(CRefDefList<CUnitType>& list, const SRegistryDefCalls& calls)
        : CRefRegistryDefTypeList<CUnitType>(list, calls)
    {
    }

    int FinishLoading(EDataDefFinishPass pass) override
    {
        // Only this pass is handled here; all others go to the shared driver.
        if (pass == DATADEF_FINISH_TECH_BONUS) {
            LinkUnitTypesToTechs();
            return 1;
        }
        return CRefRegistryDefTypeList<CUnitType>::FinishLoading(pass);
    }
};

bool IsOfferedSovereign(const CUnitType* type, int32_t includeUserDesigned, int32_t includeHidden)
{
    return type->IsSovereign() != 0 && (includeHidden != 0 || type->GetHideInSetupLists() == 0) &&
           (includeUserDesigned != 0 || type->IsUserDesigned() == 0);
}
} // namespace

// Returns 0 for null or for a name already taken. The list has then not taken the type, which
// stays the caller's to deal with.
int RegisterUnitType(CUnitType* type)
{
    if (type == nullptr) {
        return 0;
    }
    // One step under the lock: two threads must not register one name twice.
    std::lock_guard hold(GetUnitTypeLock());
    if (CUnitType* found = FindUnitTypeByName(type->GetInternalName())) {
        // Only the existence of the name matters here, so the reference from the look-up goes
        // straight back.
        found->Release();
        return 0;
    }
    GetUnitTypeRegistry().Append(type);
    return 1;
}

// An existing type is reset and reused instead of replaced, so pointers held elsewhere stay valid
// when a definition is read again. In both cases the caller gets a reference to release.
CUnitType* FindOrCreateUnitType(const char* name)
{
    {
        std::lock_guard hold(GetUnitTypeLock());
        if (CUnitType* found = FindUnitTypeByName(name)) {
            found->ResetToDefaults();
            return found;
        }
    }
    // Made outside the lock, which loading threads reading unit types at the
    // same time would otherwise queue on.
    CUnitType* type = new (std::nothrow) CUnitType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: FindOrCreateUnitType: out of memory for unit type %s",
                         name != nullptr ? name : "");
        return nullptr;
    }
    // The name has to be set before the type joins the list, because look-ups compare it as soon
    // as the lock is free.
    type->SetInternalName(name, 0);
    std::lock_guard hold(GetUnitTypeLock());
    // Another thread may have registered the name meanwhile: one type a name.
    if (CUnitType* found = FindUnitTypeByName(name)) {
        // The spare type never entered the list, so no other code can hold it and it is deleted
        // directly.
        delete type;
        found->ResetToDefaults();
        return found;
    }
    GetUnitTypeRegistry().Append(type);
    // The caller's own reference, beside the one the registry keeps.
    type->AddRef();
    return type;
}

// Looks up by hash first and then compares the names without regard to case, since two names can
// share a hash. Null finds nothing.
CUnitType* FindUnitTypeByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    const int32_t hash = HashDefName(name);
    std::lock_guard hold(GetUnitTypeLock());
    CRefDefList<CUnitType>& registry = GetUnitTypeRegistry();
    CUnitType* found = GetUnitTypeNameTable().Find(registry.Items(), registry.GetGeneration(), hash);
    if (found != nullptr && !platform::EqualsNoCase(found->GetInternalName(), name)) {
        // Another name of the same hash came first: the walk finds ours.
        found = nullptr;
        for (CUnitType* type : registry.Items()) {
            // The hash is compared first because it is a plain integer; the text comparison then
            // runs only for the few types that share it.
            if (type->GetNameHash() == hash && platform::EqualsNoCase(type->GetInternalName(), name)) {
                found = type;
                break;
            }
        }
    }
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}

// There is no name to check against here: if two names share the hash, the table's entry is
// returned. Where the name is known, FindUnitTypeByName is the exact look-up.
CUnitType* FindUnitTypeByNameHash(int32_t nameHash)
{
    std::lock_guard hold(GetUnitTypeLock());
    CRefDefList<CUnitType>& registry = GetUnitTypeRegistry();
    CUnitType* found = GetUnitTypeNameTable().Find(registry.Items(), registry.GetGeneration(), nameHash);
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}

const char* GetUnitTypeDisplayNameByName(const char* name)
{
    CUnitType* type = FindUnitTypeByName(name);
    if (type == nullptr) {
        return "";
    }
    // The registry keeps the type alive; the text is borrowed from it.
    const char* displayName = type->GetDisplayName().c_str();
    type->Release();
    return displayName;
}

CUnitType* FindUnitTypeByChampionID(uint32_t championID)
{
    return FindFirst([championID](const CUnitType* type) { return type->GetChampionID() == championID; });
}

CUnitType* FindUnitTypeBySerial(int32_t serial)
{
    return FindFirst([serial](const CUnitType* type) { return type->GetSequenceNumber() == serial; });
}

// The name is compared with the class name or, where that is empty, with the display name, and
// case matters. A type with the right race is returned at once. Otherwise, if allowed, the last
// type in the list with the right name is returned, whatever its race.
CUnitType* FindUnitTypeByClassAndRace(const char* name, const char* race, int32_t allowNameOnly)
{
    if (name == nullptr || race == nullptr) {
        return nullptr;
    }
    std::lock_guard hold(GetUnitTypeLock());
    CUnitType* nameOnly = nullptr;
    for (CUnitType* type : GetUnitTypeRegistry().Items()) {
        const std::string& key = !type->GetClassName().empty() ? type->GetClassName() : type->GetDisplayName();
        if (key != name) {
            continue;
        }
        if (type->GetRaceType() == race) {
            type->AddRef();
            return type;
        }
        // Borrowed for now; the lock held through the whole search keeps the pointer valid until
        // the reference is added below.
        nameOnly = type;
    }
    if (allowNameOnly == 0 || nameOnly == nullptr) {
        return nullptr;
    }
    nameOnly->AddRef();
    return nameOnly;
}

int32_t GetUnitTypeCount()
{
    return int32_t(GetUnitTypeRegistry().GetCount());
}

CUnitType* GetUnitTypeByIndex(int32_t index)
{
    return GetUnitTypeRegistry().GetAt(index);
}

uint32_t GetHighestChampionID()
{
    return g_HighestChampionID.load();
}

void RaiseHighestChampionID(uint32_t championID)
{
    uint32_t current = g_HighestChampionID.load();
    // A failed exchange reloads current, so the loop tests again against the newer value. With 7
    // stored and two threads bringing 9 and 8, the thread with 8 stops once it sees 9. The number
    // thus never goes down here.
    while (championID > current && !g_HighestChampionID.compare_exchange_weak(current, championID)) {
    }
}

int32_t TakeNextUnitTypeSerial()
{
    // Returns the value before the step, so the first serial after ReleaseAllUnitTypes is 0.
    return g_CreationCounter.fetch_add(1);
}

int32_t CountSovereignUnitTypes(int32_t includeUserDesigned)
{
    std::lock_guard hold(GetUnitTypeLock());
    const auto& items = GetUnitTypeRegistry().Items();
    return int32_t(std::count_if(items.begin(), items.end(), [includeUserDesigned](const CUnitType* type) {
        // Hidden sovereigns are counted too, so the count can exceed what
        // CollectSovereignUnitTypes returns when it leaves them out.
        return IsOfferedSovereign(type, includeUserDesigned, 1);
    }));
}

// Draws with equal chances, and sovereigns designed by users take part as well. Returns null when
// none qualifies.
CUnitType* PickRandomSovereignUnitType(int32_t includeHidden)
{
    std::lock_guard hold(GetUnitTypeLock());
    std::vector<CUnitType*> candidates;
    for (CUnitType* type : GetUnitTypeRegistry().Items()) {
        if (type->IsSovereign() != 0 && (includeHidden != 0 || type->GetHideInSetupLists() == 0)) {
            // The candidates are borrowed and stay valid because the lock is held until the
            // return; only the picked one gets a reference.
            candidates.push_back(type);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    CUnitType* picked = candidates[size_t(platform::CrtRand()) % candidates.size()];
    picked->AddRef();
    return picked;
}

// A null excluded leaves nobody out, since the list is compared by pointer.
void CollectSovereignUnitTypes(std::vector<CUnitType*>& out, int32_t includeUserDesigned, int32_t includeHidden,
                               const CUnitType* excluded)
{
    CollectIf(out, [=](const CUnitType* type) {
        return type != excluded && IsOfferedSovereign(type, includeUserDesigned, includeHidden);
    });
}

// Returns 0 when no type both can spawn as an NPC and has a rating.
uint32_t GetHighestNPCSpawnRating()
{
    std::lock_guard hold(GetUnitTypeLock());
    uint32_t highest = 0;
    for (const CUnitType* type : GetUnitTypeRegistry().Items()) {
        // -1 is "no rating": read unsigned it would beat every real one.
        if (type->GetNPCSpawnLikelihood() != 0 && type->GetSpawnRating() >= 0) {
            highest = std::max(highest, uint32_t(type->GetSpawnRating()));
        }
    }
    return highest;
}

void SetNPCSpawnedForAllUnitTypes(int32_t value)
{
    std::lock_guard hold(GetUnitTypeLock());
    for (CUnitType* type : GetUnitTypeRegistry().Items()) {
        type->SetNPCSpawned(value);
    }
}

// A rating or allegiance of -1 and a null or empty race each mean "any". outTotal gets the sum of
// the likelihoods of the types added by this call: two types with 3 and 5 give 8. Types that were
// already in out are not part of it.
void CollectNPCSpawnUnitTypes(std::vector<CUnitType*>& out, int32_t* outTotal, int32_t spawnRating,
                              int32_t allegianceIndex, const char* race, int32_t skipSpawned)
{
    const std::string raceText = race != nullptr ? race : "";
    int32_t total = 0;
    CollectIf(out, [&](const CUnitType* type) {
        const bool passes = type->GetNPCSpawnLikelihood() != 0 &&
                            (skipSpawned == 0 || type->IsNPCSpawned() == 0) &&
                            (spawnRating == -1 || type->GetSpawnRating() == spawnRating) &&
                            (allegianceIndex == -1 || type->GetAllegianceIndex() == allegianceIndex) &&
                            (raceText.empty() || platform::EqualsNoCase(type->GetRaceType(), raceText));
        if (passes) {
            total += type->GetNPCSpawnLikelihood();
        }
        return passes;
    });
    if (outTotal != nullptr) {
        *outTotal = total;
    }
}

void CollectMonsterUnitTypes(std::vector<CUnitType*>& out)
{
    CollectIf(out, [](const CUnitType* type) {
        // Read as unsigned, a rating of -1 becomes 4294967295 and fails the upper limit, so
        // unrated types drop out along with those rated 0. Ratings from 1 to 20 pass.
        const uint32_t rating = uint32_t(type->GetSpawnRating());
        return type->GetNPCSpawnLikelihood() == 0 && rating >= 1 && rating <= 20;
    });
}

// Gives back the references of the finders above and empties the list, so a second call on it does
// no harm.
void ReleaseUnitTypes(std::vector<CUnitType*>& types)
{
    for (CUnitType* type : types) {
        if (type != nullptr) {
            type->Release();
        }
    }
    types.clear();
}

// A type that is not in the list is left alone, without a release, so a repeated call cannot drop
// a reference the registry no longer has.
void RemoveUnitType(CUnitType* type)
{
    std::lock_guard hold(GetUnitTypeLock());
    std::vector<CUnitType*>& items = GetUnitTypeRegistry().Items();
    const auto found = std::find(items.begin(), items.end(), type);
    if (found == items.end()) {
        return;
    }
    items.erase(found);
    // The name table holds plain pointers. It is reset before the release below, while the lock is
    // held, so that no look-up can return a type that is gone.
    GetUnitTypeRegistry().NoteItemsChanged();
    GetUnitTypeNameTable().Reset();
    // Player designs are held by their units; the registry's reference goes.
    type->SetKeepAlive(0);
    type->Release();
}

void NoteUnitTypeDeletionPending()
{
    g_DeletionPending = true;
}

bool IsUnitTypeDeletionPending()
{
    return g_DeletionPending.load();
}

// Removes the types marked for deletion, except those isInUse still claims. An empty isInUse
// claims none. It is called with the registry locked.
void PurgeDeletedUnitTypes(const std::function<bool(const CUnitType&)>& isInUse)
{
    // The flag is cleared before the list is read, so a mark noted while the purge runs sets it
    // again and is not lost.
    if (!g_DeletionPending.exchange(false)) {
        return;
    }
    std::vector<CUnitType*> removed;
    bool stillPending = false;
    {
        std::lock_guard hold(GetUnitTypeLock());
        std::vector<CUnitType*>& items = GetUnitTypeRegistry().Items();
        auto kept = std::remove_if(items.begin(), items.end(), [&](CUnitType* type) {
            if (type->GetPendingDeletion() == 0) {
                return false;
            }
            if (isInUse && isInUse(*type)) {
                stillPending = true;
                return false;
            }
            // std::remove_if tests each item once, so each type lands here once. The list's
            // reference passes to this vector, and the places left at the end of items hold
            // nothing to release.
            removed.push_back(type);
            return true;
        });
        items.erase(kept, items.end());
        if (!removed.empty()) {
            GetUnitTypeRegistry().NoteItemsChanged();
            GetUnitTypeNameTable().Reset();
        }
    }
    if (stillPending) {
        // Tried again at the next end of turn, not only after a new mark.
        g_DeletionPending = true;
    }
    // Released after the lock is gone, so the destruction of a type does not hold up threads that
    // read the registry.
    for (CUnitType* type : removed) {
        type->SetKeepAlive(0);
        type->Release();
    }
}

// Adds to each technology a bonus entry for the unit types it unlocks. Types meant only for the AI
// are left out, and unknown technologies are skipped. Both the unit types and the technologies
// must be loaded before this pass.
void LinkUnitTypesToTechs()
{
    std::lock_guard hold(GetUnitTypeLock());
    for (CUnitType* type : GetUnitTypeRegistry().Items()) {
        if (type->IsAIOnlyUnit() != 0) {
            continue;
        }
        for (const CPrereqType* prereq : type->GetPrereqs()) {
            if (prereq == nullptr || prereq->GetKind() != CPrereqType::KIND_TECH) {
                continue;
            }
            SmartPtr<CTechData> tech;
            tech.Attach(FindTechData(prereq->GetAttribute().c_str()));
            if (!tech) {
                continue;
            }
            // A technology may already list this type, from its own data or an earlier run of this
            // pass. The check keeps the entry single, so the pass can be repeated.
            bool shown = false;
            for (int32_t i = 0; i < tech->GetTechBonusCount() && !shown; ++i) {
                const auto* unlock = dynamic_cast<const CUnitTypePrereqTechBonus*>(tech->PeekTechBonus(i));
                shown = unlock != nullptr && platform::EqualsNoCase(unlock->GetUnitTypeName(), type->GetInternalName());
            }
            if (shown) {
                continue;
            }
            CTechBonus* bonus = new (std::nothrow) CUnitTypePrereqTechBonus(*type, prereq);
            if (bonus == nullptr) {
                EchoDebugMessage("ERROR: LinkUnitTypesToTechs: out of memory for the unlock of '%s'",
                                 type->GetInternalName());
                return;
            }
            tech->AddTechBonus(bonus);
        }
    }
}

// Writes the serial counter, the number of types and then the types themselves; LoadAllUnitTypes
// reads in the same order, so the two must change together.
void SaveAllUnitTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    archive->WriteInt32(g_CreationCounter.load());
    // Held from the count to the last record, so the number written matches the records that
    // follow.
    std::lock_guard hold(GetUnitTypeLock());
    archive->WriteInt32(int32_t(GetUnitTypeRegistry().Items().size()));
    for (CUnitType* type : GetUnitTypeRegistry().Items()) {
        type->Save(archive);
    }
}

int LoadAllUnitTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::lock_guard hold(GetUnitTypeLock());
    const int32_t counter = archive->ReadInt32();
    // Remembers where the new records start: on failure only those are destroyed and the types
    // already registered stay.
    const size_t before = GetUnitTypeRegistry().Items().size();
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    // Setting the error here keeps the loop below from running at all, so an excessive count
    // creates no types.
    if (count > MAX_UNIT_TYPE_RECORDS) {
        archive->SetError("too many unit type records");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CUnitType* type = new (std::nothrow) CUnitType();
        if (type == nullptr) {
            archive->SetError("out of memory while loading unit types");
            break;
        }
        // Appended before it is read, so the clean-up on failure also covers a type that was only
        // partly loaded.
        GetUnitTypeRegistry().Append(type);
        if (type->Load(archive) == 0) {
            archive->SetError("a unit type could not be read");
            break;
        }
        // Raises the highest champion ID to cover the loaded types; it is not stored in the block
        // itself.
        RaiseHighestChampionID(type->GetChampionID());
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: UnitType: the unit type block could not be read");
        GetUnitTypeRegistry().DestroyFrom(before);
        return 0;
    }
    // The types read keep their stored serial numbers, so the counter is the
    // stored one, not what their construction advanced it to.
    g_CreationCounter = counter;
    return 1;
}

void ReleaseAllUnitTypes()
{
    g_HighestChampionID = 0;
    g_CreationCounter = 0;
    GetUnitTypeRegistry().DestroyAll();
}

// Resets the types in place; unlike ReleaseAllUnitTypes it keeps the objects and their number, so
// held pointers stay valid.
void ResetAllUnitTypes()
{
    std::lock_guard hold(GetUnitTypeLock());
    for (CUnitType* type : GetUnitTypeRegistry().Items()) {
        type->ResetToDefaults();
    }
}

void EndLoadAllUnitTypes()
{
    CRefDefList<CUnitType>& registry = GetUnitTypeRegistry();
    std::lock_guard hold(registry.GetLock());
    // In list order, as in a serial finish: which types get an item at its
    // world limit must not hang on the threads' timing.
    for (CUnitType* type : registry.Items()) {
        type->ResolveAutoCreateEquipmentNames();
    }
    // Comes after the loop above because the names must be settled one after another before the
    // work is shared out over several threads.
    registry.EndLoadAll();
}

std::unique_ptr<IDataDefTypeList> CreateUnitTypeDefList()
{
    // The registry's view of the unit types: the clear pass resets every
    // type, the destroy pass deletes them, the end-of-load main pass
    // resolves them.
    static const SRegistryDefCalls calls = {
        [](const char* name) -> CDataDefObject* { return FindOrCreateUnitType(name); },
        SaveAllUnitTypes,
        LoadAllUnitTypes,
        ResetAllUnitTypes,
        ReleaseAllUnitTypes,
        EndLoadAllUnitTypes,
    };
    return std::make_unique<CUnitTypeDefList>(GetUnitTypeRegistry(), calls);
}
