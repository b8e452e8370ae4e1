#pragma once

#include "game/Screens/MainActionEntryWnd.h"

#include <cstdint>

// The title-only row of the actions popup (the actions that did not fit in
// the grid). Layout "screens/MainActionItemPopupEntry.zudedo".
//
// Ownership, threads: as CMainActionEntryWnd; the popup's list owns it.
class CMainActionPopupEntryWnd : public CMainActionEntryWnd
{
public:
    static constexpr const char* WINDOW_NAME = "MainActionPopupEntryWnd";
    static constexpr const char* LAYOUT = "screens/MainActionItemPopupEntry.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_COUNT = 2;

    CMainActionPopupEntryWnd(CCustomListBox* list, const SMainActionInfo& info);
    ~CMainActionPopupEntryWnd() override;

    void SetIcon(const char* icon, const char* background, const float* tint, const char* overlay) override;
    bool ShowsPicture() const override { return false; }
    void SetTitle(const char* text, uint32_t argb) override;
};
