#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CEvent;
class CEventCenter;
class CEventData;

// Builds an empty record of one kind; the record's index is its kind's
// position in the table. Null when the record cannot be made.
using EventDataFactory = CEventData* (*)();

// The channel value of a table entry whose event type is attached to no channel.
constexpr uint16_t NO_EVENT_CHANNEL = 0xFFFF;

// One entry of a table of event records: the event's name, the channel its
// type is attached to (NO_EVENT_CHANNEL for none) and the record it carries.
struct SEventRecordKind
{
    const char* eventName;
    uint16_t channel;
    EventDataFactory create;   // null: the event travels without a payload
};

// The registration table of event records: a record's index in its byte form
// is the position of its kind here, so both ends of a connection must build
// the same table in the same order. It registers the event types with a
// centre and rebuilds events received as bytes.
//
// Threads: built once at start-up, then only read, from any thread.
class CEventRecordTable
{
public:
    CEventRecordTable() = default;
    // The entries keep pointing at the given names; static texts suit.
    CEventRecordTable(const SEventRecordKind* kinds, size_t count);

    // Returns the new entry's index. The name must outlive the table.
    int32_t Add(const char* eventName, EventDataFactory create, uint16_t channel = NO_EVENT_CHANNEL);

    size_t GetCount() const { return m_Kinds.size(); }
    // Null outside the table.
    const SEventRecordKind* GetKind(int32_t recordIndex) const;
    uint32_t GetTypeID(int32_t recordIndex) const;

    // Registers every entry's type id with the centre and attaches it to its
    // channel unless that is NO_EVENT_CHANNEL. S_OK, or E_FAIL when a channel
    // was refused (the other entries are registered all the same).
    HRESULT RegisterTypes(CEventCenter& centre) const;

    // Rebuilds an event from the byte form of CEvent::Serialize, received
    // from a peer: every field is checked against the bytes given, the record
    // index against the table and against the event's type, and the payload
    // must read back exactly its declared length. On S_OK outEvent is the
    // rebuilt event and the caller owns its payload. On failure the event is
    // dropped with an "ERROR: " line, E_INVALIDARG (or E_OUTOFMEMORY when no
    // record could be made) is returned and outEvent is left as it was.
    HRESULT RebuildEvent(const uint8_t* bytes, uint32_t length, CEvent& outEvent) const;

private:
    // A record kind stands for a type id when an entry pairs them; several
    // event types may share one kind of record.
    bool IsKindOfType(int32_t recordIndex, uint32_t typeID) const;

    std::vector<SEventRecordKind> m_Kinds;
    std::vector<uint32_t> m_TypeIDs;   // MakeEventTypeID of each entry's name
};
