#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

// What the game hands to the other players of a networked game: a game
// message of a kind (MSG_*), its bytes sent reliably and in order to every
// other player. The multiplayer client installs itself; without one there is
// no one to send to and nothing is sent.
//
// The way back is ReceiveMultiplayerMessage (MultiplayerMessages.h), which
// the transport calls for every game message received, with the player index
// of the machine that sent it as the connection knows it (never as the bytes
// claim it).
//
// Threads: installed and used on the game thread.
class IMultiplayerSender
{
public:
    // Game message kinds.
    static constexpr int32_t MSG_NEW_UNIT_TYPE = 1;   // a player's new unit design ("SaveNewUnitType")

    virtual ~IMultiplayerSender() = default;

    // The bytes are borrowed for the call only. S_OK when handed over;
    // S_FALSE when there are no other players, so nothing was sent; a
    // failure code when the transport could not take it.
    virtual HRESULT SendToOtherPlayers(int32_t /*kind*/, const uint8_t* /*bytes*/, uint32_t /*length*/)
    {
        return S_FALSE;
    }
};

// Borrowed; null puts the default back. Never null.
void SetMultiplayerSender(IMultiplayerSender* sender);
IMultiplayerSender& GetMultiplayerSender();
