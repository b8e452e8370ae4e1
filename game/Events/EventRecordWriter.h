#pragma once

#include "engine/Core/MemBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

struct SGameObjectRef;

// Writes a record's fields in its wire order: every value little-endian and
// raw, strings and lists as a 32-bit count followed by their items. The
// bytes come from the event pool "EventMemMan" (initial size 1024, growth
// 1024) and are handed out by Finish; the record's FreeSerialized returns
// them.
//
// Threads: one writer per thread.
class CEventRecordWriter
{
public:
    CEventRecordWriter();
    ~CEventRecordWriter();

    CEventRecordWriter(const CEventRecordWriter&) = delete;
    CEventRecordWriter& operator=(const CEventRecordWriter&) = delete;

    void WriteInt32(int32_t value);
    void WriteUint32(uint32_t value);
    void WriteFloat(float value);
    void WriteString(const std::string& text);
    void WriteIntList(const std::vector<int32_t>& values);
    // Kind, then object id.
    void WriteObjectRef(const SGameObjectRef& object);
    // Raw bytes without a count; for embedded archives after their length.
    void WriteBytes(const void* bytes, uint32_t length);

    // 1 with the bytes handed to the caller when every write went in and at
    // least one byte was written; 0 (outputs null and 0) otherwise. The
    // writer is empty afterwards either way.
    int Finish(uint8_t** outBuffer, uint32_t* outLength);

private:
    void Put(const void* bytes, size_t length);

    MemBuffer m_Buffer;
    bool m_Failed = false;   // a write did not fit: the record is not sent
};
