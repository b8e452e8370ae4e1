#pragma once

#include "game/processes/TacticalBattleExchangeProcess.h"

#include <cstdint>

// The second link of an exchange of blows: the attacker's strike (status 9,
// or 10 when the blow kills), the defender's counter-strike when it struck
// back and the attacker still stands, and the death of whichever falls,
// destroyed 50 ms after its animation ended. Building it makes each unit
// the other's combat opponent (its attack target), which keeps the battle
// waiting until the chain's clean-up clears them.
//
// Units drawn without troop characters have no animation to raise the
// strike's marks: the strike raises them at once (the melee's texts,
// carried spells and reactions), as the melee code does when nothing plays
// the exchange.
//
// Threads: the game thread.
class CTacticalBattleAnimateUnitsProcess : public CTacticalBattleExchangeProcess
{
public:
    static constexpr int32_t STATE_STRIKE = 0;
    static constexpr int32_t STATE_STRIKING = 1;
    static constexpr int32_t STATE_STRIKE_BACK = 2;
    static constexpr int32_t STATE_STRIKING_BACK = 3;
    static constexpr int32_t STATE_DEFENDER_DYING = 4;
    static constexpr int32_t STATE_ATTACKER_DYING = 5;

    CTacticalBattleAnimateUnitsProcess(CTacticalUnit* attacker, CTacticalUnit* defender);

    void OnUpdate(uint32_t elapsedMs) override;

    int32_t GetState() const { return m_State; }

private:
    // The striker's swing, its marks raised at once when it has no drawn troops.
    void Strike(CTacticalUnit& striker, CTacticalUnit& struck);

    int32_t m_State = STATE_STRIKE;
    float m_TimerMs = 0.0f;
};
