#pragma once

#include <cstdint>
#include <string>

class CEventData;

// The type id of an event name: its FNV-1 hash. Every side computes it from
// the name, so ids agree between the poster, the listener and a peer.
uint32_t MakeEventTypeID(const char* name);

// A named game action addressed to a listener. The event only points at its
// payload: the queue of the event centre takes the payload over when the
// event is posted and deletes it after delivery, unless a listener takes it
// with TakePayload. Copies share the payload pointer.
//
// Threads: an event is built by one thread and, once posted, belongs to the
// centre's queue; its result is written only by the delivering thread.
class CEvent
{
public:
    // The result of an event nobody has applied yet.
    static constexpr int32_t RESULT_PENDING = 2;
    static constexpr int32_t RESULT_SUCCEEDED = 0;
    static constexpr int32_t RESULT_FAILED = 1;

    // A null name is taken as empty. The payload may be null.
    CEvent(const char* name, CEventData* payload);
    // An event known by its type id alone, as rebuilt from its byte form:
    // the name never travels, so it stays empty.
    CEvent(uint32_t typeID, int32_t result, CEventData* payload);
    CEvent(const CEvent& other) = default;
    CEvent& operator=(const CEvent& other) = default;
    // Frees the name only; the payload is not the event's to delete.
    virtual ~CEvent();

    // The byte form: type id, result and record index (-1 without payload),
    // each 32-bit little-endian, then for a payload its length (32-bit) and
    // its bytes. 1 with *outBuffer holding *outLength bytes from the event
    // pool, which the caller gives back through FreeSerialized; 0 when an
    // output is null or the payload cannot serialize itself (outputs then
    // null and 0).
    virtual int Serialize(uint8_t** outBuffer, uint32_t* outLength) const;
    // Null is ignored.
    virtual void FreeSerialized(uint8_t* buffer) const;

    // The caller now owns the payload; the centre will not delete it.
    CEventData* TakePayload();

    void MarkSucceeded() { m_Result = RESULT_SUCCEEDED; }
    void MarkFailed() { m_Result = RESULT_FAILED; }
    bool HasFailed() const { return m_Result == RESULT_FAILED; }

    const std::string& GetName() const { return m_Name; }
    uint32_t GetTypeID() const { return m_TypeID; }
    CEventData* GetPayload() const { return m_Payload; }
    int32_t GetResult() const { return m_Result; }

private:
    std::string m_Name;
    uint32_t m_TypeID;
    CEventData* m_Payload;   // borrowed: owned by the poster, then by the queue
    int32_t m_Result = RESULT_PENDING;
};
