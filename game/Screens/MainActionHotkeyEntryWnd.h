#pragma once

#include "game/Screens/MainActionEntryWnd.h"

#include <cstdint>

// A row with icon, title and a favourite-slot check box: the actions popup
// in hotkey mode (the tactical battle screen's spells, skills and items).
// Layout "screens/MainActionHotkeyEntryWnd.zudedo". The check box hands the
// row to the battle screen, which lets the player pick the quick slot.
//
// Ownership, threads: as CMainActionEntryWnd; the popup's list owns it.
class CMainActionHotkeyEntryWnd : public CMainActionEntryWnd
{
public:
    static constexpr const char* WINDOW_NAME = "MainActionHotkeyEntryWnd";
    static constexpr const char* LAYOUT = "screens/MainActionHotkeyEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_IMAGE = 2;
    static constexpr uint32_t CONTROL_BLANK_BACK = 3;
    static constexpr uint32_t CONTROL_SLOT_CHECKBOX = 4;
    static constexpr uint32_t CONTROL_SLOT_TITLE = 5;
    static constexpr uint32_t CONTROL_COUNT = 6;

    CMainActionHotkeyEntryWnd(CCustomListBox* list, const SMainActionInfo& info);
    ~CMainActionHotkeyEntryWnd() override;

    void SetIcon(const char* icon, const char* background, const float* tint, const char* overlay) override;
    void SetTitle(const char* text, uint32_t argb) override;

    // NO_HOTKEY empties control 5 and unchecks the box; else the number
    // shows there and the box is checked.
    void SetFavoriteSlot(int32_t slot);
    // The text of control 1.
    const char* GetTitle() const;

    // The check box (0x8020 from control 4) hands the row to the battle
    // screen's slot choice; consumed.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // A left button down goes first to the control under the cursor (the
    // check box); the rest as the other kinds.
    intptr_t HandleListMessage(uint32_t message, uintptr_t param, uintptr_t data) override;
};
