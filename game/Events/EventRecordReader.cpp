/*
 * Turns received bytes back into a record's fields. Every read goes through Take, which checks the
 * bounds and moves the position. The first failure sticks: later reads give zeros or empty values,
 * so a record can read all its fields and ask IsComplete once at the end.
 */
#include "game/Events/EventRecordReader.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/GameObjectRef.h"

#include <cstring>

CEventRecordReader::CEventRecordReader(const uint8_t* bytes, uint32_t length)
    : m_Bytes(bytes)
    , m_Length(bytes != nullptr ? length : 0)
{
}

int32_t CEventRecordReader::ReadInt32()
{
    return int32_t(ReadUint32());
}

uint32_t CEventRecordReader::ReadUint32()
{
    const uint8_t* in = Take(4);
    if (in == nullptr) {
        return 0;
    }
    // Lowest byte first, as WriteUint32 puts it: 2C 01 00 00 reads as 300.
    return uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | (uint32_t(in[3]) << 24);
}

float CEventRecordReader::ReadFloat()
{
    const uint32_t bits = ReadUint32();
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

int CEventRecordReader::ReadString(std::string& text)
{
    text.clear();
    const uint32_t length = ReadUint32();
    // Tells a failed read from a real length of 0, since ReadUint32 gives 0 for both.
    if (m_Error != 0) {
        return 0;
    }
    if (length == 0) {
        return 1;
    }
    const uint8_t* in = Take(length);
    if (in == nullptr) {
        return 0;
    }
    text.assign(reinterpret_cast<const char*>(in), length);
    return 1;
}

int CEventRecordReader::ReadIntList(std::vector<int32_t>& values, uint32_t maxCount)
{
    values.clear();
    const uint32_t count = ReadUint32();
    if (m_Error != 0) {
        return 0;
    }
    // Bounded before reserving: a hostile count must not allocate gigabytes.
    if (count > maxCount || count > GetRemaining() / 4) {
        // Dividing the remaining bytes avoids the overflow that count * 4 could have. With 16
        // bytes left, 4 ints pass and 5 are refused.
        EchoDebugMessage("ERROR: CEventRecordReader: list of %u ints, only %u bytes remain (limit %u)", count,
                         GetRemaining(), maxCount);
        m_Error = ERROR_OVERRUN;
        m_Position = m_Length;
        return 0;
    }
    values.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        values.push_back(ReadInt32());
    }
    return 1;
}

int CEventRecordReader::ReadObjectRef(SGameObjectRef& object)
{
    object = SGameObjectRef{};
    const uint32_t kind = ReadUint32();
    const int32_t objectId = ReadInt32();
    if (m_Error != 0) {
        return 0;
    }
    if (kind >= EVENT_TARGET_KIND_COUNT) {
        EchoDebugMessage("ERROR: CEventRecordReader: unknown object kind %u", kind);
        m_Error = ERROR_BAD_VALUE;
        return 0;
    }
    object.kind = kind;
    object.objectId = objectId;
    return 1;
}

const uint8_t* CEventRecordReader::Skip(uint32_t length)
{
    return Take(length);
}

const uint8_t* CEventRecordReader::Take(uint32_t length)
{
    // Compared with what remains instead of adding to m_Position, where a length near UINT32_MAX
    // would wrap and pass. A failure does not move the position, and only the first is logged.
    if (m_Error != 0 || length > GetRemaining()) {
        if (m_Error == 0) {
            EchoDebugMessage("ERROR: CEventRecordReader: Overran end of MemBuffer. %u bytes wanted, %u remain",
                             length, GetRemaining());
        }
        m_Error = ERROR_OVERRUN;
        return nullptr;
    }
    const uint8_t* in = m_Bytes + m_Position;
    m_Position += length;
    return in;
}
