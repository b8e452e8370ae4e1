#include "engine/Multiplayer/DefaultUDPProxyServerResultHandler.h"

// The engine changes nothing on a log-in result: a coordinator that did
// not take the log-in is tried again by the next log-in pass.

void CDefaultUDPProxyServerResultHandler::OnLoginSuccess(const std::string& password, UDPProxyServer* server)
{
    (void)password;
    (void)server;
}

void CDefaultUDPProxyServerResultHandler::OnAlreadyLoggedIn(const std::string& password, UDPProxyServer* server)
{
    (void)password;
    (void)server;
}

void CDefaultUDPProxyServerResultHandler::OnNoPasswordSet(const std::string& password, UDPProxyServer* server)
{
    (void)password;
    (void)server;
}

void CDefaultUDPProxyServerResultHandler::OnWrongPassword(const std::string& password, UDPProxyServer* server)
{
    (void)password;
    (void)server;
}
