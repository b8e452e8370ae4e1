/*
 * Runs the name box from the record to its answer. SetMessageData takes a counted reference to the
 * record and fills the buttons, texts and entry; the buttons, Enter and Esc all end in Answer,
 * which trims the text, lets the record refuse it, and otherwise reports and hides. m_Request
 * links the two: while it is set, a question is open. The controls must exist before a record can
 * fill them, so Initialize runs from PollResources or from the first record, whichever comes
 * first.
 */
#include "game/Screens/MessageBoxNameWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/NameGenerator.h"
#include "game/PopupEvents.h"
#include "game/PopupWindows.h"
#include "game/Screens/HeldPayloadResources.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/MessageBoxNameData.h"

#include <string>

namespace
{
// The key for registering, unregistering and finding the window; the three must agree.
constexpr const char* NAME_BOX_CLASS_NAME = "CMessageBoxNameWnd";
// The buttons' words are the message box's.
constexpr const char* NAME_BOX_BUTTON_TABLE = "MessageBoxWnd";
constexpr const char* NAME_BOX_RANDOM_RULESET = "WorldNameRuleset";

// The name box's answer for its Enter side (accept) or Esc side; -1 for
// none (style 0's cancel, a style the box does not handle).
int32_t NameBoxStyleResult(int32_t style, bool accept)
{
    switch (style) {
    // OK is 0, so callers must test for result >= 0 and not for non-zero: here accept gives 0 and
    // cancel gives -1.
    case MESSAGE_BOX_STYLE_OK:
        return accept ? MESSAGE_BOX_RESULT_OK : -1;
    case MESSAGE_BOX_STYLE_YES_NO:
        return accept ? MESSAGE_BOX_RESULT_YES : MESSAGE_BOX_RESULT_NO;
    case MESSAGE_BOX_STYLE_ACCEPT_CANCEL:
        return accept ? MESSAGE_BOX_RESULT_ACCEPT : MESSAGE_BOX_RESULT_CANCEL;
    default:
        return -1;
    }
}

const char* NameBoxButtonText(const char* name)
{
    return classEditFieldWin::GetTableString(NAME_BOX_BUTTON_TABLE, name, 0, 0);
}
} // namespace

CMessageBoxNameWnd::CMessageBoxNameWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MessageBoxNameWnd");
    SetLayoutFile("screens/MessageBoxNameWnd.zudedo");
    LoadResources();
    RegisterPopupWindow(NAME_BOX_CLASS_NAME, this);
}

CMessageBoxNameWnd::~CMessageBoxNameWnd()
{
    UnregisterPopupWindow(NAME_BOX_CLASS_NAME, this);
    // Gives back the reference of a question still open; its record gets no answer.
    StoreRequest(nullptr);
}

void CMessageBoxNameWnd::Initialize()
{
    // Each record and each poll may lead here, but the controls are to be made only once.
    if (IsInitialized()) {
        return;
    }
    // The names are tied to their indexes before CreateControlsFromLayout makes the controls; the
    // rest of the class uses only the indexes.
    SetControlName("MessageBox_Diologe_Back", CONTROL_BACK);
    SetControlName("MessageBox_Diologe_Title", CONTROL_TITLE);
    SetControlName("MessageBox_Value", CONTROL_VALUE);
    SetControlName("MessageBox_Message_Title", CONTROL_MESSAGE);
    SetControlName("MessageBox_Cancel_Button", CONTROL_CANCEL);
    SetControlName("MessageBox_OK_Button", CONTROL_OK);
    SetControlName("MessageBox_Random_Name_Button", CONTROL_RANDOM_NAME);
    // A record can arrive before the load begun in the constructor is done; the layout is then
    // fetched here, so that the controls can be made at once.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    SetButtonText(CONTROL_CANCEL, NameBoxButtonText("CancelBtn"));
    SetButtonText(CONTROL_OK, NameBoxButtonText("OKBtn"));
    SetButtonText(CONTROL_RANDOM_NAME, GetString("RandomNameBtn", 0, 0));
    SetEntryField(CONTROL_VALUE, "", MAX_NAME_LENGTH);
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

int CMessageBoxNameWnd::PollResources()
{
    // Waits for the layout, so that a poll does not make Initialize load it on the spot.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CMessageBoxNameWnd::SetMessageData(CMessageData* data)
{
    // The cast yields null both for null and for another kind of record, so one test covers both;
    // only the wrong kind is worth a warning. The question already shown stays open.
    auto* request = dynamic_cast<CMessageBoxNameData*>(data);
    if (request == nullptr) {
        if (data != nullptr) {
            EchoDebugMessage("WARNING: CMessageBoxNameWnd: a record without a name request is ignored");
        }
        return;
    }
    Initialize();
    // A former request that was never answered is released here without a report.
    StoreRequest(request);
    // A null text means "not for this style". Style 0 leaves only cancelText null, which hides the
    // first button; an unknown style leaves both null, which skips the whole button update below.
    const char* cancelText = nullptr;
    const char* acceptText = nullptr;
    switch (request->GetStyle()) {
    case MESSAGE_BOX_STYLE_OK:
        acceptText = NameBoxButtonText("OKBtn");
        break;
    case MESSAGE_BOX_STYLE_YES_NO:
        cancelText = NameBoxButtonText("NoBtn");
        acceptText = NameBoxButtonText("YesBtn");
        break;
    case MESSAGE_BOX_STYLE_ACCEPT_CANCEL:
        cancelText = NameBoxButtonText("CancelBtn");
        acceptText = NameBoxButtonText("AcceptBtn");
        break;
    default:
        EchoDebugMessage("WARNING: CMessageBoxNameWnd: style %d has no buttons here, the last ones stay",
                         request->GetStyle());
        break;
    }
    if (acceptText != nullptr) {
        if (cancelText != nullptr) {
            SetButtonText(CONTROL_CANCEL, cancelText);
        }
        SetButtonText(CONTROL_OK, acceptText);
        HideControl(CONTROL_CANCEL, cancelText == nullptr, false);
        HideControl(CONTROL_OK, false, false);
    }
    SetStaticText(CONTROL_TITLE, request->GetTitle().c_str());
    SetFormattedText(CONTROL_MESSAGE, request->GetMessageText().c_str());
    // Set for each record, so that the stars of a password question do not carry over to the next
    // name.
    SetEntryFieldPrivate(CONTROL_VALUE, request->IsEntryPrivate());
    // Length 0 keeps the entry's limit of 20.
    SetEntryField(CONTROL_VALUE, request->GetNameText(), 0);
    HideControl(CONTROL_RANDOM_NAME, request->GetRandomNameFlag() == 0, false);
}

int CMessageBoxNameWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Answer(true);
    return 1;
}

int CMessageBoxNameWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Answer(false);
    return 1;
}

int CMessageBoxNameWnd::OnResult3(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int CMessageBoxNameWnd::OnResult4(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

void CMessageBoxNameWnd::ReleaseResources()
{
    ReleaseHeldPayloadResources(*this, m_Request);
}

intptr_t CMessageBoxNameWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_BUTTON_CLICKED) {
        // The low 16 bits of the message hold the index of the control that was clicked.
        const uint32_t control = message & 0xFFFF;
        if (control == CONTROL_CANCEL) {
            OnCancel(this, 0, 0);
        } else if (control == CONTROL_OK) {
            OnAccept(this, 0, 0);
        } else if (control == CONTROL_RANDOM_NAME) {
            DrawRandomName();
        }
        return 1;
    }
    // Enter typed in the entry counts as a click on the OK button.
    if (code == EntryField::MSG_ENTER) {
        OnAccept(this, 0, 0);
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMessageBoxNameWnd::DrawRandomName()
{
    const CNameGenerator* names = GetNameGenerator();
    // Without a name generator the button does nothing and the typed text stays.
    if (names == nullptr) {
        return;
    }
    std::string name;
    names->GenerateName(NAME_BOX_RANDOM_RULESET, name, -1, 1);
    SetEntryField(CONTROL_VALUE, name, 0);
}

void CMessageBoxNameWnd::StoreRequest(CMessageBoxNameData* request)
{
    // The new reference is taken before the old one is dropped. If the same record is passed again
    // and this window holds its last reference, the reverse order would delete it before it is
    // stored.
    if (request != nullptr) {
        request->AddRef();
    }
    if (m_Request != nullptr) {
        m_Request->Release();
    }
    m_Request = request;
}

void CMessageBoxNameWnd::Answer(bool accept)
{
    // With no open question there is nobody to answer, so the window only closes.
    if (m_Request == nullptr) {
        Hide(true);
        return;
    }
    const std::string text = TrimMessageBoxName(GetEntryFieldText(CONTROL_VALUE));
    // Worked out while m_Request is still set, since the style is read from it.
    const int32_t result = NameBoxStyleResult(m_Request->GetStyle(), accept);
    // Only a name given is judged: a No or Cancel always closes the box.
    if (accept && result >= 0 && m_Request->RefusesName(text)) {
        EchoDebugMessage("WARNING: CMessageBoxNameWnd: the name \"%s\" is refused; the box stays open", text.c_str());
        // A click on the button may have taken the focus from the entry; it goes back so that the
        // player can type another name.
        if (MWin* entry = GetControl(CONTROL_VALUE)) {
            MWin::SetKeyboardFocus(entry);
        }
        return;
    }
    // Held past the window's own reference: the answer may queue the next
    // box, and the record is let go before it is answered, so that an
    // answer is given once.
    SmartPtr<CMessageBoxNameData> request(m_Request);
    // From here only the local pointer keeps the record alive. A nested call finds m_Request null
    // and merely hides the window.
    StoreRequest(nullptr);
    // Cancel in style 0 gives -1: the box closes, and neither the answer hook nor the record hears
    // of it.
    if (result >= 0) {
        NotifyMessageBoxAnswer(request.Get(), result, 0, text.c_str());
        request->OnResult(text.c_str(), result);
    }
    Hide(true);
}

CMessageBoxNameWnd* GetMessageBoxNameWnd()
{
    // The cast passes a null through, so callers must test the result.
    return dynamic_cast<CMessageBoxNameWnd*>(FindPopupWindow(NAME_BOX_CLASS_NAME));
}
