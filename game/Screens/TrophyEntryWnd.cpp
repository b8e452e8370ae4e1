/*
 * Builds a row for one city and keeps track of the resource values shown in it. The constructor
 * loads the layout, looks up the controls and fills in picture, name and tooltip; the values come
 * later, one AddResourceStat call each. The caller asks HasResourceStat first, because
 * AddResourceStat itself does not refuse a repeated resource. A button click is turned into a
 * selection in the owning list.
 */
#include "game/Screens/TrophyEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ResourceType.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/CityInfoCard.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenPictures.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <new>

namespace
{
constexpr const char* ENTRY_BACK = "Trophies_Entry_Back";
constexpr const char* ENTRY_MEDALLION = "Trophies_Entry_Medallion_Image";
constexpr const char* ENTRY_NAME = "Trophies_Entry_Name_Title";
constexpr const char* ENTRY_STATS = "Trophies_Stats_GridList";

// The city's picture: its hub drawn in the owner's building style; "" when
// the city has no hub or its type no art.
std::string CityPicture(const CCity& city)
{
    SmartPtr<CImprovement> hub;
    hub.Attach(city.GetCityHub());
    if (!hub) {
        return std::string();
    }
    SmartPtr<CImprovementType> type;
    type.Attach(hub->GetImprovementType(true));
    if (!type) {
        return std::string();
    }
    const CPlayer* owner = city.GetOwnerPlayer();
    // An unowned city passes a null style on to the type's picture lookups.
    const char* style = owner != nullptr ? owner->GetBuildingStyle() : nullptr;
    std::string name = type->GetThumbnail(style);
    // The thumbnail is preferred; the drawn icon is asked for only when the type gives no
    // thumbnail for this style.
    if (name.empty()) {
        name = type->GetDrawnIcon(style);
    }
    return ResolveScreenPicture("CTrophyEntryWnd", name);
}
} // namespace

CTrophyEntryWnd::CTrophyEntryWnd(CCustomListBox* list, CCity* city) : CCustomListBoxEntry(list), m_City(city)
{
    SetName("TrophyEntryWnd");
    SetControlName(ENTRY_BACK, CONTROL_BACK);
    SetControlName(ENTRY_MEDALLION, CONTROL_MEDALLION);
    SetControlName(ENTRY_NAME, CONTROL_NAME);
    SetControlName(ENTRY_STATS, CONTROL_STATS);
    // After a failed load the medallion and stat list pointers stay null. The row still holds its
    // city, and AddResourceStat then does nothing.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    m_Medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION));
    m_Stats = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_STATS));
    if (m_Stats != nullptr) {
        m_Stats->SetHorizontal(true);
        // Keeps the small list from taking the mouse, so that hover and clicks over it can reach
        // the back, which carries the city's tooltip.
        SetControlMouseTransparent(CONTROL_STATS, true, false);
    }
    if (!m_City) {
        return;
    }
    if (GetControl(CONTROL_BACK) != nullptr) {
        SmartPtr<CCityInfoCard> card(new (std::nothrow) CCityInfoCard(m_City.Get()));
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
    if (m_Medallion != nullptr) {
        m_Medallion->Initialize();
        SetControlMouseTransparent(CONTROL_MEDALLION, true, false);
        const std::string picture = CityPicture(*m_City.Get());
        m_Medallion->SetImageAndFrame(picture.c_str(), MEDALLION_FRAME);
    }
    SetStaticText(CONTROL_NAME, m_City->GetCityName().c_str());
}

CTrophyEntryWnd::~CTrophyEntryWnd() = default;

void CTrophyEntryWnd::AddResourceStat(const CResourceType* type)
{
    // The internal name is checked as well because a std::string is built from it at the end, and
    // that must not be given a null pointer.
    if (!m_City || m_Stats == nullptr || type == nullptr || type->GetInternalName() == nullptr) {
        return;
    }
    const float value = m_City->GetResourceValue(type->GetInternalName(), nullptr);
    std::string text;
    // One decimal is kept: an amount of 12.34 reads 12.3.
    FormatNumber(text, value, 1, false);
    auto* row = new (std::nothrow) CInfoCardShortStatEntryWnd(m_Stats);
    if (row == nullptr) {
        return;
    }
    const std::string icon = ResolveScreenPicture("CTrophyEntryWnd", type->GetIcon());
    row->SetStat(icon.c_str(), text.c_str(), true);
    row->SetValueColor(255, 255, 255, 255);
    m_Stats->AddEntry(row, 0, false);
    m_Stats->LayoutRows();
    // Recorded last, so a row that could not be allocated is not reported as present by
    // HasResourceStat.
    m_StatNames.emplace_back(type->GetInternalName());
}

bool CTrophyEntryWnd::HasResourceStat(const char* internalName) const
{
    if (internalName == nullptr) {
        return false;
    }
    return std::any_of(m_StatNames.begin(), m_StatNames.end(), [&](const std::string& name) {
        // Case is ignored, so "Gold" and "gold" count as one resource.
        return platform::EqualsNoCase(name, internalName);
    });
}

intptr_t CTrophyEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The button's id is not looked at: a click from any button in the row selects it. The click
    // counts as handled even when the row has no owning list.
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        if (CCustomListBox* list = GetOwnerList()) {
            list->SetSelectedEntry(this, true, false);
        }
        return 1;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}
