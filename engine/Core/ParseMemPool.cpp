#include "engine/Core/ParseMemPool.h"

#include "engine/Core/MemManager.h"

MemManager* GetParseMemManager()
{
    // Never deleted: the pool's destructor reports leaks through the log,
    // which may already be gone when static objects are destroyed at exit.
    static MemManager* const pool = new MemManager("Parse");
    return pool;
}
