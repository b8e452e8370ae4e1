#pragma once

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SpinningRecursiveMutex.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/ParallelEndOfLoad.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

// How an AI definition list orders its definitions.
enum EAIDefListOrder
{
    // In the order they were made or read.
    AI_DEF_LIST_CREATION_ORDER,
    // By name hash, kept so on every insert: look-ups search it by halves.
    AI_DEF_LIST_SORTED_BY_HASH,
};

// The one global list of a top-level AI tuning definition type T (difficulty
// levels, strategies, traits, personalities, AI player slots), driven by the
// definition registry through a forwarder. Each definition is kept alive and
// holds one reference of the list. A name finds its definition by name hash
// (case-insensitive), a hash match being confirmed by the name itself, so
// that two names sharing a hash stay two definitions; a second element of a
// name reaches the first definition unchanged and updates it.
//
// Binary block: an int32 count, then each definition's own record in list
// order. A block that does not read whole is refused with an "ERROR: " line
// and adds nothing.
//
// Destroying releases the list's reference: a definition that a computer
// player still holds stays usable for it until it lets go.
//
// A list in creation order keeps the first definition of each name hash
// aside: definitions are looked up by name for every element read, and a walk
// of the whole list each time made loading quadratic.
//
// Threads: every operation takes the list's lock; definitions handed out
// are read only once loading has ended.
template <class T>
class CAIDefList : public IDataDefTypeList
{
public:
    // label names the list in log lines.
    CAIDefList(const char* label, EAIDefListOrder order) : m_Label(label), m_Order(order) {}
    ~CAIDefList() override
    {
        Destroy(m_Defs);
        Destroy(m_SetAside);
    }
    CAIDefList(const CAIDefList&) = delete;
    CAIDefList& operator=(const CAIDefList&) = delete;

    // With a reference for the caller; null for a null name or none.
    T* FindByName(const char* name) const
    {
        std::lock_guard hold(m_Lock);
        T* found = FindLocked(name);
        if (found != nullptr) {
            found->AddRef();
        }
        return found;
    }

    // The first listed definition whose name is exactly that name (letter
    // case counts), with a reference for the caller; null for none.
    T* FindByExactName(std::string_view name) const
    {
        if (name.empty()) {
            return nullptr;
        }
        const std::string text(name);
        std::lock_guard hold(m_Lock);
        T* found = FindLocked(text.c_str());
        if (found != nullptr && name != found->GetInternalName()) {
            // The first of that name in any letter case is another spelling:
            // a later one may still match exactly.
            found = nullptr;
            for (T* def : m_Defs) {
                if (name == def->GetInternalName()) {
                    found = def;
                    break;
                }
            }
        }
        if (found != nullptr) {
            found->AddRef();
        }
        return found;
    }

    // The definition of that name as it is, or a new one of its initial
    // values named so and listed; with a reference for the caller. Null for
    // a null or empty name or when memory runs out.
    T* FindOrCreate(const char* name)
    {
        if (name == nullptr || name[0] == '\0') {
            return nullptr;
        }
        std::lock_guard hold(m_Lock);
        T* def = FindLocked(name);
        if (def == nullptr) {
            def = new (std::nothrow) T();
            if (def == nullptr) {
                return nullptr;
            }
            def->SetKeepAlive(1);
            def->SetTagName(T::TAG);
            def->SetTypeID(T::TYPE_ID);
            def->SetInternalName(name, 1);
            Insert(def);
        }
        def->AddRef();
        return def;
    }

    // With a reference for the caller; null outside the list.
    T* GetAt(int32_t index) const
    {
        std::lock_guard hold(m_Lock);
        if (index < 0 || size_t(index) >= m_Defs.size()) {
            return nullptr;
        }
        m_Defs[size_t(index)]->AddRef();
        return m_Defs[size_t(index)];
    }

    // Calls visit(T*) on every definition in list order, under the lock.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        std::lock_guard hold(m_Lock);
        for (T* def : m_Defs) {
            visit(def);
        }
    }

    // Every definition's end-of-load step; how many reported a failure.
    int32_t EndLoadAll()
    {
        std::lock_guard hold(m_Lock);
        if (m_EndLoadThreads > 1) {
            const std::vector<CDataDefObject*> defs(m_Defs.begin(), m_Defs.end());
            return CallOnEndLoadDataInParallel(defs.data(), defs.size(), m_EndLoadThreads);
        }
        int32_t failures = 0;
        for (T* def : m_Defs) {
            if (def->OnEndLoadData() == 0) {
                ++failures;
            }
        }
        return failures;
    }

    // The end-of-load step shared out over that many threads (see
    // ParallelEndOfLoad.h): only for a type whose step touches nothing but
    // the definition and its own children, and never this list (its lock is
    // held meanwhile). Set before loading starts.
    void SetEndLoadThreads(unsigned threads) { m_EndLoadThreads = threads; }

    CDataDefObject* Obtain(const char* name) override { return FindOrCreate(name); }

    int SaveAll(CSaveArchive& archive) override
    {
        std::lock_guard hold(m_Lock);
        archive.WriteInt32(int32_t(m_Defs.size()));
        for (T* def : m_Defs) {
            if (def->Save(&archive) == 0) {
                return 0;
            }
        }
        return archive.HasError() ? 0 : 1;
    }

    int LoadAll(CSaveArchive& archive) override
    {
        std::vector<T*> read;
        const uint32_t count = archive.ReadCount(MIN_DEF_CHILD_RECORD_BYTES);
        for (uint32_t i = 0; i < count && !archive.HasError(); ++i) {
            T* def = new (std::nothrow) T();
            if (def == nullptr) {
                archive.SetError("out of memory while loading AI definitions");
                break;
            }
            def->SetKeepAlive(1);
            def->AddRef();
            read.push_back(def);
            // A record naming another type would be listed and saved under
            // the wrong tag: the stream is not ours to trust.
            if (def->Load(&archive) == 0 || def->GetTypeID() != T::TYPE_ID) {
                archive.SetError("an AI definition could not be read");
            }
        }
        if (archive.HasError()) {
            EchoDebugMessage("ERROR: %s: the definition block could not be read", m_Label);
            Destroy(read);
            return 0;
        }
        std::lock_guard hold(m_Lock);
        for (T* def : read) {
            RaiseDataDefCreationCounterPast(T::TYPE_ID, def->GetSequenceNumber());
            Insert(def);
            def->Release();   // the list's reference stands in for the reader's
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
        Destroy(m_Defs);
        m_FirstByHash.clear();
    }

    int FinishLoading(EDataDefFinishPass pass) override
    {
        if (pass != DATADEF_FINISH_MAIN) {
            return 1;
        }
        return EndLoadAll() == 0 ? 1 : 0;
    }

    void BeginReplace() override
    {
        std::lock_guard hold(m_Lock);
        Destroy(m_SetAside);
        m_SetAside.swap(m_Defs);
        m_SetAsideFirstByHash.swap(m_FirstByHash);
        m_FirstByHash.clear();
    }

    void CommitReplace() override
    {
        std::lock_guard hold(m_Lock);
        Destroy(m_SetAside);
        m_SetAsideFirstByHash.clear();
    }

    void RollbackReplace() override
    {
        std::lock_guard hold(m_Lock);
        Destroy(m_Defs);
        m_Defs.swap(m_SetAside);
        m_FirstByHash.swap(m_SetAsideFirstByHash);
        m_SetAsideFirstByHash.clear();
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
    static bool HashBefore(const T* def, int32_t hash) { return def->GetNameHash() < hash; }

    T* FindLocked(const char* name) const
    {
        if (name == nullptr) {
            return nullptr;
        }
        const int32_t hash = HashDefName(name);
        if (m_Order == AI_DEF_LIST_CREATION_ORDER) {
            const auto first = m_FirstByHash.find(hash);
            if (first == m_FirstByHash.end()) {
                return nullptr;
            }
            if (platform::EqualsNoCase(first->second->GetInternalName(), name)) {
                return first->second;
            }
            // Another name of the same hash came first: walk for this one.
        }
        auto it = m_Order == AI_DEF_LIST_SORTED_BY_HASH
                      ? std::lower_bound(m_Defs.begin(), m_Defs.end(), hash, &CAIDefList::HashBefore)
                      : m_Defs.begin();
        for (; it != m_Defs.end(); ++it) {
            if ((*it)->GetNameHash() == hash && platform::EqualsNoCase((*it)->GetInternalName(), name)) {
                return *it;
            }
            if (m_Order == AI_DEF_LIST_SORTED_BY_HASH && (*it)->GetNameHash() != hash) {
                return nullptr;
            }
        }
        return nullptr;
    }

    // Takes the caller's reference as the list's. Equal hashes keep the
    // order they came in, so a saved and reloaded list keeps its order.
    void Insert(T* def)
    {
        def->AddRef();
        if (m_Order == AI_DEF_LIST_SORTED_BY_HASH) {
            const auto at = std::upper_bound(m_Defs.begin(), m_Defs.end(), def->GetNameHash(),
                                             [](int32_t hash, const T* other) { return hash < other->GetNameHash(); });
            m_Defs.insert(at, def);
        } else {
            m_Defs.push_back(def);
            // The first of a hash stays: FindLocked answers the first listed.
            m_FirstByHash.emplace(def->GetNameHash(), def);
        }
    }

    // Each loses the reference held in defs; one that nobody else holds is
    // deleted. A holder keeps the values it knew.
    static void Destroy(std::vector<T*>& defs)
    {
        std::vector<T*> held;
        held.swap(defs);
        for (T* def : held) {
            def->SetKeepAlive(0);
            def->Release();
        }
    }

    const char* m_Label;
    EAIDefListOrder m_Order;
    unsigned m_EndLoadThreads = 1;
    mutable CSpinningRecursiveMutex m_Lock;
    std::vector<T*> m_Defs;       // one reference each
    std::vector<T*> m_SetAside;   // the contents a replacement set aside
    // Creation-order lists: the first definition of each name hash in m_Defs
    // and in m_SetAside.
    std::unordered_map<int32_t, T*> m_FirstByHash;
    std::unordered_map<int32_t, T*> m_SetAsideFirstByHash;
};
