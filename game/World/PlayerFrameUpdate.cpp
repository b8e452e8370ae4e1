/*
 * Keeps one process-wide callback and runs it for whichever player is passed in.
 */
#include "game/World/PlayerFrameUpdate.h"

#include <atomic>

namespace
{
std::atomic<PlayerFrameUpdateFn> g_Update{nullptr};
}

void SetPlayerFrameUpdate(PlayerFrameUpdateFn update)
{
    g_Update = update;
}

void RunPlayerFrameUpdate(CPlayer& player, float frameTime)
{
    // Loaded once, so the pointer tested is the pointer called even if another thread replaces it
    // in between.
    const PlayerFrameUpdateFn update = g_Update.load();
    if (update != nullptr) {
        update(player, frameTime);
    }
}
