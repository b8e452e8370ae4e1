/*
 * Gives the spell rows their shared behaviour: clicks go to the book, hovers show the spell's
 * card, and helpers fill in the card and the mana cost. Hovers arrive through HandleListMessage in
 * screen coordinates and are passed on to HandleMessage in local ones. The button, the card and
 * the cost controls appear only once a subclass calls SetButton, AttachSpellCard and ShowManaCost.
 * The static helpers decide beforehand whether a spell can have a row and which icon and cost it
 * shows.
 */
#include "game/Screens/SpellBook/SpellBookEntry.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/SpellBook/SpellBookWnd.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Spells/SpellDef.h"

#include <cmath>
#include <cstdint>
#include <new>

CSpellBookEntry::CSpellBookEntry(CCustomListBox* list, CSpellDef* spell, CSpellBookWnd* book)
    : CCustomListBoxEntry(list), m_Spell(spell), m_Book(book)
{
}

CSpellBookEntry::~CSpellBookEntry() = default;

int CSpellBookEntry::CanShowSpell(const CSpellDef* spell)
{
    // Null is ruled out first because GetRowIcon takes a reference.
    if (spell == nullptr) {
        EchoDebugMessage("WARNING: CSpellBookEntry: no spell, row skipped");
        return 0;
    }
    if (GetRowIcon(*spell).empty()) {
        EchoDebugMessage("WARNING: CSpellBookEntry: spell '%s' has no picture (IconFG, Image), row skipped",
                         spell->GetInternalName());
        return 0;
    }
    return 1;
}

const std::string& CSpellBookEntry::GetRowIcon(const CSpellDef& spell)
{
    // The result is empty only when both pictures are, which is the case CanShowSpell turns away.
    return spell.GetIconFG().empty() ? spell.GetImage() : spell.GetIconFG();
}

int64_t CSpellBookEntry::GetWholeManaCost(const CSpellDef& spell)
{
    const float cost = spell.GetManaCost();
    // NaN compares false both ways: it becomes 0 as well.
    if (!(cost > 0.0f)) {
        return 0;
    }
    // As a float, INT32_MAX rounds up to 2147483648, so a cost from there on, infinity included,
    // is clamped before the conversion. Smaller costs are cut, not rounded: 12.9 gives 12 and 0.5
    // gives 0.
    if (cost >= float(INT32_MAX)) {
        return INT32_MAX;
    }
    return int64_t(std::trunc(cost));
}

void CSpellBookEntry::SetImageState(int32_t state)
{
    // The cast gives null when no button is set or it is of another class; the row's own state
    // still changes below.
    if (auto* button = dynamic_cast<PushButton*>(m_Button)) {
        button->SetHighlighted(state == IMAGE_PRESSED);
    }
    CCustomListBoxEntry::SetImageState(state);
}

intptr_t CSpellBookEntry::HandleListMessage(uint32_t message, uintptr_t param, uintptr_t data)
{
    // The row's card covers the whole row, its button as well: the row
    // answers the hover itself instead of asking for a child's tooltip.
    if (GetMWinCode(message) == MWIN_HOVER && HasToolTip()) {
        // The point comes in screen coordinates, but the hover case of HandleMessage takes it as
        // local to the row, so it is converted and packed again.
        int32_t x = GetGuiPointX(data);
        int32_t y = GetGuiPointY(data);
        ScreenToLocal(x, y);
        return HandleMessage(this, message, param, PackGuiPoint(x, y));
    }
    return CCustomListBoxEntry::HandleListMessage(message, param, data);
}

intptr_t CSpellBookEntry::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    switch (GetMWinCode(message)) {
    case PushButton::MSG_CLICKED:
        if (m_Book != nullptr) {
            PlaySmallButtonSound();
            m_Book->ShowSpellDetails(this);
        }
        return 1;
    case PushButton::MSG_DOUBLE_CLICKED:
        if (m_Book != nullptr) {
            m_Book->CastSpellFromRow(this);
        }
        return 1;
    case MWIN_HOVER:
        // Without a card the hover is reported as not taken, and it does not reach the base row
        // from here.
        if (HasToolTip()) {
            return ShowToolTip(this, GetGuiPointX(data), GetGuiPointY(data)) != 0 ? 1 : 0;
        }
        return 0;
    default:
        break;
    }
    // Drags and the hover tracking of the list stay the row's.
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

void CSpellBookEntry::AttachSpellCard()
{
    if (!m_Spell) {
        return;
    }
    // If the allocation fails the pointer is null, the row simply has no card, and hovers in
    // HandleListMessage go to the base class.
    SmartPtr<CSpellDefInfoCard> card(new (std::nothrow)
                                         CSpellDefInfoCard(m_Spell->GetInternalName(), nullptr, nullptr));
    if (card) {
        SetToolTipData(card.Get());
    }
}

void CSpellBookEntry::ShowManaCost(uint32_t iconControl, uint32_t valueControl)
{
    if (!m_Spell) {
        return;
    }
    if (GetControl(iconControl) != nullptr) {
        SmartPtr<CResourceType> mana;
        // Attach takes over the reference the lookup hands out, so it is released at the end of
        // this block. When no such resource is found the icon gets an empty file name, and the
        // cost is still written.
        mana.Attach(FindResourceType("Mana"));
        SetPictureFrame(iconControl, mana ? mana->GetIcon().c_str() : "", false);
    }
    if (GetControl(valueControl) != nullptr) {
        SetStaticTextNumber(valueControl, GetWholeManaCost(*m_Spell), false, nullptr);
    }
}
