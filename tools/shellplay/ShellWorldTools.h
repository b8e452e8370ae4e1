#pragma once

#include "ShellScript.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CMainMapViewWindow;

// What the later spell book, build list and action panels ask of the world
// map, played by a shellplay script through the same calls those screens
// make, in a quick start as in an online game's world:
//
//   found                 the selected unit of the local player (else its
//                         sovereign) founds the kingdom, as its key 'B'
//                         does; waits until the city stands:
//                         "found: unit U founded city C NAME at X,Y"
//   print hover           the world map view asked for its tooltip at the
//                         pointer, as the window system asks on a move:
//                         "hover cursor IMAGE, tooltip TITLE | LINE | ..."
//                         ("tooltip none" without one)
//   print fullscreen      the fullscreen popups counted open and the
//                         shared capture: "fullscreen: popups N, picture
//                         WxH (none before the first capture), map fades
//                         from it yes|no, hud shown|hidden"
//   print city CITY       the city's improvements and its build queue:
//                         "city C NAME: owner P, hub X,Y, improvements N:
//                         TYPE X,Y built, ...; queue M: TYPE X,Y, ..."
//   cast UNIT SPELL       the view begins the spell's cast by the unit
//                         (as "print unit" names it) and, once its range
//                         ring is built: "cast SPELL by U: mode M, range
//                         ring of N tiles round X,Y" (mode 4: aiming; 0:
//                         cast at once)
//   build CITY [TYPE]     the city's build mode (entered once: the camera
//                         flies to the hub), with the improvement type
//                         chosen: "build C: mode 1, chosen TYPE"
//   demolish CITY         the city's build mode in demolish mode: "demolish
//                         C: mode 1, demolish on"
//   road CITY             road target mode from the city: "road C: mode 2"
//   minimap NAME          the mini-map's map image and overlay as
//                         PREFIX_NAME_image.png and PREFIX_NAME_overlay.png
//                         of the png prefix
//   trophy OPTION SOURCE  the local player wins the trophy (an option of a
//                         "City_Trophy" ability bonus) from the monster
//                         SOURCE, as a cleared lair's treasure gives it:
//                         pending for the player, the trophy window
//                         queued: "trophy OPTION from SOURCE: pending N"
//
// CITY is a city's id (found prints it). Each prints its lines without the
// "turn N: " of the game's others.
//
// Threads: the game thread.
class CShellWorldTools
{
public:
    static bool IsWorldToolCommand(const SScriptCommand& command);

    explicit CShellWorldTools(std::string pngPrefix) : m_PngPrefix(std::move(pngPrefix)) {}

    // false with the reason in errorOut; the lines to print in linesOut.
    bool Run(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);
    // Whether the last command left a wait (found: the city).
    bool IsWaiting() const { return m_WaitFrames >= 0; }
    // True once the wait is over, with its lines.
    bool IsWaitOver(std::vector<std::string>& linesOut, std::string& errorOut);

private:
    bool Found(std::string& errorOut);
    bool PrintHover(std::vector<std::string>& linesOut, std::string& errorOut);
    void PrintFullscreen(std::vector<std::string>& linesOut);
    bool PrintCity(const std::string& word, std::vector<std::string>& linesOut, std::string& errorOut);
    bool Cast(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);
    bool Build(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);
    bool Road(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);
    bool WriteMiniMap(const std::string& name, std::vector<std::string>& linesOut, std::string& errorOut);
    bool GiveTrophy(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);

    // The spell target mode's line: the mode, the range ring's tiles and
    // centre, whether a unit is to be chosen.
    std::string DescribeSpellMode() const;

    enum class EPending
    {
        None,
        Found,   // the city the founding makes
        Cast,    // the view's range ring rebuilt
    };

    std::string m_PngPrefix;
    EPending m_Pending = EPending::None;
    std::string m_PendingText;
    // The passes the wait has lasted; -1: no wait. found: the founder and
    // the local player's city count before it.
    int32_t m_WaitFrames = -1;
    int32_t m_Founder = -1;
    uint32_t m_CitiesBefore = 0;
};

// The city a script names by its id. With a reference; null when there is
// none.
CCity* FindScriptCity(const std::string& word);
