#include "game/Events/GameEventCenter.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/EventData.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/Hash.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordFactories.h"
#include "game/Events/EventRegistrationTable.h"
#include "game/Events/GameEventPostHook.h"
#include "game/Events/GameOrderRecorder.h"
#include "game/Events/IGameEventTransport.h"
#include "game/Events/OrvaneEventData.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
// The engine centre's construction values: room for 10 types to begin with
// and one listener group; the second and fourth are unused there.
constexpr uint32_t TYPE_CAPACITY = 10;
constexpr uint32_t UNUSED_COUNT = 10;
constexpr uint32_t LISTENER_GROUPS = 1;

// Type id, status, record index; a record adds its length, then its bytes.
constexpr uint32_t HEADER_BYTES = 12;
constexpr uint32_t RECORD_HEADER_BYTES = HEADER_BYTES + 4;

CGameEventCenter* g_GameEventCenter = nullptr;

// The row of a record-less event with this type id, or -1.
int32_t FindRecordlessRow(uint32_t typeID)
{
    for (int32_t i = 0; i < EVENT_REGISTRATION_COUNT; ++i) {
        const SEventRegistration* row = GetEventRegistration(i);
        if (row->recordClass == nullptr && HashFNV1(row->name) == typeID) {
            return i;
        }
    }
    return -1;
}

// The kind word a listener writes for an event it used up (the listeners'
// OUTCOME_CONSUMED).
constexpr int32_t EVENT_KIND_CONSUMED = 3;

// The registered name of a type id, for the log; the id in hex for one
// the table does not know.
std::string NameOfEventType(uint32_t typeID)
{
    for (int32_t i = 0; i < EVENT_REGISTRATION_COUNT; ++i) {
        const SEventRegistration* row = GetEventRegistration(i);
        if (HashFNV1(row->name) == typeID) {
            return row->name;
        }
    }
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", typeID);
    return text;
}

using TransportSend = HRESULT (IGameEventTransport::*)(uint32_t, const uint8_t*, uint32_t);

// Serializes the event and hands its bytes to the transport's send. 1 when
// handed over (S_FALSE, nobody to send to, included).
int SendSerialized(IGameEventTransport& transport, TransportSend send, uint32_t targetID, const CEvent& event)
{
    std::vector<uint8_t> bytes;
    if (CGameEventCenter::SerializeForTransport(event, bytes) == 0) {
        EchoDebugMessage("ERROR: CGameEventCenter: event %s not sent, its record would not serialize",
                         NameOfEventType(event.GetTypeID()).c_str());
        return 0;
    }
    const HRESULT hr = (transport.*send)(targetID, bytes.data(), uint32_t(bytes.size()));
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: CGameEventCenter: event %s not sent, the transport refused it (0x%08X)",
                         NameOfEventType(event.GetTypeID()).c_str(), uint32_t(hr));
        return 0;
    }
    return 1;
}

bool IsKnownStatus(int32_t status)
{
    return status == CEvent::RESULT_SUCCEEDED || status == CEvent::RESULT_FAILED ||
           status == CEvent::RESULT_PENDING;
}
} // namespace

CGameEventCenter::CGameEventCenter()
    : CEventCenter(TYPE_CAPACITY, UNUSED_COUNT, LISTENER_GROUPS, UNUSED_COUNT)
{
    for (int32_t i = 0; i < EVENT_REGISTRATION_COUNT; ++i) {
        const SEventRegistration* row = GetEventRegistration(i);
        RegisterEventType(row->name);
        if (row->listenerGroup != EVENT_NO_LISTENER_GROUP) {
            AddTypeToChannel(HashFNV1(row->name), row->listenerGroup);
        }
    }
    RegisterEventRecordFactories();
}

CGameEventCenter::~CGameEventCenter() = default;

void CGameEventCenter::Post(const CEvent& event)
{
    delete event.GetPayload();
}

void CGameEventCenter::PostTo(uint32_t targetID, const CEvent& event)
{
    if (targetID == INVALID_LISTENER_ID) {
        delete event.GetPayload();
        return;
    }
    if (m_Mode.load() != GAME_EVENTS_NO_GAME) {
        NotifyGameEventPosted(event.GetName().c_str());
        NotifyOrderPosted(targetID, event);
    }
    switch (m_Mode.load()) {
    case GAME_EVENTS_LOCAL:
        CEventCenter::PostTo(targetID, event);
        return;
    case GAME_EVENTS_CLIENT:
        // Applied here only when the host's copy comes back.
        SendEventToHost(targetID, event);
        delete event.GetPayload();
        return;
    case GAME_EVENTS_NO_GAME:
    default:
        delete event.GetPayload();
        return;
    }
}

void CGameEventCenter::Dispatch(CEventListener* listener, CEvent& event)
{
    CEventCenter::Dispatch(listener, event);
    // An event that reached no listener changed nothing to replay; one its
    // handler marked consumed (kind 3) is not to be passed on.
    if (listener == nullptr || m_Mode.load() != GAME_EVENTS_LOCAL || m_Forwarding.load() == 0 ||
        event.GetResult() == EVENT_KIND_CONSUMED) {
        return;
    }
    ForwardEventToPlayers(listener->GetListenerID(), event);
}

int32_t CGameEventCenter::FindEventIndex(const char* name)
{
    return FindEventIndexByName(name);
}

CEventData* CGameEventCenter::CreateEventData(int32_t index)
{
    const SEventRegistration* row = GetEventRegistration(index);
    if (row == nullptr || row->factory == nullptr) {
        return nullptr;
    }
    return row->factory(row->name);
}

int CGameEventCenter::SerializeForTransport(const CEvent& event, std::vector<uint8_t>& bytesOut)
{
    bytesOut.clear();
    // A record built under a name missing from the table travels as an
    // event without record, as its index says; so does the sender-only
    // record a received record-less event carries when the host passes it on.
    CEventData* record = event.GetPayload();
    const bool recordless = record != nullptr && (record->GetRecordIndex() == CEventData::NO_RECORD ||
                                                  FindRecordlessRow(event.GetTypeID()) >= 0);
    const CEvent sent = recordless ? CEvent(event.GetTypeID(), event.GetResult(), nullptr) : event;
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!sent.Serialize(&bytes, &length)) {
        return 0;
    }
    bytesOut.assign(bytes, bytes + length);
    sent.FreeSerialized(bytes);
    return 1;
}

int CGameEventCenter::ReceiveNetworkEvent(int32_t senderPlayer, uint32_t targetID, const uint8_t* bytes,
                                          uint32_t length)
{
    if (bytes == nullptr || length < HEADER_BYTES) {
        EchoDebugMessage("ERROR: CGameEventCenter: event from player %d dropped, %u bytes, at least %u needed",
                         senderPlayer, bytes != nullptr ? length : 0u, HEADER_BYTES);
        return 0;
    }
    CEventRecordReader reader(bytes, length);
    const uint32_t typeID = reader.ReadUint32();
    const int32_t status = reader.ReadInt32();
    const int32_t index = reader.ReadInt32();
    if (!IsKnownStatus(status)) {
        EchoDebugMessage("ERROR: CGameEventCenter: event %08X from player %d dropped, status %d", typeID,
                         senderPlayer, status);
        return 0;
    }

    std::unique_ptr<CEventData> record;
    if (index == CEventData::NO_RECORD) {
        // Only the events that never carry a record may come without one: a
        // listener of any other casts the record it expects.
        const int32_t row = FindRecordlessRow(typeID);
        if (row < 0 || length != HEADER_BYTES) {
            EchoDebugMessage("ERROR: CGameEventCenter: event %08X from player %d dropped, no record "
                             "(%u bytes) for a type that needs one or is unknown", typeID, senderPlayer, length);
            return 0;
        }
        // The record carries nothing but the sender, for the host's checks.
        std::unique_ptr<COrvaneEventData> senderOnly(new (std::nothrow) COrvaneEventData(GetEventRegistration(row)->name));
        if (!senderOnly) {
            EchoDebugMessage("ERROR: CGameEventCenter: event %08X from player %d dropped, out of memory", typeID,
                             senderPlayer);
            return 0;
        }
        senderOnly->SetSenderPlayer(senderPlayer);
        record = std::move(senderOnly);
    } else {
        // The index says which record to build, so the type must be its row's:
        // a mismatch would hand a listener a record of the wrong class.
        const SEventRegistration* row = GetEventRegistration(index);
        if (row == nullptr || HashFNV1(row->name) != typeID) {
            EchoDebugMessage("ERROR: CGameEventCenter: event %08X from player %d dropped, record index %d "
                             "does not belong to it", typeID, senderPlayer, index);
            return 0;
        }
        if (row->factory == nullptr) {
            EchoDebugMessage("ERROR: CGameEventCenter: event %s from player %d dropped, no record of row %d "
                             "can be built", row->name, senderPlayer, index);
            return 0;
        }
        const uint32_t recordLength = reader.ReadUint32();
        if (reader.GetError() != 0 || recordLength == 0 || recordLength != reader.GetRemaining()) {
            EchoDebugMessage("ERROR: CGameEventCenter: event %s from player %d dropped, record length %u, "
                             "%u bytes follow", row->name, senderPlayer, recordLength,
                             length - (length < RECORD_HEADER_BYTES ? length : RECORD_HEADER_BYTES));
            return 0;
        }
        record.reset(row->factory(row->name));
        COrvaneEventData* gameRecord = dynamic_cast<COrvaneEventData*>(record.get());
        if (gameRecord == nullptr || gameRecord->GetRecordIndex() != index) {
            EchoDebugMessage("ERROR: CGameEventCenter: event %s from player %d dropped, the factory of row %d "
                             "gave no record of it", row->name, senderPlayer, index);
            return 0;
        }
        if (!record->Deserialize(reader.Skip(recordLength), recordLength)) {
            EchoDebugMessage("ERROR: CGameEventCenter: event %s from player %d dropped, its record of %u "
                             "bytes did not read back", row->name, senderPlayer, recordLength);
            return 0;
        }
        gameRecord->SetSenderPlayer(senderPlayer);
    }

    // The engine's own PostTo: a received event is applied, never sent on.
    CEventCenter::PostTo(targetID, CEvent(typeID, status, record.release()));
    return 1;
}

void CGameEventCenter::SetMode(EGameEventMode mode, IGameEventTransport* transport)
{
    m_Transport.store(transport);
    m_Mode.store(mode);
}

void CGameEventCenter::RegisterEventType(const char* name)
{
    CEventCenter::RegisterEventType(HashFNV1(name != nullptr ? name : ""));
}

int CGameEventCenter::SendEventToHost(uint32_t targetID, const CEvent& event)
{
    IGameEventTransport* transport = m_Transport.load();
    if (transport == nullptr) {
        EchoDebugMessage("ERROR: CGameEventCenter: event %08X not sent, no connection to the host",
                         event.GetTypeID());
        return 0;
    }
    return SendSerialized(*transport, &IGameEventTransport::SendEventToHost, targetID, event);
}

int CGameEventCenter::ForwardEventToPlayers(uint32_t targetID, const CEvent& event)
{
    IGameEventTransport* transport = m_Transport.load();
    if (transport == nullptr) {
        return 0;
    }
    return SendSerialized(*transport, &IGameEventTransport::ForwardEventToPlayers, targetID, event);
}

CGameEventCenter* GetGameEventCenter()
{
    return g_GameEventCenter;
}

void CreateGameEventCenter()
{
    if (g_GameEventCenter != nullptr) {
        return;
    }
    g_GameEventCenter = new (std::nothrow) CGameEventCenter();
    if (g_GameEventCenter == nullptr) {
        EchoDebugMessage("ERROR: CGameEventCenter: out of memory, game events are dropped");
    }
}

void DestroyGameEventCenter()
{
    delete g_GameEventCenter;
    g_GameEventCenter = nullptr;
}

void SetEventDispatchLimit(int limited)
{
    CEventCenter::SetDeliveryLimit(limited != 0 ? CEventCenter::EVENTS_PER_TICK_IN_GAME
                                                : CEventCenter::NO_DELIVERY_LIMIT);
}
