// The UDP proxy roles. Each is the engine in its mode with the real proxy
// plug-ins; the role runs the engine's packet pass on its own thread (no
// engine thread), so it may look at the plug-ins between passes.
//
// coordinator (engine mode 0 with "Setup"/"IsProxyCoordinator" 1):
//   --work-dir DIR     the folder of the role's Prefs.ini (written by the role)
//   --password TEXT    the coordinator password (none: every log-in is refused)
//   --run-ms MS        end after this long (0: until SIGTERM or SIGINT)
// proxy-server (engine mode 1 with the coordinators of --connect):
//   --work-dir DIR, --password TEXT, --run-ms MS as above; --clock-scale N
//   speeds up the forwarder's idle clock. Prints "login ..." results and
//   "forwarding entries N" whenever its forwarder's table changes.
// proxy-client (engine mode 4, a player that also accepts connections):
//   --connect HOST:PORT  the coordinator
//   --forward-to HOST:PORT  once connected, ask for a forwarding to that
//                      player (as the coordinator sees it)
//   --peer-file FILE   the same, read from FILE once it appears (written by
//                      a script that starts the other player later); the
//                      direct route to that player is blocked first
//   --say TEXT         sent every 500 ms to every proxy port this player
//                      reached; what arrives is printed as "heard ..."
//   --block PORT       (common) the direct route to the other player

#include "tools/netcheck/NetCheckRoles.h"

#include "engine/Core/Prefs.h"
#include "engine/Multiplayer/DefaultUDPProxyClientResultHandler.h"
#include "engine/Multiplayer/EngineStartSettings.h"
#include "engine/Multiplayer/IMPPacketHelper.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "engine/Multiplayer/SocketLayer.h"
#include "engine/Multiplayer/UDPForwarder.h"
#include "engine/Multiplayer/UDPProxyClient.h"
#include "engine/Multiplayer/UDPProxyMessages.h"
#include "engine/Multiplayer/UDPProxyServer.h"
#include "engine/Multiplayer/UDPProxyServerResultHandler.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "tools/netcheck/NetCheckCommon.h"
#include "tools/netcheck/NetCheckOptions.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The message the proxy clients talk with: the identifier, then the text.
constexpr uint8_t PROXY_ROLE_MSG_SAY = 200;
constexpr uint32_t PROXY_ROLE_PASS_MS = 5;
constexpr uint32_t PROXY_ROLE_SAY_INTERVAL_MS = 500;

// "host:port" of 127.0.0.1-style dotted text; false otherwise.
bool ParseProxyRoleAddress(const std::string& text, SystemAddress& addressOut)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    const int port = std::atoi(text.c_str() + colon + 1);
    if (port <= 0 || port > 0xFFFF) {
        return false;
    }
    return addressOut.FromDotted(text.substr(0, colon).c_str(), uint16_t(port));
}

// Writes the role's Prefs.ini in --work-dir and makes it the run's store
// (read-only, so the engine reads the file). The password lives only in
// that file, which the test writes outside the repository.
bool InstallProxyRolePrefs(const SNetCheckOptions& options, const std::vector<std::string>& setupLines)
{
    const std::string folder = GetNetCheckExtra(options, "work-dir", "");
    if (folder.empty()) {
        PrintNetCheckLine("ERROR: --work-dir is needed");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = std::filesystem::path(folder) / "Prefs.ini";
    std::ofstream file(path, std::ios::trunc);
    file << "[Setup]\n";
    for (const std::string& line : setupLines) {
        file << line << "\n";
    }
    file << "ProxyCoordinatorPassword=" << GetNetCheckExtra(options, "password", "") << "\n";
    file.close();
    if (!file) {
        PrintNetCheckLine("ERROR: could not write %s", path.string().c_str());
        return false;
    }
    SetPrefs(std::make_unique<CPrefs>(path.string(), 1));
    return true;
}

// Prints the connections of the engine and what the proxy clients say.
class CProxyRolePacketHelper : public IMPPacketHelper
{
public:
    int HandlePacket(Packet* packet) override
    {
        const int identifier = CMultiplayerEngine::GetPacketIdentifier(packet, nullptr);
        const std::string from = packet->systemAddress.ToString(true);
        switch (identifier) {
        case ID_NEW_INCOMING_CONNECTION:
            PrintNetCheckLine("connected %s", from.c_str());
            return 1;
        case ID_CONNECTION_REQUEST_ACCEPTED:
            PrintNetCheckLine("connected to %s", from.c_str());
            return 1;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            PrintNetCheckLine("disconnected %s (id %d)", from.c_str(), identifier);
            return 1;
        case PROXY_ROLE_MSG_SAY:
            PrintNetCheckLine("heard '%s' from %s",
                              std::string(reinterpret_cast<const char*>(packet->data) + 1, packet->length - 1).c_str(),
                              from.c_str());
            return 1;
        default:
            return 0;
        }
    }
};

class CProxyRoleServerHandler : public UDPProxyServerResultHandler
{
public:
    void OnLoginSuccess(const std::string&, UDPProxyServer*) override { PrintNetCheckLine("login success (9)"); }
    void OnAlreadyLoggedIn(const std::string&, UDPProxyServer*) override
    {
        PrintNetCheckLine("login already logged in (10)");
    }
    void OnNoPasswordSet(const std::string&, UDPProxyServer*) override
    {
        PrintNetCheckLine("login no password set (11)");
    }
    void OnWrongPassword(const std::string&, UDPProxyServer*) override
    {
        PrintNetCheckLine("login wrong password (12)");
    }
};

// The engine's own handler (it connects to the proxy), with a line for
// each result.
class CProxyRoleClientHandler : public CDefaultUDPProxyClientResultHandler
{
public:
    explicit CProxyRoleClientHandler(CNetPeer* peer) : CDefaultUDPProxyClientResultHandler(peer) {}

    void OnForwardingSuccess(const char* proxyIP, uint16_t sourcePort, uint16_t targetPort,
                             const SystemAddress& coordinator, const SystemAddress& source,
                             const SystemAddress& target, UDPProxyClient* client) override
    {
        PrintNetCheckLine("proxy result 0 via %s source-port %u target-port %u", proxyIP, unsigned(sourcePort),
                          unsigned(targetPort));
        Remember(proxyIP, sourcePort);
        CDefaultUDPProxyClientResultHandler::OnForwardingSuccess(proxyIP, sourcePort, targetPort, coordinator, source,
                                                                 target, client);
    }
    void OnForwardingNotification(const char* proxyIP, uint16_t sourcePort, uint16_t targetPort,
                                  const SystemAddress& coordinator, const SystemAddress& source,
                                  const SystemAddress& target, UDPProxyClient* client) override
    {
        PrintNetCheckLine("proxy result 1 via %s source-port %u target-port %u", proxyIP, unsigned(sourcePort),
                          unsigned(targetPort));
        Remember(proxyIP, targetPort);
        CDefaultUDPProxyClientResultHandler::OnForwardingNotification(proxyIP, sourcePort, targetPort, coordinator,
                                                                      source, target, client);
    }
    void OnNoServersOnline(const SystemAddress& coordinator, const SystemAddress& source,
                           const SystemAddress& target, UDPProxyClient* client) override
    {
        PrintNetCheckLine("proxy result 2 no servers online");
        CDefaultUDPProxyClientResultHandler::OnNoServersOnline(coordinator, source, target, client);
    }
    void OnAllServersBusy(const SystemAddress& coordinator, const SystemAddress& source,
                          const SystemAddress& target, UDPProxyClient* client) override
    {
        PrintNetCheckLine("proxy result 3 all servers busy");
        CDefaultUDPProxyClientResultHandler::OnAllServersBusy(coordinator, source, target, client);
    }
    void OnForwardingInProgress(const SystemAddress& coordinator, const SystemAddress& source,
                                const SystemAddress& target, UDPProxyClient* client) override
    {
        PrintNetCheckLine("proxy result 4 in progress");
        CDefaultUDPProxyClientResultHandler::OnForwardingInProgress(coordinator, source, target, client);
    }

    // The proxy port of the newest forwarding (the other player behind it).
    SystemAddress GetProxyAddress() const { return m_Proxy; }

private:
    void Remember(const char* proxyIP, uint16_t port) { m_Proxy.FromDotted(proxyIP, port); }

    SystemAddress m_Proxy;
};

// The other player's "HOST:PORT" from the peer file, once it is there
// whole; false while it is not.
bool ReadProxyRolePeerFile(const std::string& path, SystemAddress& addressOut)
{
    std::ifstream file(path);
    std::string text;
    if (!file || !std::getline(file, text)) {
        return false;
    }
    return ParseProxyRoleAddress(text, addressOut);
}

bool ProxyRoleRunOver(int64_t runMs, std::chrono::steady_clock::time_point start)
{
    return IsNetCheckStopRequested() ||
           (runMs > 0 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(runMs));
}

void ProxyRolePause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(PROXY_ROLE_PASS_MS));
}

// What the three roles share before their engine starts.
bool PrepareProxyRole(const SNetCheckOptions& options, int64_t& runMs)
{
    if (!GetNetCheckExtraNumber(options, "run-ms", 0, 86400000, 0, runMs)) {
        return false;
    }
    if (ApplyNetCheckOptions(options) == 0) {
        return false;
    }
    InstallNetCheckStopSignals();
    UDPForwarder::SetClockScale(options.clockScale);
    return true;
}

bool StartProxyRoleEngine(CMultiplayerEngine& engine, SEngineStartSettings& settings,
                          const SNetCheckOptions& options, uint16_t port)
{
    if (engine.Startup(&settings) == 0 || engine.GetPeer() == nullptr) {
        PrintNetCheckLine("ERROR: the engine did not start in mode %d on port %u", int(settings.mode),
                          unsigned(port));
        return false;
    }
    engine.GetPeer()->SetTimeoutTime(options.timeoutMs, UNASSIGNED_SYSTEM_ADDRESS);
    if (PublishNetCheckPort(options, engine.GetOwnLocalAddress().port) == 0) {
        engine.Shutdown(1);
        return false;
    }
    return true;
}

}   // namespace

int RunCoordinatorRole(const SNetCheckOptions& options)
{
    int64_t runMs = 0;
    if (!PrepareProxyRole(options, runMs)) {
        return 2;
    }
    if (!InstallProxyRolePrefs(options, {"IsProxyCoordinator=1"})) {
        return 1;
    }
    CMultiplayerEngine engine;
    engine.SetName(GetNetCheckExtra(options, "name", "NetCheckCoordinator"));
    if (!options.logDir.empty()) {
        engine.SetPacketLogging(1, options.logDir.c_str());
    }
    CProxyRolePacketHelper helper;
    engine.SetPacketHelper(&helper);
    SEngineStartSettings settings;
    settings.mode = MP_ENGINE_SERVER;
    settings.maxConnections = 16;
    settings.localPorts.push_back(options.port);
    if (!StartProxyRoleEngine(engine, settings, options, options.port)) {
        return 1;
    }
    if (engine.GetUDPProxyCoordinator() == nullptr) {
        PrintNetCheckLine("ERROR: the engine runs no proxy coordinator");
        engine.Shutdown(1);
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    while (!ProxyRoleRunOver(runMs, start)) {
        engine.Update();
        ProxyRolePause();
    }
    engine.Shutdown(1);
    PrintNetCheckLine("coordinator stopped");
    return 0;
}

int RunProxyServerRole(const SNetCheckOptions& options)
{
    int64_t runMs = 0;
    if (!PrepareProxyRole(options, runMs)) {
        return 2;
    }
    std::vector<std::string> setup;
    for (size_t i = 0; i < options.connect.size(); ++i) {
        SystemAddress coordinator;
        if (!ParseProxyRoleAddress(options.connect[i], coordinator)) {
            PrintNetCheckLine("ERROR: --connect '%s' is not dotted HOST:PORT", options.connect[i].c_str());
            return 2;
        }
        const std::string suffix = i == 0 ? std::string() : std::to_string(i + 1);
        setup.push_back("ProxyCoordinatorIP" + suffix + "=" + coordinator.ToString(false));
        setup.push_back("ProxyCoordinatorPort" + suffix + "=" + std::to_string(coordinator.port));
    }
    if (setup.empty()) {
        PrintNetCheckLine("ERROR: a proxy server needs --connect COORDINATOR");
        return 2;
    }
    if (!InstallProxyRolePrefs(options, setup)) {
        return 1;
    }
    const uint16_t port = options.port;
    CMultiplayerEngine engine;
    engine.SetName(GetNetCheckExtra(options, "name", "NetCheckProxyServer"));
    if (!options.logDir.empty()) {
        engine.SetPacketLogging(1, options.logDir.c_str());
    }
    CProxyRolePacketHelper helper;
    engine.SetPacketHelper(&helper);
    SEngineStartSettings settings;
    settings.mode = MP_ENGINE_DATABASE_SERVER;
    settings.maxConnections = 16;
    settings.localPorts.push_back(port);
    if (!StartProxyRoleEngine(engine, settings, options, port)) {
        return 1;
    }
    UDPProxyServer* server = engine.GetUDPProxyServer();
    if (server == nullptr) {
        PrintNetCheckLine("ERROR: the engine runs no proxy server");
        engine.Shutdown(1);
        return 1;
    }
    // No pass has run yet: the log-in replies come to this handler.
    CProxyRoleServerHandler results;
    server->SetResultHandler(&results);
    uint32_t entries = 0;
    const auto start = std::chrono::steady_clock::now();
    while (!ProxyRoleRunOver(runMs, start)) {
        engine.Update();
        const uint32_t now = server->GetForwarder().GetEntryCount();
        if (now != entries) {
            entries = now;
            PrintNetCheckLine("forwarding entries %u", entries);
        }
        ProxyRolePause();
    }
    server->SetResultHandler(nullptr);
    engine.Shutdown(1);
    PrintNetCheckLine("proxy server stopped");
    return 0;
}

int RunProxyClientRole(const SNetCheckOptions& options)
{
    int64_t runMs = 0;
    if (!PrepareProxyRole(options, runMs)) {
        return 2;
    }
    SystemAddress coordinator;
    if (options.connect.size() != 1 || !ParseProxyRoleAddress(options.connect[0], coordinator)) {
        PrintNetCheckLine("ERROR: a proxy client needs one --connect COORDINATOR (dotted HOST:PORT)");
        return 2;
    }
    SystemAddress forwardTo;
    const std::string forwardText = GetNetCheckExtra(options, "forward-to", "");
    if (!forwardText.empty() && !ParseProxyRoleAddress(forwardText, forwardTo)) {
        PrintNetCheckLine("ERROR: --forward-to '%s' is not dotted HOST:PORT", forwardText.c_str());
        return 2;
    }
    const std::string peerFile = GetNetCheckExtra(options, "peer-file", "");
    if (!peerFile.empty() && !forwardText.empty()) {
        PrintNetCheckLine("ERROR: --forward-to and --peer-file exclude each other");
        return 2;
    }
    const std::string say = GetNetCheckExtra(options, "say", "");
    CMultiplayerEngine engine;
    engine.SetName(GetNetCheckExtra(options, "name", "NetCheckProxyClient"));
    if (!options.logDir.empty()) {
        engine.SetPacketLogging(1, options.logDir.c_str());
    }
    CProxyRolePacketHelper helper;
    engine.SetPacketHelper(&helper);
    SEngineStartSettings settings;
    // Mode 4: the coordinator and the proxy are two connections, and the
    // other player's connection through the proxy comes in.
    settings.mode = MP_ENGINE_PEER;
    settings.maxConnections = 8;
    settings.localPorts.push_back(options.port);
    settings.AddHost(coordinator, 0);
    if (!StartProxyRoleEngine(engine, settings, options, options.port)) {
        return 1;
    }
    UDPProxyClient* client = engine.GetUDPProxyClient();
    if (client == nullptr) {
        PrintNetCheckLine("ERROR: the engine runs no proxy client");
        engine.Shutdown(1);
        return 1;
    }
    CProxyRoleClientHandler results(engine.GetPeer());
    client->SetResultHandler(&results);
    bool asked = forwardTo.IsUnassigned() && peerFile.empty();
    auto lastSay = std::chrono::steady_clock::now();
    const auto start = lastSay;
    while (!ProxyRoleRunOver(runMs, start)) {
        engine.Update();
        CRakPeerWrapper* peer = engine.GetPeer();
        if (!peerFile.empty() && forwardTo.IsUnassigned() && ReadProxyRolePeerFile(peerFile, forwardTo)) {
            BlockSocketLayerDestination(forwardTo.port);
            PrintNetCheckLine("direct route to %s blocked", forwardTo.ToString(true).c_str());
        }
        if (!asked && !forwardTo.IsUnassigned() && peer->IsConnected(coordinator)) {
            asked = true;
            PrintNetCheckLine("asking for a forwarding to %s", forwardTo.ToString(true).c_str());
            client->RequestForwarding(coordinator, forwardTo, UDPForwarder::MAX_FORWARDING_TIMEOUT_MS);
        }
        const SystemAddress proxy = results.GetProxyAddress();
        const auto now = std::chrono::steady_clock::now();
        if (!say.empty() && !proxy.IsUnassigned() && peer->IsConnected(proxy) &&
            now - lastSay >= std::chrono::milliseconds(PROXY_ROLE_SAY_INTERVAL_MS)) {
            lastSay = now;
            CBitStream out;
            out.Write(PROXY_ROLE_MSG_SAY);
            out.Write(reinterpret_cast<const uint8_t*>(say.data()), uint32_t(say.size()));
            engine.Send(&out, HIGH_PRIORITY, RELIABLE_ORDERED, 2, proxy, 0, 0);
        }
        ProxyRolePause();
    }
    client->SetResultHandler(nullptr);
    engine.Shutdown(1);
    PrintNetCheckLine("proxy client stopped");
    return 0;
}
