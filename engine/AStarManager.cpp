#include "engine/AStarManager.h"

#include "engine/Core/MemManager.h"

MemManager* GetAStarMemManager()
{
    // Never deleted: the pool's destructor reports leaks through the log,
    // which may already be gone when static objects are destroyed at exit.
    static MemManager* const pool = new MemManager("AStar");
    return pool;
}

void* AllocateAStarBlock(size_t size)
{
    void* block = nullptr;
    if (FAILED(GetAStarMemManager()->Allocate(&block, size, __FILE__, __LINE__))) {
        return nullptr;
    }
    return block;
}

void FreeAStarBlock(void* block)
{
    if (block != nullptr) {
        GetAStarMemManager()->Free(&block);
    }
}
