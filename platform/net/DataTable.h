#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/NetTypes.h"

class CBitStream;

// One cell of a table: empty, or a value of its column's type. Text and
// binary values are held as bytes (a text without terminator).
struct SDataTableCell
{
    bool isEmpty = true;
    double number = 0.0;              // numeric columns
    std::vector<uint8_t> bytes;       // text and binary columns
    void* pointer = nullptr;          // pointer columns: meaningful in this process only

    void Clear();
    void SetNumber(double value);
    void SetText(const char* text);
    void SetBinary(const uint8_t* data, uint32_t length);
    void SetPointer(void* value);
    uint32_t GetLength() const { return uint32_t(bytes.size()); }
    std::string GetText() const { return std::string(bytes.begin(), bytes.end()); }

    // The system cells of the database: an address as its 4 address bytes
    // (network order) and its port (most significant byte first), a GUID as
    // its four uint32 (each most significant byte first). The getters answer
    // false for a cell of another length.
    void SetSystemAddress(const SystemAddress& address);
    bool GetSystemAddress(SystemAddress& addressOut) const;
    void SetGuid(const NetGuid& guid);
    bool GetGuid(NetGuid& guidOut) const;
};

struct SDataTableRow
{
    uint32_t rowId = 0;
    std::vector<SDataTableCell> cells;   // one for every column, in column order
};

// A table of named, typed columns and rows named by id, as the database
// plug-ins keep and send it. Rows are kept in ascending id order.
//
// Wire form (Serialize/Deserialize, on CBitStream): uint16 column count,
// each column as the transport's string (WriteString16) and a uint8 type;
// uint32 row count; each row a uint32 id (strictly ascending) and one cell
// per column: a bool "present", then for a present cell of a numeric
// column the IEEE double's 64 bits as uint64, of a text or binary column a
// uint32 length and the bytes. Pointer cells are never sent: a pointer of
// another process means nothing here, so they arrive empty.
//
// Threads: one table belongs to one thread at a time.
class CDataTable
{
public:
    enum ColumnType : int32_t
    {
        NUMERIC = 0,
        STRING = 1,
        BINARY = 2,
        POINTER = 3
    };

    // Limits that hold for tables built here and for every table read from
    // the network, so that a hostile count never allocates without end.
    static constexpr uint32_t MAX_COLUMNS = 256;
    static constexpr uint32_t MAX_ROWS = 65536;
    static constexpr uint32_t MAX_COLUMN_NAME_LENGTH = 255;
    static constexpr uint32_t MAX_CELL_BYTES = 65536;
    // Rows times columns: a reply of a few MB could otherwise name a table
    // of hundreds of MB of empty cells.
    static constexpr uint32_t MAX_CELLS = 262144;
    static constexpr uint32_t INVALID_COLUMN = 0xFFFFFFFFu;

    // The new column's index; INVALID_COLUMN for an empty, too long or
    // duplicate name, an unknown type or a full table (MAX_COLUMNS, or
    // MAX_CELLS with the rows present). Rows present gain an empty cell.
    uint32_t AddColumn(const char* name, ColumnType type);
    // INVALID_COLUMN when no column has that name (names match exactly).
    uint32_t ColumnIndex(const char* name) const;
    uint32_t GetColumnCount() const { return uint32_t(m_Columns.size()); }
    // Null / NUMERIC for an index out of range.
    const char* ColumnName(uint32_t index) const;
    ColumnType GetColumnType(uint32_t index) const;

    // A new row of empty cells; null when the id is taken or the table holds
    // MAX_ROWS rows or MAX_CELLS cells. The pointer holds until the next row is added or
    // removed.
    SDataTableRow* AddRow(uint32_t rowId);
    SDataTableRow* GetRowById(uint32_t rowId);
    const SDataTableRow* GetRowById(uint32_t rowId) const;
    bool RemoveRow(uint32_t rowId);
    uint32_t GetRowCount() const { return uint32_t(m_Rows.size()); }
    // In ascending id order; null out of range.
    SDataTableRow* GetRowByIndex(uint32_t index);
    const SDataTableRow* GetRowByIndex(uint32_t index) const;
    // The smallest id from startId up that no row has.
    uint32_t GetAvailableRowId(uint32_t startId = 0) const;

    void ClearRows();
    // Columns and rows.
    void Clear();

    // The whole table, or only the columns and rows named (null: all). An
    // unknown column index or row id is left out.
    void Serialize(CBitStream& stream) const;
    void Serialize(CBitStream& stream, const std::vector<uint32_t>* columnIndices,
                   const std::vector<uint32_t>* rowIds) const;
    // Replaces this table with one read from the stream: true when it was
    // read whole; on false the table is empty. Counts and lengths are checked
    // against the limits and the bits left before anything is allocated.
    bool Deserialize(CBitStream& stream);

private:
    struct SColumn
    {
        std::string name;
        ColumnType type = NUMERIC;
    };

    size_t LowerBound(uint32_t rowId) const;

    std::vector<SColumn> m_Columns;
    std::vector<SDataTableRow> m_Rows;   // ascending rowId
};
