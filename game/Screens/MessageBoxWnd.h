#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CMessageBoxData;
class CMessageData;

// The shared message box (popup kind 61, "MessageBoxWnd"): a title, the
// message, a picture, an optional checkbox and one or two buttons. Made
// hidden under the root window by the shell's initialisation and registered
// as the kind's window. A CMessageBoxData's style chooses the buttons (OK,
// Yes/No, Accept/Cancel, two texts of its own) and the answer goes to its
// OnMessageBoxResult; any other record is shown as an OK box and answered
// through OnResult. A showing is answered at most once: a second button,
// key or hide reports nothing. The next queued box then shows in the same
// window, or the window hides and the popup ends. While automatic turns run
// a box gives its record's safe answer (GetAutoTurnResult) as it shows.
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
    static constexpr uint32_t CONTROL_CHECKBOX = 6;
    static constexpr uint32_t CONTROL_CHECKBOX_TITLE = 7;
    static constexpr uint32_t CONTROL_MEDALLION = 8;
    static constexpr uint32_t CONTROL_HELP = 9;

    // The answers of a plain OK box (MessageBoxResult values).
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
    // Plays the record's show sound once; while auto-turn runs the box
    // gives the record's safe answer as it shows (a plain record OK; a
    // record without one waits in the popup queue while they run).
    void Show() override;
    void Hide(bool notifyParent = false) override;
    // Buttons, checkbox, title, text and picture of the data; a null one is
    // ignored. A style this window does not handle keeps the buttons the
    // previous record left.
    void SetMessageData(CMessageData* data) override;
    // Enter and the second button: OK, Yes, Accept or the second text.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    // Esc and the first button: Cancel, No, Cancel or the first text.
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    // The keys Y and N answer a Yes/No box and are ignored by the others:
    // hiding a box without an answer would leave its requester waiting.
    int OnResult3(MWin* sender, int32_t command, int32_t phase) override;
    int OnResult4(MWin* sender, int32_t command, int32_t phase) override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    void ToggleCheckbox();
    int32_t GetCheckboxState() const { return m_CheckboxState; }

private:
    void ShowButtons(int32_t style, const CMessageBoxData* box);
    // accept: the Enter side of the button pair. Reports the style's result
    // (none for a style this window does not handle), then moves on.
    void Answer(bool accept);
    void AnswerForAutomaticTurns();
    // Reports the result (-1: none) unless this showing was answered, tells
    // the answer hook first, then opens the next box or hides.
    void Finish(int32_t result);

    int32_t m_CheckboxState = 0;
    bool m_Answered = false;          // this showing has had its answer
    std::string m_PendingShowSound;   // played by the next Show
};

// The one box; null before the shell made it and once it is deleted.
CMessageBoxWnd* GetMessageBoxWnd();
