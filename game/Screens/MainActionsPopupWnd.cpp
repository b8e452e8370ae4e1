/*
 * Shows a short list of actions at a given screen point and passes the chosen row to whoever
 * opened the popup. SetMessageData stores the payload and its point, AddPopupAction and
 * AddHotkeyAction fill the list, and Refresh sizes the window from the rows. The payload has to be
 * set before AddPopupAction, because its hotkey mode picks the class of the row. A chosen row
 * comes back as a message to HandleMessage, which closes the popup and calls the payload's
 * OnActionChosen. A file-wide pointer names the one popup that is registered with the popup
 * manager.
 */
#include "game/Screens/MainActionsPopupWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/MainActionHotkeyEntryWnd.h"
#include "game/Screens/MainActionInfo.h"
#include "game/Screens/MainActionPopupEntryWnd.h"
#include "game/Screens/MainActionsContextWnd.h"
#include "game/Screens/TacticalWnd.h"

#include <algorithm>
#include <limits>
#include <new>

namespace
{
// The order matches CONTROL_BACK and CONTROL_LIST, since SetUpControls registers the names under
// their array index.
constexpr const char* POPUP_CONTROL_NAMES[CMainActionsPopupWnd::CONTROL_COUNT] = {
    "Main_Actions_Popup",
    "Main_Actions_Popup_List",
};
// The row layouts the popup makes its rows from.
constexpr const char* ROW_LAYOUTS[] = {
    "screens/MainActionItemPopupEntry.zudedo",
    "screens/MainActionHotkeyEntryWnd.zudedo",
};

// Borrowed, not owned: SetMainActionsPopup sets it and the popup's destructor clears it.
CMainActionsPopupWnd* g_MainActionsPopup = nullptr;

int16_t ClampToShort(int32_t value)
{
    // The payload keeps its point in 16 bits. A plain cast would wrap 40000 to -25536; the clamp
    // gives 32767.
    return int16_t(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}
} // namespace

// ---- The payload ----

CMainActionsPopupWndMessageData::CMainActionsPopupWndMessageData(int32_t x, int32_t y, int32_t anchorLeft,
                                                                 CMainActionsContextWnd* contextWnd)
    : m_X(ClampToShort(x)), m_Y(ClampToShort(y)), m_AnchorLeft(anchorLeft), m_HotkeyMode(0), m_ContextWnd(contextWnd)
{
}

// Hotkey mode 1 and a null grid send OnActionChosen to the battle screen and make AddPopupAction
// create hotkey rows.
CMainActionsPopupWndMessageData::CMainActionsPopupWndMessageData(int32_t x, int32_t y, CTacticalWnd* tacticalWnd,
                                                                 int32_t anchorLeft)
    : m_X(ClampToShort(x)), m_Y(ClampToShort(y)), m_AnchorLeft(anchorLeft), m_HotkeyMode(1), m_ContextWnd(nullptr),
      m_TacticalWnd(tacticalWnd)
{
}

void CMainActionsPopupWndMessageData::OnActionChosen(CMainActionEntryWnd* entry)
{
    // The grid takes precedence. Without one the battle screen is looked up, and when that is gone
    // too the choice is dropped.
    if (m_ContextWnd != nullptr) {
        m_ContextWnd->PerformAction(entry);
        return;
    }
    if (CTacticalWnd* screen = GetTacticalWnd()) {
        screen->OnActionChosen(entry, -1);
    }
}

CTacticalWnd* CMainActionsPopupWndMessageData::GetTacticalWnd() const
{
    // The handle yields a general window, so the cast turns a window of another class into null as
    // well.
    return dynamic_cast<CTacticalWnd*>(m_TacticalWnd.Get());
}

// ---- The popup ----

CMainActionsPopupWnd::CMainActionsPopupWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    if (FAILED(SetLayoutFile(LAYOUT))) {
        m_LayoutMissing = true;
        // Said once a run: the battle screen makes three of these.
        static bool s_Warned = false;   // main thread only
        if (!s_Warned) {
            s_Warned = true;
            EchoDebugMessage("WARNING: CMainActionsPopupWnd: the layout '%s' is not among the layouts; the popup "
                             "shows nothing",
                             LAYOUT);
        }
    }
    // Starts hidden, so a payload set before the first Show stores its point without a Refresh.
    Hide(false);
}

CMainActionsPopupWnd::~CMainActionsPopupWnd()
{
    // Other instances, such as the battle screen's own popups, leave the registration and the
    // global alone.
    if (g_MainActionsPopup == this) {
        UnregisterPopupWindow(CLASS_NAME, this);
        g_MainActionsPopup = nullptr;
    }
}

void CMainActionsPopupWnd::Initialize()
{
    // PollResources and SetMessageData both lead here, and the controls must not be made twice.
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
}

void CMainActionsPopupWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(POPUP_CONTROL_NAMES[index], index);
    }
    // SetMessageData can initialize the window before its layout has arrived, so the cache is
    // tried once here.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // Without a layout m_List stays null; the methods that use the list test for that.
    if (!HasLayout()) {
        m_LayoutMissing = true;
        return;
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        if (GetControl(index) == nullptr) {
            EchoDebugMessage("WARNING: CMainActionsPopupWnd: the layout has no control '%s'; the popup goes "
                             "without it",
                             POPUP_CONTROL_NAMES[index]);
        }
    }
    // The window takes the background's size first, because the chrome height below is measured
    // from the window's height.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    if (m_List != nullptr) {
        m_List->SetOwnsEntries(true);
        m_List->SetHoverTracking(true);
        m_List->SetForwardMouseLeave(true);
        // The same row may be chosen again after the popup reopens.
        m_List->SetSelectionFlags(CCustomListBox::SELECT_RESELECT);
        // What the window needs besides the list: a window 120 high with a list of 90 gives 30.
        // The floor of 0 covers a list taller than the window.
        m_ChromeHeight = std::max<int32_t>(0, int32_t(GetHeight()) - int32_t(m_List->GetHeight()));
    }
}

void CMainActionsPopupWnd::LoadResources()
{
    // AreResourcesReady answers 0 until this flag is set, so LoadResources has to run before it
    // can answer 1.
    if (!m_RowLayoutQueued) {
        for (const char* layout : ROW_LAYOUTS) {
            QueueExtraLayout(layout);
        }
        m_RowLayoutQueued = true;
    }
    classEditFieldWin::LoadResources();
    if (!HasLayout()) {
        m_LayoutMissing = true;
    }
}

int CMainActionsPopupWnd::PollResources()
{
    // Nothing will ever load: the popup stays empty rather than hold up the
    // screen that waits for it.
    if (m_LayoutMissing) {
        return 1;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

int CMainActionsPopupWnd::AreResourcesReady()
{
    if (!m_RowLayoutQueued) {
        return 0;
    }
    for (const char* layout : ROW_LAYOUTS) {
        if (!IsExtraLayoutReady(layout)) {
            return 0;
        }
    }
    return classEditFieldWin::AreResourcesReady();
}

void CMainActionsPopupWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    auto* payload = dynamic_cast<CMainActionsPopupWndMessageData*>(data);
    if (payload == nullptr) {
        return;
    }
    // The point is copied into members, so Refresh can still place the window after the payload
    // has been let go.
    m_X = payload->GetX();
    m_Y = payload->GetY();
    m_AnchorLeft = payload->GetAnchorLeft();
    StoreMessageData(payload);
    if (IsShown()) {
        Refresh();
    }
}

void CMainActionsPopupWnd::Refresh()
{
    int32_t listHeight = 0;
    if (m_List != nullptr) {
        // Laid out before the heights are read, and again at the end once the list has its final
        // size.
        m_List->LayoutRows();
        // Rows of one height: the shortest row times the rows.
        int32_t rowHeight = std::numeric_limits<int32_t>::max();
        const uint32_t rows = m_List->GetEntryCount();
        for (uint32_t index = 0; index < rows; ++index) {
            if (const CCustomListBoxEntry* row = m_List->GetEntry(index)) {
                rowHeight = std::min<int32_t>(rowHeight, row->GetHeight());
            }
        }
        // With no row found rowHeight is still the maximum, and multiplying it would overflow, so
        // such a list counts as 0 high. Five rows of 24 give 120.
        listHeight = rows != 0 && rowHeight != std::numeric_limits<int32_t>::max() ? rowHeight * int32_t(rows) : 0;
    }
    const int32_t width = GetWidth();
    // For a point at 500 and a width of 200 the window spans 500 to 700 with anchorLeft set and
    // 300 to 500 without.
    const int32_t left = m_AnchorLeft != 0 ? m_X : m_X - width;
    // With m_Y 100, a chrome of 30 and rows totalling 120, top is -50: the list shrinks to 70, top
    // becomes 0 and the window is 100 high, its bottom edge still at m_Y.
    int32_t top = m_Y - m_ChromeHeight - listHeight;
    // Never above the screen: the list gives up the rows that do not fit
    // and scrolls.
    if (top < 0) {
        // When m_Y is smaller than the chrome height the list gets 0, and the bottom edge then
        // lies below the point.
        listHeight = std::max<int32_t>(0, listHeight + top);
        top = 0;
    }
    const int32_t height = m_ChromeHeight + listHeight;
    SetRectAndRelayout(width, height, left, top);
    // Background and list are sized after the relayout, so the sizes given here are the final
    // ones.
    if (MWin* back = GetControl(CONTROL_BACK)) {
        back->SetSize(uint16_t(width), uint16_t(height));
    }
    if (m_List != nullptr) {
        m_List->SetSize(m_List->GetWidth(), uint16_t(listHeight));
        m_List->LayoutRows();
    }
}

void CMainActionsPopupWnd::OnFirstShow()
{
    // Clears the pending flag without running the base class's OnFirstShow.
    SetFirstShowPending(0);
}

void CMainActionsPopupWnd::ReleaseResources()
{
    ClearList();
    StoreMessageData(nullptr);
    classEditFieldWin::ReleaseResources();
}

void CMainActionsPopupWnd::Show()
{
    // Showing a popup that is already up places it again, as its rows may have changed meanwhile.
    if (IsShown()) {
        Refresh();
    } else {
        classEditFieldWin::Show();
    }
    MWin::BringToFront(true);
}

intptr_t CMainActionsPopupWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    switch (GetMWinCode(message)) {
    case CCustomListBox::MSG_ROW_SELECTED: {
        // Read before ClearSelection drops the selection. A row of another class gives null, and
        // the popup then closes without an action.
        auto* entry = m_List != nullptr ? dynamic_cast<CMainActionEntryWnd*>(m_List->GetSelectedEntry()) : nullptr;
        if (m_List != nullptr) {
            m_List->ClearSelection();
        }
        Hide(false);
        // Held across the choice: carrying it out may open the popup anew.
        SmartPtr<CMainActionsPopupWndMessageData> payload(GetPayload());
        // Let go before the callback: if the action opens the popup again with a new payload,
        // clearing it afterwards would wipe the new one.
        StoreMessageData(nullptr);
        if (entry != nullptr && payload) {
            payload->OnActionChosen(entry);
        }
        return 1;
    }
    case MWIN_LEFT_CLICK:
        Hide(false);
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

void CMainActionsPopupWnd::AddPopupAction(const SMainActionInfo& info)
{
    if (m_List == nullptr) {
        return;
    }
    const CMainActionsPopupWndMessageData* payload = GetPayload();
    CCustomListBoxEntry* row = nullptr;
    if (payload != nullptr && payload->GetHotkeyMode() != 0) {
        row = new (std::nothrow) CMainActionHotkeyEntryWnd(m_List, info);
    } else {
        row = new (std::nothrow) CMainActionPopupEntryWnd(m_List, info);
    }
    // The new gives null when memory runs out; the action is then left out of the list.
    if (row != nullptr) {
        m_List->AddEntry(row, 0, false);
    }
}

void CMainActionsPopupWnd::AddHotkeyAction(const SMainActionInfo& info, int32_t slot)
{
    if (m_List == nullptr) {
        return;
    }
    // A hotkey row whatever the payload's mode, unlike AddPopupAction.
    auto* row = new (std::nothrow) CMainActionHotkeyEntryWnd(m_List, info);
    if (row == nullptr) {
        return;
    }
    row->SetFavoriteSlot(slot);
    m_List->AddEntry(row, 0, false);
}

void CMainActionsPopupWnd::ClearList()
{
    if (m_List != nullptr) {
        // The list owns the rows, so a pointer from GetRow must not be kept across this call.
        m_List->RemoveAllEntries();
    }
}

int32_t CMainActionsPopupWnd::GetRowCount() const
{
    return m_List != nullptr ? int32_t(m_List->GetEntryCount()) : 0;
}

void CMainActionsPopupWnd::Close()
{
    // The payload is not told of the closing, so no action is carried out.
    Hide(false);
    StoreMessageData(nullptr);
}

bool CMainActionsPopupWnd::IsShown() const
{
    return !IsHidden(false);
}

CMainActionEntryWnd* CMainActionsPopupWnd::GetRow(uint32_t index) const
{
    return m_List != nullptr ? dynamic_cast<CMainActionEntryWnd*>(m_List->GetEntry(index)) : nullptr;
}

CMainActionsPopupWndMessageData* CMainActionsPopupWnd::GetPayload() const
{
    return dynamic_cast<CMainActionsPopupWndMessageData*>(GetMessageData());
}

CTacticalWnd* CMainActionsPopupWnd::GetTacticalWnd() const
{
    const CMainActionsPopupWndMessageData* payload = GetPayload();
    return payload != nullptr ? payload->GetTacticalWnd() : nullptr;
}

CMainActionsPopupWnd* GetMainActionsPopup()
{
    return g_MainActionsPopup;
}

void SetMainActionsPopup(CMainActionsPopupWnd* popup)
{
    // A different popup is unregistered before it is replaced; passing null unregisters the
    // current one and leaves the global null.
    if (g_MainActionsPopup != nullptr && g_MainActionsPopup != popup) {
        UnregisterPopupWindow(CMainActionsPopupWnd::CLASS_NAME, g_MainActionsPopup);
    }
    g_MainActionsPopup = popup;
    if (popup != nullptr) {
        RegisterPopupWindow(CMainActionsPopupWnd::CLASS_NAME, popup);
    }
}
