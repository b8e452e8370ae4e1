#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CWorld;

// What autoplay prints of the players' diplomacy after each turn: the
// relation levels that changed since the last look (by level name), then
// every treaty in force with its figure and the four figures each holder of
// a treaty earns or pays (paid by the economy of the turn after they are
// set). A game continued from a save starts its look from the loaded
// state, so the lines of its later turns are those of the whole game.
//
// Threads: the game thread, between turns.
class CDiplomacyReport
{
public:
    // Takes the levels of now as the ones seen; prints nothing.
    void Start(const CWorld& world);
    // The lines of the turn, in player order, and takes the levels seen.
    std::vector<std::string> MakeLines(const CWorld& world, int32_t turn);
    // The state of now without a look before it (shellplay's "report
    // diplomacy"): every level other than unknown between two major
    // players as "diplomacy: turn 4: player 0 towards player 1:
    // RELATIONS_NEUTRAL", then the treaties and figures as MakeLines gives
    // them; "diplomacy: turn 4: no relations" when there is none of them.
    static std::vector<std::string> MakeStateLines(const CWorld& world, int32_t turn);

private:
    // (player, other) -> level, the pairs of existing players with a level
    // other than unknown (0).
    using CLevels = std::map<std::pair<int32_t, int32_t>, int32_t>;
    static CLevels ReadLevels(const CWorld& world);
    // Every treaty in force and the figures of each player that holds one
    // or earns one, in player order.
    static void AppendTreatyLines(const CWorld& world, int32_t turn, std::vector<std::string>& lines);

    CLevels m_Levels;
};
