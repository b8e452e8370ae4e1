#pragma once

#include <string>

class UDPProxyServer;

// What a proxy server hears of its log-ins, from the UDP proxy server
// plug-in inside the peer's packet processing. password is the string the
// coordinator's reply carries (empty: coordinators never send it back).
class UDPProxyServerResultHandler
{
public:
    virtual ~UDPProxyServerResultHandler() = default;

    virtual void OnLoginSuccess(const std::string& password, UDPProxyServer* server) = 0;
    virtual void OnAlreadyLoggedIn(const std::string& password, UDPProxyServer* server) = 0;
    virtual void OnNoPasswordSet(const std::string& password, UDPProxyServer* server) = 0;
    virtual void OnWrongPassword(const std::string& password, UDPProxyServer* server) = 0;
};
