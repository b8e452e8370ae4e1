#include "engine/Core/EventMemPool.h"

#include "engine/Core/MemManager.h"

MemManager* GetEventMemManager()
{
    // Never deleted: the pool's destructor reports leaks through the log,
    // which may already be gone when static objects are destroyed at exit.
    static MemManager* const pool = new MemManager("EventMemMan");
    return pool;
}

uint8_t* AllocateEventBuffer(uint32_t size)
{
    uint8_t* block = nullptr;
    if (FAILED(GetEventMemManager()->Allocate(&block, size, __FILE__, __LINE__))) {
        return nullptr;
    }
    return block;
}

void FreeEventBuffer(uint8_t* buffer)
{
    if (buffer != nullptr) {
        GetEventMemManager()->Free(&buffer);
    }
}
