#pragma once

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/OwnedDefChild.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// The child definitions of one class T that an AI tuning definition keeps
// by a name of theirs (a personality's game phases, a phase's priorities,
// a policy's conditions): those received while the XML is read wait in a
// pending vector, because their fields arrive only after they were adopted;
// the end-of-load step files each under its key, names compared without
// regard to case, a later one replacing an earlier one of the same key.
// Every entry holds one reference of the owner.
//
// Binary form: an int32 count, then per entry in key order its key (text)
// and the child's own record.
//
// Threads: the owner's; filled by one loading thread, then read only.
template <class T>
class CAIKeyedDefs
{
    // The order of std::lexicographical_compare over the lowered chars, in
    // one comparison a pair of chars instead of two.
    struct SNoCaseLess
    {
        bool operator()(const std::string& a, const std::string& b) const
        {
            const size_t common = std::min(a.size(), b.size());
            for (size_t i = 0; i < common; ++i) {
                const char x = platform::AsciiToLower(a[i]);
                const char y = platform::AsciiToLower(b[i]);
                if (x != y) {
                    return x < y;
                }
            }
            return a.size() < b.size();
        }
    };

public:
    using Map = std::map<std::string, T*, SNoCaseLess>;

    CAIKeyedDefs() = default;
    ~CAIKeyedDefs() { Clear(); }
    CAIKeyedDefs(const CAIKeyedDefs&) = delete;
    CAIKeyedDefs& operator=(const CAIKeyedDefs&) = delete;

    // Takes a reference of its own.
    void AddPending(T* child)
    {
        child->AddRef();
        m_Pending.push_back(child);
    }

    // Files every pending child that keep(child) accepts under keyOf(child)
    // and runs its end-of-load step; the pending vector is then released.
    template <class KeyOf, class Keep>
    void FilePending(KeyOf keyOf, Keep keep)
    {
        std::vector<T*> pending;
        pending.swap(m_Pending);
        for (T* child : pending) {
            std::string key = keyOf(*child);
            if (key.empty() || !keep(*child)) {
                ReleaseOwnedDataDef(child);
                continue;
            }
            // The pending reference becomes the entry's.
            Store(std::move(key), child);
            child->OnEndLoadData();
        }
    }

    template <class KeyOf>
    void FilePending(KeyOf keyOf)
    {
        FilePending(keyOf, [](const T&) { return true; });
    }

    void Clear()
    {
        ReleaseDefChildren(m_Pending);
        Map held;
        held.swap(m_ByKey);
        for (auto& entry : held) {
            ReleaseOwnedDataDef(entry.second);
        }
    }

    // Borrowed; null for a null or unknown key.
    T* Find(const char* key) const
    {
        if (key == nullptr) {
            return nullptr;
        }
        const auto found = m_ByKey.find(key);
        return found != m_ByKey.end() ? found->second : nullptr;
    }

    const Map& GetEntries() const { return m_ByKey; }
    size_t GetPendingCount() const { return m_Pending.size(); }

    // 0 when a child could not be written.
    int Save(CSaveArchive* archive) const
    {
        archive->WriteInt32(int32_t(m_ByKey.size()));
        for (const auto& entry : m_ByKey) {
            archive->WriteString(entry.first);
            if (entry.second->Save(archive) == 0) {
                return 0;
            }
        }
        return 1;
    }

    // Adds the entries of a block written by Save. false, with the
    // archive's error set, at a hostile count or a child that is short or
    // of another type; the caller then fails its own load.
    bool Load(CSaveArchive* archive)
    {
        // A key's length word and the smallest child record.
        const uint32_t count = archive->ReadCount(sizeof(int32_t) + MIN_DEF_CHILD_RECORD_BYTES);
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            std::string key;
            archive->ReadString(key);
            T* child = NewOwnedDefChild<T>();
            if (child == nullptr) {
                archive->SetError("a child definition could not be made");
                return false;
            }
            const int loaded = archive->HasError() ? 0 : child->Load(archive);
            if (!AcceptReadDefChild(archive, child, loaded, T::TYPE_ID)) {
                ReleaseOwnedDataDef(child);
                return false;
            }
            // Saved in key order, so each entry goes in at the end without a
            // search; a stream that repeats or reorders keys takes Store's.
            if (m_ByKey.empty() || m_ByKey.key_comp()(std::prev(m_ByKey.end())->first, key)) {
                m_ByKey.emplace_hint(m_ByKey.end(), std::move(key), child);
            } else {
                Store(std::move(key), child);
            }
        }
        return !archive->HasError();
    }

private:
    // Takes over one reference of the caller.
    void Store(std::string key, T* child)
    {
        const auto [at, added] = m_ByKey.try_emplace(std::move(key), child);
        if (!added) {
            T* previous = at->second;
            at->second = child;
            ReleaseOwnedDataDef(previous);
        }
    }

    std::vector<T*> m_Pending;   // one reference each
    Map m_ByKey;                 // one reference each
};
