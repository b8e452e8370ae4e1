/*
 * Keeps the goodie-hut types in one process-wide list and picks random ones from it for the map.
 * Types enter through FindOrCreateGoodieHutType or LoadAllGoodieHutTypes, but the terrain choices
 * see them only once EndLoadGoodieHutTypes has filed them by preferred terrain. The choosing
 * functions roll for each candidate and keep the highest, while the Collect functions append all
 * matches. CGoodieHutTypeDefList forwards the registry's calls here and keeps the filing in step
 * when the contents are replaced. Code that needs both locks takes the list's first.
 */
#include "game/Defs/GoodieHutTypeList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SpinningRecursiveMutex.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <map>
#include <new>

namespace
{
CRefDefList<CGoodieHutType>& GetGoodieHutList()
{
    // Never destroyed: definitions may be released by other objects'
    // destructors at exit, after a static list would be gone.
    static auto* list = new CRefDefList<CGoodieHutType>("DeleteAllGoodieHutTypes");
    return *list;
}

// Terrain index (-1: unrestricted) to the types filed there, one reference
// each; guarded by its own lock, always taken after the list's.
struct SGoodieHutFiling
{
    CSpinningRecursiveMutex lock;
    std::map<int32_t, std::vector<CGoodieHutType*>> byTerrain;
};

// Never destroyed either, so a call late at exit still finds the lock and the map.
SGoodieHutFiling& GetGoodieHutFiling()
{
    static auto* filing = new SGoodieHutFiling();
    return *filing;
}

void ReleaseGoodieHutFiling()
{
    SGoodieHutFiling& filing = GetGoodieHutFiling();
    std::map<int32_t, std::vector<CGoodieHutType*>> held;
    {
        std::lock_guard hold(filing.lock);
        // The map is swapped out under the lock and released after it, so a destructor started by
        // Release never runs while this function holds the filing's lock. Other threads see the
        // filing either full or empty, not half released.
        held.swap(filing.byTerrain);
    }
    for (auto& entry : held) {
        for (CGoodieHutType* type : entry.second) {
            type->Release();
        }
    }
}

// Files one type, with a reference for each entry, by its preferred terrains. Preferred indexes
// {3, -1, 7} file it under 3 and 7 and skip the -1; an empty list or {-1} files it under -1,
// provided no terrain restriction is set. It does not look for an earlier entry, so the filing
// must be emptied before the whole list is filed again. Both callers already hold the list's lock,
// which keeps the lock order.
void FileGoodieHutType(CGoodieHutType* type)
{
    SGoodieHutFiling& filing = GetGoodieHutFiling();
    std::lock_guard hold(filing.lock);
    const std::vector<int32_t>& preferred = type->GetPreferredTerrainIndexes();
    const bool anyPreferred =
        std::any_of(preferred.begin(), preferred.end(), [](int32_t terrain) { return terrain != -1; });
    if (!anyPreferred) {
        // Barred terrains without a preferred one leave the type out of
        // every terrain's choice; only the whole-list choice meets it.
        if (type->HasNoTerrainRestriction()) {
            type->AddRef();
            filing.byTerrain[-1].push_back(type);
        }
        return;
    }
    for (int32_t terrain : preferred) {
        if (terrain != -1) {
            type->AddRef();
            filing.byTerrain[terrain].push_back(type);
        }
    }
}

// KIND_ANY lifts only the test of the guard kind; a type that is not available in the game fails
// whatever the kind.
bool IsGoodieHutOfKindInGame(const CGoodieHutType& type, int32_t kind)
{
    return (kind == CGoodieHutType::KIND_ANY || kind == type.GetGuardKind()) && type.IsAvailableInGame();
}

// The weighted roll of ChooseGoodieHutType over the candidates in order.
class CGoodieHutRoll
{
public:
    CGoodieHutRoll(int32_t spawnRating, int32_t kind) : m_SpawnRating(spawnRating), m_Kind(kind) {}

    void Offer(CGoodieHutType* type)
    {
        if (type == nullptr || !IsGoodieHutOfKindInGame(*type, m_Kind)) {
            return;
        }
        const uint32_t rating = uint32_t(type->GetSpawnRating());
        // Compared unsigned, so a type whose own rating is -1 becomes 4294967295 and is passed
        // over for every limit except -1, which skips the test.
        if (m_SpawnRating != -1 && rating > uint32_t(m_SpawnRating)) {
            return;
        }
        // With Rarity 10 and a limit of 3, a type rated 3 gets weight 20 and rolls 0 to 19, one
        // rated 2 gets weight 5 and rolls 0 to 4, and one rated 4 has already been turned away.
        // Without a limit the weight stays 10.
        uint32_t weight = uint32_t(TruncateToInt32(double(type->GetRarity())));
        if (m_SpawnRating != -1) {
            if (rating < uint32_t(m_SpawnRating)) {
                weight >>= 1;
            } else {
                weight <<= 1;
            }
        }
        // A weight of 0, such as Rarity 1 halved, would divide by zero in the remainder, so it
        // counts as a roll of 0. Such a type can still win when it is offered first and no later
        // one rolls above 0.
        const uint32_t roll = weight == 0 ? 0 : uint32_t(platform::CrtRand()) % weight;
        // The null test lets the first candidate in even with a roll of 0. On a tie the earlier
        // one stays: rolls of 4, 4 and 7 choose the first, keep it, then move to the third.
        if (m_Chosen == nullptr || roll > m_BestRoll) {
            m_Chosen = type;
            m_BestRoll = roll;
        }
    }

    CGoodieHutType* TakeChosen() const
    {
        if (m_Chosen != nullptr) {
            m_Chosen->AddRef();
        }
        return m_Chosen;
    }

private:
    int32_t m_SpawnRating;
    int32_t m_Kind;
    CGoodieHutType* m_Chosen = nullptr;
    uint32_t m_BestRoll = 0;
};

// Runs the test under the list's lock and adds the reference before letting go of it, so the type
// cannot be dropped from the list and destroyed in between.
template <class Test>
CGoodieHutType* FindFirstGoodieHutType(Test test)
{
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    std::lock_guard hold(list.GetLock());
    for (CGoodieHutType* type : list.Items()) {
        if (test(*type)) {
            type->AddRef();
            return type;
        }
    }
    return nullptr;
}

class CGoodieHutTypeDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return FindOrCreateGoodieHutType(name); }
    int SaveAll(CSaveArchive& archive) override { return SaveAllGoodieHutTypes(archive); }
    int LoadAll(CSaveArchive& archive) override { return LoadAllGoodieHutTypes(archive); }
    void ClearPass() override { ResetGoodieHutTypes(); }
    void DestroyPass() override { DeleteAllGoodieHutTypes(); }
    int FinishLoading(EDataDefFinishPass pass) override
    {
        // The other passes have nothing to do for this type and report success.
        if (pass == DATADEF_FINISH_MAIN) {
            EndLoadGoodieHutTypes();
        }
        return 1;
    }
    // The filing's references go first: the list destroys what it sets
    // aside or drops.
    void BeginReplace() override
    {
        ReleaseGoodieHutFiling();
        GetGoodieHutList().BeginReplace();
    }
    void CommitReplace() override { GetGoodieHutList().CommitReplace(); }
    // Undoes a load after BeginReplace. The filing may already hold types made by that load, so it
    // is emptied before the list destroys them; the types put back lost their entries in
    // BeginReplace and are filed again here.
    void RollbackReplace() override
    {
        ReleaseGoodieHutFiling();
        GetGoodieHutList().RollbackReplace();
        CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
        std::lock_guard hold(list.GetLock());
        for (CGoodieHutType* type : list.Items()) {
            FileGoodieHutType(type);
        }
    }
    size_t GetCount() const override { return GetGoodieHutList().GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
        std::lock_guard hold(list.GetLock());
        // Adds no references, unlike the Collect functions below.
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }
};
} // namespace

CGoodieHutType* FindGoodieHutType(const char* name)
{
    return GetGoodieHutList().FindByExactName(name);
}

CGoodieHutType* FindGoodieHutTypeByNameHash(int32_t nameHash)
{
    return GetGoodieHutList().FindByNameHash(nameHash);
}

CGoodieHutType* GetGoodieHutTypeByIndex(int32_t index)
{
    return GetGoodieHutList().GetAt(index);
}

int32_t GetGoodieHutTypeCount()
{
    return int32_t(GetGoodieHutList().GetCount());
}

CGoodieHutType* FindOrCreateGoodieHutType(const char* name)
{
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    // Held over both the search and the append, so two loading threads asking for the same name
    // cannot each create it. FindGoodieHutType takes the same lock again, which works because it
    // is recursive.
    std::lock_guard hold(list.GetLock());
    // A null or empty name skips the search, so each such call lists a new type.
    if (name != nullptr && name[0] != '\0') {
        if (CGoodieHutType* found = FindGoodieHutType(name)) {
            found->ClearChildLists();
            return found;
        }
    }
    CGoodieHutType* type = new (std::nothrow) CGoodieHutType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: FindOrCreateGoodieHutType: out of memory for '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    type->SetInternalName(name, 0);
    list.Append(type);
    // This reference is the caller's, apart from the one the list holds.
    type->AddRef();
    return type;
}

int SaveAllGoodieHutTypes(CSaveArchive& archive)
{
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    std::lock_guard hold(list.GetLock());
    archive.WriteInt32(int32_t(list.Items().size()));
    for (CGoodieHutType* type : list.Items()) {
        if (type->Save(&archive) == 0) {
            return 0;
        }
    }
    return archive.HasError() ? 0 : 1;
}

int LoadAllGoodieHutTypes(CSaveArchive& archive)
{
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    std::lock_guard hold(list.GetLock());
    // Marks where the block's types begin. With 5 types listed and the second record of the block
    // failing, DestroyFrom(5) drops the two just appended and leaves the first 5 alone.
    const size_t before = list.Items().size();
    // A record is far larger; the floor only stops hostile counts.
    const uint32_t count = archive.ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive.HasError(); ++i) {
        CGoodieHutType* type = new (std::nothrow) CGoodieHutType();
        if (type == nullptr) {
            archive.SetError("out of memory while loading goodie-hut types");
            break;
        }
        // Listed before it is read, so that a type whose record fails is removed by the same
        // DestroyFrom as the rest.
        list.Append(type);
        if (type->Load(&archive) == 0) {
            // Setting the error also ends the loop, through its condition.
            archive.SetError("a goodie-hut type could not be read");
        }
    }
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: LoadAllGoodieHutTypes: the definition block could not be read");
        list.DestroyFrom(before);
        return 0;
    }
    return 1;
}

void EndLoadGoodieHutTypes()
{
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    std::lock_guard hold(list.GetLock());
    // Starting from an empty filing keeps a repeated end-of-load pass from entering types twice,
    // which would give them extra rolls.
    ReleaseGoodieHutFiling();
    for (CGoodieHutType* type : list.Items()) {
        // The fix-up comes first so that the filing uses the terrain indexes as it leaves them.
        type->OnEndLoadData();
        FileGoodieHutType(type);
    }
}

void ResetGoodieHutTypes()
{
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    std::lock_guard hold(list.GetLock());
    // Every filed type is also listed, so resetting the list covers both.
    for (CGoodieHutType* type : list.Items()) {
        type->Reset();
    }
}

void DeleteAllGoodieHutTypes()
{
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    std::lock_guard hold(list.GetLock());
    // The filing's references must be gone before DestroyAll, or filed types would still count as
    // held and be logged as leaked.
    ReleaseGoodieHutFiling();
    list.DestroyAll();
}

CGoodieHutType* ChooseGoodieHutType(int32_t spawnRating, int32_t terrainIndex, int32_t kind)
{
    if (terrainIndex != -1) {
        return ChooseGoodieHutTypeForTerrain(spawnRating, terrainIndex, kind);
    }
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    std::lock_guard hold(list.GetLock());
    CGoodieHutRoll roll(spawnRating, kind);
    for (CGoodieHutType* type : list.Items()) {
        roll.Offer(type);
    }
    return roll.TakeChosen();
}

CGoodieHutType* ChooseGoodieHutTypeForTerrain(int32_t spawnRating, int32_t terrainIndex, int32_t kind)
{
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    std::lock_guard holdList(list.GetLock());
    SGoodieHutFiling& filing = GetGoodieHutFiling();
    std::lock_guard holdFiling(filing.lock);
    CGoodieHutRoll roll(spawnRating, kind);
    // The terrain's own types are offered before the unrestricted ones, so they win ties. Both
    // groups share one roll and compete on equal terms.
    for (int32_t key : {terrainIndex, -1}) {
        const auto filed = filing.byTerrain.find(key);
        if (filed == filing.byTerrain.end()) {
            continue;
        }
        for (CGoodieHutType* type : filed->second) {
            roll.Offer(type);
        }
        // For terrain -1 both keys are the same, and a second round would offer each type again. A
        // direct call with -1 thus draws from the unrestricted types only, not from the whole
        // list.
        if (terrainIndex == -1) {
            break;
        }
    }
    return roll.TakeChosen();
}

CGoodieHutType* ChooseStartingGoodieHutType(int32_t kind, const std::vector<CGoodieHutType*>& used)
{
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    std::lock_guard hold(list.GetLock());
    CGoodieHutType* chosen = nullptr;
    uint32_t best = 0;
    for (CGoodieHutType* type : list.Items()) {
        if (!IsGoodieHutOfKindInGame(*type, kind) || type->IsStartingPointObject() == 0 ||
            std::find(used.begin(), used.end(), type) != used.end()) {
            continue;
        }
        // Adding 100 flattens the differences: Rarity 0 rolls 0 to 99 and Rarity 50 rolls 0 to
        // 149, so even a type of Rarity 0 has a real chance. Spawn ratings play no part.
        const uint32_t weight = uint32_t(TruncateToInt32(double(type->GetRarity()) + 100.0));
        const uint32_t roll = weight == 0 ? 0 : uint32_t(platform::CrtRand()) % weight;
        if (chosen == nullptr || roll > best) {
            chosen = type;
            best = roll;
        }
    }
    if (chosen != nullptr) {
        chosen->AddRef();
    }
    return chosen;
}

void CollectGoodieHutTypesOfKind(std::vector<CGoodieHutType*>& out, int32_t kind)
{
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    std::lock_guard hold(list.GetLock());
    for (CGoodieHutType* type : list.Items()) {
        // KIND_ANY is no wildcard here; it is compared like any other value.
        if (type->GetGuardKind() == kind && type->IsAvailableInGame()) {
            type->AddRef();
            out.push_back(type);
        }
    }
}

int32_t CollectGoodieHutTypesForTerrain(int32_t terrainIndex, std::vector<CGoodieHutType*>& out, int32_t kind)
{
    if (terrainIndex == -1) {
        return 0;
    }
    CRefDefList<CGoodieHutType>& list = GetGoodieHutList();
    std::lock_guard holdList(list.GetLock());
    SGoodieHutFiling& filing = GetGoodieHutFiling();
    std::lock_guard holdFiling(filing.lock);
    for (int32_t key : {terrainIndex, -1}) {
        const auto filed = filing.byTerrain.find(key);
        if (filed == filing.byTerrain.end()) {
            continue;
        }
        for (CGoodieHutType* type : filed->second) {
            if (IsGoodieHutOfKindInGame(*type, kind)) {
                type->AddRef();
                out.push_back(type);
            }
        }
    }
    // Counts what out held before the call too: 2 earlier entries and 3 matches return 5.
    return int32_t(out.size());
}

CGoodieHutType* FindGoodieHutTypeForNPCChampion(int32_t spawnRating, int32_t allegiance)
{
    // Nothing is rolled, so the order of the list decides between several matches.
    return FindFirstGoodieHutType([spawnRating, allegiance](const CGoodieHutType& type) {
        return type.IsAvailableInGame() && type.HasNPCChampionEncounter(spawnRating, allegiance);
    });
}

std::unique_ptr<IDataDefTypeList> CreateGoodieHutTypeDefList()
{
    return std::make_unique<CGoodieHutTypeDefList>();
}
