/*
 * Builds the icon row for one held perk and keeps the perk and its unit referenced for as long as
 * the row lives. The constructor does all the setup; the info card's text is left to the large
 * perk row, so both rows describe a perk alike.
 */
#include "game/Screens/UnitScreens/LevelUpWndEntry_SmallPerk.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/LevelUpWndEntry_LargePerk.h"
#include "game/Screens/ScreenPictures.h"

#include <new>
#include <string>

CLevelUpWndEntry_SmallPerk::CLevelUpWndEntry_SmallPerk(CCustomListBox* list, CAbilityBonusOption* perk, CUnit* unit)
    : CCustomListBoxEntry(list), m_Perk(perk), m_Unit(unit)
{
    // Both references are taken before the layout is tried, so the early return on a failed load
    // still matches the releases in the destructor.
    if (m_Perk != nullptr) {
        m_Perk->AddRef();
    }
    if (m_Unit != nullptr) {
        m_Unit->AddRef();
    }
    SetName("LevelUpWndEntry_SmallPerk");
    SetControlName("Level_Up_Curent_Perk_Entry_Image", CONTROL_PICTURE);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (MWin* back = FindDescendantByName("Level_Up_Curent_Perk_Entry_Back")) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (m_Perk != nullptr) {
        const std::string icon = ResolveScreenPicture("LevelUpWndEntry_SmallPerk", m_Perk->GetIcon());
        SetPictureFrame(CONTROL_PICTURE, icon.c_str(), true);
    }
    // Made after the layout, since it hangs on the picture control. If the allocation fails the
    // icon simply has no card.
    SmartPtr<CAbilityBonusOptionInfoCard> card(new (std::nothrow) CAbilityBonusOptionInfoCard(m_Perk, m_Unit));
    if (card) {
        card->SetShowRarity(true);
        SetControlToolTip(CONTROL_PICTURE, card.Get());
    }
}

CLevelUpWndEntry_SmallPerk::~CLevelUpWndEntry_SmallPerk()
{
    if (m_Perk != nullptr) {
        m_Perk->Release();
    }
    if (m_Unit != nullptr) {
        m_Unit->Release();
    }
}

void CLevelUpWndEntry_SmallPerk::SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    CLevelUpWndEntry_LargePerk::FillPerkInfoCard(m_Perk, m_Unit, window, listGrid);
}
