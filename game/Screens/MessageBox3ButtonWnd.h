#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CMessageBoxData;
class CMessageData;

// The three-button box (popup kind 62, "MessageBox3ButtonWnd"): a title, the
// message, a picture or medallion, an optional checkbox and three buttons.
// Style 4 shows Cancel, Forfeit and Leave (Cancel reports nothing, the
// others Forfeit (5) and Leave (6)); style 5 the record's three texts and
// tooltips (Custom1 to Custom3). Only the buttons answer: Enter, Esc, Y and
// N do nothing, so a choice this heavy is never made by a stray key, and
// automatic turns give no answer either: the popup manager keeps the box
// queued while they run. A showing is answered at most once.
// Made hidden under the root window by the shell and registered as the
// kind's window.
//
// Ownership: holds the record it shows (one reference, the edit-field
// window's message data) until the next record or ReleaseResources.
//
// Threads: main thread.
class CMessageBox3ButtonWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_MEDALLION = 1;
    static constexpr uint32_t CONTROL_PICTURE = 2;
    static constexpr uint32_t CONTROL_MESSAGE = 3;
    static constexpr uint32_t CONTROL_CHECKBOX = 4;
    static constexpr uint32_t CONTROL_CHECKBOX_TITLE = 5;
    static constexpr uint32_t CONTROL_BUTTON_1 = 6;
    static constexpr uint32_t CONTROL_BUTTON_2 = 7;
    static constexpr uint32_t CONTROL_BUTTON_3 = 8;
    static constexpr uint32_t CONTROL_HELP = 9;

    // Starts loading its layout at once.
    explicit CMessageBox3ButtonWnd(MWin* parent);
    ~CMessageBox3ButtonWnd() override;

    void Initialize() override;
    // The controls are made the first time the popup manager asks, once
    // the layout is there.
    int PollResources() override;
    // Plays the record's show sound once and centres the map on the
    // record's tile.
    void Show() override;
    // A CMessageBoxData's buttons, checkbox, texts and picture; a null
    // record is ignored, any other shows without buttons of its own. A
    // style other than 4 or 5 keeps the buttons the previous record left.
    void SetMessageData(CMessageData* data) override;
    // The keys: nothing, the box stays open.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    int OnResult3(MWin* sender, int32_t command, int32_t phase) override;
    int OnResult4(MWin* sender, int32_t command, int32_t phase) override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // button: 1 to 3, left to right. Reports the style's result for it (none
    // for style 4's Cancel; none once this showing was answered), telling
    // the answer hook first, and hides the box.
    void PressButton(int32_t button);
    void ToggleCheckbox();
    int32_t GetCheckboxState() const { return m_CheckboxState; }

private:
    void ShowButtons(const CMessageBoxData* box);

    int32_t m_CheckboxState = 0;
    bool m_Answered = false;          // this showing was answered or closed
    std::string m_PendingShowSound;   // played by the next Show
};

// The one three-button box; null before the shell made it and once it is
// deleted.
CMessageBox3ButtonWnd* GetMessageBox3ButtonWnd();
