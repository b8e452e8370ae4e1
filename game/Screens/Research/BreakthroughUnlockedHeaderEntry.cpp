#include "game/Screens/Research/BreakthroughUnlockedHeaderEntry.h"

#include "engine/GUI/CustomListBox.h"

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
    if (const MWin* back = FindDescendantByName(BACK_NAME)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
        SetControlTextColor(CONTROL_TITLE, TEXT_COLOUR);
    }
}

CBreakthroughUnlockedHeaderEntry::~CBreakthroughUnlockedHeaderEntry() = default;
