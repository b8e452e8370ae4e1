#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <vector>

class CCustomListBox;
class CCustomListGrid;

// A grid inside a row of the help window's articles: a section's rows two
// to a line, at most a given number of lines shown.
//
// Layout "screens/HelpGridListEntryWnd.zudedo", the size of
// "LoreBook_Gridlist_Back".
//
// Ownership: the list owns the row; the inner grid owns the rows handed to
// it. Threads: game thread.
class CHelpGridListEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "HelpGridListEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/HelpGridListEntryWnd.zudedo";
    // The height of a line when the first row handed over is null.
    static constexpr int32_t DEFAULT_LINE_HEIGHT = 114;
    enum EControl : uint32_t
    {
        CONTROL_GRID = 0,   // "LoreBook_Gridlist"
        CONTROL_COUNT = 1
    };

    CHelpGridListEntryWnd(CCustomListBox* list, const std::vector<CCustomListBoxEntry*>& rows, int32_t lineCap);
    ~CHelpGridListEntryWnd() override;

    // The non-null rows go into the inner grid (which then owns them); the
    // line count grows by one for every second row, up to the cap, and the
    // row and the grid take that many lines' height. Without an inner grid
    // or rows nothing changes (rows not taken stay the caller's).
    void SetEntries(const std::vector<CCustomListBoxEntry*>& rows, int32_t lineCap);

    CCustomListGrid* GetInnerGrid() const { return m_Grid; }
    int32_t GetLineCount() const { return m_LineCount; }

private:
    CCustomListGrid* m_Grid = nullptr;
    int32_t m_LineCount = 0;
};
