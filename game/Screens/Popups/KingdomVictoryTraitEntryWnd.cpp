/*
 * Builds one row of a list from a layout and fills it with a title, an icon and a shared tooltip.
 * The constructor binds names to control ids, loads the layout and takes the row's size from its
 * back control; SetContents can then be called repeatedly. A failed load leaves the row
 * constructed but unsized, and SetContents skips each control that GetControl does not find.
 */
#include "game/Screens/Popups/KingdomVictoryTraitEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

namespace
{
// Position is the control id, so the order must match EControl: entry 1 names CONTROL_ICON.
constexpr const char* TRAIT_ROW_NAMES[CKingdomVictoryTraitEntryWnd::CONTROL_COUNT] = {
    "Victory_Trait_Back", "Victory_Trait_Icon", "Victory_Trait_Title"};
} // namespace

CKingdomVictoryTraitEntryWnd::CKingdomVictoryTraitEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("KingdomVictoryTraitEntryWnd");
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(TRAIT_ROW_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CKingdomVictoryTraitEntryWnd", TRAIT_ROW_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}

CKingdomVictoryTraitEntryWnd::~CKingdomVictoryTraitEntryWnd() = default;

void CKingdomVictoryTraitEntryWnd::SetContents(const char* title, const char* icon, const char* toolTip)
{
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
    // A reused row keeps its earlier picture here, whereas a null title above blanks the old one.
    if (icon != nullptr && icon[0] != '\0' && GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, icon, true);
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        if (MWin* control = GetControl(index)) {
            control->SetToolTipText(toolTip, TOOLTIP_WINDOW_BASIC);
        }
    }
}
