/*
 * Keeps a table of int32 cells in one vector and moves it to and from a save archive. An empty
 * vector stands for a table of zeros, so storage is made only by SetCell with a value other than 0
 * or by Load when it meets such a value. The saved bytes are the same whether zeros are stored or
 * implied: two counts, then the whole block of cells. Load clears the table before it reads, so a
 * refused record leaves zeros behind.
 */
#include "game/Player/PlayerHistory.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"

#include <bit>
#include <cstring>

namespace
{
constexpr size_t HISTORY_CELL_COUNT = size_t(CPlayerHistory::ROWS) * size_t(CPlayerHistory::COLUMNS);
// 11 rows of 10000 cells make 110,000 cells, or 440,000 bytes.
constexpr size_t HISTORY_TABLE_BYTES = HISTORY_CELL_COUNT * sizeof(int32_t);
// A table of zeros is written and recognised this many bytes at a time.
constexpr size_t HISTORY_ZERO_CHUNK = 4000;
constexpr uint8_t HISTORY_ZEROS[HISTORY_ZERO_CHUNK] = {};
// The table is exactly 110 chunks. The loops step by whole chunks, so a remainder would make the
// comparison read past the table and the save write too many bytes.
static_assert(HISTORY_TABLE_BYTES % HISTORY_ZERO_CHUNK == 0);

bool IsHistoryCell(int32_t row, int32_t column)
{
    return row >= 0 && row < CPlayerHistory::ROWS && column >= 0 && column < CPlayerHistory::COLUMNS;
}

// The caller must supply a full table of readable bytes, since the length is not passed.
bool IsZeroTable(const uint8_t* bytes)
{
    for (size_t offset = 0; offset < HISTORY_TABLE_BYTES; offset += HISTORY_ZERO_CHUNK) {
        if (std::memcmp(bytes + offset, HISTORY_ZEROS, HISTORY_ZERO_CHUNK) != 0) {
            return false;
        }
    }
    return true;
}

// The cells as the archive's 32-bit little-endian words, four bytes a cell,
// on a host of the other byte order (a little-endian one copies them).
void EncodeCells(const std::vector<int32_t>& cells, uint8_t* bytes)
{
    for (const int32_t cell : cells) {
        // The shifts work on the unsigned pattern: -2 becomes 0xFFFFFFFE and is written as FE FF
        // FF FF.
        const uint32_t word = uint32_t(cell);
        bytes[0] = uint8_t(word);
        bytes[1] = uint8_t(word >> 8);
        bytes[2] = uint8_t(word >> 16);
        bytes[3] = uint8_t(word >> 24);
        bytes += sizeof(int32_t);
    }
}

// The vector must already have its final size, because that size decides how many bytes are read.
void DecodeCells(const uint8_t* bytes, std::vector<int32_t>& cells)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(cells.data(), bytes, cells.size() * sizeof(int32_t));
        return;
    }
    for (int32_t& cell : cells) {
        // Each byte is widened before its shift; as a plain int, a byte of 0x80 or more shifted by
        // 24 would not fit.
        cell = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                       uint32_t(bytes[3]) << 24);
        bytes += sizeof(int32_t);
    }
}
} // namespace

CPlayerHistory::CPlayerHistory() = default;

CPlayerHistory::~CPlayerHistory() = default;

void CPlayerHistory::Clear()
{
    // Swapping with a temporary gives the memory back, whereas clear() would keep the capacity.
    std::vector<int32_t>().swap(m_Cells);
}

int32_t CPlayerHistory::GetCell(int32_t row, int32_t column) const
{
    if (!IsHistoryCell(row, column) || m_Cells.empty()) {
        return 0;
    }
    // Row 2, column 5 is element 2 * 10000 + 5 = 20005.
    return m_Cells[size_t(row) * COLUMNS + size_t(column)];
}

void CPlayerHistory::SetCell(int32_t row, int32_t column, int32_t value)
{
    if (!IsHistoryCell(row, column)) {
        return;
    }
    // Writing 0 into an implied table of zeros changes nothing, so nothing is allocated. Once
    // made, the storage stays until Clear or Load, even if its cells all return to 0.
    if (m_Cells.empty()) {
        if (value == 0) {
            return;
        }
        m_Cells.assign(HISTORY_CELL_COUNT, 0);
    }
    m_Cells[size_t(row) * COLUMNS + size_t(column)] = value;
}

int CPlayerHistory::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(ROWS);
    archive->WriteInt32(COLUMNS);
    // The cells as one block of little-endian words: the table goes into
    // every saved game and autosave for every player.
    if (m_Cells.empty()) {
        for (size_t written = 0; written < HISTORY_TABLE_BYTES; written += HISTORY_ZERO_CHUNK) {
            archive->Write(HISTORY_ZEROS, HISTORY_ZERO_CHUNK);
        }
    } else if constexpr (std::endian::native == std::endian::little) {
        archive->Write(m_Cells.data(), HISTORY_TABLE_BYTES);
    } else {
        std::vector<uint8_t> bytes(HISTORY_TABLE_BYTES);
        EncodeCells(m_Cells, bytes.data());
        archive->Write(bytes.data(), HISTORY_TABLE_BYTES);
    }
    return 1;
}

int CPlayerHistory::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Clear();
    const int32_t rows = archive->ReadInt32();
    const int32_t columns = archive->ReadInt32();
    // Both counts are read before the error test, and neither is used until it has passed.
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: player history: the record ends before its counts");
        return 0;
    }
    if (rows == 0) {
        return 1;
    }
    if (rows != ROWS || columns != COLUMNS) {
        EchoDebugMessage("ERROR: player history: a table of %d x %d does not fit %d x %d; refused", rows, columns,
                         ROWS, COLUMNS);
        archive->SetError("player history of another shape");
        return 0;
    }
    if (archive->GetRemaining() < HISTORY_TABLE_BYTES) {
        EchoDebugMessage("ERROR: player history: the record is shorter than its table");
        archive->SetError("player history cut short");
        return 0;
    }
    // Read as one block: the length was checked above. A table of zeros,
    // what every player's is while nothing writes figures, takes no storage.
    const uint8_t* bytes = archive->Skip(HISTORY_TABLE_BYTES);
    if (bytes == nullptr) {
        return 0;
    }
    if (!IsZeroTable(bytes)) {
        // The resize must come first, as DecodeCells fills existing elements and adds none.
        m_Cells.resize(HISTORY_CELL_COUNT);
        DecodeCells(bytes, m_Cells);
    }
    return 1;
}
