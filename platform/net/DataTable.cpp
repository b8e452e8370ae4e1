/*
 * Keeps a table of typed columns and rows in memory and turns it into bits and back. Rows stay
 * sorted by id, so every id lookup, insertion and removal goes through one binary search, and each
 * row holds one cell per column at the column's index. Adding columns or rows checks the size
 * limits first and changes nothing when refused. Serialize writes a chosen part of the table,
 * columns before rows; Deserialize reads that form into a separate table and takes it over only
 * once all of it has been read.
 */
#include "platform/net/DataTable.h"

#include "platform/net/BitStream.h"
#include "platform/net/LightweightDatabaseCommon.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{
constexpr uint32_t SYSTEM_ADDRESS_CELL_BYTES = 6;
constexpr uint32_t GUID_CELL_BYTES = 16;

// Takes an int32_t so that a raw byte from the stream can be tested before it is cast to
// ColumnType. The range test relies on the enum values being contiguous from NUMERIC to POINTER.
bool IsKnownType(int32_t type)
{
    return type >= CDataTable::NUMERIC && type <= CDataTable::POINTER;
}
} // namespace

// Resets every form of value, not just the flag. Each setter calls this first, so a cell that held
// a number and then gets a text keeps no stale number.
void SDataTableCell::Clear()
{
    isEmpty = true;
    number = 0.0;
    bytes.clear();
    pointer = nullptr;
}

void SDataTableCell::SetNumber(double value)
{
    Clear();
    isEmpty = false;
    number = value;
}

// A null text still gives a present cell with zero bytes, which differs from an empty cell:
// Serialize sends it as present. Longer texts are cut at MAX_CELL_BYTES.
void SDataTableCell::SetText(const char* text)
{
    Clear();
    isEmpty = false;
    if (text != nullptr) {
        const size_t length = std::min<size_t>(std::strlen(text), CDataTable::MAX_CELL_BYTES);
        bytes.assign(text, text + length);
    }
}

// Null data gives a present cell of length 0, whatever length says. The source must lie outside
// this cell's own bytes, since Clear empties them before the copy.
void SDataTableCell::SetBinary(const uint8_t* data, uint32_t length)
{
    Clear();
    isEmpty = false;
    if (data != nullptr) {
        bytes.assign(data, data + std::min(length, CDataTable::MAX_CELL_BYTES));
    }
}

void SDataTableCell::SetPointer(void* value)
{
    Clear();
    isEmpty = false;
    pointer = value;
}

// The address bytes are copied as they lie in memory, already in network order, while the port is
// split by hand so the result does not depend on the host: port 8080 (0x1F90) becomes 0x1F, 0x90.
void SDataTableCell::SetSystemAddress(const SystemAddress& address)
{
    uint8_t data[SYSTEM_ADDRESS_CELL_BYTES];
    std::memcpy(data, &address.binaryAddress, 4);
    data[4] = uint8_t(address.port >> 8);
    data[5] = uint8_t(address.port & 0xFF);
    SetBinary(data, SYSTEM_ADDRESS_CELL_BYTES);
}

bool SDataTableCell::GetSystemAddress(SystemAddress& addressOut) const
{
    // The length is checked before any byte is read, and addressOut is left untouched on false.
    if (isEmpty || bytes.size() != SYSTEM_ADDRESS_CELL_BYTES) {
        return false;
    }
    std::memcpy(&addressOut.binaryAddress, bytes.data(), 4);
    addressOut.port = uint16_t((bytes[4] << 8) | bytes[5]);
    return true;
}

void SDataTableCell::SetGuid(const NetGuid& guid)
{
    uint8_t data[GUID_CELL_BYTES];
    for (int word = 0; word < 4; ++word) {
        for (int byte = 0; byte < 4; ++byte) {
            // The shift runs 24, 16, 8, 0, so a word 0x01020304 is stored as 01 02 03 04 on any
            // host. GetGuid rebuilds it in the same order.
            data[word * 4 + byte] = uint8_t(guid.g[word] >> (24 - 8 * byte));
        }
    }
    SetBinary(data, GUID_CELL_BYTES);
}

bool SDataTableCell::GetGuid(NetGuid& guidOut) const
{
    if (isEmpty || bytes.size() != GUID_CELL_BYTES) {
        return false;
    }
    for (int word = 0; word < 4; ++word) {
        uint32_t value = 0;
        for (int byte = 0; byte < 4; ++byte) {
            value = (value << 8) | bytes[size_t(word * 4 + byte)];
        }
        guidOut.g[word] = value;
    }
    return true;
}

uint32_t CDataTable::AddColumn(const char* name, ColumnType type)
{
    // The cell limit is tested as if the column were already there: with 65536 rows a fourth
    // column just fits (262144 cells) and a fifth is refused. The null test must come first, as
    // the later ones read the name.
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > MAX_COLUMN_NAME_LENGTH ||
        !IsKnownType(type) || m_Columns.size() >= MAX_COLUMNS ||
        uint64_t(m_Rows.size()) * (m_Columns.size() + 1) > MAX_CELLS || ColumnIndex(name) != INVALID_COLUMN) {
        return INVALID_COLUMN;
    }
    m_Columns.push_back(SColumn{name, type});
    // Keeps each row's cell count equal to the column count; Serialize indexes cells by column
    // without a check.
    for (SDataTableRow& row : m_Rows) {
        row.cells.emplace_back();
    }
    return uint32_t(m_Columns.size() - 1);
}

uint32_t CDataTable::ColumnIndex(const char* name) const
{
    if (name == nullptr) {
        return INVALID_COLUMN;
    }
    for (size_t index = 0; index < m_Columns.size(); ++index) {
        if (m_Columns[index].name == name) {
            return uint32_t(index);
        }
    }
    return INVALID_COLUMN;
}

const char* CDataTable::ColumnName(uint32_t index) const
{
    return index < m_Columns.size() ? m_Columns[index].name.c_str() : nullptr;
}

// NUMERIC is also the answer for a bad index, so a caller that must tell the two apart compares
// the index with GetColumnCount first.
CDataTable::ColumnType CDataTable::GetColumnType(uint32_t index) const
{
    return index < m_Columns.size() ? m_Columns[index].type : NUMERIC;
}

// Position of the first row whose id is not below rowId, or the row count if there is none. With
// ids 2, 5, 9: id 5 gives 1, id 6 gives 2, id 10 gives 3. Callers must still compare the id found
// there.
size_t CDataTable::LowerBound(uint32_t rowId) const
{
    const auto found = std::lower_bound(m_Rows.begin(), m_Rows.end(), rowId,
                                        [](const SDataTableRow& row, uint32_t id) { return row.rowId < id; });
    return size_t(found - m_Rows.begin());
}

SDataTableRow* CDataTable::AddRow(uint32_t rowId)
{
    const size_t at = LowerBound(rowId);
    if (m_Rows.size() >= MAX_ROWS || uint64_t(m_Rows.size() + 1) * m_Columns.size() > MAX_CELLS ||
        (at < m_Rows.size() && m_Rows[at].rowId == rowId)) {
        return nullptr;
    }
    SDataTableRow row;
    row.rowId = rowId;
    row.cells.resize(m_Columns.size());
    // Inserting at the lower bound keeps the ids ascending without a sort. Later rows move up by
    // one, so their indices change too.
    return &*m_Rows.insert(m_Rows.begin() + std::ptrdiff_t(at), std::move(row));
}

SDataTableRow* CDataTable::GetRowById(uint32_t rowId)
{
    const size_t at = LowerBound(rowId);
    return at < m_Rows.size() && m_Rows[at].rowId == rowId ? &m_Rows[at] : nullptr;
}

const SDataTableRow* CDataTable::GetRowById(uint32_t rowId) const
{
    // The cast is sound because the non-const overload only searches and modifies nothing.
    return const_cast<CDataTable*>(this)->GetRowById(rowId);
}

bool CDataTable::RemoveRow(uint32_t rowId)
{
    const size_t at = LowerBound(rowId);
    if (at >= m_Rows.size() || m_Rows[at].rowId != rowId) {
        return false;
    }
    m_Rows.erase(m_Rows.begin() + std::ptrdiff_t(at));
    return true;
}

SDataTableRow* CDataTable::GetRowByIndex(uint32_t index)
{
    return index < m_Rows.size() ? &m_Rows[index] : nullptr;
}

const SDataTableRow* CDataTable::GetRowByIndex(uint32_t index) const
{
    return index < m_Rows.size() ? &m_Rows[index] : nullptr;
}

// Walks the unbroken run of ids that begins at startId and stops at the first gap. With rows 3, 4,
// 6: start 3 gives 5, and start 5 gives 5 at once.
uint32_t CDataTable::GetAvailableRowId(uint32_t startId) const
{
    uint32_t id = startId;
    // Rows are sorted, so the ids taken from startId up come in order.
    for (size_t at = LowerBound(startId); at < m_Rows.size() && m_Rows[at].rowId == id; ++at) {
        ++id;
    }
    return id;
}

void CDataTable::ClearRows()
{
    m_Rows.clear();
}

void CDataTable::Clear()
{
    m_Rows.clear();
    m_Columns.clear();
}

void CDataTable::Serialize(CBitStream& stream) const
{
    Serialize(stream, nullptr, nullptr);
}

void CDataTable::Serialize(CBitStream& stream, const std::vector<uint32_t>* columnIndices,
                           const std::vector<uint32_t>* rowIds) const
{
    std::vector<uint32_t> columns;
    if (columnIndices == nullptr) {
        for (uint32_t index = 0; index < m_Columns.size(); ++index) {
            columns.push_back(index);
        }
    } else {
        for (uint32_t index : *columnIndices) {
            // Columns keep the order asked for, and a repeat is dropped because a reader refuses
            // duplicate names. In a table of 3 columns, 2, 0, 2, 9 becomes 2, 0.
            if (index < m_Columns.size() && std::find(columns.begin(), columns.end(), index) == columns.end()) {
                columns.push_back(index);
            }
        }
    }
    std::vector<const SDataTableRow*> rows;
    if (rowIds == nullptr) {
        for (const SDataTableRow& row : m_Rows) {
            rows.push_back(&row);
        }
    } else {
        // Sorted and made unique on a copy, since Deserialize accepts only strictly ascending ids:
        // 7, 3, 7 is sent as 3, 7.
        std::vector<uint32_t> ids = *rowIds;
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (uint32_t id : ids) {
            if (const SDataTableRow* row = GetRowById(id)) {
                rows.push_back(row);
            }
        }
    }

    // Both counts are taken after filtering, so they match exactly what follows.
    stream.Write(uint16_t(columns.size()));
    for (uint32_t index : columns) {
        stream.WriteString16(m_Columns[index].name);
        stream.Write(uint8_t(m_Columns[index].type));
    }
    stream.Write(uint32_t(rows.size()));
    for (const SDataTableRow* row : rows) {
        stream.Write(row->rowId);
        for (uint32_t index : columns) {
            const ColumnType type = m_Columns[index].type;
            const SDataTableCell& cell = row->cells[index];
            const bool present = !cell.isEmpty && type != POINTER;
            stream.Write(present);
            if (present) {
                WriteDatabaseCell(stream, type, cell);
            }
        }
    }
}

bool CDataTable::Deserialize(CBitStream& stream)
{
    // Emptied before the first read, so every early return below leaves an empty table. The stream
    // is not rewound on failure.
    Clear();
    // Built aside and swapped in whole: a table cut short is never half used.
    CDataTable read;
    uint16_t columnCount = 0;
    if (!stream.Read(columnCount) || columnCount > MAX_COLUMNS) {
        return false;
    }
    for (uint16_t column = 0; column < columnCount; ++column) {
        std::string name;
        uint8_t type = 0;
        // The type is checked before the cast, and AddColumn applies the same name rules as for a
        // table built locally. There are no rows yet, so its cell limit cannot trigger here; the
        // row count check below covers that.
        if (!stream.ReadString16(name) || !stream.Read(type) || !IsKnownType(type) ||
            read.AddColumn(name.c_str(), ColumnType(type)) == INVALID_COLUMN) {
            return false;
        }
    }
    uint32_t rowCount = 0;
    if (!stream.Read(rowCount) || rowCount > MAX_ROWS || uint64_t(rowCount) * columnCount > MAX_CELLS) {
        return false;
    }
    // Each row takes at least its id and one bit a cell: a count the stream
    // cannot hold is refused before any row is made.
    const uint64_t leastRowBits = 32u + uint64_t(columnCount);
    if (uint64_t(rowCount) * leastRowBits > stream.GetNumberOfUnreadBits()) {
        return false;
    }
    read.m_Rows.reserve(rowCount);
    for (uint32_t rowIndex = 0; rowIndex < rowCount; ++rowIndex) {
        uint32_t rowId = 0;
        // The first id may be anything; each later one must exceed the one before. Rows are
        // appended directly rather than through AddRow, so this test alone upholds the order
        // LowerBound depends on.
        if (!stream.Read(rowId) || (!read.m_Rows.empty() && rowId <= read.m_Rows.back().rowId)) {
            return false;
        }
        SDataTableRow row;
        row.rowId = rowId;
        row.cells.resize(columnCount);
        for (uint16_t column = 0; column < columnCount; ++column) {
            bool present = false;
            if (!stream.Read(present)) {
                return false;
            }
            // A cell marked absent reads nothing more and stays empty, as resize made it.
            if (present && !ReadDatabaseCell(stream, read.m_Columns[column].type, row.cells[column])) {
                return false;
            }
        }
        read.m_Rows.push_back(std::move(row));
    }
    *this = std::move(read);
    return true;
}
