/*
 * Sends a small record as its ints in order and reads them back; the count fixed at construction
 * decides how many bytes Deserialize expects.
 */
#include "game/Events/EventData_IntFields.h"

#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"

CEventData_IntFields::CEventData_IntFields(const char* eventName, std::initializer_list<int32_t> values)
    : COrvaneEventData(eventName)
{
    for (int32_t value : values) {
        if (m_Count == MAX_FIELDS) {
            break;
        }
        m_Fields[m_Count++] = value;
    }
}

int CEventData_IntFields::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    for (uint32_t i = 0; i < m_Count; ++i) {
        writer.WriteInt32(m_Fields[i]);
    }
    // A record with no values wrote nothing, and Finish answers 0 for it.
    return writer.Finish(outBuffer, outLength);
}

int CEventData_IntFields::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    int32_t fields[MAX_FIELDS] = {};
    for (uint32_t i = 0; i < m_Count; ++i) {
        fields[i] = reader.ReadInt32();
    }
    // Checked before the members change: with three fields, 12 bytes pass, while 8 or 16 leave the
    // old values.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    for (uint32_t i = 0; i < m_Count; ++i) {
        m_Fields[i] = fields[i];
    }
    return 1;
}
