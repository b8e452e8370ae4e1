#pragma once

#include <cstdint>

class CSaveArchive;

// An object that travels inside an event record as an in-memory save archive
// of its own ("BattleResults", "Road"), for the classes the battle and road
// subsystems provide. Records hold such objects with a counted reference and
// make empty ones through the factory registered under the archive's name
// before letting them load themselves.
//
// Threads: like the records, one thread at a time.
class IEventEmbeddedObject
{
public:
    virtual int32_t AddRef() = 0;
    // The object is gone once the last reference is released.
    virtual int32_t Release() = 0;
    // 1 when the object wrote itself whole.
    virtual int SaveToArchive(CSaveArchive* archive) const = 0;
    // 1 when the object read itself whole.
    virtual int LoadFromArchive(CSaveArchive* archive) = 0;

protected:
    virtual ~IEventEmbeddedObject() = default;
};

constexpr const char* BATTLE_RESULTS_ARCHIVE = "BattleResults";
constexpr const char* ROAD_ARCHIVE = "Road";

// Makes a new empty object with one reference for the caller; null when it
// cannot be made.
using EventEmbeddedObjectFactory = IEventEmbeddedObject* (*)();

// The subsystem owning the class sets its factory at start-up, on the game
// thread; null removes it. Names are compared case-sensitively.
void SetEventEmbeddedObjectFactory(const char* archiveName, EventEmbeddedObjectFactory factory);

// A new object for the archive name with one reference for the caller, or
// null without a factory (a record then fails to read it).
IEventEmbeddedObject* CreateEventEmbeddedObject(const char* archiveName);
