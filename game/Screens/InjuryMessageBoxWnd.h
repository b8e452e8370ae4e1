#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstddef>
#include <cstdint>

class CMessageData;

// The injury report (popup kind 64, "InjuryMessageBoxWnd"): the unit's
// portrait in a medallion, the report's title and message and, when an
// injury was inflicted, the injury's icon and name with its description as
// the icon's tooltip. Shown with a CInjuryMessageBoxData; its one button
// closes it and Esc and Enter do nothing, so a report is not waved away
// unread. Made hidden under the root window by the shell's initialisation
// and registered as the kind's window; its layout loads when the popup
// manager first needs it.
//
// Ownership: the record shown, one reference until the button answers or
// the window hides.
//
// Threads: main thread.
class CInjuryMessageBoxWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_MEDALLION = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_MESSAGE = 2;
    static constexpr uint32_t CONTROL_DONE = 3;
    static constexpr uint32_t CONTROL_INJURY_BACK = 4;
    static constexpr uint32_t CONTROL_INJURY_NAME = 5;
    static constexpr uint32_t CONTROL_INJURY_ICON = 6;

    // The longest injury tooltip, in bytes.
    static constexpr size_t TOOLTIP_MAX = 255;

    explicit CInjuryMessageBoxWnd(MWin* parent);
    ~CInjuryMessageBoxWnd() override;

    // Once: the controls from the layout and the button's text.
    void Initialize() override;
    // The controls are made the first time the popup manager asks, once
    // the layout is there.
    int PollResources() override;
    // Lets the record go: a report hidden unanswered (automatic turns) is
    // not answered later.
    void Hide(bool notifyParent = false) override;
    // A CInjuryMessageBoxData's unit, texts and injury; anything else (or
    // null) is ignored with a warning.
    void SetMessageData(CMessageData* data) override;
    // Esc, Enter, Y and N: nothing.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    int OnResult3(MWin* sender, int32_t command, int32_t phase) override;
    int OnResult4(MWin* sender, int32_t command, int32_t phase) override;
    void ReleaseResources() override;
    // The button closes the box; mouse moves, clicks and button presses
    // are taken, anything else is left to the caller.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The button's action: the answer OK reported once per showing (to the
    // answer hook; the report asks nothing), then the box hides.
    void Close();

private:
    void ShowPortrait(int32_t unitId);
    void ShowInjury(int32_t injuryId);
};

// The one box; null before the shell made it and once it is deleted.
CInjuryMessageBoxWnd* GetInjuryMessageBoxWnd();
