#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

// One player of the multiplayer player status panel: the player's name
// ("name (AIPlayer text)" for a computer player) and an hourglass while the
// player has not finished its turn; the name is dimmed once it has.
//
// The row keeps the player's index and looks the player up at each update.
// Ownership: the panel owns its rows (the list only borrows them).
// Threads: game thread.
class CMPPlayerStatusEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_ENTRY = 0;
    static constexpr uint32_t CONTROL_VALUE = 1;
    static constexpr uint32_t CONTROL_ICON = 2;
    static constexpr uint32_t CONTROL_COUNT = 3;
    static constexpr const char* LAYOUT_FILE = "screens/PlayerListEntyWnd.zudedo";
    static constexpr const char* HOURGLASS_PICTURE = "Gfx/Icons/HourGlass_Icon.png";
    static constexpr const char* STRING_TABLE = "PlayerListWnd";

    // The row layout loaded at once, then the turn state "not done".
    CMPPlayerStatusEntryWnd(CCustomListBox* list, int32_t playerId);
    ~CMPPlayerStatusEntryWnd() override;

    // Nothing when the flag is the one shown; else the name and the
    // hourglass anew (the name emptied without a world or player).
    void SetTurnDone(int32_t done);
    int32_t IsTurnDone() const { return m_TurnDone; }
    int32_t GetPlayerId() const { return m_PlayerId; }

    // The shown name of a player: its name, "%s (%s)" with the "AIPlayer"
    // text for a computer player.
    static std::string FormatPlayerName(const char* name, bool computer);

private:
    int32_t m_PlayerId = -1;
    int32_t m_TurnDone = 1;
};
