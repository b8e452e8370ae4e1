/*
 * Asks for a game password in one of two modes, chosen by SetMessageData: joining when it receives
 * a game's record, creating otherwise. Button clicks, Enter and Escape lead to OnButton, which
 * goes on to CreateGame or JoinGame. The typed name and password are put into the shell's game
 * context before the multiplayer client is called. After a refused join, m_TriedGameId links the
 * attempt to the record that comes back, and the dialog stays open with its error text.
 */
#include "game/Screens/PasswordDialogWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/HeldPayloadResources.h"
#include "game/Shell/GameContext.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MultiplayerClient.h"

#include <string>

namespace
{
constexpr const char* PASSWORD_CLASS_NAME = "CPasswordDialogWnd";
constexpr const char* PASSWORD_PICTURE = "Gfx\\icons\\Channeler.png";
constexpr int32_t PASSWORD_POPUP_KIND = 16;
// The popup that Cancel queues when joining is given up.
constexpr int32_t PASSWORD_POPUP_GAME_LIST = 14;
} // namespace

CPasswordDialogWnd::CPasswordDialogWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("PasswordDialogWnd");
    SetLayoutFile("screens/LogonWnd.zudedo");
    RegisterPopupWindow(PASSWORD_CLASS_NAME, this);
}

CPasswordDialogWnd::~CPasswordDialogWnd()
{
    UnregisterPopupWindow(PASSWORD_CLASS_NAME, this);
    StoreGame(nullptr);
}

void CPasswordDialogWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // The layout is named for a logon screen, so its control names differ from their use here:
    // Logon_User_Value holds the game's name and Logon_Remember_Title the incorrect-password text.
    SetControlName("Logon_Diologe_Title", CONTROL_TITLE);
    SetControlName("Logon_Login_Buton", CONTROL_DONE);
    SetControlName("Logon_Cancel_Button", CONTROL_CANCEL);
    SetControlName("Logon_Image", CONTROL_PICTURE);
    SetControlName("Logon_User_Title", CONTROL_NAME_TITLE);
    SetControlName("Logon_Password_Title", CONTROL_PASSWORD_TITLE);
    SetControlName("Logon_Remember_Checkbox", CONTROL_REMEMBER_CHECKBOX);
    SetControlName("Logon_Remember_Title", CONTROL_INCORRECT_PASSWORD);
    SetControlName("Logon_User_Value", CONTROL_NAME);
    SetControlName("Logon_Password_Value", CONTROL_PASSWORD);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    SetStaticText(CONTROL_NAME_TITLE, GetString("GameName", 0, 0));
    SetStaticText(CONTROL_PASSWORD_TITLE, GetString("Password", 0, 0));
    SetStaticText(CONTROL_INCORRECT_PASSWORD, GetString("IncorrectPassword", 0, 0));
    SetControlTextColorRGB(CONTROL_INCORRECT_PASSWORD, 255, 0, 0, 255);
    HideControl(CONTROL_REMEMBER_CHECKBOX, true, false);
    HideControl(CONTROL_INCORRECT_PASSWORD, true, false);
    SetEntryFieldPrivate(CONTROL_PASSWORD, true);
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

int CPasswordDialogWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CPasswordDialogWnd::OnFirstShow()
{
    SetPictureFrame(CONTROL_PICTURE, PASSWORD_PICTURE, false);
    classEditFieldWin::OnFirstShow();
}

void CPasswordDialogWnd::SetMessageData(CMessageData* data)
{
    Initialize();
    auto* game = dynamic_cast<CAvailableGameMsgData*>(data);
    // The service refused the password of this game and asks for it again.
    const bool askedAgain = game != nullptr && m_TriedGameId != 0 && game->GetGameID() == m_TriedGameId;
    // Cleared only after the comparison above. If JoinGame tried game 7 and the record of game 7
    // comes back, askedAgain is true and the error text shows; a first request finds 0 here and
    // keeps it hidden.
    m_TriedGameId = 0;
    StoreGame(game);
    if (game != nullptr) {
        SetStaticText(CONTROL_TITLE, GetString("TitleJoin", 0, 0));
        SetEntryField(CONTROL_NAME, game->GetGameName(), 0);
        SetEntryFieldReadOnly(CONTROL_NAME, true);
        SetButtonText(CONTROL_DONE, GetString("DoneBtn", 0, 0));
        SetButtonText(CONTROL_CANCEL, GetString("CancelBtn", 0, 0));
        HideControl(CONTROL_CANCEL, false, false);
    } else {
        SetStaticText(CONTROL_TITLE, GetString("TitleCreate", 0, 0));
        SetEntryField(CONTROL_NAME, GetShellGameContext().GetGameName(), 0);
        SetEntryFieldReadOnly(CONTROL_NAME, false);
        SetButtonText(CONTROL_DONE, GetString("ContinueBtn", 0, 0));
        // Hiding Cancel also disarms Escape, because OnCancel tests whether the button is hidden.
        HideControl(CONTROL_CANCEL, true, false);
    }
    SetEntryField(CONTROL_PASSWORD, "", 0);
    HideControl(CONTROL_INCORRECT_PASSWORD, !askedAgain, false);
}

int CPasswordDialogWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    OnButton(CONTROL_DONE);
    return 1;
}

int CPasswordDialogWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    if (!IsControlHidden(CONTROL_CANCEL)) {
        OnButton(CONTROL_CANCEL);
    }
    return 1;
}

void CPasswordDialogWnd::ReleaseResources()
{
    ReleaseHeldPayloadResources(*this, m_Game);
}

intptr_t CPasswordDialogWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        OnButton(message & 0xFFFFu);
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CPasswordDialogWnd::OnButton(uint32_t control)
{
    if (control != CONTROL_DONE && control != CONTROL_CANCEL) {
        return;
    }
    const CMultiplayerClient* client = GetMultiplayerClient();
    // A local host takes the create path even if a record is held. On that path Cancel also
    // creates the game, just without a password.
    if ((client != nullptr && client->IsLocalHost() != 0) || m_Game == nullptr) {
        CreateGame(control == CONTROL_DONE);
        return;
    }
    // Drops an earlier password first; JoinGame stores the typed one again, while Cancel leaves
    // none.
    GetShellGameContext().SetGamePassword(nullptr);
    if (control == CONTROL_CANCEL) {
        QueueGamePopup(PASSWORD_POPUP_GAME_LIST, nullptr, false);
        Hide(true);
        return;
    }
    JoinGame();
}

void CPasswordDialogWnd::StoreGame(CAvailableGameMsgData* game)
{
    if (game != nullptr) {
        // Added before the old record is released, so storing the record already held cannot
        // destroy it in between when this is its last reference.
        game->AddRef();
    }
    if (m_Game != nullptr) {
        m_Game->Release();
    }
    m_Game = game;
}

void CPasswordDialogWnd::StoreNameAndPassword()
{
    CGameContext& context = GetShellGameContext();
    // The password is stored even when empty, whereas an empty name leaves the context's present
    // name in place.
    context.SetGamePassword(GetEntryFieldText(CONTROL_PASSWORD));
    const char* name = GetEntryFieldText(CONTROL_NAME);
    if (name != nullptr && name[0] != '\0') {
        context.SetGameName(name);
    }
}

void CPasswordDialogWnd::CreateGame(bool withPassword)
{
    if (withPassword) {
        StoreNameAndPassword();
    } else {
        GetShellGameContext().SetGamePassword(nullptr);
    }
    Hide(true);
    // Without a client the dialog has simply closed.
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->CreateGame();
    }
}

void CPasswordDialogWnd::JoinGame()
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        Hide(true);
        return;
    }
    StoreNameAndPassword();
    // Held: a refused join hands the record back to the queue, whose next
    // request may replace it here.
    CAvailableGameMsgData* game = m_Game;
    game->AddRef();
    // Set before the attempt so that SetMessageData can recognise the same record coming back; the
    // paths below that close the dialog reset it to 0.
    m_TriedGameId = game->GetGameID();
    const int joined = client->JoinGame(game);
    game->Release();
    if (joined != 0) {
        m_TriedGameId = 0;
        Hide(true);
        return;
    }
    // The typed password is not kept for another game.
    GetShellGameContext().SetGamePassword(nullptr);
    // A refused password asks again for the same game: the request comes
    // next in the queue and opens in this window at once, which stays open.
    COrvanePopupManager* manager = GetOrvanePopupManager();
    // With no manager, or when no further request of this kind opens, nothing will ask again, so
    // the dialog closes.
    if (manager == nullptr || manager->AdvanceSameKind(PASSWORD_POPUP_KIND) == 0) {
        m_TriedGameId = 0;
        Hide(true);
    }
}

CPasswordDialogWnd* GetPasswordDialogWnd()
{
    // Null also when the window registered under the name is of another type.
    return dynamic_cast<CPasswordDialogWnd*>(FindPopupWindow(PASSWORD_CLASS_NAME));
}
