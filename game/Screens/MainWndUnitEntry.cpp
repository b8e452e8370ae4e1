/*
 * Shows one game object, normally a unit, as a row of a list box and turns clicks and drops on
 * that row into game actions. The constructor builds the controls from a layout or makes a bare
 * portrait, then SetUnit stores the object and RefreshUnit repaints the row from it. SetImageState
 * later combines the ejectable flag with IsShownImmobilized to offer one of two buttons, and
 * HandleMessage leads their clicks to EjectUnit or ShowImmobilizedMessage. The object is kept as a
 * base pointer, so the methods that need a unit cast it first and handle a failed cast.
 */
#include "game/Screens/MainWndUnitEntry.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainImageScrollItemEntry.h"
#include "game/Screens/MainUnitVitalsSubWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <cstdio>
#include <new>

namespace
{
constexpr const char* UNIT_ENTRY_SIZE_CONTROL = "MainUI_Unit_Entry_Back";
// The portrait of a unit that may not move is drawn faded.
constexpr float IMMOBILIZED_PORTRAIT_ALPHA = 0.7f;
// Selected: the only state that offers the eject or immobilized button.
constexpr int32_t IMAGE_STATE_SELECTED = 2;
// The tooltip card of a single unit.
constexpr int32_t UNIT_TOOLTIP_MODE = 0;
} // namespace

// The controls have to exist before SetUnit runs, because RefreshUnit writes to m_Portrait and
// reads m_FromLayout to decide how much of the row it may paint.
CMainWndUnitEntry::CMainWndUnitEntry(CCustomListBox* list, int32_t listKind, CBasicGameObject* unit)
    : CCustomListBoxEntry(list)
    , m_ListKind(listKind == LIST_KIND_ARMY ? LIST_KIND_ARMY : LIST_KIND_CITY)
{
    SetName("MainWndUnitEntry");
    m_FromLayout = BuildFromLayout();
    if (!m_FromLayout) {
        SetSize(ROW_SIZE, ROW_SIZE);
        m_Portrait = new (std::nothrow) CMedallionBox(this);
        if (m_Portrait != nullptr) {
            m_Portrait->SetPositionAndSize(ROW_SIZE, ROW_SIZE, 0, 0, true);
        }
    }
    SetUnit(unit);
    // This reads m_Object and so has to follow SetUnit. An object that is no unit, or a missing
    // world, leaves the row not ejectable. SetUnit does not touch the flag, so a later change of
    // object keeps the value until SetEjectable is called.
    const CWorld* world = GetWorld();
    const CUnit* held = dynamic_cast<const CUnit*>(m_Object);
    m_Ejectable = held != nullptr && world != nullptr && held->GetOwner() == world->LocalPlayerIndex &&
                  !held->IsCityGuardian();
}

CMainWndUnitEntry::~CMainWndUnitEntry()
{
    if (m_Object != nullptr) {
        m_Object->Release();
        m_Object = nullptr;
    }
}

// Binds the control names to their indices first, then loads the layout. It returns false only
// when loading fails: a layout without the portrait or the size control still counts as built,
// which is why RefreshUnit tests m_Portrait apart from m_FromLayout.
bool CMainWndUnitEntry::BuildFromLayout()
{
    SetControlName("MainUI_Unit_Entry_Button_Wood", CONTROL_FRAME_WOOD);
    SetControlName("MainUI_Unit_Entry_Button_Marble", CONTROL_FRAME_MARBLE);
    SetControlName("MainUI_Unit_Entry_Button_Silver", CONTROL_FRAME_SILVER);
    SetControlName("MainUI_Unit_Entry_Button_Gold", CONTROL_FRAME_GOLD);
    SetControlName("MainUI_Unit_Entry_Button", CONTROL_BUTTON);
    SetControlName("MainUI_Unit_Entry_Image", CONTROL_PORTRAIT);
    SetControlName("MainUI_Unit_Entry_Level_Title", CONTROL_COUNT_TEXT);
    SetControlName("MainUI_Unit_Entry_Leval_Back", CONTROL_COUNT_BACK);
    SetControlName("MainUI_Unit_Eject_Button", CONTROL_EJECT);
    SetControlName("MainUI_Unit_Imoble_Button", CONTROL_IMMOBILIZED);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        EchoDebugMessage("WARNING: CMainWndUnitEntry: no layout '%s'; the row shows the portrait alone",
                         LAYOUT_FILE);
        return false;
    }
    m_Portrait = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_PORTRAIT));
    if (m_Portrait == nullptr) {
        EchoDebugMessage("WARNING: CMainWndUnitEntry: layout '%s' has no medallion box "
                         "'MainUI_Unit_Entry_Image'",
                         LAYOUT_FILE);
    } else {
        m_Portrait->Initialize();
    }
    // The row takes the size of the layout's background. Without that control it falls back to the
    // square of the row made by code.
    if (MWin* back = FindDescendantByName(UNIT_ENTRY_SIZE_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    } else {
        SetSize(ROW_SIZE, ROW_SIZE);
    }
    RouteButtonMessagesToSelf();
    // Both buttons and all four frames start hidden. RefreshUnit then reveals one frame, while the
    // buttons wait for SetImageState.
    for (uint32_t index : {CONTROL_EJECT, CONTROL_IMMOBILIZED, CONTROL_FRAME_WOOD, CONTROL_FRAME_MARBLE,
                           CONTROL_FRAME_SILVER, CONTROL_FRAME_GOLD}) {
        HideControl(index, true, false);
    }
    return true;
}

void CMainWndUnitEntry::SetUnit(CBasicGameObject* unit)
{
    // The new reference is taken before the old one is released. If the same object is passed
    // again and the row holds its last reference, the reverse order would destroy it before it is
    // stored.
    if (unit != nullptr) {
        unit->AddRef();
    }
    if (m_Object != nullptr) {
        m_Object->Release();
    }
    m_Object = unit;
    // RefreshUnit reads the name through m_Object without a null check when there is no unit, so
    // it may run only with an object set.
    if (m_Object != nullptr) {
        RefreshUnit();
    }
}

CUnit* CMainWndUnitEntry::GetUnit() const
{
    CUnit* unit = dynamic_cast<CUnit*>(m_Object);
    if (unit != nullptr) {
        unit->AddRef();
    }
    return unit;
}

int32_t CMainWndUnitEntry::GetShownTroopCount() const
{
    const CUnit* unit = dynamic_cast<const CUnit*>(m_Object);
    if (unit == nullptr) {
        return 0;
    }
    return unit->GetTroopCount(m_ListKind == LIST_KIND_CITY ? 1 : 0);
}

// Example: an immobilized champion travelling in an army gives false while champions are bound,
// but the same champion outside an army gives true. An object that is no unit gives false.
bool CMainWndUnitEntry::IsShownImmobilized() const
{
    const CUnit* unit = dynamic_cast<const CUnit*>(m_Object);
    if (unit == nullptr) {
        return false;
    }
    // A city's guardian never leaves its city: fixed in place.
    const bool immobilized = unit->IsImmobilized() != 0 || unit->IsCityGuardian();
    // A campaign that binds champions to their armies lets a champion go
    // wherever its army goes: its own state does not hold it.
    if (immobilized && unit->IsChampion() && unit->IsInArmy() && GetGameContext().AreChampionsBound()) {
        return false;
    }
    return immobilized;
}

// Repaints the row from the current object, which must not be null. Name, portrait and tooltip are
// done for a row of either origin; the count and the frames need the layout's controls.
void CMainWndUnitEntry::RefreshUnit()
{
    const CUnit* unit = dynamic_cast<const CUnit*>(m_Object);
    const char* name = unit != nullptr ? unit->GetDisplayName() : nullptr;
    // A unit's display name comes first. An object that is no unit, or a unit without a display
    // name, shows the object's own name.
    m_Name = name != nullptr ? name : m_Object->GetName();
    if (m_Portrait != nullptr) {
        m_Portrait->SetUnit(m_Object);
        const float alpha = IsShownImmobilized() ? IMMOBILIZED_PORTRAIT_ALPHA : 1.0f;
        m_Portrait->SetTint(1.0f, 1.0f, 1.0f, alpha, false);
        if (unit != nullptr) {
            SmartPtr<CToolTipData> card(new (std::nothrow) CUnitToolTipData(unit, UNIT_TOOLTIP_MODE));
            m_Portrait->SetToolTipData(card.Get());
        } else {
            m_Portrait->SetToolTipText(m_Name.c_str(), TOOLTIP_WINDOW_BASIC);
        }
    }
    if (!m_FromLayout) {
        return;
    }
    const int32_t troops = GetShownTroopCount();
    // A count of 1 is left out, and so is the 0 that stands for no unit. A unit of 3 troops shows
    // "3" with its backing.
    const bool showCount = troops >= 2;
    HideControl(CONTROL_COUNT_TEXT, !showCount, false);
    HideControl(CONTROL_COUNT_BACK, !showCount, false);
    if (showCount) {
        char text[16];
        std::snprintf(text, sizeof(text), "%lu", static_cast<unsigned long>(troops));
        SetStaticText(CONTROL_COUNT_TEXT, text);
    }
    // Rank goes before numbers: a champion with 5 troops gets the silver frame, not marble, and a
    // sovereign gets gold even if it is also a champion. Wood remains for a lone troop and for an
    // object that is no unit.
    uint32_t frame = CONTROL_FRAME_WOOD;
    if (unit != nullptr && unit->IsSovereign()) {
        frame = CONTROL_FRAME_GOLD;
    } else if (unit != nullptr && unit->IsChampion()) {
        frame = CONTROL_FRAME_SILVER;
    } else if (troops > 1) {
        frame = CONTROL_FRAME_MARBLE;
    }
    // Each frame is set on every refresh, so the frame of the previous unit disappears when the
    // row changes its object.
    for (uint32_t index : {CONTROL_FRAME_WOOD, CONTROL_FRAME_MARBLE, CONTROL_FRAME_SILVER, CONTROL_FRAME_GOLD}) {
        HideControl(index, index != frame, false);
    }
}

void CMainWndUnitEntry::SetImageState(int32_t state)
{
    CCustomListBoxEntry::SetImageState(state);
    if (!m_FromLayout) {
        return;
    }
    if (MWin* button = GetControl(CONTROL_BUTTON)) {
        button->SetImageState(state);
    }
    // At most one of the two buttons is visible. With state 2 on an ejectable row, an immobilized
    // unit hides index 8 and shows index 9, and a mobile one does the reverse. With any other
    // state, offer is false and both are hidden.
    const bool offer = m_Ejectable && state == IMAGE_STATE_SELECTED && m_Object != nullptr;
    const bool immobilized = offer && IsShownImmobilized();
    HideControl(CONTROL_IMMOBILIZED, !(offer && immobilized), false);
    HideControl(CONTROL_EJECT, !(offer && !immobilized), false);
}

intptr_t CMainWndUnitEntry::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t control = message & 0xFFFFu;
    // Clicks from the row's other controls fail this test and go on to the base class.
    if (code == MWIN_BUTTON_CLICKED && m_FromLayout &&
        (control == CONTROL_EJECT || control == CONTROL_IMMOBILIZED)) {
        if (control == CONTROL_EJECT) {
            EjectUnit();
        } else {
            ShowImmobilizedMessage();
        }
        return 1;
    }
    // A drop is consumed even if the dragged window is no item row or there is no vitals panel, so
    // the base class does not see it.
    if (code == MWIN_DRAG_DROP) {
        auto* item = dynamic_cast<CMainImageScrollItemEntry*>(MWin::GetDraggedWindow());
        CMainUnitVitalsSubWnd* vitals = GetMainUnitVitalsSubWnd();
        if (item != nullptr && vitals != nullptr) {
            // The hand-over may rebuild the unit list, and this row with it.
            SmartPtr<CUnit> target;
            // GetUnit returns a reference that belongs to the caller. Attach takes it over without
            // adding another, and the smart pointer gives it back at the end of the block.
            target.Attach(GetUnit());
            if (target) {
                vitals->TradeDraggedItem(item, target.Get());
            }
        }
        return 1;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

// The clicked unit decides only whether and where to eject. The units that leave are those of the
// screen's selection, since the unit itself is not passed on.
void CMainWndUnitEntry::EjectUnit()
{
    CUnit* unit = dynamic_cast<CUnit*>(m_Object);
    CMainGameWnd* screen = GetMainGameWnd();
    CWorld* world = GetWorld();
    if (unit == nullptr || screen == nullptr || world == nullptr) {
        return;
    }
    // Ejecting may rebuild the list and delete this row along with its reference, so the unit is
    // held until the method ends.
    SmartPtr<CUnit> hold(unit);
    if (unit->IsInCity()) {
        screen->EjectSelectedUnits(-1, -1, nullptr);
        return;
    }
    if (!unit->IsInArmy() && !unit->IsArmy()) {
        return;
    }
    // The world fills in x and y. A result of 0 means that no free tile was found, and nothing is
    // ejected.
    int32_t x = -1;
    int32_t y = -1;
    if (world->FindEmptyTileNear(unit->GetTileX(), unit->GetTileY(), x, y, 1) == 0) {
        return;
    }
    screen->EjectSelectedUnits(x, y, nullptr);
}

void CMainWndUnitEntry::ShowImmobilizedMessage()
{
    const CUnit* unit = dynamic_cast<const CUnit*>(m_Object);
    if (unit == nullptr) {
        return;
    }
    const char* title = GetTableString(TEXT_TABLE, "ImmobilizedTitle", 0, 0);
    // The city text is chosen by where the unit stands now; a unit outside a city gets the army
    // text.
    const char* text =
        GetTableString(TEXT_TABLE, unit->IsInCity() ? "ImmobilizedMsgCity" : "ImmobilizedMsgArmy", 0, 0);
    GetGamePresentation().ShowMessageBox(title, text, IMMOBILIZED_PICTURE, 1);
}
