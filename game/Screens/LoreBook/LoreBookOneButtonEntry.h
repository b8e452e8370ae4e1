#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A row of the lore book with one push button (a city's "TrainUnits", a
// unit's "Rename Unit", ...): pressing it asks the lore-book popup to carry
// out the row's action number (CLoreBookWnd::PerformEntryAction).
//
// Layout "screens/LoreBookOneButtonEntryWnd.zudedo"; sized by its
// descendant "SpellBook_Two_Buttons_Entry".
//
// Ownership: the grid owns the row. Threads: game thread.
class CLoreBookOneButtonEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/LoreBookOneButtonEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BUTTON = 0;   // "SpellBook_Two_Buttons_Button_1"

    explicit CLoreBookOneButtonEntry(CCustomListBox* list);

    // text may be null (as empty).
    void SetButton(const char* text, int32_t action);
    int32_t GetAction() const { return m_Action; }
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    int32_t m_Action = -1;
};
