#pragma once

// The clock movies play by: the shell's frame times summed, so that a run on
// a fixed time step plays every movie frame for frame the same.
//
// Threads: advanced on the main thread; the movies read it on any thread.

// Installs the clock as the movies' (from 0) and leaves it in place until
// RemoveShellMovieClock.
void InstallShellMovieClock();
void RemoveShellMovieClock();
// Adds one frame's time, in seconds (negative times are ignored).
void AdvanceShellMovieClock(float seconds);
