/*
 * Shows one kind of garrison unit as a portrait with a count. The constructor loads the layout and
 * prepares the portrait, SetUnit then fills in the picture and its tooltip, and AddOne raises the
 * count for each further unit of the kind.
 */
#include "game/Screens/CityDetailsUnitEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/Screens/MedallionBox.h"

#include <new>

CCityDetailsUnitEntryWnd::CCityDetailsUnitEntryWnd(CCustomListBox* list, int32_t count)
    : CCustomListBoxEntry(list), m_Count(count)
{
    SetName("CityDetailsUnitEntryWnd");
    SetControlName("MainUI_Unit_Entry_Back", CONTROL_BACK);
    SetControlName("MainUI_Unit_Entry_Image", CONTROL_IMAGE);
    SetControlName("MainUI_Unit_Entry_Level_Title", CONTROL_COUNT);
    SetControlName("MainUI_Unit_Eject_Button", CONTROL_EJECT);
    SetControlName("MainUI_Unit_Imoble_Button", CONTROL_IMMOBILE);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // A garrison is shown, not ordered: neither button has a use here.
    for (uint32_t index : {CONTROL_EJECT, CONTROL_IMMOBILE}) {
        if (GetControl(index) != nullptr) {
            HideControl(index, true, false);
        }
    }
    // The cast gives null when the control is missing or of another class; the row then works
    // without a portrait.
    if (auto* image = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_IMAGE))) {
        image->Initialize();
    }
}

void CCityDetailsUnitEntryWnd::SetUnit(CUnit* unit, CUnitType* unitType, int32_t ownerPlayerId,
                                       CUnitGroupingType* grouping)
{
    // Returns before the count is written, so the count control keeps the layout's text until
    // AddOne is called.
    if (unitType == nullptr) {
        return;
    }
    if (auto* image = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_IMAGE))) {
        if (unit != nullptr) {
            image->SetUnit(unit);
        } else {
            image->SetUnitType(unitType, ownerPlayerId);
        }
        // Built from type, owner and grouping, not from the single unit, so the card fits each
        // unit counted in the row.
        SmartPtr<CUnitTypeInfoCard> card(new (std::nothrow) CUnitTypeInfoCard(unitType, ownerPlayerId, grouping));
        SetControlToolTip(CONTROL_IMAGE, card.Get());
    }
    ShowCount();
}

void CCityDetailsUnitEntryWnd::AddOne()
{
    ++m_Count;
    ShowCount();
}

// Writes the stored count whole instead of changing the shown text: a row made with 1 shows 3
// after two AddOne calls.
void CCityDetailsUnitEntryWnd::ShowCount()
{
    if (GetControl(CONTROL_COUNT) != nullptr) {
        SetStaticTextNumber(CONTROL_COUNT, m_Count, true, nullptr);
    }
}
