/*
 * Builds a section header row in one pass: the constructor registers the title's control name,
 * loads the layout, takes the back's size and writes the title.
 */
#include "game/Screens/Research/ResearchWndCategoryEntry.h"

#include "engine/GUI/CustomListBox.h"

namespace
{
constexpr const char* CATEGORY_ENTRY_CONTROL_NAMES[CResearchWndCategoryEntry::CONTROL_COUNT] = {
    "Reaserch_Details_Hedder_Title",
};
} // namespace

CResearchWndCategoryEntry::CResearchWndCategoryEntry(CCustomListBox* list, const char* text, int32_t /*unused1*/,
                                                     int32_t /*unused2*/)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    // Registered before LoadRowLayout, and spelled exactly as in the layout, since the control is
    // found by this name.
    SetControlName(CATEGORY_ENTRY_CONTROL_NAMES[CONTROL_TITLE], CONTROL_TITLE);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CResearchWndCategoryEntry", CATEGORY_ENTRY_CONTROL_NAMES, CONTROL_COUNT);
    if (const MWin* back = FindDescendantByName(BACK_NAME)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // Without a title control the row keeps its size and simply shows no text.
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
    }
}

CResearchWndCategoryEntry::~CResearchWndCategoryEntry() = default;
