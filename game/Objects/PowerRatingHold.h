#pragma once

#include <cstdint>

// A span in which nothing that a unit's power rating reads is changed by
// another thread: the computer players' decisions, while the game thread
// applies no event and runs no frame. The threat, target and strength
// searches of those decisions read the same units' ratings again and again,
// and each read would otherwise compute the rating from every stat anew; a
// thread inside a span keeps each unit's rating for it (CUnit checks what
// the thread itself may still change directly before it uses a kept one).
// Outside a span, and on every thread that never entered one, every read
// computes, so a game played on one thread is the same with or without it.
//
// Threads: BeginPowerRatingSpan on any thread; the span a thread is in is
// its own.
namespace PowerRatingHold
{
// A number no earlier span of the process had; never 0.
uint32_t BeginPowerRatingSpan();
// The calling thread's reads belong to span `span` from now on; 0 leaves it
// (every read computes). The caller vouches that no other thread changes
// units, cities or the map while it is in the span.
void EnterSpanOnThisThread(uint32_t span);
// The calling thread's span, 0 for none.
uint32_t GetThreadSpan();
} // namespace PowerRatingHold
