#pragma once

#include "ShellScript.h"

#include <cstdint>
#include <string>
#include <vector>

// A battle on the tactical map played by a shellplay script, started as
// the player's choice of the map in the battle initiation window starts it:
//
//   tactical A D [MAP]   A attacks D (units as "battle" names them: local,
//                        aiN, local.K, an id) in a pending battle marked to
//                        be fought on the tactical map MAP (without one, the
//                        map the world chooses for the battle). Waits until
//                        the battle has started and, when a battle screen
//                        shows it, the screen is up with its battlefield
//                        built: "tactical: A NAME (unit U of player P)
//                        attacks NAME (unit V of player Q) on MAP", then
//                        "tactical started: N units, shown|unshown". With
//                        --instant-battles no screen opens: both sides are
//                        played by the tactical AI (waitbattles waits for
//                        the end).
//   print tactical       the battle as the screen shows it, one line each:
//                        "tactical turn U NAME of player P" (whose turn),
//                        "tactical strip next U NAME, U NAME, ..." (the
//                        next card, then the strip's cards from the bottom
//                        up), "tactical slots 1 NAME, 2 -, ..." (the active
//                        unit's action bar: each quick slot's action),
//                        "tactical view mode M selected U; action unit U
//                        can act A busy B" (the map view's input mode and
//                        selected unit, -1 none; the action bar's unit,
//                        whether it can act, whether a unit is busy), "tactical
//                        preview CHANCE | DAMAGE | COMPARISON; counter
//                        CHANCE | DAMAGE | COMPARISON" (the attack
//                        preview's texts, "none" while hidden) and
//                        "tactical playback speed S grid G autoplay A";
//                        without a battle "tactical none", after one its
//                        log: "tactical log LINE" per line.
//
// The lines are printed without the "turn N: " of the game's others.
//
// Threads: the game thread.
class CShellTactical
{
public:
    static bool IsTacticalCommand(const SScriptCommand& command);

    // false with the reason in errorOut; the lines to print in linesOut.
    bool Run(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);
    bool IsWaiting() const { return m_Waiting; }
    // True once the battle the command started is up, with its line.
    bool IsWaitOver(std::vector<std::string>& linesOut, std::string& errorOut);

    // A tactical battle is set up and not closed yet (waitbattles waits for
    // its end too).
    static bool IsBattleRunning();
    // The tactical map view's pixel of a tactical unit (a world unit's in the
    // battle, or a tactical unit's id) or of a tile's centre; false when no
    // battle screen shows the battle or there is no such unit or tile.
    static bool AimAtUnit(const std::string& word, int32_t& x, int32_t& y);
    static bool AimAtTile(int32_t tileX, int32_t tileY, int32_t& x, int32_t& y);
    // The battle screen is up.
    static bool IsScreenShown();

private:
    bool Start(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);
    static void Print(std::vector<std::string>& linesOut);

    bool m_Waiting = false;
    int32_t m_WaitFrames = 0;
};
