#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CAIPlayerData;
class CPlayerMPData;

// One row of the game lobby's player list ("LobbyPlayerEntryWnd", layout
// "screens/MultiPlayerGameEntryWnd.zudedo"): a human player, a computer
// player, an open place or a closed one. The row keeps what its buttons
// need (ids, ally number, champion) and calls the multiplayer client for
// every action; the lobby refills it whenever the players change.
//
// Texts come from the lobby's string table "GameLobbyWnd".
//
// Threads: main thread.
class CLobbyPlayerEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_READY = 0;
    static constexpr uint32_t CONTROL_SLOT_BUTTON = 1;
    static constexpr uint32_t CONTROL_SOVEREIGN_BUTTON = 2;
    static constexpr uint32_t CONTROL_ALLY_BUTTON = 3;
    static constexpr uint32_t CONTROL_FACTION_BUTTON = 4;
    static constexpr uint32_t CONTROL_CREST = 5;
    static constexpr uint32_t CONTROL_NAME = 6;
    static constexpr uint32_t CONTROL_SLOT_ICON = 7;
    static constexpr uint32_t CONTROL_ALLY = 8;
    static constexpr uint32_t CONTROL_SOVEREIGN = 9;
    static constexpr uint32_t CONTROL_FACTION = 10;
    static constexpr uint32_t CONTROL_CLOSED = 11;
    static constexpr uint32_t CONTROL_CLOSED_BUTTON = 12;
    static constexpr uint32_t CONTROL_COUNT = 13;

    static constexpr const char* LOCKED_ICON = "Gfx\\screens\\Lock_Icon_Locked.png";
    static constexpr const char* UNLOCKED_ICON = "Gfx\\screens\\Lock_Icon_Unlocked.png";
    static constexpr const char* HUMAN_ICON = "Gfx\\screens\\Human_Player_Icon.png";
    static constexpr const char* COMPUTER_ICON = "Gfx\\screens\\Computor_Icon.png";

    // Loads the row layout; a row whose layout is missing stays empty (the
    // list logged why).
    explicit CLobbyPlayerEntryWnd(CCustomListBox* list);

    // Empty texts, the locked icon, the check box off and disabled, ally 1,
    // every control hidden.
    void Reset();
    // A human player's record; local marks the row of this machine's player.
    void SetPlayer(const CPlayerMPData& record, bool local);
    void SetAIPlayer(const CAIPlayerData& player);
    // 1 an open place, 0 a closed one.
    void SetOpen(int open);
    // Only on the local player's row: shows the number and makes the client
    // store it as the local player's ally id.
    void SetAlly(int32_t ally);

    // The buttons' actions; nothing while a saved game is being loaded,
    // except the ready check box.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    bool IsLocal() const { return m_Local; }
    bool IsReady() const { return m_Ready; }
    bool IsComputer() const { return m_Computer; }
    bool IsOpen() const { return m_Open; }
    bool IsClosed() const { return m_Closed; }
    bool IsHostMarked() const { return m_HostMarked; }
    uint32_t GetPlayerId() const { return m_PlayerId; }
    int32_t GetAllyNumber() const { return m_Ally; }
    int32_t GetChampionId() const { return m_ChampionId; }

private:
    void ShowPlayerControls();
    void ShowSlotIcon(const char* file);
    void ShowAllyNumber();
    void ShowFaction(const char* factionName);
    void OnSlotButton();
    void OnSovereignButton(bool up);
    void OnAllyButton(bool up);
    // The computer player of this row, with its ally and champion, to the
    // other players (host only).
    void SendComputerPlayer();

    bool m_Local = false;
    bool m_Ready = false;
    bool m_HostMarked = false;
    bool m_Computer = false;
    bool m_Open = false;
    bool m_Closed = false;
    uint32_t m_PlayerId = 0;   // service player id, or the computer player's id
    int32_t m_Ally = 1;
    int32_t m_EntityId = 0;
    int32_t m_ChampionId = 0;
};
