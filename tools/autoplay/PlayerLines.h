#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorld;

// One line per living player after a turn:
// "turn 4 player 0 Brightwater: gold 112.0, mana 20.0, research 7.9,
// researching Tech_Mining 35%, techs 3".
std::vector<std::string> FormatPlayerLines(const CWorld& world);
