/*
 * Stores, writes and reads back event records made of up to four int32 values. The concrete
 * records' constructors fix the event name, the count and the order of the values; CWorldIntRecord
 * copies them into its array, and Serialize and Deserialize run over that array in index order.
 * The header's getters read by the same index, so constructor order and getter index must change
 * together.
 */
#include "game/Events/WorldIntRecords.h"

#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"

#include <initializer_list>

// A count above MAX_VALUES is cut to it, 6 becoming 4, so the loops below stay inside m_Values.
// With null values the loop does not run and the array keeps its zeros.
CWorldIntRecord::CWorldIntRecord(const char* eventName, uint32_t valueCount, const int32_t* values)
    : COrvaneEventData(eventName)
    , m_ValueCount(valueCount < MAX_VALUES ? valueCount : MAX_VALUES)
{
    for (uint32_t i = 0; values != nullptr && i < m_ValueCount; ++i) {
        m_Values[i] = values[i];
    }
}

int32_t CWorldIntRecord::GetValue(uint32_t index) const
{
    return index < m_ValueCount ? m_Values[index] : 0;
}

int CWorldIntRecord::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    for (uint32_t i = 0; i < m_ValueCount; ++i) {
        writer.WriteInt32(m_Values[i]);
    }
    return writer.Finish(outBuffer, outLength);
}

int CWorldIntRecord::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    int32_t values[MAX_VALUES] = {};
    // The count comes from the constructor, not the wire, so a blank record already knows how many
    // values to take.
    for (uint32_t i = 0; i < m_ValueCount; ++i) {
        values[i] = reader.ReadInt32();
    }
    // The reads are judged once, here. Until then the values sit in a local array, so a refused
    // buffer leaves m_Values untouched.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    for (uint32_t i = 0; i < m_ValueCount; ++i) {
        m_Values[i] = values[i];
    }
    return 1;
}

CEventData_KillPlayer::CEventData_KillPlayer(int32_t player)
    : CWorldIntRecord(EVENT_NAME, 1, &player)
{
}

// The list's temporary array lives until the base constructor returns, which is long enough
// because that constructor copies the values.
CEventData_UpdateSpawnRating::CEventData_UpdateSpawnRating(int32_t ratingCode, int32_t player)
    : CWorldIntRecord(EVENT_NAME, 2, std::initializer_list<int32_t>{ratingCode, player}.begin())
{
}

CEventData_GoodieHutCleared::CEventData_GoodieHutCleared(int32_t hutId, int32_t player, int32_t unitId,
                                                         int32_t hutTypeValue)
    : CWorldIntRecord(EVENT_NAME, 4, std::initializer_list<int32_t>{hutId, player, unitId, hutTypeValue}.begin())
{
}

// With arguments 5, 6, 7 the array holds 7, 5, 6, and GetFirst reads index 1 to get the 5 back.
CEventData_FactionPopulationChange::CEventData_FactionPopulationChange(int32_t first, int32_t second,
                                                                       int32_t third)
    : CWorldIntRecord(EVENT_NAME, 3, std::initializer_list<int32_t>{third, first, second}.begin())
{
}

CEventData_QuestLocationVisited::CEventData_QuestLocationVisited(int32_t first, int32_t second, int32_t third,
                                                                 int32_t fourth)
    : CWorldIntRecord(EVENT_NAME, 4, std::initializer_list<int32_t>{first, second, third, fourth}.begin())
{
}

CEventData_DestroyQuestLocation::CEventData_DestroyQuestLocation(int32_t position)
    : CWorldIntRecord(EVENT_NAME, 1, &position)
{
}

CEventData_DestroyForest::CEventData_DestroyForest(int32_t column, int32_t row, int32_t payingPlayer,
                                                   int32_t tacticalFlag)
    : CWorldIntRecord(EVENT_NAME, 4,
                      std::initializer_list<int32_t>{column, row, payingPlayer, tacticalFlag}.begin())
{
}
