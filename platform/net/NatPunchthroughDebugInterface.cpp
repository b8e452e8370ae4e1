/*
 * Passes the punch-through client's lines on to a packet logger, if one is set.
 */
#include "platform/net/NatPunchthroughDebugInterface.h"

#include "platform/net/PacketFileLogger.h"

void NatPunchthroughDebugInterface_PacketLogger::OnClientMessage(const char* text)
{
    if (pl != nullptr) {
        pl->WriteMiscellaneous("Nat", text);
    }
}
