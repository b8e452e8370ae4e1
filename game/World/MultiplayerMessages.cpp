/*
 * Picks the receiver by message kind and returns its answer unchanged; sender, bytes and length
 * are passed on as they came, so judging the content is left to that receiver.
 */
#include "game/World/MultiplayerMessages.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/UnitTypeSharing.h"
#include "game/World/IMultiplayerSender.h"

int ReceiveMultiplayerMessage(int32_t kind, int32_t senderPlayerIndex, const uint8_t* bytes, size_t length)
{
    switch (kind) {
    case IMultiplayerSender::MSG_NEW_UNIT_TYPE:
        return ReceiveNewUnitType(senderPlayerIndex, bytes, length);
    default:
        EchoDebugMessage("ERROR: ReceiveMultiplayerMessage: message kind %d from player %d is unknown", kind,
                         senderPlayerIndex);
        return 0;
    }
}
