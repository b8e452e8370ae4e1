#pragma once

#include <cstdint>
#include <string>

class CBasicGameShell;

// Makes the one game shell (the game's factory); null when it cannot.
using CreateShellFunction = CBasicGameShell* (*)();

// The program's exit status: 0 after a clean shutdown (the window closed,
// SIGTERM, SIGINT) and when another copy already runs; 1 when start-up
// stopped, with its "ERROR: " line in the log; otherwise the code the shell
// gave its quit.
constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_STARTUP_FAILED = 1;

// The program: takes the single-instance lock, makes the shell, drives its
// start-up operations in their fixed order, runs the message loop until the
// quit message and deletes the shell. Returns the exit status above.
int RunGameProgram(CreateShellFunction createShell, const std::string& commandLine, int showCommand);

// The performance counter's readings of the program's start: RunGameProgram
// entered, and its splash screen drawn and presented (the first picture a
// player sees); 0 before each. The log tells the splash's time too.
struct SProgramStartMoments
{
    int64_t entered = 0;
    int64_t splashShown = 0;
};
SProgramStartMoments GetProgramStartMoments();

// Called on the main thread after every pass of the message loop while the
// program runs (a frame drawn or a lost device tried), with the shell: the
// developer programs drive the game's own start and frames through it.
// Null for none.
using MessageLoopPassHook = void (*)(CBasicGameShell& shell);
void SetMessageLoopPassHook(MessageLoopPassHook hook);

// One pass of the message loop: at most 39 window messages, then one frame.
// False once the quit message has been taken; its code goes to quitCode when
// one is given.
bool RunMessageLoopPass(CBasicGameShell& shell, int* quitCode = nullptr);
