/*
 * Runs the multiplayer lobby window: it shows the chosen map and turn timer, the player rows and
 * the chat, and passes button presses and chat lines on to the multiplayer client. The client is
 * polled rather than calling in: each tick TakeClientChanges turns what the client reports into
 * two dirty flags, and OnTimer answers them with a full Refresh or just RebuildPlayerList. Row
 * windows live in m_Rows, which this window owns and reuses, while the list box only borrows them,
 * so rows must leave the list before they are deleted. PollResources has to see both the window's
 * layout and the row layout before it hands over to the base class.
 */
#include "game/Screens/GameLobbyWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/LobbyPlayerEntryWnd.h"
#include "game/Screens/LobbySlots.h"
#include "game/Screens/UpdatePlayerListHelper.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/MultiplayerMapData.h"

#include <filesystem>

namespace
{
// The key under which the window registers, unregisters and is looked up again, so all three must
// use this one constant.
constexpr const char* LOBBY_CLASS_NAME = "CGameLobbyWnd";
constexpr const char* LOBBY_ROW_PACK = "screens/MultiPlayerGameEntryWnd.zudedo";
constexpr const char* LOBBY_CLIENT_TABLE = "MultiplayerClient";
constexpr int32_t LOBBY_POPUP_OPTIONS = 1;
constexpr int32_t LOBBY_POPUP_GAME_LIST = 14;
// The column titles of controls 8 to 12.
constexpr const char* LOBBY_COLUMN_TITLES[] = {"PlayerTitle", "FactionTitle", "SovereignTitle", "TeamTitle",
                                               "ReadyTitle"};
// Paired by index with the titles above: entry n names the control that gets id
// CONTROL_PLAYER_TITLE + n and shows title n.
constexpr const char* LOBBY_COLUMN_CONTROLS[] = {"Multiplayer_Game_Player_Tilte", "Multiplayer_Game_Player_Tilte2",
                                                 "Multiplayer_Game_Player_Tilte3", "Multiplayer_Game_Player_Tilte4",
                                                 "Multiplayer_Game_Player_Tilte5"};

// The game constants' most players of an online game; 0 before the
// definitions are read.
int32_t GetLobbyMaxPlayers()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->MaxPlayersInMultiplayerGame : 0;
}

// A table text with one number in the place of its first "%d"; the text is
// data, so it never reaches printf as a format.
std::string FormatLobbyNumber(const char* text, int32_t value)
{
    std::string result = text != nullptr ? text : "";
    const size_t at = result.find("%d");
    if (at != std::string::npos) {
        result.replace(at, 2, std::to_string(value));
    }
    return result;
}

// The map of the game context, by its file name or that name's stem.
CMultiplayerMapData* FindLobbyMap(MapManager& maps, const std::string& name)
{
    if (CMultiplayerMapData* map = maps.FindMap(name.c_str())) {
        return map;
    }
    const std::string stem = std::filesystem::path(name).stem().string();
    return stem.empty() || stem == name ? nullptr : maps.FindMap(stem.c_str());
}
} // namespace

CGameLobbyWnd::CGameLobbyWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("GameLobbyWnd");
    SetLayoutFile("screens/MultiPlayerGameWnd.zudedo");
    LoadResources();
    RegisterForUpdates();
    RegisterPopupWindow(LOBBY_CLASS_NAME, this);
}

// The list is emptied first because it still points at the rows deleted below. Entries of m_Rows
// that were never needed are null, which delete accepts.
CGameLobbyWnd::~CGameLobbyWnd()
{
    UnregisterPopupWindow(LOBBY_CLASS_NAME, this);
    if (CCustomListBox* list = GetPlayerList()) {
        list->RemoveAllEntries();
    }
    for (CLobbyPlayerEntryWnd* row : m_Rows) {
        delete row;
    }
}

// Ids are tied to the layout's control names first, then the controls are created, and only then
// are their texts set, since the texts need existing controls. A second call does nothing.
void CGameLobbyWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("Multiplayer_Game_Title", CONTROL_TITLE);
    SetControlName("Multiplayer_Game_Next_Button", CONTROL_START);
    SetControlName("Multiplayer_Game_Options_Button", CONTROL_OPTIONS);
    SetControlName("Multiplayer_Game_Back_Button", CONTROL_BACK);
    SetControlName("Multiplayer_Game_Chat_String", CONTROL_CHAT_ENTRY);
    SetControlName("Multiplayer_Game_Chat_Send_Button", CONTROL_CHAT_SEND);
    SetControlName("Multiplayer_Game_Chat_Title", CONTROL_CHAT_TITLE);
    SetControlName("Multiplayer_Game_Chat", CONTROL_CHAT_LOG);
    for (uint32_t column = 0; column < 5; ++column) {
        SetControlName(LOBBY_COLUMN_CONTROLS[column], CONTROL_PLAYER_TITLE + column);
    }
    SetControlName("Multiplayer_Game_Player_List", CONTROL_PLAYER_LIST);
    SetControlName("Multiplayer_Game_Image", CONTROL_MAP_PICTURE);
    SetControlName("Multiplayer_Game_Details_Name_Title", CONTROL_GAME_NAME);
    SetControlName("Multiplayer_Game_Details_Text", CONTROL_DETAILS);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    SetStaticText(CONTROL_TITLE, GetString("ScreenTitle", 0, 0));
    SetButtonText(CONTROL_START, GetString("StartBtn", 0, 0));
    SetButtonText(CONTROL_OPTIONS, GetString("OptionsBtn", 0, 0));
    SetButtonText(CONTROL_BACK, GetString("BackBtn", 0, 0));
    SetButtonText(CONTROL_CHAT_SEND, GetString("SendBtn", 0, 0));
    SetStaticText(CONTROL_CHAT_TITLE, GetString("ChatTitle", 0, 0));
    for (uint32_t column = 0; column < 5; ++column) {
        SetStaticText(CONTROL_PLAYER_TITLE + column, GetString(LOBBY_COLUMN_TITLES[column], 0, 0));
    }
    // The rows are not the list's: they are made once and reused.
    if (CCustomListBox* list = GetPlayerList()) {
        list->SetOwnsEntries(false);
    }
    // Start stays disabled until Refresh or a tick learns from the client that it may be used.
    SetControlDisabled(CONTROL_START, true, true);
    classEditFieldWin::Initialize();
}

// Meant to be called repeatedly: it initialises the window once its layout has arrived, then
// queues the row layout a single time, guarded by m_RowLayoutQueued. It returns 0 until the row
// layout is ready, so the base's answer is not asked for while rows could not be built.
int CGameLobbyWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    if (!m_RowLayoutQueued && HasLayout()) {
        QueueExtraLayout(LOBBY_ROW_PACK);
        m_RowLayoutQueued = true;
    }
    if (!IsExtraLayoutReady(LOBBY_ROW_PACK)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CGameLobbyWnd::Show()
{
    const bool wasHidden = IsHidden(false);
    classEditFieldWin::Show();
    // The host's setup runs only on a real change from hidden to shown, not when Show is called on
    // a window already up or when the base could not show it.
    if (wasHidden && !IsHidden(false)) {
        OnShowHost();
    }
}

// Rebuilds everything the lobby shows, the player list included. Without a client the window
// behaves as for a guest: Options is hidden and Start disabled. Before initialisation it returns
// early and leaves m_DetailsDirty set, so a later tick tries again.
void CGameLobbyWnd::Refresh()
{
    if (!IsInitialized()) {
        return;
    }
    RefreshDetails();
    const CMultiplayerClient* client = GetMultiplayerClient();
    const bool host = client != nullptr && client->IsLocalHost() != 0;
    HideControl(CONTROL_OPTIONS, !host, false);
    if (host) {
        // The host of a loaded saved game still sees Options but cannot press it.
        const bool loading = client->IsLoadingSavedGame() != 0;
        SetControlDisabled(CONTROL_OPTIONS, loading, loading);
    }
    SetStartEnabled(client != nullptr && client->IsStartControlEnabled() != 0);
    RebuildPlayerList();
    m_DetailsDirty = false;
}

void CGameLobbyWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        SetFormattedText(CONTROL_CHAT_LOG, "");
        SetEntryField(CONTROL_CHAT_ENTRY, "", 0);
    }
    classEditFieldWin::OnFirstShow();
}

void CGameLobbyWnd::ReleaseResources()
{
    Clear();
    classEditFieldWin::ReleaseResources();
}

intptr_t CGameLobbyWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The message packs two values: GetMWinCode extracts the kind and the low 16 bits hold the id
    // of the control it came from. For a tick, param is the elapsed time.
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        OnButton(message & 0xFFFF);
        return 1;
    case EntryField::MSG_ENTER:
        if ((message & 0xFFFF) == CONTROL_CHAT_ENTRY) {
            SendChatLine();
        }
        return 1;
    case MWIN_TICK:
        OnTimer(uint32_t(param));
        return 1;
    // Mouse moves and clicks are reported as handled here and do not reach the base class.
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

void CGameLobbyWnd::SetStartEnabled(bool enabled)
{
    SetControlDisabled(CONTROL_START, !enabled, !enabled);
}

// Empties the list and fills it again from the client's current players. The helper visits the
// players first, and its row count then tells PlanLobbySlots how many slots are taken; the
// remaining ones become open or not. When the list or client is missing it returns before clearing
// m_PlayersDirty, so the rebuild stays due.
void CGameLobbyWnd::RebuildPlayerList()
{
    CCustomListBox* list = GetPlayerList();
    CMultiplayerClient* client = GetMultiplayerClient();
    if (list == nullptr || client == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    // Remembered so that TakeClientChanges can notice a later change of the slot count by
    // comparing.
    m_ShownSlotCount = client->GetMaxPlayers();
    CUpdatePlayerListHelper helper(*this);
    client->ForEachPlayer(&helper);
    const std::vector<ELobbySlot> slots =
        PlanLobbySlots(int32_t(helper.GetRowCount()), m_ShownSlotCount, client->IsLocalHost() != 0,
                       GetLobbyMaxPlayers());
    for (uint32_t index = 0; index < slots.size(); ++index) {
        CLobbyPlayerEntryWnd* row = GetRow(index);
        // GetRow gives null from the game constants' player limit on, so a plan longer than that
        // is cut off here.
        if (row == nullptr) {
            break;
        }
        // Player slots are added as they stand; only the others have their open state set here,
        // which matters because a reused row may have shown something else before.
        if (slots[index] != ELobbySlot::PLAYER) {
            row->SetOpen(slots[index] == ELobbySlot::OPEN ? 1 : 0);
        }
        list->AddEntry(row, 0, false);
    }
    // A record whose ally id is still 0 takes a free ally number.
    CLobbyPlayerEntryWnd* first = GetRow(0);
    if (first != nullptr && !slots.empty() && slots[0] == ELobbySlot::PLAYER && first->GetAllyNumber() == 0) {
        first->SetAlly(client->FindFreeTeamNumber());
    }
    list->LayoutRows();
    m_PlayersDirty = false;
}

// Takes the rows out of the list but keeps them in m_Rows for the next rebuild. It does nothing
// before initialisation.
void CGameLobbyWnd::Clear()
{
    if (!IsInitialized()) {
        return;
    }
    SetControlDisabled(CONTROL_START, true, true);
    if (CCustomListBox* list = GetPlayerList()) {
        list->RemoveAllEntries();
    }
    SetFormattedText(CONTROL_CHAT_LOG, "");
    SetEntryField(CONTROL_CHAT_ENTRY, "", 0);
}

void CGameLobbyWnd::Leave()
{
    Clear();
    QueueGamePopup(LOBBY_POPUP_GAME_LIST, nullptr, false);
    Hide(false);
}

// Returns 1 only when the client accepted the line. With the name "Anna" and the text "hi" the
// line is "[Anna]: hi"; a player without a name appears under the table's "Me" text.
int CGameLobbyWnd::SendChatLine()
{
    CMultiplayerClient* client = GetMultiplayerClient();
    const char* text = GetEntryFieldText(CONTROL_CHAT_ENTRY);
    if (client == nullptr || text == nullptr || text[0] == '\0') {
        return 0;
    }
    std::string name = client->GetLocalPlayerName();
    if (name.empty()) {
        name = GetString("Me", 0, 0);
    }
    const std::string line = "[" + name + "]: " + text;
    // The line is already put together, so the field can be emptied here. This happens before
    // sending, so the field is empty afterwards whether or not the send succeeds.
    SetEntryField(CONTROL_CHAT_ENTRY, "", 0);
    if (client->SendLobbyChatMessage(line) == 0) {
        return 0;
    }
    // The game server passes a line to the other players only.
    AppendChatLine(line.c_str());
    return 1;
}

void CGameLobbyWnd::AppendChatLine(const char* line)
{
    if (auto* log = dynamic_cast<FormattedTextWin*>(GetControl(CONTROL_CHAT_LOG))) {
        log->AppendText(line, true);
    }
}

const char* CGameLobbyWnd::GetChatLogText() const
{
    const MWin* log = GetControl(CONTROL_CHAT_LOG);
    return log != nullptr ? log->GetText() : nullptr;
}

void CGameLobbyWnd::FillPlayerRow(uint32_t index, const CPlayerMPData& record, bool local)
{
    if (CLobbyPlayerEntryWnd* row = GetRow(index)) {
        row->SetPlayer(record, local);
    }
}

void CGameLobbyWnd::FillComputerRow(uint32_t index, const CAIPlayerData& player)
{
    if (CLobbyPlayerEntryWnd* row = GetRow(index)) {
        row->SetAIPlayer(player);
    }
}

// The cast relies on RebuildPlayerList adding nothing but CLobbyPlayerEntryWnd rows to this list.
CLobbyPlayerEntryWnd* CGameLobbyWnd::GetShownRow(uint32_t index) const
{
    CCustomListBox* list = GetPlayerList();
    return list != nullptr ? static_cast<CLobbyPlayerEntryWnd*>(list->GetEntry(index)) : nullptr;
}

uint32_t CGameLobbyWnd::GetShownRowCount() const
{
    CCustomListBox* list = GetPlayerList();
    return list != nullptr ? list->GetEntryCount() : 0;
}

// Without settings the default is inserted as it is, already in seconds. A timer that is on is
// divided by 1000 as an integer, so 90500 shows as 90.
std::string CGameLobbyWnd::GetTurnTimerText(const CGameSettings* settings)
{
    if (settings == nullptr) {
        return FormatLobbyNumber(GetTableString(LOBBY_CLIENT_TABLE, "TurnTimerTimeToWait", 0, 0),
                                 DEFAULT_TURN_SECONDS);
    }
    if (settings->IsTurnTimerOn() == 0) {
        return GetTableString(LOBBY_CLIENT_TABLE, "TurnTimerDisabled", 0, 0);
    }
    return FormatLobbyNumber(GetTableString(LOBBY_CLIENT_TABLE, "TurnTimerTimeToWait", 0, 0),
                             settings->GetTurnTimer() / 1000);
}

CLobbyPlayerEntryWnd* CGameLobbyWnd::GetRow(uint32_t index)
{
    const int32_t most = GetLobbyMaxPlayers();
    // Compared as signed 64-bit values so that a limit of 0, as before the definitions are read,
    // or a negative one rejects every index. The size_t conversions below therefore only see a
    // positive limit.
    if (int64_t(index) >= int64_t(most)) {
        return nullptr;
    }
    if (m_Rows.size() < size_t(most)) {
        m_Rows.resize(size_t(most), nullptr);
    }
    // Rows are made on first use and then kept, so a rebuild does not allocate windows again.
    if (m_Rows[index] == nullptr) {
        m_Rows[index] = new CLobbyPlayerEntryWnd(GetPlayerList());
    }
    return m_Rows[index];
}

CCustomListBox* CGameLobbyWnd::GetPlayerList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_PLAYER_LIST));
}

void CGameLobbyWnd::OnButton(uint32_t control)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        return;
    }
    switch (control) {
    case CONTROL_START:
        if (client->IsLocalHost() != 0) {
            client->StartHostedGame();
            // Disabled at once against a second press; from the next tick on, the state again
            // follows the client's IsStartControlEnabled.
            SetStartEnabled(false);
            client->SendLobbyChatMessage(GetString("StartingGameMsg", 0, 0));
        }
        break;
    case CONTROL_OPTIONS:
        // Unlike Leave, this path neither quits the game nor calls Clear.
        QueueGamePopup(LOBBY_POPUP_OPTIONS, nullptr, false);
        Hide(false);
        break;
    case CONTROL_BACK:
        // The game is quit before Leave empties the lobby and queues the game list.
        client->QuitGame(0);
        Leave();
        break;
    case CONTROL_CHAT_SEND:
        SendChatLine();
        break;
    default:
        break;
    }
}

// Applies only to a host whose game is not a loaded save and whose client reports a maximum of
// exactly 1 player. The computer player is requested after the first ChangeMaxPlayers call, and
// four more such calls follow.
void CGameLobbyWnd::OnShowHost()
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr || client->IsLocalHost() == 0 || client->IsLoadingSavedGame() != 0 ||
        client->GetMaxPlayers() != 1) {
        return;
    }
    client->ChangeMaxPlayers(1);
    client->SendAddAIPlayer(0, 0, 0, 0);
    for (int more = 0; more < 4; ++more) {
        client->ChangeMaxPlayers(1);
    }
}

void CGameLobbyWnd::OnTimer(uint32_t elapsedMs)
{
    m_TimerMs += elapsedMs;
    // The lobby's part is over once the game runs.
    const CMultiplayerClient* client = GetMultiplayerClient();
    if (client != nullptr && client->IsGameStarted() != 0) {
        Hide(false);
        return;
    }
    TakeClientChanges();
    // Refresh rebuilds the player list as well, so when both flags are set one call settles both.
    if (m_DetailsDirty) {
        Refresh();
        m_TimerMs = 0;
    } else if (m_PlayersDirty) {
        RebuildPlayerList();
        m_TimerMs = 0;
    }
}

void CGameLobbyWnd::TakeClientChanges()
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        return;
    }
    if (client->TakeLobbyWorldSettingsRefresh() != 0) {
        m_DetailsDirty = true;
    }
    // A slot count the host changed comes with the game data, which marks
    // nothing of its own.
    if (client->TakeLobbyPlayerListRefresh() != 0 || client->GetMaxPlayers() != m_ShownSlotCount) {
        m_PlayersDirty = true;
    }
    SetStartEnabled(client->IsStartControlEnabled() != 0);
    for (const auto& [messageId, text] : client->TakeChatLines()) {
        AppendChatLine(text.c_str());
    }
}

void CGameLobbyWnd::RefreshDetails()
{
    CGameContext& context = GetShellGameContext();
    const std::string mapName = context.GetMapFileName();
    // Without a map name the picture, details and game name are all blanked, so nothing of an
    // earlier game stays visible.
    if (mapName.empty()) {
        SetPictureFrame(CONTROL_MAP_PICTURE, "", true);
        SetFormattedText(CONTROL_DETAILS, "");
        SetStaticText(CONTROL_GAME_NAME, "");
        return;
    }
    // The fallback picture for a map the manager does not know: "Isles" gives "IslesThumb.png". A
    // known map replaces it with its own thumbnail path.
    std::string picture = mapName + "Thumb.png";
    std::string mapText;
    if (MapManager* maps = GetMapManager()) {
        if (CMultiplayerMapData* map = FindLobbyMap(*maps, mapName)) {
            picture = map->GetThumbnailPath();
            mapText = map->GetDisplayName() + "\n" + map->GetDescription();
            // Gives back the reference from FindLobbyMap, once the picture path and text have been
            // copied out.
            map->Release();
        }
    }
    SetPictureFrame(CONTROL_MAP_PICTURE, FindPictureName(picture).c_str(), false);
    const std::string details = mapText + "\n" + GetTurnTimerText(context.GetGameSettings());
    SetFormattedText(CONTROL_DETAILS, details.c_str());
    SetStaticText(CONTROL_GAME_NAME, context.GetGameName().c_str());
}

CGameLobbyWnd* GetGameLobbyWnd()
{
    // Null when no lobby window is registered under the name, so callers must check.
    return dynamic_cast<CGameLobbyWnd*>(FindPopupWindow(LOBBY_CLASS_NAME));
}
