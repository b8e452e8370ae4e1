#pragma once

#include "game/AI/AIFaction.h"

// The computer player of a minor faction: a faction player whose first
// turn grants it gold and garrisons its capital.
class CAIMinor : public CAIFaction
{
public:
    // Gold granted on the first turn.
    static constexpr float FIRST_TURN_GOLD = 1000.0f;
    // The grouping (troop count) of the capital's guardians.
    static constexpr int32_t GUARDIAN_TROOP_COUNT = 3;

    CAIMinor();

    // The first turn (AIMinorTurn.cpp): nothing for a player without a
    // city; else FIRST_TURN_GOLD, and a city guardian posted in the capital
    // for each of the faction's "GuardianUnitType" names in order, one
    // unit of the GUARDIAN_TROOP_COUNT grouping each. A name no unit type
    // carries, or a player without capital, posts nothing ("WARNING: ").
    void OnFirstTurn() override;
};
