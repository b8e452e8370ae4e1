/*
 * Runs the multiplayer chat window, from loading its layouts to sending and showing lines.
 * PollResources initializes the window once its layout is there and reports 0 until the entry
 * layout is ready too. Typed lines leave through SendChatLine, reached from the Send button, the
 * Enter key or OnAccept; incoming ones are fetched by TakeChatLines on each tick and on Refresh.
 * Both paths end in AppendChatLine, and the log and entry are emptied on first show and on
 * release.
 */
#include "game/Screens/ChatDialogWnd.h"

#include "engine/GUI/EntryField.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/multiplayer/MultiplayerClient.h"

#include <string>

namespace
{
constexpr const char* CHAT_DIALOG_CLASS_NAME = "CChatDialogWnd";
constexpr const char* CHAT_DIALOG_ENTRY_PACK = "screens/ChatDialogEntryWnd.zudedo";
constexpr const char* CHAT_DIALOG_BACK_CONTROL = "Chat_Diologue_Back";
} // namespace

CChatDialogWnd::CChatDialogWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("ChatDialogWnd");
    SetLayoutFile("screens/ChatDialogWnd.zudedo");
    LoadResources();
    SetDraggable(true);
    RegisterForUpdates();
    // Registered under the name GetChatDialogWnd searches for; the destructor has to unregister
    // with the same name and pointer, or the lookup could return a destroyed window.
    RegisterPopupWindow(CHAT_DIALOG_CLASS_NAME, this);
}

CChatDialogWnd::~CChatDialogWnd()
{
    UnregisterPopupWindow(CHAT_DIALOG_CLASS_NAME, this);
}

void CChatDialogWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("Chat_Diologue_Send_Button", CONTROL_SEND);
    SetControlName("Chat_Diologue_Close_Button", CONTROL_CLOSE);
    SetControlName("Chat_Diologue_Chat_Log_Title", CONTROL_TITLE);
    SetControlName("Chat_Diologue_Chat_Log_List", CONTROL_LOG);
    SetControlName("Chat_Diologue_Chat_Entry_String", CONTROL_ENTRY);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // The size is set before the position, which is worked out from it. On a 1920 by 1080 parent,
    // a 400 by 300 window lands at x 1520 less RIGHT_MARGIN and y 390, vertically centred.
    if (MWin* back = FindDescendantByName(CHAT_DIALOG_BACK_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (const MWin* screen = GetParent()) {
        SetPosition(screen->GetWidth() - GetWidth() - RIGHT_MARGIN, screen->GetHeight() / 2 - GetHeight() / 2);
    }
    RouteButtonMessagesToSelf();
    SetButtonText(CONTROL_SEND, GetString("SendBtn", 0, 0));
    SetButtonText(CONTROL_CLOSE, GetString("CloseBtn", 0, 0));
    SetStaticText(CONTROL_TITLE, GetString("GeneralChatTitle", 0, 0));
    classEditFieldWin::Initialize();
}

void CChatDialogWnd::PopOutToRoot()
{
    // The scroll value is read before the base moves the window; ReturnToOwner puts it back after
    // its own base call.
    if (auto* log = dynamic_cast<FormattedTextWin*>(GetControl(CONTROL_LOG))) {
        m_SavedScroll = log->GetScrollValue();
    }
    classEditFieldWin::PopOutToRoot();
}

void CChatDialogWnd::ReturnToOwner(bool keepPosition)
{
    classEditFieldWin::ReturnToOwner(keepPosition);
    if (auto* log = dynamic_cast<FormattedTextWin*>(GetControl(CONTROL_LOG))) {
        log->SetScrollValue(m_SavedScroll);
    }
}

void CChatDialogWnd::LoadResources()
{
    // The constructor calls this as well, so the flag keeps a later call from queueing the entry
    // layout a second time.
    if (!m_EntryLayoutQueued) {
        QueueExtraLayout(CHAT_DIALOG_ENTRY_PACK);
        m_EntryLayoutQueued = true;
    }
    classEditFieldWin::LoadResources();
}

int CChatDialogWnd::PollResources()
{
    // Initialization waits only for the window's own layout, not for the entry layout tested next.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    if (!IsExtraLayoutReady(CHAT_DIALOG_ENTRY_PACK)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

int CChatDialogWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    SendChatLine();
    return 1;
}

void CChatDialogWnd::Refresh()
{
    if (!IsInitialized()) {
        return;
    }
    if (MWin* entry = GetControl(CONTROL_ENTRY)) {
        MWin::SetKeyboardFocus(entry);
    }
    TakeChatLines();
}

void CChatDialogWnd::OnFirstShow()
{
    EmptyLogAndEntry();
    classEditFieldWin::OnFirstShow();
}

void CChatDialogWnd::ReleaseResources()
{
    EmptyLogAndEntry();
    classEditFieldWin::ReleaseResources();
}

intptr_t CChatDialogWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits of the message carry the id of the control it came from.
    const uint32_t control = message & 0xFFFF;
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        if (control == CONTROL_SEND) {
            SendChatLine();
        } else if (control == CONTROL_CLOSE) {
            Hide(true);
        }
        return 1;
    // Enter from any other control is still consumed, but sends nothing.
    case EntryField::MSG_ENTER:
        if (control == CONTROL_ENTRY) {
            SendChatLine();
        }
        return 1;
    case MWIN_DRAG_START:
        SetDragging(true, false);
        return 1;
    case MWIN_TICK:
        TakeChatLines();
        return 1;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

int CChatDialogWnd::SendChatLine()
{
    CMultiplayerClient* client = GetMultiplayerClient();
    const char* text = GetEntryFieldText(CONTROL_ENTRY);
    // Without a client or any text the entry is left as it is and nothing is sent.
    if (client == nullptr || text == nullptr || text[0] == '\0') {
        return 0;
    }
    std::string name = client->GetLocalPlayerName();
    if (name.empty()) {
        name = GetString("Me", 0, 0);
    }
    // The name "Ann" and the text "hi" give "<Ann> hi". The line is a separate string, so clearing
    // the entry next does not alter what is sent.
    const std::string line = "<" + name + "> " + text;
    SetEntryField(CONTROL_ENTRY, "", 0);
    if (client->SendLobbyChatMessage(line) == 0) {
        return 0;
    }
    // The game server passes a line to the other players only.
    AppendChatLine(line.c_str());
    return 1;
}

void CChatDialogWnd::AppendChatLine(const char* line)
{
    if (auto* log = dynamic_cast<FormattedTextWin*>(GetControl(CONTROL_LOG))) {
        log->AppendText(line, true);
    }
}

const char* CChatDialogWnd::GetChatLogText() const
{
    const MWin* log = GetControl(CONTROL_LOG);
    return log != nullptr ? log->GetText() : nullptr;
}

void CChatDialogWnd::TakeChatLines()
{
    CMultiplayerClient* client = GetMultiplayerClient();
    // While the window is hidden, lines are not taken from the client at all; fetching resumes
    // with the first tick or Refresh after it is shown.
    if (client == nullptr || IsHidden(false)) {
        return;
    }
    for (const auto& [messageId, text] : client->TakeChatLines()) {
        AppendChatLine(text.c_str());
    }
}

void CChatDialogWnd::EmptyLogAndEntry()
{
    // The first show or a release may come before Initialize has created the controls, and then
    // there is nothing to empty.
    if (!IsInitialized()) {
        return;
    }
    SetFormattedText(CONTROL_LOG, "");
    SetEntryField(CONTROL_ENTRY, "", 0);
}

CChatDialogWnd* GetChatDialogWnd()
{
    // Null when no window is registered under the name, so callers have to test the result.
    return dynamic_cast<CChatDialogWnd*>(FindPopupWindow(CHAT_DIALOG_CLASS_NAME));
}
