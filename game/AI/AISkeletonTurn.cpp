// The computer player's turn entry point.
#include "game/AI/AISkeleton.h"

#include "game/World/World.h"

int32_t CAISkeleton::TakeTurn()
{
    const CWorld* world = GetWorld();
    if (world != nullptr && world->TurnNumber == 1) {
        OnFirstTurn();
    }
    RunTurnSteps();
    // Units still on their way end the turn by themselves once they stop. The
    // request itself is posted by the game thread's frame step: from here it
    // would race the frame's unit orders over the turn flags.
    if (AreUnitsMoving() == 0) {
        SetWantsToEndTurn(1);
    }
    return 0;
}
