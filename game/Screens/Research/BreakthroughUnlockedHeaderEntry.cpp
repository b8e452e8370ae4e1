/*
 * Builds the group title row: it names its one control, loads the layout, fits the back to the
 * list and then takes the back's size as its own. Without a layout the constructor stops early,
 * leaving a row with no size or text set here.
 */
#include "game/Screens/Research/BreakthroughUnlockedHeaderEntry.h"

#include "engine/GUI/CustomListBox.h"

#include <algorithm>

namespace
{
constexpr const char* BREAKTHROUGH_HEADER_CONTROL_NAMES[CBreakthroughUnlockedHeaderEntry::CONTROL_COUNT] = {
    "Breakthrough_Unlock_Entry_Header_Title",
};
} // namespace

CBreakthroughUnlockedHeaderEntry::CBreakthroughUnlockedHeaderEntry(CCustomListBox* list, const char* text)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    SetControlName(BREAKTHROUGH_HEADER_CONTROL_NAMES[CONTROL_TITLE], CONTROL_TITLE);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CBreakthroughUnlockedHeaderEntry", BREAKTHROUGH_HEADER_CONTROL_NAMES, CONTROL_COUNT);
    if (MWin* back = FindDescendantByName(BACK_NAME)) {
        FitBackToList(*back, list);
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
        SetControlTextColor(CONTROL_TITLE, TEXT_COLOUR);
    }
}

CBreakthroughUnlockedHeaderEntry::~CBreakthroughUnlockedHeaderEntry() = default;

void CBreakthroughUnlockedHeaderEntry::FitBackToList(MWin& back, const CCustomListBox* list)
{
    const int32_t listWidth = list != nullptr ? int32_t(list->GetWidth()) : 0;
    // A null list counts as width 0; the back then keeps the layout's width.
    if (listWidth <= LINE_END_WIDTH) {
        return;
    }
    // The title keeps the margins the layout gives it on both sides.
    MWin* title = GetControl(CONTROL_TITLE);
    // Measured before the back is resized. With back 400, title 380 and list 300, the margins are
    // 20, the back becomes 299 and the title 279.
    const int32_t margins = title != nullptr ? int32_t(back.GetWidth()) - int32_t(title->GetWidth()) : 0;
    const int32_t width = std::min(listWidth - LINE_END_WIDTH, 32767);
    back.SetSize(uint16_t(width), uint16_t(back.GetHeight()));
    if (title != nullptr) {
        title->SetSize(uint16_t(std::max(1, width - margins)), uint16_t(title->GetHeight()));
    }
}
