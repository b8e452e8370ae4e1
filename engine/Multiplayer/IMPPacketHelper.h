#pragma once

struct Packet;

// The receiver of every packet the multiplayer engine does not consume
// itself; the game's multiplayer client implements it.
//
// Threads: the engine calls HandlePacket on its engine thread (or on the
// caller of Update in queued mode), one packet at a time.
class IMPPacketHelper
{
public:
    virtual ~IMPPacketHelper() = default;
    // 1 when the packet was handled, 0 when not; the engine gives the packet
    // back to the peer afterwards either way, so the helper must not keep it.
    virtual int HandlePacket(Packet* packet) = 0;
};
