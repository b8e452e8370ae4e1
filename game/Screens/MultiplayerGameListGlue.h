#pragma once

#include <vector>

class CMultiplayerGameListWnd;
class CServerData;

// The shell's glue from the multiplayer client to the game list window:
// each call passes on only while the window exists and is shown, so a list
// refreshed behind another screen leaves no copies there.
//
// The lobby chat's lines take another road: the client holds them, and the
// window takes them on its ticks (CMultiplayerClient::TakeLobbyChatLines).
//
// Threads: any thread. The calls copy what they are given before they
// return (the caller keeps its records under its own lock). The window's
// pointer is guarded by a lock of this glue, taken before the window's own.

// The client's refresh thread: a new list of game servers.
void SetGameListServers(const std::vector<CServerData*>& servers);
// The client's refresh thread (a version answer): one server refreshed.
void UpdateGameListServer(const CServerData* server);

// The window's constructor and destructor; a window that is not the one
// registered leaves the registration alone.
void RegisterGameListWindow(CMultiplayerGameListWnd* window);
void UnregisterGameListWindow(const CMultiplayerGameListWnd* window);
