#pragma once

// Whether the calling thread is a worker of one of the computer-player
// thread's batches (the players' decisions or their turn steps). Such a
// thread runs its player slot's tasks turn after turn and ends with the
// computer-player thread, at the end of the game, while the definitions stay
// loaded: what it keeps of the definitions for itself cannot outlive them.
bool IsBatchWorkerThread();
