#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CEndGameHistorySubWnd;

// A row of the end-game history page's player list: a check box tinted in
// the player's colour that shows or hides the player's line, and the
// player's sovereign (or leader) in a medallion. A press of the box
// toggles it and redraws the page's graph.
//
// Layout "screens/EndGamePlayerEntryWnd.zudedo", loaded ahead by the page;
// the row takes the size of its "Endgame_Player_Entry_Back".
// Ownership: the list owns the row; the page (borrowed) outlives its list.
// Threads: main thread.
class CEndGamePlayerEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "EndGamePlayerEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/EndGamePlayerEntryWnd.zudedo";
    static constexpr const char* SIZE_CONTROL = "Endgame_Player_Entry_Back";
    enum EControl : uint32_t
    {
        CONTROL_CHECKBOX = 0,   // "MainUI_Unit_Entry_Checkbox"
        CONTROL_IMAGE = 1,      // "Endgame_Player_Entry_Image"
        CONTROL_COUNT = 2
    };

    CEndGamePlayerEntryWnd(CCustomListBox* list, CEndGameHistorySubWnd* page);
    ~CEndGamePlayerEntryWnd() override;

    void SetChecked(int32_t checked);
    int32_t IsChecked() const { return m_Checked; }
    // The world's player of that index: its colour on the box and its
    // sovereign's (else its leader's) unit type in the medallion. A player
    // without either changes nothing. 1 when the row was filled.
    int32_t SetPlayer(int32_t playerIndex);
    // A press of the box toggles it and redraws the page; every message is
    // taken.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    CEndGameHistorySubWnd* m_Page = nullptr;   // borrowed: the page owns the list
    int32_t m_Checked = 1;
};
