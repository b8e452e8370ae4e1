/*
 * Shows a waiting message over a pending sign-in and hands the screen back to the window that
 * started it. PollResources builds the controls once the layout is there, and Show does nothing
 * until then or without a waiting window. Enter, Escape and the button all end in Dismiss, which
 * uses up the waiting handle, so SetWaitingWindow must be called again before the next Show.
 */
#include "game/Screens/FacebookPopupWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/PopupWindows.h"

namespace
{
constexpr const char* SOCIAL_POPUP_CLASS_NAME = "FacebookPopupWnd";
} // namespace

FacebookPopupWnd::FacebookPopupWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("FacebookPopupWnd");
    SetLayoutFile("screens/FacebookPopupWnd.zudedo");
    RegisterPopupWindow(SOCIAL_POPUP_CLASS_NAME, this);
}

FacebookPopupWnd::~FacebookPopupWnd()
{
    // The window passes itself along with the name, just as it did when registering.
    UnregisterPopupWindow(SOCIAL_POPUP_CLASS_NAME, this);
}

void FacebookPopupWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // The controls are made and given their texts before the base's Initialize runs.
    SetUpControls();
    classEditFieldWin::Initialize();
}

int FacebookPopupWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void FacebookPopupWnd::SetUpControls()
{
    // Names are tied to their ids before the controls are created, because the texts below address
    // the controls by id.
    SetControlName("Facebook_Popup_Title", CONTROL_TITLE);
    SetControlName("Facebook_Popup_Button", CONTROL_BUTTON);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
    SetButtonText(CONTROL_BUTTON, GetString("Cancel", 0, 0));
    UseDefaultKeyMap(1);
}

void FacebookPopupWnd::Show()
{
    // Without a waiting window the sign-in it was queued for already ended
    // (a stored token answers within a frame or two): nothing to wait for.
    if (GetControl(CONTROL_BUTTON) == nullptr || m_WaitingWindow.Get() == nullptr) {
        return;
    }
    RefreshIfInitialized();
    SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
    classEditFieldWin::Show();
}

int FacebookPopupWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Dismiss();
    return 1;
}

int FacebookPopupWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Dismiss();
    return 1;
}

intptr_t FacebookPopupWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The low 16 bits of a button message hold the control's id, so both the code and the id must
    // match.
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED && (message & 0xFFFFu) == CONTROL_BUTTON) {
        Dismiss();
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void FacebookPopupWnd::Dismiss()
{
    Hide(true);
    MWin* waiting = m_WaitingWindow.Get();
    // The handle is emptied before the window is shown, so a Dismiss reached again from that Show
    // finds nothing to bring back. A second Dismiss merely hides the popup.
    m_WaitingWindow.Reset();
    if (waiting != nullptr) {
        waiting->BringToFront(true);
        waiting->Show();
    }
}

void FacebookPopupWnd::ShowTimeout()
{
    SetStaticText(CONTROL_TITLE, GetString("Timeout", 0, 0));
}

FacebookPopupWnd* GetFacebookPopupWnd()
{
    // The cast gives null both when nothing is registered and when the registered window is of
    // another type.
    return dynamic_cast<FacebookPopupWnd*>(FindPopupWindow(SOCIAL_POPUP_CLASS_NAME));
}
