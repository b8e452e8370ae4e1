#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CMessageData;
class CUnit;
class CUnitSceneViewWindow;

// The computer-player message window (popup kind 35, "AIMessageWnd"): one
// box that tells the local player something, with one, two or no choices.
// A computer player's message (CAIMessageWndMessageData) shows its text and
// the speaking unit, or the sender's sovereign, animated in a small 3D
// scene under the title "A message from <name>"; a notice
// (CAIMessageWndMessageGenericData and its kinds) shows a title, a picture
// and a text, optionally a checkbox, and Done, Yes/No or Watch/Skip.
// Every button answers the payload (Done and Yes/Watch 2, No/Skip 0) and
// closes the window; a new payload replaces the old one without an answer.
//
// The speaker's figure is drawn without its mount and held weapons while
// shown (CUnit::SetScreenDisplayFlag, a display-only flag: nothing of the
// game's state changes, nothing is saved).
//
// Made hidden by the shell's window factory, registered as the kind's
// window and kept in the program-wide GetAIMessageWnd.
//
// Ownership: the payload and the speaker are held with one reference each
// while shown; the scene view is a control (the window tree deletes it).
//
// Threads: game thread.
class CAIMessageWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_PICTURE = 1;
    static constexpr uint32_t CONTROL_SCENE = 2;
    static constexpr uint32_t CONTROL_TEXT = 3;
    static constexpr uint32_t CONTROL_DONE = 4;
    static constexpr uint32_t CONTROL_CHECKBOX_TITLE = 5;
    static constexpr uint32_t CONTROL_CHECKBOX = 6;
    static constexpr uint32_t CONTROL_YES = 7;
    static constexpr uint32_t CONTROL_NO = 8;
    static constexpr uint32_t CONTROL_COUNT = 9;
    static constexpr const char* CLASS_NAME = "CAIMessageWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\AIMessageWnd.zudedo";
    static constexpr const char* STRING_TABLE = "AIMessageWnd";
    static constexpr const char* CUT_SCENE_NAME = "ConversationPopupScene";
    static constexpr const char* CLICK_SOUND = "Click_Button1_1";
    // The speaker's animation: talking, any of its kind.
    static constexpr int32_t SPEAKER_ANIMATION_TYPE = 51;
    // The answers reported to the payload.
    static constexpr int32_t RESULT_ACCEPT = 2;
    static constexpr int32_t RESULT_CANCEL = 0;

    // Hidden, a child of the parent; registers as the kind's window and the
    // global.
    explicit CAIMessageWnd(MWin* parent);
    // Unregisters, clears the global when it is this window, releases the
    // speaker and the payload.
    ~CAIMessageWnd() override;

    // Once: the controls from the layout, the button captions of "General",
    // the scene view set up (owner, render target, shown), the picture
    // hidden, the popup key map; then the base.
    void Initialize() override;
    // The speaker's display flag cleared, speaker and payload released, the
    // scene emptied; then the base.
    void Hide(bool notifyParent = false) override;
    // The base's loading while the layout or its textures are still out.
    void LoadResources() override;
    int PollResources() override;
    // Nothing for null. Initialises when needed, lets go of the previous
    // payload without answering it, then shows the new one by its class; a
    // payload of another class changes no control but is kept and answered.
    void SetMessageData(CMessageData* data) override;
    // Done and Yes/Watch answer 2, No/Skip 0; each hides the window.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    int OnResult3(MWin* sender, int32_t command, int32_t phase) override;
    // The shell's post effects applied again to the scene view.
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    // Button clicks (0x8020) by control, each with the click sound; mouse
    // moves and clicks swallowed; anything else in 0x8004..0x8020 passed on.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // The checkbox flips, and its button shows the new state; nothing without
    // a push button at control 6.
    virtual void ToggleCheckbox();

    // Borrowed; null while none.
    CMessageData* GetShownMessage() const { return m_MessageData.Get(); }
    CUnit* GetSpeaker() const { return m_Speaker.Get(); }
    int32_t GetCheckboxState() const { return m_CheckboxState; }
    // Borrowed; null before Initialize or with a layout without it.
    CUnitSceneViewWindow* GetSceneView() const { return m_SceneView; }

private:
    // Shows a computer player's message (SetMessageData step 2).
    void ShowPlayerMessage(const class CAIMessageWndMessageData& payload);
    // Shows a notice (step 3).
    void ShowNotice(const class CAIMessageWndMessageGenericData& payload);
    // The payload answered with the result and released, then hidden.
    void Answer(int32_t result);
    // The speaker's display flag cleared, speaker and payload released, the
    // scene emptied.
    void ReleaseShown();
    void ShowCheckbox(int32_t state);

    SmartPtr<CUnit> m_Speaker;
    SmartPtr<CMessageData> m_MessageData;
    CUnitSceneViewWindow* m_SceneView = nullptr;   // control 2; borrowed from the window tree
    int32_t m_CheckboxState = 0;
};

// The registered window, or null.
CAIMessageWnd* GetAIMessageWnd();
