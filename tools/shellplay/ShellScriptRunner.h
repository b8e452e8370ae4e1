#pragma once

#include "ShellCardWatch.h"
#include "ShellFrontEnd.h"
#include "ShellMessageBoxes.h"
#include "ShellNarrativeSkip.h"
#include "ShellPortraits.h"
#include "ShellProcessWatch.h"
#include "ShellScript.h"
#include "ShellSocialSnapshot.h"
#include "ShellSoundWatch.h"
#include "ShellTactical.h"
#include "ShellTitleRoad.h"
#include "ShellUnitAnimations.h"
#include "ShellLighting.h"
#include "ShellMapEditor.h"
#include "ShellWorldTools.h"
#include "../autoplay/TurnReport.h"
#include "tools/common/ToolFrameWait.h"
#include "tools/common/ToolInputPlayer.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBasicGameShell;
class CShellMultiplayer;
class MWin;
class CWorld;

struct SShellRunOptions
{
    // The random numbers and the new game's map settings take it once the
    // quick start has set the game up, and the world's game start time
    // whenever none is set (a title road's new world); 0 leaves the time's.
    uint32_t seed = 0;
    std::string pngPrefix;   // PREFIX_NAME.png for "png NAME"; absolute
    int64_t timeStepMs = 0;  // the program's fixed frame time, every frame drawn; 0: real time
    // The computer players' turns on the game thread, player after player,
    // as autoplay plays them: the same seed plays the same game however fast
    // the program runs. Off: on their threads, as the game runs them.
    bool inlineTurns = false;
};

// Runs a shellplay script's commands on the game thread, between the
// program's frames (the entry point's pass hook calls OnPass after every
// pass of the message loop). It first waits for the program's definitions
// (the shell's windows are there then), and before its first command other
// than input for the quick start's world; a command either acts at once or
// leaves a condition that later passes wait for (the next turn, a loaded
// game, a restored device, frames drawn). An online script waits for the
// multiplayer client instead, and for the world once its online game
// started. Each command prints one line on stdout; a command that fails
// prints an "ERROR: " line and counts as a failure, unless the script
// marked it as one that must be refused ("!"), for which an accepted
// command is the failure. After the last command (or "quit", or a wait that
// times out) the window is asked to close.
//
// The input commands print guiview's transcript as it does, without the
// "turn N: " of the other lines: "> COMMAND" as written, then, once its
// input was taken and a frame drawn after it, "  hover NAME" and
// "  focus NAME" when they changed (the first input command also names
// them as they were before it).
//
// Threads: the game thread (the program's main thread).
class CShellScriptRunner
{
public:
    CShellScriptRunner(const SShellScript& script, const SShellRunOptions& options);
    ~CShellScriptRunner();

    void OnPass(CBasicGameShell& shell);
    // The program's message loop ended. True when the script waited for
    // that: "waitexit" runs or is the one command left (the click that
    // closed the program ended it inside its own frames); the script is
    // then finished, "program closed" printed.
    bool OnProgramEnded();

    int GetFailureCount() const { return m_Failures; }
    bool IsFinished() const { return m_Finished; }

private:
    enum class EWait
    {
        None,
        DataReady,   // the first frame loaded the definitions (and made the windows)
        GameStart,   // the quick start's world built and running
        Turn,        // the world's turn is m_WaitTurn
        NextTurn,    // the started-turn count passed m_WaitStartedTurns
        LoadedGame,  // the loaded game's world built, its state taken, and running
        DeviceLost,  // the draw manager noticed the loss
        DeviceBack,  // the device reset and a frame drawn again
        CheatSettled,  // the cheat's posted events delivered
        Battles,     // no quick battle acted out, every end announced
        ClientReady, // an online script: the multiplayer client initialised
        Online,      // the online command's wait (ShellMultiplayer.h)
        Social,      // the social-posting command's wait (ShellSocialSnapshot.h)
        WorldTools,  // a world-map tool's wait (ShellWorldTools.h)
        Tactical,    // a tactical battle's start (ShellTactical.h)
        Portraits,   // the portraits asked for written (ShellPortraits.h)
        Frames,      // an input command's, a picture's (m_FrameWait)
        Shown,       // "do shown WINDOW": m_ShownWindow shows
        Kingdom,     // "kingdom CONTEXT SUBPAGE": the kingdom window took the payload
        ViewReady,   // "waitview": the world map view's graphics and effects set up
        FrontEnd,    // a front-end command's screen (ShellFrontEnd.h)
        TitleRoad,   // a title-road command's screen or the program's end (ShellTitleRoad.h)
        MapEditor,   // a map editor step's wait (ShellMapEditor.h)
    };

    // What the cheat commands change, taken before and after one.
    struct SCheatState
    {
        float gold = 0.0f;
        int32_t level = -1;   // the selected unit's; -1 without one
        bool revealed = false;
        std::vector<int32_t> relations;   // the local player's with every other player
    };
    SCheatState TakeCheatState() const;
    bool RunCheat(int32_t command);
    bool ReportCheat();

    // Runs the command; false when it failed (its ERROR line printed).
    bool RunCommand(CBasicGameShell& shell, const SScriptCommand& command);
    // Input, a frame wait, a picture or a step; before any world too.
    bool RunInputCommand(CBasicGameShell& shell, const SScriptCommand& command);
    // The root window's descendant of that name (the root by its own); null
    // when there is none.
    static MWin* FindRootWindow(CBasicGameShell& shell, const std::string& name);
    // The same, but for a bare name a hidden window carries first (a closed
    // screen's control that a shown one repeats) the first shown of that name.
    static MWin* FindShownRootWindow(CBasicGameShell& shell, const std::string& name);
    // The hover and focus lines of what changed since the last.
    void ReportInputChanges();
    // A transcript line without the turn: the input commands' lines are
    // guiview's, whatever the game's state.
    void PrintRawLine(const char* format, ...);
    // True once the wait is over; a failed wait ends the script.
    bool IsWaitOver(CBasicGameShell& shell);
    void Wait(EWait wait);
    void Fail(const char* format, ...);
    void Finish(CBasicGameShell& shell);
    void PrintLine(const char* format, ...);

    bool SaveNamed(const char* name, bool quick);
    bool LoadNamed(CBasicGameShell& shell, const char* name);
    // The saved game at path; name for the log lines.
    bool LoadPath(CBasicGameShell& shell, const std::string& path, const char* name);
    // Waits for the load begun (LoadedGame), its state taken by a probe.
    bool WatchLoadedGame(CBasicGameShell& shell, const char* name);
    bool PrintDigest(bool again);
    // Compares report with the first digest of its turn; what names the
    // state in the printed line ("" or " as loaded").
    bool CompareDigest(const STurnReport& report, const char* what);
    bool PrintLoadedDigest();
    bool WriteMap(const std::string& path);
    // The frame as drawn, saved once the next frame's task pass took it.
    bool SaveScreenshot(const std::string& path);
    bool PrintUnit(const SScriptCommand& command);
    // "print view": the world map view's mode, camera, cloth map, fog
    // planes and rectangle in one line.
    bool PrintView(const SScriptCommand& command);
    // "look X,Y": the world map view centred on the tile at once.
    bool LookAtTile(const SScriptCommand& command);
    // "print questlocations": the world's quest locations, a line each
    // with its id, name, tile and whether the local player is shown it.
    void PrintQuestLocations(const CWorld& world);
    // "selection N: ID ...": the world map's selection in its order.
    bool PrintSelection();
    // "at unit ID" / "at tile X,Y": the next input's position is that
    // object's or tile centre's pixel on the world map view.
    bool AimAt(const SScriptCommand& command);
    // "at row LIST TEXT": the next input's position is the centre of the
    // first shown row of the list LIST (a window path) holding TEXT.
    bool AimAtRow(CBasicGameShell& shell, const SScriptCommand& command);
    // "at ground X,Z": the next input's position is the tile editor view's
    // pixel of that ground point (ShellTileEditor.h).
    bool AimAtTileEditorGround(const SScriptCommand& command);
    // "at node TECH [unlock K]": the next input's position is the pixel
    // where the research tab's tree view shows the technology's node (or
    // the K-th cell of its unlock grid).
    bool AimAtNode(const SScriptCommand& command);
    // The same on the tactical map view while the battle screen shows: a
    // unit of the battle (a world unit's, or a tactical unit's id) or a
    // tile of the battle map.
    bool AimAtTactical(const SScriptCommand& command);
    // "report cities|units|players|diplomacy": autoplay's lines of the
    // game now, printed raw (each begins with its own turn).
    bool PrintReport(const SScriptCommand& command);
    // "text @NAME": the shown text of the root window's descendant NAME.
    bool PrintControlText(CBasicGameShell& shell, const SScriptCommand& command);
    // "print windows @NAME": the shown windows below NAME, each as a path
    // names it (ShellWindowPath.h).
    bool PrintWindows(CBasicGameShell& shell, const SScriptCommand& command);
    bool PrintControlState(CBasicGameShell& shell, const SScriptCommand& command);
    void PrintOptionsReport();
    void PrintShellReport();
    bool LoseDevice();
    bool WatchProcesses(CBasicGameShell& shell);
    // "sounds" / "sounds off": the sounds asked for, a line each from now
    // on, or no more.
    bool WatchSounds(const SScriptCommand& command);
    // "cards" / "cards off": the cards the info-card window shows and the
    // game events posted, a line each from now on, or no more.
    bool WatchCards(const SScriptCommand& command);
    bool StartBattle(const SScriptCommand& command);
    // "attack A D", "treasure UNIT NAME", "joinarmy A B" and "print battles"
    // (ShellAttack.cpp).
    bool OrderAttack(const SScriptCommand& command);
    bool JoinUnitArmy(const SScriptCommand& command);
    bool GiveUnitTreasure(const SScriptCommand& command);
    bool PrintPendingBattles();
    bool QueuePopup(const SScriptCommand& command);
    // "kingdom CONTEXT SUBPAGE": the kingdom window's payload queued as popup
    // kind 50 (OpenKingdomWnd); the wait ends once the window shows it.
    bool OpenKingdomPage(const SScriptCommand& command);
    // The wait's end: the line of what the window shows.
    bool IsKingdomPageOver();
    bool RunOnlineCommand(const SScriptCommand& command);
    bool RunFrontEndCommand(const SScriptCommand& command);
    bool RunTitleRoadCommand(const SScriptCommand& command);
    bool RunWorldToolCommand(const SScriptCommand& command);
    // "autoturn", "turnlimit", "events", "raise" (ShellMessageBoxes.h).
    bool RunMessageBoxCommand(const SScriptCommand& command);
    bool RunUnitAnimationCommand(const SScriptCommand& command);
    bool RunLightingCommand(const SScriptCommand& command);
    bool RunTacticalCommand(const SScriptCommand& command);
    bool RunPortraitCommand(const SScriptCommand& command);
    // A title-road script's command that reads the game being played (its
    // turn, units, digest): it waits for the game the screens start.
    static bool NeedsPlayingGame(const SScriptCommand& command);
    // The loading screen's lines, and what the load dialog's answer asks.
    void RunFrontEndPass(CBasicGameShell& shell);
    // The dialog's save gets a fixed file time, so that its row's date reads
    // the same in every run.
    void StampDialogSave(const char* name);
    // Every saved game the program wrote since the last input (the pause
    // menu's dialog, an autosave) gets the same fixed time, so that the load
    // dialog's rows read the same in every run.
    void StampNewSaves();
    // The quick start's random numbers and map from the seed, as on the
    // first pass of a quick-start script.
    void ApplySeed();

    SShellScript m_Script;
    SShellRunOptions m_Options;
    bool m_Seeded = false;
    size_t m_Next = 0;
    EWait m_Wait = EWait::DataReady;
    // The game's start (or the online client's) is waited for before the
    // first command other than input, and before the end.
    bool m_StartAwaited = false;
    uint64_t m_Passes = 0;
    uint64_t m_WaitPass = 0;   // the pass a wait began in: a frame wait counts the passes after it
    int32_t m_WaitTurn = 0;
    uint32_t m_WaitStartedTurns = 0;
    // "endturn box": the wait also ends once a message box opened.
    bool m_EndTurnUntilBox = false;
    uint32_t m_BoxesBeforeEndTurn = 0;
    uint32_t m_WaitFrames = 0;
    std::chrono::steady_clock::time_point m_WaitStart = std::chrono::steady_clock::now();
    const SScriptCommand* m_Current = nullptr;
    int m_Failures = 0;
    bool m_Finished = false;
    std::map<int32_t, STurnReport> m_Digests;   // by turn, the first taken
    // The state of the game the last load built, taken in the frame that
    // built it before the game's update plays on from it (its computer
    // players' units walk on at once); filled by the load's probe process.
    std::optional<STurnReport> m_LoadedReport;
    int32_t m_SelectedUnit = -1;
    uint32_t m_RestoresBeforeLoss = 0;   // the shell's restores when "losedevice" began
    int32_t m_CheatCommand = 0;
    SCheatState m_CheatBefore;
    CShellProcessWatch m_ProcessWatch;
    CShellSocialSnapshot m_Social;
    CShellWorldTools m_WorldTools;
    CShellUnitAnimations m_UnitAnimations;
    CShellLighting m_Lighting;
    CShellMapEditor m_MapEditor;
    CShellSoundWatch m_Sounds;
    CShellCardWatch m_Cards;
    CShellMessageBoxes m_Boxes;
    // Skips the narrative popups the game opens unasked (ShellNarrativeSkip.h).
    CShellNarrativeSkip m_Narrative;
    CShellTactical m_Tactical;
    CShellPortraits m_Portraits;
    std::unique_ptr<CShellMultiplayer> m_Online;   // online scripts only
    CShellFrontEnd m_FrontEnd;
    CShellTitleRoad m_TitleRoad;
    // A title road's game: playing at the last pass, and not yet announced
    // by a command that reads it ("game started, turn N").
    bool m_TitleGamePlaying = false;
    bool m_TitleGameUnannounced = false;
    // The input commands' pointer and transcript state. A command that
    // works a pixel out itself (an object's place on the screen) hands it
    // to the next pointer command with m_Input.SetPendingPosition.
    CToolInputPlayer m_Input;
    bool m_InputReported = false;   // the hover and focus before the first input named
    CToolFrameWait m_FrameWait;
    // What the frame wait's command announces once over: "screenshot FILE"'s
    // line; empty for the input commands.
    std::string m_FrameWaitLine;
    std::string m_ShownWindow;
    int32_t m_ShownFrames = 0;
    // "kingdom"'s payload and whether the window showed before it.
    int32_t m_KingdomContext = 0;
    int32_t m_KingdomSubPage = 0;
    bool m_KingdomWasShown = false;
};
