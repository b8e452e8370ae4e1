/*
 * Additions go to the table of the running turn while reads come from the table of the last one,
 * so a count becomes readable only after RollTurnTallies has moved it across.
 */
#include "game/World/World.h"

void CWorld::AddTurnTally(int32_t player, ETurnTally tally) const
{
    if (player < 0 || player >= MAX_PLAYERS || tally < 0 || tally >= TALLY_COUNT) {
        return;
    }
    TurnTallies[size_t(player)][size_t(tally)].fetch_add(1, std::memory_order_relaxed);
}

uint32_t CWorld::GetLastTurnTally(int32_t player, ETurnTally tally) const
{
    if (player < 0 || player >= MAX_PLAYERS || tally < 0 || tally >= TALLY_COUNT) {
        return 0;
    }
    return LastTurnTallies[size_t(player)][size_t(tally)].load(std::memory_order_relaxed);
}

void CWorld::RollTurnTallies()
{
    for (size_t player = 0; player < size_t(MAX_PLAYERS); ++player) {
        for (size_t tally = 0; tally < size_t(TALLY_COUNT); ++tally) {
            // The exchange reads and zeroes the count in one atomic step, so an addition made
            // during the roll falls into one turn or the other and is not lost.
            LastTurnTallies[player][tally].store(TurnTallies[player][tally].exchange(0));
        }
    }
}

void CWorld::ResetTurnTallies()
{
    for (size_t player = 0; player < size_t(MAX_PLAYERS); ++player) {
        for (size_t tally = 0; tally < size_t(TALLY_COUNT); ++tally) {
            TurnTallies[player][tally].store(0);
            LastTurnTallies[player][tally].store(0);
        }
    }
}
