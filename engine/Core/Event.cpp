/*
 * Builds events and turns them into the bytes a peer can read. Serialize writes a header through
 * WriteUint32, appends the bytes the payload record made of itself, and detaches the finished
 * block from the buffer for the caller. The payload pointer is borrowed throughout: neither
 * copying nor destroying an event touches what it points to, and TakePayload is the way to claim
 * it.
 */
#include "engine/Core/Event.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/EventData.h"
#include "engine/Core/EventMemPool.h"
#include "engine/Core/Hash.h"
#include "engine/Core/MemBuffer.h"

#include <cstdint>

namespace
{
// The byte form is little-endian whatever the machine, so peers agree.
void PutUint32(uint8_t* out, uint32_t value)
{
    out[0] = uint8_t(value);
    out[1] = uint8_t(value >> 8);
    out[2] = uint8_t(value >> 16);
    out[3] = uint8_t(value >> 24);
}

// Success is judged by how far the position moved: anything but exactly 4 bytes counts as a failed
// write.
bool WriteUint32(MemBuffer& buffer, uint32_t value)
{
    uint8_t bytes[4];
    PutUint32(bytes, value);
    const size_t before = buffer.GetPosition();
    buffer.Write(bytes, sizeof(bytes));
    return buffer.GetPosition() == before + sizeof(bytes);
}

constexpr uint32_t SERIALIZE_INITIAL_SIZE = 1024;
constexpr uint32_t SERIALIZE_GROWTH_STEP = 1024;
// Type id, result, record index and the record's length.
constexpr uint32_t EVENT_PAYLOAD_HEADER_BYTES = 16;
} // namespace

uint32_t MakeEventTypeID(const char* name)
{
    return HashFNV1(name != nullptr ? name : "");
}

CEvent::CEvent(const char* name, CEventData* payload)
    : m_Name(name != nullptr ? name : "")
    , m_TypeID(MakeEventTypeID(name))
    , m_Payload(payload)
{
}

CEvent::CEvent(uint32_t typeID, int32_t result, CEventData* payload)
    : m_TypeID(typeID)
    , m_Payload(payload)
    , m_Result(result)
{
}

CEvent::~CEvent() = default;

int CEvent::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    if (outBuffer == nullptr || outLength == nullptr) {
        return 0;
    }
    *outBuffer = nullptr;
    *outLength = 0;

    MemBuffer buffer(SERIALIZE_INITIAL_SIZE, SERIALIZE_GROWTH_STEP, GetEventMemManager());
    // The && chain stops at the first failed write, so later fields never land at a shifted
    // offset.
    bool written = WriteUint32(buffer, m_TypeID) && WriteUint32(buffer, uint32_t(m_Result));
    if (m_Payload == nullptr) {
        // -1 goes out as FF FF FF FF and ends the form at 12 bytes; with a 10-byte record it is 16
        // + 10 = 26.
        written = written && WriteUint32(buffer, uint32_t(CEventData::NO_RECORD));
    } else {
        uint8_t* recordBytes = nullptr;
        uint32_t recordLength = 0;
        if (!m_Payload->Serialize(&recordBytes, &recordLength)) {
            return 0;
        }
        // A record that claims bytes it did not hand over, or more than the
        // 32-bit length of the whole form can carry, is refused.
        if ((recordBytes == nullptr && recordLength > 0) || recordLength > UINT32_MAX - EVENT_PAYLOAD_HEADER_BYTES) {
            EchoDebugMessage("ERROR: CEvent: record %d of event type %08X gave %u bytes it cannot carry",
                             m_Payload->GetRecordIndex(), m_TypeID, recordLength);
            // The record reported success, so its buffer must go back on this path too.
            m_Payload->FreeSerialized(recordBytes);
            return 0;
        }
        written = written && WriteUint32(buffer, uint32_t(m_Payload->GetRecordIndex()))
                  && WriteUint32(buffer, recordLength);
        if (written && recordLength > 0) {
            const size_t before = buffer.GetPosition();
            buffer.Write(recordBytes, recordLength);
            written = buffer.GetPosition() == before + recordLength;
        }
        // The bytes were copied into the buffer above, so the record's own block is returned
        // whether or not the writes succeeded.
        m_Payload->FreeSerialized(recordBytes);
    }
    if (!written) {
        EchoDebugMessage("ERROR: CEvent: could not serialize event type %08X, buffer would not grow", m_TypeID);
        return 0;
    }

    uint8_t* data = nullptr;
    size_t length = 0;
    buffer.GetData(&data, &length);
    // The caller frees the bytes through the event pool, not the buffer.
    buffer.Detach();
    *outBuffer = data;
    *outLength = uint32_t(length);
    return 1;
}

void CEvent::FreeSerialized(uint8_t* buffer) const
{
    FreeEventBuffer(buffer);
}

CEventData* CEvent::TakePayload()
{
    // Clears the pointer in this event only; other copies of the event still hold theirs.
    CEventData* payload = m_Payload;
    m_Payload = nullptr;
    return payload;
}
