#pragma once

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SpinningRecursiveMutex.h"
#include "game/Defs/IDataDefTypeList.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

// How the registry's step (Obtain) makes the definition of an element.
enum ENamedDefObtain
{
    // The listed definition of that exact name, cleared (ClearData); else a new one.
    NAMED_DEF_CLEAR_FOUND,
    // The listed definition of that exact name unchanged, so that a second
    // element of the name adds to the first; else a new one.
    NAMED_DEF_REUSE_FOUND,
    // A new definition every time, named when a name is given.
    NAMED_DEF_ALWAYS_NEW,
};

// A list of definitions of one class T, found by exact internal name, that
// the definition registry drives: the registry's step follows the list's
// obtain rule, the type block is the count and each definition's own form,
// the clear pass runs ClearData, the destroy pass deletes. Each listed
// definition is kept alive and holds the list's reference.
//
// Names are found through an index built as the list grows, not by a walk:
// loading threads look a name up for every element they read. A definition
// renamed in place after it was listed is found by its listed name only
// (one read from a stream, listed before its name, is taken in once named).
//
// Threads: every operation takes the list's lock; definitions handed out
// are read after loading only. A new definition is made outside the lock.
template <class T>
class CNamedDefList : public IDataDefTypeList
{
public:
    // blockName names the list in log lines ("ForestType").
    explicit CNamedDefList(const char* blockName, ENamedDefObtain obtain = NAMED_DEF_CLEAR_FOUND)
        : m_BlockName(blockName), m_Obtain(obtain)
    {
    }
    ~CNamedDefList() override = default;

    // With a reference for the caller; null when unknown.
    T* Find(const char* name)
    {
        std::lock_guard hold(m_Lock);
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
        std::lock_guard hold(m_Lock);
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
        std::lock_guard hold(m_Lock);
        if (index < 0 || index >= int32_t(m_Defs.size())) {
            return nullptr;
        }
        m_Defs[index]->AddRef();
        return m_Defs[index];
    }

    // For an owner's walk that spans several calls; recursive.
    CSpinningRecursiveMutex& GetLock() const { return m_Lock; }

    // Calls visit(T*) on every definition in list order, under the lock.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        std::lock_guard hold(m_Lock);
        for (T* def : m_Defs) {
            visit(def);
        }
    }

    // The definition of that exact name cleared (ClearData), or a new one
    // appended; with a reference for the caller.
    T* FindOrCreate(const char* name) { return FindOrAppend(name, true); }
    // The definition of that exact name as it is, or a new one appended;
    // with a reference for the caller.
    T* FindOrAdd(const char* name) { return FindOrAppend(name, false); }

    // A new definition appended, named (not forced) unless the name is null
    // or empty. A reference for the caller; null when out of memory.
    T* CreateNew(const char* name) { return CreateAppended(name, [](T*, int32_t) {}); }
    // The same, for classes that keep their list position (T::SetListIndex):
    // it is given before the definition is listed.
    template <class U = T>
    U* CreateNewIndexed(const char* name)
    {
        return CreateAppended(name, [](U* def, int32_t index) { def->SetListIndex(index); });
    }

    // Without the registry's rollback: a block that does not read leaves
    // nothing of itself in the list. 1 when read whole.
    int LoadAllOrNothing(CSaveArchive* archive)
    {
        if (archive == nullptr) {
            return 0;
        }
        std::lock_guard hold(m_Lock);
        const size_t before = m_Defs.size();
        if (LoadAll(*archive) != 0) {
            return 1;
        }
        std::vector<T*> partial(m_Defs.begin() + ptrdiff_t(before), m_Defs.end());
        m_Defs.resize(before);
        ResetNameIndex();
        Destroy(partial);
        return 0;
    }

    CDataDefObject* Obtain(const char* name) override
    {
        switch (m_Obtain) {
        case NAMED_DEF_REUSE_FOUND:
            return FindOrAdd(name);
        case NAMED_DEF_ALWAYS_NEW:
            return CreateNew(name);
        default:
            return FindOrCreate(name);
        }
    }

    int SaveAll(CSaveArchive& archive) override
    {
        std::lock_guard hold(m_Lock);
        archive.WriteInt32(int32_t(m_Defs.size()));
        for (T* def : m_Defs) {
            def->Save(&archive);
        }
        return 1;
    }

    int LoadAll(CSaveArchive& archive) override
    {
        std::lock_guard hold(m_Lock);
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
        std::lock_guard hold(m_Lock);
        for (T* def : m_Defs) {
            def->ClearData();
        }
    }

    void DestroyPass() override
    {
        std::lock_guard hold(m_Lock);
        ResetNameIndex();
        Destroy(m_Defs);
    }

    // As DestroyPass, except that a definition still held elsewhere is not
    // deleted: it loses the list's reference and its keep-alive, and goes
    // with its last holder's release. For lists whose users may hold on past
    // an unload (they report such holders first).
    void ReleasePass()
    {
        std::lock_guard hold(m_Lock);
        ResetNameIndex();
        for (T* def : m_Defs) {
            def->SetKeepAlive(0);
            def->Release();
        }
        m_Defs.clear();
    }

    int FinishLoading(EDataDefFinishPass pass) override
    {
        if (pass != DATADEF_FINISH_MAIN) {
            return 1;
        }
        std::lock_guard hold(m_Lock);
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
        std::lock_guard hold(m_Lock);
        ResetNameIndex();
        Destroy(m_SetAside);
        m_SetAside.swap(m_Defs);
    }

    void CommitReplace() override
    {
        std::lock_guard hold(m_Lock);
        Destroy(m_SetAside);
    }

    void RollbackReplace() override
    {
        std::lock_guard hold(m_Lock);
        ResetNameIndex();
        Destroy(m_Defs);
        m_Defs.swap(m_SetAside);
    }

    size_t GetCount() const override
    {
        std::lock_guard hold(m_Lock);
        return m_Defs.size();
    }

    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        std::lock_guard hold(m_Lock);
        out.insert(out.end(), m_Defs.begin(), m_Defs.end());
    }

private:
    template <class Prepare>
    T* CreateAppended(const char* name, Prepare prepare)
    {
        T* def = new (std::nothrow) T();
        if (def == nullptr) {
            return nullptr;
        }
        def->SetKeepAlive(1);
        if (name != nullptr && name[0] != '\0') {
            def->SetInternalName(name, 0);
        }
        std::lock_guard hold(m_Lock);
        prepare(def, int32_t(m_Defs.size()));
        def->AddRef();
        m_Defs.push_back(def);
        def->AddRef();
        return def;
    }

    // The found definition cleared when asked, with a reference added.
    static T* TakeFound(T* def, bool clearFound)
    {
        if (clearFound) {
            def->ClearData();
        }
        def->AddRef();
        return def;
    }

    T* FindOrAppend(const char* name, bool clearFound)
    {
        {
            std::lock_guard hold(m_Lock);
            if (T* found = FindLocked(name)) {
                return TakeFound(found, clearFound);
            }
        }
        // Made outside the lock, which the other loading threads would
        // otherwise queue on.
        T* def = new (std::nothrow) T();
        if (def == nullptr) {
            return nullptr;
        }
        def->SetKeepAlive(1);
        def->SetInternalName(name, 0);
        std::lock_guard hold(m_Lock);
        // Another thread may have listed the name meanwhile: one definition a name.
        if (T* found = FindLocked(name)) {
            def->SetKeepAlive(0);
            delete def;
            return TakeFound(found, clearFound);
        }
        def->AddRef();
        m_Defs.push_back(def);
        def->AddRef();
        return def;
    }

    static size_t HashOfName(const char* name) { return std::hash<std::string_view>{}(std::string_view(name)); }

    // The first listed definition of that exact name, or null. Entries
    // appended since the last look-up are taken into the index first.
    T* FindLocked(const char* name)
    {
        if (name == nullptr) {
            return nullptr;
        }
        // One listed before it had its name (read from a stream) is taken in
        // once it has one: the index starts again, so the first listed wins.
        if (std::any_of(m_UnnamedAt.begin(), m_UnnamedAt.end(),
                        [this](size_t at) { return m_Defs[at]->GetInternalName()[0] != '\0'; })) {
            ResetNameIndex();
        }
        for (; m_Indexed < m_Defs.size(); ++m_Indexed) {
            const char* listed = m_Defs[m_Indexed]->GetInternalName();
            if (listed[0] == '\0') {
                m_UnnamedAt.push_back(m_Indexed);
            } else {
                m_ByName.emplace(HashOfName(listed), m_Indexed);
            }
        }
        if (name[0] == '\0') {
            // Unnamed entries stay out of the index, in list order.
            return m_UnnamedAt.empty() ? nullptr : m_Defs[m_UnnamedAt.front()];
        }
        T* first = nullptr;
        size_t firstAt = m_Defs.size();
        const auto range = m_ByName.equal_range(HashOfName(name));
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second < firstAt && std::strcmp(m_Defs[it->second]->GetInternalName(), name) == 0) {
                first = m_Defs[it->second];
                firstAt = it->second;
            }
        }
        return first;
    }

    // Whenever entries are dropped or swapped, not on an append.
    void ResetNameIndex()
    {
        m_ByName.clear();
        m_UnnamedAt.clear();
        m_Indexed = 0;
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
    ENamedDefObtain m_Obtain;
    mutable CSpinningRecursiveMutex m_Lock;
    std::vector<T*> m_Defs;
    std::vector<T*> m_SetAside;
    std::unordered_multimap<size_t, size_t> m_ByName;   // name hash -> position in m_Defs
    std::vector<size_t> m_UnnamedAt;                    // positions taken in without a name
    size_t m_Indexed = 0;                               // entries of m_Defs taken in so far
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
