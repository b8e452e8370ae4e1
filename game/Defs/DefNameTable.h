#pragma once

#include "engine/Data/DataDefObject.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The first entry of each name hash of a definition list, for lists looked
// up by name for every definition read: a walk of the list for each made
// loading quadratic. The owner passes its entries and a generation that it
// changes whenever entries are dropped, replaced or swapped; appending needs
// no change. Entries are taken in as they are found appended; one without a
// name yet (a nameless element before the factory names it, a definition
// being read from a stream) waits aside, and once it has its name the table
// is built again, so the first listed of two like names still wins.
//
// Threads: guarded by the owner's lock, like the list.
template <class T>
class CDefNameTable
{
public:
    // The first listed entry of that name hash, or null; borrowed.
    T* Find(const std::vector<T*>& items, uint64_t generation, int32_t nameHash)
    {
        Refresh(items, generation);
        const auto found = m_FirstByHash.find(nameHash);
        return found != m_FirstByHash.end() ? found->second : nullptr;
    }

    // The first listed entry of that name in any letter case, or null;
    // borrowed. Two names of one hash never stand in for each other: on a
    // hash hit of another name the list is walked for the name itself.
    T* FindName(const std::vector<T*>& items, uint64_t generation, const char* name)
    {
        if (name == nullptr || name[0] == '\0') {
            return nullptr;
        }
        const int32_t nameHash = HashDefName(name);
        T* found = Find(items, generation, nameHash);
        if (found == nullptr || platform::EqualsNoCase(found->GetInternalName(), name)) {
            return found;
        }
        for (T* entry : items) {
            if (entry->GetNameHash() == nameHash && platform::EqualsNoCase(entry->GetInternalName(), name)) {
                return entry;
            }
        }
        return nullptr;
    }

    // For owners whose list changed without a new generation.
    void Reset() { m_Generation = UINT64_MAX; }

private:
    void Refresh(const std::vector<T*>& items, uint64_t generation)
    {
        const bool named = std::any_of(m_Unnamed.begin(), m_Unnamed.end(),
                                       [](const T* entry) { return entry->HasInternalName(); });
        if (named || generation != m_Generation || m_Taken > items.size()) {
            m_FirstByHash.clear();
            m_Unnamed.clear();
            m_Taken = 0;
            m_Generation = generation;
        }
        for (; m_Taken < items.size(); ++m_Taken) {
            T* entry = items[m_Taken];
            if (entry->HasInternalName()) {
                m_FirstByHash.emplace(entry->GetNameHash(), entry);
            } else {
                m_Unnamed.push_back(entry);
            }
        }
    }

    std::unordered_map<int32_t, T*> m_FirstByHash;
    std::vector<T*> m_Unnamed;          // taken in without a name
    size_t m_Taken = 0;                 // list entries taken in so far
    uint64_t m_Generation = UINT64_MAX; // of the list when the table was built
};
