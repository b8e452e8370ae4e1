#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CMessageBoxNameData;
class CMessageData;

// The name box (popup kind 63, "MessageBoxNameWnd"): a title, the message,
// a text entry of at most 20 characters that starts with the record's name
// text, one or two buttons and, when the record asks, a button that draws a
// random name. Made hidden under the root window by the shell and
// registered as the kind's window. The answer goes to the record's
// OnResult with the typed text without its leading and trailing blanks:
// style 0 reports OK (0) on accept and nothing on cancel, style 1 Yes (1)
// or No (2), style 2 Accept (4) or Cancel (3); the window then lets the
// record go and hides. A name the record refuses (RefusesName; the base a
// blank one) keeps the box open on accept, with one warning and no report.
// Name boxes are never answered by automatic turns: the popup manager hides
// them.
//
// Ownership: holds the record it shows (one reference) until it answered.
//
// Threads: main thread.
class CMessageBoxNameWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_VALUE = 2;
    static constexpr uint32_t CONTROL_MESSAGE = 3;
    static constexpr uint32_t CONTROL_CANCEL = 4;
    static constexpr uint32_t CONTROL_OK = 5;
    static constexpr uint32_t CONTROL_RANDOM_NAME = 6;

    static constexpr int32_t MAX_NAME_LENGTH = 20;

    // Starts loading its layout at once.
    explicit CMessageBoxNameWnd(MWin* parent);
    ~CMessageBoxNameWnd() override;

    // Once: the controls from the layout, the buttons' texts, the entry's
    // limit.
    void Initialize() override;
    // The controls are made the first time the popup manager asks, once
    // the layout is there.
    int PollResources() override;
    // A CMessageBoxNameData: its buttons, texts and name; anything else
    // (null included) changes nothing. A style other than 0 to 2 keeps the
    // buttons the previous record left.
    void SetMessageData(CMessageData* data) override;
    // Enter and the second button.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    // Esc and the first button.
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    // The keys Y and N are letters of a name here: they answer nothing and
    // leave the box open.
    int OnResult3(MWin* sender, int32_t command, int32_t phase) override;
    int OnResult4(MWin* sender, int32_t command, int32_t phase) override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // A name from the ruleset "WorldNameRuleset" replaces the entry's text.
    void DrawRandomName();
    // Borrowed; null once answered.
    CMessageBoxNameData* GetRequest() const { return m_Request; }

private:
    void StoreRequest(CMessageBoxNameData* request);
    // accept: the Enter side. Reports the style's result (none for style 0's
    // cancel or a style this window does not handle), telling the answer
    // hook first, lets the record go and hides; a refused name on accept
    // leaves everything as it is.
    void Answer(bool accept);

    CMessageBoxNameData* m_Request = nullptr;   // one reference
};

// The one name box; null before the shell made it and once it is deleted.
CMessageBoxNameWnd* GetMessageBoxNameWnd();
