#pragma once

#include "game/Events/WorldIntRecords.h"

#include <cstdint>

// "Event_RazeResourceHoard": int32 column, int32 row, int32 player index
// (the player who razes). The raze of a hoard is game state: it travels as
// an event so that every machine takes the same hoards off the map, and the
// deciding machine checks that the player owns the tile.
class CEventData_RazeResourceHoard : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_RazeResourceHoard";

    CEventData_RazeResourceHoard(int32_t column = -1, int32_t row = -1, int32_t player = -1);

    int32_t GetColumn() const { return GetValue(0); }
    int32_t GetRow() const { return GetValue(1); }
    int32_t GetPlayer() const { return GetValue(2); }
};
