/*
 * Supplies the defaults of a payload record: it keeps its index and refuses both directions of the
 * byte form.
 */
#include "engine/Core/EventData.h"

#include "engine/Core/EventMemPool.h"

CEventData::CEventData(int32_t recordIndex)
    : m_RecordIndex(recordIndex)
{
}

CEventData::~CEventData() = default;

int CEventData::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    if (outBuffer != nullptr) {
        *outBuffer = nullptr;
    }
    if (outLength != nullptr) {
        *outLength = 0;
    }
    // This 0 makes CEvent::Serialize refuse the whole event.
    return 0;
}

int CEventData::Deserialize(const uint8_t* buffer, uint32_t length)
{
    return 0;
}

void CEventData::FreeSerialized(uint8_t* buffer) const
{
    FreeEventBuffer(buffer);
}
