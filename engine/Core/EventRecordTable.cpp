/*
 * Keeps two parallel vectors, record kinds and their type ids, and uses them to turn received
 * bytes back into events. Add fills both together, so one index serves either. RegisterTypes walks
 * them to announce the types to a centre. RebuildEvent reads a 12-byte header, then checks the
 * record index, its pairing with the type id and the payload length before a factory makes the
 * record; outEvent is assigned only once everything has passed.
 */
#include "engine/Core/EventRecordTable.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/EventCenter.h"
#include "engine/Core/EventData.h"

namespace
{
// Puts the value together lowest byte first, so neither the host's byte order nor the pointer's
// alignment matters: 01 02 00 00 gives 0x0201, or 513. The caller must have made sure that four
// bytes are there.
uint32_t GetUint32(const uint8_t* in)
{
    return uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | (uint32_t(in[3]) << 24);
}

// Type id, result and record index; a payload adds its length and its bytes.
constexpr uint32_t HEADER_BYTES = 12;
constexpr uint32_t PAYLOAD_HEADER_BYTES = HEADER_BYTES + 4;
} // namespace

CEventRecordTable::CEventRecordTable(const SEventRecordKind* kinds, size_t count)
{
    if (kinds == nullptr) {
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        Add(kinds[i].eventName, kinds[i].create, kinds[i].channel);
    }
}

int32_t CEventRecordTable::Add(const char* eventName, EventDataFactory create, uint16_t channel)
{
    // A null name is stored and hashed as an empty one, so a stored kind never holds a null name.
    const char* name = eventName != nullptr ? eventName : "";
    m_Kinds.push_back(SEventRecordKind{name, channel, create});
    m_TypeIDs.push_back(MakeEventTypeID(name));
    return int32_t(m_Kinds.size() - 1);
}

const SEventRecordKind* CEventRecordTable::GetKind(int32_t recordIndex) const
{
    // RebuildEvent passes an index straight from the received bytes, so both ends of the range are
    // tested, and null is its signal to drop the event.
    if (recordIndex < 0 || size_t(recordIndex) >= m_Kinds.size()) {
        return nullptr;
    }
    return &m_Kinds[size_t(recordIndex)];
}

uint32_t CEventRecordTable::GetTypeID(int32_t recordIndex) const
{
    if (recordIndex < 0 || size_t(recordIndex) >= m_TypeIDs.size()) {
        return 0;
    }
    return m_TypeIDs[size_t(recordIndex)];
}

HRESULT CEventRecordTable::RegisterTypes(CEventCenter& centre) const
{
    HRESULT hr = S_OK;
    for (size_t i = 0; i < m_Kinds.size(); ++i) {
        centre.RegisterEventType(m_TypeIDs[i]);
        if (m_Kinds[i].channel == NO_EVENT_CHANNEL) {
            continue;
        }
        if (!centre.AddTypeToChannel(m_TypeIDs[i], m_Kinds[i].channel)) {
            hr = E_FAIL;
        }
    }
    return hr;
}

HRESULT CEventRecordTable::RebuildEvent(const uint8_t* bytes, uint32_t length, CEvent& outEvent) const
{
    if (bytes == nullptr || length < HEADER_BYTES) {
        EchoDebugMessage("ERROR: CEventRecordTable: event dropped, %u bytes received, at least %u needed",
                         bytes != nullptr ? length : 0u, HEADER_BYTES);
        return E_INVALIDARG;
    }
    const uint32_t typeID = GetUint32(bytes);
    const int32_t result = int32_t(GetUint32(bytes + 4));
    const int32_t recordIndex = int32_t(GetUint32(bytes + 8));

    if (recordIndex == CEventData::NO_RECORD) {
        // Without a record the header is the whole event, so even one byte beyond the 12 has it
        // dropped.
        if (length != HEADER_BYTES) {
            EchoDebugMessage("ERROR: CEventRecordTable: event %08X dropped, %u bytes received for an event "
                             "without payload", typeID, length);
            return E_INVALIDARG;
        }
        outEvent = CEvent(typeID, result, nullptr);
        return S_OK;
    }

    const SEventRecordKind* kind = GetKind(recordIndex);
    if (kind == nullptr) {
        EchoDebugMessage("ERROR: CEventRecordTable: event %08X dropped, record index %d outside the table of %u",
                         typeID, recordIndex, uint32_t(m_Kinds.size()));
        return E_INVALIDARG;
    }
    // A listener casts the payload by the event's type: a record of another
    // kind would be read as the wrong class.
    if (kind->create == nullptr || !IsKindOfType(recordIndex, typeID)) {
        EchoDebugMessage("ERROR: CEventRecordTable: event %08X dropped, record index %d is not its record",
                         typeID, recordIndex);
        return E_INVALIDARG;
    }
    if (length < PAYLOAD_HEADER_BYTES) {
        EchoDebugMessage("ERROR: CEventRecordTable: event %08X dropped, %u bytes received, no record length",
                         typeID, length);
        return E_INVALIDARG;
    }
    const uint32_t recordLength = GetUint32(bytes + HEADER_BYTES);
    // At least 16 bytes are known to be present, so the subtraction cannot wrap, while adding 16
    // to a huge declared length could. An event of 40 bytes must declare exactly 24.
    if (recordLength != length - PAYLOAD_HEADER_BYTES) {
        EchoDebugMessage("ERROR: CEventRecordTable: event %08X dropped, record length %u but %u bytes follow",
                         typeID, recordLength, length - PAYLOAD_HEADER_BYTES);
        return E_INVALIDARG;
    }

    CEventData* record = kind->create();
    if (record == nullptr) {
        EchoDebugMessage("ERROR: CEventRecordTable: event %08X dropped, record %d could not be made",
                         typeID, recordIndex);
        return E_OUTOFMEMORY;
    }
    if (!record->Deserialize(bytes + PAYLOAD_HEADER_BYTES, recordLength)) {
        EchoDebugMessage("ERROR: CEventRecordTable: event %08X dropped, record %d did not read back from %u bytes",
                         typeID, recordIndex, recordLength);
        // The record has not been handed to outEvent yet, so this exit has to delete it.
        delete record;
        return E_INVALIDARG;
    }
    outEvent = CEvent(typeID, result, record);
    return S_OK;
}

// Needs an index inside the table, which RebuildEvent has from GetKind. If the entry itself has
// another type id, an entry that pairs typeID with the same factory will do: with A and B both
// made by one factory, A's index is accepted for an event of type B, but not when B has a factory
// of its own.
bool CEventRecordTable::IsKindOfType(int32_t recordIndex, uint32_t typeID) const
{
    const size_t index = size_t(recordIndex);
    if (m_TypeIDs[index] == typeID) {
        return true;
    }
    const EventDataFactory create = m_Kinds[index].create;
    for (size_t i = 0; i < m_Kinds.size(); ++i) {
        if (m_TypeIDs[i] == typeID && m_Kinds[i].create == create) {
            return true;
        }
    }
    return false;
}
