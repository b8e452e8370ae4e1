/*
 * Builds the list rows that show a sovereign, an ability or a heading, and draws a sovereign's
 * medallion. The constructors name their controls, load a layout and size the row from its back
 * control; the setters then fill those controls. In the sovereign row, a click on the button goes
 * to the row, which asks its list to select it, and the selection shows in the button's image
 * state.
 */
#include "game/Screens/FrontEnd/ChooseSovereignRows.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenPictures.h"

#include <string>

namespace
{
constexpr const char* SOVEREIGN_ROW_AVAILABLE_LAYOUT = "screens\\ChooseSovereignAvalibleEntryWnd.zudedo";
constexpr const char* SOVEREIGN_ROW_VALUE_LAYOUT = "screens/ChooseSovereignValueEntryWnd.zudedo";
constexpr const char* SOVEREIGN_ROW_TITLE_LAYOUT = "screens/ChooseSovereignTitleEntryWnd.zudedo";
// Found by its bare name: the layout index knows every pack by file name.
constexpr const char* SOVEREIGN_ROW_LARGE_TITLE_LAYOUT = "ChooseSovereignHeadderEntryWnd.zudedo";
// The medallion kind of a unit's portrait.
constexpr int32_t SOVEREIGN_ROW_MEDALLION_KIND = 1;
// A sovereign without a medallion of its own (the player's designs).
constexpr const char* SOVEREIGN_ROW_DEFAULT_MEDALLION = "gfx/Medallions/Medallion_Sovereign.png";
constexpr const char* SOVEREIGN_ROW_DEFAULT_FRAME = "gfx/Medallions/Medallion_Frame_17.png";

// The row layout loaded; the row takes the size of its first control. A
// row whose layout is missing stays empty (LoadRowLayout said why).
void LoadSovereignRow(CCustomListBoxEntry& row, const char* layout, uint32_t sizeControl)
{
    // On failure the row keeps the size it had, since there is no control to measure.
    if (FAILED(row.LoadRowLayout(layout))) {
        return;
    }
    if (const MWin* back = row.GetControl(sizeControl)) {
        // The size is cut to 16 bits, so a layout's back must stay below 65536 in both directions:
        // a width of 70000 would become 4464.
        row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}
} // namespace

// The names are set before the layout is loaded, an order the other rows here keep too. The button
// can be fetched only after the load, so its owner is set last.
CChooseSovereignAvailableEntryWnd::CChooseSovereignAvailableEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("ChooseSovereignAvailableEntry");
    SetControlName("Choose_Sovereign_Avalible_Entry_Back", CONTROL_BACK);
    SetControlName("Choose_Sovereign_Availible_Entry_Button", CONTROL_BUTTON);
    SetControlName("Choose_Sovereign_Availible_Entry_Madallion_Image", CONTROL_MEDALLION);
    LoadSovereignRow(*this, SOVEREIGN_ROW_AVAILABLE_LAYOUT, CONTROL_BACK);
    // The button's clicks come to the row, which selects itself.
    if (MWin* button = GetControl(CONTROL_BUTTON)) {
        button->SetOwner(this);
    }
}

void CChooseSovereignAvailableEntryWnd::SetUnitType(CUnitType* type)
{
    m_UnitType = type;
    auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION));
    if (type == nullptr) {
        SetControlToolTipText(CONTROL_BUTTON, "", TOOLTIP_WINDOW_BASIC);
        if (medallion != nullptr) {
            medallion->ClearImage();
        }
        // Everything below dereferences the type, so a null one must leave here.
        return;
    }
    SetControlToolTipText(CONTROL_BUTTON, type->GetDisplayName().c_str(), TOOLTIP_WINDOW_BASIC);
    // The name beside the medallion, so that the list reads at a glance.
    SetButtonText(CONTROL_BUTTON, type->GetDisplayName().c_str());
    ShowSovereignMedallion(medallion, *type, "ChooseSovereignAvailableEntry");
    // The mouse passes through the medallion, so the picture does not keep clicks from what lies
    // beneath it.
    SetControlMouseTransparent(CONTROL_MEDALLION, true, true);
}

// Picture and frame fall back separately, and null and an empty name count alike. A type with no
// image but a back image gets the default sovereign picture inside its own frame.
void ShowSovereignMedallion(CMedallionBox* medallion, const CUnitType& type, const char* screen)
{
    // Callers may pass the result of a dynamic_cast unchecked, as SetUnitType does.
    if (medallion == nullptr) {
        return;
    }
    const char* image = type.GetMedallionImage(SOVEREIGN_ROW_MEDALLION_KIND);
    const char* back = type.GetMedallionBackImage(SOVEREIGN_ROW_MEDALLION_KIND);
    const bool own = image != nullptr && image[0] != '\0';
    const std::string picture = ResolveScreenPicture(screen, own ? image : SOVEREIGN_ROW_DEFAULT_MEDALLION);
    const std::string frame =
        ResolveScreenPicture(screen, back != nullptr && back[0] != '\0' ? back : SOVEREIGN_ROW_DEFAULT_FRAME);
    // Both resolved names are held in local strings, so the pointers stay valid during this call.
    medallion->SetImageAndFrame(picture.c_str(), frame.c_str());
}

void CChooseSovereignAvailableEntryWnd::SetImageState(int32_t state)
{
    // The base goes first, and the button's image is then chosen from the row's selection.
    CCustomListBoxEntry::SetImageState(state);
    if (MWin* button = GetControl(CONTROL_BUTTON)) {
        // Selection wins over the state passed in: a selected row's button keeps
        // SELECTED_IMAGE_STATE whatever the caller asks for.
        button->SetImageState(IsSelected() ? SELECTED_IMAGE_STATE : state);
    }
}

void CChooseSovereignAvailableEntryWnd::SetDisabled(bool disabled, bool grey)
{
    CCustomListBoxEntry::SetDisabled(disabled, grey);
    // The same flag drives both calls: disabling the row hides its button, and enabling it shows
    // the button again.
    HideControl(CONTROL_BUTTON, disabled, false);
}

intptr_t CChooseSovereignAvailableEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                          uintptr_t data)
{
    // The message carries two values: the code, and in the low 16 bits the number of the control
    // it came from.
    const uint32_t code = GetMWinCode(message);
    const uint32_t control = message & 0xFFFFu;
    // Mouse moves end here as handled and do not reach the base class.
    if (code == MWIN_MOUSE_MOVE) {
        return 1;
    }
    CCustomListBox* list = GetOwnerList();
    // The edit-field callback hands a control's messages on with the
    // control's index in place of its window id.
    const bool fromButton = control == CONTROL_BUTTON && GetControl(CONTROL_BUTTON) != nullptr;
    if (code == MWIN_BUTTON_CLICKED && fromButton) {
        // Without a list nothing is selected, but the click still counts as handled.
        if (list != nullptr) {
            list->SetSelectedEntry(this, true, false);
        }
        return 1;
    }
    if (code == MWIN_BUTTON_RIGHT_CLICKED && fromButton) {
        if (list != nullptr) {
            // A right click leaves the selection alone here. The list gets a row message with the
            // row's id cut to 16 bits and the row's own address as data.
            list->OnMessage(MakeMWinMessage(CCustomListBox::MSG_ROW_RIGHT_CLICKED, uint16_t(GetId())), 0,
                            reinterpret_cast<uintptr_t>(this));
        }
        return 1;
    }
    // Whatever is not a mouse move or a click of the button keeps the base row's behaviour.
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

CChooseSovereignAbilityEntryWnd::CChooseSovereignAbilityEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("ChooseSovereignAbilityEntryWnd");
    SetControlName("Choose_Sovereign_Value_Entry", CONTROL_BACK);
    SetControlName("Choose_Sovereign_Value_String", CONTROL_NAME);
    SetControlName("Choose_Sovereign_Stat_Value", CONTROL_VALUE);
    SetControlName("Choose_Sovereign_Value_String2", CONTROL_NAME2);
    SetControlName("Choose_Sovereign_Value_Icon", CONTROL_ICON);
    LoadSovereignRow(*this, SOVEREIGN_ROW_VALUE_LAYOUT, CONTROL_BACK);
}

// Fills name and icon from the option and blanks the value, so a reused row shows no old number.
// The tooltip is either the plain description or, with withCard, an info card.
void CChooseSovereignAbilityEntryWnd::SetAbility(CAbilityBonusOption* option, bool withCard)
{
    m_Option = option;
    SetStaticText(CONTROL_VALUE, "");
    // A null option empties the row's name and icon and returns before the tooltips are touched.
    if (option == nullptr) {
        SetStaticText(CONTROL_NAME, "");
        SetPictureFrame(CONTROL_ICON, "", true);
        return;
    }
    SetStaticText(CONTROL_NAME, option->GetDisplayName().c_str());
    const std::string icon = ResolveScreenPicture("ChooseSovereignAbilityEntryWnd", option->GetIcon());
    SetPictureFrame(CONTROL_ICON, icon.c_str(), true);
    if (!withCard) {
        // The tooltip is set on name, value and icon alike, so it does not matter which of them
        // the mouse is over.
        for (uint32_t control : {CONTROL_NAME, CONTROL_VALUE, CONTROL_ICON}) {
            SetControlToolTipText(control, option->GetDescription().c_str(), TOOLTIP_WINDOW_BASIC);
        }
        return;
    }
    // One card serves all three controls; the SmartPtr holds it until the loop has handed it out.
    SmartPtr<CAbilityBonusOptionInfoCard> card(new CAbilityBonusOptionInfoCard(option, nullptr));
    for (uint32_t control : {CONTROL_NAME, CONTROL_VALUE, CONTROL_ICON}) {
        SetControlToolTip(control, card.Get());
    }
}

CChooseSovereignHeaderEntryWnd::CChooseSovereignHeaderEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("ChooseSovereignHeaderEntryWnd");
    SetControlName("Choose_Sovereign_Title_Entry", CONTROL_BACK);
    SetControlName("Choose_Sovereign_Title_String", CONTROL_TEXT);
    LoadSovereignRow(*this, SOVEREIGN_ROW_TITLE_LAYOUT, CONTROL_BACK);
}

// Null leaves the present text standing; an empty string clears it.
void CChooseSovereignHeaderEntryWnd::SetText(const char* text)
{
    if (text != nullptr) {
        SetStaticText(CONTROL_TEXT, text);
    }
}

// Two control names are the same as in the ability row, but here the one used there for the value
// carries the heading's text.
CChooseSovereignLargeHeaderEntryWnd::CChooseSovereignLargeHeaderEntryWnd(CCustomListBox* list)
    : CCustomListBoxEntry(list)
{
    SetName("ChooseSovereignLargeHeaderEntryWnd");
    SetControlName("Choose_Sovereign_Value_Entry", CONTROL_BACK);
    SetControlName("Choose_Sovereign_Stat_Value", CONTROL_TEXT);
    LoadSovereignRow(*this, SOVEREIGN_ROW_LARGE_TITLE_LAYOUT, CONTROL_BACK);
}

// As in the smaller header, null changes nothing.
void CChooseSovereignLargeHeaderEntryWnd::SetText(const char* text)
{
    if (text != nullptr) {
        SetStaticText(CONTROL_TEXT, text);
    }
}

void CChooseSovereignLargeHeaderEntryWnd::SetColor(uint32_t argb)
{
    // The tint goes to the back control; the text control is not touched.
    SetControlTintColor(CONTROL_BACK, argb, true);
}
