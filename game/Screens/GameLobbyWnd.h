#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CAIPlayerData;
class CCustomListBox;
class CGameSettings;
class CLobbyPlayerEntryWnd;
class CPlayerMPData;

// The game lobby of an online game ("GameLobbyWnd", layout
// "screens/MultiPlayerGameWnd.zudedo", popup kind 13): the players' rows,
// the map and turn timer, the chat, and Start, Options and Back. Made
// hidden under the root window by the shell and registered as the kind's
// window; every action goes through the multiplayer client.
//
// The client marks what changed from any thread (its lobby refresh flags);
// the lobby takes them in its timer update on the main thread, with the
// start control's state, and reads the chat lines the client received.
//
// Ownership: the rows are the lobby's, one per possible player, made on
// first use and reused; the list only shows them.
//
// Threads: main thread.
class CGameLobbyWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_START = 1;
    static constexpr uint32_t CONTROL_OPTIONS = 2;
    static constexpr uint32_t CONTROL_BACK = 3;
    static constexpr uint32_t CONTROL_CHAT_ENTRY = 4;
    static constexpr uint32_t CONTROL_CHAT_SEND = 5;
    static constexpr uint32_t CONTROL_CHAT_TITLE = 6;
    static constexpr uint32_t CONTROL_CHAT_LOG = 7;
    static constexpr uint32_t CONTROL_PLAYER_TITLE = 8;   // to 12: the column titles
    static constexpr uint32_t CONTROL_PLAYER_LIST = 13;
    static constexpr uint32_t CONTROL_MAP_PICTURE = 14;
    static constexpr uint32_t CONTROL_GAME_NAME = 15;
    static constexpr uint32_t CONTROL_DETAILS = 16;

    // The turn timer shown without game settings, in seconds.
    static constexpr int32_t DEFAULT_TURN_SECONDS = 10;

    // Starts loading its layout at once.
    explicit CGameLobbyWnd(MWin* parent);
    ~CGameLobbyWnd() override;

    // Once: the controls from the layout, their texts, the row layout.
    void Initialize() override;
    // The controls are made the first time the popup manager asks, once the
    // layout is there; 1 once the rows' textures are loaded too (at once
    // without a draw manager, which is what would load them).
    int PollResources() override;
    // Then the host's first places (OnShowHost).
    void Show() override;
    // Details, map, turn timer, the Options button, then the player list.
    void Refresh() override;
    void OnFirstShow() override;
    // Clear, then the base.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    void SetStartEnabled(bool enabled);
    void MarkDetailsDirty() { m_DetailsDirty = true; }
    void MarkPlayersDirty() { m_PlayersDirty = true; }
    void RebuildPlayerList();
    // Start disabled, no rows, the chat log and the entry field emptied.
    void Clear();
    // Clears, asks for the game list (popup kind 14) and hides.
    void Leave();
    // The chat entry's text, when not empty, as "[name]: text" through the
    // client; the entry emptied. 1 when a line was sent.
    int SendChatLine();
    // One line at the end of the chat log.
    void AppendChatLine(const char* line);
    // The chat log's whole text (borrowed); null before the controls exist.
    const char* GetChatLogText() const;

    // CUpdatePlayerListHelper's steps: the row of that index filled.
    void FillPlayerRow(uint32_t index, const CPlayerMPData& record, bool local);
    void FillComputerRow(uint32_t index, const CAIPlayerData& player);

    // The shown rows in list order (borrowed); null past the end.
    CLobbyPlayerEntryWnd* GetShownRow(uint32_t index) const;
    uint32_t GetShownRowCount() const;

    // "TurnTimerTimeToWait" of "MultiplayerClient" with the settings' turn
    // time in seconds, "TurnTimerDisabled" when their timer is off, and
    // with DEFAULT_TURN_SECONDS without settings.
    static std::string GetTurnTimerText(const CGameSettings* settings);

private:
    // The row of that index, made on first use; null past the most players.
    CLobbyPlayerEntryWnd* GetRow(uint32_t index);
    CCustomListBox* GetPlayerList() const;
    void OnButton(uint32_t control);
    // The host of a new game (not loaded) with one place: a computer
    // player and five places in all.
    void OnShowHost();
    void OnTimer(uint32_t elapsedMs);
    // What the client marked or received since the last update.
    void TakeClientChanges();
    void RefreshDetails();

    std::vector<CLobbyPlayerEntryWnd*> m_Rows;   // owned; null until made
    bool m_DetailsDirty = false;
    bool m_PlayersDirty = false;
    bool m_RowLayoutQueued = false;
    int32_t m_ShownSlotCount = -1;   // the slot count of the last rebuild
    uint32_t m_TimerMs = 0;
};

// The one lobby; null before the shell made it and once it is deleted.
CGameLobbyWnd* GetGameLobbyWnd();
