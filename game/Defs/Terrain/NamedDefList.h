#pragma once

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/IDataDefTypeList.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

// A list of definitions of one class T, found by exact internal name, that
// the definition registry drives: find-or-create clears a definition found
// again (ClearData), the type block is the count and each definition's own
// form, the clear pass runs ClearData, the destroy pass deletes. Each listed
// definition is kept alive and holds the list's reference.
//
// Threads: every operation takes the list's lock; definitions handed out
// are read after loading only.
template <class T>
class CNamedDefList : public IDataDefTypeList
{
public:
    // blockName names the list in log lines ("ForestType").
    explicit CNamedDefList(const char* blockName) : m_BlockName(blockName) {}
    ~CNamedDefList() override = default;

    // With a reference for the caller; null when unknown.
    T* Find(const char* name)
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        T* found = FindLocked(name);
        if (found != nullptr) {
            found->AddRef();
        }
        return found;
    }

    // The first definition for which test holds, with a reference; or null.
    template <class Test>
    T* FindIf(Test test)
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        for (T* def : m_Defs) {
            if (test(def)) {
                def->AddRef();
                return def;
            }
        }
        return nullptr;
    }

    T* GetAt(int32_t index)
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        if (index < 0 || index >= int32_t(m_Defs.size())) {
            return nullptr;
        }
        m_Defs[index]->AddRef();
        return m_Defs[index];
    }

    T* FindOrCreate(const char* name)
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        T* def = FindLocked(name);
        if (def != nullptr) {
            def->ClearData();
        } else {
            def = new (std::nothrow) T();
            if (def == nullptr) {
                return nullptr;
            }
            def->SetKeepAlive(1);
            def->AddRef();
            def->SetInternalName(name, 0);
            m_Defs.push_back(def);
        }
        def->AddRef();
        return def;
    }

    // Without the registry's rollback: a block that does not read leaves
    // nothing of itself in the list. 1 when read whole.
    int LoadAllOrNothing(CSaveArchive* archive)
    {
        if (archive == nullptr) {
            return 0;
        }
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        const size_t before = m_Defs.size();
        if (LoadAll(*archive) != 0) {
            return 1;
        }
        std::vector<T*> partial(m_Defs.begin() + ptrdiff_t(before), m_Defs.end());
        m_Defs.resize(before);
        Destroy(partial);
        return 0;
    }

    CDataDefObject* Obtain(const char* name) override { return FindOrCreate(name); }

    int SaveAll(CSaveArchive& archive) override
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        archive.WriteInt32(int32_t(m_Defs.size()));
        for (T* def : m_Defs) {
            def->Save(&archive);
        }
        return 1;
    }

    int LoadAll(CSaveArchive& archive) override
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        // A record is far larger; the floor only stops hostile counts.
        const uint32_t count = archive.ReadCount(sizeof(int32_t));
        for (uint32_t i = 0; i < count && !archive.HasError(); ++i) {
            T* def = new (std::nothrow) T();
            if (def == nullptr) {
                archive.SetError("out of memory while loading definitions");
                break;
            }
            def->SetKeepAlive(1);
            def->AddRef();
            m_Defs.push_back(def);
            if (def->Load(&archive) == 0) {
                archive.SetError("a definition could not be read");
            }
        }
        if (archive.HasError()) {
            EchoDebugMessage("ERROR: %s: the definition block could not be read", m_BlockName);
            return 0;
        }
        return 1;
    }

    void ClearPass() override
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        for (T* def : m_Defs) {
            def->ClearData();
        }
    }

    void DestroyPass() override
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        Destroy(m_Defs);
    }

    int FinishLoading(EDataDefFinishPass pass) override
    {
        if (pass != DATADEF_FINISH_MAIN) {
            return 1;
        }
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        int result = 1;
        for (T* def : m_Defs) {
            if (def->OnEndLoadData() == 0) {
                result = 0;
            }
        }
        return result;
    }

    void BeginReplace() override
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        Destroy(m_SetAside);
        m_SetAside.swap(m_Defs);
    }

    void CommitReplace() override
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        Destroy(m_SetAside);
    }

    void RollbackReplace() override
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        Destroy(m_Defs);
        m_Defs.swap(m_SetAside);
    }

    size_t GetCount() const override
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        return m_Defs.size();
    }

    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        out.insert(out.end(), m_Defs.begin(), m_Defs.end());
    }

private:
    T* FindLocked(const char* name) const
    {
        if (name == nullptr) {
            return nullptr;
        }
        for (T* def : m_Defs) {
            if (std::strcmp(def->GetInternalName(), name) == 0) {
                return def;
            }
        }
        return nullptr;
    }

    // The list's reference goes; a definition still held elsewhere is
    // deleted all the same, as unloading every definition requires.
    static void Destroy(std::vector<T*>& defs)
    {
        for (T* def : defs) {
            def->SetKeepAlive(0);
            if (def->Release() != 0) {
                delete def;
            }
        }
        defs.clear();
    }

    const char* m_BlockName;
    mutable std::recursive_mutex m_Lock;
    std::vector<T*> m_Defs;
    std::vector<T*> m_SetAside;
};

// The registry owns the list objects it is given, while a type's lookups
// reach its one global list: this hands the registry a forwarder to it.
class CForwardingDefTypeList : public IDataDefTypeList
{
public:
    // target is borrowed and lives for the whole run.
    explicit CForwardingDefTypeList(IDataDefTypeList* target) : m_Target(target) {}

    CDataDefObject* Obtain(const char* name) override { return m_Target->Obtain(name); }
    int SaveAll(CSaveArchive& archive) override { return m_Target->SaveAll(archive); }
    int LoadAll(CSaveArchive& archive) override { return m_Target->LoadAll(archive); }
    void ClearPass() override { m_Target->ClearPass(); }
    void DestroyPass() override { m_Target->DestroyPass(); }
    int FinishLoading(EDataDefFinishPass pass) override { return m_Target->FinishLoading(pass); }
    void BeginReplace() override { m_Target->BeginReplace(); }
    void CommitReplace() override { m_Target->CommitReplace(); }
    void RollbackReplace() override { m_Target->RollbackReplace(); }
    size_t GetCount() const override { return m_Target->GetCount(); }
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        m_Target->CollectDefinitions(out);
    }

private:
    IDataDefTypeList* m_Target;
};
