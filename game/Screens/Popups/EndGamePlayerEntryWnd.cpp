/*
 * Builds one row of a player list, ties it to a player and answers presses of its check box. The
 * constructor loads the layout and prepares the box, SetPlayer tints the box and fills the
 * medallion, and HandleMessage flips the state and has the page redraw. m_Checked holds that
 * state, and SetChecked keeps it and the box's look in step.
 */
#include "game/Screens/Popups/EndGamePlayerEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/Popups/EndGameHistorySubWnd.h"
#include "game/World/World.h"

namespace
{
// The position in this array is the control's id, so the order must follow EControl.
constexpr const char* END_GAME_PLAYER_ROW_NAMES[CEndGamePlayerEntryWnd::CONTROL_COUNT] = {
    "MainUI_Unit_Entry_Checkbox", "Endgame_Player_Entry_Image"};
} // namespace

CEndGamePlayerEntryWnd::CEndGamePlayerEntryWnd(CCustomListBox* list, CEndGameHistorySubWnd* page)
    : CCustomListBoxEntry(list), m_Page(page)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(END_GAME_PLAYER_ROW_NAMES[index], index);
    }
    CMedallionBox::RegisterUserType();
    // A failed load leaves the row without a size and the box without an owner, while m_Checked
    // still reads 1.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls(WINDOW_NAME, END_GAME_PLAYER_ROW_NAMES, CONTROL_COUNT);
    if (MWin* back = FindDescendantByName(SIZE_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (auto* box = dynamic_cast<PushButton*>(GetControl(CONTROL_CHECKBOX))) {
        box->EnableTint(true);
        // With the row as owner, a press of the box is handled in HandleMessage below.
        box->SetOwner(this);
        box->SetMouseTransparent(false);
        box->EnableHoverImage(false);
    }
}

CEndGamePlayerEntryWnd::~CEndGamePlayerEntryWnd() = default;

void CEndGamePlayerEntryWnd::SetChecked(int32_t checked)
{
    // Any nonzero value is stored as 1 (5 becomes 1), so IsChecked answers 0 or 1.
    m_Checked = checked != 0 ? 1 : 0;
    // Selected: checked and highlighted, without the hover image.
    SetControlSelected(CONTROL_CHECKBOX, m_Checked != 0);
}

int32_t CEndGamePlayerEntryWnd::SetPlayer(int32_t playerIndex)
{
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetPlayerAtIndex(playerIndex) : nullptr;
    if (player == nullptr) {
        return 0;
    }
    SmartPtr<CDataDefObject> image;
    image.Attach(player->GetSovereignUnitType());
    auto* type = dynamic_cast<CUnitType*>(image.Get());
    // The cast gives null both for a missing object and for one of another type. This return comes
    // before any control is touched.
    if (type == nullptr) {
        EchoDebugMessage("WARNING: CEndGamePlayerEntryWnd: player %d has no sovereign or leader, its row stays "
                         "blank",
                         playerIndex);
        return 0;
    }
    SetControlTintColor(CONTROL_CHECKBOX, player->GetDisplayColor(0), false);
    // Shows the stored state on the box; a new row appears checked, as m_Checked starts at 1.
    SetChecked(m_Checked);
    SetControlToolTipText(CONTROL_CHECKBOX, type->GetDisplayName().c_str(), TOOLTIP_WINDOW_BASIC);
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_IMAGE))) {
        medallion->Initialize();
        medallion->SetUnitType(type, playerIndex);
        SetControlMouseTransparent(CONTROL_IMAGE, true, false);
    }
    return 1;
}

intptr_t CEndGamePlayerEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                               uintptr_t /*data*/)
{
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        // The state flips before DrawGraph runs, so a redraw that asks IsChecked gets the new
        // value.
        SetChecked(m_Checked != 0 ? 0 : 1);
        if (m_Page != nullptr) {
            m_Page->DrawGraph();
        }
    }
    return 1;
}
