#pragma once

#include <cstdint>
#include <vector>

// The rules of the lobby's rows that do not depend on a window: which rows
// the list shows after the players, and how the ally number steps.

enum class ELobbySlot : uint8_t
{
    PLAYER,   // a human or a computer player
    OPEN,     // an empty place a player may take
    CLOSED,   // one more place the host may open
};

// The rows in list order: filledRows players, open places up to slotCount,
// and for the host one closed place while the rows stay below maxPlayers
// (the game constants' most players of an online game). Counts below 0
// are taken as 0; players beyond the slot count still get their rows.
std::vector<ELobbySlot> PlanLobbySlots(int32_t filledRows, int32_t slotCount, bool host, int32_t maxPlayers);

// The next ally number within 1 to slotCount, wrapping around: up from
// slotCount gives 1, down from 1 gives slotCount. A slot count below 1 is
// taken as 1; a number outside the range starts again from its end.
int32_t StepAllyNumber(int32_t ally, int32_t slotCount, bool up);

// The next champion id for which isUsable answers true, stepping up or down
// from current and wrapping between 1 and highest; current itself when no
// other id is usable (or highest is below 1).
template <class TUsable>
uint32_t StepChampionId(uint32_t current, uint32_t highest, bool up, TUsable isUsable)
{
    if (highest < 1) {
        return current;
    }
    uint32_t id = current;
    for (uint32_t tried = 0; tried < highest; ++tried) {
        if (up) {
            id = id >= highest ? 1 : id + 1;
        } else {
            id = id <= 1 || id > highest ? highest : id - 1;
        }
        if (isUsable(id)) {
            return id;
        }
    }
    return current;
}
