#pragma once

#include <cstdint>

class CEventData;

// Makes a new default record for an event, constructed under the given event
// name so that one record class can serve several rows. Null when the record
// cannot be made.
using GameEventDataFactory = CEventData* (*)(const char* eventName);

// One row of the game's event table. The row number is the event index that
// travels on the network, so rows are never reordered.
struct SEventRegistration
{
    const char* name;              // begins with "Event_"; case-sensitive
    uint16_t listenerGroup;        // 0xFFFF: attached to no listener group
    uint16_t reserved;             // always 0
    GameEventDataFactory factory;  // null until the record family registers it
    const char* recordClass;       // null for the events that carry no record
};

// The number of rows: the indices 0 to 117.
constexpr int32_t EVENT_REGISTRATION_COUNT = 122;
constexpr uint16_t EVENT_NO_LISTENER_GROUP = 0xFFFF;

// The table's row, or null outside 0..EVENT_REGISTRATION_COUNT - 1.
// Any thread once the factories are in place.
const SEventRegistration* GetEventRegistration(int32_t index);

// The row of a name, compared case-sensitively; -1 for a null or empty name
// and for a name not in the table. Any thread.
int32_t FindEventIndexByName(const char* name);

// The record families call this at start-up, before any event is posted or
// received, to give their rows a factory. 1 when set; 0 for an index outside
// the table or a row that carries no record. A null factory removes it.
// Start-up on the game thread only: the table is read without a lock.
int SetEventDataFactory(int32_t index, GameEventDataFactory factory);
