#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Multiplayer/IMPPacketHelper.h"
#include "platform/net/NetSocket.h"
#include "platform/net/NetTypes.h"

// What a packet helper was handed, copied: the engine gives every packet
// back to its peer after the helper returns.
struct SHandedPacket
{
    SystemAddress sender;
    uint16_t systemIndex = 0;
    std::vector<uint8_t> bytes;
};

// A packet helper that keeps a copy of every packet, for the test thread to
// look at while the engine thread hands more. An optional hook runs on the
// engine thread for each packet.
class CRecordingPacketHelper : public IMPPacketHelper
{
public:
    int HandlePacket(Packet* packet) override
    {
        SHandedPacket copy;
        copy.sender = packet->systemAddress;
        copy.systemIndex = packet->systemIndex;
        copy.bytes.assign(packet->data, packet->data + packet->length);
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Packets.push_back(copy);
        }
        if (m_OnPacket) {
            m_OnPacket(copy);
        }
        return 1;
    }

    std::vector<SHandedPacket> Packets() const
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Packets;
    }

    // The first packet whose identifier (byte 0, or byte 9 after a time
    // stamp) is the one given; false when none came yet.
    bool Find(uint8_t identifier, SHandedPacket* found = nullptr) const
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        for (const SHandedPacket& packet : m_Packets) {
            const size_t at = !packet.bytes.empty() && packet.bytes[0] == 25 ? 9 : 0;
            if (packet.bytes.size() > at && packet.bytes[at] == identifier) {
                if (found != nullptr) {
                    *found = packet;
                }
                return true;
            }
        }
        return false;
    }

    std::function<void(const SHandedPacket&)> m_OnPacket;

private:
    mutable std::mutex m_Lock;
    std::vector<SHandedPacket> m_Packets;
};

inline SystemAddress LoopbackAddress(uint16_t port)
{
    SystemAddress address;
    address.FromDotted("127.0.0.1", port);
    return address;
}

// Polls until the condition holds or the time is up: the network tests wait
// for events of other threads, never for a fixed time.
inline bool WaitUntil(const std::function<bool()>& condition, uint32_t limitMs = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A UDP port of 127.0.0.1 that was free a moment ago, for the modes that
// bind a port of their settings.
inline uint16_t PickFreeUdpPort()
{
    const NetSocket probe = NetCreateUdpSocket();
    uint32_t address = 0;
    uint16_t port = 0;
    NetParseDotted("127.0.0.1", &address);
    NetBind(probe, address, 0);
    NetGetLocalAddress(probe, &address, &port);
    NetCloseSocket(probe);
    return port;
}
