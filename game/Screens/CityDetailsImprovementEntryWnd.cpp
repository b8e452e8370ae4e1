/*
 * Fills one building row of the city details screen: picture, name, upkeep and a shared tooltip
 * card. The constructor loads the layout and finds the small horizontal cost list, which
 * SetImprovementType then empties and refills from the type's maintenance costs, padding it on the
 * left so that the figures end at the right edge. Clicks come back to the row itself, and
 * HandleMessage forwards the one on the demolish button to the list's owner together with the
 * row's entry id. That id must therefore be set by whoever creates the row.
 */
#include "game/Screens/CityDetailsImprovementEntryWnd.h"

#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Screens/CityDetailsWnd.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardSpacerEntryWnd.h"
#include "game/Screens/ScreenPictures.h"

#include <algorithm>
#include <map>
#include <new>
#include <string>

namespace
{
// The small list's inner margin, in pixels, left free at each end.
constexpr int32_t CITY_DETAILS_COST_MARGIN = 2;

std::string FormatCityDetailsCost(float value)
{
    std::string text;
    FormatNumber(text, value, 1, false);
    return text;
}

std::string CityDetailsResourceIcon(const std::string& resourceName)
{
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(resourceName.c_str()));
    // An unknown resource and one without an icon both give an empty name; the cost is still
    // listed, with its figure.
    if (!type || type->GetIcon().empty()) {
        return std::string();
    }
    return ResolveScreenPicture("CCityDetailsImprovementEntryWnd", type->GetIcon().c_str());
}
} // namespace

CCityDetailsImprovementEntryWnd::CCityDetailsImprovementEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("CityDetailsImprovementEntryWnd");
    SetControlName("City_Details_Imp_List_Entry", CONTROL_BACK);
    SetControlName("City_Details_Imp_List_Picture", CONTROL_PICTURE);
    SetControlName("City_Details_Imp_List_Title", CONTROL_TITLE);
    SetControlName("City_Details_Imp_List_Gridlist", CONTROL_COSTS);
    SetControlName("City_Details_Imp_Kill_Button", CONTROL_DEMOLISH);
    // After a failed load m_CostList stays null, and SetImprovementType passes over the costs and
    // any control that is missing.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    RouteButtonMessagesToSelf();
    // The cast gives null both when the control is absent and when the layout has another kind of
    // control there, so later code needs one test only.
    m_CostList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_COSTS));
    if (m_CostList != nullptr) {
        m_CostList->SetHorizontal(true);
    }
}

void CCityDetailsImprovementEntryWnd::SetImprovementType(const CImprovementType* type, const char* buildingStyle,
                                                         CCity* city)
{
    // Returning before anything is changed leaves a row without a type as the layout made it.
    if (type == nullptr) {
        return;
    }
    if (GetControl(CONTROL_PICTURE) != nullptr) {
        const std::string picture = ResolveScreenPicture(
            "CCityDetailsImprovementEntryWnd",
            type->GetDrawnIcon(buildingStyle != nullptr && buildingStyle[0] != '\0' ? buildingStyle : nullptr));
        SetPictureFrame(CONTROL_PICTURE, picture.c_str(), true);
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, type->GetDisplayName().c_str());
    }
    if (m_CostList != nullptr) {
        // Old figures go first, so a second call replaces the upkeep instead of adding to it.
        m_CostList->RemoveAllEntries();
        std::map<std::string, float> costs;
        type->CollectMaintenanceCosts(costs, true);
        // Tracks the room still free between the two margins. In a list 120 wide it starts at 116;
        // two figures of 30 each leave 56, which becomes the width of the spacer.
        int32_t widthLeft = int32_t(m_CostList->GetWidth()) - 2 * CITY_DETAILS_COST_MARGIN;
        // The map is sorted by resource name, so the costs appear in the same order in every row.
        for (const auto& [resource, value] : costs) {
            auto* stat = new (std::nothrow) CInfoCardShortStatEntryWnd(m_CostList);
            if (stat == nullptr) {
                continue;
            }
            const std::string icon = CityDetailsResourceIcon(resource);
            stat->SetStat(icon.c_str(), FormatCityDetailsCost(value).c_str(), true);
            widthLeft -= int32_t(stat->GetWidth());
            m_CostList->AddEntry(stat, 0, false);
        }
        // A spacer first pushes the costs against the row's right edge.
        if (widthLeft > 0 && m_CostList->GetEntryCount() > 0) {
            if (auto* spacer = new (std::nothrow) CInfoCardSpacerEntryWnd(m_CostList)) {
                // The height is kept at 1 or more, even for a list that has no height.
                spacer->SetSize(uint16_t(widthLeft), uint16_t(std::max<int32_t>(1, m_CostList->GetHeight())));
                m_CostList->AddEntryAtTop(spacer, 0, false);
            }
        }
        m_CostList->LayoutRows();
    }
    SmartPtr<CImprovementTypeInfoCard> card(new CImprovementTypeInfoCard(type, true, true, city));
    // One card serves the four controls. The demolish button is left out, so hovering over it does
    // not bring up the building's card.
    for (uint32_t index : {CONTROL_BACK, CONTROL_PICTURE, CONTROL_TITLE, CONTROL_COSTS}) {
        if (GetControl(index) != nullptr) {
            SetControlToolTip(index, card.Get());
        }
    }
}

intptr_t CCityDetailsImprovementEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                        uintptr_t data)
{
    // Only the demolish button reports: a click elsewhere on the row (its
    // picture, its costs) must never ask to take the building down.
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        // The entry id travels as param and the row's address as data. Casting through intptr_t
        // keeps the sign, so an id of -1 can be read back as -1.
        if ((message & 0xFFFFu) == CONTROL_DEMOLISH) {
            // The list passes no such message on: its owner, the screen,
            // is told directly.
            NotifyOwner(GetOwnerList(), MakeMWinMessage(CCityDetailsWnd::ROW_CLICK_MESSAGE, GetId()),
                        uintptr_t(intptr_t(GetEntryId())), reinterpret_cast<uintptr_t>(this));
        }
        return 1;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}
