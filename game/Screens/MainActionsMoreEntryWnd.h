#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

// The last button of the actions context grid when its actions do not all
// fit: a click opens the actions popup with the rest (the grid's business).
// Layout "screens/MainActionsMoreEntryWnd.zudedo"; tooltip "MoreActions" of
// its own table.
//
// Ownership: the grid keeps it; its control is its child.
//
// Threads: main thread.
class CMainActionsMoreEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "MainActionsMoreEntryWnd";
    static constexpr const char* LAYOUT = "screens/MainActionsMoreEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_MORE = 0;

    explicit CMainActionsMoreEntryWnd(CCustomListBox* list);
    ~CMainActionsMoreEntryWnd() override;

    // While pressed a hover is ignored; state 1 ends the press.
    void SetImageState(int32_t state) override;
    // Answers every message with 0: the row passes none of its own on.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // A left button down presses the row (consumed); the rest the list row's.
    intptr_t HandleListMessage(uint32_t message, uintptr_t param, uintptr_t data) override;

    bool IsPressed() const { return m_Pressed; }

private:
    bool m_Pressed = false;
};
