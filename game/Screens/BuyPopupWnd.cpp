/*
 * Drives an amount dialog by comparing the spinner's number with m_CurrentValue, the amount the
 * payload has been told so far. SetMessageData has to come before Show, because it fills the
 * controls and supplies the anchor Show places the window by. Clicks, spinner messages, step
 * buttons and OK then all end in ReportSpinnerChange, which sends only the difference. Cancel
 * skips the spinner and sends back m_CurrentValue negated. Both endings drop the payload, and
 * without one later messages report nothing.
 */
#include "game/Screens/BuyPopupWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/ControlText.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/PopupWindows.h"
#include "game/Screens/BuyPopupWndMessageData.h"
#include "game/Shell/InterfaceSounds.h"

#include <algorithm>

namespace
{
CBuyPopupWnd* g_BuyPopupWnd = nullptr;

// Position is the control number: SetupControls files entry n as control n, so the order must
// follow the CONTROL_ constants in the header.
constexpr const char* BUY_POPUP_CONTROL_NAMES[CBuyPopupWnd::CONTROL_COUNT] = {
    "Buy_Popup_Back",           "Buy_Popup_Title",          "Buy_Popup_Buy_Button",
    "Buy_Popup_Cancel_Button",  "Buy_Popup_Value_Button_1", "Buy_Popup_Value_Button_2",
    "Buy_Popup_Value_Button_3", "Buy_Popup_Value_Button_4", "Buy_Popup_Title_Spinner",
    "Buy_Popup_Title_Spinner_Value2",
};

// x moved into 0 .. limit - size; a window wider than the screen goes to 0.
int32_t ClampBuyPopupSpan(int32_t position, int32_t size, int32_t limit)
{
    // The outer max is applied last, so the left or top edge wins. Position 700, size 200, limit
    // 800 gives 600; size 900 in 800 gives -100 and then 0.
    return std::max(0, std::min(position, limit - size));
}
} // namespace

CBuyPopupWnd* GetBuyPopupWnd()
{
    return g_BuyPopupWnd;
}

CBuyPopupWnd::CBuyPopupWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("BuyPopupWnd");
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    // The first window made keeps the global. The destructor compares before clearing, so deleting
    // a second window leaves the first one reachable.
    if (g_BuyPopupWnd == nullptr) {
        g_BuyPopupWnd = this;
    }
}

CBuyPopupWnd::~CBuyPopupWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_BuyPopupWnd == this) {
        g_BuyPopupWnd = nullptr;
    }
}

void CBuyPopupWnd::Initialize()
{
    // PollResources and SetMessageData can both get here; whichever comes first does the work.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

void CBuyPopupWnd::SetupControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(BUY_POPUP_CONTROL_NAMES[index], index);
    }
    // LoadResources may have loaded the layout already; this covers a SetMessageData that arrives
    // before it.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, BUY_POPUP_CONTROL_NAMES, CONTROL_COUNT);
    // Place works with this size, so it has to be set before the first Show.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetButtonText(CONTROL_OK, GetTableString("General", "Ok", 0, 0));
    SetButtonText(CONTROL_CANCEL, GetTableString("General", "Cancel", 0, 0));
    // Stays null when the control is absent or of another class; ReadSpinnerValue and ApplyStep
    // both allow for that.
    m_Spinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_SPINNER));
    if (m_Spinner != nullptr) {
        m_Spinner->Show();
        if (auto* field = dynamic_cast<EntryField*>(GetControl(CONTROL_SPINNER_VALUE))) {
            // The field shows the spinner's number; a typed number is read
            // back before each step.
            field->SetText("");
            m_Spinner->SetEntryWindow(field);
        }
    }
}

void CBuyPopupWnd::Show()
{
    // Without a payload there is no anchor, and the window keeps the position it had.
    if (m_Payload) {
        int32_t screenWidth = 800;
        int32_t screenHeight = 600;
        if (const CBasicGameShell* shell = GetBasicGameShell()) {
            screenWidth = shell->GetDisplayWidth();
            screenHeight = shell->GetDisplayHeight();
        }
        int32_t x = 0;
        int32_t y = 0;
        bool moved = false;
        Place(m_Payload->GetAnchor(), m_Payload->GetPlaceRight(), GetWidth(), GetHeight(), screenWidth, screenHeight, x,
              y, moved);
        if (moved) {
            EchoDebugMessage("%s", OFF_SCREEN_WARNING);
        }
        SetPosition(x, y);
    }
    // A false second argument shows the control, as with the step buttons in SetMessageData.
    HideControl(CONTROL_SPINNER, false, false);
    HideControl(CONTROL_SPINNER_VALUE, false, false);
    classEditFieldWin::Show();
}

void CBuyPopupWnd::LoadResources()
{
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    classEditFieldWin::LoadResources();
}

int CBuyPopupWnd::PollResources()
{
    // The base answers only once the controls are made.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CBuyPopupWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    // Reset before the class check, so null or foreign data leaves no payload, total or steps from
    // the previous opening.
    m_Payload = nullptr;
    m_CurrentValue = 0;
    m_Steps.clear();
    auto* payload = dynamic_cast<CBuyPopupWndMessageData*>(data);
    if (payload == nullptr) {
        return;
    }
    m_Payload = payload;
    const char* title = payload->GetTitle().empty() ? GetString("DefaultTitle", 0, 0) : payload->GetTitle().c_str();
    SetStaticText(CONTROL_TITLE, title);
    // The range goes in before the value, so that the initial value is held to this payload's
    // limits and not to the previous one's.
    SetSpinnerRange(CONTROL_SPINNER, payload->GetMinimum(), payload->GetMaximum(), 1, payload->GetSignedDisplay() != 0);
    SetSpinnerValue(CONTROL_SPINNER, payload->GetInitialValue());
    // The initial value counts as a change from 0: the caller's state then
    // matches the spinner from the first moment.
    m_CurrentValue = ReadSpinnerValue();
    // Sent directly because ReportSpinnerChange would stay silent for an initial value of 0. The
    // number is the one read back from the spinner: an initial 50 with a maximum of 30 is reported
    // as 30.
    payload->OnValueChanged(m_CurrentValue, 0);
    m_Steps = payload->GetSteps();
    for (uint32_t step = 0; step < STEP_BUTTON_COUNT; ++step) {
        const uint32_t control = CONTROL_STEP_FIRST + step;
        // Two steps show buttons 4 and 5 and hide 6 and 7; steps beyond the fourth get no button.
        if (step < m_Steps.size()) {
            char text[24];
            FormatIntoBuffer(SControlTextBuffer{text, int32_t(sizeof(text))}, "%ld", long(m_Steps[step]));
            SetButtonText(control, text);
            HideControl(control, false, false);
        } else {
            HideControl(control, true, false);
        }
    }
}

void CBuyPopupWnd::Refresh()
{
}

void CBuyPopupWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        classEditFieldWin::OnFirstShow();
    }
}

void CBuyPopupWnd::ReleaseResources()
{
    m_Payload = nullptr;
    classEditFieldWin::ReleaseResources();
}

int CBuyPopupWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Confirm();
    return 1;
}

int CBuyPopupWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Cancel();
    return 1;
}

intptr_t CBuyPopupWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    if (code < MWIN_LEFT_CLICK || code > CSpinner::MSG_CHANGED) {
        return 0;
    }
    switch (code) {
    case MWIN_LEFT_CLICK:
    case CSpinner::MSG_CHANGED:
        // A click that left the number alone costs nothing, since a difference of 0 is not
        // reported.
        if (m_Payload) {
            ReportSpinnerChange();
        }
        return 1;
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        // The low 16 bits of the message carry the control number.
        OnButton(message & 0xFFFFu);
        return 1;
    // Codes inside the range but not listed above are left unhandled too.
    default:
        return 0;
    }
}

void CBuyPopupWnd::OnButton(uint32_t index)
{
    if (index == CONTROL_OK) {
        PlayButtonClickSound();
        Confirm();
    } else if (index == CONTROL_CANCEL) {
        PlayButtonClickSound();
        Cancel();
    } else if (index >= CONTROL_STEP_FIRST && index < CONTROL_STEP_FIRST + STEP_BUTTON_COUNT) {
        PlayButtonClickSound();
        ApplyStep(index);
    }
}

void CBuyPopupWnd::Confirm()
{
    Hide(true);
    // Held here: the report may make the caller drop its own reference.
    SmartPtr<CBuyPopupWndMessageData> payload = m_Payload;
    if (payload) {
        // Picks up a number typed but not yet reported. It needs m_Payload, which is therefore
        // released only afterwards.
        ReportSpinnerChange();
    }
    m_Payload = nullptr;
}

void CBuyPopupWnd::Cancel()
{
    Hide(true);
    SmartPtr<CBuyPopupWndMessageData> payload = m_Payload;
    if (payload) {
        // Taken from the reported total, not the spinner, so an unreported typed number is not
        // subtracted. An initial 10 and a step of 5 make 15, and -15 goes out.
        const int32_t total = m_CurrentValue;
        m_CurrentValue = 0;
        // Sent even when the total is 0, so the payload still learns of the cancel.
        payload->OnValueChanged(-total, 1);
    }
    m_Payload = nullptr;
}

void CBuyPopupWnd::ApplyStep(uint32_t index)
{
    // Keeps the unsigned subtraction below from wrapping round to a huge step number.
    if (index < CONTROL_STEP_FIRST) {
        return;
    }
    const size_t step = index - CONTROL_STEP_FIRST;
    if (step < m_Steps.size() && m_Spinner != nullptr) {
        // The spinner clamps to its range.
        m_Spinner->SetValue(ReadSpinnerValue() + m_Steps[step]);
    }
    // Reports what the spinner really moved: at 95 with a maximum of 100, a step of 10 reports 5.
    if (m_Payload) {
        ReportSpinnerChange();
    }
}

void CBuyPopupWnd::Place(const platform::RECT* anchor, int32_t placeRight, int32_t width, int32_t height,
                         int32_t screenWidth, int32_t screenHeight, int32_t& x, int32_t& y, bool& moved)
{
    moved = false;
    if (anchor == nullptr) {
        x = 0;
        y = 0;
        return;
    }
    x = placeRight != 0 ? anchor->right : anchor->left - width;
    // Anchor top 100, bottom 140 and height 200 give 100 + 20 - 100 = 20.
    y = anchor->top + (anchor->bottom - anchor->top) / 2 - height / 2;
    // The whole window stays on the screen, not only its corner.
    const int32_t clampedX = ClampBuyPopupSpan(x, width, screenWidth);
    const int32_t clampedY = ClampBuyPopupSpan(y, height, screenHeight);
    // Compared before x and y are overwritten, as the wanted position is lost after that.
    moved = clampedX != x || clampedY != y;
    x = clampedX;
    y = clampedY;
}

void CBuyPopupWnd::ReportSpinnerChange()
{
    const int32_t value = ReadSpinnerValue();
    const int32_t change = value - m_CurrentValue;
    if (change == 0 || !m_Payload) {
        return;
    }
    // Stored before the call, so a report made from inside the callback finds no difference and
    // does not send the same change twice.
    m_CurrentValue = value;
    // A local reference keeps the payload alive if the callback makes this window drop its own.
    SmartPtr<CBuyPopupWndMessageData> payload = m_Payload;
    payload->OnValueChanged(change, 0);
}

int32_t CBuyPopupWnd::ReadSpinnerValue() const
{
    // Without a spinner the answer equals the reported total, so the difference is always 0.
    return m_Spinner != nullptr ? m_Spinner->GetValue() : m_CurrentValue;
}
