/*
 * Runs the title menu: builds its controls once from a cached layout, turns button messages into
 * game actions and keeps the log-in and version lines current. PollResources, Show and
 * SetMessageData each initialise the window on demand once its layout is there, so whichever comes
 * first builds the controls. A click goes from HandleMessage to DoButtonAction, which either acts
 * or queues a question whose box calls it again with confirm 0. Most actions queue a popup or open
 * another screen and then hide the title. The load dialog instead answers through SetMessageData,
 * and the title hides only when a save is really loaded.
 */
#include "game/Screens/FrontEnd/TitleWnd.h"

#include "platform/online/OnlineService.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/GUI/StaticText.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Screens/FrontEnd/LoadingWnd.h"
#include "game/Screens/FrontEndMessageBoxes.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSaveListItem.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/ListedSaveDeletion.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/World/World.h"
#include "game/multiplayer/MultiplayerClient.h"

#include <cstdio>
#include <new>

namespace
{
// Registering and unregistering must use the same name, so both take it from here.
constexpr const char* TITLE_CLASS_NAME = "CTitleWnd";
constexpr uint32_t TITLE_LOGO_FRAME_RATE = 30;
constexpr const char* TITLE_WORKSHOP_PICTURE = "Tech_Weapons_of_War.png";
constexpr const char* TITLE_LOGIN_PICTURE = "gfx/medallions/Education.png";
// The load dialog over the saved games: Cancel, Delete and Load, the last
// pressed by a double click on a row.
constexpr int32_t TITLE_LOAD_KIND_SAVED_GAMES = 1;
constexpr int32_t TITLE_LOAD_MODE_LOAD = 1;
constexpr int32_t TITLE_LOAD_ROLE_LOAD = 3;
constexpr int32_t TITLE_LOAD_ROLE_DELETE = 1;
constexpr int32_t TITLE_LOAD_ROLE_CANCEL = 2;
constexpr int32_t TITLE_LOAD_DEFAULT_BUTTON = 2;

// Borrowed, not owned: the constructor sets it and the destructor clears it.
CTitleWnd* g_TitleWnd = nullptr;

// The buttons whose action ends a running game.
bool TitleButtonEndsGame(int32_t index)
{
    // Exit is left out because AskExit picks its own question. Continue, Options and Credits leave
    // the running game alone, so they need none.
    return index == int32_t(CTitleWnd::CONTROL_SKIRMISH) || index == int32_t(CTitleWnd::CONTROL_CAMPAIGN) ||
           index == int32_t(CTitleWnd::CONTROL_LOAD) || index == int32_t(CTitleWnd::CONTROL_TUTORIAL) ||
           index == int32_t(CTitleWnd::CONTROL_WORKSHOP);
}

int32_t TitleLocalPlayerIndex()
{
    const CWorld* world = GetWorld();
    // -1 stands for no local player when there is no world.
    return world != nullptr ? world->LocalPlayerIndex : -1;
}

// Appended behind what waits; the queue takes its own reference.
void QueueTitleMessageBox(const char* title, const char* text, const char* picture)
{
    // This reference ends with the function; from then on the queue's own reference keeps the box
    // alive.
    SmartPtr<CMessageBoxData> box(new (std::nothrow) CMessageBoxData());
    if (!box) {
        return;
    }
    box->SetTitle(title);
    box->SetMessageText(text);
    box->SetPicture(picture);
    QueueGamePopup(POPUP_KIND_MESSAGE_BOX, box.Get(), false);
}
} // namespace

CTitleWnd::CTitleWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("TitleWnd");
    SetLayoutFile("screens\\TitleWnd.zudedo");
    // The logo movie redraws the window by itself: no self-changing flag.
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    RegisterPopupWindow(TITLE_CLASS_NAME, this);
    g_TitleWnd = this;
}

CTitleWnd::~CTitleWnd()
{
    UnregisterPopupWindow(TITLE_CLASS_NAME, this);
    // Cleared only if it still points here, so deleting an older title window does not lose a
    // newer one.
    if (g_TitleWnd == this) {
        g_TitleWnd = nullptr;
    }
}

void CTitleWnd::Initialize()
{
    // Several entry points may call this, so a second call must not build the controls and
    // register for updates again.
    if (IsInitialized()) {
        return;
    }
    // The front end covers the display from here on.
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->RemoveSplashWindow();
    }
    BuildLayout();
    classEditFieldWin::Initialize();
    // The periodic updates drive the MWIN_TICK case of HandleMessage, where a stale log-in line is
    // rebuilt.
    RegisterForUpdates();
}

int CTitleWnd::PollResources()
{
    // Until the layout has arrived nothing is built, and a later poll tries again.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CTitleWnd::BuildLayout()
{
    // The number in a layout name is not the control index: Button_1 is index 0, and after
    // Button_7 (index 6) the names jump to Button_11 (index 7) and Button_12 (index 8). The
    // indices are what HandleMessage and DoButtonAction work with, so a change here must match the
    // constants in the header.
    SetControlName("Orvane_Title_Button_1", CONTROL_SKIRMISH);
    SetControlName("Orvane_Title_Button_2", CONTROL_CAMPAIGN);
    SetControlName("Orvane_Title_Button_3", CONTROL_CONTINUE);
    SetControlName("Orvane_Title_Button_4", CONTROL_LOAD);
    SetControlName("Orvane_Title_Button_5", CONTROL_TUTORIAL);
    SetControlName("Orvane_Title_Button_6", CONTROL_WORKSHOP);
    SetControlName("Orvane_Title_Button_7", CONTROL_OPTIONS);
    SetControlName("Orvane_Title_Button_11", CONTROL_EXIT);
    SetControlName("Orvane_Title_Button_12", CONTROL_CREDITS);
    SetControlName("Orvane_Title_Logo", CONTROL_LOGO);
    SetControlName("Orvane_Title_Logon_String", CONTROL_LOGIN_LINE);
    SetControlName("Orvane_Title_Version_String", CONTROL_VERSION);
    // The on-demand callers have already checked for a layout; this load serves a direct call of
    // Initialize that comes without one.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // Looked up first: a registry emptied by a test takes the type again.
    if (FindEFUserType(CMovieWindow::USER_TYPE_NAME) == nullptr) {
        // Must come before CreateControlsFromLayout, which needs the type to make the logo a
        // CMovieWindow. With any other kind of control the cast further down gives null and the
        // whole logo block is skipped, the tint of the first button included.
        RegisterEFUserType(CMovieWindow::USER_TYPE_NAME, &CMovieWindow::Create);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();

    std::string version;
    if (const CBasicGameShell* shell = GetBasicGameShell()) {
        version = shell->GetVersionText();
    }
    // Built once and kept; MakeVersionAndTimeText appends the changing play time to a copy.
    // Without a shell the version part is empty.
    m_VersionLine = std::string(GetString("OrvaneVersion", 0, 0)) + " " + version;

    SetButtonText(CONTROL_SKIRMISH, GetString("Skirmish", 0, 0));
    SetButtonText(CONTROL_CAMPAIGN, GetString("Campaign", 0, 0));
    SetButtonText(CONTROL_CONTINUE, GetString("ContinueGame", 0, 0));
    SetButtonText(CONTROL_LOAD, GetTableString("General", "LoadGame", 0, 0));
    SetButtonText(CONTROL_TUTORIAL, GetString("Multiplayer", 0, 0));
    SetButtonText(CONTROL_WORKSHOP, GetString("Workshop", 0, 0));
    SetButtonText(CONTROL_OPTIONS, GetTableString("General", "Options", 0, 0));
    SetButtonText(CONTROL_EXIT, GetTableString("General", "Exit", 0, 0));
    // The credits button keeps the layout's label; our layout records carry
    // no texts, so the table's stands in.
    if (const MWin* credits = GetControl(CONTROL_CREDITS); credits != nullptr && credits->GetText()[0] == '\0') {
        SetButtonText(CONTROL_CREDITS, GetString("Credits", 0, 0));
    }

    const COrvaneShell* orvane = GetOrvaneShell();
    // Only a shell that reports campaigns as off greys the button; without a shell it stays
    // enabled.
    if (orvane != nullptr && orvane->AreCampaignsEnabled() == 0) {
        SetControlDisabled(CONTROL_CAMPAIGN, true, true);
    }
    // Greyed to begin with; Show and Refresh set it again from IsGameRunning.
    SetControlDisabled(CONTROL_CONTINUE, true, true);
    if (::IsBasicMode()) {
        SetControlDisabled(CONTROL_WORKSHOP, true, true);
    }
    SetControlDisabled(CONTROL_CREDITS, false, false);
    // The log-in line takes clicks: a click asks to log in.
    SetControlMouseTransparent(CONTROL_LOGIN_LINE, false, true);

    if (auto* logo = dynamic_cast<CMovieWindow*>(GetControl(CONTROL_LOGO))) {
        logo->Show();
        logo->SetUseAlpha(true);
        // A logo that does not open is the movie window's to report.
        logo->OpenMovie(LOGO_MOVIE, TITLE_LOGO_FRAME_RATE, true, true);
        // White leaves the colours as they are; the alpha is not taken, so
        // the logo and the first button keep their own.
        SetControlTintColor(CONTROL_LOGO, LOGO_TINT, true);
        SetControlTintColor(CONTROL_SKIRMISH, LOGO_TINT, true);
    }
}

void CTitleWnd::Show()
{
    // Initialised on first use: a Show that comes before the popup manager
    // asked for the resources.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    if (m_StartUpPending) {
        // Runs before the base Show, so it happens on the first call even if the window then stays
        // hidden.
        RunFirstShowWork();
    }
    classEditFieldWin::Show();
    // The base Show may leave the window hidden; then the music must not start, and the texts can
    // wait for a Show that succeeds.
    if (IsHidden(false)) {
        return;
    }
    if (CWorld* world = GetWorld()) {
        world->PlaySubWindowMusic(MUSIC_CUE, 1);
    }
    SetControlDisabled(CONTROL_CONTINUE, !IsGameRunning(), true);
    // The play time is read here only, so the clock stands still while the title remains open and
    // moves on at the next Show.
    SetStaticText(CONTROL_VERSION, MakeVersionAndTimeText().c_str());
}

void CTitleWnd::Refresh()
{
    SetControlDisabled(CONTROL_CONTINUE, !IsGameRunning(), true);
    RebuildLoginLine();
    classEditFieldWin::Refresh();
}

void CTitleWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    // The cast gives null for null data as well as for other message types, so both are ignored.
    if (const auto* answer = dynamic_cast<const CLoadWndReturnMessage*>(data)) {
        OnLoadAnswer(*answer);
    }
}

intptr_t CTitleWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The low 16 bits carry the control index, the rest the message code: a click on the log-in
    // line arrives with 18 here.
    const uint32_t control = message & 0xFFFFu;
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        PlayButtonClickSound();
        DoButtonAction(int32_t(control), 1);
        return 1;
    case StaticText::MSG_CLICKED:
        // Clicks on other static texts, such as the version line, are consumed without effect.
        if (control == CONTROL_LOGIN_LINE) {
            OnLoginLineClicked();
        }
        return 1;
    // Consumed here, so the base class does not see plain mouse moves and clicks on the title.
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_TICK:
        // The client marks a log-in it completed on its own threads.
        if (CMultiplayerClient* client = GetMultiplayerClient(); client != nullptr && client->TakeTitleScreenRefresh()) {
            m_LoginLineStale = true;
        }
        // Both the client's mark and MarkLoginLineStale end in this one flag, so several marks
        // between two ticks cost a single rebuild.
        if (m_LoginLineStale) {
            RebuildLoginLine();
        }
        return 1;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

void CTitleWnd::DoButtonAction(int32_t index, int32_t confirm)
{
    // Example: Load (index 3) pressed during a game comes with confirm 1, so only the question is
    // asked and the press ends here. When the player agrees, the box calls with index 3 and
    // confirm 0, this test fails, and the switch opens the load dialog.
    if (confirm == 1 && IsGameRunning() && TitleButtonEndsGame(index)) {
        AskBeforeLeavingGame(index);
        return;
    }
    switch (index) {
    case CONTROL_SKIRMISH:
        StartNewSkirmish();
        break;
    case CONTROL_CAMPAIGN:
        // Without the campaign screen registered the popup manager drops
        // the request with its warning.
        QueueGamePopup(POPUP_KIND_CAMPAIGN, nullptr, false);
        Hide(true);
        break;
    case CONTROL_CONTINUE:
        QueueGamePopup(POPUP_KIND_MAIN_GAME, nullptr, false);
        Hide(true);
        break;
    case CONTROL_LOAD:
        // The title stays visible behind the dialog, so cancelling needs no way back. The dialog
        // gets this window as the receiver of its answer, which OnLoadAnswer handles.
        OpenLoadWnd(this, TITLE_LOAD_KIND_SAVED_GAMES, TITLE_LOAD_MODE_LOAD, TITLE_LOAD_ROLE_LOAD,
                    TITLE_LOAD_ROLE_DELETE, TITLE_LOAD_ROLE_CANCEL, TITLE_LOAD_DEFAULT_BUTTON, "");
        break;
    case CONTROL_TUTORIAL:
        OfferTutorialGame();
        break;
    case CONTROL_WORKSHOP:
        OpenWorkshop();
        break;
    case CONTROL_OPTIONS:
        // Without a popup manager the options could not open, so the title is not hidden either.
        if (GetOrvanePopupManager() != nullptr) {
            SmartPtr<CMessageData> empty(new (std::nothrow) CMessageData());
            QueueGamePopup(POPUP_KIND_OPTIONS, empty.Get(), false);
            Hide(true);
        }
        break;
    case CONTROL_EXIT:
        AskExit();
        break;
    case CONTROL_CREDITS:
        Hide(true);
        OpenCreditsScreen();
        break;
    default:
        break;
    }
}

void CTitleWnd::RebuildLoginLine()
{
    m_LoginLineStale = false;
    const CMultiplayerClient* client = GetMultiplayerClient();
    std::string line;
    if (client != nullptr && client->IsLoggedIn() != 0) {
        std::string user = client->GetLocalPlayerName();
        // The nick stands in when the client has no player name yet.
        if (user.empty()) {
            user = client->GetUserNick();
        }
        line = std::string(GetString("LoggedInAs", 0, 0)) + " " + user;
    } else {
        line = GetString("NotLoggedIn", 0, 0);
    }
    // Refresh can come before the controls are built; the line is then simply not set.
    if (GetControl(CONTROL_LOGIN_LINE) != nullptr) {
        SetStaticText(CONTROL_LOGIN_LINE, line.c_str());
    }
}

std::string CTitleWnd::MakeVersionAndTimeText() const
{
    const CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr) {
        return m_VersionLine;
    }
    uint32_t hours = 0;
    uint32_t minutes = 0;
    float seconds = 0.0f;
    shell->GetTimeInGame(hours, minutes, seconds);
    // Our own format: the table's label is an argument, never a format.
    char clock[32];
    // Two digits are a minimum, not a limit: 3 hours 7 minutes gives "03:07" and 125 hours 7
    // minutes "125:07". The seconds are dropped. Two 10-digit numbers, the colon and the
    // terminator need 22 bytes, so 32 are enough.
    std::snprintf(clock, sizeof(clock), "%02u:%02u", unsigned(hours), unsigned(minutes));
    return m_VersionLine + ", " + GetTableString("SaveGames", "TimeInGame", 0, 0) + " " + clock;
}

bool CTitleWnd::IsGameRunning()
{
    return GetShellGameContext().IsWorldRunning();
}

bool CTitleWnd::IsOnlineSessionActive()
{
    // Checked first, so a client that is connected while a single-player game runs does not count
    // as an online session.
    if (!GetShellGameContext().IsMultiplayer()) {
        return false;
    }
    const CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        return false;
    }
    return client->IsGameStarted() != 0 || client->IsWaitingForHostToken() != 0 ||
           client->IsConnectedToGameServer() != 0;
}

void CTitleWnd::RunFirstShowWork()
{
    // Lowered before the work, so a Show reached from within it does not start it a second time.
    m_StartUpPending = false;
    // The tile designs and the world data load beside the title; a world
    // that needs them waits for them.
    if (COrvaneShell* shell = GetOrvaneShell(); shell != nullptr && shell->IsDataImageUsed() == 0) {
        shell->StartGameXMLThreads();
    }
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->ShowAutoLoginPrompt();
        client->CheckForUpdate();
    }
}

void CTitleWnd::OnLoadAnswer(const CLoadWndReturnMessage& answer)
{
    auto* item = dynamic_cast<CGameSaveListItem*>(answer.GetEntryObject());
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    // An answer without a saved game selected, or with an entry of another type, ends here and the
    // title stays as it is.
    if (item == nullptr || manager == nullptr) {
        return;
    }
    if (answer.GetAction() == CLoadWndReturnMessage::ACTION_DELETE) {
        // The dialog lists the saves again once the answer returns.
        DeleteListedSave(*manager, *item);
        return;
    }
    if (answer.GetAction() != CLoadWndReturnMessage::ACTION_LOAD) {
        return;
    }
    // Shown before the load, which draws its frames through it; one not
    // loaded yet is queued by the load instead.
    CLoadingWnd* loading = GetLoadingWnd();
    if (loading != nullptr && loading->PollResources() != 0) {
        loading->BringToFront(true);
        loading->Show();
    }
    Hide(true);
    // A copy: the answer and its item go with the dialog.
    const std::string path = item->GetPath();
    manager->LoadGame(path.c_str());
}

void CTitleWnd::OnLoginLineClicked()
{
    const CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        return;
    }
    // Only a player who is already logged in is refused during a game; one who is not may still
    // log in while it runs.
    if (IsGameRunning() && client->IsLoggedIn() != 0) {
        QueueTitleMessageBox(GetString("Error", 0, 0), GetString("LoginUnavailable", 0, 0), TITLE_LOGIN_PICTURE);
        return;
    }
    QLNShowOverlayLoginDialog();
}

bool CTitleWnd::AskBeforeLeavingGame(int32_t index)
{
    if (GetOrvanePopupManager() == nullptr) {
        return false;
    }
    // An online session needs the choice between resigning and quitting, so it gets its own
    // question. Either box carries the button index, which is what lets it repeat the right
    // action.
    if (IsOnlineSessionActive()) {
        AskCancelResignQuit(TitleLocalPlayerIndex(), index);
        return true;
    }
    SmartPtr<CConfirmAbandonCurrentGameMessageData> box(new (std::nothrow)
                                                            CConfirmAbandonCurrentGameMessageData(index));
    if (box) {
        QueueGamePopup(POPUP_KIND_MESSAGE_BOX, box.Get(), false);
    }
    return true;
}

// Resets the game context without asking, so it must be reached through DoButtonAction, which has
// the player's consent by then if a game was running.
void CTitleWnd::StartNewSkirmish()
{
    CGameContext& context = GetShellGameContext();
    context.SetGameType(IGameContext::GAME_STANDARD);
    context.Reset(0, 0);
    OpenChooseSovereign("");
    Hide(true);
}

void CTitleWnd::OpenWorkshop()
{
    // Queued first, so it shows before the workshop menu.
    QueueTitleMessageBox(GetString("WorkshopMsgTitle", 0, 0), GetString("WorkshopMsg", 0, 0), TITLE_WORKSHOP_PICTURE);
    // As in StartNewSkirmish, the running game's question has been settled before this reset.
    GetShellGameContext().Reset(0, 0);
    SmartPtr<CMessageData> empty(new (std::nothrow) CMessageData());
    if (empty) {
        // Without the workshop menu registered the popup manager drops the
        // request with its warning; the box before it still shows.
        QueueGamePopup(POPUP_KIND_WORKSHOP, empty.Get(), false);
    }
    Hide(true);
}

void CTitleWnd::AskExit()
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    // Three outcomes: a live online session gets the cancel, resign or quit question with the Exit
    // index, any other running game the exit box with 1, and no game the exit box with 0.
    const bool running = IsGameRunning();
    if (running && IsOnlineSessionActive()) {
        AskCancelResignQuit(TitleLocalPlayerIndex(), int32_t(CONTROL_EXIT));
        return;
    }
    SmartPtr<CConfirmExitGameMessageData> box(new (std::nothrow) CConfirmExitGameMessageData(running ? 1 : 0));
    if (box) {
        QueueGamePopup(POPUP_KIND_MESSAGE_BOX, box.Get(), false);
    }
}

CTitleWnd* GetTitleWnd()
{
    return g_TitleWnd;
}

void MarkTitleLoginLineStale()
{
    // Sets the flag only; the text changes when the title handles its next tick.
    if (g_TitleWnd != nullptr) {
        g_TitleWnd->MarkLoginLineStale();
    }
}
