/*
 * Builds the bytes of a record in a buffer from the event pool and hands them to the caller. The
 * writes end in Put, which notes a failure in m_Failed and then ignores whatever follows, so a
 * record can write its fields unchecked and test only the result of Finish. CEventRecordReader
 * must read the same fields in the same order, as no types or names are stored.
 */
#include "game/Events/EventRecordWriter.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/EventMemPool.h"
#include "game/Events/GameObjectRef.h"

#include <cstring>

namespace
{
constexpr size_t RECORD_INITIAL_SIZE = 1024;
constexpr size_t RECORD_GROWTH_STEP = 1024;
} // namespace

CEventRecordWriter::CEventRecordWriter()
    : m_Buffer(RECORD_INITIAL_SIZE, RECORD_GROWTH_STEP, GetEventMemManager())
{
}

CEventRecordWriter::~CEventRecordWriter() = default;

void CEventRecordWriter::WriteInt32(int32_t value)
{
    // -1 becomes FF FF FF FF, and the cast in ReadInt32 gives -1 again.
    WriteUint32(uint32_t(value));
}

void CEventRecordWriter::WriteUint32(uint32_t value)
{
    // Little-endian whatever the machine, so peers agree.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Put(bytes, sizeof(bytes));
}

void CEventRecordWriter::WriteFloat(float value)
{
    uint32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value), "IEEE single expected");
    std::memcpy(&bits, &value, sizeof(bits));
    WriteUint32(bits);
}

void CEventRecordWriter::WriteString(const std::string& text)
{
    if (text.size() > UINT32_MAX) {
        m_Failed = true;
        return;
    }
    WriteUint32(uint32_t(text.size()));
    Put(text.data(), text.size());
}

void CEventRecordWriter::WriteIntList(const std::vector<int32_t>& values)
{
    // Keeps the total size of the ints, 4 bytes each, within 32 bits.
    if (values.size() > UINT32_MAX / 4) {
        m_Failed = true;
        return;
    }
    WriteUint32(uint32_t(values.size()));
    for (int32_t value : values) {
        WriteInt32(value);
    }
}

void CEventRecordWriter::WriteObjectRef(const SGameObjectRef& object)
{
    WriteUint32(object.kind);
    WriteInt32(object.objectId);
}

void CEventRecordWriter::WriteBytes(const void* bytes, uint32_t length)
{
    if (bytes == nullptr && length > 0) {
        m_Failed = true;
        return;
    }
    Put(bytes, length);
}

int CEventRecordWriter::Finish(uint8_t** outBuffer, uint32_t* outLength)
{
    if (outBuffer == nullptr || outLength == nullptr) {
        return 0;
    }
    *outBuffer = nullptr;
    *outLength = 0;
    uint8_t* data = nullptr;
    size_t length = 0;
    m_Buffer.GetData(&data, &length);
    // An empty buffer is refused too, so a record that wrote no fields cannot be sent.
    if (m_Failed || data == nullptr || length == 0 || length > UINT32_MAX) {
        if (m_Failed) {
            EchoDebugMessage("ERROR: CEventRecordWriter: record not written, the buffer would not grow");
        }
        return 0;
    }
    // The caller frees the bytes through the event pool, not the buffer.
    m_Buffer.Detach();
    *outBuffer = data;
    *outLength = uint32_t(length);
    return 1;
}

void CEventRecordWriter::Put(const void* bytes, size_t length)
{
    // A length of 0 is no failure: an empty string is just its length, 00 00 00 00.
    if (m_Failed || length == 0) {
        return;
    }
    // Success is judged by the position: it must advance by exactly length, or the record is
    // marked as failed.
    const size_t before = m_Buffer.GetPosition();
    m_Buffer.Write(bytes, length);
    if (m_Buffer.GetPosition() != before + length) {
        m_Failed = true;
    }
}
