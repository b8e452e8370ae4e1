/*
 * Drives CMultiplayerEngine through single passes and checks what comes out of each. In the first
 * fixture a test allocates packets from the engine's own peer, queues them and calls Update, then
 * looks at what reached the packet helper, the raw packet callback, the game list or the
 * connection state. The second fixture installs a settings file before engines start as a listing
 * server or client, and its last test lets two engines talk over loopback on their own threads.
 * The game list is read under the engine's lock throughout, and helpers are set up so that they
 * outlive the engine that calls them.
 */
#include "engine/Multiplayer/MultiplayerEngine.h"

#include "engine/Core/Prefs.h"
#include "engine/Multiplayer/DatabaseTableDefinition.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "platform/net/BitStream.h"
#include "platform/net/DataTable.h"
#include "platform/net/LightweightDatabaseClient.h"
#include "platform/net/LightweightDatabaseCommon.h"
#include "platform/net/MessageIdentifiers.h"
#include "tests/engine/Multiplayer/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace
{
// A started client engine without an engine thread: the test runs each
// pass itself after putting packets into the peer's queue.
class EnginePacketPass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The helper is set before the start, so no packet can be handled without it. A failed
        // assertion in SetUp keeps the test body from running.
        m_Engine.SetPacketHelper(&m_Helper);
        ASSERT_EQ(m_Engine.StartAsClient(nullptr, 0), 1);
    }

    void Push(const std::vector<uint8_t>& bytes, const SystemAddress& sender = LoopbackAddress(40000))
    {
        // The packet must come from the engine's peer, because the engine gives each packet back
        // to that peer after handling it.
        Packet* packet = m_Engine.GetPeer()->AllocatePacket(uint32_t(bytes.size()));
        // An empty vector may return a null data pointer, which memcpy must not get. The packet is
        // still queued, with length 0.
        if (!bytes.empty()) {
            std::memcpy(packet->data, bytes.data(), bytes.size());
        }
        packet->systemAddress = sender;
        // With false the queue keeps the order of the Push calls, which the checks on Handed rely
        // on.
        m_Engine.GetPeer()->PushBackPacket(packet, false);
    }

    // The identifiers the helper was handed, in order.
    std::vector<int> Handed() const
    {
        std::vector<int> identifiers;
        for (const SHandedPacket& packet : m_Helper.Packets()) {
            // A time stamp puts its own identifier and eight bytes of time in front, so the real
            // identifier sits at 1 + 8 = 9. A packet too short to have one is listed as -1 and so
            // would still show up in a comparison.
            const size_t at = !packet.bytes.empty() && packet.bytes[0] == ID_TIMESTAMP ? 9 : 0;
            identifiers.push_back(packet.bytes.size() > at ? packet.bytes[at] : -1);
        }
        return identifiers;
    }

    // The helper outlives the engine, whose thread calls it until the end.
    CRecordingPacketHelper m_Helper;
    CMultiplayerEngine m_Engine;
};

// A game record that notes every value the engine sets.
class CNotedRecord : public CMPGameRecord
{
public:
    // The cast to int makes 2.0 read "2" and not "2.000000", so the tests can compare plain text.
    void SetNumericValue(const char* columnName, double value) override { m_Values[columnName] = std::to_string(int(value)); }
    void SetTextValue(const char* columnName, const char* text) override { m_Values[columnName] = text; }
    void SetBinaryValue(const char* columnName, const uint8_t* bytes, uint32_t length) override
    {
        m_Values[columnName] = std::string(reinterpret_cast<const char*>(bytes), length);
    }
    // A column the engine never set has no key here, which lets count() tell an unset cell from an
    // empty value.
    std::map<std::string, std::string> m_Values;
};

CMPGameRecord* MakeNotedRecord()
{
    // Every record in a list built with this factory is a CNotedRecord, which is what makes the
    // static_casts in the tests valid. The tests never delete the records themselves.
    return new CNotedRecord();
}

// A query reply as the listing server sends it: the identifier, two counts
// and a time the engine skips, then the table.
std::vector<uint8_t> QueryReply(const CDataTable& table)
{
    // The fields before the table take 1 + 4 + 4 + 8 = 17 bytes. Their order and widths must match
    // what the engine skips, or it would start reading the table at the wrong place.
    CBitStream stream;
    stream.Write(uint8_t(ID_DATABASE_QUERY_REPLY));
    stream.Write(uint32_t(table.GetRowCount()));
    stream.Write(uint32_t(table.GetColumnCount()));
    stream.Write(uint64_t(0));
    table.Serialize(stream);
    // The bytes are copied out because the stream and its buffer end with this function.
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// Rows owned by the given addresses, with a name, a numeric and a binary
// column; an empty name or blob is left unset.
CDataTable GameTable(const std::vector<SystemAddress>& owners, const std::vector<std::string>& names)
{
    CDataTable table;
    table.AddColumn(SYSTEM_ADDRESS_COLUMN_NAME, CDataTable::BINARY);
    table.AddColumn(SYSTEM_GUID_COLUMN_NAME, CDataTable::BINARY);
    table.AddColumn("Name", CDataTable::STRING);
    table.AddColumn("Players", CDataTable::NUMERIC);
    table.AddColumn("Blob", CDataTable::BINARY);
    for (size_t n = 0; n < owners.size(); ++n) {
        SDataTableRow* row = table.AddRow(uint32_t(10 + n));
        // Cell numbers follow the order of the AddColumn calls above, so a column inserted there
        // shifts all of these indexes.
        row->cells[0].SetSystemAddress(owners[n]);
        NetGuid guid;
        guid.g[0] = 1;
        guid.g[1] = 2;
        guid.g[2] = 3;
        guid.g[3] = uint32_t(n);
        row->cells[1].SetGuid(guid);
        if (!names[n].empty()) {
            row->cells[2].SetText(names[n].c_str());
            row->cells[4].SetBinary(reinterpret_cast<const uint8_t*>(names[n].data()), uint32_t(names[n].size()));
        }
        row->cells[3].SetNumber(double(n + 2));
    }
    return table;
}
}

TEST_F(EnginePacketPass, KeepsOnlyTheNewestDatabaseReply)
{
    m_Engine.SetGameRecordFactory(&MakeNotedRecord);
    Push({140});
    Push(QueryReply(GameTable({LoopbackAddress(1)}, {"first"})));
    Push({141});
    Push(QueryReply(GameTable({LoopbackAddress(2)}, {"second"})));
    Push(QueryReply(GameTable({LoopbackAddress(3), LoopbackAddress(4)}, {"third", "fourth"})));
    Push({142});
    // All three replies wait in the queue for the same pass. Only the last one is used, and the
    // two older ones reach neither the game list nor the helper.
    ASSERT_EQ(m_Engine.Update(), 1);

    // The newest reply first, then the others in their order.
    EXPECT_EQ(Handed(), (std::vector<int>{ID_DATABASE_QUERY_REPLY, 140, 141, 142}));
    std::lock_guard<std::mutex> hold(m_Engine.GetGameListLock());
    const std::vector<CMPGameRecord*>& list = m_Engine.GetGameList();
    ASSERT_EQ(list.size(), 2u);
    const CNotedRecord* third = static_cast<const CNotedRecord*>(list[0]);
    // Row 0 of the third table: id 10 + 0, port 3 from its owner's address, and 0 + 2 players.
    EXPECT_EQ(third->m_RowId, 10);
    EXPECT_STREQ(third->m_SystemAddressText, "127.0.0.1:3");
    EXPECT_STREQ(third->m_SystemGuidText, "1.2.3.0");
    EXPECT_EQ(third->m_Port, 3);
    EXPECT_EQ(third->m_Values.at("Name"), "third");
    EXPECT_EQ(third->m_Values.at("Players"), "2");
    EXPECT_EQ(third->m_Values.at("Blob"), "third");
    EXPECT_EQ(m_Engine.IsGameListUpdated(), 1);
}

TEST_F(EnginePacketPass, GameListFindsOwnRowOnceAndSkipsEmptyCells)
{
    m_Engine.SetGameRecordFactory(&MakeNotedRecord);
    const SystemAddress own = m_Engine.GetOwnLocalAddress();
    // The own address owns the second and third rows, with ids 11 and 12. The second row has an
    // empty name, which leaves its Name and Blob cells unset.
    Push(QueryReply(GameTable({LoopbackAddress(9), own, own}, {"other", "", "again"})));
    m_Engine.Update();
    {
        // The lock is held only inside this block. The next Update changes the list on this same
        // thread, and a std::mutex cannot be taken again by the thread that holds it.
        std::lock_guard<std::mutex> hold(m_Engine.GetGameListLock());
        ASSERT_EQ(m_Engine.GetGameList().size(), 3u);
        const CNotedRecord* mine = static_cast<const CNotedRecord*>(m_Engine.GetGameList()[1]);
        EXPECT_EQ(mine->m_Values.count("Name"), 0u);
        EXPECT_EQ(mine->m_Values.count("Blob"), 0u);
        EXPECT_EQ(mine->m_Values.count("Players"), 1u);
    }
    // The first matching row wins, and the answer is its row id 11, not its list position 1.
    EXPECT_EQ(m_Engine.GetOwnRowIndex(), 11);

    // A reply whose table cannot be read leaves the list as it was.
    std::vector<uint8_t> broken = QueryReply(GameTable({LoopbackAddress(9)}, {"cut"}));
    broken.resize(broken.size() - 3);
    Push(broken);
    m_Engine.Update();
    {
        std::lock_guard<std::mutex> hold(m_Engine.GetGameListLock());
        EXPECT_EQ(m_Engine.GetGameList().size(), 3u);
    }
    // Without a factory a reply empties the list and marks it not updated.
    m_Engine.SetGameRecordFactory(nullptr);
    Push(QueryReply(GameTable({LoopbackAddress(9)}, {"gone"})));
    m_Engine.Update();
    std::lock_guard<std::mutex> hold(m_Engine.GetGameListLock());
    EXPECT_TRUE(m_Engine.GetGameList().empty());
    EXPECT_EQ(m_Engine.IsGameListUpdated(), 0);
}

TEST_F(EnginePacketPass, RequestedShutdownGivesTheRestBack)
{
    // The hook runs inside Update, while packets 152 to 156 are still waiting in the queue.
    m_Helper.m_OnPacket = [this](const SHandedPacket& packet) {
        if (packet.bytes[0] == 151) {
            m_Engine.RequestShutdown(0, 0);
        }
    };
    for (uint8_t identifier = 150; identifier <= 156; ++identifier) {
        Push({identifier});
    }
    // The pass in which the shutdown was requested still answers 1. It hands on nothing after 151,
    // and the engine is down by the time it returns; the next Update answers 0.
    ASSERT_EQ(m_Engine.Update(), 1);
    EXPECT_EQ(Handed(), (std::vector<int>{150, 151}));
    EXPECT_EQ(m_Engine.IsStarted(), 0);
    EXPECT_EQ(m_Engine.GetPeer(), nullptr);
    EXPECT_EQ(m_Engine.Update(), 0);
}

TEST_F(EnginePacketPass, HelperShuttingDownInsideAPassWaitsForItsEnd)
{
    int shutdownResult = -1;
    m_Helper.m_OnPacket = [&](const SHandedPacket& packet) {
        if (packet.bytes[0] == 152) {
            // Shutdown answers 1 at once, but the peer has to live until the pass ends, because
            // the packet in the helper's hands still goes back to it.
            shutdownResult = m_Engine.Shutdown(0);
        }
    };
    for (uint8_t identifier = 150; identifier <= 155; ++identifier) {
        Push({identifier});
    }
    ASSERT_EQ(m_Engine.Update(), 1);
    EXPECT_EQ(shutdownResult, 1);
    EXPECT_EQ(Handed(), (std::vector<int>{150, 151, 152}));
    EXPECT_EQ(m_Engine.IsStarted(), 0);
}

TEST_F(EnginePacketPass, HelperRestartingInsideAPassRestartsAtItsEnd)
{
    // The identifier text differs from one start to the next, so a changed text proves a real
    // restart and not an engine that simply kept running.
    const std::string identity = m_Engine.GetOwnIdentifierText();
    m_Helper.m_OnPacket = [this](const SHandedPacket& packet) {
        if (packet.bytes[0] == 150) {
            m_Engine.Startup(nullptr);
        }
    };
    Push({150});
    Push({151});
    ASSERT_EQ(m_Engine.Update(), 1);
    // Packet 151 was queued before the restart and is not carried over into the new run.
    EXPECT_EQ(Handed(), (std::vector<int>{150}));
    EXPECT_EQ(m_Engine.IsStarted(), 1);
    EXPECT_NE(m_Engine.GetOwnIdentifierText(), identity);
}

TEST_F(EnginePacketPass, HelperCallingUpdateInsideAPassIsRefused)
{
    int innerResult = -1;
    m_Helper.m_OnPacket = [&](const SHandedPacket& packet) {
        if (packet.bytes[0] == 150) {
            innerResult = m_Engine.Update();
        }
    };
    Push({150});
    Push({151});
    ASSERT_EQ(m_Engine.Update(), 1);
    // The order below cannot show this by itself: the helper records 150 before its hook runs, so
    // 151 would follow it even if the inner call had handled it. The inner answer 0 is the proof.
    EXPECT_EQ(innerResult, 0);
    EXPECT_EQ(Handed(), (std::vector<int>{150, 151}));
}

TEST_F(EnginePacketPass, SortsPacketsBetweenEngineAndHelper)
{
    Push({ID_CONNECTED_PONG});                                   // the transport's own: consumed
    Push({});                                                    // too short for an identifier: dropped
    Push({ID_TIMESTAMP, 1, 2});                                  // a time stamp cut short: dropped
    // The time stamp is complete here, so the packet is sorted by the identifier at byte 9.
    Push({ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 5, ID_CONNECTION_LOST});
    Push({MP_MSG_REQUEST_REHOST});
    Push({135});
    Push({MP_MSG_CLIENT_TO_CLIENT});                             // not a server: handed on
    ASSERT_EQ(m_Engine.Update(), 1);
    // Seven packets went in and four come out. A packet too short for an identifier would appear
    // as -1 if it had reached the helper.
    EXPECT_EQ(Handed(), (std::vector<int>{ID_CONNECTION_LOST, MP_MSG_REQUEST_REHOST, 135, MP_MSG_CLIENT_TO_CLIENT}));
}

namespace
{
struct SRawPacketSeen
{
    uint32_t systemIndex;
    int timestamped;
    uint8_t identifier;
    std::vector<uint8_t> bytes;
};
// The test's own thread runs the passes: no lock.
std::vector<SRawPacketSeen> g_RawPacketsSeen;

int NoteRawPacket(uint32_t systemIndex, int hasTimestamp, uint8_t identifier, const uint8_t* data, uint32_t length)
{
    // The bytes are copied because the packet goes back to the peer after the pass, while the test
    // looks at them later.
    g_RawPacketsSeen.push_back({systemIndex, hasTimestamp, identifier, std::vector<uint8_t>(data, data + length)});
    // 7 cannot be mistaken for the 0 that the engine answers when it makes no call.
    return 7;
}

// A helper that takes identifier 150 and nothing else.
class CTakes150Helper : public IMPPacketHelper
{
public:
    // The length is checked first because an empty packet has no byte 0. An answer of 0 leaves the
    // packet untaken, so it goes on to the raw packet callback.
    int HandlePacket(Packet* packet) override { return packet->length != 0 && packet->data[0] == 150 ? 1 : 0; }
};
} // namespace

TEST_F(EnginePacketPass, WhatNeitherEngineNorHelperTookGoesToTheRawPacketCallbackLast)
{
    // Static: it outlives the engine even when a check below gives up.
    static CTakes150Helper helper;
    // The fixture's recording helper answers 1 to everything, so with it nothing would be left for
    // the callback.
    m_Engine.SetPacketHelper(&helper);
    g_RawPacketsSeen.clear();
    m_Engine.SetRawPacketCallback(&NoteRawPacket);
    Push({150, 1});                                     // the helper's
    Push({151, 2, 3});
    Push({ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 5, 152});
    Push({ID_CONNECTED_PONG});                          // the engine's
    ASSERT_EQ(m_Engine.Update(), 1);
    ASSERT_EQ(g_RawPacketsSeen.size(), 2u);
    EXPECT_EQ(g_RawPacketsSeen[0].identifier, 151);
    EXPECT_EQ(g_RawPacketsSeen[0].timestamped, 0);
    // Packets made by Push get no system index, so the callback sees the unassigned value.
    EXPECT_EQ(g_RawPacketsSeen[0].systemIndex, uint32_t(UNASSIGNED_SYSTEM_INDEX));
    EXPECT_EQ(g_RawPacketsSeen[0].bytes, (std::vector<uint8_t>{151, 2, 3}));
    EXPECT_EQ(g_RawPacketsSeen[1].identifier, 152);
    EXPECT_EQ(g_RawPacketsSeen[1].timestamped, 1);
    // The callback gets the whole packet, time stamp included: 1 + 8 + 1 = 10 bytes, although the
    // identifier passed beside it is 152 from byte 9.
    EXPECT_EQ(g_RawPacketsSeen[1].bytes.size(), 10u);

    // The callback's answer comes back; no bytes or no callback: 0, no call.
    const uint8_t bytes[] = {160};
    EXPECT_EQ(m_Engine.CallRawPacketCallback(3, 0, 160, bytes, 1), 7);
    EXPECT_EQ(m_Engine.CallRawPacketCallback(3, 0, 160, bytes, 0), 0);
    EXPECT_EQ(m_Engine.CallRawPacketCallback(3, 0, 160, nullptr, 1), 0);
    m_Engine.SetRawPacketCallback(nullptr);
    EXPECT_EQ(m_Engine.CallRawPacketCallback(3, 0, 160, bytes, 1), 0);
    // Two packets from the pass plus the one direct call that went through. The three that
    // answered 0 added nothing.
    EXPECT_EQ(g_RawPacketsSeen.size(), 3u);
    m_Engine.SetPacketHelper(&m_Helper);
}

TEST_F(EnginePacketPass, RetriesAFailedConnectionUpToTheLimit)
{
    // A socket that never answers stands for the unreachable host.
    const uint16_t silentPort = PickFreeUdpPort();
    for (int attempt = 1; attempt <= 4; ++attempt) {
        // The sender's address names the host whose connection failed. The first four failures are
        // kept from the helper; the fifth is handed on and sets the failed state.
        Push({ID_CONNECTION_ATTEMPT_FAILED}, LoopbackAddress(silentPort));
        m_Engine.Update();
        EXPECT_TRUE(m_Helper.Packets().empty()) << "attempt " << attempt;
        EXPECT_EQ(m_Engine.HasConnectionFailed(), 0);
    }
    Push({ID_CONNECTION_ATTEMPT_FAILED}, LoopbackAddress(silentPort));
    m_Engine.Update();
    EXPECT_EQ(Handed(), (std::vector<int>{ID_CONNECTION_ATTEMPT_FAILED}));
    EXPECT_EQ(m_Engine.HasConnectionFailed(), 1);
    EXPECT_EQ(m_Engine.GetConnectionAttempts(), 5u);

    // An accepted connection starts the count again.
    Push({ID_CONNECTION_REQUEST_ACCEPTED}, LoopbackAddress(silentPort));
    m_Engine.Update();
    // The acceptance clears the failed state as well as the count.
    EXPECT_EQ(m_Engine.HasConnectionFailed(), 0);
    EXPECT_EQ(m_Engine.GetConnectionAttempts(), 0u);
}

namespace
{
// A settings file of the test's own in a fresh folder, made the run's store.
class EngineCoordinatorPrefs : public ::testing::Test
{
protected:
    void Write(const std::string& setup)
    {
        // Each test gets a folder named after itself. It is emptied first, so files from an
        // aborted run cannot leak into this one. Tests call this before starting an engine, so
        // that the engine finds the new settings.
        m_Folder = std::filesystem::path(::testing::TempDir()) /
                   ("EngineCoordinatorPrefs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        const std::filesystem::path path = m_Folder / "Prefs.ini";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when CPrefs opens it on the next line.
        std::ofstream(path) << "[Setup]\n" << setup;
        SetPrefs(std::make_unique<CPrefs>(path.string(), 0));
    }
    void TearDown() override
    {
        // The engines are local to the test bodies and are already gone here. The store is dropped
        // before its file is deleted.
        SetPrefs(nullptr);
        std::filesystem::remove_all(m_Folder);
    }
    // A listing server (mode 1) on a free port.
    int StartListingServer(CMultiplayerEngine& engine)
    {
        SEngineStartSettings settings;
        settings.mode = MP_ENGINE_DATABASE_SERVER;
        settings.localPorts = {PickFreeUdpPort()};
        return engine.Startup(&settings);
    }
    std::filesystem::path m_Folder;
};
}

TEST_F(EngineCoordinatorPrefs, ReadsCoordinatorsUpToTheFirstGap)
{
    const uint16_t first = PickFreeUdpPort();
    const uint16_t second = uint16_t(first + 1);
    // The keys of the first coordinator carry no number; the following ones count from 2. An
    // unusable entry is passed over, but a missing one ends the reading.
    Write("ProxyCoordinatorIP=127.0.0.1\nProxyCoordinatorPort=" + std::to_string(first) +
          "\nProxyCoordinatorIP2=255.255.255.255\nProxyCoordinatorPort2=5000"
          "\nProxyCoordinatorIP3=127.0.0.1\nProxyCoordinatorPort3=" + std::to_string(second) +
          "\nProxyCoordinatorIP5=127.0.0.1\nProxyCoordinatorPort5=5001\n");
    CMultiplayerEngine engine;
    ASSERT_EQ(StartListingServer(engine), 1);
    // 2 resolves to the broadcast address and is skipped; 4 is missing, so
    // 5 is never read.
    EXPECT_EQ(engine.GetCoordinators(), (std::vector<SystemAddress>{LoopbackAddress(first), LoopbackAddress(second)}));
    EXPECT_TRUE(engine.IsProxyCoordinatorAddress(LoopbackAddress(second)));
    EXPECT_FALSE(engine.IsProxyCoordinatorAddress(LoopbackAddress(5001)));
    EXPECT_TRUE(CMultiplayerEngine::IsUDPProxyServerEnabled());
    EXPECT_NE(engine.GetUDPProxyServer(), nullptr);
    // No IsProxyCoordinator key is set here, so the engine runs no coordinator of its own. The
    // next test sets the key and gets one.
    EXPECT_EQ(engine.GetUDPProxyCoordinator(), nullptr);
    // A lost coordinator starts a reconnect thread; the shut-down stops it
    // and the retry thread in its long wait, and joins both.
    Packet* lost = engine.GetPeer()->AllocatePacket(1);
    lost->data[0] = ID_CONNECTION_LOST;
    // The sender is the first listed coordinator, which makes this a lost coordinator and not just
    // a lost connection.
    lost->systemAddress = LoopbackAddress(first);
    engine.GetPeer()->PushBackPacket(lost, false);
    EXPECT_EQ(engine.Update(), 1);
    EXPECT_EQ(engine.Shutdown(0), 1);
    EXPECT_EQ(engine.GetCoordinators().size(), 2u);   // the list outlives the shut-down
}

TEST_F(EngineCoordinatorPrefs, EmptyCoordinatorKeysGiveNoList)
{
    Write("ProxyCoordinatorIP=\nProxyCoordinatorPort=0\nIsProxyCoordinator=1\n");
    CMultiplayerEngine engine;
    ASSERT_EQ(StartListingServer(engine), 1);
    EXPECT_TRUE(engine.GetCoordinators().empty());
    // Without a coordinator in the list the proxy server cannot be set up.
    EXPECT_FALSE(engine.SetupUDPProxyServer());
    EXPECT_NE(engine.GetUDPProxyCoordinator(), nullptr);
}

TEST_F(EngineCoordinatorPrefs, ListingClientTurnsRowsIntoGameRecords)
{
    Write("");
    const char* const columnNames[] = {"Name", "Players"};
    const int32_t columnTypes[] = {CDataTable::STRING, CDataTable::NUMERIC};
    // The definition only points at the two arrays, which pair up by index. All three are declared
    // before the server, so they stay valid for as long as it exists.
    SDatabaseTableDefinition definition;
    definition.tableName = "Games";
    definition.columnCount = 2;
    definition.columnNames = columnNames;
    definition.columnTypes = columnTypes;
    CMultiplayerEngine server;
    // The receive thread is enabled before the start on both engines. They then run their own
    // passes, and this test never calls Update.
    server.EnableReceiveThread(1);
    SEngineStartSettings settings;
    settings.mode = MP_ENGINE_DATABASE_SERVER;
    settings.localPorts = {PickFreeUdpPort()};
    settings.databaseTable = &definition;
    ASSERT_EQ(server.Startup(&settings), 1);
    const uint16_t port = server.GetPeer()->GetInternalID(0).port;

    CRecordingPacketHelper helper;   // outlives the client's engine thread
    CMultiplayerEngine client;
    client.SetPacketHelper(&helper);
    client.SetGameRecordFactory(&MakeNotedRecord);
    client.EnableReceiveThread(1);
    SEngineStartSettings clientSettings;
    clientSettings.mode = MP_ENGINE_DATABASE_CLIENT;
    clientSettings.AddHost(LoopbackAddress(port), 0);
    ASSERT_EQ(client.Startup(&clientSettings), 1);
    // The connection is made on the engine thread, so the test waits for the acceptance before it
    // sends anything to the server.
    ASSERT_TRUE(WaitUntil([&] { return helper.Find(ID_CONNECTION_REQUEST_ACCEPTED); }));

    SDatabaseCellUpdate cells[2];
    cells[0].columnName = "Name";
    cells[0].columnType = CDataTable::STRING;
    cells[0].cell.SetText("Open game");
    cells[1].columnName = "Players";
    cells[1].columnType = CDataTable::NUMERIC;
    cells[1].cell.SetNumber(3);
    // The table starts without rows, so the update-or-add mode adds one. The cell names and types
    // match the columns of the definition above.
    ASSERT_TRUE(client.GetDatabaseClient()->UpdateRow("Games", "", RUM_UPDATE_OR_ADD_ROW, false, 0, cells, 2,
                                                      LoopbackAddress(port), false));
    // Queried until a reply holds the row: the update may reach the table
    // after the first query.
    auto listed = [&] {
        // The lock is taken anew for each poll and released in between, so the engine thread can
        // fill the list.
        std::lock_guard<std::mutex> hold(client.GetGameListLock());
        return client.GetGameList().size() == 1;
    };
    bool found = false;
    // Twenty queries with up to 500 ms of waiting each give the row about ten seconds to appear.
    for (int query = 0; query < 20 && !found; ++query) {
        client.GetDatabaseClient()->QueryTable("Games", "", nullptr, 0, nullptr, 0, LoopbackAddress(port), false);
        found = WaitUntil(listed, 500);
    }
    ASSERT_TRUE(found);
    // This lock is declared after the client, so it is released before the client is destroyed and
    // its engine thread ends.
    std::lock_guard<std::mutex> hold(client.GetGameListLock());
    // The size is checked again because a late reply may have rebuilt the list after the last
    // poll.
    ASSERT_EQ(client.GetGameList().size(), 1u);
    const CNotedRecord* record = static_cast<const CNotedRecord*>(client.GetGameList()[0]);
    EXPECT_EQ(record->m_Values.at("Name"), "Open game");
    EXPECT_EQ(record->m_Values.at("Players"), "3");
    // The client added this row itself, so the engine recognises it as its own and reports the
    // same row id as the record.
    EXPECT_EQ(client.GetOwnRowIndex(), record->m_RowId);
}
