#include "game/Screens/UpdatePlayerListHelper.h"

#include "game/Screens/GameLobbyWnd.h"
#include "game/multiplayer/PlayerMPData.h"

void CUpdatePlayerListHelper::OnAIPlayerData(CAIPlayerData* player)
{
    if (player == nullptr) {
        return;
    }
    m_Lobby.FillComputerRow(m_Index++, *player);
}

void CUpdatePlayerListHelper::OnPlayerData(CPlayerMPData* player)
{
    // A player who left keeps a record for a while (a saved game's seat);
    // the lobby shows only who is there.
    if (player == nullptr || (!player->IsLocal() && !player->IsConnected())) {
        return;
    }
    m_Lobby.FillPlayerRow(m_Index++, *player, player->IsLocal());
}
