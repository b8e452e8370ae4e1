#include "game/Defs/ResourceTypeList.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefNameTable.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/ResourceType.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
CRefDefList<CResourceType>& GetResourceList()
{
    static CRefDefList<CResourceType> list("DeleteAllResourceTypes");
    return list;
}

CRefDefList<CResourceType>& GetShardList()
{
    static CRefDefList<CResourceType> list("DeleteAllResourceShardTypes");
    return list;
}

// By resource kind (folded to lower case), the types of that kind in list
// order, borrowed: the list's own reference keeps each alive, and everything
// that drops listed types empties the filing first. A search by terrain and
// kind walks the types of the kind and asks each whether it prefers the
// terrain: filing every type under each terrain it prefers grew with types
// times terrains (a type preferring a category is filed under each of its
// terrains) and was the larger part of the resource types' end of load on
// a big set. One filing per list, guarded by that list's lock.
using ResourceTerrainFiling = std::unordered_map<std::string, std::vector<CResourceType*>>;

ResourceTerrainFiling& GetResourceFiling()
{
    static ResourceTerrainFiling filing;
    return filing;
}

ResourceTerrainFiling& GetShardFiling()
{
    static ResourceTerrainFiling filing;
    return filing;
}

std::string FoldResourceKind(std::string_view kind)
{
    std::string folded(kind);
    for (char& c : folded) {
        c = platform::AsciiToLower(c);
    }
    return folded;
}

// Before any of the filed types may be destroyed.
void ClearResourceFiling(ResourceTerrainFiling& filing)
{
    filing.clear();
}

// Files every type of the list under its kind, in list order; the filing is
// rebuilt whole, so a second pass files nothing twice.
void FileResourceTypes(const CRefDefList<CResourceType>& list, ResourceTerrainFiling& filing)
{
    std::lock_guard hold(list.GetLock());
    ClearResourceFiling(filing);
    for (CResourceType* type : list.Items()) {
        // A type that prefers no terrain is never found by terrain.
        if (!type->GetPreferredTerrainIndexes().empty()) {
            filing[FoldResourceKind(type->GetType())].push_back(type);
        }
    }
}

// The weighted roll of the placement choices: null when every roll is 0.
template <class Test>
CResourceType* RollResourceChoice(const CRefDefList<CResourceType>& list, Test takesPart)
{
    std::lock_guard hold(list.GetLock());
    CResourceType* chosen = nullptr;
    uint32_t best = 0;
    for (CResourceType* type : list.Items()) {
        if (type->GetRarity() == 0.0f || !takesPart(type)) {
            continue;
        }
        const uint32_t weight = uint32_t(TruncateToInt32(double(type->GetRarity())));
        if (weight == 0) {
            continue;
        }
        const uint32_t roll = uint32_t(platform::CrtRand()) % weight;
        if (roll > best) {
            best = roll;
            chosen = type;
        }
    }
    if (chosen != nullptr) {
        chosen->AddRef();
    }
    return chosen;
}

CResourceType* FindFiledResourceType(const CRefDefList<CResourceType>& list, const ResourceTerrainFiling& filing,
                                     int32_t terrainIndex, const char* type, int32_t roll)
{
    std::lock_guard hold(list.GetLock());
    if (terrainIndex < 0) {
        return nullptr;
    }
    const auto kind = filing.find(FoldResourceKind(type));
    if (kind == filing.end()) {
        return nullptr;
    }
    // The preferred indexes are sorted; -1 (no terrain) sorts first and is
    // never asked for here.
    for (CResourceType* candidate : kind->second) {
        const std::vector<int32_t>& preferred = candidate->GetPreferredTerrainIndexes();
        if (std::binary_search(preferred.begin(), preferred.end(), terrainIndex) &&
            (roll == 0 || candidate->RollRarity())) {
            candidate->AddRef();
            return candidate;
        }
    }
    return nullptr;
}

template <class Test>
CResourceType* FindFirst(const CRefDefList<CResourceType>& list, Test test)
{
    std::lock_guard hold(list.GetLock());
    for (CResourceType* type : list.Items()) {
        if (test(type)) {
            type->AddRef();
            return type;
        }
    }
    return nullptr;
}

CResourceType* FindByInternalName(const CRefDefList<CResourceType>& list, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    CountNameHashLookup();
    StartNameHashTimer();
    const int32_t hash = HashDefName(name);
    StopNameHashTimer();
    // By table: a walk of the list for each type read made loading quadratic,
    // under the lock the loading threads share.
    static CDefNameTable<CResourceType> resourceNames;
    static CDefNameTable<CResourceType> shardNames;
    CDefNameTable<CResourceType>& names = &list == &GetResourceList() ? resourceNames : shardNames;
    std::lock_guard hold(list.GetLock());
    CResourceType* found = names.Find(list.Items(), list.GetGeneration(), hash);
    if (found != nullptr && !platform::EqualsNoCase(found->GetInternalName(), name)) {
        // Another name of the same hash must not stand in for this one.
        found = names.FindName(list.Items(), list.GetGeneration(), name);
    }
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}

// A listed type found again for a new element: a later element adds to its
// fields, while its lists and children start again, so nothing stands twice.
CResourceType* TakeFoundResourceType(CResourceType* type, int32_t isShard)
{
    type->ClearChildLists();
    if (isShard != 0) {
        type->SetIsShard(1);
    }
    return type;
}

// The listed type of that name, else a new one listed.
CResourceType* FindOrCreateIn(CRefDefList<CResourceType>& list, const char* name, int32_t isShard)
{
    {
        std::lock_guard hold(list.GetLock());
        if (CResourceType* found = FindByInternalName(list, name)) {
            return TakeFoundResourceType(found, isShard);
        }
    }
    // Made outside the lock, which the other loading threads would otherwise
    // queue on.
    CResourceType* type = new (std::nothrow) CResourceType();
    if (type == nullptr) {
        EchoDebugMessage("ERROR: FindOrCreateResourceType: out of memory for %s", name != nullptr ? name : "");
        return nullptr;
    }
    type->SetInternalName(name, 0);
    if (isShard != 0) {
        type->SetIsShard(1);
    }
    std::lock_guard hold(list.GetLock());
    // Another thread may have listed the name meanwhile: one type a name.
    if (CResourceType* found = FindByInternalName(list, name)) {
        delete type;
        return TakeFoundResourceType(found, isShard);
    }
    list.Append(type);
    type->AddRef();
    return type;
}

// The registry's view of one of the two lists.
class CResourceTypeDefList : public IDataDefTypeList
{
public:
    CResourceTypeDefList(CRefDefList<CResourceType>& list, ResourceTerrainFiling& filing, int32_t isShard,
                         const char* blockName)
        : m_List(list), m_Filing(filing), m_IsShard(isShard), m_BlockName(blockName)
    {
    }

    CDataDefObject* Obtain(const char* name) override { return FindOrCreateIn(m_List, name, m_IsShard); }

    int SaveAll(CSaveArchive& archive) override
    {
        std::lock_guard hold(m_List.GetLock());
        archive.WriteInt32(int32_t(m_List.Items().size()));
        for (CResourceType* type : m_List.Items()) {
            type->Save(&archive);
        }
        return 1;
    }

    int LoadAll(CSaveArchive& archive) override
    {
        std::lock_guard hold(m_List.GetLock());
        const size_t before = m_List.Items().size();
        // A record is far larger; the floor only stops hostile counts.
        const uint32_t count = archive.ReadCount(sizeof(int32_t));
        for (uint32_t i = 0; i < count && !archive.HasError(); ++i) {
            CResourceType* type = new (std::nothrow) CResourceType();
            if (type == nullptr) {
                archive.SetError("out of memory while loading resource types");
                break;
            }
            m_List.Append(type);
            if (type->Load(&archive) == 0) {
                archive.SetError("a resource type could not be read");
            }
        }
        if (archive.HasError()) {
            EchoDebugMessage("ERROR: %s: the definition block could not be read", m_BlockName);
            m_List.DestroyFrom(before);
            return 0;
        }
        return 1;
    }

    void ClearPass() override
    {
        std::lock_guard hold(m_List.GetLock());
        for (CResourceType* type : m_List.Items()) {
            type->Reset();
            type->SetIsShard(m_IsShard);
        }
    }

    void DestroyPass() override
    {
        std::lock_guard hold(m_List.GetLock());
        ClearResourceFiling(m_Filing);
        m_List.DestroyAll();
    }

    int FinishLoading(EDataDefFinishPass pass) override
    {
        if (pass != DATADEF_FINISH_MAIN) {
            return 1;
        }
        m_List.EndLoadAll();
        FileResourceTypes(m_List, m_Filing);
        return 1;
    }

    // The filing goes first: it borrows what the list sets aside.
    void BeginReplace() override
    {
        std::lock_guard hold(m_List.GetLock());
        ClearResourceFiling(m_Filing);
        m_List.BeginReplace();
    }
    void CommitReplace() override { m_List.CommitReplace(); }
    void RollbackReplace() override
    {
        std::lock_guard hold(m_List.GetLock());
        ClearResourceFiling(m_Filing);
        m_List.RollbackReplace();
        FileResourceTypes(m_List, m_Filing);
    }
    size_t GetCount() const override { return m_List.GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        std::lock_guard hold(m_List.GetLock());
        out.insert(out.end(), m_List.Items().begin(), m_List.Items().end());
    }

private:
    CRefDefList<CResourceType>& m_List;
    ResourceTerrainFiling& m_Filing;
    int32_t m_IsShard;
    const char* m_BlockName;
};
} // namespace

CResourceType* FindResourceType(const char* type)
{
    if (type == nullptr) {
        return nullptr;
    }
    const int32_t hash = HashDefName(type);
    return FindFirst(GetResourceList(),
                     [hash](const CResourceType* listed) { return listed->GetTypeHash() == hash; });
}

int32_t GetResourceTypeNameHash(const char* type)
{
    return type != nullptr ? HashDefName(type) : -1;
}

CResourceType* FindResourceTypeByTypeHash(int32_t typeHash)
{
    return FindFirst(GetResourceList(),
                     [typeHash](const CResourceType* listed) { return listed->GetTypeHash() == typeHash; });
}

int32_t HasResourceTypeWithTypeHash(int32_t typeHash)
{
    CResourceType* found = FindResourceTypeByTypeHash(typeHash);
    if (found == nullptr) {
        return 0;
    }
    found->Release();
    return 1;
}

const char* GetResourceTypeIconByType(const char* type)
{
    CResourceType* found = FindResourceType(type);
    if (found == nullptr) {
        return nullptr;
    }
    // The list keeps the type alive; the text is borrowed from it.
    const char* icon = found->GetIcon().c_str();
    found->Release();
    return icon;
}

CResourceType* ChooseResourceTypeForTerrain(int32_t terrainIndex)
{
    if (terrainIndex == -1) {
        return nullptr;
    }
    return RollResourceChoice(GetResourceList(), [terrainIndex](const CResourceType* type) {
        return type->IsTerrainAllowed(terrainIndex);
    });
}

CResourceType* ChooseResourceType(int32_t terrainIndex)
{
    if (GetResourceList().GetCount() == 0) {
        return nullptr;
    }
    if (terrainIndex != -1) {
        if (CResourceType* chosen = ChooseResourceTypeForTerrain(terrainIndex)) {
            return chosen;
        }
    }
    return RollResourceChoice(GetResourceList(), [](const CResourceType*) { return true; });
}

CResourceType* FindResourceTypeForTerrain(int32_t terrainIndex, const char* type, int32_t roll)
{
    if (terrainIndex == -1 || type == nullptr) {
        return nullptr;
    }
    if (CResourceType* found = FindFiledResourceType(GetResourceList(), GetResourceFiling(), terrainIndex, type, roll)) {
        return found;
    }
    return FindFiledResourceType(GetShardList(), GetShardFiling(), terrainIndex, type, roll);
}

CResourceType* FindResourceTypeByTypeAndName(const char* type, const char* displayName, int32_t terrainIndex,
                                             int32_t roll)
{
    if (type == nullptr) {
        return nullptr;
    }
    if (terrainIndex != -1) {
        if (CResourceType* found = FindResourceTypeForTerrain(terrainIndex, type, roll)) {
            return found;
        }
    }
    return FindFirst(GetResourceList(), [type, displayName](const CResourceType* listed) {
        return platform::EqualsNoCase(listed->GetType(), type) &&
               (displayName == nullptr || platform::EqualsNoCase(listed->GetDisplayName(), displayName));
    });
}

int32_t CalcResourcePlacementCounts(uint32_t factor, std::vector<int32_t>& counts, int32_t shards)
{
    const CRefDefList<CResourceType>& list = shards != 0 ? GetShardList() : GetResourceList();
    std::lock_guard hold(list.GetLock());
    counts.resize(list.Items().size(), 0);
    int32_t sum = 0;
    for (const CResourceType* type : list.Items()) {
        const int32_t index = type->GetSequenceNumber();
        if (index < 0 || size_t(index) >= counts.size()) {
            continue;
        }
        const int32_t count = TruncateToInt32(double(type->GetMinPerPlayer()) * double(factor));
        counts[size_t(index)] = count;
        sum += count;
    }
    return sum;
}

CResourceType* FindResourceTypeTimed(const char* name)
{
    return FindByInternalName(GetResourceList(), name);
}

CResourceType* GetResourceTypeByIndex(int32_t index)
{
    return GetResourceList().GetAt(index);
}

int32_t GetResourceTypeCount()
{
    return int32_t(GetResourceList().GetCount());
}

const char* GetResourceTypeDisplayNameByType(const char* type)
{
    CResourceType* found = FindResourceType(type);
    if (found == nullptr) {
        return nullptr;
    }
    // The list keeps the type alive; the text is borrowed from it.
    const char* displayName = found->GetDisplayName().c_str();
    found->Release();
    return displayName;
}

int32_t IsResourceTypeGlobal(const char* type)
{
    CResourceType* found = FindResourceType(type);
    if (found == nullptr) {
        return 0;
    }
    const int32_t global = found->IsGlobal();
    found->Release();
    return global;
}

CResourceType* FindOrCreateResourceType(const char* name)
{
    return FindOrCreateIn(GetResourceList(), name, 0);
}

CResourceType* FindOrCreateResourceShardType(const char* name)
{
    return FindOrCreateIn(GetShardList(), name, 1);
}

CResourceType* FindResourceShardType(const char* name)
{
    return FindByInternalName(GetShardList(), name);
}

CResourceType* FindResourceShardTypeByType(const char* type)
{
    if (type == nullptr) {
        return nullptr;
    }
    return FindFirst(GetShardList(),
                     [type](const CResourceType* listed) { return platform::EqualsNoCase(listed->GetType(), type); });
}

CResourceType* ChooseRandomResourceShardType()
{
    CRefDefList<CResourceType>& list = GetShardList();
    std::lock_guard hold(list.GetLock());
    if (list.Items().empty()) {
        return nullptr;
    }
    const size_t index = size_t(uint32_t(platform::CrtRand())) % list.Items().size();
    return list.GetAt(int32_t(index));
}

int32_t GetResourceShardTypeCount()
{
    return int32_t(GetShardList().GetCount());
}

CResourceType* GetResourceShardTypeByIndex(int32_t index)
{
    return GetShardList().GetAt(index);
}

std::unique_ptr<IDataDefTypeList> CreateResourceTypeDefList()
{
    return std::make_unique<CResourceTypeDefList>(GetResourceList(), GetResourceFiling(), 0, CResourceType::TAG);
}

std::unique_ptr<IDataDefTypeList> CreateResourceShardTypeDefList()
{
    return std::make_unique<CResourceTypeDefList>(GetShardList(), GetShardFiling(), 1,
                                                  CResourceType::SHARD_TAG);
}
