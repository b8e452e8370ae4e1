#include "engine/Multiplayer/MPEnginePacketLogger.h"

#include "engine/Multiplayer/MultiplayerEngine.h"
#include "platform/net/MessageIdentifiers.h"

#include <cstdio>

namespace
{
constexpr uint32_t EXTENDED_ID_OFFSET = 10;   // after the time-stamp header and the identifier 255
}

MPEnginePacketLogger::MPEnginePacketLogger(MPExtendedMessageNamer namer)
    : m_Namer(namer)
{
}

MPEnginePacketLogger::~MPEnginePacketLogger() = default;

void MPEnginePacketLogger::OnInternalPacket(const SInternalPacketInfo& packet, uint32_t frameNumber,
                                            const SystemAddress& remote, NetTime time, bool isSend)
{
    const uint32_t byteLength = (packet.bitLength + 7) / 8;
    // Only a whole message or a split message's first piece starts with the
    // header; the id is read only when all four of its bytes are there.
    const bool firstPiece = packet.splitPacketCount == 0 || packet.splitPacketIndex == 0;
    if (packet.data == nullptr || !firstPiece || byteLength < EXTENDED_ID_OFFSET + 4 ||
        packet.data[0] != ID_TIMESTAMP || packet.data[9] != MP_MSG_EXTENDED) {
        CPacketFileLogger::OnInternalPacket(packet, frameNumber, remote, time, isSend);
        return;
    }
    const uint8_t* bytes = packet.data + EXTENDED_ID_OFFSET;
    const uint32_t extendedId =
        (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
    std::string name;
    GetExtendedMessageName(extendedId, name);
    const std::string line =
        FormatLine(isSend ? "Snd" : "Rcv", "Tms", packet.reliableMessageNumber, frameNumber, name.c_str(),
                   packet.bitLength, time, GetLocalAddress(), remote, packet.splitPacketId, packet.splitPacketIndex,
                   packet.splitPacketCount, packet.orderingIndex);
    WriteLog(line.c_str());
}

std::string MPEnginePacketLogger::UserIDToString(uint8_t identifier)
{
    std::string name;
    CMultiplayerEngine::GetMessageName(identifier, name);
    return !name.empty() && name[0] == 'M' ? name : std::string("MP_MSG_CUSTOM_MSG");
}

void MPEnginePacketLogger::GetExtendedMessageName(uint32_t extendedId, std::string& nameOut)
{
    if (m_Namer != nullptr) {
        m_Namer(extendedId, nameOut);
        return;
    }
    char text[16];
    std::snprintf(text, sizeof(text), "%lu", static_cast<unsigned long>(extendedId));
    nameOut = text;
}
