/*
 * Holds the one global list of terrain types behind a recursive lock and answers lookups by name,
 * terrain index, list position, category and object kind. Types arrive one by one through
 * FindOrCreateTerrainType or as a block from an archive; FinishTerrainTypeLoading must follow,
 * since it sizes the placement table and resolves the border rules between types. The list owns
 * one reference on each type, and functions that return a type add another for the caller to
 * release. A replace sets the old contents aside until it is committed or rolled back.
 */
#include "game/Defs/Terrain/TerrainTypeList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SpinningRecursiveMutex.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DefNameTable.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/MapGen/MapGenerator.h"
#include "game/World/World.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <unordered_map>

namespace
{
struct STerrainTypeList
{
    // Recursive: a type's end-of-load step reads the list while the list's
    // finish pass walks it.
    CSpinningRecursiveMutex m_Lock;
    std::vector<CTerrainType*> m_Types;       // one reference each, kept alive
    std::vector<CTerrainType*> m_SetAside;    // the previous contents during a replace
    // The value m_NextIndex had for the set-aside types, put back together with them by a
    // rollback.
    int32_t m_SetAsideNextIndex = 0;
    // The terrain index the next created type gets. The finish pass restarts it at 0 and the
    // types' end-of-load steps raise it again.
    int32_t m_NextIndex = 0;
    // Sized by the finish pass to the number of types. Before that pass it has no slots for new
    // types, so reads give -1 and writes are ignored.
    std::vector<int32_t> m_PlacementOrder;    // by terrain index
    // Advanced whenever m_Types loses or swaps entries, for m_Names.
    uint64_t m_Generation = 0;
    CDefNameTable<CTerrainType> m_Names;
    // The list positions of each category's types, in list order: every
    // resource's placement rules ask for their categories' members, and a
    // walk of the whole list per question grew with resources times
    // terrains. Built again when the list or any type's category changed.
    std::unordered_map<int32_t, std::vector<int32_t>> m_PositionsByCategory;
    // Starts at a value m_Generation does not have, so the first category query builds the table
    // even for an unchanged list.
    uint64_t m_CategoryGeneration = UINT64_MAX;
    size_t m_CategoryTypeCount = 0;
    uint64_t m_CategoryChanges = UINT64_MAX;
};

// Advanced by NoteTerrainCategoryChanged, from any loading thread.
std::atomic<uint64_t> g_CategoryChanges{0};

// The local static is constructed on first use, and the language makes that happen once even when
// several loading threads arrive together.
STerrainTypeList& GetTerrainTypeStore()
{
    static STerrainTypeList list;
    return list;
}

// The list's reference goes; a type someone still holds is destroyed all
// the same (its destructor warns), as unloading all definitions requires.
// So is a type someone released once too often: its count is already 0, so
// the release would free nothing and the type with all its children would
// outlive the list that owns it.
void DestroyType(CTerrainType* type)
{
    type->SetKeepAlive(0);
    if (type->GetRefCount() <= 0) {
        EchoDebugMessage("WARNING: Terrain Type: %s was released more often than it was held",
                         type->GetInternalName());
        delete type;
        return;
    }
    // With one other holder the count goes from 2 to 1, Release reports a nonzero rest, and the
    // delete ends the type anyway. That holder's pointer is invalid from then on.
    if (type->Release() != 0) {
        delete type;
    }
}

void DestroyTypes(std::vector<CTerrainType*>& types)
{
    for (CTerrainType* type : types) {
        DestroyType(type);
    }
    types.clear();
}

// Every tile of the world's maps holds a pointer to its terrain type:
// destroying the types under them leaves the tiles dangling. A world whose
// maps are released (CWorld::Clear) holds none.
bool IsUnloadRefused(const char* operation)
{
    const CWorld* world = GetWorld();
    // One existing map is enough to refuse. The callers ask only when the list has entries, so
    // clearing an empty list succeeds even while a world exists.
    if (world == nullptr || (world->MapData == nullptr && world->TacticalMapData == nullptr)) {
        return false;
    }
    EchoDebugMessage("ERROR: %s: refused while a world exists; the terrain types stay loaded", operation);
    return true;
}

// Callers use this while they hold the list's lock, so no other thread can unlist and destroy the
// type between finding it and counting the new reference.
CTerrainType* AddRefAndReturn(CTerrainType* type)
{
    if (type != nullptr) {
        type->AddRef();
    }
    return type;
}

// Adapter that lets code knowing only IDataDefTypeList drive this list. It has no data of its own;
// its methods lock and change the global store.
class CTerrainTypeDefList : public IDataDefTypeList
{
public:
    CDataDefObject* Obtain(const char* name) override { return FindOrCreateTerrainType(name); }

    int SaveAll(CSaveArchive& archive) override
    {
        SaveTerrainTypes(&archive);
        return 1;
    }

    // Takes the variant that leaves half-read types listed, because here the cleanup belongs to
    // RollbackReplace rather than to the load itself.
    int LoadAll(CSaveArchive& archive) override { return LoadTypesKeepingPartial(&archive); }

    void ClearPass() override { ClearAllTerrainTypeChildren(); }
    void DestroyPass() override { ClearTerrainTypes(); }

    int FinishLoading(EDataDefFinishPass pass) override
    {
        // The work is done in the main pass alone; another pass has nothing to do here and reports
        // success.
        if (pass != DATADEF_FINISH_MAIN) {
            return 1;
        }
        // Turns a failure count into a success flag: 0 failures give 1, 3 failures give 0.
        return FinishTerrainTypeLoading() == 0 ? 1 : 0;
    }

    void BeginReplace() override
    {
        STerrainTypeList& list = GetTerrainTypeStore();
        std::lock_guard hold(list.m_Lock);
        // Types left from an earlier replace that was neither committed nor rolled back go first.
        // This also empties the vector, so the swap below leaves m_Types empty for the new
        // contents.
        DestroyTypes(list.m_SetAside);
        list.m_SetAside.swap(list.m_Types);
        ++list.m_Generation;
        // With 40 types created in order, 40 is remembered here and the first type of the new set
        // gets index 0.
        list.m_SetAsideNextIndex = list.m_NextIndex;
        list.m_NextIndex = 0;
    }

    void CommitReplace() override
    {
        STerrainTypeList& list = GetTerrainTypeStore();
        std::lock_guard hold(list.m_Lock);
        // m_Types is not touched, so the generation stays and the lookup tables built for the new
        // contents remain valid.
        DestroyTypes(list.m_SetAside);
    }

    void RollbackReplace() override
    {
        STerrainTypeList& list = GetTerrainTypeStore();
        std::lock_guard hold(list.m_Lock);
        // The new types are destroyed and their vector emptied before the swap, so the old
        // contents return and m_SetAside ends up empty.
        DestroyTypes(list.m_Types);
        list.m_Types.swap(list.m_SetAside);
        // The generation moves forward again rather than back to its earlier value. Tables built
        // during the replace hold the number in between and would otherwise be taken as matching
        // the restored list.
        ++list.m_Generation;
        list.m_NextIndex = list.m_SetAsideNextIndex;
    }

    size_t GetCount() const override { return size_t(GetTerrainTypeCount()); }

    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        STerrainTypeList& list = GetTerrainTypeStore();
        std::lock_guard hold(list.m_Lock);
        // The pointers are borrowed: no references are added, so they are good only while the list
        // keeps the types.
        out.insert(out.end(), list.m_Types.begin(), list.m_Types.end());
    }

    // Reads the block, leaving what was read in the list on failure for the
    // registry's rollback.
    static int LoadTypesKeepingPartial(CSaveArchive* archive)
    {
        STerrainTypeList& list = GetTerrainTypeStore();
        std::lock_guard hold(list.m_Lock);
        // A type record is far larger; the floor only stops hostile counts.
        const uint32_t count = archive->ReadCount(sizeof(int32_t));
        // The error state ends the loop as well as the count, so after one unreadable record no
        // further types are created from a stream whose position is no longer known.
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            CTerrainType* type = new (std::nothrow) CTerrainType();
            if (type == nullptr) {
                archive->SetError("CTerrainType: out of memory while loading terrain types");
                break;
            }
            type->SetKeepAlive(1);
            type->AddRef();
            // Listed before it is read, so a type that fails halfway already belongs to the list
            // and is destroyed with the rest of the partial block. No index is assigned here; the
            // type keeps the one stored in the archive.
            list.m_Types.push_back(type);
            if (type->Load(archive) == 0) {
                archive->SetError("CTerrainType: a terrain type could not be read");
            }
        }
        if (archive->HasError()) {
            EchoDebugMessage("ERROR: LoadTerrainTypes: the terrain type block could not be read");
            return 0;
        }
        return 1;
    }
};
} // namespace

CTerrainType* FindOrCreateTerrainType(const char* name)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    // Search and creation share one hold of the lock; otherwise two loading threads asking for the
    // same new name could each miss it and list it twice.
    std::lock_guard hold(list.m_Lock);
    if (CTerrainType* found = list.m_Names.FindName(list.m_Types, list.m_Generation, name)) {
        // A later element of the same name redefines the type in place: the
        // object and every pointer to it stay, its children are replaced.
        found->ClearChildren();
        return AddRefAndReturn(found);
    }
    CTerrainType* type = new (std::nothrow) CTerrainType();
    if (type == nullptr) {
        return nullptr;
    }
    type->SetKeepAlive(1);
    type->AddRef();
    list.m_Types.push_back(type);
    // The counter advances with each append, so in a list filled only this way the index equals
    // the position: the first type gets 0, the second 1. A redefined type above keeps the index it
    // had.
    type->SetTerrainIndex(list.m_NextIndex++);
    type->SetInternalName(name, 0);
    // The caller's reference comes on top of the list's own, so releasing it does not end the
    // type.
    return AddRefAndReturn(type);
}

int ClearAllTerrainTypeChildren()
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    if (!list.m_Types.empty() && IsUnloadRefused("ClearAllTerrainTypeChildren")) {
        return 0;
    }
    for (CTerrainType* type : list.m_Types) {
        type->ClearChildren();
    }
    return 1;
}

int ClearTerrainTypes()
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    if (!list.m_Types.empty() && IsUnloadRefused("ClearTerrainTypes")) {
        return 0;
    }
    DestroyTypes(list.m_Types);
    ++list.m_Generation;
    list.m_NextIndex = 0;
    // Orders belong to the indices of the destroyed types. Until the next finish pass
    // GetTerrainPlacementOrder answers -1.
    list.m_PlacementOrder.clear();
    return 1;
}

void SaveTerrainTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    // The count comes first because loading reads it to know how many records follow. Records go
    // out in list order, so positions survive a save and load.
    archive->WriteInt32(int32_t(list.m_Types.size()));
    for (CTerrainType* type : list.m_Types) {
        type->Save(archive);
    }
}

int LoadTerrainTypes(CSaveArchive* archive)
{
    if (archive == nullptr) {
        EchoDebugMessage("ERROR: LoadTerrainTypes: no archive");
        return 0;
    }
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    // Loading appends, so only entries from this position on belong to this call. With 5 types
    // listed and the third record unreadable, 3 types are taken out and destroyed and the first 5
    // stay.
    const size_t before = list.m_Types.size();
    if (CTerrainTypeDefList::LoadTypesKeepingPartial(archive) != 0) {
        return 1;
    }
    // Nothing half-read stays listed.
    std::vector<CTerrainType*> partial(list.m_Types.begin() + ptrdiff_t(before), list.m_Types.end());
    // The entries leave the list and the generation advances before the types are destroyed, so
    // neither the list nor a table trusted for the new generation refers to a deleted type.
    list.m_Types.resize(before);
    ++list.m_Generation;
    DestroyTypes(partial);
    return 0;
}

int FinishTerrainTypeLoading()
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    list.m_NextIndex = 0;
    // Must be sized before the types' steps run: SetTerrainPlacementOrder drops an index outside
    // the table, so the orders they record would be lost.
    list.m_PlacementOrder.assign(list.m_Types.size(), 0);
    // A copy: a type's end-of-load step must not see the list change.
    const std::vector<CTerrainType*> types = list.m_Types;
    const int failures = CallOnEndLoadDataForEach(types.begin(), types.end());
    // Comes after the whole loop because a rule can name a type listed later, whose own step must
    // have run too. It also runs when some steps failed; the failures are only counted for the
    // caller.
    CTerrainType::ResolveBorderRules(types);
    return failures;
}

CTerrainType* FindTerrainType(const char* name)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    if (list.m_Types.empty()) {
        return nullptr;
    }
    return AddRefAndReturn(list.m_Names.FindName(list.m_Types, list.m_Generation, name));
}

// Gives the type's terrain index, which after a binary load can differ from its list position;
// FindTerrainTypePosition gives the latter. The reference taken by the lookup is released before
// returning.
int32_t GetTerrainTypeIndexByName(const char* name)
{
    CTerrainType* type = FindTerrainType(name);
    if (type == nullptr) {
        return -1;
    }
    const int32_t index = type->GetTerrainIndex();
    type->Release();
    return index;
}

CTerrainType* FindTerrainTypeByIndex(int32_t terrainIndex)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    // Searches instead of indexing the vector, because indices stored in an archive need not match
    // positions. If two types carry the same index, the earlier one is returned.
    for (CTerrainType* type : list.m_Types) {
        if (type->GetTerrainIndex() == terrainIndex) {
            return AddRefAndReturn(type);
        }
    }
    return nullptr;
}

// The argument is a position in the list, from 0 to the count less one, not a terrain index;
// FindTerrainTypeByIndex takes the latter.
CTerrainType* GetTerrainTypeByIndex(int32_t position)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    if (position < 0 || position >= int32_t(list.m_Types.size())) {
        return nullptr;
    }
    return AddRefAndReturn(list.m_Types[position]);
}

namespace
{
// The position of the type listed under that name hash, or -1. Called under
// the list's lock.
int32_t FindTerrainTypePositionLocked(STerrainTypeList& list, const char* name)
{
    if (list.m_Types.empty() || name == nullptr) {
        return -1;
    }
    const CTerrainType* type = list.m_Names.FindName(list.m_Types, list.m_Generation, name);
    if (type == nullptr) {
        return -1;
    }
    // The terrain index is the position unless an image stored others.
    const int32_t index = type->GetTerrainIndex();
    // The pointer comparison proves the shortcut. A type at position 3 with stored index 7 fails
    // it, since slot 7 holds another type or does not exist, and the search below finds 3.
    if (index >= 0 && index < int32_t(list.m_Types.size()) && list.m_Types[size_t(index)] == type) {
        return index;
    }
    const auto found = std::find(list.m_Types.begin(), list.m_Types.end(), type);
    return int32_t(found - list.m_Types.begin());
}
} // namespace

int32_t FindTerrainTypePosition(const char* name)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    return FindTerrainTypePositionLocked(list, name);
}

void FindTerrainTypePositionsExact(const std::vector<std::string>& names, std::vector<int32_t>& positions)
{
    positions.clear();
    positions.reserve(names.size());
    STerrainTypeList& list = GetTerrainTypeStore();
    // One hold of the lock covers the whole batch, so all the positions refer to the same state of
    // the list.
    std::lock_guard hold(list.m_Lock);
    for (const std::string& name : names) {
        int32_t position = FindTerrainTypePositionLocked(list, name.c_str());
        // The hash folds letter case and may collide: only the exact name counts.
        if (position >= 0 && name != list.m_Types[size_t(position)]->GetInternalName()) {
            position = -1;
        }
        // One entry goes in for each name, -1 included, so positions[i] answers names[i]. With
        // "Swamp" listed, asking for "swamp" gives -1.
        positions.push_back(position);
    }
}

void CollectTerrainTypePositionsByCategory(int32_t category, std::vector<int32_t>& positions)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    // Read before the walk, not after. If another thread changes a category during the rebuild,
    // the counter passes this value and the next query builds again instead of trusting a mixed
    // table.
    const uint64_t changes = g_CategoryChanges.load();
    // Three marks are needed: the generation shows removals and swaps, the size shows appends,
    // which leave the generation alone, and the counter shows categories changed in place.
    if (list.m_CategoryGeneration != list.m_Generation || list.m_CategoryTypeCount != list.m_Types.size() ||
        list.m_CategoryChanges != changes) {
        list.m_PositionsByCategory.clear();
        for (size_t position = 0; position < list.m_Types.size(); ++position) {
            list.m_PositionsByCategory[list.m_Types[position]->GetCategory()].push_back(int32_t(position));
        }
        list.m_CategoryGeneration = list.m_Generation;
        list.m_CategoryTypeCount = list.m_Types.size();
        list.m_CategoryChanges = changes;
    }
    const auto found = list.m_PositionsByCategory.find(category);
    if (found != list.m_PositionsByCategory.end()) {
        // Appends without clearing, so a caller can gather several categories in one vector.
        // Within a category the positions rise in list order.
        positions.insert(positions.end(), found->second.begin(), found->second.end());
    }
}

// Has to be called after a type's category changes, or the positions table can go on answering
// with the old one. The counter is atomic, so the list's lock is not needed.
void NoteTerrainCategoryChanged()
{
    ++g_CategoryChanges;
}

// Lets a cache built from the list outside this code tell whether it is still current: it keeps
// the three numbers and rebuilds when one differs. Taken under one lock, the first two belong
// together.
std::array<uint64_t, 3> GetTerrainTypeListStamp()
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    return {list.m_Generation, uint64_t(list.m_Types.size()), g_CategoryChanges.load()};
}

const char* GetTerrainTypeNameAt(int32_t position)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    if (position < 0 || position >= int32_t(list.m_Types.size())) {
        return nullptr;
    }
    // The text belongs to the type and no reference is taken, so the pointer must not be used
    // after the type leaves the list.
    return list.m_Types[size_t(position)]->GetInternalName();
}

// The first type in list order wins. A new type starts with kind -1, so asking for -1 finds the
// first one whose kind was left unset.
CTerrainType* FindTerrainTypeByObjectKind(int32_t kind)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    for (CTerrainType* type : list.m_Types) {
        if (type->GetTerrainObjectKind() == kind) {
            return AddRefAndReturn(type);
        }
    }
    return nullptr;
}

const char* GetTerrainObjectGraphicForKind(int32_t kind)
{
    CTerrainType* type = FindTerrainTypeByObjectKind(kind);
    if (type == nullptr) {
        return nullptr;
    }
    // The list keeps the type, and with it the text, alive.
    const char* graphic = type->GetTerrainObjectGraphic();
    type->Release();
    return graphic;
}

// Appends to names and returns only the number added by this call, not the size of the vector. The
// super category is not considered.
int32_t GetTerrainTypeNamesByCategory(const char* categoryName, std::vector<std::string>& names)
{
    const int32_t category = GetTerrainCategoryByName(categoryName);
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    int32_t appended = 0;
    for (const CTerrainType* type : list.m_Types) {
        if (type->GetCategory() == category) {
            names.emplace_back(type->GetInternalName());
            ++appended;
        }
    }
    return appended;
}

int32_t GetTerrainTypeCount()
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    return int32_t(list.m_Types.size());
}

CTerrainType* FindFirstTerrainTypeOfCategory(int32_t category)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    for (CTerrainType* type : list.m_Types) {
        if (type->GetCategory() == category) {
            return AddRefAndReturn(type);
        }
    }
    return nullptr;
}

void CollectTerrainTypesByCategory(int32_t category, std::vector<CTerrainType*>& out, int32_t includeSuper)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    for (CTerrainType* type : list.m_Types) {
        // One combined test for both categories, so a type whose category and super category both
        // match is appended once.
        if (type->GetCategory() == category || (includeSuper != 0 && type->GetSuperCategory() == category)) {
            out.push_back(AddRefAndReturn(type));
        }
    }
}

void CollectTerrainTypesMustBorderCategory(int32_t category, std::vector<CTerrainType*>& out)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    for (CTerrainType* type : list.m_Types) {
        if (type->MustBorderCategory(category)) {
            out.push_back(AddRefAndReturn(type));
        }
    }
}

void CollectMustBorderTerrainTypes(int32_t terrainIndex, int32_t category, std::vector<CTerrainType*>& out)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    if (category != TERRAIN_CATEGORY_NONE) {
        // Takes the lock a second time on the same thread, which works because it is recursive.
        // Holding it here keeps the list unchanged between the two collections.
        CollectTerrainTypesMustBorderCategory(category, out);
    }
    for (CTerrainType* type : list.m_Types) {
        if (type->MustBorderTerrain(terrainIndex)) {
            // A type that meets both the category and the terrain rule is in the vector twice,
            // with a reference for each entry. ReleaseTerrainTypes gives back both.
            out.push_back(AddRefAndReturn(type));
        }
    }
}

CTerrainType* ChooseMustBorderTerrainType(int32_t terrainIndex, int32_t category)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    std::vector<CTerrainType*> candidates;
    for (CTerrainType* type : list.m_Types) {
        if ((category != TERRAIN_CATEGORY_NONE && type->MustBorderCategory(category)) ||
            type->MustBorderTerrain(terrainIndex)) {
            // The candidates carry no references; the lock held until the return keeps them
            // listed, and only the chosen type gets one for the caller. One test per type keeps
            // duplicates out.
            candidates.push_back(type);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // Stable: among equals the earlier listed type wins on every machine.
    std::stable_sort(candidates.begin(), candidates.end(), &CMapGenerator::CompareLandTerrainTypes);
    return AddRefAndReturn(candidates.front());
}

void ReleaseTerrainTypes(std::vector<CTerrainType*>& types)
{
    for (CTerrainType* type : types) {
        if (type != nullptr) {
            type->Release();
        }
    }
    // Emptying the vector prevents a second call from releasing the same references again.
    types.clear();
}

int32_t GetTerrainPlacementOrder(int32_t terrainIndex)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    // An index outside the table gives -1, while a slot the finish pass created but no type has
    // filled gives 0.
    if (terrainIndex < 0 || terrainIndex >= int32_t(list.m_PlacementOrder.size())) {
        return -1;
    }
    return list.m_PlacementOrder[terrainIndex];
}

int32_t GetNextTerrainIndex()
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    return list.m_NextIndex;
}

void RaiseNextTerrainIndex(int32_t index)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    // Only raises the value: at 12, an argument of 5 changes nothing and 20 makes it 20. The
    // result is therefore the highest index passed, in whatever order the types report.
    if (list.m_NextIndex < index) {
        list.m_NextIndex = index;
    }
}

void SetTerrainPlacementOrder(int32_t terrainIndex, int32_t order)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    if (terrainIndex < 0 || terrainIndex >= int32_t(list.m_PlacementOrder.size())) {
        return;
    }
    list.m_PlacementOrder[terrainIndex] = order;
}

void GetListedTerrainTypes(std::vector<CTerrainType*>& out)
{
    STerrainTypeList& list = GetTerrainTypeStore();
    std::lock_guard hold(list.m_Lock);
    // Replaces what the caller's vector held, unlike the collectors, and adds no references. These
    // entries must not be passed to ReleaseTerrainTypes.
    out = list.m_Types;
}

std::unique_ptr<IDataDefTypeList> CreateTerrainTypeDefList()
{
    // Stateless: every call works on the one global list.
    return std::make_unique<CTerrainTypeDefList>();
}
