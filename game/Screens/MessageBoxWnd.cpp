/*
 * Shows a record in the box window and carries one answer back to it. SetMessageData stores the
 * record, marks it unanswered and fills the controls; Show then plays the pending sound, moves the
 * map and, during automatic turns, may answer by itself. SetMessageData therefore has to come
 * before Show. Buttons and keys go through Answer, which turns the style into a result, and
 * automatic turns bring their own; both end in Finish, which reports and then moves to the next
 * queued box or hides the window.
 */
#include "game/Screens/MessageBoxWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupEvents.h"
#include "game/PopupWindows.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/MessageBoxControls.h"
#include "game/Screens/MessageBoxData.h"
#include "game/platform/SoundSystem.h"
#include "game/World/World.h"

namespace
{
constexpr const char* CLASS_NAME = "CMessageBoxWnd";
constexpr int32_t POPUP_KIND = 61;
constexpr uint32_t PICTURE_LAYERS = 2;
// Filled by position, so the order must follow the fields of SMessageBoxControls: picture,
// medallion, help, checkbox, checkbox title. All are uint32_t, so two swapped entries would still
// compile and the shared helpers would act on the wrong controls.
constexpr SMessageBoxControls MESSAGE_BOX_CONTROLS = {
    CMessageBoxWnd::CONTROL_PICTURE, CMessageBoxWnd::CONTROL_MEDALLION, CMessageBoxWnd::CONTROL_HELP,
    CMessageBoxWnd::CONTROL_CHECKBOX, CMessageBoxWnd::CONTROL_CHECKBOX_TITLE};

// The result of the box's Enter side (accept) or Esc side for a style; -1
// for a style this window does not answer.
int32_t MessageBoxStyleResult(int32_t style, bool accept)
{
    switch (style) {
    case MESSAGE_BOX_STYLE_OK:
        // Unlike the name box, a notice closed with Esc does report: Cancel (3), although it shows
        // no cancel button.
        return accept ? MESSAGE_BOX_RESULT_OK : MESSAGE_BOX_RESULT_CANCEL;
    case MESSAGE_BOX_STYLE_YES_NO:
        return accept ? MESSAGE_BOX_RESULT_YES : MESSAGE_BOX_RESULT_NO;
    case MESSAGE_BOX_STYLE_ACCEPT_CANCEL:
        return accept ? MESSAGE_BOX_RESULT_ACCEPT : MESSAGE_BOX_RESULT_CANCEL;
    case MESSAGE_BOX_STYLE_TWO_CUSTOM:
        // The first custom button sits on the Esc side: Esc gives Custom1 (7) and Enter gives
        // Custom2 (8).
        return accept ? MESSAGE_BOX_RESULT_CUSTOM2 : MESSAGE_BOX_RESULT_CUSTOM1;
    default:
        return -1;
    }
}
} // namespace

CMessageBoxWnd::CMessageBoxWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MessageBoxWnd");
    SetLayoutFile("screens/MessageBoxWnd.zudedo");
    LoadResources();
    RegisterPopupWindow(CLASS_NAME, this);
}

CMessageBoxWnd::~CMessageBoxWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
}

void CMessageBoxWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("MessageBox_Diologe_Back", CONTROL_BACK);
    SetControlName("MessageBox_Diologe_Picture", CONTROL_PICTURE);
    SetControlName("MessageBox_Diologe_Title", CONTROL_TITLE);
    SetControlName("MessageBox_Message_Title", CONTROL_MESSAGE);
    SetControlName("MessageBox_Cancel_Button", CONTROL_CANCEL);
    SetControlName("MessageBox_OK_Button", CONTROL_OK);
    SetControlName("MessageBox_Message_Checkbox", CONTROL_CHECKBOX);
    SetControlName("MessageBox_Checkbox_Title", CONTROL_CHECKBOX_TITLE);
    SetControlName("MessageBox_Diologe_Madallion", CONTROL_MEDALLION);
    SetControlName("MessageBox_Help_Button", CONTROL_HELP);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // Registered before the layout makes its controls, because the cast below expects the
    // medallion control to be a CMedallionBox.
    CMedallionBox::RegisterUserType();
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    SetButtonText(CONTROL_CANCEL, GetString("CancelBtn", 0, 0));
    SetButtonText(CONTROL_OK, GetString("OKBtn", 0, 0));
    SetMultilayerPictureFrameNumLayers(CONTROL_PICTURE, PICTURE_LAYERS);
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION))) {
        medallion->Initialize();
    }
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

int CMessageBoxWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CMessageBoxWnd::Show()
{
    classEditFieldWin::Show();
    // Kept from SetMessageData until the window is shown, then cleared: showing the same record
    // again stays silent.
    if (!m_PendingShowSound.empty()) {
        if (CSoundSystem* sound = GetSoundSystem()) {
            sound->Play(m_PendingShowSound.c_str(), 1, 1);
        }
        m_PendingShowSound.clear();
    }
    CentreMapOnMessageBoxTile(GetMessageData());
    const CWorld* world = GetWorld();
    // This comes last because the answer may hide the window or put the next record into it before
    // Show returns. A window still hidden after the base call is not answered.
    if (world != nullptr && world->IsAutoTurnEnabled() != 0 && !IsHidden(false)) {
        AnswerForAutomaticTurns();
    }
}

void CMessageBoxWnd::Hide(bool notifyParent)
{
    // The window can be hidden before its controls were made; there is then no picture to clear.
    if (IsInitialized()) {
        ClearMultilayerPictureFrameLayers(CONTROL_PICTURE);
    }
    classEditFieldWin::Hide(notifyParent);
}

void CMessageBoxWnd::SetMessageData(CMessageData* data)
{
    // Null leaves the current record in place; ReleaseResources is what drops it.
    if (data == nullptr) {
        return;
    }
    Initialize();
    StoreMessageData(data);
    // The window serves one record after another. Without this reset, Finish would take the next
    // box for answered and skip its report.
    m_Answered = false;
    // Null for a plain record, which is then shown as a notice: an OK button, no checkbox and no
    // sounds.
    const CMessageBoxData* box = dynamic_cast<const CMessageBoxData*>(data);
    // Assigned for plain records too, so that a sound left over from a record never shown is not
    // played with this one.
    m_PendingShowSound = box != nullptr ? box->GetShowSound() : std::string();
    PlayMessageBoxSoundCue(box);
    ShowButtons(box != nullptr ? box->GetStyle() : MESSAGE_BOX_STYLE_OK, box);
    m_CheckboxState = ShowMessageBoxCheckbox(*this, MESSAGE_BOX_CONTROLS, box);
    SetStaticText(CONTROL_TITLE, data->GetTitle().c_str());
    SetFormattedText(CONTROL_MESSAGE, data->GetMessageText().c_str());
    ShowMessageBoxPicture(*this, MESSAGE_BOX_CONTROLS, data, box);
}

int CMessageBoxWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Answer(true);
    return 1;
}

int CMessageBoxWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Answer(false);
    return 1;
}

int CMessageBoxWnd::OnResult3(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    const CMessageBoxData* box = dynamic_cast<const CMessageBoxData*>(GetMessageData());
    // Counts as Yes only in a Yes/No box that is on screen. For other styles, plain records or a
    // hidden window nothing is answered, and the return value is still 1.
    if (box != nullptr && box->GetStyle() == MESSAGE_BOX_STYLE_YES_NO && !IsHidden(false)) {
        Answer(true);
    }
    return 1;
}

int CMessageBoxWnd::OnResult4(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    const CMessageBoxData* box = dynamic_cast<const CMessageBoxData*>(GetMessageData());
    // The same conditions as in OnResult3, with No as the answer.
    if (box != nullptr && box->GetStyle() == MESSAGE_BOX_STYLE_YES_NO && !IsHidden(false)) {
        Answer(false);
    }
    return 1;
}

void CMessageBoxWnd::ReleaseResources()
{
    // The record is let go without an answer, and its pending sound goes with it.
    StoreMessageData(nullptr);
    m_PendingShowSound.clear();
    classEditFieldWin::ReleaseResources();
}

void CMessageBoxWnd::ToggleCheckbox()
{
    // Only the window's copy changes; the record learns the state as an argument when the answer
    // is reported.
    m_CheckboxState = m_CheckboxState != 0 ? 0 : 1;
    SetMessageBoxCheckboxLook(*this, MESSAGE_BOX_CONTROLS, m_CheckboxState);
}

void CMessageBoxWnd::ShowButtons(int32_t style, const CMessageBoxData* box)
{
    // A null cancelText hides the first button. acceptText needs no such test below, since the one
    // case that leaves it null returns early.
    const char* cancelText = nullptr;
    const char* acceptText = nullptr;
    switch (style) {
    case MESSAGE_BOX_STYLE_OK:
        acceptText = GetString("OKBtn", 0, 0);
        break;
    case MESSAGE_BOX_STYLE_YES_NO:
        cancelText = GetString("NoBtn", 0, 0);
        acceptText = GetString("YesBtn", 0, 0);
        break;
    case MESSAGE_BOX_STYLE_ACCEPT_CANCEL:
        cancelText = GetString("CancelBtn", 0, 0);
        acceptText = GetString("AcceptBtn", 0, 0);
        break;
    case MESSAGE_BOX_STYLE_TWO_CUSTOM:
        // box is not null here: a plain record is passed in with style 0, so style 3 can only come
        // from a box record. The pointers are borrowed from the strings of the record, which the
        // window holds.
        cancelText = box->GetButton1Text().c_str();
        acceptText = box->GetButton2Text().c_str();
        break;
    default:
        EchoDebugMessage("WARNING: CMessageBoxWnd: style %d has no buttons here, the last ones stay", style);
        return;
    }
    if (cancelText != nullptr) {
        SetButtonText(CONTROL_CANCEL, cancelText);
    }
    HideControl(CONTROL_CANCEL, cancelText == nullptr, false);
    SetButtonText(CONTROL_OK, acceptText);
    HideControl(CONTROL_OK, false, false);
}

void CMessageBoxWnd::Answer(bool accept)
{
    const CMessageData* data = GetMessageData();
    const auto* box = dynamic_cast<const CMessageBoxData*>(data);
    if (box != nullptr) {
        // For a style without an entry in the table this passes -1, which closes the box without a
        // report.
        Finish(MessageBoxStyleResult(box->GetStyle(), accept));
    } else {
        Finish(accept ? RESULT_OK : RESULT_CANCEL);
    }
}

void CMessageBoxWnd::AnswerForAutomaticTurns()
{
    const auto* box = dynamic_cast<const CMessageBoxData*>(GetMessageData());
    // A plain record is a notice.
    const int32_t result = box != nullptr ? box->GetAutoTurnResult() : RESULT_OK;
    // A Yes/No box gives 2 here and is finished as No. A three-button style gives -1, so the box
    // stays open for the player.
    if (result >= 0) {
        Finish(result);
    }
}

void CMessageBoxWnd::Finish(int32_t result)
{
    CMessageData* data = GetMessageData();
    // Only the report depends on this test. The step to the next box further down runs even
    // without a record or after an earlier answer.
    if (data != nullptr && !m_Answered) {
        // Marked first: a second button, key or hide of this showing finds
        // it answered, even one the answer itself sets off.
        m_Answered = true;
        // The requester may queue the next box from its answer.
        SmartPtr<CMessageData> hold(data);
        // A negative result still marks the record as answered, but nobody is told.
        if (result >= 0) {
            // The answer hook hears first, then the record. Box records get the checkbox state and
            // a null text, as there is no entry; plain records get this window and the result.
            NotifyMessageBoxAnswer(data, result, m_CheckboxState, nullptr);
            if (CMessageBoxData* box = dynamic_cast<CMessageBoxData*>(data)) {
                box->OnMessageBoxResult(nullptr, m_CheckboxState, result);
            } else {
                data->OnResult(this, result);
            }
        }
    }
    // The next box of the queue opens in this window at once; without one
    // the window hides and the popup ends with the next update.
    COrvanePopupManager* manager = GetOrvanePopupManager();
    // A return of 0 means that no further box of this kind took over. Otherwise the window already
    // shows the next record, and hiding it would take that box away unseen.
    if (manager == nullptr || manager->AdvanceSameKind(POPUP_KIND) == 0) {
        Hide(true);
    }
}

intptr_t CMessageBoxWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_BUTTON_CLICKED) {
        const uint32_t control = message & 0xFFFF;
        if (control == CONTROL_CANCEL) {
            OnCancel(this, 0, 0);
        } else if (control == CONTROL_OK) {
            OnAccept(this, 0, 0);
        } else if (control == CONTROL_CHECKBOX) {
            // The one click handled here that does not finish the box.
            ToggleCheckbox();
        }
        // Clicks on other controls end here too and do not reach the base class.
        return 1;
    }
    if (code == EntryField::MSG_ENTER) {
        OnAccept(this, 0, 0);
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

CMessageBoxWnd* GetMessageBoxWnd()
{
    // Null when no window is registered under the name.
    return dynamic_cast<CMessageBoxWnd*>(FindPopupWindow(CLASS_NAME));
}
