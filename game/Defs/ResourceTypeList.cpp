#include "game/Defs/ResourceTypeList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"
#include "game/Defs/ResourceType.h"

#include <new>

namespace
{
CRefDefList<CResourceType>& GetResourceList()
{
    static CRefDefList<CResourceType> list;
    return list;
}

CRefDefList<CResourceType>& GetShardList()
{
    static CRefDefList<CResourceType> list;
    return list;
}

template <class Test>
CResourceType* FindFirst(const CRefDefList<CResourceType>& list, Test test)
{
    std::lock_guard<std::recursive_mutex> hold(list.GetLock());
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
    const int32_t hash = HashDefName(name);
    return FindFirst(list, [hash](const CResourceType* type) { return type->GetNameHash() == hash; });
}

// The listed type of that name as it stands (a later element adds to it),
// else a new one listed.
CResourceType* FindOrCreateIn(CRefDefList<CResourceType>& list, const char* name, int32_t isShard)
{
    std::lock_guard<std::recursive_mutex> hold(list.GetLock());
    CResourceType* type = FindByInternalName(list, name);
    if (type == nullptr) {
        type = new (std::nothrow) CResourceType();
        if (type == nullptr) {
            EchoDebugMessage("ERROR: FindOrCreateResourceType: out of memory for %s",
                             name != nullptr ? name : "");
            return nullptr;
        }
        type->SetInternalName(name, 0);
        list.Append(type);
        type->AddRef();
    }
    if (isShard != 0) {
        type->SetIsShard(1);
    }
    return type;
}

// The registry's view of one of the two lists.
class CResourceTypeDefList : public IDataDefTypeList
{
public:
    CResourceTypeDefList(CRefDefList<CResourceType>& list, int32_t isShard, const char* blockName)
        : m_List(list), m_IsShard(isShard), m_BlockName(blockName)
    {
    }

    CDataDefObject* Obtain(const char* name) override { return FindOrCreateIn(m_List, name, m_IsShard); }

    int SaveAll(CSaveArchive& archive) override
    {
        std::lock_guard<std::recursive_mutex> hold(m_List.GetLock());
        archive.WriteInt32(int32_t(m_List.Items().size()));
        for (CResourceType* type : m_List.Items()) {
            type->Save(&archive);
        }
        return 1;
    }

    int LoadAll(CSaveArchive& archive) override
    {
        std::lock_guard<std::recursive_mutex> hold(m_List.GetLock());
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
        std::lock_guard<std::recursive_mutex> hold(m_List.GetLock());
        for (CResourceType* type : m_List.Items()) {
            type->Reset();
            type->SetIsShard(m_IsShard);
        }
    }

    void DestroyPass() override { m_List.DestroyAll(); }

    int FinishLoading(EDataDefFinishPass pass) override
    {
        if (pass != DATADEF_FINISH_MAIN) {
            return 1;
        }
        m_List.EndLoadAll();
        return 1;
    }

    void BeginReplace() override { m_List.BeginReplace(); }
    void CommitReplace() override { m_List.CommitReplace(); }
    void RollbackReplace() override { m_List.RollbackReplace(); }
    size_t GetCount() const override { return m_List.GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        std::lock_guard<std::recursive_mutex> hold(m_List.GetLock());
        out.insert(out.end(), m_List.Items().begin(), m_List.Items().end());
    }

private:
    CRefDefList<CResourceType>& m_List;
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
    return std::make_unique<CResourceTypeDefList>(GetResourceList(), 0, CResourceType::TAG);
}

std::unique_ptr<IDataDefTypeList> CreateResourceShardTypeDefList()
{
    return std::make_unique<CResourceTypeDefList>(GetShardList(), 1, CResourceType::SHARD_TAG);
}
