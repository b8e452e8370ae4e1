#pragma once

#include "game/Events/OrvaneEventData.h"

#include <cstdint>
#include <vector>

// The records of the three cheat events, addressed to the cheat listener
// (CCheatListener). Reading is all or nothing: a record whose bytes do not
// read back exactly (short, trailing bytes, a teleport id count larger than
// the bytes left or than MAX_UNIT_IDS) answers 0, logs an "ERROR: " line and
// keeps its old fields.
//
// Threads: one thread at a time, like every record.

// "Event_CheatGeneric": int32 command.
class CEventData_CheatGeneric : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_CheatGeneric";
    // Reveals the whole map, or hides it again.
    static constexpr int32_t COMMAND_TOGGLE_REVEAL_MAP = 1;

    explicit CEventData_CheatGeneric(int32_t command = 0);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    int32_t GetCommand() const { return m_Command; }

private:
    int32_t m_Command = 0;
};

// "Event_CheatPlayerGeneric": int32 player index, then int32 command.
class CEventData_CheatPlayerGeneric : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_CheatPlayerGeneric";
    static constexpr int32_t COMMAND_WAIVE_SHARD_COSTS = 1;
    // The player wins: every other player is killed.
    static constexpr int32_t COMMAND_WIN = 2;
    // The player is killed.
    static constexpr int32_t COMMAND_LOSE = 3;

    // The player first, as the posters pass them; -1 names nobody.
    explicit CEventData_CheatPlayerGeneric(int32_t player = -1, int32_t command = 0);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    int32_t GetPlayer() const { return m_Player; }
    int32_t GetCommand() const { return m_Command; }

private:
    int32_t m_Player = -1;
    int32_t m_Command = 0;
};

// "Event_CheatTeleport": float x, y, z (world position; x and y give the
// tile, z travels unused), int32 count and that many unit object ids.
class CEventData_CheatTeleport : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_CheatTeleport";
    // More than any selection holds: a larger count is refused.
    static constexpr uint32_t MAX_UNIT_IDS = 4096;

    CEventData_CheatTeleport(float x = 0.0f, float y = 0.0f, float z = 0.0f);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // The poster appends the ids after construction.
    void AddUnitID(int32_t unitId) { m_UnitIDs.push_back(unitId); }
    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    float GetZ() const { return m_Z; }
    const std::vector<int32_t>& GetUnitIDs() const { return m_UnitIDs; }

private:
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Z = 0.0f;
    std::vector<int32_t> m_UnitIDs;
};
