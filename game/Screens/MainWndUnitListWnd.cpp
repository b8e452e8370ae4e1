/*
 * Runs a popup that lists units and, in its one working mode, lets the player choose which of them
 * casts a spell. LoadResources queues the rows' layout and PollResources holds the window back
 * until it is ready. SetMessageData then takes the payload with the spell and its casters, builds
 * one row per caster and fits the container to them. Picking a row enables the action button and
 * centres the map on that unit, and the action button begins the cast and hides the window. Hide
 * and ReleaseResources both drop the rows and the payload, which hold references to the units.
 */
#include "game/Screens/MainWndUnitListWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Objects/Unit.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MainWndUnitListEntryWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Spells/SpellDef.h"

#include <algorithm>
#include <new>

namespace
{
// The window made last. The destructor clears it only if it still points to the window being
// destroyed, so an older window that goes later does not wipe out a newer one.
CMainWndUnitListWnd* g_UnitListWnd = nullptr;

constexpr const char* UNIT_LIST_SIZE_CONTROL = "City_Units_List_Back";
// Below the last row the list keeps this much room, in pixels.
constexpr int32_t UNIT_LIST_BOTTOM_MARGIN = 5;

// The main game window's own view, else the program's world map view.
CMainMapViewWindow* FindWorldMapView()
{
    CMainGameWnd* screen = GetMainGameWnd();
    CMainMapViewWindow* view = screen != nullptr ? screen->GetMapView() : nullptr;
    return view != nullptr ? view : CurrentMainMapView;
}
} // namespace

CMainWndUnitListWnd_MessageData_CasterSelection::CMainWndUnitListWnd_MessageData_CasterSelection(
    CSpellDef* spell, const std::vector<CUnit*>& casters)
    : m_Spell(spell)
{
    // Null casters are dropped here, so the count may be smaller than that of the vector passed
    // in, and an index refers to the kept casters. GetCaster relies on this when it calls AddRef
    // without a check.
    for (CUnit* unit : casters) {
        if (unit != nullptr) {
            m_Casters.emplace_back(unit);
        }
    }
}

CMainWndUnitListWnd_MessageData_CasterSelection::~CMainWndUnitListWnd_MessageData_CasterSelection() = default;

// The caller owns the returned reference and has to release it. An index past the end gives null.
CUnit* CMainWndUnitListWnd_MessageData_CasterSelection::GetCaster(size_t index) const
{
    if (index >= m_Casters.size()) {
        return nullptr;
    }
    CUnit* unit = m_Casters[index].Get();
    unit->AddRef();
    return unit;
}

// Does nothing without a map view, a spell or a caster, and reports none of these cases to its
// caller.
void CMainWndUnitListWnd_MessageData_CasterSelection::BeginCast(CUnit* caster) const
{
    CMainMapViewWindow* view = FindWorldMapView();
    if (view == nullptr || !m_Spell || caster == nullptr) {
        return;
    }
    view->BeginSpellCast(m_Spell.Get(), caster);
}

CMainWndUnitListWnd::CMainWndUnitListWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    RegisterPopupWindow(CLASS_NAME, this);
    g_UnitListWnd = this;
}

CMainWndUnitListWnd::~CMainWndUnitListWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_UnitListWnd == this) {
        g_UnitListWnd = nullptr;
    }
}

// May be called repeatedly: SetMessageData does so for every payload, and the controls are set up
// only the first time.
void CMainWndUnitListWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

void CMainWndUnitListWnd::SetupControls()
{
    SetControlName("City_Units_List_Title", CONTROL_TITLE);
    SetControlName("City_Units_List_Closed_Button", CONTROL_CLOSE);
    SetControlName("City_Units_List_Eject_Button", CONTROL_ACTION);
    SetControlName("City_Units_List_Done_Button", CONTROL_CANCEL);
    SetControlName("City_Units_List_Scrolllist", CONTROL_LIST);
    SetControlName("City_Units_List_Container", CONTROL_CONTAINER);
    // A layout that the window already has is not loaded from the cache again.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    CMedallionBox::RegisterUserType();
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    if (MWin* back = FindDescendantByName(UNIT_LIST_SIZE_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // The action button stays disabled until MSG_ROW_SELECTED arrives, so the player cannot act
    // without having picked a row.
    SetControlDisabled(CONTROL_ACTION, true, true);
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    m_Container = GetControl(CONTROL_CONTAINER);
    if (m_List == nullptr) {
        EchoDebugMessage("WARNING: CMainWndUnitListWnd: layout '%s' has no list 'City_Units_List_Scrolllist'",
                         LAYOUT_FILE);
        return;
    }
    m_List->SetSelectionFlags(CCustomListBox::SELECT_MULTIPLE | CCustomListBox::SELECT_TOGGLE);
    if (m_Container != nullptr) {
        // The room the container needs around the list, measured while both still have their first
        // size, because FitToList changes the container's height later. A container of 300 pixels
        // with a list of 240 gives 60.
        m_HeightDifference = int32_t(m_Container->GetHeight()) - int32_t(m_List->GetHeight());
    }
}

// The rows and the payload go before the base class hides the window, so a hidden popup keeps no
// unit alive. The button is disabled again for the next showing.
void CMainWndUnitListWnd::Hide(bool notifyParent)
{
    EmptyList();
    StoreMessageData(nullptr);
    SetControlDisabled(CONTROL_ACTION, true, true);
    classEditFieldWin::Hide(notifyParent);
}

void CMainWndUnitListWnd::LoadResources()
{
    // The flag keeps the rows' layout from being queued twice when LoadResources runs again.
    if (!m_RowsLayoutQueued) {
        m_RowsLayoutQueued = true;
        QueueExtraLayout(CMainWndUnitListEntryWnd::LAYOUT_FILE);
    }
    classEditFieldWin::LoadResources();
}

int CMainWndUnitListWnd::PollResources()
{
    // Returns 0 until the rows' layout is ready, and also if LoadResources has not yet queued it.
    // After that the base class decides.
    if (!m_RowsLayoutQueued || !IsExtraLayoutReady(CMainWndUnitListEntryWnd::LAYOUT_FILE)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

// Null leaves the window as it is. Other data clears the old rows and payload first, and data of
// an unknown kind then leaves an empty list in MODE_NONE, where the action button does nothing.
void CMainWndUnitListWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr) {
        return;
    }
    // m_List is found during set-up, so this has to come before the list is used.
    Initialize();
    EmptyList();
    StoreMessageData(nullptr);
    m_Mode = MODE_NONE;
    auto* casting = dynamic_cast<CMainWndUnitListWnd_MessageData_CasterSelection*>(data);
    if (casting != nullptr && m_List != nullptr) {
        m_Mode = MODE_CASTER_SELECTION;
        // One caster casts: one row at a time.
        m_List->SetSelectionFlags(m_List->GetSelectionFlags() &
                                  ~(CCustomListBox::SELECT_MULTIPLE | CCustomListBox::SELECT_TOGGLE));
        SetStaticText(CONTROL_TITLE, GetString("CastingTitle", 0, 0));
        SetButtonText(CONTROL_ACTION, GetString("CastBtn", 0, 0));
        SetButtonText(CONTROL_CANCEL, GetTableString("General", "Cancel", 0, 0));
        StoreMessageData(casting);
        for (size_t index = 0; index < casting->GetCasterCount(); ++index) {
            SmartPtr<CUnit> unit;
            // Takes over the reference that GetCaster added and releases it at the end of each
            // pass. The row has taken its own by then, so the unit stays alive as long as the row
            // needs it.
            unit.Attach(casting->GetCaster(index));
            auto* row = new (std::nothrow) CMainWndUnitListEntryWnd(m_List, unit.Get());
            if (row != nullptr) {
                m_List->AddEntry(row, 0, false);
            }
        }
        m_List->LayoutRows();
        // The first row stands picked, but the cast waits for the player's
        // own pick: no notice, so the cast button stays disabled.
        if (CCustomListBoxEntry* first = m_List->GetEntry(0)) {
            m_List->SetSelectedEntry(first, false, false);
        }
    }
    FitToList();
}

void CMainWndUnitListWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        classEditFieldWin::OnFirstShow();
    }
}

void CMainWndUnitListWnd::ReleaseResources()
{
    StoreMessageData(nullptr);
    EmptyList();
    classEditFieldWin::ReleaseResources();
}

intptr_t CMainWndUnitListWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t control = message & 0xFFFFu;
    if (code == MWIN_MOUSE_MOVE || code == MWIN_LEFT_CLICK || code == MWIN_RIGHT_CLICK) {
        return 1;
    }
    // This depends on the numeric order of the message codes: everything below the right-click
    // code is left unhandled here, and the higher codes go on to the tests below.
    if (code < MWIN_RIGHT_CLICK) {
        return 0;
    }
    if (code == MWIN_BUTTON_CLICKED) {
        if (control == CONTROL_CLOSE || control == CONTROL_CANCEL) {
            // Closing and cancelling begin no cast; hiding drops the payload.
            Hide(false);
        } else if (control == CONTROL_ACTION && m_Mode == MODE_CASTER_SELECTION && m_List != nullptr &&
                   IsActionEnabled()) {
            // The row selected in advance is not enough to get here, because IsActionEnabled stays
            // false until a row has been picked with a notice.
            auto* row = dynamic_cast<CMainWndUnitListEntryWnd*>(m_List->GetFirstSelectedEntry());
            const auto* casting = dynamic_cast<const CMainWndUnitListWnd_MessageData_CasterSelection*>(GetMessageData());
            if (row != nullptr && row->PeekUnit() != nullptr && casting != nullptr) {
                // Hiding lets the payload and the rows go: both are held
                // until the cast has begun.
                SmartPtr<CMessageData> keepPayload(GetMessageData());
                SmartPtr<CUnit> caster(row->PeekUnit());
                casting->BeginCast(caster.Get());
                Hide(false);
            }
        }
        return 1;
    }
    if (code == CCustomListBox::MSG_ROW_SELECTED) {
        SetControlDisabled(CONTROL_ACTION, false, false);
        // The message carries the selected entry's address in its data value. The dynamic cast
        // then gives null for an entry of another kind, and the map stays where it is.
        auto* row = dynamic_cast<CMainWndUnitListEntryWnd*>(reinterpret_cast<CCustomListBoxEntry*>(data));
        if (m_Mode == MODE_CASTER_SELECTION && row != nullptr && row->PeekUnit() != nullptr) {
            if (CMainMapViewWindow* view = FindWorldMapView()) {
                view->CenterOnObject(row->PeekUnit(), 0);
            }
        }
        return 0;
    }
    return 0;
}

CMainWndUnitListEntryWnd* CMainWndUnitListWnd::GetRow(uint32_t index) const
{
    return m_List != nullptr ? dynamic_cast<CMainWndUnitListEntryWnd*>(m_List->GetEntry(index)) : nullptr;
}

bool CMainWndUnitListWnd::IsActionEnabled() const
{
    // A missing button counts as not enabled, so a layout without it cannot start a cast.
    return GetControl(CONTROL_ACTION) != nullptr && !IsControlDisabled(CONTROL_ACTION);
}

void CMainWndUnitListWnd::EmptyList()
{
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
}

// Makes the container high enough for all rows, but leaves the list no less than its present
// height. With a difference of 60, a list height of 240 and rows of 54, six rows need 6 * 54 + 5 =
// 329 and the container becomes 389. Three rows need 167, so 240 is kept and the container becomes
// 300.
void CMainWndUnitListWnd::FitToList()
{
    if (GetMainGameWnd() == nullptr || m_List == nullptr || m_Container == nullptr) {
        return;
    }
    // The rows are all of one layout: the first tells their height.
    const CCustomListBoxEntry* first = m_List->GetEntry(0);
    // A row height set on the list wins over the first row's own. An empty list without one gives
    // 0, so the list's present height usually decides.
    const int32_t rowHeight = m_List->GetRowHeight() > 0 ? m_List->GetRowHeight()
                              : first != nullptr          ? int32_t(first->GetHeight())
                                                          : 0;
    const int32_t needed = std::max<int32_t>(
        int32_t(m_List->GetEntryCount()) * rowHeight + UNIT_LIST_BOTTOM_MARGIN, m_List->GetHeight());
    m_Container->SetPositionAndSize(m_Container->GetWidth(), needed + m_HeightDifference, m_Container->GetX(),
                                    m_Container->GetY(), true);
}

CMainWndUnitListWnd* GetMainWndUnitListWnd()
{
    // Null while no such window exists; the pointer is borrowed and carries no reference.
    return g_UnitListWnd;
}
