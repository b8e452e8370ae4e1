#pragma once

#include <cstdint>

// The kinds of target that events address. The values travel on the
// network and name listeners, so they are never renumbered.
enum EEventTargetKind : uint32_t
{
    EVENT_TARGET_NONE = 0,
    EVENT_TARGET_PLAYER = 1,
    EVENT_TARGET_CITY = 2,
    EVENT_TARGET_UNIT = 3,
    EVENT_TARGET_IMPROVEMENT = 4,
    EVENT_TARGET_WORLD = 5,
    EVENT_TARGET_KIND_COUNT
};

// A game object as it goes on the wire: its kind and its object id (a city
// id, a unit id, a player index), 8 bytes. Display names never travel: they
// are localised and may differ from one machine to the other.
struct SGameObjectRef
{
    uint32_t kind = EVENT_TARGET_NONE;
    int32_t objectId = -1;
};

// The listener id of a game object: the FNV-1 hash of a name built from its
// kind and object id ("Listener_<kind>_<id>"), so every machine derives the
// same id for the same object whatever language it runs in.
uint32_t MakeGameObjectListenerID(const SGameObjectRef& object);

// The name behind MakeGameObjectListenerID, for constructing the listener.
// Fills at most size bytes, always terminated; null or size 0 is ignored.
void MakeGameObjectListenerName(const SGameObjectRef& object, char* name, uint32_t size);
