#include "game/Screens/Popups/KingdomVictoryDetailsEntryWnd.h"

#include "engine/GUI/CustomListBox.h"

namespace
{
constexpr const char* DETAILS_ROW_NAMES[CKingdomVictoryDetailsEntryWnd::CONTROL_COUNT] = {
    "Victory_Details_Back", "Victory_Details_Icon", "Victory_Details_Title", "Victory_Details_Value"};
} // namespace

CKingdomVictoryDetailsEntryWnd::CKingdomVictoryDetailsEntryWnd(CCustomListBox* list, const char* icon,
                                                               const char* title, const char* value)
    : CCustomListBoxEntry(list)
{
    SetName("KingdomVictoryDetailsEntryWnd");
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(DETAILS_ROW_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CKingdomVictoryDetailsEntryWnd", DETAILS_ROW_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (icon != nullptr && icon[0] != '\0' && GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, icon, true);
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, value != nullptr ? value : "");
    }
}

CKingdomVictoryDetailsEntryWnd::~CKingdomVictoryDetailsEntryWnd() = default;
