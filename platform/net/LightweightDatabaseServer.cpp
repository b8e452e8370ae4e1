/*
 * Keeps named tables in memory and lets connected systems query, change and remove their rows by
 * message. OnReceive picks out three identifiers and hands each to its handler, which parses the
 * message, finds the table, checks its permission and password, and only then acts. Rows made by a
 * message carry their creator's address in the first column; the ownership rules and the removal
 * of rows on a closed connection both rest on it. Malformed requests are dropped without an
 * answer, while an unknown table or a wrong password brings a notice back to the sender.
 */
#include "platform/net/LightweightDatabaseServer.h"

#include "platform/net/BitStream.h"
#include "platform/net/DataTable.h"
#include "platform/net/LightweightDatabaseCommon.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"

#include <chrono>

namespace
{
// The two system columns are always the first two.
constexpr uint32_t ADDRESS_COLUMN = 0;
constexpr uint32_t GUID_COLUMN = 1;
// At most this many cells in one update: a table has no more columns.
constexpr uint16_t MAX_CELL_UPDATES = CDataTable::MAX_COLUMNS;

// Keeps the first 32 bytes of a 40-byte password; one of 32 or fewer comes back whole.
std::string CutPassword(const std::string& password)
{
    return password.substr(0, DATABASE_PASSWORD_LENGTH);
}

// 100 ns units since 1601-01-01, the usual file time of a listing.
uint64_t GetFileTimeNow()
{
    // The clock counts from 1970. The constant added below is the span from 1601 to 1970 in the
    // same 100 ns units: 134774 days of 86400 seconds, times 10 million.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const uint64_t units = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100);
    return units + 116444736000000000ull;
}

// Reads the owner back from the address cell. A row without a readable address there belongs to
// nobody, so no sender passes this test for it.
bool IsOwnedBy(const SDataTableRow& row, const SystemAddress& address)
{
    SystemAddress owner;
    return row.cells.size() > ADDRESS_COLUMN && row.cells[ADDRESS_COLUMN].GetSystemAddress(owner) &&
           owner == address;
}
} // namespace

// A published table with its name and rules. It is held through a unique_ptr, so the CDataTable
// pointers given out by AddTable and GetTable stay valid while m_Tables grows, until the table
// itself is removed.
struct CLightweightDatabaseServer::STable
{
    std::string name;
    SDatabaseTableOptions options;
    CDataTable table;
};

CLightweightDatabaseServer::CLightweightDatabaseServer() = default;

// Defined here because destroying m_Tables needs the complete STable, which the header only
// declares.
CLightweightDatabaseServer::~CLightweightDatabaseServer() = default;

CDataTable* CLightweightDatabaseServer::AddTable(const char* tableName, const SDatabaseTableOptions& options)
{
    // The null test must come first: FindTable takes a std::string, which cannot be built from a
    // null pointer.
    if (tableName == nullptr || tableName[0] == '\0' || FindTable(tableName) != nullptr) {
        return nullptr;
    }
    auto table = std::make_unique<STable>();
    table->name = tableName;
    table->options = options;
    table->options.queryPassword = CutPassword(options.queryPassword);
    table->options.updatePassword = CutPassword(options.updatePassword);
    table->options.removePassword = CutPassword(options.removePassword);
    // The order matters: ADDRESS_COLUMN and GUID_COLUMN are the fixed indices 0 and 1, so these
    // two go in before the caller can add columns of its own.
    table->table.AddColumn(SYSTEM_ADDRESS_COLUMN_NAME, CDataTable::BINARY);
    table->table.AddColumn(SYSTEM_GUID_COLUMN_NAME, CDataTable::BINARY);
    m_Tables.push_back(std::move(table));
    return &m_Tables.back()->table;
}

// False for a null or unknown name. Pointers to the table obtained earlier dangle once it is
// removed.
bool CLightweightDatabaseServer::RemoveTable(const char* tableName)
{
    for (auto it = m_Tables.begin(); it != m_Tables.end(); ++it) {
        if (tableName != nullptr && (*it)->name == tableName) {
            // The erase invalidates the iterator, hence the return at once. AddTable refuses taken
            // names, so no second match can follow.
            m_Tables.erase(it);
            return true;
        }
    }
    return false;
}

CDataTable* CLightweightDatabaseServer::GetTable(const char* tableName)
{
    STable* table = tableName != nullptr ? FindTable(tableName) : nullptr;
    return table != nullptr ? &table->table : nullptr;
}

void CLightweightDatabaseServer::Clear()
{
    m_Tables.clear();
}

// Walks the tables and compares names exactly, case included.
CLightweightDatabaseServer::STable* CLightweightDatabaseServer::FindTable(const std::string& name)
{
    for (const auto& table : m_Tables) {
        if (table->name == name) {
            return table.get();
        }
    }
    return nullptr;
}

PluginReceiveResult CLightweightDatabaseServer::OnReceive(Packet* packet)
{
    if (packet == nullptr || packet->length == 0 || packet->data == nullptr) {
        return RR_CONTINUE_PROCESSING;
    }
    const uint8_t identifier = packet->data[0];
    if (identifier != ID_DATABASE_QUERY_REQUEST && identifier != ID_DATABASE_UPDATE_ROW &&
        identifier != ID_DATABASE_REMOVE_ROW) {
        return RR_CONTINUE_PROCESSING;
    }
    // Requests count only on a connection: the system columns are filled
    // from it, and an offline datagram's sender is whatever it claims.
    if (packet->systemIndex != UNASSIGNED_SYSTEM_INDEX && GetPeer() != nullptr) {
        CBitStream stream(packet->data, packet->length);
        // Past the identifier, so that the handlers start reading at the table name.
        stream.IgnoreBytes(1);
        if (identifier == ID_DATABASE_QUERY_REQUEST) {
            OnQueryRequest(packet, stream);
        } else if (identifier == ID_DATABASE_UPDATE_ROW) {
            OnUpdateRow(packet, stream);
        } else {
            OnRemoveRow(packet, stream);
        }
    }
    // Also reached when the request was ignored for want of a connection: these three identifiers
    // are consumed here either way.
    return RR_STOP_PROCESSING_AND_DEALLOCATE;
}

void CLightweightDatabaseServer::OnQueryRequest(Packet* packet, CBitStream& stream)
{
    std::string tableName;
    std::string password;
    uint16_t columnCount = 0;
    if (!stream.ReadString16(tableName) || !stream.ReadString16(password) || !stream.Read(columnCount) ||
        columnCount > CDataTable::MAX_COLUMNS) {
        return;
    }
    STable* table = FindTable(tableName);
    // A table closed to queries gets the same notice as a missing one, so the client cannot tell
    // the two apart.
    if (table == nullptr || !table->options.allowRemoteQuery) {
        SendTableNotice(ID_DATABASE_UNKNOWN_TABLE, tableName, packet->systemAddress);
        return;
    }
    if (password != table->options.queryPassword) {
        SendTableNotice(ID_DATABASE_INCORRECT_PASSWORD, tableName, packet->systemAddress);
        return;
    }
    std::vector<uint32_t> columns;
    for (uint16_t index = 0; index < columnCount; ++index) {
        std::string columnName;
        if (!stream.ReadString16(columnName)) {
            return;
        }
        // A name the table lacks is left out of the selection and the loop goes on, because the
        // remaining names must be read to reach the row ids.
        const uint32_t column = table->table.ColumnIndex(columnName.c_str());
        if (column != CDataTable::INVALID_COLUMN) {
            columns.push_back(column);
        }
    }
    uint16_t rowIdCount = 0;
    // Checked before the vector is sized: 3 ids need 96 bits. With that many bits present, the
    // reads below need no check of their own.
    if (!stream.Read(rowIdCount) || uint64_t(rowIdCount) * 32u > stream.GetNumberOfUnreadBits()) {
        return;
    }
    std::vector<uint32_t> rowIds(rowIdCount);
    for (uint32_t& rowId : rowIds) {
        stream.Read(rowId);
    }

    CBitStream tableBits;
    // Tests the counts asked for, not the sizes of the lists: a request naming only unknown
    // columns passes an empty list, not the null that stands for all columns.
    table->table.Serialize(tableBits, columnCount > 0 ? &columns : nullptr, rowIdCount > 0 ? &rowIds : nullptr);
    CBitStream reply;
    reply.Write(uint8_t(ID_DATABASE_QUERY_REPLY));
    // The two counts describe the whole table, even when the request selected only some rows or
    // columns.
    reply.Write(table->table.GetRowCount());
    reply.Write(table->table.GetColumnCount());
    reply.Write(GetFileTimeNow());
    reply.Write(tableBits);
    GetPeer()->Send(&reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet->systemAddress, false);
}

// Works in three stages: parse and check the message, find or create the row, then store the
// cells. An update refused by the mode or by a row rule ends silently, without a notice.
void CLightweightDatabaseServer::OnUpdateRow(Packet* packet, CBitStream& stream)
{
    std::string tableName;
    std::string password;
    uint8_t mode = 0;
    bool hasRowId = false;
    uint32_t rowId = 0;
    uint16_t cellCount = 0;
    // The row id is in the message even when hasRowId is false, so it is read regardless; skipping
    // it would shift the cell count.
    if (!stream.ReadString16(tableName) || !stream.ReadString16(password) || !stream.Read(mode) ||
        mode > RUM_ADD_NEW_ROW || !stream.Read(hasRowId) || !stream.Read(rowId) || !stream.Read(cellCount) ||
        cellCount > MAX_CELL_UPDATES) {
        return;
    }
    STable* table = FindTable(tableName);
    if (table == nullptr || !table->options.allowRemoteUpdate) {
        SendTableNotice(ID_DATABASE_UNKNOWN_TABLE, tableName, packet->systemAddress);
        return;
    }
    if (password != table->options.updatePassword) {
        SendTableNotice(ID_DATABASE_INCORRECT_PASSWORD, tableName, packet->systemAddress);
        return;
    }
    // Every cell is read before the row is touched: a message cut short
    // changes nothing.
    std::vector<std::pair<uint32_t, SDataTableCell>> cells;
    for (uint16_t index = 0; index < cellCount; ++index) {
        std::string columnName;
        uint8_t type = 0;
        SDataTableCell cell;
        // The type is range-checked before the cast. The value is read before the column is
        // judged, since the next cell begins right behind it.
        if (!stream.ReadString16(columnName) || !stream.Read(type) || type > CDataTable::POINTER ||
            !ReadDatabaseCell(stream, CDataTable::ColumnType(type), cell)) {
            return;
        }
        const uint32_t column = table->table.ColumnIndex(columnName.c_str());
        // The system columns are the server's; a column of another type is
        // not this table's column.
        if (column == CDataTable::INVALID_COLUMN || column == ADDRESS_COLUMN || column == GUID_COLUMN ||
            table->table.GetColumnType(column) != CDataTable::ColumnType(type) ||
            type == CDataTable::POINTER) {
            // Drops this cell alone; the others in the message are still stored.
            continue;
        }
        cells.emplace_back(column, std::move(cell));
    }

    const SystemAddress& sender = packet->systemAddress;
    CDataTable& data = table->table;
    SDataTableRow* row = nullptr;
    // Here the row is found by its owner, and a row id in the message plays no part in the search.
    if (table->options.oneRowPerSystemAddress) {
        for (uint32_t index = 0; index < data.GetRowCount() && row == nullptr; ++index) {
            if (IsOwnedBy(*data.GetRowByIndex(index), sender)) {
                row = data.GetRowByIndex(index);
            }
        }
        // The system already has its one row, so a request for another is refused.
        if (row != nullptr && mode == RUM_ADD_NEW_ROW) {
            return;
        }
    } else if (hasRowId && mode != RUM_ADD_NEW_ROW) {
        // May come back null; the mode then decides below whether a row is created.
        row = data.GetRowById(rowId);
    }
    if (row != nullptr) {
        // Concerns existing rows only, since a row created below belongs to the sender anyway.
        if (table->options.onlyUpdateOwnRows && !IsOwnedBy(*row, sender)) {
            return;
        }
    } else {
        if (mode == RUM_UPDATE_EXISTING_ROW) {
            return;
        }
        uint32_t newId = 0;
        if (table->options.autogenerateRowIDs) {
            // The table's own numbering wins over an id in the message: if a client asks for row 7
            // and 3 is the available id, the new row is 3.
            newId = data.GetAvailableRowId();
        } else if (hasRowId) {
            newId = rowId;
        } else {
            return;
        }
        row = data.AddRow(newId);
        if (row == nullptr) {
            return;
        }
        // The owner is written only at creation. Where others may update the row, their changes
        // leave it with its creator.
        row->cells[ADDRESS_COLUMN].SetSystemAddress(sender);
        row->cells[GUID_COLUMN].SetGuid(packet->guid);
    }
    // When a message names a column twice, both cells are in the list and the later one wins.
    for (auto& [column, cell] : cells) {
        row->cells[column] = std::move(cell);
    }
}

void CLightweightDatabaseServer::OnRemoveRow(Packet* packet, CBitStream& stream)
{
    std::string tableName;
    std::string password;
    uint32_t rowId = 0;
    if (!stream.ReadString16(tableName) || !stream.ReadString16(password) || !stream.Read(rowId)) {
        return;
    }
    STable* table = FindTable(tableName);
    if (table == nullptr || !table->options.allowRemoteRemove) {
        SendTableNotice(ID_DATABASE_UNKNOWN_TABLE, tableName, packet->systemAddress);
        return;
    }
    if (password != table->options.removePassword) {
        SendTableNotice(ID_DATABASE_INCORRECT_PASSWORD, tableName, packet->systemAddress);
        return;
    }
    const SDataTableRow* row = table->table.GetRowById(rowId);
    // A missing row and another system's row end the same way, with no change and no notice.
    if (row == nullptr || (table->options.onlyUpdateOwnRows && !IsOwnedBy(*row, packet->systemAddress))) {
        return;
    }
    table->table.RemoveRow(rowId);
}

// Sends the identifier and the table name, to the requester only. It relies on OnReceive having
// found a peer before calling a handler.
void CLightweightDatabaseServer::SendTableNotice(uint8_t identifier, const std::string& tableName,
                                                 const SystemAddress& target)
{
    CBitStream notice;
    notice.Write(identifier);
    notice.WriteString16(tableName);
    GetPeer()->Send(&notice, HIGH_PRIORITY, RELIABLE_ORDERED, 0, target, false);
}

void CLightweightDatabaseServer::OnClosedConnection(const SystemAddress& address, const NetGuid& guid,
                                                    ConnectionCloseReason reason)
{
    // Each reason other than a lost connection counts as a disconnect. Rows are matched by
    // address; the GUID is not consulted.
    RemoveRowsOf(address, reason == LCR_CONNECTION_LOST);
}

void CLightweightDatabaseServer::RemoveRowsOf(const SystemAddress& address, bool lost)
{
    for (const auto& table : m_Tables) {
        const bool remove = lost ? table->options.removeRowOnPingFailure : table->options.removeRowOnDisconnect;
        if (!remove) {
            continue;
        }
        // Ids are gathered first and the rows removed afterwards, so the table does not change
        // while it is walked by index.
        std::vector<uint32_t> owned;
        for (uint32_t index = 0; index < table->table.GetRowCount(); ++index) {
            const SDataTableRow* row = table->table.GetRowByIndex(index);
            if (IsOwnedBy(*row, address)) {
                owned.push_back(row->rowId);
            }
        }
        for (uint32_t rowId : owned) {
            table->table.RemoveRow(rowId);
        }
    }
}
