/*
 * Builds the three database requests (query, row update, row removal) as bit streams and hands
 * them to the peer the plug-in is attached to. Each starts with the same header of identifier,
 * table name and password, followed by its own fields in a fixed order. Nothing is kept between
 * calls.
 */
#include "platform/net/LightweightDatabaseClient.h"

#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"

#include <algorithm>

namespace
{
// Null becomes an empty password, and a longer one is cut to DATABASE_PASSWORD_LENGTH bytes.
std::string PasswordText(const char* password)
{
    return password != nullptr ? std::string(password).substr(0, DATABASE_PASSWORD_LENGTH) : std::string();
}

void WriteHeader(CBitStream& stream, uint8_t identifier, const char* tableName, const char* password)
{
    stream.Write(identifier);
    // A null name is sent as an empty string, because a std::string cannot be built from a null
    // pointer.
    stream.WriteString16(tableName != nullptr ? tableName : "");
    stream.WriteString16(PasswordText(password));
}
} // namespace

bool CLightweightDatabaseClient::QueryTable(const char* tableName, const char* queryPassword,
                                            const char* const* columnNames, uint32_t columnCount,
                                            const uint32_t* rowIds, uint32_t rowIdCount,
                                            const SystemAddress& server, bool broadcast)
{
    if (GetPeer() == nullptr) {
        return false;
    }
    CBitStream stream;
    WriteHeader(stream, ID_DATABASE_QUERY_REQUEST, tableName, queryPassword);
    // Clamped before narrowing to 16 bits: 300 names are sent as 256. The loop uses this same
    // value, so the count written always matches the names that follow.
    const uint16_t columns =
        columnNames != nullptr ? uint16_t(std::min<uint32_t>(columnCount, CDataTable::MAX_COLUMNS)) : 0;
    stream.Write(columns);
    for (uint16_t index = 0; index < columns; ++index) {
        // A null entry still takes its place as an empty string; skipping it would put the stream
        // out of step with the count.
        stream.WriteString16(columnNames[index] != nullptr ? columnNames[index] : "");
    }
    // Without the clamp, 70000 ids would wrap to 4464; with it the first 65535 are sent.
    const uint16_t rows = rowIds != nullptr ? uint16_t(std::min<uint32_t>(rowIdCount, 0xFFFFu)) : 0;
    stream.Write(rows);
    for (uint16_t index = 0; index < rows; ++index) {
        stream.Write(rowIds[index]);
    }
    // True means the peer accepted the message for sending, not that the server has answered.
    return GetPeer()->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, broadcast) != 0;
}

bool CLightweightDatabaseClient::UpdateRow(const char* tableName, const char* updatePassword,
                                           RowUpdateMode updateMode, bool hasRowId, uint32_t rowId,
                                           const SDatabaseCellUpdate* cellUpdates, uint32_t cellUpdateCount,
                                           const SystemAddress& server, bool broadcast)
{
    if (GetPeer() == nullptr) {
        return false;
    }
    CBitStream stream;
    WriteHeader(stream, ID_DATABASE_UPDATE_ROW, tableName, updatePassword);
    stream.Write(uint8_t(updateMode));
    // This bool takes a single bit, so everything after it lies off the byte boundary. The row id
    // is written even when the flag is false, which keeps the layout the same in both cases.
    stream.Write(hasRowId);
    stream.Write(rowId);
    const uint16_t cells =
        cellUpdates != nullptr ? uint16_t(std::min<uint32_t>(cellUpdateCount, CDataTable::MAX_COLUMNS)) : 0;
    stream.Write(cells);
    for (uint16_t index = 0; index < cells; ++index) {
        const SDatabaseCellUpdate& update = cellUpdates[index];
        stream.WriteString16(update.columnName);
        // The type goes ahead of the value, and the same type is passed to WriteDatabaseCell, so
        // it must match how the caller filled the cell.
        stream.Write(uint8_t(update.columnType));
        WriteDatabaseCell(stream, update.columnType, update.cell);
    }
    return GetPeer()->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, broadcast) != 0;
}

bool CLightweightDatabaseClient::RemoveRow(const char* tableName, const char* removePassword, uint32_t rowId,
                                           const SystemAddress& server, bool broadcast)
{
    if (GetPeer() == nullptr) {
        return false;
    }
    CBitStream stream;
    WriteHeader(stream, ID_DATABASE_REMOVE_ROW, tableName, removePassword);
    // The id alone follows the header, with no flag or count before it, as a removal names exactly
    // one row.
    stream.Write(rowId);
    return GetPeer()->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, broadcast) != 0;
}
