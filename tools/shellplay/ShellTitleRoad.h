#pragma once

#include "ShellScript.h"

#include <cstdint>
#include <string>

class CWorld;

// The title road's commands of a shellplay script: a script whose first
// command other than input is "title" starts the program as a player does,
// without the quick start and with nothing held or opened by the script:
// the program's own start-up plays the intro clips (or, with [Setup]
// "SkipIntro", skips them) and opens the title menu, and the script clicks
// its way through the screens from there.
//
//   title             waits until the title menu (the popup window of kind
//                     3) shows: "title: shown"
//   waitscreen CLASS  waits until the popup window named CLASS (one a popup
//                     kind opens: CWorldSetupWnd, COptionsWnd, CMainGameWnd)
//                     shows: "screen CLASS shown"
//   pref SECTION KEY  "pref SECTION KEY = VALUE" as the preferences' file
//                     holds it, or "pref SECTION KEY missing"; read past the
//                     store's cache, so nothing is written back
//   waitexit          waits until the program ends on its own (Exit, Yes):
//                     "program closed"; the script's last command
//
// Each wait lasts MAX_PASSES passes at most; the screens' waits then hold
// SHOWN_FRAMES frames more, drawn with the screen.
//
// Threads: the game thread.
class CShellTitleRoad
{
public:
    static constexpr int32_t MAX_PASSES = 600;
    static constexpr int32_t SHOWN_FRAMES = 2;

    static bool IsTitleRoadCommand(const std::string& name);

    // Starts a wait ("title", "waitscreen", "waitexit"), or prints at once
    // ("pref") into lineOut; false with the reason in errorOut.
    bool Run(const SScriptCommand& command, std::string& lineOut, std::string& errorOut);
    // True once the screen waited for shows, with the line to print; true
    // with errorOut set once MAX_PASSES passed. "waitexit" ends here only
    // by that error: the program's end is its success.
    bool IsWaitOver(std::string& lineOut, std::string& errorOut);
    bool IsWaitingForExit() const { return m_WaitExit; }

    // "pref SECTION KEY"'s line from the preferences file at path (the
    // store's own); "" for none: every key reads as missing.
    static std::string FormatPreference(const std::string& path, const std::string& section, const std::string& key);

    // The world's game start time taken as seed while none is set: the
    // world set-up's hidden seed field, and so the new world of the title
    // road, then holds the seed in every run. A cleared world (a game
    // ended) takes it again. seed 0 leaves the clock's.
    static void FixGameStartTime(CWorld* world, uint32_t seed);

private:
    std::string m_WaitWindow;   // the popup window class waited for
    bool m_WaitTitle = false;   // by "title", not "waitscreen"
    bool m_WaitExit = false;
    int32_t m_WaitPasses = 0;
};
