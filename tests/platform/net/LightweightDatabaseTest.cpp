#include "platform/net/LightweightDatabaseClient.h"
#include "platform/net/LightweightDatabaseServer.h"

#include "platform/net/BitStream.h"
#include "platform/net/DataTable.h"
#include "platform/net/MessageIdentifiers.h"
#include "tests/platform/net/PluginTestNet.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* TABLE = "Games";

// A listing server and two clients, each with its plug-in, all connected.
class LightweightDatabaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Start());
        ASSERT_TRUE(m_A.Start());
        ASSERT_TRUE(m_B.Start());
        m_Server.Peer().AttachPlugin(&m_Database);
        m_A.Peer().AttachPlugin(&m_ClientA);
        m_B.Peer().AttachPlugin(&m_ClientB);
        ASSERT_TRUE(ConnectPluginTestPeers(m_A, m_Server));
        ASSERT_TRUE(ConnectPluginTestPeers(m_B, m_Server));
    }

    CDataTable* AddGamesTable(const SDatabaseTableOptions& options)
    {
        CDataTable* table = m_Database.AddTable(TABLE, options);
        if (table != nullptr) {
            table->AddColumn("Name", CDataTable::STRING);
            table->AddColumn("Players", CDataTable::NUMERIC);
        }
        return table;
    }

    static std::vector<SDatabaseCellUpdate> Game(const char* name, double players)
    {
        std::vector<SDatabaseCellUpdate> cells(2);
        cells[0].columnName = "Name";
        cells[0].columnType = CDataTable::STRING;
        cells[0].cell.SetText(name);
        cells[1].columnName = "Players";
        cells[1].columnType = CDataTable::NUMERIC;
        cells[1].cell.SetNumber(players);
        return cells;
    }

    bool Update(CLightweightDatabaseClient& client, const char* password, const std::vector<SDatabaseCellUpdate>& cells,
                bool hasRowId = false, uint32_t rowId = 0)
    {
        return client.UpdateRow(TABLE, password, RUM_UPDATE_OR_ADD_ROW, hasRowId, rowId, cells.data(),
                                uint32_t(cells.size()), m_Server.Address(), false);
    }

    // Returns once the server has handled everything this client sent
    // before: requests of one client are handled in order, so the answer to
    // a query of a table that is not there comes after them.
    bool Fence(CPluginTestPeer& peer, CLightweightDatabaseClient& client)
    {
        const auto answers = [&peer] {
            size_t count = 0;
            for (const SPluginTestPacket& packet : peer.Inbox()) {
                count += packet.data[0] == ID_DATABASE_UNKNOWN_TABLE ? 1 : 0;
            }
            return count;
        };
        const size_t before = answers();
        return client.QueryTable("Fence", "", nullptr, 0, nullptr, 0, m_Server.Address(), false) &&
               PumpPluginTestPeers({&m_Server, &m_A, &m_B}, [&] { return answers() > before; });
    }

    // B's query and the table of its reply (false on no reply in time).
    bool QueryFromB(CDataTable& tableOut, const char* password = "")
    {
        m_B.Inbox().clear();
        if (!m_ClientB.QueryTable(TABLE, password, nullptr, 0, nullptr, 0, m_Server.Address(), false)) {
            return false;
        }
        if (!PumpPluginTestPeers({&m_Server, &m_A, &m_B}, [&] { return m_B.Find(ID_DATABASE_QUERY_REPLY); })) {
            return false;
        }
        const SPluginTestPacket* reply = m_B.Find(ID_DATABASE_QUERY_REPLY);
        Packet packet;
        std::vector<uint8_t> bytes = reply->data;
        packet.data = bytes.data();
        packet.length = uint32_t(bytes.size());
        return ReadDatabaseQueryReply(&packet, tableOut);
    }

    // The plug-ins outlive the peers they are attached to: declared first.
    CLightweightDatabaseServer m_Database;
    CLightweightDatabaseClient m_ClientA;
    CLightweightDatabaseClient m_ClientB;
    CPluginTestPeer m_Server;
    CPluginTestPeer m_A;
    CPluginTestPeer m_B;
};
} // namespace

TEST_F(LightweightDatabaseTest, OneRowPerSystemFilledWithItsOwnerAndFoundByAnother)
{
    SDatabaseTableOptions options;
    options.oneRowPerSystemAddress = true;
    options.onlyUpdateOwnRows = true;
    ASSERT_NE(AddGamesTable(options), nullptr);
    EXPECT_EQ(m_Database.AddTable(TABLE, options), nullptr) << "a name is taken once";

    ASSERT_TRUE(Update(m_ClientA, "", Game("First", 2)));
    ASSERT_TRUE(Update(m_ClientA, "", Game("Renamed", 3)));
    ASSERT_TRUE(Fence(m_A, m_ClientA));

    CDataTable table;
    ASSERT_TRUE(QueryFromB(table));
    ASSERT_EQ(table.GetRowCount(), 1u) << "the second update went to the same row";
    const SDataTableRow* row = table.GetRowByIndex(0);
    const uint32_t nameColumn = table.ColumnIndex("Name");
    const uint32_t addressColumn = table.ColumnIndex(SYSTEM_ADDRESS_COLUMN_NAME);
    const uint32_t guidColumn = table.ColumnIndex(SYSTEM_GUID_COLUMN_NAME);
    ASSERT_NE(nameColumn, CDataTable::INVALID_COLUMN);
    ASSERT_NE(addressColumn, CDataTable::INVALID_COLUMN);
    ASSERT_NE(guidColumn, CDataTable::INVALID_COLUMN);
    EXPECT_EQ(row->cells[nameColumn].GetText(), "Renamed");
    EXPECT_DOUBLE_EQ(row->cells[table.ColumnIndex("Players")].number, 3.0);
    SystemAddress owner;
    NetGuid ownerGuid;
    ASSERT_TRUE(row->cells[addressColumn].GetSystemAddress(owner));
    ASSERT_TRUE(row->cells[guidColumn].GetGuid(ownerGuid));
    EXPECT_EQ(owner, m_A.Address());
    EXPECT_EQ(ownerGuid, m_A.Peer().GetMyGUID());

    // B may not write over A's row, nor claim to be A through the system
    // columns: it gets a row of its own, owned by B.
    std::vector<SDatabaseCellUpdate> forged = Game("Forged", 9);
    forged.emplace_back();
    forged.back().columnName = SYSTEM_ADDRESS_COLUMN_NAME;
    forged.back().columnType = CDataTable::BINARY;
    forged.back().cell.SetSystemAddress(m_A.Address());
    ASSERT_TRUE(Update(m_ClientB, "", forged, true, row->rowId));
    ASSERT_TRUE(QueryFromB(table));
    ASSERT_EQ(table.GetRowCount(), 2u);
    int ownedByA = 0;
    for (uint32_t index = 0; index < table.GetRowCount(); ++index) {
        const SDataTableRow* each = table.GetRowByIndex(index);
        ASSERT_TRUE(each->cells[addressColumn].GetSystemAddress(owner));
        if (owner == m_A.Address()) {
            ++ownedByA;
            EXPECT_EQ(each->cells[nameColumn].GetText(), "Renamed");
        } else {
            EXPECT_EQ(owner, m_B.Address());
        }
    }
    EXPECT_EQ(ownedByA, 1);
}

TEST_F(LightweightDatabaseTest, PasswordsUnknownTablesAndRemovalsFollowTheTableRules)
{
    SDatabaseTableOptions options;
    options.queryPassword = "look";
    options.updatePassword = "write";
    options.removePassword = "erase";
    options.onlyUpdateOwnRows = true;
    options.removeRowOnDisconnect = true;
    ASSERT_NE(AddGamesTable(options), nullptr);

    ASSERT_TRUE(Update(m_ClientA, "wrong", Game("Refused", 1)));
    ASSERT_TRUE(PumpPluginTestPeers({&m_Server, &m_A}, [&] { return m_A.Find(ID_DATABASE_INCORRECT_PASSWORD); }));
    ASSERT_TRUE(m_ClientA.QueryTable("Elsewhere", "", nullptr, 0, nullptr, 0, m_Server.Address(), false));
    ASSERT_TRUE(PumpPluginTestPeers({&m_Server, &m_A}, [&] { return m_A.Find(ID_DATABASE_UNKNOWN_TABLE); }));
    EXPECT_EQ(m_Database.GetTable(TABLE)->GetRowCount(), 0u);

    ASSERT_TRUE(Update(m_ClientA, "write", Game("A's", 1)));
    ASSERT_TRUE(Fence(m_A, m_ClientA));
    ASSERT_TRUE(Update(m_ClientB, "write", Game("B's", 1)));
    ASSERT_TRUE(Fence(m_B, m_ClientB));
    CDataTable* served = m_Database.GetTable(TABLE);
    ASSERT_EQ(served->GetRowCount(), 2u);
    // Ids are generated from 0: A's row came first.
    const uint32_t rowOfA = served->GetRowByIndex(0)->rowId;
    const uint32_t rowOfB = served->GetRowByIndex(1)->rowId;
    EXPECT_EQ(rowOfA, 0u);
    EXPECT_EQ(rowOfB, 1u);

    CDataTable table;
    ASSERT_TRUE(m_ClientB.QueryTable(TABLE, "", nullptr, 0, nullptr, 0, m_Server.Address(), false));
    ASSERT_TRUE(PumpPluginTestPeers({&m_Server, &m_B}, [&] { return m_B.Find(ID_DATABASE_INCORRECT_PASSWORD); }));
    EXPECT_EQ(m_B.Find(ID_DATABASE_QUERY_REPLY), nullptr) << "no table without the query password";
    ASSERT_TRUE(QueryFromB(table, "look"));
    EXPECT_EQ(table.GetRowCount(), 2u);

    // Only own rows go: B's removal of A's row changes nothing.
    ASSERT_TRUE(m_ClientB.RemoveRow(TABLE, "erase", rowOfA, m_Server.Address(), false));
    ASSERT_TRUE(m_ClientB.RemoveRow(TABLE, "wrong", rowOfB, m_Server.Address(), false));
    ASSERT_TRUE(Fence(m_B, m_ClientB));
    EXPECT_EQ(served->GetRowCount(), 2u);
    ASSERT_TRUE(m_ClientB.RemoveRow(TABLE, "erase", rowOfB, m_Server.Address(), false));
    ASSERT_TRUE(Fence(m_B, m_ClientB));
    ASSERT_EQ(served->GetRowCount(), 1u);
    EXPECT_EQ(served->GetRowByIndex(0)->rowId, rowOfA);

    // A closing its connection takes its row with it.
    m_A.Peer().CloseConnection(m_Server.Address(), true);
    EXPECT_TRUE(PumpPluginTestPeers({&m_Server, &m_A, &m_B}, [&] { return served->GetRowCount() == 0; }));
}

TEST_F(LightweightDatabaseTest, MalformedRequestsChangeNothingAndTheServerGoesOn)
{
    SDatabaseTableOptions options;
    options.oneRowPerSystemAddress = true;
    ASSERT_NE(AddGamesTable(options), nullptr);

    const auto header = [](uint8_t identifier) {
        CBitStream stream;
        stream.Write(identifier);
        stream.WriteString16(TABLE);
        stream.WriteString16("");
        return stream;
    };
    std::vector<CBitStream> hostile;
    hostile.push_back(header(ID_DATABASE_UPDATE_ROW));   // cut after the password
    {
        CBitStream stream = header(ID_DATABASE_UPDATE_ROW);
        stream.Write(uint8_t(RUM_UPDATE_OR_ADD_ROW));
        stream.Write(false);
        stream.Write(uint32_t(0));
        stream.Write(uint16_t(1));
        stream.WriteString16("Name");
        stream.Write(uint8_t(CDataTable::STRING));
        stream.Write(uint32_t(0x7FFFFFFF));   // a text longer than the message
        hostile.push_back(std::move(stream));
    }
    {
        CBitStream stream = header(ID_DATABASE_UPDATE_ROW);
        stream.Write(uint8_t(9));   // no such update mode
        stream.Write(false);
        stream.Write(uint32_t(0));
        stream.Write(uint16_t(0));
        hostile.push_back(std::move(stream));
    }
    {
        CBitStream stream = header(ID_DATABASE_QUERY_REQUEST);
        stream.Write(uint16_t(0));
        stream.Write(uint16_t(60000));   // row ids the message does not hold
        hostile.push_back(std::move(stream));
    }
    {
        CBitStream stream;
        stream.Write(uint8_t(ID_DATABASE_REMOVE_ROW));
        stream.Write(uint16_t(40000));   // a name longer than the message
        hostile.push_back(std::move(stream));
    }
    for (const CBitStream& stream : hostile) {
        ASSERT_NE(m_A.Peer().Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_Server.Address(), false), 0u);
    }
    ASSERT_TRUE(Fence(m_A, m_ClientA));
    EXPECT_EQ(m_Database.GetTable(TABLE)->GetRowCount(), 0u);

    ASSERT_TRUE(Update(m_ClientA, "", Game("After", 1)));
    ASSERT_TRUE(Fence(m_A, m_ClientA));
    CDataTable table;
    ASSERT_TRUE(QueryFromB(table));
    EXPECT_EQ(table.GetRowCount(), 1u);
    EXPECT_EQ(m_A.Find(ID_DATABASE_QUERY_REPLY), nullptr) << "the hostile query got no table";
}
