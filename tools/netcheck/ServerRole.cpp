// The server role: the engine in mode 0 (a game server) with a packet
// helper that checks the test traffic of every client, answers version
// pings outside the connection and reports connections as they come and go.
//   --name NAME           the engine's name, prefix of its packet log (NetCheckServer)
//   --version TEXT        the version text of its pongs (1.0)
//   --max-connections N   connection slots (8)
//   --run-ms MS           end after this long (0: until SIGTERM or SIGINT)

#include "tools/netcheck/NetCheckRoles.h"

#include "engine/Multiplayer/EngineStartSettings.h"
#include "engine/Multiplayer/IMPPacketHelper.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "tools/netcheck/NetCheckCommon.h"
#include "tools/netcheck/NetCheckOptions.h"
#include "tools/netcheck/NetCheckTraffic.h"

#include <map>
#include <string>

namespace
{
// A fault line for the first few faults of a sender; the count says the rest.
constexpr uint32_t SERVER_FAULTS_SHOWN = 10;

// What the server knows of one client's traffic.
struct SServerClient
{
    CTrafficChecker checker;
    bool doneSeen = false;       // the client told how many it sent
    bool reported = false;       // the digest went out
    std::string name;
    uint32_t expectedTotal = 0;
};

// Runs on the engine thread only (direct mode), so it takes no lock.
class CServerTrafficHelper : public IMPPacketHelper
{
public:
    CServerTrafficHelper(CMultiplayerEngine& engine, const std::string& version)
        : m_Engine(engine), m_Version(version)
    {
    }

    int HandlePacket(Packet* packet) override
    {
        const int identifier = CMultiplayerEngine::GetPacketIdentifier(packet, nullptr);
        const std::string from = packet->systemAddress.ToString(true);
        switch (identifier) {
        case ID_NEW_INCOMING_CONNECTION:
            PrintNetCheckLine("connected %s", from.c_str());
            return 1;
        case ID_DISCONNECTION_NOTIFICATION:
            PrintNetCheckLine("disconnected %s (id %d)", from.c_str(), identifier);
            ForgetClient(packet->systemAddress);
            return 1;
        case ID_CONNECTION_LOST:
            PrintNetCheckLine("connection lost %s (id %d)", from.c_str(), identifier);
            ForgetClient(packet->systemAddress);
            return 1;
        case MP_MSG_VERSION_PING:
            AnswerVersionPing(packet);
            return 1;
        case NETCHECK_MSG_DATA:
            CheckData(packet);
            return 1;
        case NETCHECK_MSG_DONE:
            ReadDone(packet);
            return 1;
        default:
            return 0;
        }
    }

private:
    void AnswerVersionPing(const Packet* packet)
    {
        const std::string text(reinterpret_cast<const char*>(packet->data) + 1, packet->length - 1);
        PrintNetCheckLine("version ping from %s: %s", packet->systemAddress.ToString(true).c_str(), text.c_str());
        const int sent = m_Engine.SendOutOfBand(packet->systemAddress, MP_MSG_VERSION_PONG,
                                                reinterpret_cast<const uint8_t*>(m_Version.data()),
                                                uint32_t(m_Version.size()), 0);
        if (sent == 0) {
            PrintNetCheckLine("ERROR: the version pong to %s was not sent",
                              packet->systemAddress.ToString(true).c_str());
        }
    }

    void CheckData(const Packet* packet)
    {
        SServerClient& client = m_Clients[packet->systemAddress];
        std::string fault;
        if (client.checker.Check(packet->data, packet->length, fault) == 0 &&
            client.checker.GetFaults() <= SERVER_FAULTS_SHOWN) {
            PrintNetCheckLine("fault %s: %s", packet->systemAddress.ToString(true).c_str(), fault.c_str());
        }
        Report(packet->systemAddress, client);
    }

    void ReadDone(const Packet* packet)
    {
        SServerClient& client = m_Clients[packet->systemAddress];
        CBitStream stream(packet->data, packet->length);
        uint8_t identifier = 0;
        uint32_t seed = 0;
        if (!stream.Read(identifier) || !stream.ReadString16(client.name) || !stream.Read(seed) ||
            !stream.Read(client.expectedTotal)) {
            PrintNetCheckLine("fault %s: unreadable done message", packet->systemAddress.ToString(true).c_str());
            return;
        }
        client.doneSeen = true;
        Report(packet->systemAddress, client);
    }

    // The done message may overtake data on other channels: the digest goes
    // out once every message it announced has arrived.
    void Report(const SystemAddress& address, SServerClient& client)
    {
        const CTrafficDigest& digest = client.checker.GetDigest();
        if (!client.doneSeen || client.reported || digest.GetCount() < client.expectedTotal) {
            return;
        }
        client.reported = true;
        const std::string hex = FormatTrafficDigest(digest.GetDigest());
        PrintNetCheckLine("digest %s %u %s", client.name.c_str(), digest.GetCount(), hex.c_str());
        PrintNetCheckLine("checked %s: %u messages, %u faults", client.name.c_str(), digest.GetCount(),
                          client.checker.GetFaults());
        CBitStream reply;
        reply.Write(NETCHECK_MSG_DIGEST);
        reply.WriteString16(client.name);
        reply.Write(digest.GetCount());
        reply.Write(digest.GetDigest());
        reply.Write(client.checker.GetFaults());
        if (m_Engine.Send(&reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, address, 0, 0) == 0) {
            PrintNetCheckLine("ERROR: the digest for %s was not sent", client.name.c_str());
        }
    }

    void ForgetClient(const SystemAddress& address)
    {
        const auto found = m_Clients.find(address);
        if (found != m_Clients.end() && found->second.doneSeen && !found->second.reported) {
            PrintNetCheckLine("incomplete %s: %u of %u messages", found->second.name.c_str(),
                              found->second.checker.GetDigest().GetCount(), found->second.expectedTotal);
        }
        if (found != m_Clients.end()) {
            m_Clients.erase(found);
        }
    }

    CMultiplayerEngine& m_Engine;
    std::string m_Version;
    std::map<SystemAddress, SServerClient> m_Clients;
};
} // namespace

int RunServerRole(const SNetCheckOptions& options)
{
    int64_t maxConnections = 0;
    int64_t runMs = 0;
    if (!GetNetCheckExtraNumber(options, "max-connections", 2, 1000, 8, maxConnections) ||
        !GetNetCheckExtraNumber(options, "run-ms", 0, 86400000, 0, runMs)) {
        return 2;
    }
    if (ApplyNetCheckOptions(options) == 0) {
        return 1;
    }
    InstallNetCheckStopSignals();
    const std::string version = GetNetCheckExtra(options, "version", "1.0");
    CMultiplayerEngine engine;
    engine.SetName(GetNetCheckExtra(options, "name", "NetCheckServer"));
    engine.SetVersion(version.c_str());
    if (!options.logDir.empty()) {
        engine.SetPacketLogging(1, options.logDir.c_str());
    }
    CServerTrafficHelper helper(engine, version);
    engine.SetPacketHelper(&helper);
    engine.EnableReceiveThread(1);

    SEngineStartSettings settings;
    settings.mode = MP_ENGINE_SERVER;
    settings.maxConnections = int32_t(maxConnections);
    // Port 0 in the list: the system picks a free port.
    settings.localPorts.push_back(options.port);
    if (engine.Startup(&settings) == 0 || engine.GetPeer() == nullptr) {
        PrintNetCheckLine("ERROR: the server engine did not start on port %u", unsigned(options.port));
        return 1;
    }
    engine.GetPeer()->SetTimeoutTime(options.timeoutMs, UNASSIGNED_SYSTEM_ADDRESS);
    if (PublishNetCheckPort(options, engine.GetOwnLocalAddress().port) == 0) {
        engine.Shutdown(1);
        return 1;
    }
    WaitForNetCheckStop(runMs);
    // After the shut-down the engine thread runs no pass, so the helper,
    // destroyed before the engine, is never called again.
    engine.Shutdown(1);
    PrintNetCheckLine("server stopped");
    return 0;
}
