#pragma once

#include <cstdint>
#include <string>

#include "engine/Multiplayer/MPMessageIds.h"
#include "platform/net/PacketFileLogger.h"

// The engine's packet log: the transport's file logger with the engine's
// message names (103 to 134) and the game's names of its extended messages.
//
// Threads: as CPacketFileLogger; the namer is fixed at construction and
// must be safe to call from the peer's threads.
class MPEnginePacketLogger : public CPacketFileLogger
{
public:
    explicit MPEnginePacketLogger(MPExtendedMessageNamer namer);
    ~MPEnginePacketLogger() override;

    // A time-stamped extended message gets a line of its own naming its
    // extended id; every other message the transport's line.
    void OnInternalPacket(const SInternalPacketInfo& packet, uint32_t frameNumber, const SystemAddress& remote,
                          NetTime time, bool isSend) override;
    // The engine's name, or "MP_MSG_CUSTOM_MSG" for the game's identifiers.
    std::string UserIDToString(uint8_t identifier) override;
    // The namer's text, else the id in decimal.
    virtual void GetExtendedMessageName(uint32_t extendedId, std::string& nameOut);

private:
    MPExtendedMessageNamer m_Namer;
};
