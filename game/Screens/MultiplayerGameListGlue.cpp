/*
 * Keeps one global pointer to the game list window and forwards server updates to it under a
 * mutex.
 */
#include "game/Screens/MultiplayerGameListGlue.h"

#include "game/Screens/MultiplayerGameListWnd.h"

#include <mutex>

namespace
{
std::mutex g_GameListLock;
CMultiplayerGameListWnd* g_GameList = nullptr;   // g_GameListLock; borrowed, the window unregisters
} // namespace

void RegisterGameListWindow(CMultiplayerGameListWnd* window)
{
    std::lock_guard<std::mutex> hold(g_GameListLock);
    g_GameList = window;
}

void UnregisterGameListWindow(const CMultiplayerGameListWnd* window)
{
    std::lock_guard<std::mutex> hold(g_GameListLock);
    // If a second window registered before the first is destroyed, the first one's call must not
    // clear the newer pointer.
    if (g_GameList == window) {
        g_GameList = nullptr;
    }
}

void SetGameListServers(const std::vector<CServerData*>& servers)
{
    // Held throughout the forwarded call, so the window cannot finish unregistering while it is in
    // use.
    std::lock_guard<std::mutex> hold(g_GameListLock);
    if (g_GameList != nullptr && g_GameList->IsShownForClient()) {
        g_GameList->SetServers(servers);
    }
}

void UpdateGameListServer(const CServerData* server)
{
    if (server == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(g_GameListLock);
    if (g_GameList != nullptr && g_GameList->IsShownForClient()) {
        g_GameList->UpdateServer(*server);
    }
}
