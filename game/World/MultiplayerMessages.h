#pragma once

#include <cstddef>
#include <cstdint>

// The receiving end of the game messages sent through IMultiplayerSender:
// the transport calls it on the game thread for each message from another
// player, with the sender's player index as the connection knows it. The
// bytes are borrowed for the call only.
//
// 1 when the message's receiver took it; 0 for an unknown kind (logged with
// "ERROR: ") or a message its receiver refused (logged there).
int ReceiveMultiplayerMessage(int32_t kind, int32_t senderPlayerIndex, const uint8_t* bytes, size_t length);
