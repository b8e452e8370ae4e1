#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorld;

// One line per living player after a turn:
// "turn 4 player 0 Brightwater: gold 112.0, mana 20.0, research 7.9,
// researching Tech_Mining 35%, techs 3". With withTaxRate the line ends
// with the player's tax rate: ", tax TaxRate_Normal" ("none" without one);
// autoplay's turn lines leave it out, so their form stays as it was.
std::vector<std::string> FormatPlayerLines(const CWorld& world, bool withTaxRate = false);

// Two lines per living player for the realm's screens: its active
// enchantments, each spell with what it was first cast on,
// "enchantments 0: turn 5: Spell_CrownsAegis on unit 0" ("none" without
// one; "on city 1", "on player 0", "on tile 6,11"), and its research, the
// front of the queue with the turns left at the player's rate and the rest
// of the queue in order, "research 0: turn 5: Tech_Masonry 2 turns, queue
// Tech_Bridges, Tech_Roads" ("nothing" with an empty queue, "queue empty"
// with nothing after the current one, "? turns" at no research). Both are
// kept by a save: a game saved and loaded again prints them the same.
std::vector<std::string> FormatPlayerRealmLines(const CWorld& world);
