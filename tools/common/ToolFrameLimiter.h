#pragma once

#include "game/OrvaneFrameLimiter.h"

#include <cstdint>

// The frame pacing of a run on a fixed time step: every frame is due and
// drawn. The game's own limiter skips drawing a frame that comes sooner
// after the last one than the display's period, by the wall clock, while
// the fixed step still advances the program's time by a whole step: on a
// fast machine a picture then showed a frame drawn a step or more before
// the one the script had counted to (the model view's turn behind its
// reference), on a busy one it did not.
//
// Threads: the drawing thread only; it starts no timer thread.
class CToolFrameLimiter : public COrvaneFrameLimiter
{
protected:
    void StartTimer(uint32_t /*periodMs*/) override {}
    bool WaitForTimer(uint32_t /*waitMs*/) override { return true; }
};
