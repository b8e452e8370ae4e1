#pragma once

// The shell's shutting-down flag as the world sees it: while it is set the
// world's clear does not build a new game event centre. The shell sets it
// when it begins to shut down; it is false until then.
//
// Threads: any thread.
void SetShellShuttingDown(bool shuttingDown);
bool IsShellShuttingDown();
