/*
 * Fills one popup with either a player's message, whose speaker stands in a scene view, or a
 * notice with a picture, an optional checkbox and one or two buttons. SetMessageData picks the
 * form from the payload's dynamic type and keeps the payload, creating the controls first if
 * needed. A button click passes through HandleMessage to Answer, which gives the result to the
 * payload and hides the window. Hiding, releasing resources and taking a new message all run
 * ReleaseShown, so no speaker, scene unit or payload outlives its showing.
 */
#include "game/Screens/AIMessageWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/AIMessageWndMessageData.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/World/World.h"

#include <string>

namespace
{
// The first window constructed holds this until its own destructor clears it; a later window
// neither replaces it nor takes over afterwards.
CAIMessageWnd* g_AIMessageWnd = nullptr;

// A name's position is its control id: Initialize registers entry 0 under id 0 and so on, so the
// order must match the CONTROL_ constants that the rest of the class uses.
constexpr const char* AI_MESSAGE_CONTROL_NAMES[CAIMessageWnd::CONTROL_COUNT] = {
    "AI_Message_Title",          "AI_Message_Scene",    "AI_Message_Image",
    "AI_Message_Question_Text",  "AI_Message_Button",   "AI_Message_Checkbox_Title",
    "AI_Message_Checkbox",       "AI_Message_Button2",  "AI_Message_Button3",
};

constexpr const char* AI_MESSAGE_GENERAL_TABLE = "General";
// The scene view's render-target values, as the message box has them.
constexpr int32_t AI_MESSAGE_RENDER_TARGET_WIDTH = 1;
constexpr int32_t AI_MESSAGE_RENDER_TARGET_HEIGHT = 8;

const char* AIMessageGeneralText(const char* key)
{
    return classEditFieldWin::GetTableString(AI_MESSAGE_GENERAL_TABLE, key, 0, 0);
}
} // namespace

// Null while no window is registered, so callers have to check.
CAIMessageWnd* GetAIMessageWnd()
{
    return g_AIMessageWnd;
}

CAIMessageWnd::CAIMessageWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("AIMessageWnd");
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    // Virtual calls in a constructor stay in this class, so this runs the Hide below and with it
    // ReleaseShown; the members that one tests must already hold their empty values.
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_AIMessageWnd == nullptr) {
        g_AIMessageWnd = this;
    }
}

CAIMessageWnd::~CAIMessageWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_AIMessageWnd == this) {
        g_AIMessageWnd = nullptr;
    }
    // The scene view goes with the window tree; only the references here.
    m_SceneView = nullptr;
    // The flag is cleared while the reference is still held; after the Reset the unit can no
    // longer be reached from here.
    if (m_Speaker) {
        m_Speaker->SetScreenDisplayFlag(0);
    }
    m_Speaker.Reset();
    m_MessageData.Reset();
}

void CAIMessageWnd::Initialize()
{
    // Both PollResources and SetMessageData may get here first; the later call must not build the
    // controls a second time.
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(AI_MESSAGE_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, AI_MESSAGE_CONTROL_NAMES, CONTROL_COUNT);
    SetButtonText(CONTROL_DONE, AIMessageGeneralText("Done"));
    SetButtonText(CONTROL_YES, AIMessageGeneralText("Yes"));
    SetButtonText(CONTROL_NO, AIMessageGeneralText("No"));
    // Null when the layout lacks the control or gives it another type, which is why each later use
    // tests the pointer.
    m_SceneView = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_SCENE));
    if (m_SceneView != nullptr) {
        m_SceneView->SetOwner(this);
        m_SceneView->SetRenderTargetSize(AI_MESSAGE_RENDER_TARGET_WIDTH, AI_MESSAGE_RENDER_TARGET_HEIGHT);
        m_SceneView->Show();
        // One figure: the speaker alone, without its army's.
        m_SceneView->SetSingleFigure(true);
        // The stage's own hall behind every speaker, not the unit's card.
        m_SceneView->SetKeepBackground(true);
    }
    // The second argument of HideControl is the hidden state: true hides, false shows.
    HideControl(CONTROL_PICTURE, true, false);
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

void CAIMessageWnd::Hide(bool notifyParent)
{
    ReleaseShown();
    classEditFieldWin::Hide(notifyParent);
}

// With a layout present, PollResources is tried first and may initialize the window on the way;
// the base load is skipped only if that poll returns non-zero.
void CAIMessageWnd::LoadResources()
{
    if (!HasLayout() || PollResources() == 0) {
        classEditFieldWin::LoadResources();
    }
}

int CAIMessageWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

// A null payload leaves the current message standing. Nothing here makes the window itself
// visible.
void CAIMessageWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr) {
        return;
    }
    if (!IsInitialized()) {
        Initialize();
    }
    // The message showing gives way without an answer.
    ReleaseShown();
    if (const auto* message = dynamic_cast<const CAIMessageWndMessageData*>(data)) {
        ShowPlayerMessage(*message);
    } else if (const auto* notice = dynamic_cast<const CAIMessageWndMessageGenericData*>(data)) {
        ShowNotice(*notice);
    }
    // Stored after ReleaseShown, which empties this member. A payload of neither type changes no
    // control but is still kept, and gets its answer through OnResult.
    m_MessageData = data;
}

int CAIMessageWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Answer(RESULT_ACCEPT);
    return 1;
}

int CAIMessageWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Answer(RESULT_CANCEL);
    return 1;
}

// Gives the same result as OnAccept, so a payload can't tell Yes from Done.
int CAIMessageWnd::OnResult3(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Answer(RESULT_ACCEPT);
    return 1;
}

void CAIMessageWnd::Refresh()
{
    if (m_SceneView != nullptr) {
        m_SceneView->ApplyPostEffectSettings();
    }
}

void CAIMessageWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        SetFirstShowPending(0);
    }
}

void CAIMessageWnd::ReleaseResources()
{
    ReleaseShown();
    classEditFieldWin::ReleaseResources();
}

intptr_t CAIMessageWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits carry the control's id, the same number Initialize registered its name
    // under.
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        if (control == CONTROL_DONE) {
            OnAccept(this, 0, 0);
        } else if (control == CONTROL_YES) {
            OnResult3(this, 0, 0);
        } else if (control == CONTROL_NO) {
            OnCancel(this, 0, 0);
        } else if (control == CONTROL_CHECKBOX) {
            ToggleCheckbox();
        }
        PlayNamedSound(CLICK_SOUND);
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}

// Without a checkbox button the stored state stays as it is.
void CAIMessageWnd::ToggleCheckbox()
{
    if (dynamic_cast<PushButton*>(GetControl(CONTROL_CHECKBOX)) == nullptr) {
        return;
    }
    ShowCheckbox(m_CheckboxState != 0 ? 0 : 1);
}

void CAIMessageWnd::ShowPlayerMessage(const CAIMessageWndMessageData& payload)
{
    // The text is set before any check on the player, so it appears even when the index is
    // negative or the player is gone.
    SetFormattedText(CONTROL_TEXT, payload.GetText().c_str());
    if (payload.GetPlayerIndex() < 0) {
        return;
    }
    const CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(payload.GetPlayerIndex()) : nullptr;
    if (!IsLivingPlayer(player)) {
        EchoDebugMessage("WARNING: CAIMessageWnd: player %d of the message is gone; only its text is shown",
                         payload.GetPlayerIndex());
        // Still answerable: the one button, no scene, no title.
        SetStaticText(CONTROL_TITLE, "");
        HideControl(CONTROL_PICTURE, true, false);
        HideControl(CONTROL_SCENE, true, false);
        HideControl(CONTROL_CHECKBOX_TITLE, true, false);
        HideControl(CONTROL_CHECKBOX, true, false);
        HideControl(CONTROL_DONE, false, false);
        HideControl(CONTROL_YES, true, false);
        HideControl(CONTROL_NO, true, false);
        return;
    }
    const char* from = GetString("AMessageFrom", 0, 0);
    // A std::string can't be built from null, so a missing prefix becomes an empty one.
    std::string title = from != nullptr ? from : "";
    // The payload's own unit speaks if it has one, and the title ends in its name; otherwise the
    // player's sovereign speaks under the faction's short name.
    if (CUnit* unit = payload.GetUnit()) {
        m_Speaker = unit;
        title += " " + unit->GetName();
    } else {
        m_Speaker.Attach(player->GetSovereign());
        title += " " + player->GetFactionShortName();
    }
    // The sovereign may be null. ReleaseShown takes the flag back.
    if (m_Speaker) {
        m_Speaker->SetScreenDisplayFlag(1);
    }
    SetStaticText(CONTROL_TITLE, title.c_str());
    HideControl(CONTROL_PICTURE, true, false);
    HideControl(CONTROL_SCENE, false, false);
    HideControl(CONTROL_CHECKBOX_TITLE, true, false);
    HideControl(CONTROL_CHECKBOX, true, false);
    if (m_SceneView != nullptr) {
        m_SceneView->SetCutSceneName(CUT_SCENE_NAME);
        m_SceneView->SetUnit(m_Speaker.Get());
        m_SceneView->SetAnimation(SPEAKER_ANIMATION_TYPE, -1);
        // Comes last, once the scene name, unit and animation are all set.
        m_SceneView->RefreshScene();
    }
    HideControl(CONTROL_DONE, false, false);
    HideControl(CONTROL_YES, true, false);
    HideControl(CONTROL_NO, true, false);
}

void CAIMessageWnd::ShowNotice(const CAIMessageWndMessageGenericData& payload)
{
    HideControl(CONTROL_PICTURE, false, false);
    HideControl(CONTROL_SCENE, true, false);
    SetFormattedText(CONTROL_TEXT, payload.GetMessageText().c_str());
    SetStaticText(CONTROL_TITLE, payload.GetTitle().c_str());
    const std::string picture = ResolveScreenPicture(CLASS_NAME, payload.GetPicture());
    SetPictureFrame(CONTROL_PICTURE, picture.c_str(), true);
    const bool withCheckbox = !payload.GetCheckboxText().empty();
    HideControl(CONTROL_CHECKBOX_TITLE, !withCheckbox, false);
    HideControl(CONTROL_CHECKBOX, !withCheckbox, false);
    if (withCheckbox) {
        SetStaticText(CONTROL_CHECKBOX_TITLE, payload.GetCheckboxText().c_str());
        ShowCheckbox(payload.GetCheckboxState());
    }
    // A tutorial page or a non-zero wait flag swaps Done for Yes and No. With an empty page and a
    // flag of 0, Done alone shows.
    const bool twoButtons = !payload.GetTutorialPage().empty() || payload.GetWaitForResult() != 0;
    HideControl(CONTROL_DONE, twoButtons, false);
    HideControl(CONTROL_YES, !twoButtons, false);
    HideControl(CONTROL_NO, !twoButtons, false);
    if (!payload.GetTutorialPage().empty()) {
        SetButtonText(CONTROL_NO, AIMessageGeneralText("SkipVideo"));
        SetButtonText(CONTROL_YES, AIMessageGeneralText("WatchVideo"));
    } else if (twoButtons) {
        // An earlier tutorial notice may have left the video labels on these buttons, so the plain
        // ones are set again.
        SetButtonText(CONTROL_YES, AIMessageGeneralText("Yes"));
        SetButtonText(CONTROL_NO, AIMessageGeneralText("No"));
    }
}

// The local reference keeps the payload alive through its callback. With the member already empty,
// a second click finds nothing to answer and just hides the window.
void CAIMessageWnd::Answer(int32_t result)
{
    // Taken off the window first: an answer may queue the next popup.
    SmartPtr<CMessageData> answered = m_MessageData;
    m_MessageData.Reset();
    if (answered) {
        // Only notices receive the checkbox state along with the result.
        if (auto* notice = dynamic_cast<CAIMessageWndMessageGenericData*>(answered.Get())) {
            notice->OnResultWithCheckbox(nullptr, m_CheckboxState, result);
        } else {
            answered->OnResult(nullptr, result);
        }
    }
    Hide(true);
}

// May run repeatedly or with nothing shown, since each step tests its pointer or resets an empty
// reference.
void CAIMessageWnd::ReleaseShown()
{
    // The flag never outlives the showing: the unit's own figures on the
    // map read it too.
    if (m_Speaker) {
        m_Speaker->SetScreenDisplayFlag(0);
    }
    // A notice puts no unit in the scene, so there is then nothing to reset. The scene lets go of
    // the unit before the speaker reference is dropped.
    if (m_SceneView != nullptr && m_SceneView->GetUnit() != nullptr) {
        m_SceneView->ResetScene();
        m_SceneView->SetUnit(nullptr);
    }
    m_Speaker.Reset();
    m_MessageData.Reset();
}

void CAIMessageWnd::ShowCheckbox(int32_t state)
{
    // Any non-zero state counts as checked: 5 is stored as 1, and the next toggle makes it 0. It
    // is stored before the button is looked up, so it holds even without one.
    m_CheckboxState = state != 0 ? 1 : 0;
    auto* box = dynamic_cast<PushButton*>(GetControl(CONTROL_CHECKBOX));
    if (box == nullptr) {
        return;
    }
    box->EnableHoverImage(false);
    box->SetChecked(m_CheckboxState != 0);
    box->SetHighlighted(m_CheckboxState != 0);
}
