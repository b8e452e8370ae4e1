/*
 * Fills one row of the multiplayer game list from a server record. The constructor ties control
 * names to ids, loads the layout and takes its size; SetServer then swaps the held record and
 * writes the texts through those ids. A record with a game shows the game's data, one without
 * falls back to the server's own name and player counts, and a null record blanks the row.
 */
#include "game/Screens/MultiplayerGameListEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "game/World/GameText.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "game/multiplayer/ServerData.h"

#include <cstdio>

namespace
{
constexpr const char* GAME_LIST_ENTRY_LAYOUT = "screens/MultiplayerGameListEntryWnd.zudedo";
constexpr const char* GAME_LIST_ENTRY_SIZE_CONTROL = "Multiplayer_Game_List_Entry_Back";
constexpr const char* GAME_LIST_ENTRY_TABLE = "MultiplayerGameListWnd";
constexpr const char* GAME_LIST_ENTRY_LOCKED_ICON = "Gfx\\screens\\Lock_Icon_Locked.png";
constexpr const char* GAME_LIST_ENTRY_UNLOCKED_ICON = "Gfx\\screens\\Lock_Icon_Unlocked.png";

// Gives "3/8" for 3 of 8. Two ten-digit numbers, the slash and the terminator need 22 characters,
// so the buffer suffices.
std::string FormatGameListPlayers(uint32_t current, uint32_t maximum)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%lu/%lu", static_cast<unsigned long>(current),
                  static_cast<unsigned long>(maximum));
    return text;
}
} // namespace

CMultiplayerGameListEntryWnd::CMultiplayerGameListEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("MultiplayerGameListEntryWnd");
    SetControlName("Multiplayer_Game_List_Entry_Name_Title", CONTROL_NAME);
    SetControlName("Multiplayer_Game_List_Privet_Image", CONTROL_PRIVATE_IMAGE);
    SetControlName("Multiplayer_Game_List_Entry_Player_Title", CONTROL_PLAYERS);
    SetControlName("Multiplayer_Game_List_Size_Title", CONTROL_SIZE);
    SetControlName("Multiplayer_Game_List_Ping_Title", CONTROL_PING);
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(GAME_LIST_ENTRY_LAYOUT))) {
        return;
    }
    if (MWin* back = FindDescendantByName(GAME_LIST_ENTRY_SIZE_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}

CMultiplayerGameListEntryWnd::~CMultiplayerGameListEntryWnd()
{
    // Gives back the one reference that SetServer took.
    if (m_Server != nullptr) {
        m_Server->Release();
    }
}

void CMultiplayerGameListEntryWnd::SetServer(CServerData* server)
{
    // The new record is referenced before the old one is released: if both are the same object,
    // releasing first could destroy it.
    if (server != nullptr) {
        server->AddRef();
    }
    if (m_Server != nullptr) {
        m_Server->Release();
    }
    m_Server = server;
    // Cleared up front, so the null and the no-game paths show no lock; only the game branch sets
    // a picture again.
    SetPictureFrame(CONTROL_PRIVATE_IMAGE, "", true);
    if (server == nullptr) {
        SetStaticText(CONTROL_NAME, "");
        SetStaticText(CONTROL_PLAYERS, "");
        SetStaticText(CONTROL_SIZE, "");
        SetStaticText(CONTROL_PING, "");
        return;
    }
    if (const CAvailableGameMsgData* game = server->GetGame()) {
        SetStaticText(CONTROL_NAME, game->GetGameName().c_str());
        // Only whether the game asks for a password: the list never knows it.
        SetPictureFrame(CONTROL_PRIVATE_IMAGE,
                        game->GetPasswordFlag() != 0 ? GAME_LIST_ENTRY_LOCKED_ICON : GAME_LIST_ENTRY_UNLOCKED_ICON,
                        false);
        SetStaticText(CONTROL_PLAYERS, FormatGameListPlayers(game->GetCurrentPlayers(), game->GetMaxPlayers()).c_str());
        SetStaticText(CONTROL_SIZE, GetMapSizeText(game->GetMapName()).c_str());
    } else {
        std::string name = server->GetName();
        // A nameless server is shown as host:port; snprintf cuts a text that would not fit the
        // buffer.
        if (name.empty()) {
            char text[300];
            std::snprintf(text, sizeof(text), "%s:%lu", server->GetHost().c_str(),
                          static_cast<unsigned long>(server->GetPort()));
            name = text;
        }
        SetStaticText(CONTROL_NAME, name.c_str());
        SetStaticText(CONTROL_PLAYERS,
                      FormatGameListPlayers(server->GetCurrentPlayers(), server->GetMaxPlayers()).c_str());
        SetStaticText(CONTROL_SIZE, "");
    }
    // Shared by both branches, as the ping belongs to the server and not to its game.
    SetStaticText(CONTROL_PING, GetPingText(server->GetPing()).c_str());
}

std::string CMultiplayerGameListEntryWnd::GetMapSizeText(const std::string& mapName)
{
    MapManager* maps = GetMapManager();
    // The find adds a reference.
    SmartPtr<CMultiplayerMapData> map;
    // An empty name or an absent map manager leaves map null, which ends in the same "RandomMap"
    // text as an unknown map.
    if (maps != nullptr && !mapName.empty()) {
        map.Attach(maps->FindMap(mapName.c_str()));
    }
    if (!map) {
        return GetGameText(GAME_LIST_ENTRY_TABLE, "RandomMap");
    }
    std::string key = map->GetMapType();
    const size_t mapsAt = key.find("Maps");
    // A type without "Maps" is looked up unchanged; erasing at npos would throw.
    if (mapsAt != std::string::npos) {
        key.erase(mapsAt, 4);
    }
    return GetGameText(GAME_LIST_ENTRY_TABLE, key.c_str());
}

std::string CMultiplayerGameListEntryWnd::GetPingText(int32_t ping)
{
    // Only -1 counts as no answer: a ping of 0 shows as "0".
    return ping == -1 ? std::string() : std::to_string(ping);
}
