#pragma once

#include "game/multiplayer/MultiplayerPlayerFunctors.h"

#include <cstdint>

class CGameLobbyWnd;

// Fills the lobby's rows from the client's walk over the players: each
// connected human record (the local one always) and each computer player
// takes the next row. The lobby outlives the walk.
class CUpdatePlayerListHelper : public IMultiplayerPlayerDataFunctorHelper
{
public:
    explicit CUpdatePlayerListHelper(CGameLobbyWnd& lobby) : m_Lobby(lobby) {}

    void OnAIPlayerData(CAIPlayerData* player) override;
    void OnPlayerData(CPlayerMPData* player) override;
    // The rows filled so far: the next row's index.
    uint32_t GetRowCount() const { return m_Index; }

private:
    CGameLobbyWnd& m_Lobby;
    uint32_t m_Index = 0;
};
