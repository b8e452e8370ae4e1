#pragma once

#include "game/processes/TacticalBattleExchangeProcess.h"

#include <cstdint>

// The third link of an exchange of blows: the troops walk back to their
// formation places (mode 1) and the units turn to face each other again.
// An attacker with a maul or a backswing to follow (mode 0) only turns,
// its troops held where they stand. A unit whose type covers more than one
// tile re-forms whatever its troop count.
//
// Threads: the game thread.
class CTacticalBattleReturnToFormationProcess : public CTacticalBattleExchangeProcess
{
public:
    static constexpr int32_t MODE_TURN_ONLY = 0;
    static constexpr int32_t MODE_REFORM = 1;

    // A large unit on either side switches mode to MODE_REFORM.
    CTacticalBattleReturnToFormationProcess(CTacticalUnit* attacker, CTacticalUnit* defender, int32_t mode);

    void OnUpdate(uint32_t elapsedMs) override;

    int32_t GetMode() const { return m_Mode; }
    bool IsLargeUnit() const { return m_LargeUnit != 0; }

private:
    // The troops' walk back into the formation for the unit's facing.
    static void ReformTroops(CTacticalUnit& unit);
    void TurnToFace();

    int32_t m_Mode;
    uint8_t m_TroopsPlaced = 0;
    uint8_t m_LargeUnit = 0;
};
