#pragma once

#include <cstdint>

class CWorld;

// Threaded turns: the game thread's frame loop sleeps between two frames
// while a frame would find nothing to do (the computer players' decision
// hold, or the computer-player thread waiting for the delivery lock, which
// a frame would take from it again), for at most boundMs, and runs on at
// once otherwise. 1 when it slept. Game thread only.
int32_t WaitWhileFramesIdle(CWorld& world, uint32_t boundMs);
