#include "game/multiplayer/MultiplayerMessages.h"

#include <cstdio>

#include "engine/Core/DebugLog.h"
#include "engine/Multiplayer/BitStreamFields.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "game/Defs/UnitTypeSharing.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/IMultiplayerSender.h"

namespace {

const char* const KIND_NAMES[ORVANE_MP_MSG_KIND_COUNT] = {
    "ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS",
    "ORVANE_MP_MSG_CHANGE_FACTION",
    "ORVANE_MP_MSG_CHOOSE_NEW_FACTION",
    "ORVANE_MP_MSG_SAVE_GAME_DATA",
    "ORVANE_MP_MSG_ADD_AI_PLAYER",
    "ORVANE_MP_MSG_REMOVE_AI_PLAYER",
    "ORVANE_MP_MSG_SEND_EVENT",
    "ORVANE_MP_MSG_GAME_LOADED",
    "ORVANE_MP_MSG_QLN_GAME_DATA",
    "ORVANE_MP_MSG_QLN_PLAYER_DATA",
    "ORVANE_MP_MSG_QLN_PLAYER_AVATAR_IMAGE",
    "ORVANE_MP_MSG_QUICK_START",
    "ORVANE_MP_MSG_END_TURN_TIMEOUT",
    "ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE",
    "ORVANE_MP_MSG_CHANGE_SOVEREIGN",
    "ORVANE_MP_MSG_CHOOSE_NEW_SOVEREIGN",
    "ORVANE_MP_MSG_GAME_PLAYER_ID",
    "ORVANE_MP_MSG_UNLOCK_ACHIEVEMENT",
    "ORVANE_MP_MSG_FAILED_TO_LOAD_GAME",
    "ORVANE_MP_MSG_UPLOAD_SAVE_GAME",
};

} // namespace

void GetMPMessageKindName(uint32_t extendedId, std::string& nameOut)
{
    if (extendedId < uint32_t(ORVANE_MP_MSG_KIND_COUNT)) {
        nameOut = KIND_NAMES[extendedId];
        return;
    }
    char text[48];
    std::snprintf(text, sizeof(text), "ORVANE_MP_MSG_UNKNOWN (%lu)", static_cast<unsigned long>(extendedId));
    nameOut = text;
}

int GetMPMessageTransport(uint8_t messageId, int32_t extendedId, SMPMessageTransport& transportOut)
{
    uint8_t channel = 0;
    PacketPriority priority = HIGH_PRIORITY;
    switch (messageId) {
    case MP_MSG_JOIN_GAME_REQUEST:
    case MP_MSG_PLAYER_READY:
    case MP_MSG_PLAYER_KICKED:
    case MP_MSG_GAME_CANCELLED:
    case MP_MSG_START_GAME:
    case MP_MSG_PLAYER_DATA:
        channel = 2;
        break;
    case MP_MSG_LOBBY_CHAT_MSG:
    case MP_MSG_GAME_CHAT:
        channel = 6;
        priority = MEDIUM_PRIORITY;
        break;
    case MP_MSG_EXTENDED:
        switch (extendedId) {
        case ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS:
        case ORVANE_MP_MSG_CHANGE_FACTION:
        case ORVANE_MP_MSG_ADD_AI_PLAYER:
        case ORVANE_MP_MSG_REMOVE_AI_PLAYER:
        case ORVANE_MP_MSG_GAME_LOADED:
        case ORVANE_MP_MSG_QUICK_START:
        case ORVANE_MP_MSG_FAILED_TO_LOAD_GAME:
            channel = 2;
            break;
        case ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE:
            channel = 3;
            break;
        case ORVANE_MP_MSG_SEND_EVENT:
            channel = 4;
            break;
        case ORVANE_MP_MSG_SAVE_GAME_DATA:
        case ORVANE_MP_MSG_QLN_GAME_DATA:
        case ORVANE_MP_MSG_QLN_PLAYER_DATA:
            channel = 5;
            break;
        case ORVANE_MP_MSG_QLN_PLAYER_AVATAR_IMAGE:
            channel = 5;
            priority = MEDIUM_PRIORITY;
            break;
        default:
            return 0;
        }
        break;
    default:
        return 0;
    }
    transportOut.priority = priority;
    transportOut.reliability = RELIABLE_ORDERED;
    transportOut.channel = channel;
    return 1;
}

COrvaneGameMsgHeader::COrvaneGameMsgHeader()
    : m_BuildNumber(uint32_t(GAME_BUILD_NUMBER)),
      m_GameID(uint32_t(GetShellGameContext().GetMultiplayerGameNumber()))
{
}

COrvaneGameMsgHeader::COrvaneGameMsgHeader(const Packet& packet) : COrvaneGameMsgHeader()
{
    m_SenderAddress = packet.systemAddress;
    m_SenderGuid = packet.guid;
    m_Stream = CBitStream(packet.data, packet.data ? packet.length : 0);
    // Still of this class here: Read reaches this class's empty ReadBody,
    // and a derived header reads its own body after.
    m_Valid = COrvaneGameMsgHeader::Read(m_Stream);
    if (!m_Valid) {
        EchoDebugMessage("WARNING: COrvaneGameMsgHeader: a packet of %u bytes holds no whole message header",
                         packet.length);
    }
}

void COrvaneGameMsgHeader::Write(CBitStream& stream, uint8_t messageId, bool timeStamp, int32_t extendedId)
{
    m_MessageId = messageId;
    m_ExtendedId = extendedId;
    if (timeStamp) {
        m_Time = GetNetTimeMs();
        stream.Write(MP_MSG_TIMESTAMP_MARKER);
        stream.Write(m_Time);
    }
    stream.Write(m_MessageId);
    if (m_MessageId == MP_MSG_EXTENDED) {
        stream.Write(m_ExtendedId);
    }
    stream.Write(m_BuildNumber);
    stream.Write(m_GameID);
    stream.Write(uint32_t(m_Recipients.size()));
    for (uint32_t recipient : m_Recipients) {
        stream.Write(recipient);
    }
    stream.Write(m_Reserved);
    WriteBody(stream);
}

bool COrvaneGameMsgHeader::Read(CBitStream& stream)
{
    stream.Read(m_MessageId);
    if (m_MessageId == MP_MSG_TIMESTAMP_MARKER) {
        stream.Read(m_Time);
        stream.Read(m_MessageId);
    }
    if (m_MessageId == MP_MSG_EXTENDED) {
        stream.Read(m_ExtendedId);
    }
    stream.Read(m_BuildNumber);
    stream.Read(m_GameID);
    uint32_t count = 0;
    if (!stream.Read(count)) {
        return false;
    }
    // Each recipient is read before it is kept, so a hostile count costs
    // no more than the bytes that came.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t recipient = 0;
        if (!stream.Read(recipient)) {
            break;
        }
        m_Recipients.push_back(recipient);
    }
    if (stream.GetNumberOfUnreadBits() == 0) {
        return true;
    }
    if (!stream.Read(m_Reserved)) {
        return false;
    }
    ReadBody(stream);
    return true;
}

void COrvaneGameMsgHeader::WriteBody(CBitStream&)
{
}

void COrvaneGameMsgHeader::ReadBody(CBitStream&)
{
}

COrvaneChatMsgHeader::COrvaneChatMsgHeader(const std::string& text) : m_Text(text)
{
}

COrvaneChatMsgHeader::COrvaneChatMsgHeader(const Packet& packet) : COrvaneGameMsgHeader(packet)
{
    if (m_Valid) {
        ReadBody(m_Stream);
    }
}

void COrvaneChatMsgHeader::WriteBody(CBitStream& stream)
{
    WriteText(stream, m_Text);
}

void COrvaneChatMsgHeader::ReadBody(CBitStream& stream)
{
    ReadText(stream, m_Text);
}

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
