#include "game/World/World.h"

// The set-up of the next game. The world's own part is here; the turn flow
// adds the rest of the set-up (definitions, save and design versions, the
// world listener, the computer-player thread and "AITurnDoneEvent", the HUD
// reset and new map data) where the TODO stands.
void CWorld::StartAIThread()
{
    Clear();
    WorldReady = 1;
    // TODO: the computer-player thread and the world listener are set up
    // here by the turn flow; a world without them simply runs no AI turns.
    NoGameLoaded = 0;
}
