#include "game/Screens/FrontEnd/ChooseOpponentTeams.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
// The human player's side: never handed to an opponent by the packing.
constexpr uint32_t OPPONENT_TEAMS_PLAYER_TEAM = 1;
constexpr uint32_t OPPONENT_TEAMS_UNSET = 0;
} // namespace

std::vector<uint32_t> NormalizeOpponentTeams(const std::vector<uint32_t>& teams)
{
    std::vector<uint32_t> packed = teams;
    const uint32_t limit = uint32_t(packed.size()) + 1;
    std::set<uint32_t> used = {OPPONENT_TEAMS_PLAYER_TEAM};
    for (const uint32_t team : packed) {
        if (team != OPPONENT_TEAMS_UNSET) {
            used.insert(team);
        }
    }
    // A fresh number skips the teams listed: an unset team must not join
    // the opponents that already share one of those numbers.
    uint32_t fresh = limit + 1;
    for (uint32_t& team : packed) {
        if (team == OPPONENT_TEAMS_UNSET) {
            while (used.count(fresh) != 0) {
                ++fresh;
            }
            team = fresh++;
            used.insert(team);
        }
    }
    // At most n teams lie above the limit and the numbers 1..limit hold at
    // most limit - (those teams) of the set, so k never passes the limit.
    std::map<uint32_t, uint32_t> moved;
    uint32_t k = 1;
    for (const uint32_t team : used) {
        if (team <= limit) {
            continue;
        }
        while (k <= limit && used.count(k) != 0) {
            ++k;
        }
        moved[team] = k++;
    }
    for (uint32_t& team : packed) {
        if (team > limit) {
            team = moved[team];
        }
    }
    return packed;
}

uint32_t PickFreeOpponentTeam(const std::vector<uint32_t>& otherTeams, size_t chosenCount)
{
    const uint32_t limit = std::max<uint32_t>(uint32_t(chosenCount) + 1, 2);
    for (uint32_t team = 2; team <= limit; ++team) {
        if (std::find(otherTeams.begin(), otherTeams.end(), team) == otherTeams.end()) {
            return team;
        }
    }
    return limit + 1;
}
