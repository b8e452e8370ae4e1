/*
 * Shows one editable colour of a faction as a list row and carries a picked colour back into the
 * faction. SetUp gives the row its faction and colour index, and ShowColor turns them into text
 * and a swatch tint. A click goes through the list's selection to the editor, which calls
 * OpenColorPicker, and the picker answers through OnColorPicked. Storing the answer makes the
 * editor rebuild its list, which ends this row. The row and the picker therefore share a borrowed
 * pointer that the destructor has to clear.
 */
#include "game/Screens/FrontEnd/CustomizeFactionColorEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PopupQueue.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/UnitType.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/CustomizeFactionRowSupport.h"
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Shell/FrontEndOpeners.h"

#include <algorithm>
#include <string>

namespace
{
// A name's position is its control index, and BuildCustomizeFactionRow stops at the null, hence
// the one extra element.
const char* const CUSTOMIZE_FACTION_COLOR_CONTROL_NAMES[CCustomizeFactionColorEntryWnd::CONTROL_COUNT + 1] = {
    "Customize_Faction_Color_Entry_Back", "Customize_Faction_Color_Title", "Customize_Faction_Color_Swatch",
    nullptr};

// The picker opens just right of the swatch, its top level with the
// swatch's, inside the screen.
constexpr int32_t CUSTOMIZE_FACTION_PICKER_GAP = 8;
} // namespace

const char* const* CCustomizeFactionColorEntryWnd::GetControlNames()
{
    return CUSTOMIZE_FACTION_COLOR_CONTROL_NAMES;
}

CCustomizeFactionColorEntryWnd::CCustomizeFactionColorEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    // On failure the row has no controls; ShowColor then skips the tint and GetSwatchColor answers
    // opaque white.
    if (BuildCustomizeFactionRow(*this, LAYOUT_FILE, CUSTOMIZE_FACTION_COLOR_CONTROL_NAMES) == 0) {
        return;
    }
    HandCustomizeFactionRowControlToRow(*this, CONTROL_TITLE);
    if (MWin* swatch = GetControl(CONTROL_SWATCH)) {
        // Switched on once here, since ShowColor sets just the tint's colour.
        swatch->EnableTint(true);
    }
}

CCustomizeFactionColorEntryWnd::~CCustomizeFactionColorEntryWnd()
{
    // The picker borrows its target: a row closed while the picker shows
    // (the tab changed, the editor closed) must not be answered.
    if (CColorPickerWnd* picker = GetColorPickerWnd()) {
        // Another row may have become the target since, and its claim must stay.
        if (picker->GetColorTarget() == this) {
            picker->SetColorTarget(nullptr);
        }
    }
}

void CCustomizeFactionColorEntryWnd::SetUp(int32_t index, const char* name, CFactionConfig* faction,
                                           CUnitType* unitType, int32_t pairFlag)
{
    m_Faction = faction;
    m_UnitType = unitType;
    m_ColorIndex = index;
    m_ColorName = name != nullptr ? name : "";
    m_PairFlag = pairFlag != 0 ? 1 : 0;
    ShowColor();
}

void CCustomizeFactionColorEntryWnd::ShowColor()
{
    if (m_ColorName.empty()) {
        SetStaticText(CONTROL_TITLE, "");
        SetControlToolTipText(CONTROL_BACK, "", TOOLTIP_WINDOW_BASIC);
    } else {
        SetStaticText(CONTROL_TITLE, GetTableString(STRING_TABLE, m_ColorName.c_str(), 0, 0));
        // The tooltip's key is derived from the title's: "Color3" looks up "Color3_Tooltip".
        const std::string tooltipKey = m_ColorName + "_Tooltip";
        SetControlToolTipText(CONTROL_BACK, GetTableString(STRING_TABLE, tooltipKey.c_str(), 0, 0),
                              TOOLTIP_WINDOW_BASIC);
    }
    MWin* swatch = GetControl(CONTROL_SWATCH);
    if (swatch == nullptr || !m_Faction) {
        return;
    }
    // Any channel GetColor leaves unwritten is packed as full white.
    float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_Faction->GetColor(m_ColorIndex, rgba);
    // PackFactionColor turns each fraction into 0..255 as the swatch wants.
    SetControlTintColor(CONTROL_SWATCH, PackFactionColor(rgba[0], rgba[1], rgba[2], rgba[3]), false);
}

uint32_t CCustomizeFactionColorEntryWnd::GetSwatchColor() const
{
    const MWin* swatch = GetControl(CONTROL_SWATCH);
    return swatch != nullptr ? swatch->GetTintColor() : CColorPickerWnd::OPAQUE_WHITE;
}

void CCustomizeFactionColorEntryWnd::SetColor(float red, float green, float blue, float alpha)
{
    if (m_Faction) {
        // A pair row ignores m_ColorIndex when storing, although ShowColor still reads its tint
        // from that index.
        if (m_PairFlag != 0) {
            m_Faction->SetUnitColorPair(red, green, blue, alpha);
        } else {
            m_Faction->SetColor(m_ColorIndex, red, green, blue, alpha);
        }
    }
    ShowColor();
    // The rebuild closes this row: nothing of the row is touched after it.
    if (CCustomizeFactionWnd* editor = g_pCustomizeFactionWnd) {
        editor->RebuildTab();
        editor->RefreshFactionDisplay();
    }
}

void CCustomizeFactionColorEntryWnd::OnColorPicked(float red, float green, float blue, float alpha)
{
    SetColor(red, green, blue, alpha);
}

int32_t CCustomizeFactionColorEntryWnd::OpenColorPicker()
{
    CColorPickerWnd* picker = GetColorPickerWnd();
    COrvanePopupManager* manager = GetOrvanePopupManager();
    // A picker already on screen keeps its target; a second row cannot take it over.
    if (picker == nullptr || manager == nullptr || !picker->IsHidden(false)) {
        return 0;
    }
    // Kept windows: the picker floats over the editor, which stays in sight.
    CPopupRequest request(POPUP_KIND_COLOR_PICKER);
    request.m_KeepWindows = 1;
    manager->QueueRequest(request);
    // The size comes with the layout: load it now when start-up did not.
    if (!picker->IsInitialized()) {
        picker->LoadResources();
    }
    if (const MWin* swatch = GetControl(CONTROL_SWATCH)) {
        // Starts in the swatch's own coordinates. A swatch 40 wide with its corner at screen
        // (1000, 300) gives (48, 0), which LocalToScreen turns into (1048, 300).
        int32_t x = swatch->GetWidth() + CUSTOMIZE_FACTION_PICKER_GAP;
        int32_t y = 0;
        swatch->LocalToScreen(x, y);
        if (const MWin* screen = picker->GetParent()) {
            // On a screen 1280 wide, a picker 400 wide is pulled from 1048 back to 880. The outer
            // max wins when the picker is larger than the screen, keeping its left and top edges
            // visible.
            x = std::max(0, std::min(x, screen->GetWidth() - picker->GetWidth()));
            y = std::max(0, std::min(y, screen->GetHeight() - picker->GetHeight()));
        }
        picker->SetPosition(x, y);
    }
    // Read once, so that the picker's current and new colours start out equal.
    const uint32_t colour = GetSwatchColor();
    picker->SetColorTarget(this);
    picker->SetCurrentColor(colour);
    picker->SetNewColor(colour);
    picker->SetChannelName(m_ColorName.c_str());
    return 1;
}

intptr_t CCustomizeFactionColorEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                       uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_BUTTON_CLICKED || code == CUSTOMIZE_FACTION_ROW_TEXT_CLICKED) {
        // Selecting hands the activation on (the editor opens the picker);
        // the answer then is the list's to give.
        return SelectCustomizeFactionRow(*this) == ECustomizeFactionRowSelect::DESELECTED ? 1 : 0;
    }
    if (code == MWIN_HOVER) {
        // A disabled row answers 0 to hovering, whereas mouse movement below is answered 1
        // regardless.
        return MakeCustomizeFactionRowHot(*this);
    }
    if (code == MWIN_MOUSE_MOVE) {
        MakeCustomizeFactionRowHot(*this);
        return 1;
    }
    return code == MWIN_RIGHT_CLICK ? 1 : 0;
}
