#include "platform/net/NatPunchthroughClient.h"
#include "platform/net/NatPunchthroughServer.h"

#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NatPunchthroughDebugInterface.h"
#include "tests/platform/net/PluginTestNet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Punch-through between two clients of one server, all on 127.0.0.1: no
// router stands between them here, so these show the protocol and its
// failures, not a route through a real NAT.
namespace
{
class CCollectingNatDebug : public NatPunchthroughDebugInterface
{
public:
    void OnClientMessage(const char* text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

NetGuid GuidIn(const SPluginTestPacket& packet)
{
    CBitStream stream(packet.data.data(), uint32_t(packet.data.size()));
    stream.IgnoreBytes(1);
    NetGuid guid;
    stream.Read(guid);
    return guid;
}

class NatPunchthroughTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        ASSERT_TRUE(m_A.Start());
        ASSERT_TRUE(m_B.Start());
        m_Server.Peer().AttachPlugin(&m_Facilitator);
        m_A.Peer().AttachPlugin(&m_ClientA);
        m_ClientA.SetDebugInterface(&m_DebugA);
        // Quick schedule; no predicted ports, which on a shared machine
        // could be another test's sockets.
        SPunchthroughConfiguration* config = m_ClientA.GetPunchthroughConfiguration();
        config->predictedPortCount = 0;
        config->sendsPerPort = 3;
        config->externalAttemptIntervalMs = 20;
        config->waitAfterExternalAttemptsMs = 100;
        ASSERT_TRUE(ConnectPluginTestPeers(m_A, m_Server));
        ASSERT_TRUE(ConnectPluginTestPeers(m_B, m_Server));
    }

    void AttachClientB()
    {
        m_B.Peer().AttachPlugin(&m_ClientB);
        *m_ClientB.GetPunchthroughConfiguration() = *m_ClientA.GetPunchthroughConfiguration();
    }

    bool WaitForA(uint8_t identifier, int timeoutMs = 5000)
    {
        return PumpPluginTestPeers({&m_Server, &m_A, &m_B}, [&] { return m_A.Find(identifier) != nullptr; },
                                   timeoutMs);
    }

    // The plug-ins outlive the peers they are attached to: declared first.
    CCollectingNatDebug m_DebugA;
    CNatPunchthroughServer m_Facilitator;
    CNatPunchthroughClient m_ClientA;
    CNatPunchthroughClient m_ClientB;
    CPluginTestPeer m_Server;
    CPluginTestPeer m_A;
    CPluginTestPeer m_B;
};
} // namespace

TEST_F(NatPunchthroughTest, TheRequesterLearnsTheTargetsAddressAndConnectsToIt)
{
    AttachClientB();
    const NetGuid targetGuid = m_B.Peer().GetMyGUID();
    ASSERT_TRUE(m_ClientA.OpenNAT(targetGuid, m_Server.Address()));
    EXPECT_FALSE(m_ClientA.OpenNAT(targetGuid, m_Server.Address())) << "one punch towards a target at a time";

    ASSERT_TRUE(WaitForA(ID_NAT_PUNCHTHROUGH_SUCCEEDED));
    const SPluginTestPacket success = *m_A.Find(ID_NAT_PUNCHTHROUGH_SUCCEEDED);
    EXPECT_EQ(success.from, m_B.Address());
    EXPECT_EQ(success.guid, targetGuid);
    EXPECT_EQ(GuidIn(success), targetGuid);
    EXPECT_EQ(m_B.Find(ID_NAT_PUNCHTHROUGH_SUCCEEDED), nullptr) << "only the requester reports and connects";
    for (const SPluginTestPacket& packet : m_A.Inbox()) {
        EXPECT_NE(packet.data[0], ID_NAT_PUNCH_PROBE) << "probes never reach the application";
    }
    EXPECT_FALSE(m_DebugA.lines.empty());

    ASSERT_EQ(m_A.Peer().Connect("127.0.0.1", success.from.port, nullptr, 0), CONNECTION_ATTEMPT_STARTED);
    EXPECT_TRUE(PumpPluginTestPeers({&m_Server, &m_A, &m_B},
                                    [&] { return m_A.Peer().IsConnected(m_B.Address()); }));
}

TEST_F(NatPunchthroughTest, EachFailureReachesTheRequesterWithTheTargetsGuid)
{
    // Nobody of that GUID is connected to the server.
    NetGuid stranger;
    stranger.g[0] = 12345;
    ASSERT_TRUE(m_ClientA.OpenNAT(stranger, m_Server.Address()));
    ASSERT_TRUE(WaitForA(ID_NAT_TARGET_NOT_CONNECTED));
    EXPECT_EQ(GuidIn(*m_A.Find(ID_NAT_TARGET_NOT_CONNECTED)), stranger);

    // B has no punch-through client: it never answers the server.
    m_Facilitator.SetTargetAnswerTimeMs(200);
    ASSERT_TRUE(m_ClientA.OpenNAT(m_B.Peer().GetMyGUID(), m_Server.Address()));
    ASSERT_TRUE(WaitForA(ID_NAT_TARGET_UNRESPONSIVE));
    EXPECT_EQ(GuidIn(*m_A.Find(ID_NAT_TARGET_UNRESPONSIVE)), m_B.Peer().GetMyGUID());

    // The server going away while it still owes an answer fails the request.
    m_Facilitator.SetTargetAnswerTimeMs(60000);
    ASSERT_TRUE(m_ClientA.OpenNAT(m_B.Peer().GetMyGUID(), m_Server.Address()));
    m_Server.Peer().CloseConnection(m_A.Address(), true);
    ASSERT_TRUE(WaitForA(ID_NAT_PUNCHTHROUGH_FAILED));
    EXPECT_EQ(GuidIn(*m_A.Find(ID_NAT_PUNCHTHROUGH_FAILED)), m_B.Peer().GetMyGUID());
}

TEST_F(NatPunchthroughTest, ProbesThatNeverArriveEndInFailureAfterOneRetry)
{
    AttachClientB();
    // Neither side's probes get through; the server still reaches both.
    m_A.Layer().Block(m_B.Port());
    m_B.Layer().Block(m_A.Port());
    const NetTime start = GetNetTimeMs();
    ASSERT_TRUE(m_ClientA.OpenNAT(m_B.Peer().GetMyGUID(), m_Server.Address()));
    ASSERT_TRUE(WaitForA(ID_NAT_PUNCHTHROUGH_FAILED));
    EXPECT_EQ(GuidIn(*m_A.Find(ID_NAT_PUNCHTHROUGH_FAILED)), m_B.Peer().GetMyGUID());
    // Two schedules of 3 probes 20 ms apart and a 100 ms wait.
    EXPECT_GE(GetNetTimeMs() - start, NetTime(2 * (60 + 100)));
    int retries = 0;
    for (const std::string& line : m_DebugA.lines) {
        retries += line.find("asking") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(retries, 1);

    // Without the retry the first failed schedule is reported.
    m_A.Inbox().clear();
    m_ClientA.GetPunchthroughConfiguration()->retryOnFailure = false;
    m_DebugA.lines.clear();
    ASSERT_TRUE(m_ClientA.OpenNAT(m_B.Peer().GetMyGUID(), m_Server.Address()));
    ASSERT_TRUE(WaitForA(ID_NAT_PUNCHTHROUGH_FAILED));
    for (const std::string& line : m_DebugA.lines) {
        EXPECT_EQ(line.find("asking"), std::string::npos) << line;
    }
}

TEST_F(NatPunchthroughTest, TheTargetPunchesOnlyForTheServerThatAskedIt)
{
    AttachClientB();
    // A stands in for any other system B is connected to: it tells B, as if
    // it were the server, to probe a socket of its choosing.
    ASSERT_TRUE(ConnectPluginTestPeers(m_A, m_B));
    uint32_t loopback = 0;
    NetParseDotted("127.0.0.1", &loopback);
    const NetSocket victim = NetCreateUdpSocket();
    ASSERT_EQ(NetBind(victim, loopback, 0), 0);
    SystemAddress victimAddress;
    ASSERT_TRUE(NetGetLocalAddress(victim, &victimAddress.binaryAddress, &victimAddress.port));

    NetGuid stranger;
    stranger.g[0] = 777;
    CBitStream forged;
    forged.Write(uint8_t(ID_NAT_CONNECT_AT_TIME));
    forged.Write(uint16_t(1));
    forged.Write(false);
    forged.Write(stranger);
    forged.Write(victimAddress);
    forged.Write(UNASSIGNED_SYSTEM_ADDRESS);
    forged.Write(uint32_t(0));
    ASSERT_NE(m_A.Peer().Send(&forged, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_B.Address(), false), 0u);

    PumpPluginTestPeers({&m_Server, &m_A, &m_B}, [] { return false; }, 400);
    EXPECT_EQ(NetWaitReadable(victim, 0), 0) << "B probed an address nobody asked it to";
    NetCloseSocket(victim);
}
