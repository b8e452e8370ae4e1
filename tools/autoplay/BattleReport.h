#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "--report ai": one line per battle whose results were applied since the
// last call ("battle: turn 7: tactical at 12,30, player 1 attacks player 3,
// attacker won"), followed by ", encounter WolfDenBattle" when the
// fighters carry an encounter's battle identifiers (a goodie hut's
// monsters); the record of fought battles empties.
std::vector<std::string> FormatBattleLines(int32_t turn);
