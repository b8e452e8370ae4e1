#pragma once

#include "engine/Multiplayer/UDPProxyServerResultHandler.h"

class CNetPeer;

// The engine's server result handler: the log-in results change nothing
// (a failed log-in is tried again by the engine's next log-in pass).
class CDefaultUDPProxyServerResultHandler : public UDPProxyServerResultHandler
{
public:
    // The peer is borrowed: the engine keeps it alive longer than this.
    explicit CDefaultUDPProxyServerResultHandler(CNetPeer* peer) : m_Peer(peer) {}

    void OnLoginSuccess(const std::string& password, UDPProxyServer* server) override;
    void OnAlreadyLoggedIn(const std::string& password, UDPProxyServer* server) override;
    void OnNoPasswordSet(const std::string& password, UDPProxyServer* server) override;
    void OnWrongPassword(const std::string& password, UDPProxyServer* server) override;

    CNetPeer* GetPeer() const { return m_Peer; }

private:
    CNetPeer* m_Peer;
};
