/*
 * Renders the battles handed over by TakeFoughtBattles as text, one line per battle in the order
 * they arrive, all stamped with the turn the caller passes in.
 */
#include "BattleReport.h"

#include "game/Battle/BattleResults.h"
#include "game/Battle/FoughtBattles.h"

#include <cstdio>

namespace
{
const char* DescribeBattleOutcome(int32_t outcome)
{
    switch (outcome) {
    case CBattleResults::OUTCOME_ATTACKER_WON:
        return "attacker won";
    case CBattleResults::OUTCOME_DEFENDER_WON:
        return "defender won";
    default:
        return "other";
    }
}
} // namespace

std::vector<std::string> FormatBattleLines(int32_t turn)
{
    std::vector<std::string> lines;
    for (const SFoughtBattle& battle : TakeFoughtBattles()) {
        char line[200];
        std::snprintf(line, sizeof(line), "battle: turn %d: %s at %d,%d, player %d attacks player %d, %s",
                      int(turn), battle.tactical != 0 ? "tactical" : "quick", int(battle.tileX), int(battle.tileY),
                      int(battle.attacker), int(battle.defender), DescribeBattleOutcome(battle.outcome));
        lines.emplace_back(line);
        // The identifiers are appended to the finished string and not printed through the 200-byte
        // buffer, so their length is not bound by it.
        if (!battle.identifiers.empty()) {
            lines.back() += ", encounter " + battle.identifiers;
        }
    }
    return lines;
}
