/*
 * Shows the game servers that the multiplayer client finds and lets the player create, load or
 * join a game or chat. Server records arrive from client threads through SetServers and
 * UpdateServer, which keep private copies under m_ServersLock and only raise m_RebuildPending. The
 * tick on the game thread sees that flag, or an elapsed interval, and RebuildRows turns the copies
 * into rows of the list box. The selected row then decides the Next button and what JoinSelected
 * joins. Show starts the client's lobby chat and refresh; Hide stops them before the contents are
 * cleared, so nothing fills the window again afterwards.
 */
#include "game/Screens/MultiplayerGameListWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/LoadTexturePack.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Screens/MultiplayerGameListEntryWnd.h"
#include "game/Screens/MultiplayerGameListGlue.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MPSaveGameMsgData.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/ServerData.h"

#include <new>
#include <string>

namespace
{
// The key under which the popup registry holds this window. GetMultiplayerGameListWnd looks it up,
// so registering, unregistering and finding must use the same string; it differs from the name
// given to SetName.
constexpr const char* GAME_LIST_CLASS_NAME = "CMultiplayerGameListWnd";
// LoadResources starts loading this layout's textures and PollResources waits for them, so both
// must refer to the same layout.
constexpr const char* GAME_LIST_ROW_LAYOUT = "screens/MultiplayerGameListEntryWnd.zudedo";
constexpr int32_t GAME_LIST_POPUP_WORLD_SETUP = 1;
constexpr int32_t GAME_LIST_POPUP_PASSWORD = 16;
// The load dialog over the service's saved games: Cancel, Delete and Load,
// the last pressed by a double click on a row.
constexpr int32_t GAME_LIST_LOAD_KIND_ONLINE_SAVES = 2;
constexpr int32_t GAME_LIST_LOAD_MODE_LOAD = 1;
constexpr int32_t GAME_LIST_LOAD_ROLE_DELETE = 1;
constexpr int32_t GAME_LIST_LOAD_ROLE_CANCEL = 2;
constexpr int32_t GAME_LIST_LOAD_ROLE_LOAD = 3;
constexpr int32_t GAME_LIST_LOAD_DEFAULT_BUTTON = 2;
// A shown window's first rebuild comes this soon after a refresh.
constexpr int32_t GAME_LIST_REFRESH_TIMER_MS = 1000;
} // namespace

CMultiplayerGameListWnd::CMultiplayerGameListWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MultiplayerGameListWnd");
    SetLayoutFile("screens/MultiplayerGameListWnd.zudedo");
    RegisterForUpdates();
    RegisterPopupWindow(GAME_LIST_CLASS_NAME, this);
    // Registered last: from here on client threads can reach the window, so its setup has to be
    // complete.
    RegisterGameListWindow(this);
}

CMultiplayerGameListWnd::~CMultiplayerGameListWnd()
{
    // First: the client's threads must not reach a window being deleted.
    UnregisterGameListWindow(this);
    UnregisterPopupWindow(GAME_LIST_CLASS_NAME, this);
    // The list box does not own the rows but still points at them, so it is emptied before they
    // are deleted. The rows also let go of their servers here, ahead of ReleaseServers.
    RemoveRows();
    for (CMultiplayerGameListEntryWnd* row : m_Rows) {
        delete row;
    }
    m_Rows.clear();
    ReleaseServers();
}

void CMultiplayerGameListWnd::Initialize()
{
    // PollResources calls this as soon as a layout is present, and other callers may too; a second
    // pass would create the controls again.
    if (IsInitialized()) {
        return;
    }
    // Names are tied to ids before CreateControlsFromLayout runs, and everything after that
    // addresses controls by id only. The strings have to agree with the layout letter for letter,
    // "Tilte" included. "Back_Button2" is the Refresh button, as its id and OnButton show, not a
    // second Back.
    SetControlName("Multiplayer_Game_List_Screen_Title", CONTROL_TITLE);
    SetControlName("Multiplayer_Game_List_Create_Game", CONTROL_CREATE);
    SetControlName("Multiplayer_Game_List_Load_Game", CONTROL_LOAD);
    SetControlName("Multiplayer_Game_List_Back_Button", CONTROL_BACK);
    SetControlName("Multiplayer_Game_List_Next_Button", CONTROL_NEXT);
    SetControlName("Multiplayer_Game_List_Back_Button2", CONTROL_REFRESH);
    SetControlName("Multiplayer_Game_List_Chat_String", CONTROL_CHAT_ENTRY);
    SetControlName("Multiplayer_Game_List_Chat_Send_Button", CONTROL_CHAT_SEND);
    SetControlName("Multiplayer_Game_List_Chat_Title", CONTROL_CHAT_TITLE);
    SetControlName("Multiplayer_Game_List_Chat", CONTROL_CHAT_LOG);
    SetControlName("Multiplayer_Game_List", CONTROL_LIST);
    SetControlName("Multiplayer_Game_List_Player_Title", CONTROL_PLAYER_TITLE);
    SetControlName("Multiplayer_Game_List_Size_Title", CONTROL_SIZE_TITLE);
    SetControlName("Multiplayer_Game_List_Tilte", CONTROL_GAME_TITLE);
    SetControlName("Multiplayer_Game_List_Ping_Title", CONTROL_PING_TITLE);
    SetControlName("Multiplayer_Game_List_Back", CONTROL_BACKGROUND);
    // Coming from PollResources the layout is already there; a direct call may arrive without one
    // and loads it here.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    // The list and the chat entry notify their parent, the back: the row
    // chosen and Enter must reach this window.
    if (MWin* back = GetControl(CONTROL_BACKGROUND)) {
        back->SetMessageCallback(&NotifyParent);
    }
    // The rows are the window's, reused from rebuild to rebuild.
    if (CCustomListBox* list = GetGameList()) {
        list->SetOwnsEntries(false);
    }
    SetStaticText(CONTROL_TITLE, GetString("ScreenTitle", 0, 0));
    SetButtonText(CONTROL_CREATE, GetString("CreateBtn", 0, 0));
    SetButtonText(CONTROL_LOAD, GetString("LoadBtn", 0, 0));
    SetButtonText(CONTROL_BACK, GetString("BackBtn", 0, 0));
    SetButtonText(CONTROL_NEXT, GetString("NextBtn", 0, 0));
    SetButtonText(CONTROL_REFRESH, GetString("RefreshBtn", 0, 0));
    SetButtonText(CONTROL_CHAT_SEND, GetString("SendBtn", 0, 0));
    SetStaticText(CONTROL_CHAT_TITLE, GetString("ChatTitle", 0, 0));
    SetStaticText(CONTROL_PLAYER_TITLE, GetString("PlayerTitle", 0, 0));
    SetStaticText(CONTROL_SIZE_TITLE, GetString("GameSizeTitle", 0, 0));
    SetStaticText(CONTROL_GAME_TITLE, GetString("GameTitle", 0, 0));
    SetStaticText(CONTROL_PING_TITLE, GetString("PingTitle", 0, 0));
    // Nothing is selected yet, so Next starts disabled; UpdateNextButton enables it once a
    // joinable row is chosen.
    SetControlDisabled(CONTROL_NEXT, true, true);
    classEditFieldWin::Initialize();
}

void CMultiplayerGameListWnd::LoadResources()
{
    // The flag is never cleared again, not even by ReleaseResources, so later calls go straight to
    // the base.
    if (!m_RowPackQueued) {
        m_RowPackQueued = true;
        // The pack task opens the file it is given: the resolved path.
        std::string path;
        ResolveFilePath(path, GAME_LIST_ROW_LAYOUT);
        LoadCachedLayout(path.c_str());
        if (CDrawManager* drawManager = GetDrawManager()) {
            SmartPtr<CLoadTexturePack> task(new CLoadTexturePack(path.c_str(), this));
            // Only a task that could not complete at once (result 0) goes to the draw manager;
            // otherwise there is nothing left to wait for.
            if (task->CompleteIfReady() == 0) {
                drawManager->AddTask(task.Get());
            }
        }
    }
    classEditFieldWin::LoadResources();
}

int CMultiplayerGameListWnd::PollResources()
{
    // Without a draw manager no texture loads (the tests, the headless
    // programs): the layouts are all there is to wait for.
    if (GetDrawManager() != nullptr && !IsTextureResourceLoaded(GAME_LIST_ROW_LAYOUT)) {
        return 0;
    }
    // The controls are made on the first poll that finds the layout, since there is no earlier
    // moment at which it is sure to be loaded.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CMultiplayerGameListWnd::ReleaseResources()
{
    // Cleared before the base releases its resources, while the list and the chat controls can
    // still be reached.
    ClearContents();
    classEditFieldWin::ReleaseResources();
}

void CMultiplayerGameListWnd::Show()
{
    // Read before the base call, because only the change from hidden to shown may start the
    // client's work. The second test covers a base that left the window hidden. Calling Show on a
    // visible window therefore does not start the refresh twice.
    const bool wasHidden = IsHidden(false);
    classEditFieldWin::Show();
    if (!wasHidden || IsHidden(false)) {
        return;
    }
    // Set before the refresh starts, so that its first hand-over already finds the window shown.
    m_ShownForClient = true;
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->SwitchLobbyChannel();
        client->StartServerListRefresh();
    }
}

void CMultiplayerGameListWnd::Hide(bool notifyParent)
{
    // As in Show, only a real change counts: hiding a window that is already hidden must not stop
    // the client's refresh or leave the channel.
    const bool wasShown = !IsHidden(false);
    classEditFieldWin::Hide(notifyParent);
    if (!wasShown) {
        return;
    }
    // Before the refresh stops: its last hand-over finds the window hidden.
    m_ShownForClient = false;
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->StopServerListRefresh();
        client->LeaveLobbyChannel();
    }
    // Comes after StopServerListRefresh: cleared any earlier, a last SetServers could put copies
    // back into a hidden window.
    ClearContents();
}

void CMultiplayerGameListWnd::Refresh()
{
    // Starting at 1000 leaves 1000 of the 2000 ms interval. With ticks of 100 ms the rebuild comes
    // on the tenth tick, or sooner if a hand-over sets the flag.
    m_TimerMs = GAME_LIST_REFRESH_TIMER_MS;
    RemoveRows();
    classEditFieldWin::Refresh();
}

void CMultiplayerGameListWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        EmptyChat();
    }
    classEditFieldWin::OnFirstShow();
}

void CMultiplayerGameListWnd::SetMessageData(CMessageData* data)
{
    // Other kinds of message data are ignored, and so is an answer whose entry is not a saved game
    // of the service, or one given while there is no client.
    const auto* answer = dynamic_cast<const CLoadWndReturnMessage*>(data);
    if (answer == nullptr) {
        return;
    }
    auto* save = dynamic_cast<CMPSaveGameMsgData*>(answer->GetEntryObject());
    CMultiplayerClient* client = GetMultiplayerClient();
    if (save == nullptr || client == nullptr) {
        return;
    }
    // Deleting leaves this window open; only a successful load goes on to hide it.
    if (answer->GetAction() == CLoadWndReturnMessage::ACTION_DELETE) {
        // The dialog lists the client's saves again once this returns.
        client->DeleteSavedGame(save);
        return;
    }
    if (answer->GetAction() != CLoadWndReturnMessage::ACTION_LOAD) {
        return;
    }
    // The player who loads hosts the saved game; the client writes its data
    // into the saves folder, from where the game loads it. A failed load has
    // shown the service's message and left the game.
    if (client->LoadSavedGame(save) == 0 || client->GetLoadedSavedGamePath().empty()) {
        return;
    }
    if (CSaveGameFileManager* manager = GetSaveGameFileManager()) {
        manager->LoadGame(client->GetLoadedSavedGamePath().c_str());
    }
    Hide(true);
}

intptr_t CMultiplayerGameListWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // One message value carries both the notice code and, in its low 16 bits, the id of the
    // control that sent it. Low bits of 6, for instance, mean CONTROL_CHAT_ENTRY.
    const uint32_t code = GetMWinCode(message);
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        OnButton(control);
        return 1;
    case EntryField::MSG_ENTER:
        // Enter counts only in the chat entry; from another control it goes on to the base.
        if (control == CONTROL_CHAT_ENTRY) {
            SendChatLine();
            return 1;
        }
        break;
    case MWIN_TICK: {
        // Chat is fetched before the lock is taken, because the client must not be called with
        // m_ServersLock held.
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            for (const SLobbyChatLine& line : client->TakeLobbyChatLines()) {
                AppendChatLine(line.text.c_str());
            }
        }
        // The tick's param is the time passed since the last one, in milliseconds.
        m_TimerMs += int32_t(param);
        bool rebuild = false;
        {
            CRecursiveLockGuard hold(m_ServersLock);
            // The interval rebuild also ages the copies out: a server that
            // stopped answering sets no flag of its own.
            if (m_TimerMs >= REBUILD_INTERVAL_MS) {
                m_RebuildPending = true;
            }
            // The flag is copied out so that it is read under the lock yet used after the lock is
            // released.
            rebuild = m_RebuildPending;
        }
        if (rebuild) {
            // Restarted by every rebuild, also one caused by the flag. If new servers arrive at
            // 1500 ms, the next interval rebuild is due 2000 ms after that, not 500.
            m_TimerMs = 0;
            RebuildRows();
        }
        return 1;
    }
    case CCustomListBox::MSG_ROW_CLICKED:
        UpdateNextButton();
        return 1;
    // A double click takes the same path as the Next button.
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED:
        JoinSelected();
        return 1;
    default:
        break;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMultiplayerGameListWnd::SetServers(const std::vector<CServerData*>& servers)
{
    // Held over the whole exchange, so a rebuild sees either the old set or the new one, never a
    // half-filled list.
    CRecursiveLockGuard hold(m_ServersLock);
    ReleaseServers();
    for (const CServerData* server : servers) {
        if (server == nullptr) {
            continue;
        }
        CServerData* copy = new (std::nothrow) CServerData(*server);
        // A record that cannot be copied for lack of memory is left out; the others are still
        // taken.
        if (copy == nullptr) {
            continue;
        }
        // This is the reference that m_Servers owns; ReleaseServers gives it back.
        copy->AddRef();
        m_Servers.push_back(copy);
    }
    // Set even when no server was passed, so that an empty result also clears the rows on the next
    // tick.
    m_RebuildPending = true;
}

void CMultiplayerGameListWnd::UpdateServer(const CServerData& server)
{
    if (server.GetGameID() == 0) {
        return;
    }
    CRecursiveLockGuard hold(m_ServersLock);
    for (CServerData* copy : m_Servers) {
        if (CServerGameIDMatch{server.GetGameID()}(copy)) {
            // The copy is overwritten in place and keeps its address and its position in
            // m_Servers, so a row that shows it still points at the same object until the rebuild
            // fills it anew.
            copy->CopyFrom(server);
            m_RebuildPending = true;
            return;
        }
    }
}

void CMultiplayerGameListWnd::AppendChatLine(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    auto* log = dynamic_cast<FormattedTextWin*>(GetControl(CONTROL_CHAT_LOG));
    if (log == nullptr) {
        return;
    }
    std::string line = text;
    const size_t carriageReturn = line.find('\r');
    if (carriageReturn != std::string::npos) {
        // One character goes, not every carriage return: "Hi\r\n" is appended as "Hi\n", and a
        // second "\r" would stay in the text.
        line.erase(carriageReturn, 1);
    }
    log->AppendText(line.c_str(), true);
}

// Empties the list and fills it again from the server copies, holding the lock throughout so that
// no client thread can replace a copy while a row reads it.
void CMultiplayerGameListWnd::RebuildRows()
{
    CCustomListBox* list = GetGameList();
    CRecursiveLockGuard hold(m_ServersLock);
    // Without a list the flag stays set, so servers handed over before the controls exist appear
    // on the first tick after the list is made.
    if (!m_RebuildPending || list == nullptr) {
        return;
    }
    // Cleared under the lock before the copies are read. An update from another thread waits for
    // the lock and then sets the flag again for the next tick.
    m_RebuildPending = false;
    // The selection is remembered by game id, not by row, because rows are dealt out anew. If game
    // 42 sat in the third row and the first server drops out, 42 moves to the second row and is
    // selected there. Id 0 stands for no selection to restore.
    uint32_t selectedGameId = 0;
    if (const CMultiplayerGameListEntryWnd* selected = GetSelectedRow()) {
        selectedGameId = selected->GetServer() != nullptr ? selected->GetServer()->GetGameID() : 0;
    }
    RemoveRows();
    // The pool of rows only grows. After eight servers, a list of five uses at most five of the
    // eight rows and the rest wait unused. If memory runs out, the servers beyond the last row are
    // not listed.
    while (m_Rows.size() < m_Servers.size()) {
        auto* row = new (std::nothrow) CMultiplayerGameListEntryWnd(list);
        if (row == nullptr) {
            break;
        }
        m_Rows.push_back(row);
    }
    size_t next = 0;
    CMultiplayerGameListEntryWnd* reselect = nullptr;
    for (CServerData* server : m_Servers) {
        if (!server->IsAvailable() || next >= m_Rows.size()) {
            continue;
        }
        // Called for every available copy at each rebuild, whether or not a reply came in, and
        // before the age is tested.
        server->OnPingReply();
        // An age of exactly 5000 is still listed, 5001 is not. The stale copy stays in m_Servers,
        // where UpdateServer can still find it.
        if (server->GetAge() > MAX_SERVER_AGE_MS) {
            continue;
        }
        // Advances only for servers that are listed, so skipped ones leave no gaps between the
        // rows.
        CMultiplayerGameListEntryWnd* row = m_Rows[next++];
        row->SetServer(server);
        list->AddEntry(row, 0, false);
        if (selectedGameId != 0 && server->GetGameID() == selectedGameId) {
            reselect = row;
        }
    }
    list->LayoutRows();
    // When the selected server is no longer listed nothing is selected again, and UpdateNextButton
    // then disables Next.
    if (reselect != nullptr) {
        list->SetSelectedEntry(reselect, false, false);
    }
    UpdateNextButton();
}

void CMultiplayerGameListWnd::JoinSelected()
{
    // Holds its own reference to the game, so the record outlives the lock even if a refresh
    // releases the server meanwhile. The inner block ends the lock before the client is called.
    SmartPtr<CAvailableGameMsgData> game;
    {
        CRecursiveLockGuard hold(m_ServersLock);
        const CMultiplayerGameListEntryWnd* row = GetSelectedRow();
        if (row != nullptr && row->GetServer() != nullptr) {
            game = row->GetServer()->GetGame();
        }
    }
    // With no row selected, or a server without a game record, nothing happens and the window
    // stays open.
    if (!game) {
        return;
    }
    // A game with a password is not joined here: the queued dialog receives the game and takes
    // over from there.
    if (game->GetPasswordFlag() != 0) {
        QueueGamePopup(GAME_LIST_POPUP_PASSWORD, game.Get(), false);
    } else if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->JoinGame(game.Get());
    }
    Hide(true);
}

void CMultiplayerGameListWnd::OnButton(uint32_t control)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    switch (control) {
    case CONTROL_CREATE:
        QueueGamePopup(GAME_LIST_POPUP_WORLD_SETUP, nullptr, false);
        if (client != nullptr) {
            client->BecomeHost();
        }
        Hide(true);
        break;
    case CONTROL_LOAD:
        // The dialog lists the client's saves as they stand: fetched first.
        if (client != nullptr) {
            // Must come before OpenLoadWnd, or the dialog would show the saves of the previous
            // fetch. The player's choice comes back through SetMessageData.
            client->RefreshSavedGameList();
        }
        OpenLoadWnd(this, GAME_LIST_LOAD_KIND_ONLINE_SAVES, GAME_LIST_LOAD_MODE_LOAD, GAME_LIST_LOAD_ROLE_LOAD,
                    GAME_LIST_LOAD_ROLE_DELETE, GAME_LIST_LOAD_ROLE_CANCEL, GAME_LIST_LOAD_DEFAULT_BUTTON, "");
        break;
    case CONTROL_BACK:
        if (client != nullptr) {
            client->OpenQuickMatch();
        }
        Hide(true);
        break;
    case CONTROL_NEXT:
        JoinSelected();
        break;
    case CONTROL_REFRESH:
        if (client != nullptr) {
            // The rows are not touched here; they change once servers are handed over and the next
            // tick rebuilds.
            client->RefreshServerListNow();
        }
        break;
    case CONTROL_CHAT_SEND:
        SendChatLine();
        break;
    default:
        break;
    }
}

CCustomListBox* CMultiplayerGameListWnd::GetGameList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
}

CMultiplayerGameListEntryWnd* CMultiplayerGameListWnd::GetSelectedRow() const
{
    const CCustomListBox* list = GetGameList();
    return list != nullptr ? dynamic_cast<CMultiplayerGameListEntryWnd*>(list->GetSelectedEntry()) : nullptr;
}

size_t CMultiplayerGameListWnd::GetServerCount() const
{
    // Client threads may be replacing the vector. The count includes copies that are too old to be
    // listed, so it can exceed the visible rows.
    CRecursiveLockGuard hold(m_ServersLock);
    return m_Servers.size();
}

void CMultiplayerGameListWnd::RemoveRows()
{
    // The lock is recursive because RebuildRows calls this while already holding it. The row
    // objects stay in m_Rows for the next rebuild.
    CRecursiveLockGuard hold(m_ServersLock);
    for (CMultiplayerGameListEntryWnd* row : m_Rows) {
        row->SetServer(nullptr);
    }
    if (CCustomListBox* list = GetGameList()) {
        list->RemoveAllEntries();
    }
}

void CMultiplayerGameListWnd::ReleaseServers()
{
    // SetServers already holds the lock when it calls this; the other callers do not.
    CRecursiveLockGuard hold(m_ServersLock);
    for (CServerData* server : m_Servers) {
        server->Release();
    }
    m_Servers.clear();
}

void CMultiplayerGameListWnd::EmptyChat()
{
    // The window can be cleared before its controls exist, so each control is checked first.
    if (GetControl(CONTROL_CHAT_LOG) != nullptr) {
        SetFormattedText(CONTROL_CHAT_LOG, "");
    }
    if (GetControl(CONTROL_CHAT_ENTRY) != nullptr) {
        SetEntryField(CONTROL_CHAT_ENTRY, "", 0);
    }
}

void CMultiplayerGameListWnd::ClearContents()
{
    // Rows go first, so that none still shows a copy when ReleaseServers drops it.
    RemoveRows();
    ReleaseServers();
    EmptyChat();
}

void CMultiplayerGameListWnd::UpdateNextButton()
{
    SmartPtr<CAvailableGameMsgData> game;
    int joinable = 0;
    {
        CRecursiveLockGuard hold(m_ServersLock);
        const CMultiplayerGameListEntryWnd* row = GetSelectedRow();
        const CServerData* server = row != nullptr ? row->GetServer() : nullptr;
        // With a game record the client decides whether it can be joined. Without one the player
        // counts decide: 3 of 4 enables Next, 4 of 4 disables it. No selection, or a game but no
        // client, also disables it.
        if (server != nullptr && server->GetGame() != nullptr) {
            game = server->GetGame();
        } else if (server != nullptr) {
            joinable = server->GetCurrentPlayers() < server->GetMaxPlayers() ? 1 : 0;
        }
    }
    if (game) {
        const CMultiplayerClient* client = GetMultiplayerClient();
        joinable = client != nullptr ? client->CanJoinGame(game.Get()) : 0;
    }
    SetControlDisabled(CONTROL_NEXT, joinable == 0, true);
}

void CMultiplayerGameListWnd::SendChatLine()
{
    const char* text = GetEntryFieldText(CONTROL_CHAT_ENTRY);
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    // Copied before the entry is cleared, since the pointer may refer to the entry's own text. The
    // entry is emptied even if there is no client to send the line.
    const std::string line = text;
    SetEntryField(CONTROL_CHAT_ENTRY, "", 0);
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->SendLobbyChatMessage(line);
    }
}

CMultiplayerGameListWnd* GetMultiplayerGameListWnd()
{
    return dynamic_cast<CMultiplayerGameListWnd*>(FindPopupWindow(GAME_LIST_CLASS_NAME));
}
