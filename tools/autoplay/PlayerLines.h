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
