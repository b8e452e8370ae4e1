#pragma once

#include <cstdint>

// The shell's processes that act on one world: the quick battle chains and
// other world animations (type 9), the tactical battle's processes, and the
// start-up type's processes of the running game (waits, camera shakes, the
// forced turn button, sight updates, map graphics). When that world ends
// they must neither run on nor apply anything to the next one; the
// processes that build the next world (world creation, the campaign start,
// the editors' start-ups) stay.
//
// Threads: the game thread; GetEndedWorldCount on any thread.

// The world's clear calls it once the computer-player thread has stopped:
// the world's entries are taken out of the shell's list unkilled, their
// follow-ups neither started nor kept, and the quick battles' waiting
// clean-ups forgotten (the world gives its battle-animation flag back in
// its own reset). Without a shell only the count and the clean-ups change.
void EndWorldProcesses();

// How many times EndWorldProcesses ran. A request or a process made for a
// world keeps the count it saw and does nothing once it changed.
uint32_t GetEndedWorldCount();
