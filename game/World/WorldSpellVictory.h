#pragma once

#include <cstdint>

class CSaveArchive;

// The spell victory counting down, as a saved game carries it after the
// world's last value: the running flag, the turns left and the player who
// began it. A game saved before it existed ends without it and reads as
// none running.
struct SSpellVictoryState
{
    int32_t running = 0;
    float turns = 0.0f;
    int32_t player = -1;
};

// The longest countdown a saved game may carry.
constexpr float SPELL_VICTORY_MAX_TURNS = 100000.0f;

void WriteSpellVictoryState(CSaveArchive* archive, const SSpellVictoryState& state);
// Nothing left to read gives none running. 1 when read; 0 with an "ERROR: "
// line, state unchanged, for a short record, a flag other than 0 or 1, or a
// running countdown with turns outside 0..SPELL_VICTORY_MAX_TURNS or a
// player outside the world's slots.
int32_t ReadSpellVictoryState(CSaveArchive* archive, SSpellVictoryState& state);
