#pragma once

#include "game/Screens/MainActionEntryWnd.h"

#include <cstdint>

// The icon button of an action bar (the tactical battle screen's quick
// slots): the action's icon over its background, a count and a hotkey
// number. Layout "screens/MainActionShortEntry.zudedo".
//
// The row without a record is an empty slot: it shows nothing until the
// owner gives it an action.
//
// Ownership, threads: as CMainActionEntryWnd.
class CMainActionShortEntryWnd : public CMainActionEntryWnd
{
public:
    static constexpr const char* WINDOW_NAME = "MainActionShortEntryWnd";
    static constexpr const char* LAYOUT = "screens/MainActionShortEntry.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    static constexpr uint32_t CONTROL_BLANK_BACK = 2;
    static constexpr uint32_t CONTROL_NUMBER_TITLE = 3;
    static constexpr uint32_t CONTROL_HOTKEY_TITLE = 4;
    static constexpr uint32_t CONTROL_COUNT = 5;

    CMainActionShortEntryWnd(CCustomListBox* list, const SMainActionInfo& info);
    explicit CMainActionShortEntryWnd(CCustomListBox* list);
    ~CMainActionShortEntryWnd() override;

    // Enabled: the stored icon without overlay; disabled: with the overlay
    // when the row shows no hotkey or the record asks for it.
    void SetEnabledLook(bool enabled) override;
    void SetIcon(const char* icon, const char* background, const float* tint, const char* overlay) override;
    // The short row shows no title.
    void SetTitle(const char* text, uint32_t argb) override;
    // Control 3: hidden for a count of 1, else the count.
    void UpdateCountText() override;
    void SetCountText(const char* text) override;

    // Shows control 4 with the number (NO_HOTKEY hides it).
    void SetHotkeyNumber(int32_t number);
    // The row was made without a record and holds none since.
    bool IsEmptySlot() const { return GetActionId() < 0 && GetInfo().spellName.empty() && GetInfo().itemName.empty(); }

private:
    void SetUpRow();
};
