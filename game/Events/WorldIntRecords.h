#pragma once

#include "game/Events/OrvaneEventData.h"

#include <cstdint>

// The world's event records that carry nothing but int32 values. They share
// one writing and one reading routine: the values go on the wire in the
// order they are stored, and a read that does not take exactly that many
// values leaves the record as it was and answers 0.
//
// Threads: one thread at a time, like every record.
class CWorldIntRecord : public COrvaneEventData
{
public:
    static constexpr uint32_t MAX_VALUES = 4;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

protected:
    // valueCount is at most MAX_VALUES; values may be null for all zeros.
    CWorldIntRecord(const char* eventName, uint32_t valueCount, const int32_t* values);

    // Wire position index; 0 outside the record's values.
    int32_t GetValue(uint32_t index) const;

private:
    int32_t m_Values[MAX_VALUES] = {};
    uint32_t m_ValueCount;
};

// "Event_KillPlayer": int32 player index.
class CEventData_KillPlayer : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_KillPlayer";

    explicit CEventData_KillPlayer(int32_t player = -1);

    int32_t GetPlayer() const { return GetValue(0); }
};

// "Event_UpdateSpawnRating": int32 rating code (10, 12 or 13), int32 player.
class CEventData_UpdateSpawnRating : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_UpdateSpawnRating";

    CEventData_UpdateSpawnRating(int32_t ratingCode = -1, int32_t player = -1);

    int32_t GetRatingCode() const { return GetValue(0); }
    int32_t GetPlayer() const { return GetValue(1); }
};

// "Event_GooditHutCleared" (spelt so in the event table): int32 hut object
// id, int32 player, int32 unit object id, int32 a value of the hut's type.
// Handed to the quests directly; the event is registered but not posted.
class CEventData_GoodieHutCleared : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_GooditHutCleared";

    CEventData_GoodieHutCleared(int32_t hutId = -1, int32_t player = -1, int32_t unitId = -1,
                                int32_t hutTypeValue = 0);

    int32_t GetHutID() const { return GetValue(0); }
    int32_t GetPlayer() const { return GetValue(1); }
    int32_t GetUnitID() const { return GetValue(2); }
    int32_t GetHutTypeValue() const { return GetValue(3); }
};

// "Event_FactionPopulationChange": three values that travel third first:
// the wire order is third, first, second. Their meaning is the poster's.
class CEventData_FactionPopulationChange : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_FactionPopulationChange";

    CEventData_FactionPopulationChange(int32_t first = 0, int32_t second = 0, int32_t third = -1);

    int32_t GetFirst() const { return GetValue(1); }
    int32_t GetSecond() const { return GetValue(2); }
    int32_t GetThird() const { return GetValue(0); }
};

// "Event_QuestLocationVisited": four values in constructor order, read by
// the quest tracker.
class CEventData_QuestLocationVisited : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_QuestLocationVisited";

    CEventData_QuestLocationVisited(int32_t first = -1, int32_t second = -1, int32_t third = -1,
                                    int32_t fourth = -1);

    // index 0..3; 0 outside.
    int32_t GetValueAt(uint32_t index) const { return GetValue(index); }
};

// "Event_DestroyQuestLocation": int32 position in the world's list of quest
// locations.
class CEventData_DestroyQuestLocation : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_DestroyQuestLocation";

    explicit CEventData_DestroyQuestLocation(int32_t position = -1);

    int32_t GetPosition() const { return GetValue(0); }
};

// "Event_DestroyForest": int32 column, int32 row, int32 paying player (-1:
// nobody pays), int32 tactical-map flag.
class CEventData_DestroyForest : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_DestroyForest";

    CEventData_DestroyForest(int32_t column = -1, int32_t row = -1, int32_t payingPlayer = -1,
                             int32_t tacticalFlag = -1);

    int32_t GetColumn() const { return GetValue(0); }
    int32_t GetRow() const { return GetValue(1); }
    int32_t GetPayingPlayer() const { return GetValue(2); }
    int32_t GetTacticalFlag() const { return GetValue(3); }
};
