/*
 * Moves single cell values between a bit stream and memory, and unpacks a query reply into a
 * table. The writer and the reader switch on the same column types, so a change to one branch
 * needs the matching change in the other.
 */
#include "platform/net/LightweightDatabaseCommon.h"

#include "platform/net/BitStream.h"
#include "platform/net/MessageIdentifiers.h"

#include <cstring>

void WriteDatabaseCell(CBitStream& stream, CDataTable::ColumnType type, const SDataTableCell& cell)
{
    switch (type) {
    case CDataTable::NUMERIC: {
        uint64_t bits = 0;
        static_assert(sizeof(bits) == sizeof(cell.number));
        // Copies the double's bit pattern, so the reader gets back exactly the value written.
        std::memcpy(&bits, &cell.number, sizeof(bits));
        stream.Write(bits);
        break;
    }
    case CDataTable::STRING:
    case CDataTable::BINARY:
        stream.Write(cell.GetLength());
        if (cell.GetLength() > 0) {
            stream.Write(cell.bytes.data(), cell.GetLength());
        }
        break;
    case CDataTable::POINTER:
        break;
    }
}

bool ReadDatabaseCell(CBitStream& stream, CDataTable::ColumnType type, SDataTableCell& cellOut)
{
    cellOut.Clear();
    switch (type) {
    case CDataTable::NUMERIC: {
        uint64_t bits = 0;
        if (!stream.Read(bits)) {
            return false;
        }
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof(value));
        cellOut.SetNumber(value);
        return true;
    }
    case CDataTable::STRING:
    case CDataTable::BINARY: {
        uint32_t length = 0;
        // The length is checked before the vector is allocated: 100 bytes with only 792 bits left
        // fail, since they need 800. The 64-bit product cannot wrap.
        if (!stream.Read(length) || length > CDataTable::MAX_CELL_BYTES ||
            uint64_t(length) * 8u > stream.GetNumberOfUnreadBits()) {
            return false;
        }
        std::vector<uint8_t> bytes(length);
        if (length > 0 && !stream.Read(bytes.data(), length)) {
            return false;
        }
        cellOut.isEmpty = false;
        cellOut.bytes = std::move(bytes);
        return true;
    }
    case CDataTable::POINTER:
        // Sent by no sender of ours: a pointer cell stays empty.
        return true;
    }
    // Reached only for a type value outside the enum.
    return false;
}

bool ReadDatabaseQueryReply(const Packet* packet, CDataTable& tableOut)
{
    tableOut.Clear();
    if (packet == nullptr || packet->data == nullptr || packet->length < DATABASE_QUERY_REPLY_HEADER_BYTES ||
        packet->data[0] != ID_DATABASE_QUERY_REPLY) {
        return false;
    }
    // Steps over the 17 header bytes without reading them: 1 for the identifier, 4 and 4 for the
    // counts, 8 for the time.
    CBitStream stream(packet->data + DATABASE_QUERY_REPLY_HEADER_BYTES,
                      packet->length - DATABASE_QUERY_REPLY_HEADER_BYTES);
    return tableOut.Deserialize(stream);
}
