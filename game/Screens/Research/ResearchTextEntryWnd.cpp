/*
 * Builds the empty closing row of a details section by loading its layout, taking the size of the
 * back control and fitting the empty text.
 */
#include "game/Screens/Research/ResearchTextEntryWnd.h"

#include "engine/GUI/CustomListBox.h"

namespace
{
constexpr const char* TEXT_ENTRY_CONTROL_NAMES[CResearchTextEntryWnd::CONTROL_COUNT] = {
    "Research_Text_Entry_Back",
    "Research_Text_Entry_Text",
};
} // namespace

CResearchTextEntryWnd::CResearchTextEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        // The names stand in the order of EControl, so the array index is also the control's
        // index.
        SetControlName(TEXT_ENTRY_CONTROL_NAMES[index], index);
    }
    // If the layout fails to load, the row remains as a plain entry without size or text
    // adjustments.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CResearchTextEntryWnd", TEXT_ENTRY_CONTROL_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // No text is set: the row is the empty line that closes a section.
    if (GetControl(CONTROL_TEXT) != nullptr) {
        SetFormattedTextSizetoFit(CONTROL_TEXT, true, list != nullptr ? int32_t(list->GetHeight()) : 0);
    }
}

CResearchTextEntryWnd::~CResearchTextEntryWnd() = default;
