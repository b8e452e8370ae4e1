#pragma once

#include <cstdint>
#include <vector>

class CSaveArchive;

// A fixed table of figures carried in the player's saved record: 11 rows of
// 10000 int32, row-major, all zero when made or cleared. Nothing in the game
// writes or reads its cells; it exists so that the record keeps its shape. A
// table of zeros holds no storage: the 440,000 bytes are made when a cell
// gets a value other than 0 or a saved table of figures is read.
//
// Threads: the owning player's thread only.
class CPlayerHistory
{
public:
    static constexpr int32_t ROWS = 11;
    static constexpr int32_t COLUMNS = 10000;

    CPlayerHistory();
    virtual ~CPlayerHistory();

    // The counts, then the cells. 1 when written; 0 for a null archive.
    virtual int Save(CSaveArchive* archive);
    // A row count of 0 is an empty record: the table is cleared and nothing
    // more is read. Any other shape than ROWS x COLUMNS, or a short stream,
    // is refused whole with an "ERROR: " line: the table is cleared and 0
    // returned (a table of another shape would not fit this one).
    virtual int Load(CSaveArchive* archive);
    void Clear();

    // 0 outside the table.
    int32_t GetCell(int32_t row, int32_t column) const;
    // Nothing outside the table.
    void SetCell(int32_t row, int32_t column, int32_t value);

private:
    std::vector<int32_t> m_Cells;   // empty: every cell is 0
};
