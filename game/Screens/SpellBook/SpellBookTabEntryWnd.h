#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A category tab of the spell book: an icon on a button, the category's
// tooltip. The tab's id is the row's entry id; pressing the tab selects the
// row in its list with notification (the book then filters its spells by
// the id), unless it is selected already.
//
// Layout "screens/SpellbookTabEntryWnd.zudedo".
//
// Threads: main thread.
class CSpellBookTabEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "SpellBookTabEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/SpellbookTabEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_BUTTON = 1;
    static constexpr uint32_t CONTROL_ICON = 2;
    static constexpr uint32_t CONTROL_COUNT = 3;

    // iconFile and toolTipText may be null.
    CSpellBookTabEntryWnd(CCustomListBox* list, const char* iconFile, const char* toolTipText);

    // The button highlighted exactly in state 2 (selected), then the base.
    void SetImageState(int32_t state) override;
    // Every 0x8020 is taken; only the tab button's selects.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Null without the control.
    MWin* GetButton() const { return m_Button; }

private:
    MWin* m_Button = nullptr; // control 1
};
