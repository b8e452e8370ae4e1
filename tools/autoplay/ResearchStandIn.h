#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorld;

// Until the computer players choose their research, autoplay stands in for
// the research screen: at the start of every turn each living player whose
// research queue is empty asks (CPlayer::RequestSetCurrentTechResearch) for
// its unlearned technology of the highest tier, ties going to the name
// first in byte order; the manager's own queue brings the missing
// prerequisites first. Game thread, between turns. Returns how many players
// asked.
int32_t ChooseResearchForIdlePlayers(CWorld& world);

// One line per living player after a turn:
// "turn 4 player 0 Brightwater: gold 112.0, mana 20.0, research 7.9,
// researching Tech_Mining 35%, techs 3".
std::vector<std::string> FormatPlayerLines(const CWorld& world);
