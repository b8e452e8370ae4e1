#include "engine/Multiplayer/SocketLayer.h"
#include "engine/Multiplayer/UDPProxyClient.h"
#include "engine/Multiplayer/UDPProxyClientResultHandler.h"
#include "engine/Multiplayer/UDPProxyCoordinator.h"
#include "engine/Multiplayer/UDPProxyMessages.h"
#include "engine/Multiplayer/UDPProxyServer.h"
#include "engine/Multiplayer/UDPProxyServerResultHandler.h"
#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Generous: a test that passes never waits this long.
constexpr int PUMP_LIMIT_MS = 10000;

struct SClientResult
{
    uint8_t subId = 0;
    std::string proxyIP;
    uint16_t sourcePort = 0;
    uint16_t targetPort = 0;
    SystemAddress coordinator;
    SystemAddress source;
    SystemAddress target;
};

class CRecordingClientHandler : public UDPProxyClientResultHandler
{
public:
    std::vector<SClientResult> results;

    void OnForwardingSuccess(const char* proxyIP, uint16_t sourcePort, uint16_t targetPort,
                             const SystemAddress& coordinator, const SystemAddress& source,
                             const SystemAddress& target, UDPProxyClient*) override
    {
        results.push_back({ID_UDP_PROXY_FORWARDING_SUCCEEDED, proxyIP, sourcePort, targetPort, coordinator, source,
                           target});
    }
    void OnForwardingNotification(const char* proxyIP, uint16_t sourcePort, uint16_t targetPort,
                                  const SystemAddress& coordinator, const SystemAddress& source,
                                  const SystemAddress& target, UDPProxyClient*) override
    {
        results.push_back({ID_UDP_PROXY_FORWARDING_NOTIFICATION, proxyIP, sourcePort, targetPort, coordinator,
                           source, target});
    }
    void OnNoServersOnline(const SystemAddress& coordinator, const SystemAddress& source,
                           const SystemAddress& target, UDPProxyClient*) override
    {
        results.push_back({ID_UDP_PROXY_NO_SERVERS_ONLINE, "", 0, 0, coordinator, source, target});
    }
    void OnAllServersBusy(const SystemAddress& coordinator, const SystemAddress& source,
                          const SystemAddress& target, UDPProxyClient*) override
    {
        results.push_back({ID_UDP_PROXY_ALL_SERVERS_BUSY, "", 0, 0, coordinator, source, target});
    }
    void OnForwardingInProgress(const SystemAddress& coordinator, const SystemAddress& source,
                                const SystemAddress& target, UDPProxyClient*) override
    {
        results.push_back({ID_UDP_PROXY_IN_PROGRESS, "", 0, 0, coordinator, source, target});
    }
};

class CRecordingServerHandler : public UDPProxyServerResultHandler
{
public:
    std::vector<uint8_t> subIds;
    std::vector<std::string> passwords;

    void OnLoginSuccess(const std::string& password, UDPProxyServer*) override
    {
        Record(ID_UDP_PROXY_LOGIN_SUCCESS_FROM_COORDINATOR_TO_SERVER, password);
    }
    void OnAlreadyLoggedIn(const std::string& password, UDPProxyServer*) override
    {
        Record(ID_UDP_PROXY_ALREADY_LOGGED_IN_FROM_COORDINATOR_TO_SERVER, password);
    }
    void OnNoPasswordSet(const std::string& password, UDPProxyServer*) override
    {
        Record(ID_UDP_PROXY_NO_PASSWORD_SET_FROM_COORDINATOR_TO_SERVER, password);
    }
    void OnWrongPassword(const std::string& password, UDPProxyServer*) override
    {
        Record(ID_UDP_PROXY_WRONG_PASSWORD_FROM_COORDINATOR_TO_SERVER, password);
    }

private:
    void Record(uint8_t subId, const std::string& password)
    {
        subIds.push_back(subId);
        passwords.push_back(password);
    }
};

// Counts the server choices it is asked for.
class CCountingCoordinator : public UDPProxyCoordinator
{
public:
    uint32_t choices = 0;

    uint32_t GetBestServerForRequest(const ForwardingRequest& request,
                                     const std::vector<SystemAddress>& servers) override
    {
        ++choices;
        return UDPProxyCoordinator::GetBestServerForRequest(request, servers);
    }
};

// One system of a test on 127.0.0.1: a peer over the engine's socket layer
// and whichever plug-ins the test gives it. The plug-ins outlive the peer.
struct SProxyNode
{
    std::unique_ptr<CCountingCoordinator> coordinator;
    std::unique_ptr<UDPProxyServer> server;
    std::unique_ptr<UDPProxyClient> client;
    CRecordingClientHandler clientResults;
    CRecordingServerHandler serverResults;
    CSocketLayer layer;
    CNetPeer peer{&layer};
    SystemAddress address;
    // User messages that reached the application, with their senders.
    std::vector<std::string> delivered;
    std::vector<SystemAddress> deliveredFrom;
    std::vector<SystemAddress> incoming;   // ID_NEW_INCOMING_CONNECTION senders

    SProxyNode()
    {
        SSocketDescriptor descriptor;
        std::strcpy(descriptor.hostAddress, "127.0.0.1");
        peer.Startup(8, 5, &descriptor, 1);
        peer.SetMaximumIncomingConnections(8);
        address = peer.GetInternalID();
    }
    ~SProxyNode() { peer.Shutdown(0); }

    UDPProxyCoordinator& AddCoordinator(const std::string& password)
    {
        coordinator = std::make_unique<CCountingCoordinator>();
        coordinator->SetRemoteLoginPassword(password);
        peer.AttachPlugin(coordinator.get());
        return *coordinator;
    }
    UDPProxyServer& AddServer()
    {
        server = std::make_unique<UDPProxyServer>();
        server->SetResultHandler(&serverResults);
        peer.AttachPlugin(server.get());
        return *server;
    }
    UDPProxyClient& AddClient()
    {
        client = std::make_unique<UDPProxyClient>();
        client->SetResultHandler(&clientResults);
        peer.AttachPlugin(client.get());
        return *client;
    }

    void Pump()
    {
        while (Packet* packet = peer.Receive()) {
            if (packet->length > 0 && packet->data[0] == ID_USER_PACKET_ENUM) {
                delivered.emplace_back(reinterpret_cast<const char*>(packet->data + 1), packet->length - 1);
                deliveredFrom.push_back(packet->systemAddress);
            } else if (packet->length > 0 && packet->data[0] == ID_NEW_INCOMING_CONNECTION) {
                incoming.push_back(packet->systemAddress);
            }
            peer.DeallocatePacket(packet);
        }
    }
    void SendText(const SystemAddress& to, const std::string& text)
    {
        CBitStream out;
        out.Write(uint8_t(ID_USER_PACKET_ENUM));
        out.Write(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
        peer.Send(&out, MEDIUM_PRIORITY, RELIABLE_ORDERED, 0, to, false);
    }
};

bool PumpUntil(std::initializer_list<SProxyNode*> nodes, const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(PUMP_LIMIT_MS);
    while (std::chrono::steady_clock::now() < limit) {
        for (SProxyNode* node : nodes) {
            node->Pump();
        }
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void ConnectNodes(SProxyNode& from, SProxyNode& to)
{
    from.peer.Connect("127.0.0.1", to.address.port, nullptr, 0);
    EXPECT_TRUE(PumpUntil({&from, &to}, [&] {
        return from.peer.IsConnected(to.address) && to.peer.IsConnected(from.address);
    }));
}

SystemAddress Loopback(uint16_t port)
{
    SystemAddress address;
    address.FromDotted("127.0.0.1", port);
    return address;
}

// A coordinator, proxy servers logged in with the right password, and two
// players A and B connected to the coordinator.
struct SProxySetup
{
    SProxyNode coordinator;
    std::vector<std::unique_ptr<SProxyNode>> servers;
    SProxyNode a;
    SProxyNode b;

    explicit SProxySetup(int serverCount)
    {
        coordinator.AddCoordinator("secret");
        for (int i = 0; i < serverCount; ++i) {
            auto server = std::make_unique<SProxyNode>();
            server->AddServer();
            ConnectNodes(*server, coordinator);
            server->server->LoginToCoordinator("secret", coordinator.address);
            SProxyNode* s = server.get();
            EXPECT_TRUE(PumpUntil({s, &coordinator}, [&] { return s->server->IsLoggedInTo(coordinator.address); }));
            servers.push_back(std::move(server));
        }
        a.AddClient();
        b.AddClient();
        ConnectNodes(a, coordinator);
        ConnectNodes(b, coordinator);
    }

    std::vector<SProxyNode*> All()
    {
        std::vector<SProxyNode*> all = {&coordinator, &a, &b};
        for (const auto& server : servers) {
            all.push_back(server.get());
        }
        return all;
    }
    bool PumpAllUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(PUMP_LIMIT_MS);
        while (std::chrono::steady_clock::now() < limit) {
            for (SProxyNode* node : All()) {
                node->Pump();
            }
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

PluginReceiveResult Offer(CNetPlugin& plugin, std::vector<uint8_t> bytes)
{
    Packet packet;
    packet.systemAddress = Loopback(4000);
    packet.data = bytes.data();
    packet.length = uint32_t(bytes.size());
    packet.bitSize = packet.length * 8;
    return plugin.OnReceive(&packet);
}

}   // namespace

TEST(UDPProxy, ServerChoicePrefersTheDefaultPrefixEarliestFirst)
{
    const std::string preferred = std::string(UDP_PROXY_DEFAULT_SERVER_PREFIX) + "7";
    const std::string alsoPreferred = std::string(UDP_PROXY_DEFAULT_SERVER_PREFIX) + "9";
    struct SCase
    {
        const char* name;
        std::vector<std::string> servers;
        uint32_t expected;
    };
    const SCase cases[] = {
        {"logged in last", {"10.0.0.1", "10.0.0.2", preferred}, 2},
        {"earliest of two", {"10.0.0.1", alsoPreferred, preferred}, 1},
        {"only one server", {"10.0.0.1"}, 0},
    };
    UDPProxyCoordinator coordinator;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SystemAddress> servers;
        for (const std::string& text : c.servers) {
            SystemAddress address;
            ASSERT_TRUE(address.FromDotted(text.c_str(), 6000));
            servers.push_back(address);
        }
        EXPECT_EQ(coordinator.GetBestServer(servers), c.expected);
    }
    // Without a preferred one the choice stays inside the list.
    std::vector<SystemAddress> plain(5, Loopback(1));
    for (int i = 0; i < 20; ++i) {
        EXPECT_LT(coordinator.GetBestServer(plain), 5u);
    }
}

TEST(UDPProxy, PluginsPassOnWhatIsNotTheirsAndSurviveShortMessages)
{
    UDPProxyCoordinator coordinator;
    UDPProxyServer server;
    UDPProxyClient client;
    CRecordingClientHandler clientResults;
    client.SetResultHandler(&clientResults);
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        PluginReceiveResult coordinatorResult;
        PluginReceiveResult serverResult;
        PluginReceiveResult clientResult;
    };
    const auto pass = RR_CONTINUE_PROCESSING;
    const auto take = RR_STOP_PROCESSING_AND_DEALLOCATE;
    const SCase cases[] = {
        {"empty", {}, pass, pass, pass},
        {"id only", {ID_UDP_PROXY_GENERAL}, pass, pass, pass},
        {"another id", {ID_USER_PACKET_ENUM, 5}, pass, pass, pass},
        {"unknown sub id", {ID_UDP_PROXY_GENERAL, 13}, pass, pass, pass},
        {"short request", {ID_UDP_PROXY_GENERAL, 5, 1, 2}, take, pass, pass},
        {"short log-in", {ID_UDP_PROXY_GENERAL, 8, 0}, take, pass, pass},
        {"short reply", {ID_UDP_PROXY_GENERAL, 7}, take, pass, pass},
        // Not from a coordinator the server is logged in to.
        {"order from a stranger", {ID_UDP_PROXY_GENERAL, 6}, pass, pass, pass},
        {"log-in reply without log-in", {ID_UDP_PROXY_GENERAL, 9, 0, 0}, pass, take, pass},
        {"short success", {ID_UDP_PROXY_GENERAL, 0, 1}, pass, pass, take},
        {"short in progress", {ID_UDP_PROXY_GENERAL, 4}, pass, pass, take},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Offer(coordinator, c.bytes), c.coordinatorResult);
        EXPECT_EQ(Offer(server, c.bytes), c.serverResult);
        EXPECT_EQ(Offer(client, c.bytes), c.clientResult);
    }
    EXPECT_TRUE(clientResults.results.empty());
    EXPECT_EQ(coordinator.GetForwardingCount(), 0u);
    EXPECT_TRUE(coordinator.GetServerList().empty());

    // A success naming a host instead of a dotted address is refused.
    CBitStream named;
    named.Write(uint8_t(ID_UDP_PROXY_GENERAL));
    named.Write(uint8_t(ID_UDP_PROXY_FORWARDING_SUCCEEDED));
    named.Write(Loopback(1));
    named.Write(Loopback(2));
    named.WriteString16("proxy.example");
    named.Write(uint16_t(7000));
    named.Write(uint16_t(7001));
    EXPECT_EQ(Offer(client, std::vector<uint8_t>(named.GetData(), named.GetData() + named.GetNumberOfBytesUsed())),
              take);
    EXPECT_TRUE(clientResults.results.empty());
}

TEST(UDPProxy, LoginRepliesFollowThePasswordAndNeverEchoIt)
{
    SProxyNode coordinator;
    coordinator.AddCoordinator("secret");
    SProxyNode noPassword;
    noPassword.AddCoordinator("");
    SProxyNode right;
    SProxyNode wrong;
    right.AddServer();
    wrong.AddServer();
    ConnectNodes(right, coordinator);
    ConnectNodes(wrong, coordinator);
    ConnectNodes(right, noPassword);
    const auto all = {&coordinator, &noPassword, &right, &wrong};

    EXPECT_TRUE(right.server->LoginToCoordinator("secret", coordinator.address));
    // Pending: nothing more is sent.
    EXPECT_FALSE(right.server->LoginToCoordinator("secret", coordinator.address));
    EXPECT_TRUE(wrong.server->LoginToCoordinator("Secret", coordinator.address));
    EXPECT_TRUE(right.server->LoginToCoordinator("secret", noPassword.address));
    ASSERT_TRUE(PumpUntil(all, [&] { return right.serverResults.subIds.size() == 2 && wrong.serverResults.subIds.size() == 1; }));

    EXPECT_TRUE(right.server->IsLoggedInTo(coordinator.address));
    EXPECT_FALSE(right.server->IsLoggedInTo(noPassword.address));
    EXPECT_EQ(wrong.serverResults.subIds[0], ID_UDP_PROXY_WRONG_PASSWORD_FROM_COORDINATOR_TO_SERVER);
    EXPECT_EQ(wrong.serverResults.passwords[0], "");
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(right.serverResults.passwords[i], "");
    }
    EXPECT_NE(std::find(right.serverResults.subIds.begin(), right.serverResults.subIds.end(),
                        ID_UDP_PROXY_LOGIN_SUCCESS_FROM_COORDINATOR_TO_SERVER),
              right.serverResults.subIds.end());
    EXPECT_NE(std::find(right.serverResults.subIds.begin(), right.serverResults.subIds.end(),
                        ID_UDP_PROXY_NO_PASSWORD_SET_FROM_COORDINATOR_TO_SERVER),
              right.serverResults.subIds.end());
    ASSERT_EQ(coordinator.coordinator->GetServerList().size(), 1u);
    EXPECT_EQ(coordinator.coordinator->GetServerList()[0], right.address);
    EXPECT_FALSE(right.server->LoginToCoordinator("secret", coordinator.address));

    // A second log-in from the same system (a new server plug-in there).
    right.peer.DetachPlugin(right.server.get());
    right.AddServer();
    right.serverResults.subIds.clear();
    EXPECT_TRUE(right.server->LoginToCoordinator("secret", coordinator.address));
    ASSERT_TRUE(PumpUntil(all, [&] { return !right.serverResults.subIds.empty(); }));
    EXPECT_EQ(right.serverResults.subIds[0], ID_UDP_PROXY_ALREADY_LOGGED_IN_FROM_COORDINATOR_TO_SERVER);
    EXPECT_EQ(coordinator.coordinator->GetServerList().size(), 1u);
}

TEST(UDPProxy, OneServerForwardsAndThePlayersTalkThroughIt)
{
    SProxySetup setup(1);
    SProxyNode& a = setup.a;
    SProxyNode& b = setup.b;
    ASSERT_TRUE(a.client->RequestForwarding(setup.coordinator.address, b.address, 60000));
    ASSERT_TRUE(setup.PumpAllUntil([&] { return !a.clientResults.results.empty() && !b.clientResults.results.empty(); }));

    const SClientResult success = a.clientResults.results[0];
    const SClientResult notice = b.clientResults.results[0];
    EXPECT_EQ(success.subId, ID_UDP_PROXY_FORWARDING_SUCCEEDED);
    EXPECT_EQ(notice.subId, ID_UDP_PROXY_FORWARDING_NOTIFICATION);
    EXPECT_EQ(success.proxyIP, "127.0.0.1");
    EXPECT_EQ(success.source, a.address);
    EXPECT_EQ(success.target, b.address);
    EXPECT_EQ(success.coordinator, setup.coordinator.address);
    EXPECT_EQ(notice.sourcePort, success.sourcePort);
    EXPECT_EQ(notice.targetPort, success.targetPort);

    // The pair is taken, in either direction.
    a.client->RequestForwarding(setup.coordinator.address, b.address, 60000);
    b.client->RequestForwarding(setup.coordinator.address, a.address, 60000);
    ASSERT_TRUE(setup.PumpAllUntil([&] { return a.clientResults.results.size() == 2 && b.clientResults.results.size() == 2; }));
    EXPECT_EQ(a.clientResults.results[1].subId, ID_UDP_PROXY_IN_PROGRESS);
    EXPECT_EQ(b.clientResults.results[1].subId, ID_UDP_PROXY_IN_PROGRESS);
    EXPECT_EQ(setup.coordinator.coordinator->GetForwardingCount(), 1u);

    // A reaches B at the proxy's source-side port; B sees A at the
    // target-side port.
    const SystemAddress aToB = Loopback(success.sourcePort);
    const SystemAddress bToA = Loopback(success.targetPort);
    a.peer.Connect("127.0.0.1", success.sourcePort, nullptr, 0);
    ASSERT_TRUE(setup.PumpAllUntil([&] { return a.peer.IsConnected(aToB) && !b.incoming.empty(); }));
    EXPECT_EQ(b.incoming[0], bToA);
    a.SendText(aToB, "through the proxy");
    b.SendText(bToA, "and back");
    ASSERT_TRUE(setup.PumpAllUntil([&] { return !a.delivered.empty() && !b.delivered.empty(); }));
    EXPECT_EQ(b.delivered[0], "through the proxy");
    EXPECT_EQ(b.deliveredFrom[0], bToA);
    EXPECT_EQ(a.delivered[0], "and back");
}

TEST(UDPProxy, RequestsNoServerCanTakeAreAnswered)
{
    SProxySetup none(0);
    none.a.client->RequestForwarding(none.coordinator.address, none.b.address, 60000);
    ASSERT_TRUE(none.PumpAllUntil([&] { return !none.a.clientResults.results.empty(); }));
    EXPECT_EQ(none.a.clientResults.results[0].subId, ID_UDP_PROXY_NO_SERVERS_ONLINE);

    SProxySetup one(1);
    SProxyNode& a = one.a;
    one.coordinator.coordinator->SetRecordLimits(1, 10);
    // The only server, asked without a choice, cannot forward with a
    // time-out of 0: all busy at once.
    a.client->RequestForwarding(one.coordinator.address, one.b.address, 0);
    ASSERT_TRUE(one.PumpAllUntil([&] { return !a.clientResults.results.empty(); }));
    EXPECT_EQ(a.clientResults.results[0].subId, ID_UDP_PROXY_ALL_SERVERS_BUSY);
    EXPECT_EQ(one.coordinator.coordinator->choices, 0u);
    EXPECT_EQ(one.coordinator.coordinator->GetForwardingCount(), 0u);

    // A claimed third party as the source is replaced by the sender.
    CBitStream claim;
    claim.Write(uint8_t(ID_UDP_PROXY_GENERAL));
    claim.Write(uint8_t(ID_UDP_PROXY_FORWARDING_REQUEST_FROM_CLIENT_TO_COORDINATOR));
    claim.Write(one.servers[0]->address);
    claim.Write(one.b.address);
    claim.Write(NetTime(60000));
    a.peer.Send(&claim, MEDIUM_PRIORITY, RELIABLE_ORDERED, 0, one.coordinator.address, false);
    ASSERT_TRUE(one.PumpAllUntil([&] { return a.clientResults.results.size() == 2; }));
    EXPECT_EQ(a.clientResults.results[1].subId, ID_UDP_PROXY_FORWARDING_SUCCEEDED);
    EXPECT_EQ(a.clientResults.results[1].source, a.address);

    // One record per requester here: the next pair is refused.
    a.client->RequestForwarding(one.coordinator.address, Loopback(9), 60000);
    ASSERT_TRUE(one.PumpAllUntil([&] { return a.clientResults.results.size() == 3; }));
    EXPECT_EQ(a.clientResults.results[2].subId, ID_UDP_PROXY_ALL_SERVERS_BUSY);
    EXPECT_EQ(one.coordinator.coordinator->GetForwardingCount(), 1u);
}

TEST(UDPProxy, LostServerMovesTheForwardingToTheNextOne)
{
    SProxySetup setup(2);
    SProxyNode& a = setup.a;
    SProxyNode& b = setup.b;
    a.client->RequestForwarding(setup.coordinator.address, b.address, 60000);
    ASSERT_TRUE(setup.PumpAllUntil([&] { return a.clientResults.results.size() == 1 && b.clientResults.results.size() == 1; }));
    const uint16_t firstPort = a.clientResults.results[0].sourcePort;
    size_t used = 0;
    for (; used < 2 && setup.servers[used]->server->GetForwarder().GetEntryCount() == 0; ++used) {
    }
    ASSERT_LT(used, 2u);
    SProxyNode& other = *setup.servers[1 - used];

    setup.servers[used]->peer.Shutdown(300);
    ASSERT_TRUE(setup.PumpAllUntil([&] { return a.clientResults.results.size() == 2 && b.clientResults.results.size() == 2; }));
    EXPECT_EQ(a.clientResults.results[1].subId, ID_UDP_PROXY_FORWARDING_SUCCEEDED);
    EXPECT_EQ(b.clientResults.results[1].subId, ID_UDP_PROXY_FORWARDING_NOTIFICATION);
    EXPECT_NE(a.clientResults.results[1].sourcePort, firstPort);
    EXPECT_EQ(other.server->GetForwarder().GetEntryCount(), 2u);
    EXPECT_EQ(setup.coordinator.coordinator->GetServerList().size(), 1u);

    other.peer.Shutdown(300);
    ASSERT_TRUE(setup.PumpAllUntil([&] { return a.clientResults.results.size() == 3; }));
    EXPECT_EQ(a.clientResults.results[2].subId, ID_UDP_PROXY_ALL_SERVERS_BUSY);
    EXPECT_EQ(setup.coordinator.coordinator->GetForwardingCount(), 0u);
}

TEST(UDPProxy, ServerThatNeverAnswersTimesOut)
{
    SProxySetup setup(0);
    // A system that logs in but ignores every order.
    SProxyNode silent;
    ConnectNodes(silent, setup.coordinator);
    CBitStream login;
    login.Write(uint8_t(ID_UDP_PROXY_GENERAL));
    login.Write(uint8_t(ID_UDP_PROXY_LOGIN_REQUEST_FROM_SERVER_TO_COORDINATOR));
    login.WriteString16("secret");
    silent.peer.Send(&login, MEDIUM_PRIORITY, RELIABLE_ORDERED, 0, setup.coordinator.address, false);
    ASSERT_TRUE(PumpUntil({&silent, &setup.coordinator},
                          [&] { return setup.coordinator.coordinator->GetServerList().size() == 1; }));

    setup.coordinator.coordinator->SetRecordTimeouts(200, 600000);
    setup.a.client->RequestForwarding(setup.coordinator.address, setup.b.address, 60000);
    ASSERT_TRUE(setup.PumpAllUntil([&] {
        silent.Pump();
        return !setup.a.clientResults.results.empty();
    }));
    EXPECT_EQ(setup.a.clientResults.results[0].subId, ID_UDP_PROXY_ALL_SERVERS_BUSY);
    EXPECT_EQ(setup.coordinator.coordinator->GetForwardingCount(), 0u);
}

TEST(UDPProxy, PlayersConnectingAtOnceMeetThroughTheProxy)
{
    // Both default handlers connect, the requester to the source-side port
    // and the target to the target-side port: the two attempts cross in
    // the forwarder.
    SProxySetup setup(1);
    SProxyNode& a = setup.a;
    SProxyNode& b = setup.b;
    a.client->RequestForwarding(setup.coordinator.address, b.address, 60000);
    ASSERT_TRUE(setup.PumpAllUntil([&] { return !a.clientResults.results.empty() && !b.clientResults.results.empty(); }));
    const SystemAddress aToB = Loopback(a.clientResults.results[0].sourcePort);
    const SystemAddress bToA = Loopback(a.clientResults.results[0].targetPort);
    a.peer.Connect("127.0.0.1", aToB.port, nullptr, 0);
    b.peer.Connect("127.0.0.1", bToA.port, nullptr, 0);
    ASSERT_TRUE(setup.PumpAllUntil([&] { return a.peer.IsConnected(aToB) && b.peer.IsConnected(bToA); }));
    a.SendText(aToB, "crossed");
    ASSERT_TRUE(setup.PumpAllUntil([&] { return !b.delivered.empty(); }));
    EXPECT_EQ(b.delivered[0], "crossed");
}
