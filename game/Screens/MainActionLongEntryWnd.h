#pragma once

#include "game/Screens/MainActionEntryWnd.h"

#include <cstdint>

// The title-only button of the actions context grid. Layout
// "screens/MainActionLongEntry.zudedo". The grid keeps these rows in its own
// pool and refills them with SetActionInfo.
//
// Ownership, threads: as CMainActionEntryWnd.
class CMainActionLongEntryWnd : public CMainActionEntryWnd
{
public:
    static constexpr const char* WINDOW_NAME = "MainActionLongEntryWnd";
    static constexpr const char* LAYOUT = "screens/MainActionLongEntry.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_COUNT = 2;

    // An empty row (a default record) for the list.
    explicit CMainActionLongEntryWnd(CCustomListBox* list);
    ~CMainActionLongEntryWnd() override;

    // No picture on the long row.
    void SetIcon(const char* icon, const char* background, const float* tint, const char* overlay) override;
    bool ShowsPicture() const override { return false; }
    void SetTitle(const char* text, uint32_t argb) override;
};
