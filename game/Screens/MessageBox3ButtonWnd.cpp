/*
 * Shows a message record with three buttons, and reports the pressed button's result to the record
 * before hiding. A record enters through SetMessageData, which makes the controls if needed,
 * resets the state of the showing and fills the controls; Show then plays the pending sound and
 * centres the map. Clicks arrive in HandleMessage and go on to PressButton or ToggleCheckbox.
 * SetMessageData has to come before Show, since Show works from what it stored.
 */
#include "game/Screens/MessageBox3ButtonWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "game/PopupEvents.h"
#include "game/PopupWindows.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/MessageBoxControls.h"
#include "game/Screens/MessageBoxData.h"
#include "game/platform/SoundSystem.h"

namespace
{
// Key for registering, unregistering and finding the window; all three must use the same string.
constexpr const char* THREE_BUTTON_CLASS_NAME = "CMessageBox3ButtonWnd";
constexpr const char* THREE_BUTTON_GENERAL_TABLE = "General";
constexpr uint32_t THREE_BUTTON_PICTURE_LAYERS = 2;
// Filled by position, so the order here is that of the struct's members and not that of the
// control numbers.
constexpr SMessageBoxControls THREE_BUTTON_CONTROLS = {
    CMessageBox3ButtonWnd::CONTROL_PICTURE, CMessageBox3ButtonWnd::CONTROL_MEDALLION,
    CMessageBox3ButtonWnd::CONTROL_HELP, CMessageBox3ButtonWnd::CONTROL_CHECKBOX,
    CMessageBox3ButtonWnd::CONTROL_CHECKBOX_TITLE};
constexpr uint32_t THREE_BUTTON_CONTROLS_BY_NUMBER[3] = {
    CMessageBox3ButtonWnd::CONTROL_BUTTON_1, CMessageBox3ButtonWnd::CONTROL_BUTTON_2,
    CMessageBox3ButtonWnd::CONTROL_BUTTON_3};

// The result of button 1 to 3 for a style; -1 for none (style 4's Cancel,
// a style this window does not answer).
int32_t ThreeButtonStyleResult(int32_t style, int32_t button)
{
    // The table is indexed with button - 1, so button must be 1 to 3; PressButton checks that
    // first. Button 2 reads results[1], the Forfeit result, and button 1 reads -1, which
    // PressButton takes as nothing to report.
    if (style == MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE) {
        const int32_t results[3] = {-1, MESSAGE_BOX_RESULT_FORFEIT, MESSAGE_BOX_RESULT_LEAVE};
        return results[button - 1];
    }
    if (style == MESSAGE_BOX_STYLE_THREE_CUSTOM) {
        const int32_t results[3] = {MESSAGE_BOX_RESULT_CUSTOM1, MESSAGE_BOX_RESULT_CUSTOM2,
                                    MESSAGE_BOX_RESULT_CUSTOM3};
        return results[button - 1];
    }
    return -1;
}

const char* ThreeButtonGeneralText(const char* name)
{
    return classEditFieldWin::GetTableString(THREE_BUTTON_GENERAL_TABLE, name, 0, 0);
}
} // namespace

// The layout file is set before LoadResources, which needs to know what to load.
CMessageBox3ButtonWnd::CMessageBox3ButtonWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MessageBox3ButtonWnd");
    SetLayoutFile("screens/MessageBox3ButtonWnd.zudedo");
    LoadResources();
    RegisterPopupWindow(THREE_BUTTON_CLASS_NAME, this);
}

CMessageBox3ButtonWnd::~CMessageBox3ButtonWnd()
{
    // Without this the lookup by name could still hand out the deleted window.
    UnregisterPopupWindow(THREE_BUTTON_CLASS_NAME, this);
}

void CMessageBox3ButtonWnd::Initialize()
{
    // Both PollResources and SetMessageData call this, the latter for each record, so repeated
    // calls must do nothing.
    if (IsInitialized()) {
        return;
    }
    SetControlName("MessageBox_Diologe_Title", CONTROL_TITLE);
    SetControlName("MessageBox_Diologe_Madallion", CONTROL_MEDALLION);
    SetControlName("MessageBox_Diologe_Picture", CONTROL_PICTURE);
    SetControlName("MessageBox_Message_Title", CONTROL_MESSAGE);
    SetControlName("MessageBox_Message_Checkbox", CONTROL_CHECKBOX);
    SetControlName("MessageBox_Checkbox_Title", CONTROL_CHECKBOX_TITLE);
    SetControlName("MessageBox_Button_1", CONTROL_BUTTON_1);
    SetControlName("MessageBox_Button_2", CONTROL_BUTTON_2);
    SetControlName("MessageBox_Button_3", CONTROL_BUTTON_3);
    SetControlName("MessageBox_Help_Button", CONTROL_HELP);
    // PollResources comes here only with the layout present, but a record can arrive earlier; the
    // layout is then loaded here, because the controls are made from it below.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // The factory must know the medallion type before CreateControlsFromLayout meets it; otherwise
    // the cast below would find no CMedallionBox.
    CMedallionBox::RegisterUserType();
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    SetButtonText(CONTROL_BUTTON_1, ThreeButtonGeneralText("Cancel"));
    SetMultilayerPictureFrameNumLayers(CONTROL_PICTURE, THREE_BUTTON_PICTURE_LAYERS);
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION))) {
        medallion->Initialize();
    }
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

int CMessageBox3ButtonWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CMessageBox3ButtonWnd::Show()
{
    classEditFieldWin::Show();
    // Cleared once used, even when there is no sound system, so showing the same record again
    // stays silent.
    if (!m_PendingShowSound.empty()) {
        if (CSoundSystem* sound = GetSoundSystem()) {
            sound->Play(m_PendingShowSound.c_str(), 1, 1);
        }
        m_PendingShowSound.clear();
    }
    // No answer for automatic turns: none of three heavy choices is safe
    // (Leave quits a network game); the popup manager holds the box in the
    // queue while they run.
    CentreMapOnMessageBoxTile(GetMessageData());
}

void CMessageBox3ButtonWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr) {
        return;
    }
    // The setters below address controls, which exist only after this.
    Initialize();
    StoreMessageData(data);
    // The window is reused, so a new record must lift the mark left by the previous answer;
    // otherwise its buttons would only hide the box.
    m_Answered = false;
    // Null for a plain CMessageData. Title, message and picture still come from data then, while
    // the box-only parts fall back to their defaults.
    const CMessageBoxData* box = dynamic_cast<const CMessageBoxData*>(data);
    // Kept until Show, whereas the cue on the next line plays at once.
    m_PendingShowSound = box != nullptr ? box->GetShowSound() : std::string();
    PlayMessageBoxSoundCue(box);
    ShowButtons(box);
    // The starting state is kept here, changed by ToggleCheckbox and sent along with the answer.
    m_CheckboxState = ShowMessageBoxCheckbox(*this, THREE_BUTTON_CONTROLS, box);
    SetStaticText(CONTROL_TITLE, data->GetTitle().c_str());
    SetFormattedText(CONTROL_MESSAGE, data->GetMessageText().c_str());
    ShowMessageBoxPicture(*this, THREE_BUTTON_CONTROLS, data, box);
}

int CMessageBox3ButtonWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int CMessageBox3ButtonWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int CMessageBox3ButtonWnd::OnResult3(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int CMessageBox3ButtonWnd::OnResult4(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

void CMessageBox3ButtonWnd::ReleaseResources()
{
    // Drops the reference to the record; a press after this finds no record and only hides the
    // box.
    StoreMessageData(nullptr);
    m_PendingShowSound.clear();
    classEditFieldWin::ReleaseResources();
}

intptr_t CMessageBox3ButtonWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The message carries a code and, in its low 16 bits, the control number. Button 3 is control
    // 8, so 8 - 6 + 1 gives 3. Clicks on other controls, such as the help button, are consumed
    // without effect.
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        const uint32_t control = message & 0xFFFF;
        if (control == CONTROL_CHECKBOX) {
            ToggleCheckbox();
        } else if (control >= CONTROL_BUTTON_1 && control <= CONTROL_BUTTON_3) {
            PressButton(int32_t(control - CONTROL_BUTTON_1) + 1);
        }
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMessageBox3ButtonWnd::PressButton(int32_t button)
{
    // Keeps the index into the result tables within range, as this method is public.
    if (button < 1 || button > 3) {
        return;
    }
    CMessageData* data = GetMessageData();
    if (data != nullptr && !m_Answered) {
        // Marked first: a second press of this showing reports nothing.
        m_Answered = true;
        // The requester may queue the next box from its answer.
        SmartPtr<CMessageData> hold(data);
        if (auto* box = dynamic_cast<CMessageBoxData*>(data)) {
            const int32_t result = ThreeButtonStyleResult(box->GetStyle(), button);
            // Cancel gives -1: the showing counts as answered and the box hides, but neither the
            // hook nor the record hears of it.
            if (result >= 0) {
                NotifyMessageBoxAnswer(box, result, m_CheckboxState, nullptr);
                box->OnMessageBoxResult(nullptr, m_CheckboxState, result);
            }
        }
    }
    // Reached on every valid press, also with no record or after an answer, so a button can always
    // close the box.
    Hide(true);
}

void CMessageBox3ButtonWnd::ToggleCheckbox()
{
    // Any non-zero state turns into 0, so the result is 0 or 1 even if the record started with
    // another value.
    m_CheckboxState = m_CheckboxState != 0 ? 0 : 1;
    SetMessageBoxCheckboxLook(*this, THREE_BUTTON_CONTROLS, m_CheckboxState);
}

void CMessageBox3ButtonWnd::ShowButtons(const CMessageBoxData* box)
{
    // A null box gets -1, which matches neither style, so the branches below may use box without a
    // check.
    const int32_t style = box != nullptr ? box->GetStyle() : -1;
    if (style == MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE) {
        SetButtonText(CONTROL_BUTTON_1, ThreeButtonGeneralText("Cancel"));
        SetButtonText(CONTROL_BUTTON_2, ThreeButtonGeneralText("Forfeit"));
        SetButtonText(CONTROL_BUTTON_3, ThreeButtonGeneralText("Leave"));
        SetControlToolTipText(CONTROL_BUTTON_2, GetString("ResignBtnToolTip", 0, 0), TOOLTIP_WINDOW_BASIC);
        SetControlToolTipText(CONTROL_BUTTON_3, GetString("QuitBtnToolTip", 0, 0), TOOLTIP_WINDOW_BASIC);
    } else if (style == MESSAGE_BOX_STYLE_THREE_CUSTOM) {
        SetButtonText(CONTROL_BUTTON_1, box->GetButton1Text().c_str());
        SetButtonText(CONTROL_BUTTON_2, box->GetButton2Text().c_str());
        SetButtonText(CONTROL_BUTTON_3, box->GetButton3Text().c_str());
        // Tooltips are asked for by button number from 1, while the control array starts at 0,
        // hence the - 1.
        for (int32_t button = 1; button <= 3; ++button) {
            SetControlToolTipText(THREE_BUTTON_CONTROLS_BY_NUMBER[button - 1], box->GetButtonToolTip(button).c_str(), TOOLTIP_WINDOW_BASIC);
        }
    } else {
        // Returns before the loop that reveals the buttons, so their visibility is left alone as
        // well as their texts.
        EchoDebugMessage("WARNING: CMessageBox3ButtonWnd: style %d has no buttons here, the last ones stay", style);
        return;
    }
    for (uint32_t control : THREE_BUTTON_CONTROLS_BY_NUMBER) {
        HideControl(control, false, false);
    }
}

CMessageBox3ButtonWnd* GetMessageBox3ButtonWnd()
{
    // Null when nothing is registered under the name or when the registered window is of another
    // class.
    return dynamic_cast<CMessageBox3ButtonWnd*>(FindPopupWindow(THREE_BUTTON_CLASS_NAME));
}
