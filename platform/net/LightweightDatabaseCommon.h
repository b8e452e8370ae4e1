#pragma once

#include <cstdint>
#include <string>

#include "platform/net/DataTable.h"

class CBitStream;
struct Packet;

// What the database plug-ins send each other. Every message begins with its
// identifier byte and the table's name (WriteString16):
//   ID_DATABASE_QUERY_REQUEST   name, password, uint16 column count and the
//                               column names (0: all), uint16 row id count
//                               and the uint32 ids (0: all)
//   ID_DATABASE_UPDATE_ROW      name, password, uint8 RowUpdateMode, bool
//                               has row id, uint32 row id, uint16 cell count
//                               and per cell its column name, uint8 type and
//                               the value as in CDataTable's wire form
//   ID_DATABASE_REMOVE_ROW      name, password, uint32 row id
//   ID_DATABASE_QUERY_REPLY     uint32 row count, uint32 column count, uint64
//                               the server's file time (100 ns units since
//                               1601), then the serialised table (no name)
//   ID_DATABASE_UNKNOWN_TABLE, ID_DATABASE_INCORRECT_PASSWORD   name
// The server never takes a row's owner from a message: it fills the two
// system columns from the connection the message came on.

// The server's columns of every table: the owner's address and GUID, binary
// (SDataTableCell::SetSystemAddress, SetGuid).
inline constexpr const char* SYSTEM_ADDRESS_COLUMN_NAME = "__SystemAddress";
inline constexpr const char* SYSTEM_GUID_COLUMN_NAME = "__SystemGuid";

// Passwords longer than this are cut.
constexpr uint32_t DATABASE_PASSWORD_LENGTH = 32;
// The identifier byte, the two counts and the file time before the table of
// a query reply.
constexpr uint32_t DATABASE_QUERY_REPLY_HEADER_BYTES = 17;

enum RowUpdateMode : uint8_t
{
    RUM_UPDATE_OR_ADD_ROW = 0,     // the row named, created when missing
    RUM_UPDATE_EXISTING_ROW = 1,   // only a row that exists
    RUM_ADD_NEW_ROW = 2            // always a new row
};

// One cell of an update: the column by name, its type and the value.
struct SDatabaseCellUpdate
{
    std::string columnName;
    CDataTable::ColumnType columnType = CDataTable::NUMERIC;
    SDataTableCell cell;
};

// A cell's value in the wire form of its type (nothing for pointer cells).
void WriteDatabaseCell(CBitStream& stream, CDataTable::ColumnType type, const SDataTableCell& cell);
// False, cell cleared, when the value does not fit the bits left or a
// length passes CDataTable::MAX_CELL_BYTES.
bool ReadDatabaseCell(CBitStream& stream, CDataTable::ColumnType type, SDataTableCell& cellOut);

// The table of an ID_DATABASE_QUERY_REPLY packet; false (table empty) for
// any other packet or a table that cannot be read.
bool ReadDatabaseQueryReply(const Packet* packet, CDataTable& tableOut);
