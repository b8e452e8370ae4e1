/*
 * Turns the event name into its table row once, at construction.
 */
#include "game/Events/OrvaneEventData.h"

#include "game/Events/EventRegistrationTable.h"

COrvaneEventData::COrvaneEventData(const char* eventName)
    : CEventData(FindEventIndexByName(eventName))
{
}

COrvaneEventData::~COrvaneEventData() = default;
