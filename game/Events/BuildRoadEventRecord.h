#pragma once

#include "game/Events/EventData_IntFields.h"

#include <cstdint>

// "Event_BuildRoad": the end city's id (-1 for none). Posted to a city's
// listener it asks that city to build a road to the end city; posted to a
// unit's listener (end city -1) it starts the unit's own road work, which
// reads nothing from the record. Both carry the record so that the event
// crosses the network the same way whoever hears it.
//
// Threads: one thread at a time, like every record.
class CEventData_BuildRoad : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_BuildRoad";

    explicit CEventData_BuildRoad(int32_t endCityId = -1);

    int32_t GetEndCityID() const { return GetField(0); }
};
