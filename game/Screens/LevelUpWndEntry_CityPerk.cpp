#include "game/Screens/LevelUpWndEntry_CityPerk.h"

#include "game/Defs/AbilityBonusOption.h"
#include "game/Screens/ScreenPictures.h"

CLevelUpWndEntry_CityPerk::CLevelUpWndEntry_CityPerk(CCustomListBox* list, CAbilityBonusOption* option,
                                                     int32_t cityLevel)
    : CCustomListBoxEntry(list), m_Option(option), m_CityLevel(cityLevel)
{
    if (m_Option != nullptr) {
        m_Option->AddRef();
        m_Description = m_Option->GetDescription();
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
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (MWin* button = GetControl(CONTROL_BUTTON)) {
        button->Hide();
    }
    if (m_Option != nullptr) {
        const std::string icon = ResolveScreenPicture("LevelUpPerksEntryWnd", m_Option->GetIcon());
        SetPictureFrame(CONTROL_PICTURE, icon.c_str(), true);
        SetStaticText(CONTROL_TITLE, GetDisplayName());
    }
}

CLevelUpWndEntry_CityPerk::~CLevelUpWndEntry_CityPerk()
{
    if (m_Option != nullptr) {
        m_Option->Release();
    }
}

CAbilityBonusOption* CLevelUpWndEntry_CityPerk::AcquireOption() const
{
    if (m_Option != nullptr) {
        m_Option->AddRef();
    }
    return m_Option;
}

const char* CLevelUpWndEntry_CityPerk::GetIcon() const
{
    return m_Option != nullptr ? m_Option->GetIcon().c_str() : "";
}

const char* CLevelUpWndEntry_CityPerk::GetDisplayName() const
{
    if (m_Option == nullptr) {
        return "";
    }
    return m_Option->GetDisplayName().empty() ? m_Option->GetInternalName() : m_Option->GetDisplayName().c_str();
}
