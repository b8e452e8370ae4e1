#pragma once

#include "tools/common/ToolFrameWait.h"
#include "tools/common/ToolInputPlayer.h"
#include "tools/common/ToolInputScript.h"
#include "platform/os/CrtRandom.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class CBasicGameShell;

// shellplay's random player: `--monkey SEED --steps N` runs the program and
// pushes seeded random input into its window between frames, through the
// same event queue the script's input commands use (CToolInputPlayer):
// pointer moves, clicks (left, right, double), drags, the wheel, keys
// (Escape, Return, Tab, letters, digits, F1..F12, the arrows, a few with
// Shift or Ctrl) and a little typed text, anywhere in the window.
//
// The first half of the steps is spent from the title menu, the program
// started as a player starts it (its intro skipped), the second half in a
// quick-started game. Each part runs in a program of its own, started by
// the supervising shellplay (SuperviseShellMonkey), which reads the
// program's output: a program that dies of a signal, a sanitizer's report,
// a program silent for longer than a hang allows, or an "ERROR: " line the
// allow list (--monkey-allow FILE, one regular expression a line) does not
// explain, is a failure, printed with the seed, the step and the last
// inputs. Input that closes the program (Exit, then Yes) is no failure:
// another program is started for the part's remaining steps. Each step's
// random numbers come from the seed alone, so a seed plays the same input
// again.
//
//   --monkey SEED         the seed, 1 to 4294967295
//   --steps N             the steps in all, 2 to 1000000
//   --monkey-seconds S    the run stops after S seconds, its steps done or
//                         not (default 900)
//   --monkey-allow FILE   the "ERROR: " lines random input explains
//   --monkey-run PART FIRST COUNT SECONDS
//                         the supervisor's own: one program's part ("title"
//                         or "game"), its first step and step count and the
//                         seconds left
struct SShellMonkeyOptions
{
    static constexpr int32_t DEFAULT_SECONDS = 900;

    bool enabled = false;
    uint32_t seed = 0;
    int32_t steps = 0;
    int32_t seconds = DEFAULT_SECONDS;
    std::string allowPath;
    bool run = false;          // this program is one part's (--monkey-run)
    bool title = false;        // the part from the title menu
    int32_t firstStep = 0;
    int32_t runSteps = 0;
    int32_t runSeconds = 0;
};

// [Setup] "SkipIntro" on in the user's preferences at path (the title
// part starts on the title menu, not its clips), and "ResetPrefs" off
// unless the file says otherwise; 0 after an "ERROR: " line.
int PrepareShellMonkeyPrefs(const std::string& path);

// Takes the monkey's option at argv[i] (and its values, i moved past them):
// 1 when it was one, 0 when it is another option, -1 for a bad value (its
// "ERROR: " line printed on stderr).
int ParseShellMonkeyOption(int argc, char** argv, int& i, SShellMonkeyOptions& options);

// The whole run: a program for each part and each restart, started as
// argv (this shellplay, its options) with --monkey-run, its output read
// and checked. 0 when no failure was found, 1 after a failure, 2 when the
// allow list cannot be read or no program starts.
int SuperviseShellMonkey(const SShellMonkeyOptions& options, int argc, char** argv, const std::string& user);

// One step's input: one command, or a drag's press, moves and release,
// which are pushed on frames one after another.
struct SShellMonkeyStep
{
    std::vector<SToolInputCommand> inputs;
};

// One part's program (--monkey-run): waits for the title menu or the
// quick-started game, then pushes a step every FRAMES_PER_STEP frames and
// prints "monkey step K: COMMAND" for each input as a script would write
// it; the program's log (debug.err) is read after every step and its
// "ERROR: " lines printed as "monkey log: LINE". Once closing it names the
// screens (popup windows) it saw shown: "monkey: screens shown: NAME ...". A watchdog thread ends
// the program with SIGABRT, after an "ERROR: monkey: no frame ..." line and
// the last inputs, when no frame came for HANG_SECONDS once input began.
// After its steps, or its time, the window is closed.
//
// Threads: OnPass and OnProgramEnded on the game thread; the watchdog on
// its own, reading only the atomics and, under m_RecentLock, the recent
// inputs.
class CShellMonkey
{
public:
    static constexpr int32_t FRAMES_PER_STEP = 1;
    static constexpr int32_t HANG_SECONDS = 10;
    static constexpr size_t RECENT_INPUTS = 20;
    // Frames the title menu or the game may take to show (loading the
    // definitions is one long frame; a sanitized build's world takes long).
    static constexpr int32_t MAX_START_SECONDS = 240;

    CShellMonkey(const SShellMonkeyOptions& options, int64_t timeStepMs);
    ~CShellMonkey();
    CShellMonkey(const CShellMonkey&) = delete;
    CShellMonkey& operator=(const CShellMonkey&) = delete;

    void OnPass(CBasicGameShell& shell);
    // The program's loop ended with status; the exit status of shellplay:
    // 0 after the steps, or when the program closed itself (its line
    // printed), 1 when it never reached its screen.
    int OnProgramEnded(int status);

    // The step the stream gives next for a window of that size.
    static SShellMonkeyStep MakeStep(platform::CCrtRandomStream& random, int32_t width, int32_t height);
    // A step's stream: from the seed and the step alone, so that a restart's
    // steps are the ones the same seed plays in any run.
    static uint32_t MakeStepSeed(uint32_t seed, int32_t step);

private:
    bool IsPartShown() const;
    void PushNextInput(CBasicGameShell& shell);
    void ReadLog();
    void Close(CBasicGameShell& shell, const char* why);
    void Watch();
    void NoteScreens();

    SShellMonkeyOptions m_Options;
    CToolInputPlayer m_Input;
    CToolFrameWait m_FrameWait;
    std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now();
    bool m_Seeded = false;
    bool m_Shown = false;      // the title menu or the game reached: input runs
    bool m_Closing = false;
    int32_t m_ClosingFrames = 0;
    bool m_Failed = false;
    int32_t m_Done = 0;        // steps taken by this program
    std::vector<SToolInputCommand> m_Pending;   // the step's inputs left
    size_t m_PendingNext = 0;
    uint64_t m_LogOffset = 0;
    std::string m_LogPart;     // a log line not ended yet
    std::set<std::string> m_Screens;   // the popup windows seen shown

    std::atomic<int64_t> m_LastPassMs{0};
    std::atomic<int32_t> m_Step{0};
    std::atomic<bool> m_Armed{false};
    std::atomic<bool> m_Stop{false};
    std::mutex m_RecentLock;
    std::deque<std::string> m_Recent;   // guarded by m_RecentLock
    std::thread m_Watchdog;
};
