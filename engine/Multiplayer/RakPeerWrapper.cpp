/*
 * Starts the transport's peer and, when that succeeds, records the sockets it opened.
 */
#include "engine/Multiplayer/RakPeerWrapper.h"

CRakPeerWrapper::CRakPeerWrapper(INetSocketLayer* socketLayer)
    : CNetPeer(socketLayer)
{
}

CRakPeerWrapper::~CRakPeerWrapper() = default;

StartupResult CRakPeerWrapper::Startup(uint32_t maxConnections, int32_t threadSleepMs,
                                       const SSocketDescriptor* descriptors, uint32_t descriptorCount)
{
    // Cleared before the attempt, so a failed restart leaves an empty list and not the sockets of
    // the earlier run.
    m_StartedSockets.clear();
    const StartupResult result = CNetPeer::Startup(maxConnections, threadSleepMs, descriptors, descriptorCount);
    if (result == NET_STARTED) {
        GetSockets(m_StartedSockets);
    }
    return result;
}
