#pragma once

#include "game/processes/TacticalBattleExchangeProcess.h"

#include <cstdint>

// The last link of an exchange of blows: lets the units walk again, stops
// the attacker, waits for it to stand and 50 ms more, then has the map view
// show the pair anew. Its end (killed or destroyed unkilled) reports a
// combat text the attack should have floated, clears both units' combat
// opponents, which lets the battle go on, and lets both go.
//
// Threads: the game thread.
class CTacticalBattleCleanupProcess : public CTacticalBattleExchangeProcess
{
public:
    CTacticalBattleCleanupProcess(CTacticalUnit* attacker, CTacticalUnit* defender);
    ~CTacticalBattleCleanupProcess() override;

    void OnUpdate(uint32_t elapsedMs) override;
    void Kill() override;

private:
    void FinishExchange();

    uint8_t m_State = 0;
    float m_TimerMs = 0.0f;
};
