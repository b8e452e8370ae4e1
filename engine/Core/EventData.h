#pragma once

#include <cstdint>

// The base of every event payload record. A record travels inside a CEvent;
// to cross the network it turns itself into bytes and back. Its record index
// is the position of its kind in the game's table of event records
// (CEventRecordTable), which is how the receiving side knows what to build.
//
// Threads: a record belongs to one event and is used by one thread at a time.
class CEventData
{
public:
    // The index written for an event without a payload.
    static constexpr int32_t NO_RECORD = -1;

    explicit CEventData(int32_t recordIndex);
    virtual ~CEventData();

    CEventData(const CEventData&) = delete;
    CEventData& operator=(const CEventData&) = delete;

    // Nonzero when *outBuffer holds *outLength bytes allocated from the event
    // pool (see EventMemPool.h); the caller hands them back to FreeSerialized.
    // 0 when the record cannot be serialized, with null and 0 in the outputs.
    // The base record has nothing to write and answers 0.
    virtual int Serialize(uint8_t** outBuffer, uint32_t* outLength) const;

    // Reads back what Serialize wrote: exactly length bytes, which came from
    // a peer and must be checked like any other outside input. Nonzero when
    // the record was rebuilt. The base record reads nothing and answers 0.
    virtual int Deserialize(const uint8_t* buffer, uint32_t length);

    // Returns a buffer from Serialize to the event pool; null is ignored.
    virtual void FreeSerialized(uint8_t* buffer) const;

    int32_t GetRecordIndex() const { return m_RecordIndex; }

private:
    int32_t m_RecordIndex;
};
