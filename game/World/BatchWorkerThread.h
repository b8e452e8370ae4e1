#pragma once

// Whether the calling thread is a worker of one of the computer-player
// thread's batches (the players' decisions or their turn steps). Such a
// thread is made for its batch and ends with it, while the world runs and
// its definitions stay loaded: what it keeps of the definitions for itself
// cannot outlive them.
bool IsBatchWorkerThread();
