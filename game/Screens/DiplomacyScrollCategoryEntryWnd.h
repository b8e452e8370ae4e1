#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A category header of the diplomacy screen's asset scrolls and statistics
// lists ("AssetsTitle", "ResourcesTitle", "AvailableTreaties" ...): a back
// tinted with a player's colour and a title. Its item rows follow it in the
// list.
//
// Layout "screens/DiplomacyScrollCatagoryEntryWnd.zudedo" (the layout's
// own spelling), loaded ahead by the screen.
//
// Threads: main thread.
class CDiplomacyScrollCategoryEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/DiplomacyScrollCatagoryEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_BACK = 1;

    explicit CDiplomacyScrollCategoryEntryWnd(CCustomListBox* list);
    ~CDiplomacyScrollCategoryEntryWnd() override;

    // The title; null empties it.
    void SetText(const char* text) override;
    // Rows leave their clicks to the list (0); hover and tooltips go the
    // base row's way.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
};
