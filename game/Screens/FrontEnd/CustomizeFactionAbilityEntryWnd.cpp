#include "game/Screens/FrontEnd/CustomizeFactionAbilityEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Screens/FrontEnd/CustomizeFactionRowSupport.h"
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>

namespace
{
const char* const CUSTOMIZE_FACTION_ABILITY_CONTROL_NAMES[CCustomizeFactionAbilityEntryWnd::CONTROL_COUNT + 1] = {
    "Customize_Faction_Stat_Entry_Back", "Customize_Faction_Stat_Tilte", "Customize_Faction_Stat_Value",
    "Customize_Faction_Stat_Entry_Checkbox", nullptr};
} // namespace

const char* const* CCustomizeFactionAbilityEntryWnd::GetControlNames()
{
    return CUSTOMIZE_FACTION_ABILITY_CONTROL_NAMES;
}

CCustomizeFactionAbilityEntryWnd::CCustomizeFactionAbilityEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    if (BuildCustomizeFactionRow(*this, LAYOUT_FILE, CUSTOMIZE_FACTION_ABILITY_CONTROL_NAMES) == 0) {
        return;
    }
    // The name, the cost and the tick box answer the pointer for the row.
    for (uint32_t control : {CONTROL_TITLE, CONTROL_VALUE, CONTROL_CHECKBOX}) {
        HandCustomizeFactionRowControlToRow(*this, control);
    }
    if (MWin* box = GetControl(CONTROL_CHECKBOX)) {
        box->EnableTint(true);
        // A tick box keeps its tick under the pointer: no hover image.
        if (auto* button = dynamic_cast<PushButton*>(box)) {
            button->EnableHoverImage(false);
        }
    }
}

CCustomizeFactionAbilityEntryWnd::~CCustomizeFactionAbilityEntryWnd() = default;

void CCustomizeFactionAbilityEntryWnd::SetOption(CAbilityBonusOption* option)
{
    m_Option = option;
    ShowOption();
}

void CCustomizeFactionAbilityEntryWnd::ShowOption()
{
    if (!m_Option) {
        SetStaticText(CONTROL_TITLE, "");
        SetStaticText(CONTROL_VALUE, "");
        SetControlToolTip(CONTROL_BACK, nullptr);
        return;
    }
    SetStaticText(CONTROL_TITLE, m_Option->GetDisplayName().c_str());
    SetStaticText(CONTROL_VALUE, std::to_string(m_Option->GetCost()).c_str());
    SmartPtr<CAbilityBonusOptionInfoCard> card(new (std::nothrow) CAbilityBonusOptionInfoCard(m_Option.Get(), nullptr));
    SetControlToolTip(CONTROL_BACK, card.Get());
}

int32_t CCustomizeFactionAbilityEntryWnd::SetChecked(int32_t checked)
{
    const int32_t value = checked != 0 ? 1 : 0;
    if (value == m_Checked) {
        return 0;
    }
    m_Checked = value;
    ShowCustomizeFactionTick(*this, CONTROL_CHECKBOX, m_Checked != 0);
    return 1;
}

void CCustomizeFactionAbilityEntryWnd::SetLocked(int32_t locked)
{
    m_Locked = locked != 0 ? 1 : 0;
    SetControlTintColor(CONTROL_CHECKBOX, m_Locked != 0 ? LOCKED_TINT : UNLOCKED_TINT, false);
}

void CCustomizeFactionAbilityEntryWnd::SetDisabled(bool disabled, bool /*grey*/)
{
    SetLocked(disabled ? 1 : 0);
}

int32_t CCustomizeFactionAbilityEntryWnd::GetCost() const
{
    return m_Option ? m_Option->GetCost() : 0;
}

const char* CCustomizeFactionAbilityEntryWnd::GetOptionName() const
{
    return m_Option ? m_Option->GetInternalName() : nullptr;
}

void CCustomizeFactionAbilityEntryWnd::Toggle()
{
    m_Checked = m_Checked != 0 ? 0 : 1;
    ShowCustomizeFactionTick(*this, CONTROL_CHECKBOX, m_Checked != 0);
    // The editor may rebuild its list here, which closes this row: nothing
    // of the row is touched after the call.
    if (CCustomizeFactionWnd* editor = g_pCustomizeFactionWnd) {
        editor->OnAbilityToggled(m_Option.Get(), m_Checked);
    }
}

bool CCustomizeFactionAbilityEntryWnd::ConflictsWith(const CAbilityBonusOption* other) const
{
    if (!m_Option || other == nullptr || other == m_Option.Get()) {
        return false;
    }
    // Options that name no bonus belong to no bonus: nothing to share.
    const std::string& mine = m_Option->GetAbilityBonusName();
    if (mine.empty()) {
        return false;
    }
    return platform::EqualsNoCase(mine, other->GetAbilityBonusName());
}

intptr_t CCustomizeFactionAbilityEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                         uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_BUTTON_CLICKED || code == CUSTOMIZE_FACTION_ROW_TEXT_CLICKED) {
        if (m_Locked != 0) {
            return 1;
        }
        SelectCustomizeFactionRow(*this);
        return 1;
    }
    if (code == MWIN_HOVER) {
        return MakeCustomizeFactionRowHot(*this);
    }
    if (code == MWIN_MOUSE_MOVE) {
        // The name and the tick box take the pointer's moves: the pointer is
        // over the row as much as with the hover the list hands on.
        MakeCustomizeFactionRowHot(*this);
        return 1;
    }
    return code == MWIN_RIGHT_CLICK ? 1 : 0;
}
