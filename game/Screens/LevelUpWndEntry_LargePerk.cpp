/*
 * Fills a list row from a perk: icon, title and a tooltip card that also takes the unit into
 * account. The constructor does all the setup and returns early when the layout or the perk is
 * absent, so the other methods must cope with null controls and a null perk. Selection and hot
 * states arrive through SetImageState, and FillPerkInfoCard writes the same card into a window
 * that is already open.
 */
#include "game/Screens/LevelUpWndEntry_LargePerk.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenPictures.h"

#include <new>
#include <string>

CLevelUpWndEntry_LargePerk::CLevelUpWndEntry_LargePerk(CCustomListBox* list, CAbilityBonusOption* perk, CUnit* unit)
    : CCustomListBoxEntry(list), m_Perk(perk), m_Unit(unit)
{
    // Both references are taken before the early returns below, so the destructor's releases
    // balance however far the setup gets.
    if (m_Perk != nullptr) {
        m_Perk->AddRef();
    }
    if (m_Unit != nullptr) {
        m_Unit->AddRef();
    }
    SetName("LevelUpPerksEntryWnd");
    SetControlName("Level_Up_Perk_Entry_Back", CONTROL_BACK);
    SetControlName("Level_Up_Perk_Entry_Picture_Image", CONTROL_PICTURE);
    SetControlName("Level_Up_Perk_Entry_Title", CONTROL_TITLE);
    SetControlName("Level_Up_Perk_Entry_Button", CONTROL_BUTTON);
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    // The list places rows by their size, so the row takes that of its back control, narrowed to
    // 16 bits.
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // A click on the button is a click on the row: the list selects it.
    SetControlMouseTransparent(CONTROL_BUTTON, true, true);
    if (m_Perk == nullptr) {
        return;
    }
    const std::string icon = ResolveScreenPicture("LevelUpPerksEntryWnd", m_Perk->GetIcon());
    SetPictureFrame(CONTROL_PICTURE, icon.c_str(), true);
    SetStaticText(CONTROL_TITLE, GetDisplayName());
    // A failed allocation leaves the row without a tooltip but otherwise usable.
    SmartPtr<CAbilityBonusOptionInfoCard> card(new (std::nothrow) CAbilityBonusOptionInfoCard(m_Perk, m_Unit));
    if (card) {
        card->SetShowRarity(true);
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

CLevelUpWndEntry_LargePerk::~CLevelUpWndEntry_LargePerk()
{
    if (m_Perk != nullptr) {
        m_Perk->Release();
    }
    if (m_Unit != nullptr) {
        m_Unit->Release();
    }
}

const char* CLevelUpWndEntry_LargePerk::GetIcon() const
{
    return m_Perk != nullptr ? m_Perk->GetIcon().c_str() : "";
}

// The text belongs to the perk. It must not be kept beyond the row, whose reference keeps the perk
// alive.
const char* CLevelUpWndEntry_LargePerk::GetDisplayName() const
{
    return m_Perk != nullptr ? m_Perk->GetDisplayName().c_str() : "";
}

const char* CLevelUpWndEntry_LargePerk::GetDescription() const
{
    return m_Perk != nullptr ? m_Perk->GetDescription().c_str() : "";
}

void CLevelUpWndEntry_LargePerk::SetImageState(int32_t state)
{
    // The back keeps the state too: the button alone is too small to tell
    // the chosen row at a glance.
    CCustomListBoxEntry::SetImageState(state);
    MWin* button = GetControl(CONTROL_BUTTON);
    // Rows that hide their button, as the city perk row does, are marked by the back alone.
    if (button != nullptr && !button->IsHidden(false)) {
        button->SetImageState(state);
    }
}

void CLevelUpWndEntry_LargePerk::SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    FillPerkInfoCard(m_Perk, m_Unit, window, listGrid);
}

void CLevelUpWndEntry_LargePerk::FillPerkInfoCard(CAbilityBonusOption* perk, CUnit* unit, CInfoCardWnd* window,
                                                  CCustomListGrid* listGrid)
{
    // SetupInfoCard is handed the window and not the grid, so a grid that is not the window's own
    // is refused: the rows would land in another grid than the caller asked for.
    if (perk == nullptr || window == nullptr || listGrid == nullptr || window->GetListGrid() != listGrid) {
        return;
    }
    // The perk's own card writes the rows: a row and its card never differ.
    SmartPtr<CAbilityBonusOptionInfoCard> card(new (std::nothrow) CAbilityBonusOptionInfoCard(perk, unit));
    if (card) {
        card->SetShowRarity(true);
        card->SetupInfoCard(window);
    }
}
