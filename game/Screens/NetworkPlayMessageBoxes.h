#pragma once

#include "game/Screens/MessageBoxData.h"

#include <cstdint>

// The notices of network play the multiplayer client queues as message
// boxes (popup kind 61): each is an OK box whose title and message come from
// its own string table ("Title", "Message") with the research picture.
// Only the failed load acts on its answer.
//
// Ownership: reference-counted as every message record (made with new, the
// popup queue holds them).
//
// Threads: made on any thread (the client's); answered on the main thread.

// The host asks the local player to choose another faction for a quick
// match: two players chose the same.
class CQuickMatchFactionConflictData : public CMessageBoxData
{
public:
    CQuickMatchFactionConflictData();
};

// The connection to the game server was lost.
class CConnectionLostOrReconnecting : public CMessageBoxData
{
public:
    CConnectionLostOrReconnecting();
};

// A player of the running game disconnected; the message names them.
class CPlayerDisconnected : public CMessageBoxData
{
public:
    // A null name is taken as empty.
    explicit CPlayerDisconnected(const char* playerName);
};

// A saved network game could not be loaded ("MultiplayerClient" "Error" and
// "FailedToLoadSave"). Any answer refreshes the lobby's start button.
class CFailedToLoadMPSave : public CMessageBoxData
{
public:
    CFailedToLoadMPSave();

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
};

// While the game lobby shows, its start button is enabled only when enable
// is set and the client holds a current game, else disabled and greyed.
// Main thread only.
void RefreshLobbyAfterFailedLoad(int enable);
