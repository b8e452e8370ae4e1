#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>

// The social sign-in popup (popup kind 83, "FacebookPopupWnd"): shown while
// the player signs in in the web browser, with a Cancel button; a sign-in
// that ran out of time leaves it open with the time-out text. Made hidden
// by the shell and registered as the kind's window.
//
// Closing it (Dismiss, Cancel) shows the waiting window again: the post
// window that started the sign-in, which then uploads or shows its error.
//
// Threads: main thread.
class FacebookPopupWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_BUTTON = 1;

    // Registers as the popup kind's window.
    explicit FacebookPopupWnd(MWin* parent);
    ~FacebookPopupWnd() override;

    // Its own set-up first, once, then the base's.
    void Initialize() override;
    // The controls are made once the layout is there.
    int PollResources() override;
    // Only once the controls are made and while a window waits on it; the
    // title goes back to "Title".
    void Show() override;
    // Its keys (Enter, Escape) do what Cancel does: the popup has no other answer.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    // Cancel dismisses; no message counts as handled.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    virtual void SetUpControls();

    // Hides the popup, then shows the waiting window once and forgets it.
    void Dismiss();
    void ShowTimeout();
    // Not owned: a window deleted meanwhile is simply not shown.
    void SetWaitingWindow(MWin* window) { m_WaitingWindow.Reset(window); }
    MWin* GetWaitingWindow() const { return m_WaitingWindow.Get(); }

private:
    CMWinHandle m_WaitingWindow;
};

// The one popup; null before the shell made it and once it is deleted.
FacebookPopupWnd* GetFacebookPopupWnd();
