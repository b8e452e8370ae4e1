#pragma once

#include <vector>

#include "platform/net/NetPeer.h"

// The engine's peer: the transport's peer that keeps its own copy of the
// list of sockets it opened at the last successful start.
//
// Threads: as CNetPeer; the copy is written by Startup on the owner's
// thread and read there.
class CRakPeerWrapper : public CNetPeer
{
public:
    explicit CRakPeerWrapper(INetSocketLayer* socketLayer);
    ~CRakPeerWrapper() override;

    StartupResult Startup(uint32_t maxConnections, int32_t threadSleepMs, const SSocketDescriptor* descriptors,
                          uint32_t descriptorCount) override;

    // Empty before the first successful start.
    const std::vector<NetSocket>& GetStartedSockets() const { return m_StartedSockets; }

private:
    std::vector<NetSocket> m_StartedSockets;
};
