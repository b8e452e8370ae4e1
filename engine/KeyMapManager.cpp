/*
 * Turns key events into commands through named maps. CreateKeyMap fills a map from a table,
 * ActivateKeyMap puts it at the front of a deque of borrowed pointers, and DispatchKey walks that
 * deque from the front until a binding matches. The match updates the command's state and the
 * map's held bits, then reaches the window through the map's callback. A map's ACTIVE flag and its
 * place in the deque change together, so both must be kept in step.
 */
#include "engine/KeyMapManager.h"

#include "engine/Core/Hash.h"

#include <algorithm>
#include <cstring>

namespace
{
CKeyMapManager* g_KeyMapManager = nullptr;
} // namespace

SKeyMap::~SKeyMap()
{
    KVLinkedList::DeleteAll(m_Keys);
    KVLinkedList::DeleteAll(m_Commands);
}

void SKeyMap::SetKeys(const SKeyBinding* table)
{
    KVLinkedList::DeleteAll(m_Keys);
    KVLinkedList::DeleteAll(m_Commands);
    m_Keys = nullptr;
    m_Commands = nullptr;
    if (table == nullptr) {
        return;
    }
    // The end marker -1 is also the mask with every bit set, so a row cannot use it to bind all
    // events.
    for (const SKeyBinding* row = table; row->eventMask != KEY_BINDING_END; ++row) {
        auto* key = new IMKey();
        key->m_KeyCode = row->keyCode;
        key->m_Modifiers = row->modifiers;
        key->m_Command = row->command;
        key->m_EventMask = row->eventMask;
        key->m_StateBits = row->stateBits;
        key->AppendTo(&m_Keys);
        // Rows with commands 5, 7 and 5 make three IMKey nodes but two IMVirtualKey nodes: both
        // keys of command 5 share one state.
        if (FindCommand(row->command) == nullptr) {
            auto* command = new IMVirtualKey();
            command->m_Command = row->command;
            command->AppendTo(&m_Commands);
        }
    }
}

void SKeyMap::SetCallback(void* userData, KeyMapCallback callback)
{
    m_UserData = userData;
    m_Callback = callback;
    if (callback != nullptr) {
        // The map's address travels in the state argument, which is why that is an intptr_t;
        // command -1 tells this call from a key.
        callback(userData, -1, reinterpret_cast<intptr_t>(this));
    }
}

bool SKeyMap::HasName(const char* name) const
{
    return std::strncmp(m_Name, name != nullptr ? name : "", KEY_MAP_NAME_BYTES) == 0;
}

IMVirtualKey* SKeyMap::FindCommand(int32_t command) const
{
    for (KVLinkedList* node = m_Commands; node != nullptr; node = node->GetNext()) {
        auto* key = static_cast<IMVirtualKey*>(node);
        if (key->m_Command == command) {
            return key;
        }
    }
    return nullptr;
}

CKeyMapManager::~CKeyMapManager()
{
    // The borrowed pointers go before the maps they point at.
    m_ActiveMaps.clear();
    m_Maps.clear();
}

SKeyMap* CKeyMapManager::CreateKeyMap(const char* name, KeyMapCallback callback, void* userData,
                                      const SKeyBinding* table, int32_t ownerTag)
{
    auto map = std::make_unique<SKeyMap>();
    // strncpy pads with zeros and stops at 40 bytes: a long name keeps its
    // first 40 and no terminator, which HasName's bounded compare expects.
    std::strncpy(map->m_Name, name != nullptr ? name : "", KEY_MAP_NAME_BYTES);
    map->m_NameHash = HashName(map->m_Name, uint32_t(KEY_MAP_NAME_BYTES));
    map->m_OwnerTag = ownerTag;
    map->SetKeys(table);
    // Taken before the move empties the local pointer. It stays valid as m_Maps grows, because the
    // vector moves the owning pointers and not the maps.
    SKeyMap* made = map.get();
    m_Maps.push_back(std::move(map));
    // Last, so that the callback's install call sees a map with its keys loaded and already stored
    // in the manager.
    made->SetCallback(userData, callback);
    return made;
}

SKeyMap* CKeyMapManager::FindKeyMap(const char* name) const
{
    for (const std::unique_ptr<SKeyMap>& map : m_Maps) {
        if (map->HasName(name)) {
            return map.get();
        }
    }
    return nullptr;
}

HRESULT CKeyMapManager::SetKeyMapCallback(const char* name, void* userData, KeyMapCallback callback)
{
    SKeyMap* map = FindKeyMap(name);
    if (map == nullptr) {
        return E_FAIL;
    }
    map->SetCallback(userData, callback);
    return S_OK;
}

HRESULT CKeyMapManager::ActivateKeyMap(const char* name, bool exclusive)
{
    if (exclusive) {
        // Runs before the lookup, so an exclusive call with an unknown name returns E_FAIL with no
        // map active.
        DeactivateAllKeyMaps();
    }
    SKeyMap* map = FindKeyMap(name);
    if (map == nullptr) {
        return E_FAIL;
    }
    map->m_Flags |= SKeyMap::ACTIVE;
    // Keeps one entry per map, which DeactivateKeyMap relies on: it erases a single entry.
    if (std::find(m_ActiveMaps.begin(), m_ActiveMaps.end(), map) == m_ActiveMaps.end()) {
        m_ActiveMaps.push_front(map);
    }
    return S_OK;
}

void CKeyMapManager::DeactivateKeyMap(const char* name)
{
    SKeyMap* map = FindKeyMap(name);
    if (map == nullptr) {
        return;
    }
    map->m_Flags &= ~SKeyMap::ACTIVE;
    const auto at = std::find(m_ActiveMaps.begin(), m_ActiveMaps.end(), map);
    if (at != m_ActiveMaps.end()) {
        m_ActiveMaps.erase(at);
    }
}

void CKeyMapManager::DeactivateAllKeyMaps()
{
    for (const std::unique_ptr<SKeyMap>& map : m_Maps) {
        map->m_Flags &= ~SKeyMap::ACTIVE;
    }
    m_ActiveMaps.clear();
}

HRESULT CKeyMapManager::DispatchKey(int32_t keyCode, int32_t modifiers, int32_t eventMask, int32_t state)
{
    for (SKeyMap* map : m_ActiveMaps) {
        for (const IMKey* key = map->GetFirstKey(); key != nullptr; key = static_cast<const IMKey*>(key->GetNext())) {
            // One shared event bit is enough (mask 3 takes event 1), but key code and modifiers
            // must be equal: a binding with modifiers 0 does not take the key with Shift (0x8000).
            if ((key->m_EventMask & eventMask) == 0 || key->m_KeyCode != keyCode || key->m_Modifiers != modifiers) {
                continue;
            }
            // State and held bits are written before the callback runs, so it can read the new
            // values from the map.
            if (IMVirtualKey* command = map->FindCommand(key->m_Command)) {
                command->m_State = state;
            }
            if (key->m_StateBits != 0) {
                if (state != 0) {
                    map->m_HeldBits |= key->m_StateBits;
                } else {
                    map->m_HeldBits &= ~key->m_StateBits;
                }
            }
            // The callback may activate or deactivate maps: the walk ends
            // here, before the list it walks can change under it.
            if (map->m_Callback != nullptr) {
                map->m_Callback(map->m_UserData, key->m_Command, state);
            }
            return S_OK;
        }
    }
    return E_FAIL;
}

CKeyMapManager* SetKeyMapManager(CKeyMapManager* manager)
{
    g_KeyMapManager = manager;
    return manager;
}

CKeyMapManager* GetKeyMapManager()
{
    return g_KeyMapManager;
}
