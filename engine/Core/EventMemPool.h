#pragma once

#include <cstdint>

class MemManager;

// The pool "EventMemMan" that every serialized event buffer comes from.
// Threads: any thread; the pool takes its own lock.

// Made on first use and kept until the process ends, so that a buffer freed
// during shutdown still finds its pool.
MemManager* GetEventMemManager();

// Null when the pool cannot supply size bytes (the pool has logged why).
uint8_t* AllocateEventBuffer(uint32_t size);
// Null is ignored.
void FreeEventBuffer(uint8_t* buffer);
