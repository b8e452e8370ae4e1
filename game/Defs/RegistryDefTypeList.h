#pragma once

#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/RefDefList.h"

#include <mutex>

// The whole-list steps of a registry whose operations are plain functions
// over one CRefDefList: the clear pass resets every definition, the destroy
// pass deletes them, the end-of-load main pass finishes them; the other
// passes have nothing to do.
struct SRegistryDefCalls
{
    CDataDefObject* (*obtain)(const char* name);
    void (*saveAll)(CSaveArchive* archive);
    int (*loadAll)(CSaveArchive* archive);
    void (*resetAll)();
    void (*destroyAll)();
    void (*endLoad)();
};

// Threads: as IDataDefTypeList; the calls guard the registry themselves.
class CRegistryDefTypeList : public IDataDefTypeList
{
public:
    explicit CRegistryDefTypeList(const SRegistryDefCalls& calls);

    CDataDefObject* Obtain(const char* name) override;
    // Always 1: the registry reports write failures through the archive.
    int SaveAll(CSaveArchive& archive) override;
    int LoadAll(CSaveArchive& archive) override;
    void ClearPass() override;
    void DestroyPass() override;
    int FinishLoading(EDataDefFinishPass pass) override;

private:
    SRegistryDefCalls m_Calls;
};

// The replace transaction, count and walk over the registry's storage.
template <class T>
class CRefRegistryDefTypeList : public CRegistryDefTypeList
{
public:
    CRefRegistryDefTypeList(CRefDefList<T>& list, const SRegistryDefCalls& calls)
        : CRegistryDefTypeList(calls), m_List(list)
    {
    }

    void BeginReplace() override { m_List.BeginReplace(); }
    void CommitReplace() override { m_List.CommitReplace(); }
    void RollbackReplace() override { m_List.RollbackReplace(); }
    size_t GetCount() const override { return m_List.GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        std::lock_guard hold(m_List.GetLock());
        out.insert(out.end(), m_List.Items().begin(), m_List.Items().end());
    }

private:
    CRefDefList<T>& m_List;
};
