#pragma once

#include <cstddef>

class MemManager;

// The memory pool "AStar" that every path finder's node blocks come from.
// One pool serves all finders of all mappers, so a finder made and destroyed
// many times never scatters small blocks over the C heap.
//
// Threads: any thread; the pool takes its own lock.

// Made on first use and kept until the process ends, so that a finder
// destroyed during shutdown still finds its pool.
MemManager* GetAStarMemManager();

// Null when the pool cannot supply size bytes (the pool has logged why).
void* AllocateAStarBlock(size_t size);
// Null is ignored.
void FreeAStarBlock(void* block);
