/*
 * Decides which players get a frame update. In a networked game the host updates the living
 * players and other machines update none. Otherwise the local player is updated whether living or
 * not, the wild creatures' player while living, and other living players once the wild player is
 * done or while WorldReady is zero.
 */
#include "game/World/World.h"

#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/PlayerFrameUpdate.h"

void CWorld::UpdatePlayers(float frameTime)
{
    const IGameContext& context = GetGameContext();
    if (context.GetGameType() == IGameContext::GAME_NETWORKED) {
        if (!context.IsHost()) {
            return;
        }
        for (CPlayer* player : Players) {
            if (IsPlayerLiving(player)) {
                RunPlayerFrameUpdate(*player, frameTime);
            }
        }
        return;
    }

    const CPlayer* local = GetLocalPlayer();
    const CPlayer* wild = GetWildCreaturesPlayer();
    for (CPlayer* player : Players) {
        if (player == nullptr) {
            continue;
        }
        if (player == local) {
            RunPlayerFrameUpdate(*player, frameTime);
        }
        // Worked out again for each player, so if the wild player finishes during its own update,
        // players after it in the list can run in the same frame.
        const bool living = IsPlayerLiving(player);
        // While a turn runs the computer players move only after the wild
        // creatures have finished.
        const bool wildFinished = wild != nullptr && (wild->IsDoneMoving() != 0 || wild->IsTurnEnded() != 0);
        if (living && player == wild) {
            RunPlayerFrameUpdate(*player, frameTime);
            continue;
        }
        // Without a wild player wildFinished stays false, and the others then depend on the
        // WorldReady test below.
        if (living && player != local && wildFinished) {
            RunPlayerFrameUpdate(*player, frameTime);
            continue;
        }
        if (WorldReady == 0 && living) {
            RunPlayerFrameUpdate(*player, frameTime);
        }
    }
}
