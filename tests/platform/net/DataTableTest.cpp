/*
 * Builds data tables, sends them through a CBitStream and checks what arrives. A serialised table
 * starts with a 16-bit column count, then a name and a type byte per column, then a 32-bit row
 * count. Each row is its 32-bit id followed by one presence bit per cell, with the value after a
 * set bit. Rows are kept in rising id order in memory and in the stream. Deserialize takes a table
 * whole or not at all: after a failure the target is empty, even if it held rows before.
 */
#include "platform/net/DataTable.h"

#include "platform/net/BitStream.h"
#include "platform/net/LightweightDatabaseCommon.h"
#include "platform/net/MessageIdentifiers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// A listing-like table: the system columns, a name, a player count, a blob
// and a pointer, three rows with some cells left empty.
CDataTable MakeGamesTable()
{
    CDataTable table;
    table.AddColumn(SYSTEM_ADDRESS_COLUMN_NAME, CDataTable::BINARY);
    table.AddColumn("Name", CDataTable::STRING);
    table.AddColumn("Players", CDataTable::NUMERIC);
    table.AddColumn("Map", CDataTable::BINARY);
    table.AddColumn("Local", CDataTable::POINTER);
    SystemAddress address;
    address.FromDotted("127.0.0.1", 6112);
    const uint8_t map[] = {0, 1, 2, 255};
    // Static, so the pointers stored in the rows stay valid after the function returns.
    static int localThing = 0;
    // Added out of order on purpose, so that the tests can see the table sort them into 3, 7, 12.
    for (uint32_t id : {7u, 3u, 12u}) {
        SDataTableRow* row = table.AddRow(id);
        row->cells[0].SetSystemAddress(address);
        if (id != 12) {
            row->cells[1].SetText(id == 7 ? "Seven, with a comma" : "Three");
            // Gives 7.5 and 3.5, which a double holds exactly.
            row->cells[2].SetNumber(double(id) + 0.5);
        }
        if (id == 3) {
            row->cells[3].SetBinary(map, sizeof(map));
        }
        row->cells[4].SetPointer(&localThing);
    }
    return table;
}

CBitStream Serialised(const CDataTable& table)
{
    CBitStream stream;
    table.Serialize(stream);
    return stream;
}
} // namespace

TEST(DataTable, KeepsRowsInIdOrderAndRefusesTakenIdsAndBadColumns)
{
    CDataTable table = MakeGamesTable();
    ASSERT_EQ(table.GetRowCount(), 3u);
    EXPECT_EQ(table.GetRowByIndex(0)->rowId, 3u);
    EXPECT_EQ(table.GetRowByIndex(2)->rowId, 12u);
    EXPECT_EQ(table.AddRow(7), nullptr);
    // The search starts at the id given: 3 is taken, so 4 is the answer, while 0 is free and comes
    // back unchanged.
    EXPECT_EQ(table.GetAvailableRowId(3), 4u);
    EXPECT_EQ(table.GetAvailableRowId(0), 0u);

    EXPECT_EQ(table.AddColumn("Name", CDataTable::STRING), CDataTable::INVALID_COLUMN) << "duplicate";
    EXPECT_EQ(table.AddColumn("", CDataTable::STRING), CDataTable::INVALID_COLUMN);
    EXPECT_EQ(table.AddColumn("Odd", CDataTable::ColumnType(9)), CDataTable::INVALID_COLUMN);
    EXPECT_EQ(table.AddColumn(std::string(300, 'x').c_str(), CDataTable::STRING), CDataTable::INVALID_COLUMN);
    // A column added late gives every row an empty cell.
    const uint32_t late = table.AddColumn("Late", CDataTable::NUMERIC);
    // The table began with columns 0 to 4, so index 5 also shows that the four refused columns
    // took up no place.
    ASSERT_EQ(late, 5u);
    EXPECT_TRUE(table.GetRowById(7)->cells[late].isEmpty);

    EXPECT_TRUE(table.RemoveRow(7));
    EXPECT_FALSE(table.RemoveRow(7));
    EXPECT_EQ(table.GetRowById(7), nullptr);
}

TEST(DataTable, RoundTripsEveryTypeButPointers)
{
    const CDataTable table = MakeGamesTable();
    CBitStream stream = Serialised(table);
    CDataTable read;
    ASSERT_TRUE(read.Deserialize(stream));
    ASSERT_EQ(read.GetColumnCount(), table.GetColumnCount());
    // The pointer column keeps its name and type; it is its cells that arrive empty. Indices
    // therefore stay the same on both sides.
    for (uint32_t column = 0; column < table.GetColumnCount(); ++column) {
        EXPECT_STREQ(read.ColumnName(column), table.ColumnName(column));
        EXPECT_EQ(read.GetColumnType(column), table.GetColumnType(column));
    }
    ASSERT_EQ(read.GetRowCount(), 3u);
    const SDataTableRow* seven = read.GetRowById(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->cells[1].GetText(), "Seven, with a comma");
    EXPECT_DOUBLE_EQ(seven->cells[2].number, 7.5);
    EXPECT_TRUE(seven->cells[3].isEmpty);
    // A pointer of another process means nothing: it never travels.
    EXPECT_TRUE(seven->cells[4].isEmpty);
    EXPECT_EQ(seven->cells[4].pointer, nullptr);
    SystemAddress address;
    ASSERT_TRUE(seven->cells[0].GetSystemAddress(address));
    EXPECT_EQ(address.ToString(true), "127.0.0.1:6112");
    // The zero at the front and the 255 at the end survive because a binary cell carries its
    // length and is not ended by a terminator.
    EXPECT_EQ(read.GetRowById(3)->cells[3].bytes, (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_TRUE(read.GetRowById(12)->cells[1].isEmpty);
}

TEST(DataTable, SerialisesOnlyTheColumnsAndRowsAskedFor)
{
    const CDataTable table = MakeGamesTable();
    // Columns are sent in the order listed, so Players becomes column 0; 99 does not exist and is
    // skipped.
    const std::vector<uint32_t> columns = {2, 1, 99};
    // Unlike columns, rows go out by id whatever the order of this list, so 3 comes before 12. Row
    // 5 does not exist and is passed over.
    const std::vector<uint32_t> rows = {12, 3, 5};
    CBitStream stream;
    table.Serialize(stream, &columns, &rows);
    CDataTable read;
    ASSERT_TRUE(read.Deserialize(stream));
    ASSERT_EQ(read.GetColumnCount(), 2u);
    EXPECT_STREQ(read.ColumnName(0), "Players");
    EXPECT_STREQ(read.ColumnName(1), "Name");
    ASSERT_EQ(read.GetRowCount(), 2u);
    EXPECT_EQ(read.GetRowByIndex(0)->rowId, 3u);
    EXPECT_EQ(read.GetRowByIndex(0)->cells[1].GetText(), "Three");
}

TEST(DataTable, RefusesEveryCutAndHostileCountsWithoutKeepingHalfATable)
{
    const CBitStream whole = Serialised(MakeGamesTable());
    // Every shorter prefix fails whole and leaves the table empty.
    for (uint32_t bytes = 0; bytes + 1 < whole.GetNumberOfBytesUsed(); ++bytes) {
        CBitStream cut(whole.GetData(), bytes);
        // Starts as a filled table, so the zero counts show that a failed read drops the old
        // contents too.
        CDataTable read = MakeGamesTable();
        EXPECT_FALSE(read.Deserialize(cut)) << bytes << " bytes";
        EXPECT_EQ(read.GetRowCount(), 0u);
        EXPECT_EQ(read.GetColumnCount(), 0u);
    }

    // Each case writes a stream by hand. The lambdas capture nothing, which is what lets them
    // convert to a plain function pointer.
    struct SCase
    {
        const char* name;
        void (*write)(CBitStream&);
    };
    const SCase cases[] = {
        {"too many columns", [](CBitStream& s) { s.Write(uint16_t(CDataTable::MAX_COLUMNS + 1)); }},
        {"rows the stream cannot hold",
         [](CBitStream& s) {
             s.Write(uint16_t(0));
             // With no columns a row still needs its 32-bit id, so 60000 rows take 240000 bytes,
             // and none follow.
             s.Write(uint32_t(60000));
         }},
        {"row count past the limit",
         [](CBitStream& s) {
             s.Write(uint16_t(0));
             s.Write(uint32_t(0xFFFFFFFFu));
         }},
        {"more cells than the cell limit",
         [](CBitStream& s) {
             s.Write(uint16_t(CDataTable::MAX_COLUMNS));
             for (uint32_t column = 0; column < CDataTable::MAX_COLUMNS; ++column) {
                 s.WriteString16("C" + std::to_string(column));
                 s.Write(uint8_t(CDataTable::NUMERIC));
             }
             // Room enough for every row's id and presence bits.
             const uint32_t rows = CDataTable::MAX_CELLS / CDataTable::MAX_COLUMNS + 1;
             // The division rounds down, so adding one gives the smallest row count above the
             // limit. With 10 cells and 4 columns it would be 10 / 4 + 1 = 3 rows, or 12 cells.
             s.Write(rows);
             for (uint32_t row = 0; row < rows; ++row) {
                 s.Write(row);
                 for (uint32_t column = 0; column < CDataTable::MAX_COLUMNS; ++column) {
                     // A clear presence bit marks an empty cell and nothing follows it, which
                     // keeps this large stream short.
                     s.Write(false);
                 }
             }
         }},
        {"duplicate column",
         [](CBitStream& s) {
             s.Write(uint16_t(2));
             s.WriteString16("A");
             s.Write(uint8_t(0));
             s.WriteString16("A");
             s.Write(uint8_t(0));
             // No rows follow, so the refusal has to come from the columns.
             s.Write(uint32_t(0));
         }},
        {"unknown type",
         [](CBitStream& s) {
             s.Write(uint16_t(1));
             s.WriteString16("A");
             s.Write(uint8_t(4));
             s.Write(uint32_t(0));
         }},
        {"row ids out of order",
         [](CBitStream& s) {
             s.Write(uint16_t(0));
             s.Write(uint32_t(2));
             s.Write(uint32_t(5));
             // Ids must rise strictly, so a repeated id is refused just like a falling one.
             s.Write(uint32_t(5));
         }},
        {"cell longer than the bytes left",
         [](CBitStream& s) {
             s.Write(uint16_t(1));
             s.WriteString16("Name");
             s.Write(uint8_t(CDataTable::STRING));
             s.Write(uint32_t(1));
             s.Write(uint32_t(0));
             s.Write(true);
             // Announces 1000 bytes and supplies one. The length has to be checked against what is
             // left before the cell is filled.
             s.Write(uint32_t(1000));
             s.Write(uint8_t('x'));
         }},
        {"cell past the cell limit",
         [](CBitStream& s) {
             s.Write(uint16_t(1));
             s.WriteString16("Name");
             s.Write(uint8_t(CDataTable::BINARY));
             s.Write(uint32_t(1));
             s.Write(uint32_t(0));
             s.Write(true);
             s.Write(uint32_t(CDataTable::MAX_CELL_BYTES + 1));
             // The <= writes MAX_CELL_BYTES + 1 bytes, as many as announced, so the stream does
             // not run short and the cell limit itself is tested.
             for (uint32_t i = 0; i <= CDataTable::MAX_CELL_BYTES; ++i) {
                 s.Write(uint8_t(0));
             }
         }},
    };
    for (const SCase& test : cases) {
        CBitStream stream;
        test.write(stream);
        CDataTable read;
        EXPECT_FALSE(read.Deserialize(stream)) << test.name;
        EXPECT_EQ(read.GetRowCount(), 0u) << test.name;
    }
}

TEST(DataTable, SystemCellsHoldAddressAndGuidAndRefuseOtherLengths)
{
    SDataTableCell cell;
    SystemAddress address;
    address.FromDotted("10.1.2.3", 0xBEEF);
    cell.SetSystemAddress(address);
    // Six bytes: the address as it is, without the inversion that a bit stream applies, then the
    // port with its high byte first.
    EXPECT_EQ(cell.bytes, (std::vector<uint8_t>{10, 1, 2, 3, 0xBE, 0xEF}));
    SystemAddress back;
    ASSERT_TRUE(cell.GetSystemAddress(back));
    EXPECT_EQ(back, address);

    NetGuid guid;
    guid.g[0] = 1;
    guid.g[1] = 0x01020304u;
    guid.g[2] = 0;
    guid.g[3] = 0xFFFFFFFEu;
    cell.SetGuid(guid);
    NetGuid guidBack;
    ASSERT_TRUE(cell.GetGuid(guidBack));
    EXPECT_EQ(guidBack, guid);
    // A cell does not record what was put into it; its length decides whether it can be read as an
    // address (6 bytes) or a guid (16).
    EXPECT_FALSE(cell.GetSystemAddress(back)) << "16 bytes are no address";

    cell.SetText("abc");
    EXPECT_FALSE(cell.GetGuid(guidBack));
    cell.Clear();
    EXPECT_FALSE(cell.GetSystemAddress(back));
}

TEST(DataTable, QueryReplyIsReadAfterItsSeventeenByteHeader)
{
    CBitStream reply;
    reply.Write(uint8_t(ID_DATABASE_QUERY_REPLY));
    // With the id byte, these fields make up the header: 1 + 4 + 4 + 8 = 17 bytes. The table
    // follows on a byte border.
    reply.Write(uint32_t(3));
    reply.Write(uint32_t(5));
    reply.Write(uint64_t(133000000000000000ull));
    MakeGamesTable().Serialize(reply);
    // The packet points into this vector without owning it, so the vector must outlive the reads.
    // Being a copy, it also lets the id byte be changed below.
    std::vector<uint8_t> bytes(reply.GetData(), reply.GetData() + reply.GetNumberOfBytesUsed());
    Packet packet;
    packet.data = bytes.data();
    packet.length = uint32_t(bytes.size());
    CDataTable table;
    ASSERT_TRUE(ReadDatabaseQueryReply(&packet, table));
    EXPECT_EQ(table.GetRowCount(), 3u);

    bytes[0] = ID_DATABASE_UNKNOWN_TABLE;
    EXPECT_FALSE(ReadDatabaseQueryReply(&packet, table));
    // The valid id is put back first, so that the next refusal is due to the length, one byte
    // short of the header.
    bytes[0] = ID_DATABASE_QUERY_REPLY;
    packet.length = DATABASE_QUERY_REPLY_HEADER_BYTES - 1;
    EXPECT_FALSE(ReadDatabaseQueryReply(&packet, table));
    packet.data = nullptr;
    EXPECT_FALSE(ReadDatabaseQueryReply(&packet, table));
    EXPECT_FALSE(ReadDatabaseQueryReply(nullptr, table));
}
