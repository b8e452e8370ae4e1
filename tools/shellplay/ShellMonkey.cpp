/*
 * Plays a program with random input that a seed can repeat, in two roles. The supervisor starts
 * this same executable for the title half of the steps and then for the game half, reads its
 * output through a pipe and starts it again at the next step when it ends early. In the started
 * program CShellMonkey::OnPass waits for the screen, makes each step's inputs from the seed and
 * the step number, and pushes them with frames between, while a watchdog thread aborts a hang. The
 * program reports through printed lines and its exit status, so the wording of those lines must
 * agree in both roles.
 */
#include "ShellMonkey.h"
#include "ShellTitleRoad.h"

#include "../common/ToolArguments.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/GUI/MWin.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Map/MapSettings.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameStart.h"
#include "game/World/World.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace
{
// Checked when options are parsed. A first step and a count at this limit add up to two million,
// well inside int32_t.
constexpr int32_t MAX_MONKEY_STEPS = 1000000;
constexpr int32_t MAX_MONKEY_SECONDS = 86400;
// The supervisor's progress line comes every so many steps.
constexpr int32_t MONKEY_PROGRESS_STEPS = 250;
// A program that printed nothing for this long after its input began hangs
// past its own watchdog (which fires after HANG_SECONDS); before its input
// began it may be loading.
constexpr int32_t MONKEY_SILENT_SECONDS = CShellMonkey::HANG_SECONDS + 20;
// Programs in a row that end before their first step: the program cannot
// reach its screen, and starting it again would not either.
constexpr int32_t MAX_IDLE_MONKEY_PROGRAMS = 3;
// After the window was asked to close, the ask is repeated every so many
// frames (a box may have eaten it), and the loop is ended after the last.
constexpr int32_t MONKEY_CLOSE_REPEAT_FRAMES = 100;
constexpr int32_t MONKEY_CLOSE_MAX_FRAMES = 1000;
// Why a program closes its window before its steps are done.
constexpr const char* MONKEY_TIME_UP = "the run's time is up";
// The screens shown are noted every so many steps.
constexpr int32_t MONKEY_SCREEN_NOTE_STEPS = 5;

// A key listed more often is picked more often: of the 23 entries Escape and Return have three
// each and every arrow two. Changing the list changes what a given seed plays.
const char* const MONKEY_KEYS[] = {
    "Escape", "Escape", "Escape", "Return", "Return", "Return", "Tab", "Tab", "Space", "Backspace", "Delete",
    "Home", "End", "PageUp", "PageDown", "Up", "Down", "Left", "Right", "Up", "Down", "Left", "Right",
};

// The steady clock doesn't jump when the system time is set. Its zero point is arbitrary, so only
// differences between two readings mean anything.
int64_t MonkeyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int32_t PickMonkeyNumber(platform::CCrtRandomStream& random, int32_t count)
{
    // Two draws: one gives 15 bits, and 30 bits leave the remainder's lean
    // toward small values too small to see.
    const uint32_t value = (uint32_t(random.Next()) << 15) | uint32_t(random.Next());
    // Both draws are made before the count is looked at, so a count of 0 uses up as much of the
    // sequence as any other.
    return count <= 0 ? 0 : int32_t(value % uint32_t(count));
}

// A script line as an input command; the monkey writes only lines that parse.
SToolInputCommand MakeMonkeyInput(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream split(line);
    for (std::string word; split >> word;) {
        words.push_back(word);
    }
    SToolInputCommand command;
    std::string rest;
    SplitToolInputLine(line, words, command.text, rest);
    if (!ParseToolInputCommand(words, rest, command)) {
        // A fault of the generator itself: a pointer move stands in for it.
        std::fprintf(stderr, "ERROR: monkey: the input '%s' does not parse\n", line.c_str());
        command = SToolInputCommand();
        command.text = "move 0 0";
        command.kind = EToolInputCommand::Move;
        command.position.given = true;
    }
    return command;
}

std::string MonkeyPoint(int32_t x, int32_t y)
{
    return std::to_string(x) + " " + std::to_string(y);
}

std::string MakeMonkeyKeyName(platform::CCrtRandomStream& random)
{
    std::string name;
    // Out of 100: 35 named keys, 15 function keys, 35 letters and 15 digits. A second draw adds
    // Shift for 10 and Ctrl for 6. A kind of 60 with letter 3 and a modifier of 12 gives Ctrl+D.
    const int32_t kind = PickMonkeyNumber(random, 100);
    if (kind < 35) {
        name = MONKEY_KEYS[PickMonkeyNumber(random, int32_t(sizeof(MONKEY_KEYS) / sizeof(MONKEY_KEYS[0])))];
    } else if (kind < 50) {
        name = "F" + std::to_string(1 + PickMonkeyNumber(random, 12));
    } else if (kind < 85) {
        name = std::string(1, char('A' + PickMonkeyNumber(random, 26)));
    } else {
        name = std::string(1, char('0' + PickMonkeyNumber(random, 10)));
    }
    const int32_t modifier = PickMonkeyNumber(random, 100);
    if (modifier < 10) {
        name = "Shift+" + name;
    } else if (modifier < 16) {
        name = "Ctrl+" + name;
    }
    return name;
}

bool IsMonkeyWindowShown(const char* className)
{
    const MWin* window = FindPopupWindow(className);
    // A window that exists but is hidden doesn't count as shown.
    return window != nullptr && !MWin::IsHidden(window, true);
}

// A line the checks are about: an error, an assertion, a sanitizer's report.
bool IsMonkeyFailureLine(const std::string& line)
{
    // The texts are searched anywhere in the line, so they are found behind a prefix such as
    // "monkey log: " too.
    return line.find("ERROR: ") != std::string::npos || line.find("runtime error:") != std::string::npos ||
           line.find("ASSERT ERROR") != std::string::npos || line.find("Sanitizer") != std::string::npos;
}

// Lines the allow list may never explain: the sanitizers' and the
// monkey's own.
bool IsMonkeyAlwaysFailure(const std::string& line)
{
    return line.find("Sanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos ||
           line.find("ERROR: monkey:") != std::string::npos;
}

bool ReadMonkeyAllowList(const std::string& path, std::vector<std::regex>& patterns, std::vector<std::string>& texts)
{
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "ERROR: shellplay: --monkey-allow: %s cannot be read\n", path.c_str());
        return false;
    }
    // Each line is one POSIX extended expression; empty lines and those starting with # are
    // skipped. One bad expression refuses the whole list, and the run doesn't start.
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        try {
            patterns.emplace_back(line, std::regex::extended);
        } catch (const std::regex_error&) {
            // The library's own exception: the list's line is reported.
            std::fprintf(stderr, "ERROR: shellplay: --monkey-allow: '%s' is no regular expression\n", line.c_str());
            return false;
        }
        texts.push_back(line);
    }
    return true;
}

// The supervisor's view of the run.
struct SMonkeyRun
{
    const SShellMonkeyOptions* options = nullptr;
    std::vector<std::regex> allowed;
    std::deque<std::string> recent;   // the last inputs, "step K: COMMAND"
    // Steps count from 1, so 0 means that no program has played one yet. The value carries over
    // from one program to the next.
    int32_t step = 0;                 // the last step seen
    int32_t titleSteps = 0;
    int32_t gameSteps = 0;
    int32_t restarts = 0;
    int32_t allowedLines = 0;
    std::set<std::string> screens;    // every program's "screens shown"
    bool failed = false;
    bool stopProgram = false;         // a failure the program's own end adds nothing to
    bool timeUp = false;              // a program stopped for the run's time
};

void ReportMonkeyFailure(SMonkeyRun& run, const std::string& what)
{
    // Only the first failure is reported with its step and inputs; what follows from it, such as
    // the end of the killed program, adds no second report. The flag also ends the supervisor's
    // loop.
    if (run.failed) {
        return;
    }
    run.failed = true;
    std::printf("ERROR: monkey: seed %u, step %d: %s\n", run.options->seed, run.step, what.c_str());
    std::printf("monkey: the last %zu inputs (again: shellplay --monkey %u --steps %d with the same options):\n",
                run.recent.size(), run.options->seed, run.options->steps);
    for (const std::string& line : run.recent) {
        std::printf("  %s\n", line.c_str());
    }
    std::fflush(stdout);
}

// One line of the part's program.
void TakeMonkeyLine(SMonkeyRun& run, const std::string& line, bool title, bool& stepsSeen)
{
    static const std::string STEP = "monkey step ";
    // Step lines are left out here because the report has already listed the recent inputs.
    if (run.failed) {
        // The rest of a sanitizer's report, or what the program said as it
        // was stopped.
        if (line.compare(0, STEP.size(), STEP) != 0) {
            std::printf("%s\n", line.c_str());
        }
        return;
    }
    if (line.compare(0, STEP.size(), STEP) == 0) {
        const int32_t step = std::atoi(line.c_str() + STEP.size());
        // A step with several inputs prints its number once for each: a drag gives four lines with
        // the same number and counts as one step. atoi stops at the colon, so "monkey step 12: key
        // Tab" reads as 12.
        if (step != run.step) {
            run.step = step;
            (title ? run.titleSteps : run.gameSteps) += 1;
            if (step % MONKEY_PROGRESS_STEPS == 0) {
                std::printf("monkey: step %d (%s)\n", step, title ? "title" : "game");
                std::fflush(stdout);
            }
        }
        // From now on the shorter limit for silence holds in RunMonkeyProgram.
        stepsSeen = true;
        run.recent.push_back("step " + line.substr(STEP.size()));
        while (run.recent.size() > CShellMonkey::RECENT_INPUTS) {
            run.recent.pop_front();
        }
        return;
    }
    static const std::string SCREENS = "monkey: screens shown:";
    // The names are split at spaces and gathered over all programs. There is no return here, so
    // the line is still passed on below.
    if (line.compare(0, SCREENS.size(), SCREENS) == 0) {
        std::istringstream names(line.substr(SCREENS.size()));
        for (std::string name; names >> name;) {
            run.screens.insert(name);
        }
    }
    // Close prints this text as its reason, and that is how the supervisor learns that no further
    // program should start.
    if (line.find(MONKEY_TIME_UP) != std::string::npos) {
        run.timeUp = true;
    }
    if (!IsMonkeyFailureLine(line)) {
        // Of the ordinary output only the monkey's own lines are passed on; 8 is the length of
        // "monkey: ". The rest is dropped.
        if (line.compare(0, 8, "monkey: ") == 0) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
        return;
    }
    if (!IsMonkeyAlwaysFailure(line)) {
        for (const std::regex& pattern : run.allowed) {
            // An expression may match any part of the line. An allowed line is counted for the
            // summary but not printed.
            if (std::regex_search(line, pattern)) {
                ++run.allowedLines;
                return;
            }
        }
    }
    std::printf("%s\n", line.c_str());
    ReportMonkeyFailure(run, "an unexplained error line");
    // A sanitizer ends the program itself once its report is written.
    run.stopProgram = !IsMonkeyAlwaysFailure(line) || line.find("ERROR: monkey:") != std::string::npos;
}

// A click on a link (the title menu's, the help's) shows a web page with
// xdg-open: the programs find a stand-in first along their PATH, which
// notes the address in the user folder's "monkey-pages.txt" instead of
// starting a browser on the display the run plays on. False after an
// "ERROR: " line.
bool ShieldMonkeyBrowser(const std::string& user)
{
    const std::string folder = user + "/monkey-bin";
    const std::string opener = folder + "/xdg-open";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream file(opener, std::ios::trunc);
    // The script appends its first argument to the file, so the addresses of several clicks are
    // kept.
    file << "#!/bin/sh\necho \"$1\" >>\"" << user << "/monkey-pages.txt\"\n";
    file.close();
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    // One test covers all the steps: if the folder couldn't be made, the file didn't open either.
    // Without the execute permission the script would be passed over.
    if (!file || error) {
        std::fprintf(stderr, "ERROR: shellplay: the browser's stand-in %s cannot be written\n", opener.c_str());
        return false;
    }
    const char* path = std::getenv("PATH");
    // The folder goes first, as the first match along the PATH wins. The colon is added only
    // before an existing value, since an empty entry would mean the current directory.
    const std::string joined = folder + (path != nullptr && path[0] != '\0' ? std::string(":") + path : "");
    // Set in the supervisor itself, so each program it starts inherits it.
    setenv("PATH", joined.c_str(), 1);
    return true;
}

// Runs one part's program to its end; its exit status, or 128 + the signal
// that ended it, or -1 when it could not start.
int RunMonkeyProgram(SMonkeyRun& run, int argc, char** argv, bool title, int32_t firstStep, int32_t count,
            int32_t seconds, bool& stepsSeen)
{
    // The program gets the supervisor's own arguments again, so it runs with the same seed and
    // options, followed by the part it is to play.
    std::vector<std::string> words(argv, argv + argc);
    words.insert(words.end(), {"--monkey-run", title ? "title" : "game", std::to_string(firstStep),
                               std::to_string(count), std::to_string(seconds)});
    // The pointers lead into the strings of words, so they are taken after the last insert:
    // growing the vector would move the strings. execv needs the closing null.
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    int channel[2];
    if (pipe(channel) != 0) {
        std::printf("ERROR: monkey: no pipe for the program: %s\n", std::strerror(errno));
        return -1;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        std::printf("ERROR: monkey: the program cannot be started: %s\n", std::strerror(errno));
        return -1;
    }
    if (child == 0) {
        // Both outputs share one pipe, so an error line arrives among the step lines and can be
        // tied to the last step seen.
        dup2(channel[1], STDOUT_FILENO);
        dup2(channel[1], STDERR_FILENO);
        close(channel[0]);
        close(channel[1]);
        // This path names the running executable itself, whatever argv[0] or the current directory
        // says.
        execv("/proc/self/exe", arguments.data());
        std::fprintf(stderr, "ERROR: monkey: shellplay cannot start itself: %s\n", std::strerror(errno));
        // _exit leaves out the exit handlers and buffers copied from the supervisor. The error
        // line above goes down the pipe, as stderr already leads there.
        _exit(127);
    }
    // The supervisor must give up its copy of the writing end, or read would never report the end
    // of the output.
    close(channel[1]);
    std::string buffer;
    int64_t lastOutput = MonkeyNowMs();
    // A last limit for a program that keeps printing but doesn't stop: its own playing time plus
    // the time allowed for starting.
    const int64_t hardEnd = MonkeyNowMs() + int64_t(seconds + CShellMonkey::MAX_START_SECONDS) * 1000;
    bool open = true;
    bool killed = false;
    while (open) {
        pollfd watched = {channel[0], POLLIN, 0};
        // The wait ends after half a second at the latest, so the limits below are checked even
        // while the program is silent.
        const int ready = poll(&watched, 1, 500);
        if (ready > 0) {
            char chunk[4096];
            const ssize_t got = read(channel[0], chunk, sizeof(chunk));
            if (got <= 0) {
                open = false;
            } else {
                lastOutput = MonkeyNowMs();
                buffer.append(chunk, size_t(got));
                size_t end = 0;
                // A chunk may end in the middle of a line; the rest stays in the buffer until the
                // next chunk completes it.
                while ((end = buffer.find('\n')) != std::string::npos) {
                    TakeMonkeyLine(run, buffer.substr(0, end), title, stepsSeen);
                    buffer.erase(0, end + 1);
                }
            }
        } else if (ready < 0 && errno != EINTR) {
            open = false;
        }
        const int64_t silentMs = MonkeyNowMs() - lastOutput;
        // Before the first input the time for loading is added, since a program that loads may
        // well say nothing.
        const int64_t allowedMs =
            int64_t(stepsSeen ? MONKEY_SILENT_SECONDS : CShellMonkey::MAX_START_SECONDS + MONKEY_SILENT_SECONDS) * 1000;
        // After the kill the loop goes on until the pipe ends, so output already written is still
        // read. The killed flag keeps the signal from being sent twice.
        if (!killed && run.stopProgram) {
            kill(child, SIGKILL);
            killed = true;
        }
        if (!killed && (silentMs > allowedMs || MonkeyNowMs() > hardEnd)) {
            ReportMonkeyFailure(run, silentMs > allowedMs
                                   ? "the program printed nothing for " + std::to_string(silentMs / 1000) +
                                         " s: it hangs past its watchdog"
                                   : "the program ran past the run's time");
            kill(child, SIGKILL);
            killed = true;
        }
    }
    // A last line without a line break, as a dying program may leave it, is judged like any other.
    if (!buffer.empty()) {
        TakeMonkeyLine(run, buffer, title, stepsSeen);
    }
    close(channel[0]);
    int status = 0;
    // Collects the ended program so that it doesn't stay a zombie; a wait broken off by a signal
    // is started again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        // As shells do it: a segmentation fault, signal 11, gives 139, and an abort, signal 6,
        // gives 134.
        return 128 + WTERMSIG(status);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

int PrepareShellMonkeyPrefs(const std::string& path)
{
    CPrefs prefs(path, 1);
    // SkipIntro is written each time, but ResetPrefs only when the file has no value for it, which
    // the default of -1 shows. Returns 1 on success and 0 after an error line.
    if (!prefs.SetInt("Setup", "SkipIntro", 1) ||
        (prefs.GetInt("Setup", "ResetPrefs", -1) == -1 && !prefs.SetInt("Setup", "ResetPrefs", 0))) {
        std::fprintf(stderr, "ERROR: shellplay: the intro cannot be switched off in %s\n", path.c_str());
        return 0;
    }
    return 1;
}

// Returns 1 when the option was taken, 0 when it isn't one of these and -1 after an error line. On
// success i stands on the last word taken.
int ParseShellMonkeyOption(int argc, char** argv, int& i, SShellMonkeyOptions& options)
{
    const char* argument = argv[i];
    // An option without its value isn't an error here: it matches no case and gives 0, as an
    // unknown one does.
    const bool hasValue = i + 1 < argc;
    int64_t value = 0;
    if (std::strcmp(argument, "--monkey") == 0 && hasValue) {
        if (!ParseToolNumber(argv[++i], 1, 0xFFFFFFFFll, value)) {
            std::fprintf(stderr, "ERROR: shellplay: --monkey takes a seed from 1 to 4294967295\n");
            return -1;
        }
        options.enabled = true;
        options.seed = uint32_t(value);
        return 1;
    }
    if (std::strcmp(argument, "--steps") == 0 && hasValue) {
        // At least 2, so that both halves get a step: the title part has half, rounded down.
        if (!ParseToolNumber(argv[++i], 2, MAX_MONKEY_STEPS, value)) {
            std::fprintf(stderr, "ERROR: shellplay: --steps takes a number from 2 to %d\n", MAX_MONKEY_STEPS);
            return -1;
        }
        options.steps = int32_t(value);
        return 1;
    }
    if (std::strcmp(argument, "--monkey-seconds") == 0 && hasValue) {
        if (!ParseToolNumber(argv[++i], 1, MAX_MONKEY_SECONDS, value)) {
            std::fprintf(stderr, "ERROR: shellplay: --monkey-seconds takes a number from 1 to %d\n", MAX_MONKEY_SECONDS);
            return -1;
        }
        options.seconds = int32_t(value);
        return 1;
    }
    if (std::strcmp(argument, "--monkey-allow") == 0 && hasValue && argv[i + 1][0] != '\0') {
        options.allowPath = argv[++i];
        return 1;
    }
    if (std::strcmp(argument, "--monkey-run") == 0 && i + 4 < argc) {
        const std::string part = argv[i + 1];
        int64_t first = 0;
        int64_t count = 0;
        int64_t seconds = 0;
        // All four values are checked before options is changed, so a refused line leaves it as it
        // was.
        if ((part != "title" && part != "game") || !ParseToolNumber(argv[i + 2], 1, MAX_MONKEY_STEPS, first) ||
            !ParseToolNumber(argv[i + 3], 1, MAX_MONKEY_STEPS, count) ||
            !ParseToolNumber(argv[i + 4], 1, MAX_MONKEY_SECONDS, seconds)) {
            std::fprintf(stderr, "ERROR: shellplay: --monkey-run takes title|game FIRST COUNT SECONDS\n");
            return -1;
        }
        options.run = true;
        options.title = part == "title";
        options.firstStep = int32_t(first);
        options.runSteps = int32_t(count);
        options.runSeconds = int32_t(seconds);
        i += 4;
        return 1;
    }
    return 0;
}

// Returns 0 for a pass, 1 for a failure found in the program and 2 when the run itself couldn't be
// set up or a program couldn't be started.
int SuperviseShellMonkey(const SShellMonkeyOptions& options, int argc, char** argv, const std::string& user)
{
    SMonkeyRun run;
    run.options = &options;
    std::vector<std::string> allowTexts;
    if (!options.allowPath.empty() && !ReadMonkeyAllowList(options.allowPath, run.allowed, allowTexts)) {
        return 2;
    }
    if (!ShieldMonkeyBrowser(user)) {
        return 2;
    }
    const int64_t end = MonkeyNowMs() + int64_t(options.seconds) * 1000;
    // With 7 steps the title has 1 to 3 and the game 4 to 7.
    const int32_t titleSteps = options.steps / 2;
    int32_t next = 1;
    int32_t idle = 0;
    bool timeUp = false;
    bool first = true;
    while (next <= options.steps && !run.failed) {
        const int64_t leftMs = end - MonkeyNowMs();
        // With less than a second left, the whole seconds handed to the program would be 0, which
        // --monkey-run refuses.
        if (leftMs < 1000 || run.timeUp) {
            timeUp = true;
            break;
        }
        const bool title = next <= titleSteps;
        // The steps left in this part: with 7 steps and next at 2, the title part still has 3 - 2
        // + 1 = 2.
        const int32_t count = (title ? titleSteps : options.steps) - next + 1;
        // Neither the very first program nor the one that begins the game half is a restart.
        if (!first && next != titleSteps + 1) {
            ++run.restarts;
        }
        first = false;
        // Each program's log holds its own lines only.
        std::error_code error;
        std::filesystem::remove(user + "/debug.err", error);
        bool stepsSeen = false;
        const int32_t before = run.step;
        const int status = RunMonkeyProgram(run, argc, argv, title, next, count, int32_t(leftMs / 1000), stepsSeen);
        if (run.failed) {
            break;
        }
        // No program ran, so there is nothing to judge and no PASS or FAIL line is printed.
        if (status < 0) {
            return 2;
        }
        if (status > 128) {
            ReportMonkeyFailure(run, "the program died of signal " + std::to_string(status - 128));
            break;
        }
        if (status != 0) {
            ReportMonkeyFailure(run, "the program ended with status " + std::to_string(status));
            break;
        }
        // Goes on after the last step seen: a program that closed itself at step 5 is followed by
        // one that starts at 6. When no step was seen, next stays where it was.
        next = std::max(next, run.step + 1);
        if (!title && next <= titleSteps) {
            next = titleSteps + 1;
        }
        // A program without a single step leaves next unchanged, and the loop would start it over
        // and over until the time ran out. Any progress sets the count back.
        if (run.step == before) {
            if (++idle >= MAX_IDLE_MONKEY_PROGRAMS) {
                ReportMonkeyFailure(run, std::to_string(idle) + " programs in a row ended before their first input");
                break;
            }
        } else {
            idle = 0;
        }
        if (MonkeyNowMs() >= end && next <= options.steps) {
            timeUp = true;
        }
    }
    std::printf("monkey: seed %u, steps %d, title %d, game %d, restarts %d, allowed errors %d, screens %zu%s\n",
                options.seed, run.titleSteps + run.gameSteps, run.titleSteps, run.gameSteps, run.restarts,
                run.allowedLines, run.screens.size(), timeUp ? " (stopped by --monkey-seconds)" : "");
    std::printf("%s\n", run.failed ? "FAIL: monkey" : "PASS: monkey");
    return run.failed ? 1 : 0;
}

CShellMonkey::CShellMonkey(const SShellMonkeyOptions& options, int64_t timeStepMs) : m_Options(options)
{
    m_FrameWait.SetTimeStep(timeStepMs);
    // One before the first step, as no step has been played yet; the watchdog's message reads
    // "after step".
    m_Step.store(options.firstStep - 1);
    // The time is set before the thread starts, so the watchdog never compares with an unset
    // value.
    m_LastPassMs.store(MonkeyNowMs());
    m_Watchdog = std::thread([this] { Watch(); });
}

CShellMonkey::~CShellMonkey()
{
    // The thread must be joined, as destroying a running std::thread ends the program. It looks at
    // the flag about every 250 ms, so the join may take that long.
    m_Stop.store(true);
    if (m_Watchdog.joinable()) {
        m_Watchdog.join();
    }
}

void CShellMonkey::OnPass(CBasicGameShell& shell)
{
    // The sign of life for the watchdog. It comes first so that the early returns below count as a
    // living frame too.
    m_LastPassMs.store(MonkeyNowMs());
    if (!m_Seeded) {
        // As the script's seed: the game's numbers and a new world's map and
        // start time hang on the seed, not on the clock.
        m_Seeded = true;
        platform::CrtSrand(m_Options.seed);
        if (CMapSettings* settings = GetShellGameContext().GetMapSettings()) {
            settings->SetSeed(int32_t(m_Options.seed));
        }
    }
    CShellTitleRoad::FixGameStartTime(GetWorld(), m_Options.seed);
    m_FrameWait.ApplyTimeStep(shell);
    if (m_Closing) {
        // The close message is posted again at frames 100, 200 and so on up to 1000; from frame
        // 1001 the loop itself is told to quit. No more input is pushed meanwhile.
        ++m_ClosingFrames;
        if (m_ClosingFrames % MONKEY_CLOSE_REPEAT_FRAMES == 0 && shell.GetWindow() != nullptr) {
            platform::PostMessage(shell.GetWindow(), platform::WM_CLOSE, 0, 0);
        }
        if (m_ClosingFrames > MONKEY_CLOSE_MAX_FRAMES) {
            platform::PostQuitMessage(0);
        }
        return;
    }
    ReadLog();
    const auto elapsed = std::chrono::steady_clock::now() - m_Start;
    if (elapsed > std::chrono::seconds(m_Options.runSeconds)) {
        Close(shell, MONKEY_TIME_UP);
        return;
    }
    // Until its screen shows, the part gets no input and the watchdog isn't armed, so a long load
    // isn't taken for a hang.
    if (!m_Shown) {
        if (!IsPartShown()) {
            if (elapsed > std::chrono::seconds(MAX_START_SECONDS)) {
                m_Failed = true;
                std::printf("ERROR: monkey: the %s did not show within %d s\n",
                            m_Options.title ? "title menu" : "quick-started game", MAX_START_SECONDS);
                Close(shell, "no screen to play on");
            }
            return;
        }
        m_Shown = true;
        m_Armed.store(true);
        std::printf("monkey: %s shown, %d steps from step %d\n", m_Options.title ? "title menu" : "game",
                    m_Options.runSteps, m_Options.firstStep);
    }
    std::string failure;
    if (!m_FrameWait.IsOver(failure)) {
        return;
    }
    // A new step is made once all inputs of the last one have been pushed, so the part never
    // closes in the middle of a drag.
    if (m_PendingNext >= m_Pending.size()) {
        if (m_Done >= m_Options.runSteps) {
            Close(shell, "the part's steps are done");
            return;
        }
        // With a first step of 501 and nothing done this is step 501: numbers run on over all
        // programs of a run.
        const int32_t step = m_Options.firstStep + m_Done;
        if (m_Done % MONKEY_SCREEN_NOTE_STEPS == 0) {
            NoteScreens();
        }
        ++m_Done;
        m_Step.store(step);
        // Each step has a generator of its own, so a program started at step 37 makes the same
        // inputs for it as one that played the 36 before, provided the window has the same size.
        platform::CCrtRandomStream random(MakeStepSeed(m_Options.seed, step));
        const platform::SRect rect = platform::GetClientRectOnScreen(shell.GetWindow());
        m_Pending = MakeStep(random, rect.right - rect.left, rect.bottom - rect.top).inputs;
        m_PendingNext = 0;
    }
    PushNextInput(shell);
    // The pause follows each input, not each step: a drag's four inputs are spread over four such
    // waits.
    m_FrameWait.WaitFrames(FRAMES_PER_STEP);
}

int CShellMonkey::OnProgramEnded(int status)
{
    // No more passes come from here on, so the watchdog must not take the time of shutting down
    // for a hang.
    m_Stop.store(true);
    ReadLog();
    // What is left is a last log line without a line break. It is printed whatever it says, and
    // the supervisor judges it.
    if (!m_LogPart.empty()) {
        std::printf("monkey log: %s\n", m_LogPart.c_str());
    }
    if (status != 0) {
        std::printf("ERROR: monkey: the program ended with status %d\n", status);
        std::fflush(stdout);
        return status;
    }
    // Random input can also reach a way out of the program. That isn't a failure: the status stays
    // 0 and the supervisor goes on with the next step.
    if (!m_Closing) {
        std::printf("monkey: the program closed itself after step %d\n", m_Options.firstStep + m_Done - 1);
    }
    std::fflush(stdout);
    return m_Failed ? 1 : 0;
}

SShellMonkeyStep CShellMonkey::MakeStep(platform::CCrtRandomStream& random, int32_t width, int32_t height)
{
    // A window without an area still gives positions, all of them 0.
    width = std::max(width, 1);
    height = std::max(height, 1);
    SShellMonkeyStep step;
    // Position and kind are drawn for every step, also for keys and text that need no position.
    // Out of 100 steps about 20 are moves, 24 left clicks, 6 right clicks, 4 double clicks, 6
    // drags, 5 wheel turns, 32 keys and 3 typed texts.
    const int32_t x = PickMonkeyNumber(random, width);
    const int32_t y = PickMonkeyNumber(random, height);
    const int32_t kind = PickMonkeyNumber(random, 100);
    if (kind < 20) {
        step.inputs.push_back(MakeMonkeyInput("move " + MonkeyPoint(x, y)));
    } else if (kind < 44) {
        step.inputs.push_back(MakeMonkeyInput("click left " + MonkeyPoint(x, y)));
    } else if (kind < 50) {
        step.inputs.push_back(MakeMonkeyInput("click right " + MonkeyPoint(x, y)));
    } else if (kind < 54) {
        step.inputs.push_back(MakeMonkeyInput("doubleclick left " + MonkeyPoint(x, y)));
    } else if (kind < 60) {
        // A drag: the button held over frames, as a hand moves.
        const int32_t toX = PickMonkeyNumber(random, width);
        const int32_t toY = PickMonkeyNumber(random, height);
        step.inputs.push_back(MakeMonkeyInput("press left " + MonkeyPoint(x, y)));
        // Halfway: from 100 100 to 300 200 the pointer passes 200 150, so the drag isn't a single
        // jump.
        step.inputs.push_back(MakeMonkeyInput("move " + MonkeyPoint((x + toX) / 2, (y + toY) / 2)));
        step.inputs.push_back(MakeMonkeyInput("move " + MonkeyPoint(toX, toY)));
        step.inputs.push_back(MakeMonkeyInput("release left " + MonkeyPoint(toX, toY)));
    } else if (kind < 65) {
        const int32_t notches = 1 + PickMonkeyNumber(random, 3);
        // The wheel input carries no position, so the pointer is moved first. It turns one to
        // three notches, either way.
        step.inputs.push_back(MakeMonkeyInput("move " + MonkeyPoint(x, y)));
        step.inputs.push_back(MakeMonkeyInput("wheel " + std::to_string(PickMonkeyNumber(random, 2) == 0 ? notches : -notches)));
    } else if (kind < 97) {
        step.inputs.push_back(MakeMonkeyInput("key " + MakeMonkeyKeyName(random)));
    } else {
        std::string text;
        const int32_t length = 1 + PickMonkeyNumber(random, 8);
        for (int32_t index = 0; index < length; ++index) {
            const int32_t letter = PickMonkeyNumber(random, 36);
            // 0 to 25 are the letters a to z and 26 to 35 the digits: 28 gives 2.
            text += letter < 26 ? char('a' + letter) : char('0' + letter - 26);
        }
        step.inputs.push_back(MakeMonkeyInput("type " + text));
    }
    return step;
}

uint32_t CShellMonkey::MakeStepSeed(uint32_t seed, int32_t step)
{
    // A mix of the two (splitmix's finaliser), so that neighbouring steps
    // and seeds start far apart in the generator's sequence; never 0.
    uint64_t value = (uint64_t(seed) << 32) ^ uint64_t(uint32_t(step));
    // The seed fills the upper 32 bits and the step the lower, so no two pairs enter the mix with
    // the same value. The constants and shifts decide what every seed plays; changing one makes
    // earlier failures unrepeatable.
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    value ^= value >> 31;
    const uint32_t mixed = uint32_t(value ^ (value >> 32));
    return mixed == 0 ? 1 : mixed;
}

bool CShellMonkey::IsPartShown() const
{
    if (m_Options.title) {
        return IsMonkeyWindowShown(COrvanePopupManager::GetKindWindowName(POPUP_KIND_TITLE));
    }
    const CWorld* world = GetWorld();
    // A world alone isn't enough: it must be running and have its map, the game must be loaded and
    // the process that makes the world must be over.
    return world != nullptr && GetShellGameContext().IsWorldRunning() && world->IsGameRunning != 0 &&
           world->MapData != nullptr && IsGameLoaded() != 0 && !IsCreateWorldProcessRunning();
}

void CShellMonkey::PushNextInput(CBasicGameShell& shell)
{
    // There must be an input left. OnPass makes a new step when none is, and every kind of step
    // has at least one.
    const SToolInputCommand& input = m_Pending[m_PendingNext++];
    const int32_t step = m_Step.load();
    // Printed and flushed before the push, so an input that crashes or hangs the program is
    // already known to the supervisor.
    std::printf("monkey step %d: %s\n", step, input.text.c_str());
    std::fflush(stdout);
    {
        // The watchdog thread reads this list when it reports a hang, hence the lock.
        std::lock_guard<std::mutex> hold(m_RecentLock);
        m_Recent.push_back("step " + std::to_string(step) + ": " + input.text);
        while (m_Recent.size() > RECENT_INPUTS) {
            m_Recent.pop_front();
        }
    }
    // The positions are pixels: no control is looked up.
    const auto find = [](const std::string&) -> MWin* { return nullptr; };
    if (m_Input.Push(shell.GetWindow(), input, find) != CToolInputPlayer::EResult::Pushed) {
        // A full queue drops the input as a busy system would: the step
        // still counts.
        std::printf("monkey: step %d: the input '%s' was not queued\n", step, input.text.c_str());
    }
}

void CShellMonkey::ReadLog()
{
    const std::string path = GetDebugLogFile();
    if (path.empty()) {
        return;
    }
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(path, error);
    // An unreadable log, or one that hasn't grown, is left for a later pass.
    if (error || size <= m_LogOffset) {
        return;
    }
    std::ifstream file(path, std::ios::binary);
    file.seekg(std::streamoff(m_LogOffset));
    std::string text(size_t(size - m_LogOffset), '\0');
    file.read(text.data(), std::streamsize(text.size()));
    // The read may bring less than was asked for. The offset moves on by what was really read, so
    // the rest comes with the next pass.
    text.resize(size_t(file.gcount()));
    m_LogOffset += text.size();
    m_LogPart += text;
    size_t end = 0;
    // Only whole lines are judged; the start of a line still being written waits in m_LogPart.
    while ((end = m_LogPart.find('\n')) != std::string::npos) {
        const std::string line = m_LogPart.substr(0, end);
        m_LogPart.erase(0, end + 1);
        // Log lines go to stdout only when they look like failures; the supervisor then holds them
        // against its allow list.
        if (IsMonkeyFailureLine(line)) {
            std::printf("monkey log: %s\n", line.c_str());
        }
    }
    std::fflush(stdout);
}

void CShellMonkey::Close(CBasicGameShell& shell, const char* why)
{
    NoteScreens();
    m_Closing = true;
    // Closing may take long without a pass, so the watchdog is disarmed first.
    m_Armed.store(false);
    std::string names;
    for (const std::string& name : m_Screens) {
        names += " " + name;
    }
    // The supervisor takes this line apart by its opening words and by spaces.
    std::printf("monkey: screens shown:%s\n", names.c_str());
    if (const CWorld* world = GetWorld(); world != nullptr && world->MapData != nullptr) {
        // How far the input played the game: the end-turn button is a
        // target like any other.
        std::printf("monkey: the game was at turn %d\n", int(world->TurnNumber));
    }
    std::printf("monkey: closing the window after step %d: %s\n", m_Options.firstStep + m_Done - 1, why);
    std::fflush(stdout);
    // Asking the window lets the program end in its usual way; without a window the loop is told
    // to quit directly.
    if (platform::SWindow* window = shell.GetWindow()) {
        platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
    } else {
        platform::PostQuitMessage(0);
    }
}

void CShellMonkey::NoteScreens()
{
    // A look at the moment only: a screen that opens and closes between two looks isn't noted. The
    // set keeps each name once.
    for (int32_t kind = 0; kind < COrvanePopupManager::KIND_COUNT; ++kind) {
        const char* name = COrvanePopupManager::GetKindWindowName(kind);
        if (name != nullptr && name[0] != '\0' && IsMonkeyWindowShown(name)) {
            m_Screens.insert(name);
        }
    }
}

void CShellMonkey::Watch()
{
    while (!m_Stop.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        // Looks four times a second, so a hang is noticed at most about a quarter of a second
        // after HANG_SECONDS have passed.
        if (!m_Armed.load() || MonkeyNowMs() - m_LastPassMs.load() < int64_t(HANG_SECONDS) * 1000) {
            continue;
        }
        std::fprintf(stderr, "ERROR: monkey: no frame for %d s after step %d: the program hangs\n", HANG_SECONDS,
                     m_Step.load());
        {
            // The hanging game thread can't report anything itself, so its last inputs are printed
            // from here.
            std::lock_guard<std::mutex> hold(m_RecentLock);
            for (const std::string& line : m_Recent) {
                std::fprintf(stderr, "  %s\n", line.c_str());
            }
        }
        std::fflush(stderr);
        // The stuck thread can't be made to return, so the whole process ends with SIGABRT.
        std::abort();
    }
}
