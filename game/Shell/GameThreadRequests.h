#pragma once

#include <cstddef>
#include <functional>

// Requests that must act on the game thread (a popup queued, a process
// added, a message box opened) but may be made on another one: a computer
// player's thread, the network engine's thread. On the game thread, or with
// no game thread recorded (tools, tests), a request runs at once; from any
// other thread it waits in one locked queue that the shell's frame drains
// before it updates its processes, in the order the requests came.
//
// Threads: any thread may queue; only the game thread drains.
void RunOnGameThread(std::function<void()> request);
// The shell's frame: runs every request waiting, the ones queued while it
// runs included. 0 when none waited.
size_t RunQueuedGameThreadRequests();
size_t GetQueuedGameThreadRequestCount();
// Shut-down: the requests still waiting are dropped unrun.
void DropQueuedGameThreadRequests();
