#pragma once

// The tile-yield billboards draw from textures the HUD renders, found by
// name and never loaded from a file. worldcheck has no HUD: this queues a
// draw task that makes each named texture (managed, so a lost device keeps
// it) and fills it from the install's picture of that name, before any
// billboard batch looks for it. A picture that is missing or unreadable is
// warned of and its texture left unmade; its billboards draw untextured.
// False, with an "ERROR: " line, without a draw manager.
//
// Threads: queued on the game thread; the task runs where the draw manager
// performs its tasks.
bool QueueWorldCheckYieldTextures(const char* const* names, int count);
