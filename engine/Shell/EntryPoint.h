#pragma once

#include <string>

class CBasicGameShell;

// Makes the one game shell (the game's factory); null when it cannot.
using CreateShellFunction = CBasicGameShell* (*)();

// The program: takes the single-instance lock, makes the shell, drives its
// start-up operations in their fixed order, runs the message loop until the
// quit message and deletes the shell. 1 after a normal end, 0 when start-up
// stopped (another copy runs, bad command line, no display, ...).
int RunGameProgram(CreateShellFunction createShell, const std::string& commandLine, int showCommand);

// One pass of the message loop: at most 39 window messages, then one frame.
// False once the quit message has been taken.
bool RunMessageLoopPass(CBasicGameShell& shell);
