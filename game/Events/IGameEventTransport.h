#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

// What the game event centre of a networked game needs from the
// multiplayer layer: on a client, a way to hand an event's byte form to the
// host ("ORVANE_MP_MSG_SEND_EVENT": the target listener id, then the bytes;
// reliable and ordered); on the host, a way to hand every event it has
// applied, with the outcome its listener wrote, to the other players, whose
// games replay it.
//
// The way back is the centre's ReceiveNetworkEvent, which the transport
// calls for every received event with the player index of the machine that
// sent it, as the connection knows it (never as the bytes claim it).
//
// Threads: SendEventToHost is called from whichever thread posts (the game
// thread and the computer players' threads), ForwardEventToPlayers on the
// game thread, which delivers; implementations guard their own state.
class IGameEventTransport
{
public:
    virtual ~IGameEventTransport() = default;

    // The bytes are borrowed for the call only. S_OK when handed over.
    virtual HRESULT SendEventToHost(uint32_t targetID, const uint8_t* bytes, uint32_t length) = 0;
    // The same form, to every other player of the game. S_OK when handed
    // over, S_FALSE when there is nobody to send to.
    virtual HRESULT ForwardEventToPlayers(uint32_t targetID, const uint8_t* bytes, uint32_t length) = 0;
};
