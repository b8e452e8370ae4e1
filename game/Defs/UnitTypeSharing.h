#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>

class CUnitType;

// A new unit design passed between the players of a networked game: the
// design's binary form in an archive named "SaveNewUnitType", carried as
// the message ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE (COrvaneAddNewUnitTypeMsg)
// by the multiplayer client and read back by every other player into a
// type of its own registry.
//
// A design from another machine is not trusted: the message is bounded in
// size, the record must be whole and hold values in range, it must name a
// new internal name and, where it names its creator's faction, the faction
// of the player who sent it; item types unknown here are dropped, and it is
// always marked as a player's design.
//
// Threads: the game thread.

constexpr const char* NEW_UNIT_TYPE_ARCHIVE_NAME = "SaveNewUnitType";
// Far above any design's record (a few kilobytes), far below what a peer
// could make us allocate.
constexpr size_t MAX_NEW_UNIT_TYPE_MESSAGE_BYTES = 256 * 1024;

// Hands the design to the multiplayer client for the other players. S_OK
// when sent; S_FALSE when there is no client, so no one to send to
// (nothing sent); E_INVALIDARG for null; E_FAIL when the client could not
// send it (the record could not be written or is too large, or no
// connection; logged with "ERROR: ").
HRESULT SendNewUnitType(CUnitType* type);

// The one reader of a design from another machine (the record of the
// "SaveNewUnitType" archive): bounded in size, this build's stream version,
// a whole record with nothing left over, its serial number made this
// machine's. A new type holding one reference for the caller, outside
// every registry, or null with an "ERROR: " line.
CUnitType* ReadPeerUnitType(const uint8_t* bytes, size_t length);

// Registers a design read by ReadPeerUnitType that the player
// senderPlayerIndex sent, once it passes the checks that need the world: a
// new internal name and, where it names a creator faction, the sender's.
// 1 when registered; 0, with an "ERROR: " line, for null (a message whose
// design could not be read), an unknown sender, a creator faction other
// than the sender's, a name already taken.
int ReceiveNewUnitType(int32_t senderPlayerIndex, CUnitType* type);
// The same over the record's bytes (the blob of the kind-13 body): read
// through ReadPeerUnitType, then registered as above.
int ReceiveNewUnitType(int32_t senderPlayerIndex, const uint8_t* bytes, size_t length);

// A newly made design (player designs, randomized sovereigns) made known:
// in a networked game (IGameContext::IsMultiplayer) sent to the other
// players and registered here, marked as a player's design as the
// receivers mark it; otherwise registered unless a type of its
// internal name exists. 1 when registered here; 0 for null, a name already
// registered, or a networked game whose send failed (logged; the type is
// then not registered either, so that no machine holds a design the others
// lack).
int ShareNewUnitType(CUnitType* type);
