#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CMessageData;

// The shared message box (popup kind 61, "MessageBoxWnd"): a title, the
// message, a picture and an OK button. Made hidden under the root window by
// the shell's initialisation and registered as the kind's window. The
// answer goes to the message data (OnResult); the next queued box then
// shows in the same window, or the window hides and the popup ends.
//
// Threads: main thread.
class CMessageBoxWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_PICTURE = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;
    static constexpr uint32_t CONTROL_MESSAGE = 3;
    static constexpr uint32_t CONTROL_CANCEL = 4;
    static constexpr uint32_t CONTROL_OK = 5;

    // The answers reported to the message data.
    static constexpr int32_t RESULT_OK = 0;
    static constexpr int32_t RESULT_CANCEL = 3;

    // Starts loading its layout at once.
    explicit CMessageBoxWnd(MWin* parent);
    ~CMessageBoxWnd() override;

    // Once: the controls from the layout and the buttons' texts.
    void Initialize() override;
    // The controls are made the first time the popup manager asks, once
    // the layout is there.
    int PollResources() override;
    // While auto-turn runs the box answers OK as it shows.
    void Show() override;
    void Hide(bool notifyParent = false) override;
    // Title, text and picture of the data; a null one is ignored.
    void SetMessageData(CMessageData* data) override;
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    void Answer(int32_t result);
};

// The one box; null before the shell made it and once it is deleted.
CMessageBoxWnd* GetMessageBoxWnd();
