#include "game/Player/PlayerHistory.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"

#include <algorithm>

namespace
{
bool IsHistoryCell(int32_t row, int32_t column)
{
    return row >= 0 && row < CPlayerHistory::ROWS && column >= 0 && column < CPlayerHistory::COLUMNS;
}
} // namespace

CPlayerHistory::CPlayerHistory() : m_Cells(size_t(ROWS) * size_t(COLUMNS), 0)
{
}

CPlayerHistory::~CPlayerHistory() = default;

void CPlayerHistory::Clear()
{
    std::fill(m_Cells.begin(), m_Cells.end(), 0);
}

int32_t CPlayerHistory::GetCell(int32_t row, int32_t column) const
{
    return IsHistoryCell(row, column) ? m_Cells[size_t(row) * COLUMNS + size_t(column)] : 0;
}

void CPlayerHistory::SetCell(int32_t row, int32_t column, int32_t value)
{
    if (IsHistoryCell(row, column)) {
        m_Cells[size_t(row) * COLUMNS + size_t(column)] = value;
    }
}

int CPlayerHistory::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(ROWS);
    archive->WriteInt32(COLUMNS);
    for (int32_t cell : m_Cells) {
        archive->WriteInt32(cell);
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
    if (archive->GetRemaining() < m_Cells.size() * sizeof(int32_t)) {
        EchoDebugMessage("ERROR: player history: the record is shorter than its table");
        archive->SetError("player history cut short");
        return 0;
    }
    for (int32_t& cell : m_Cells) {
        cell = archive->ReadInt32();
    }
    if (archive->HasError()) {
        Clear();
        return 0;
    }
    return 1;
}
