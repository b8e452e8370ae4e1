#pragma once

#include "engine/Core/DebugLog.h"
#include "game/Defs/DataDefOwnership.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// A definition list (spells, spell books, ability bonuses) in list order,
// one reference held on each entry, with the set-aside contents of the
// registry's replace transaction. Dropping the entries releases the list's
// reference rather than deleting: a definition someone still holds stays
// alive for that holder, and the count it had beyond the list's is logged
// as a leak.
//
// Threads: Append and the look-ups may run on several loading threads; each
// call takes the recursive lock, which the owner also takes around walks
// of Items().
template <class T>
class CLeakCheckedDefList
{
public:
    // label names the list in the leak lines ("DeleteAllSpells").
    explicit CLeakCheckedDefList(const char* label) : m_Label(label) {}
    CLeakCheckedDefList(const CLeakCheckedDefList&) = delete;
    CLeakCheckedDefList& operator=(const CLeakCheckedDefList&) = delete;
    ~CLeakCheckedDefList()
    {
        Drop(m_Items);
        Drop(m_SetAside);
    }

    std::recursive_mutex& GetLock() const { return m_Lock; }
    std::vector<T*>& Items() { return m_Items; }
    const std::vector<T*>& Items() const { return m_Items; }

    // Takes the list's reference.
    void Append(T* item)
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        item->AddRef();
        m_Items.push_back(item);
    }

    // With a reference for the caller; null out of range.
    T* GetAt(int32_t index) const
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        if (index < 0 || size_t(index) >= m_Items.size()) {
            return nullptr;
        }
        m_Items[size_t(index)]->AddRef();
        return m_Items[size_t(index)];
    }

    // The first entry of that name hash with a reference added, or null.
    T* FindByNameHash(int32_t nameHash) const
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        for (T* item : m_Items) {
            if (item->GetNameHash() == nameHash) {
                item->AddRef();
                return item;
            }
        }
        return nullptr;
    }

    size_t GetCount() const
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        return m_Items.size();
    }

    // Releases every entry (leaks logged) and empties the list.
    void DeleteAll()
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        Drop(m_Items);
    }

    // Drops the entries from position 'from' on: a block that did not read.
    void DeleteFrom(size_t from)
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        if (from >= m_Items.size()) {
            return;
        }
        std::vector<T*> tail(m_Items.begin() + std::ptrdiff_t(from), m_Items.end());
        m_Items.resize(from);
        Drop(tail);
    }

    void BeginReplace()
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        Drop(m_SetAside);
        m_SetAside.swap(m_Items);
    }

    void CommitReplace()
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        Drop(m_SetAside);
    }

    void RollbackReplace()
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        Drop(m_Items);
        m_Items.swap(m_SetAside);
    }

private:
    void Drop(std::vector<T*>& items) const
    {
        std::vector<T*> held;
        held.swap(items);
        for (T* item : held) {
            const int32_t count = item->GetRefCount();
            if (count > 1) {
                EchoDebugMessage("WARNING: %s: '%s' is still held %d times besides the list's; leaked", m_Label,
                                 item->GetInternalName(), count - 1);
            }
            ReleaseOwnedDataDef(item);
        }
    }

    const char* m_Label;
    mutable std::recursive_mutex m_Lock;
    std::vector<T*> m_Items;      // one reference each
    std::vector<T*> m_SetAside;   // the contents a replacement set aside
};
