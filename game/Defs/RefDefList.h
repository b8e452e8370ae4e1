#pragma once

#include "engine/Core/DebugLog.h"
#include "engine/Core/SpinningRecursiveMutex.h"
#include "game/Defs/DefNameTable.h"
#include "game/Defs/ParallelEndOfLoad.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

// The storage under a definition list of one class T that keeps its own
// find rules (faction list, unit type registry, resource lists): the
// definitions in list order, one reference held on each, a recursive lock,
// and the set-aside contents of the registry's replace transaction. The
// owner takes the lock (GetLock) around every walk of Items().
//
// Destroying releases the list's reference on each definition: one that
// someone still holds stays alive for that holder (deleting it would leave
// the holder a dangling pointer), and the count it had beyond the list's is
// logged as a leak under the list's label ("DeleteAllSpells").
//
// Look-ups by name hash go through a table of the first entry of each hash,
// kept up as entries are appended: a walk of the list per look-up made
// loading grow with the square of the set. An owner that edits Items() in
// place (erases, replaces or swaps entries) calls NoteItemsChanged after.
template <class T>
class CRefDefList
{
public:
    explicit CRefDefList(const char* leakLabel)
        : m_LeakLabel(leakLabel != nullptr ? leakLabel : "CRefDefList")
    {
    }
    CRefDefList(const CRefDefList&) = delete;
    CRefDefList& operator=(const CRefDefList&) = delete;
    ~CRefDefList()
    {
        Destroy(m_Items);
        Destroy(m_SetAside);
    }

    CSpinningRecursiveMutex& GetLock() const { return m_Lock; }
    // Changes whenever entries are dropped or swapped wholesale (not on
    // Append), so that an owner's look-up table knows to start again.
    uint64_t GetGeneration() const { return m_Generation; }
    std::vector<T*>& Items() { return m_Items; }
    const std::vector<T*>& Items() const { return m_Items; }
    // After the owner erased, replaced or swapped entries of Items().
    void NoteItemsChanged()
    {
        std::lock_guard hold(m_Lock);
        ++m_Generation;
    }

    // Takes the list's reference.
    void Append(T* item)
    {
        std::lock_guard hold(m_Lock);
        item->AddRef();
        m_Items.push_back(item);
    }

    // With a reference for the caller; null out of range.
    T* GetAt(int32_t index) const
    {
        std::lock_guard hold(m_Lock);
        if (index < 0 || size_t(index) >= m_Items.size()) {
            return nullptr;
        }
        m_Items[size_t(index)]->AddRef();
        return m_Items[size_t(index)];
    }

    // The first entry of that name hash with a reference added, or null.
    T* FindByNameHash(int32_t nameHash) const
    {
        std::lock_guard hold(m_Lock);
        T* found = m_Names.Find(m_Items, m_Generation, nameHash);
        if (found != nullptr) {
            found->AddRef();
        }
        return found;
    }

    // The first entry whose internal name is exactly that name (letter case
    // counts), borrowed, or null. The name's hash finds it at once unless
    // another name of that hash (other letters, or a collision) was listed
    // first; only then is the list walked. Called under GetLock().
    T* FindByExactNameLocked(const char* name) const
    {
        if (name == nullptr) {
            return nullptr;
        }
        if (name[0] != '\0') {
            T* found = m_Names.Find(m_Items, m_Generation, HashDefName(name));
            if (found == nullptr || std::strcmp(found->GetInternalName(), name) == 0) {
                return found;
            }
        }
        for (T* item : m_Items) {
            if (std::strcmp(item->GetInternalName(), name) == 0) {
                return item;
            }
        }
        return nullptr;
    }

    // FindByExactNameLocked with a reference added.
    T* FindByExactName(const char* name) const
    {
        std::lock_guard hold(m_Lock);
        T* found = FindByExactNameLocked(name);
        if (found != nullptr) {
            found->AddRef();
        }
        return found;
    }

    size_t GetCount() const
    {
        std::lock_guard hold(m_Lock);
        return m_Items.size();
    }

    // Each definition's end-of-load step, in list order, or shared out over
    // the threads SetEndLoadThreads gave; what they return is not looked at.
    void EndLoadAll()
    {
        std::lock_guard hold(m_Lock);
        if (m_EndLoadThreads > 1) {
            const std::vector<CDataDefObject*> defs(m_Items.begin(), m_Items.end());
            CallOnEndLoadDataInParallel(defs.data(), defs.size(), m_EndLoadThreads);
            return;
        }
        for (T* item : m_Items) {
            item->OnEndLoadData();
        }
    }

    // The end-of-load step shared out over that many threads (see
    // ParallelEndOfLoad.h): only for a class whose step changes nothing but
    // the definition and its own children, whose results do not hang on the
    // order the definitions are finished in, and which never takes this
    // list's lock (held meanwhile by the calling thread). Set before loading.
    void SetEndLoadThreads(unsigned threads) { m_EndLoadThreads = threads; }

    void DestroyAll()
    {
        std::lock_guard hold(m_Lock);
        ++m_Generation;
        Destroy(m_Items);
    }

    void BeginReplace()
    {
        std::lock_guard hold(m_Lock);
        ++m_Generation;
        Destroy(m_SetAside);
        m_SetAside.swap(m_Items);
    }

    void CommitReplace()
    {
        std::lock_guard hold(m_Lock);
        // The other lists' old definitions may still hold these until their
        // own commit: a reference left here is no leak, and goes with them.
        Destroy(m_SetAside, false);
    }

    void RollbackReplace()
    {
        std::lock_guard hold(m_Lock);
        ++m_Generation;
        Destroy(m_Items);
        m_Items.swap(m_SetAside);
    }

    // Drops the entries from position 'from' on: a block that did not read.
    void DestroyFrom(size_t from)
    {
        std::lock_guard hold(m_Lock);
        if (from >= m_Items.size()) {
            return;
        }
        ++m_Generation;
        std::vector<T*> tail(m_Items.begin() + std::ptrdiff_t(from), m_Items.end());
        m_Items.resize(from);
        Destroy(tail);
    }

    void Destroy(std::vector<T*>& items, bool reportHeld = true) const
    {
        std::vector<T*> held;
        held.swap(items);
        for (T* item : held) {
            item->SetKeepAlive(0);
            const int32_t count = item->GetRefCount();
            if (reportHeld && count > 1) {
                EchoDebugMessage("WARNING: %s: '%s' is still held %d times besides the list's; leaked", m_LeakLabel,
                                 item->GetInternalName(), count - 1);
            }
            item->Release();
        }
    }

private:
    const char* m_LeakLabel;
    mutable CSpinningRecursiveMutex m_Lock;
    unsigned m_EndLoadThreads = 1;
    std::vector<T*> m_Items;      // one reference each
    std::vector<T*> m_SetAside;   // the contents a replacement set aside
    uint64_t m_Generation = 0;
    mutable CDefNameTable<T> m_Names;   // the first entry of each name hash
};
