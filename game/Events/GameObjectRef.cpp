/*
 * Derives a listener id by formatting the reference into a name and hashing that; kind 2 with id
 * 17 gives Listener_2_17.
 */
#include "game/Events/GameObjectRef.h"

#include "engine/Core/Hash.h"

#include <cstdio>

uint32_t MakeGameObjectListenerID(const SGameObjectRef& object)
{
    // The longest possible name needs 32 bytes with its terminator, so none is cut before hashing.
    char name[48];
    MakeGameObjectListenerName(object, name, sizeof(name));
    return HashFNV1(name);
}

void MakeGameObjectListenerName(const SGameObjectRef& object, char* name, uint32_t size)
{
    if (name == nullptr || size == 0) {
        return;
    }
    // Integers only: no locale can change how they print.
    std::snprintf(name, size, "Listener_%u_%d", unsigned(object.kind), int(object.objectId));
}
