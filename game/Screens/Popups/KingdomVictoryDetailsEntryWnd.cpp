/*
 * Builds one list row with an icon, a title and a value from a layout, and sizes it to its
 * background. The constructor does the binding and loading, after which SetContents can be called
 * repeatedly to change what the row shows.
 */
#include "game/Screens/Popups/KingdomVictoryDetailsEntryWnd.h"

#include "engine/GUI/CustomListBox.h"

namespace
{
constexpr const char* DETAILS_ROW_NAMES[CKingdomVictoryDetailsEntryWnd::CONTROL_COUNT] = {
    "Victory_Details_Back", "Victory_Details_Icon", "Victory_Details_Title", "Victory_Details_Value"};
} // namespace

CKingdomVictoryDetailsEntryWnd::CKingdomVictoryDetailsEntryWnd(CCustomListBox* list)
    : CKingdomVictoryDetailsEntryWnd(list, "KingdomVictoryDetailsEntryWnd", LAYOUT_FILE, DETAILS_ROW_NAMES)
{
}

CKingdomVictoryDetailsEntryWnd::CKingdomVictoryDetailsEntryWnd(CCustomListBox* list, const char* windowName,
                                                               const char* layoutFile,
                                                               const char* const* controlNames)
    : CCustomListBoxEntry(list)
{
    SetName(windowName);
    // controlNames must hold at least CONTROL_COUNT names in control index order, as nothing here
    // checks its length.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(controlNames[index], index);
    }
    // A failed load leaves the row unsized; SetContents still works on it, since it tests for each
    // control first.
    if (FAILED(LoadRowLayout(layoutFile))) {
        return;
    }
    WarnMissingControls(windowName, controlNames, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}

CKingdomVictoryDetailsEntryWnd::~CKingdomVictoryDetailsEntryWnd() = default;

void CKingdomVictoryDetailsEntryWnd::SetContents(const char* title, const char* value, const char* image)
{
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, value != nullptr ? value : "");
    }
    // A null or empty image keeps the icon already shown, whereas a null title or value blanks its
    // text.
    if (image != nullptr && image[0] != '\0' && GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, image, true);
    }
}
