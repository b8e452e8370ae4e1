#pragma once

#include "engine/Core/KVLinkedList.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// One row of a window's binding table. A table ends at the first row whose
// event mask is KEY_BINDING_END; that row binds nothing.
struct SKeyBinding
{
    int32_t keyCode;
    int32_t modifiers;   // the Ctrl (0x4000) and Shift (0x8000) bits of the key code
    int32_t command;
    int32_t eventMask;
    int32_t stateBits;   // or'ed into the map's held bits while the key is down
};
constexpr int32_t KEY_BINDING_END = -1;

// A binding of a map, in table order.
class IMKey : public KVLinkedList
{
public:
    int32_t m_KeyCode = 0;
    int32_t m_Modifiers = 0;
    int32_t m_Command = 0;
    int32_t m_EventMask = 0;
    int32_t m_StateBits = 0;
};

// One per distinct command of a map: the state of the last key dispatched
// for it (1 held, 0 released).
class IMVirtualKey : public KVLinkedList
{
public:
    int32_t m_Command = 0;
    int32_t m_State = 0;
};

// Called with the map's user data for every key the map takes: the command
// and the new state (1 pressed, 0 released). When it is installed it is
// called once with command -1 and the map itself as the state. The result
// is not looked at.
using KeyMapCallback = int (*)(void* userData, int32_t command, intptr_t state);

constexpr size_t KEY_MAP_NAME_BYTES = 40;

// A named set of bindings a window registers and switches on while shown.
struct SKeyMap
{
    SKeyMap() = default;
    // Deletes the binding and command lists.
    ~SKeyMap();
    SKeyMap(const SKeyMap&) = delete;
    SKeyMap& operator=(const SKeyMap&) = delete;

    // Replaces every binding and command with the table's (null, or a table
    // whose first row is the end, leaves the map without keys).
    void SetKeys(const SKeyBinding* table);
    // Installs both; a callback that is not null is called at once with
    // command -1 and this map.
    void SetCallback(void* userData, KeyMapCallback callback);
    // Byte-wise and case-sensitive over at most the 40 stored bytes: a name
    // of 40 or more characters is kept without a terminating zero, and a
    // longer name given here matches when its first 40 bytes do.
    bool HasName(const char* name) const;
    bool IsActive() const { return (m_Flags & ACTIVE) != 0; }
    // The first binding, the first command; walk on with GetNext.
    const IMKey* GetFirstKey() const { return static_cast<const IMKey*>(m_Keys); }
    const IMVirtualKey* GetFirstCommand() const { return static_cast<const IMVirtualKey*>(m_Commands); }
    // The command's virtual key, or null when no binding has the command.
    IMVirtualKey* FindCommand(int32_t command) const;

    static constexpr int32_t ACTIVE = 0x1;

    char m_Name[KEY_MAP_NAME_BYTES] = {};   // zero-padded; no terminator at 40 characters
    uint32_t m_NameHash = 0;                // HashName of all 40 bytes
    KVLinkedList* m_Keys = nullptr;         // IMKey nodes, owned
    KVLinkedList* m_Commands = nullptr;     // IMVirtualKey nodes, owned
    KeyMapCallback m_Callback = nullptr;
    void* m_UserData = nullptr;             // borrowed: the registering window
    int32_t m_OwnerTag = 0;
    int32_t m_Flags = 0;
    int32_t m_HeldBits = 0;
};

// The named key maps of the game's windows and the keys no window took.
// Windows create their maps once by name and activate them while shown;
// a key goes to the most recently activated map that binds it. Maps live
// until the manager goes; none is deleted alone.
//
// Threads: main thread only (window messages); no lock.
class CKeyMapManager
{
public:
    CKeyMapManager() = default;
    ~CKeyMapManager();
    CKeyMapManager(const CKeyMapManager&) = delete;
    CKeyMapManager& operator=(const CKeyMapManager&) = delete;

    // Always a new map, even for a name already taken (lookups then find the
    // older one). The manager owns it; the caller borrows it. A null name
    // is taken as empty.
    SKeyMap* CreateKeyMap(const char* name, KeyMapCallback callback, void* userData, const SKeyBinding* table,
                          int32_t ownerTag);
    // The first map in creation order with the name; borrowed, or null.
    SKeyMap* FindKeyMap(const char* name) const;
    // E_FAIL for a name no map has.
    HRESULT SetKeyMapCallback(const char* name, void* userData, KeyMapCallback callback);
    // With exclusive, every map is deactivated first. A map already active
    // keeps its place. E_FAIL for a name no map has.
    HRESULT ActivateKeyMap(const char* name, bool exclusive);
    // Nothing for a name no map has.
    void DeactivateKeyMap(const char* name);
    void DeactivateAllKeyMaps();
    // The first active map (most recently activated first) with a binding
    // of this key code and modifiers whose event mask shares a bit with the
    // mask takes the key: S_OK. E_FAIL when no active map binds it.
    HRESULT DispatchKey(int32_t keyCode, int32_t modifiers, int32_t eventMask, int32_t state);

    size_t GetKeyMapCount() const { return m_Maps.size(); }
    // Borrowed; the most recently activated first.
    const std::deque<SKeyMap*>& GetActiveKeyMaps() const { return m_ActiveMaps; }

private:
    std::vector<std::unique_ptr<SKeyMap>> m_Maps;   // creation order
    std::deque<SKeyMap*> m_ActiveMaps;              // borrowed from m_Maps
};

// The game's one manager, set by the shell for the game's lifetime (no
// ownership passes; null clears it). Returns the manager given.
CKeyMapManager* SetKeyMapManager(CKeyMapManager* manager);
// Null before the shell made it and after the game ended.
CKeyMapManager* GetKeyMapManager();
