#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CServerData;

// One row of the multiplayer game list: a game server, its game's name,
// the players, the size of the game's map and the ping. Made by the game
// list window and reused from rebuild to rebuild.
//
// Ownership: holds its server record with a reference (SetServer). The
// record is one of the game list window's copies, which the client's
// threads refresh under that window's lock; the row reads it only while
// that lock is held (the window fills and clears rows under it).
//
// Threads: main thread.
class CMultiplayerGameListEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_NAME = 0;
    static constexpr uint32_t CONTROL_PRIVATE_IMAGE = 1;
    static constexpr uint32_t CONTROL_PLAYERS = 2;
    static constexpr uint32_t CONTROL_SIZE = 3;
    static constexpr uint32_t CONTROL_PING = 4;

    // The row layout loaded at once; the row takes the size of its back.
    explicit CMultiplayerGameListEntryWnd(CCustomListBox* list);
    ~CMultiplayerGameListEntryWnd() override;

    // Null empties the row. The texts are taken now; a later change of the
    // record shows with the next fill. A game's row shows the locked
    // picture when the game asks for a password, else the unlocked one; a
    // server without a game shows none.
    void SetServer(CServerData* server);
    // Borrowed; null when the row is empty.
    CServerData* GetServer() const { return m_Server; }

    // The size column's text of a map name: the map type without its
    // first "Maps" ("SmallMaps" gives "Small") looked up in the game list's
    // table, or its "RandomMap" for a map the map manager does not know.
    static std::string GetMapSizeText(const std::string& mapName);
    // Empty for -1 (no answer yet).
    static std::string GetPingText(int32_t ping);

private:
    CServerData* m_Server = nullptr;   // one reference
};
