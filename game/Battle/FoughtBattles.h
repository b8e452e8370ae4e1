#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The battles whose results were applied since the last look, for reports
// (autoplay's battle lines): how each was fought, where, by whom and how it
// ended.
//
// Threads: written where results are applied (the game thread); taken by
// the game thread between turns. A lock guards the list all the same.
struct SFoughtBattle
{
    int32_t tactical = 0;      // fought on the tactical map, else decided at once
    int32_t tileX = -1;        // the defender's tile
    int32_t tileY = -1;
    int32_t attacker = -1;     // player indices
    int32_t defender = -1;
    int32_t outcome = 0;       // CBattleResults::OUTCOME_*
    std::string identifiers;   // the participants' battle identifiers (an encounter's), space-separated
};

void RecordFoughtBattle(const SFoughtBattle& battle);
// The battles recorded since the last call, in order; the record empties.
std::vector<SFoughtBattle> TakeFoughtBattles();
