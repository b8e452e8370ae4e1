#pragma once

#include "ShellScript.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBasicGameShell;
class CShellLoadOwner;

// The front end's commands of a shellplay script. A script whose first
// command other than input is "frontend" starts the program without the
// quick start, on the front end the game opens on:
//
//   frontend              waits until the title movie shows: "front end: the
//                         title movie shows"
//   quickstart            the quick start from the front end, as the title's
//                         quick start will run it: "quick start: SOVEREIGN
//                         and N opponents"; the game's own commands after it
//                         wait for its world
//   loading               holds until the loading screen shows ("loading:
//                         shown, bar 0"); from then on a line each time its
//                         bar advances ("loading: bar 3") and one when it
//                         hides ("loading: hidden at bar 26 after 30 frames")
//   report settings|sovereigns|opponents|unitview
//                         the new game's settings, the sovereign choice's
//                         rows, the opponents' choice's rows, the sovereign
//                         choice's figure view
//   open sovereign        the sovereign choice
//   open opponents [MAX]  the opponents' choice, the game settings' computer
//                         players first read from the preferences as the
//                         opponent set-up reads them; MAX: the most opponents
//   open colour RRGGBB    the colour picker starting from that opaque colour
//   open save, open load  the load and save dialog over saved games, its owner
//                         this script: the answer is printed ("answer:
//                         CLoadWndReturnMessage result 4 \"First Save\"") and
//                         the game saved under that name (an existing save is
//                         overwritten: the owner confirms it), loaded, or the
//                         save deleted through the saved-game manager
//
// Each "open" waits until its screen shows and a frame is drawn with it.
//
// Threads: the game thread.
class CShellFrontEnd
{
public:
    // Frames drawn with a screen that showed before the next command.
    static constexpr int32_t SHOWN_FRAMES = 2;

    static bool IsFrontEndCommand(const std::string& name);

    CShellFrontEnd();
    ~CShellFrontEnd();

    // Starts the command; false with the reason in errorOut.
    bool Run(const SScriptCommand& command, std::string& errorOut);
    // True once the command's screen shows (or its wait is over), with the
    // line to print in lineOut (empty: none).
    bool IsWaitOver(CBasicGameShell& shell, std::string& lineOut, std::string& errorOut);
    // The loading screen's lines since the last call.
    void TakeLoadingLines(std::vector<std::string>& lines);
    // "report settings": the new game's settings as the set-up screens left
    // them: "settings: sovereign NAME, faction NAME, last sovereign NAME",
    // then a line a computer player: "settings: opponent NAME, faction NAME,
    // AIDiffLvl_Easy, team 2".
    static bool ReportSettings(std::vector<std::string>& lines, std::string& errorOut);
    // "report sovereigns": the sovereign choice's rows in their order, the
    // selected one marked: "sovereigns: Sovereign_Brightwater*, ...".
    static bool ReportSovereigns(std::vector<std::string>& lines, std::string& errorOut);
    // "report opponents": the opponents' choice, a line a row in the list's
    // order: "opponents: player Sovereign_Brightwater team 1", "opponents:
    // chosen Sovereign_Karthuun AIDiffLvl_Easy team 2, remove" (its button
    // word, "greyed" when disabled), "opponents: available NAME, add".
    static bool ReportOpponents(std::vector<std::string>& lines, std::string& errorOut);
    // "report unitview": the sovereign choice's unit scene view: "unitview:
    // Sovereign_Brightwater in ChooseSovereignScene, animation 2 -1, camera
    // framed, stages 1, figures 1, equipment 0" (the camera "framed" once
    // set from the unit's bounds or by the screen, else "stage"; the counts
    // of stages set up, figures built and equipment taken over so far).
    static bool ReportUnitView(std::vector<std::string>& lines, std::string& errorOut);

    // What the load dialog's answer asks of the script, taken once.
    struct SAnswer
    {
        enum class EAction
        {
            None,
            Save,     // name
            Load,     // path
            Delete,   // name
        };
        EAction action = EAction::None;
        std::string name;
        std::string path;
    };
    SAnswer TakeAnswer();

private:
    bool Open(const SScriptCommand& command, std::string& errorOut);

    std::string m_WaitWindow;   // the popup window class "open" waits for
    bool m_WaitTitle = false;   // "frontend"
    bool m_WaitLoading = false; // "loading"
    int32_t m_WaitFrames = 0;
    std::unique_ptr<CShellLoadOwner> m_LoadOwner;
};
