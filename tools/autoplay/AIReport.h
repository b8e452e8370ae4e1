#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorld;

// The computer players' report after a turn (--report ai): for each living
// computer player in player order one line
// "ai: turn 4 player 1 Brightwater: personality AI_Builder, difficulty
// AIDiffLvl_Easy, phase Phase_Early, tax TaxRate_Low, cities 2, units 5
// (roles 0:1 1:1 2:2 3:0 4:0 5:1 6:0), improvements 3, harvests 1, techs 4,
// researching Tech_Mining, gold 212.0, captured 0, zoc 3, pioneer flips 0,
// pioneer razings 1" (harvests: its improvements standing on a resource hoard
// or shard; the last three over the turn just ended: the player's units
// refused a tile by another player's zone of control, and its improvements
// built by pioneers that passed to a territory's owner or were razed), then
// its decision notes since the last report in the order taken, one line each:
// "ai: turn 4 player 1: Improvement Granary in Highmoor (score 220)". A player
// without a value shows "-". A player that left the game since the last
// report (one that surrendered) gets no state line, only its last notes.
std::vector<std::string> FormatAILines(const CWorld& world);
