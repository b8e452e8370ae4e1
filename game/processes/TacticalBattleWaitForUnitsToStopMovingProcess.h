#pragma once

#include "game/processes/TacticalBattleExchangeProcess.h"

#include <cstdint>

// The first link of an exchange of blows: waits while either unit still
// walks (its path or its troops), then turns the two to face each other
// with their formations held, and ends.
//
// Threads: the game thread.
class CTacticalBattleWaitForUnitsToStopMovingProcess : public CTacticalBattleExchangeProcess
{
public:
    CTacticalBattleWaitForUnitsToStopMovingProcess(CTacticalUnit* attacker, CTacticalUnit* defender);

    void OnUpdate(uint32_t elapsedMs) override;
};
