/*
 * Turns the three cheat records into bytes and back. Each Serialize writes its fields through a
 * CEventRecordWriter and returns what Finish gives. Each Deserialize reads into locals in the same
 * order, asks IsComplete once at the end and only then assigns the members. A change to a field's
 * type or place must therefore be made in both methods of the pair.
 */
#include "game/Events/CheatEventRecords.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"

#include <utility>

namespace
{
// Returns the 0 that Deserialize answers on failure, so a caller can log and leave in one
// statement.
int RefuseCheatRecord(const char* eventName, uint32_t length)
{
    EchoDebugMessage("ERROR: %s: a record of %u bytes does not read back, refused", eventName, length);
    return 0;
}
} // namespace

// ---- Event_CheatGeneric ----

CEventData_CheatGeneric::CEventData_CheatGeneric(int32_t command)
    : COrvaneEventData(EVENT_NAME), m_Command(command)
{
}

int CEventData_CheatGeneric::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Command);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_CheatGeneric::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t command = reader.ReadInt32();
    // One int32 takes 4 bytes, so a record of 3 or of 5 bytes is refused here.
    if (reader.IsComplete() == 0) {
        return RefuseCheatRecord(EVENT_NAME, length);
    }
    m_Command = command;
    return 1;
}

// ---- Event_CheatPlayerGeneric ----

CEventData_CheatPlayerGeneric::CEventData_CheatPlayerGeneric(int32_t player, int32_t command)
    : COrvaneEventData(EVENT_NAME), m_Player(player), m_Command(command)
{
}

int CEventData_CheatPlayerGeneric::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Player);
    writer.WriteInt32(m_Command);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_CheatPlayerGeneric::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    // Neither value is range-checked here: ApplyPlayerCheat drops a player the world does not find
    // and ignores a command it does not know.
    const int32_t player = reader.ReadInt32();
    const int32_t command = reader.ReadInt32();
    if (reader.IsComplete() == 0) {
        return RefuseCheatRecord(EVENT_NAME, length);
    }
    m_Player = player;
    m_Command = command;
    return 1;
}

// ---- Event_CheatTeleport ----

CEventData_CheatTeleport::CEventData_CheatTeleport(float x, float y, float z)
    : COrvaneEventData(EVENT_NAME), m_X(x), m_Y(y), m_Z(z)
{
}

int CEventData_CheatTeleport::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteFloat(m_X);
    writer.WriteFloat(m_Y);
    writer.WriteFloat(m_Z);
    // The list goes last, as its count and then the ids: two ids make 12 + 4 + 8 = 24 bytes.
    writer.WriteIntList(m_UnitIDs);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_CheatTeleport::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const float x = reader.ReadFloat();
    const float y = reader.ReadFloat();
    const float z = reader.ReadFloat();
    // The count is bounded by the bytes left and the cap before anything is
    // reserved: a peer's count alone never allocates.
    std::vector<int32_t> unitIds;
    reader.ReadIntList(unitIds, MAX_UNIT_IDS);
    if (reader.IsComplete() == 0) {
        return RefuseCheatRecord(EVENT_NAME, length);
    }
    m_X = x;
    m_Y = y;
    m_Z = z;
    // Replaces the whole list, so ids added earlier with AddUnitID do not survive a successful
    // read.
    m_UnitIDs = std::move(unitIds);
    return 1;
}
