#pragma once

#include "game/Events/WorldIntRecords.h"

#include <cstdint>

// The player events whose records carry only int32 values; they share the
// world's int record encoding (values on the wire in their order).

// "Event_PlayerKilled": the defeated player's index.
class CEventData_PlayerKilled : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerKilled";

    explicit CEventData_PlayerKilled(int32_t player = -1);

    int32_t GetPlayer() const { return GetValue(0); }
};

// "Event_PlayerFirstContact": the world's local player when posted, the
// other player, an int value (the turn of the meeting).
class CEventData_PlayerFirstContact : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerFirstContact";

    CEventData_PlayerFirstContact(int32_t sender = -1, int32_t otherPlayer = -1, int32_t value = -1);

    int32_t GetSender() const { return GetValue(0); }
    int32_t GetOtherPlayer() const { return GetValue(1); }
    int32_t GetIntValue() const { return GetValue(2); }
};

// Gives the two rows their record factories (RegisterEventRecordFactories).
void RegisterPlayerEventRecordFactories();
