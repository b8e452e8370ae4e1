#pragma once

#include "engine/GUI/CustomListBox.h"

#include <cstdint>
#include <vector>

// A custom list whose rows run left to right and wrap into lines, like
// words in a paragraph. Everything but the layout and the conversion
// between scroll positions and rows is the list's; scrolling moves by whole
// lines, and the first shown index is always the first row of a line.
// Here the list's rows per page holds lines per page and the maximum scroll
// index counts lines.
//
// Fixed mode (variable lines off) takes every line as high as the row
// height for scrolling; variable mode gives each line its tallest row.
//
// Threads: main thread.
class CCustomListGrid : public CCustomListBox
{
public:
    static constexpr uint32_t CONTROL_TYPE = 25;

    CCustomListGrid(MWin* parent, uint16_t controlId);
    ~CCustomListGrid() override;

    // The total height of all lines (recomputed first).
    int32_t GetContentHeight();
    void SetVariableLines(bool on) { m_VariableLines = on; }
    bool HasVariableLines() const { return m_VariableLines; }
    // Rows on the first shown line by the last layout.
    uint32_t GetColumns() const { return m_Columns; }
    // Lines the last layout started.
    uint32_t GetLineCount() const { return m_LineCount; }

    void UpdateLinkedControls() override;
    uint32_t CalcMaxScrollIndex() override;
    void LayoutEntries() override;
    uint32_t ScrollBy(int32_t delta) override;
    void SyncFromScrollBar() override;
    void SetRowsPerPage(int32_t extent) override;

private:
    // The index of the first row of every line, walking as the layout does.
    std::vector<uint32_t> FindLineStarts(const std::vector<CCustomListBoxEntry*>& rows) const;
    int32_t AvailableWidth() const;
    int32_t AvailableHeight() const;

    uint32_t m_Columns = 0;
    uint32_t m_LineCount = 0;
    bool m_VariableLines = false;
    int32_t m_ContentHeight = 0;
};
