/*
 * Shows one unit as a row of a popup list and turns a click on the row into a selection in the
 * owning list. The constructor loads the layout, or makes a lone portrait if that fails, and then
 * hands the unit to SetUnit, which takes a reference, sets the entry id and repaints through
 * RefreshUnit. Image state and tint are passed on to the highlight control, so that the list's
 * marking of a row shows on it. The row does not act on the unit itself: the window that owns the
 * list reacts to the selection.
 */
#include "game/Screens/MainWndUnitListEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"
#include "game/Screens/MedallionBox.h"

#include <cstdio>
#include <new>

namespace
{
constexpr const char* UNIT_LIST_ENTRY_SIZE_CONTROL = "Main_Unit_List_Entry_Back";
constexpr int32_t UNIT_LIST_TOOLTIP_MODE = 0;
} // namespace

// SetUnit comes last because RefreshUnit needs the portrait and m_FromLayout in their final state.
// The portrait is initialized once for both ways of building the row.
CMainWndUnitListEntryWnd::CMainWndUnitListEntryWnd(CCustomListBox* list, CUnit* unit) : CCustomListBoxEntry(list)
{
    SetName("MainWndUnitListEntryWnd");
    SetControlName("Main_Unit_List_Entry_Button_Highlight", CONTROL_HIGHLIGHT);
    SetControlName("Main_Unit_List_Entry_Button_Wood", CONTROL_FRAME_WOOD);
    SetControlName("Main_Unit_List_Entry_Button_Silver", CONTROL_FRAME_SILVER);
    SetControlName("Main_Unit_List_Entry_Button_Marble", CONTROL_FRAME_MARBLE);
    SetControlName("Main_Unit_List_Entry_Button_Gold", CONTROL_FRAME_GOLD);
    SetControlName("Main_Unit_List_Entry_Image", CONTROL_PORTRAIT);
    SetControlName("Main_Unit_List_Entry_Level_Title", CONTROL_COUNT_TEXT);
    if (SUCCEEDED(LoadRowLayout(LAYOUT_FILE))) {
        m_FromLayout = true;
        m_Portrait = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_PORTRAIT));
        if (MWin* back = FindDescendantByName(UNIT_LIST_ENTRY_SIZE_CONTROL)) {
            SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
        } else {
            SetSize(FALLBACK_WIDTH, FALLBACK_HEIGHT);
        }
        RouteButtonMessagesToSelf();
        // All frames start hidden, so a row made without a unit shows none; RefreshUnit reveals
        // the matching one.
        for (uint32_t index : {CONTROL_FRAME_WOOD, CONTROL_FRAME_MARBLE, CONTROL_FRAME_SILVER, CONTROL_FRAME_GOLD}) {
            HideControl(index, true, false);
        }
    } else {
        EchoDebugMessage("WARNING: CMainWndUnitListEntryWnd: no layout '%s'; the row shows the portrait alone",
                         LAYOUT_FILE);
        SetSize(FALLBACK_WIDTH, FALLBACK_HEIGHT);
        m_Portrait = new (std::nothrow) CMedallionBox(this);
        if (m_Portrait != nullptr) {
            // The portrait is a 54 by 54 square at the left edge of the 220 pixel wide row.
            m_Portrait->SetPositionAndSize(FALLBACK_HEIGHT, FALLBACK_HEIGHT, 0, 0, true);
        }
    }
    if (m_Portrait != nullptr) {
        m_Portrait->Initialize();
    }
    SetUnit(unit);
}

CMainWndUnitListEntryWnd::~CMainWndUnitListEntryWnd()
{
    if (m_Unit != nullptr) {
        m_Unit->Release();
        m_Unit = nullptr;
    }
}

// Taking the new reference before releasing the old one keeps the unit alive when the same unit is
// set again.
void CMainWndUnitListEntryWnd::SetUnit(CUnit* unit)
{
    if (unit != nullptr) {
        unit->AddRef();
    }
    if (m_Unit != nullptr) {
        m_Unit->Release();
    }
    m_Unit = unit;
    // Without a unit the entry id is -1, so the id of the previous unit does not stay on the row.
    SetEntryId(m_Unit != nullptr ? m_Unit->GetObjectID() : -1);
    if (m_Unit != nullptr) {
        RefreshUnit();
    }
}

void CMainWndUnitListEntryWnd::SetImageState(int32_t state)
{
    CCustomListBoxEntry::SetImageState(state);
    // A row made by code has no highlight control, so the lookup gives null and the base class
    // alone takes the state.
    if (MWin* highlight = GetControl(CONTROL_HIGHLIGHT)) {
        highlight->SetImageState(state);
    }
}

void CMainWndUnitListEntryWnd::SetTintColorRGB(int32_t r, int32_t g, int32_t b)
{
    CCustomListBoxEntry::SetTintColorRGB(r, g, b);
    if (MWin* highlight = GetControl(CONTROL_HIGHLIGHT)) {
        highlight->SetTintColorRGB(r, g, b);
    }
}

intptr_t CMainWndUnitListEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // Any button of the row counts as a click on the row, since the control index is not looked
    // at. The click is consumed even if the row has no owner list.
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        if (CCustomListBox* list = GetOwnerList()) {
            // A list that toggles (the army unit list) lets a second click
            // take the row's pick back.
            if (IsSelected() && (list->GetSelectionFlags() & CCustomListBox::SELECT_TOGGLE) != 0) {
                list->DeselectEntry(this);
            } else {
                // The second argument asks for the notice to the list's owner. In a list without
                // the toggle flag, a click on a selected row comes here again and selects it once
                // more.
                list->SetSelectedEntry(this, true, false);
            }
        }
        return 1;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

// Reads the troop count and rank through m_Unit without a check, so it must not be called without
// a unit; SetUnit sees to that.
void CMainWndUnitListEntryWnd::RefreshUnit()
{
    if (m_Portrait != nullptr) {
        m_Portrait->SetUnit(m_Unit);
        SmartPtr<CToolTipData> card(new (std::nothrow) CUnitToolTipData(m_Unit, UNIT_LIST_TOOLTIP_MODE));
        m_Portrait->SetToolTipData(card.Get());
    }
    if (!m_FromLayout) {
        return;
    }
    const int32_t troops = m_Unit->GetTroopCount(1);
    char text[16];
    std::snprintf(text, sizeof(text), "%lu", static_cast<unsigned long>(troops));
    SetStaticText(CONTROL_COUNT_TEXT, text);
    // Marble is the starting choice and rank overrides it. A sovereign gets gold, a champion
    // silver whatever its count, and a plain unit with fewer than 2 troops wood. A plain unit of 4
    // keeps marble.
    uint32_t frame = CONTROL_FRAME_MARBLE;
    if (m_Unit->IsSovereign()) {
        frame = CONTROL_FRAME_GOLD;
    } else if (m_Unit->IsChampion()) {
        frame = CONTROL_FRAME_SILVER;
    } else if (troops < 2) {
        frame = CONTROL_FRAME_WOOD;
    }
    for (uint32_t index : {CONTROL_FRAME_WOOD, CONTROL_FRAME_MARBLE, CONTROL_FRAME_SILVER, CONTROL_FRAME_GOLD}) {
        HideControl(index, index != frame, false);
    }
}
