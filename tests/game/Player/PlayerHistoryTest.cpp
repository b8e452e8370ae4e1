#include "game/Player/PlayerHistory.h"

#include "engine/Core/SaveArchive.h"
#include "tests/engine/Core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// The stream's header (version, build number), then the two counts.
constexpr size_t HISTORY_CELLS_OFFSET = 4 * sizeof(int32_t);

int32_t DecodeWord(const std::vector<uint8_t>& bytes, size_t offset)
{
    return int32_t(uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
                   uint32_t(bytes[offset + 3]) << 24);
}

size_t CellOffset(int32_t row, int32_t column)
{
    return HISTORY_CELLS_OFFSET + (size_t(row) * CPlayerHistory::COLUMNS + size_t(column)) * sizeof(int32_t);
}

void PutWord(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    const uint32_t word = uint32_t(value);
    for (size_t i = 0; i < sizeof(word); ++i) {
        bytes[offset + i] = uint8_t(word >> (8 * i));
    }
}
} // namespace

// The table is the counts and then every cell as a little-endian word, row
// by row, and reads back cell for cell, whatever the table held before.
TEST(PlayerHistoryTest, TableIsWrittenAndReadAsLittleEndianWordsRowByRow)
{
    struct SCell
    {
        int32_t row;
        int32_t column;
        int32_t value;
    };
    const SCell cells[] = {{0, 0, 7}, {0, 1, 0x01020304}, {3, 1234, -2}, {10, 9999, INT32_MIN}};
    CPlayerHistory history;
    for (const SCell& cell : cells) {
        history.SetCell(cell.row, cell.column, cell.value);
    }
    const std::vector<uint8_t> bytes = SaveToBytes(history, TEST_ARCHIVE_VERSION);
    ASSERT_EQ(bytes.size(), CellOffset(CPlayerHistory::ROWS, 0));
    EXPECT_EQ(DecodeWord(bytes, 2 * sizeof(int32_t)), CPlayerHistory::ROWS);
    EXPECT_EQ(DecodeWord(bytes, 3 * sizeof(int32_t)), CPlayerHistory::COLUMNS);
    for (const SCell& cell : cells) {
        EXPECT_EQ(DecodeWord(bytes, CellOffset(cell.row, cell.column)), cell.value);
    }
    EXPECT_EQ(DecodeWord(bytes, CellOffset(10, 9998)), 0);

    CPlayerHistory loaded;
    loaded.SetCell(5, 5, 9);
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    for (const SCell& cell : cells) {
        EXPECT_EQ(loaded.GetCell(cell.row, cell.column), cell.value);
    }
    EXPECT_EQ(loaded.GetCell(5, 5), 0);
}

// A record of no rows is an empty table, as is a whole table of zeros (what
// a table nothing wrote saves); one of another shape or cut short is
// refused, and every way the table is left all zero.
TEST(PlayerHistoryTest, EmptyZeroRefusedAndShortRecordsLeaveTheTableClear)
{
    CPlayerHistory written;
    written.SetCell(10, 9999, 5);
    const std::vector<uint8_t> whole = SaveToBytes(written, TEST_ARCHIVE_VERSION);
    CPlayerHistory blank;
    const std::vector<uint8_t> zeros = SaveToBytes(blank, TEST_ARCHIVE_VERSION);
    ASSERT_EQ(zeros.size(), whole.size());
    EXPECT_EQ(DecodeWord(zeros, 2 * sizeof(int32_t)), CPlayerHistory::ROWS);
    EXPECT_EQ(std::count(zeros.begin() + HISTORY_CELLS_OFFSET, zeros.end(), 0),
              std::ptrdiff_t(zeros.size() - HISTORY_CELLS_OFFSET));
    std::vector<uint8_t> empty(whole.begin(), whole.begin() + HISTORY_CELLS_OFFSET);
    PutWord(empty, 2 * sizeof(int32_t), 0);
    std::vector<uint8_t> otherShape = whole;
    PutWord(otherShape, 3 * sizeof(int32_t), CPlayerHistory::COLUMNS - 1);
    const std::vector<uint8_t> cutShort(whole.begin(), whole.end() - 1);
    struct SCase
    {
        const char* name;
        const std::vector<uint8_t>& bytes;
        int result;
    };
    const SCase cases[] = {{"no rows", empty, 1},
                           {"a table of zeros", zeros, 1},
                           {"another shape", otherShape, 0},
                           {"cut short", cutShort, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayerHistory history;
        history.SetCell(0, 0, 3);
        history.SetCell(10, 9999, 4);
        EXPECT_EQ(LoadFromBytes(history, c.bytes), c.result);
        EXPECT_EQ(history.GetCell(0, 0), 0);
        EXPECT_EQ(history.GetCell(10, 9999), 0);
    }
}
