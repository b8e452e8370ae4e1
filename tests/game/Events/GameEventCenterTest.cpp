/*
 * Runs two event centres in one process, a host and a client, and follows events from posting to
 * delivery. A client's post goes through CLoopbackTransport straight into the host's
 * ReceiveNetworkEvent, which queues it; ProcessQueue then hands it to the CRecordingListener
 * registered under the same id on both sides. With forwarding on, the host sends what it applied
 * back the same way and the client replays it. Factories and the delivery limit are shared by the
 * whole process, so tests that change them put them back.
 */
#include "game/Events/GameEventCenter.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/EventMemPool.h"
#include "engine/Core/Hash.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Events/EventRegistrationTable.h"
#include "game/Events/GameObjectRef.h"
#include "game/Events/IGameEventTransport.h"
#include "game/Events/OrvaneEventData.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Row 3; its real record class comes with the unit events.
constexpr int32_t DESTINATION_ROW = 3;
// Has to be the name of row 3: a received record is refused when its row index and its type id
// belong to different rows.
const char* const DESTINATION_EVENT = "Event_SetDestination";

// A record of one object and one name, as the unit records will be.
class CTestDestinationRecord : public COrvaneEventData
{
public:
    explicit CTestDestinationRecord(const char* eventName)
        : COrvaneEventData(eventName)
    {
    }

    // Writes the object reference, eight bytes, then the label as a four-byte length and its
    // characters. A label of "x" gives 8 + 4 + 1 = 13 bytes, the length the hand-written headers
    // below use.
    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override
    {
        CEventRecordWriter writer;
        writer.WriteObjectRef(m_Unit);
        writer.WriteString(m_Label);
        return writer.Finish(outBuffer, outLength);
    }

    // Reads in the order Serialize writes. The single reads go unchecked because a failed one
    // marks the reader, and IsComplete then returns 0 for the whole record.
    int Deserialize(const uint8_t* buffer, uint32_t length) override
    {
        CEventRecordReader reader(buffer, length);
        reader.ReadObjectRef(m_Unit);
        reader.ReadString(m_Label);
        return reader.IsComplete();
    }

    SGameObjectRef m_Unit;
    std::string m_Label;
};

// The name is passed on to the record, which is how one class can serve several rows and still
// report the right index. The caller owns the result.
CEventData* CreateTestDestinationRecord(const char* eventName)
{
    return new CTestDestinationRecord(eventName);
}

// Holds copies of what the listener saw, so a test can look at it after the event and its record
// are gone.
struct SDelivery
{
    uint32_t typeID;
    int32_t sender;
    bool hasRecord;
    std::string label;
    // Taken before the listener sets its own result, so it tells an event handled for the first
    // time from one replayed with the host's outcome.
    int32_t statusOnArrival;
};

class CRecordingListener : public CEventListener
{
public:
    CRecordingListener(const char* name, std::vector<SDelivery>& deliveries)
        : CEventListener(name)
        , m_Deliveries(deliveries)
    {
    }

    void OnEvent(CEvent& event) override
    {
        // Starts as a local event without a record. The two casts below are separate because a
        // record-less event from the network arrives with a plain COrvaneEventData that knows its
        // sender and nothing else.
        SDelivery delivery{event.GetTypeID(), COrvaneEventData::LOCAL_SENDER, false, "", event.GetResult()};
        if (const auto* record = dynamic_cast<const COrvaneEventData*>(event.GetPayload())) {
            delivery.sender = record->GetSenderPlayer();
        }
        if (const auto* record = dynamic_cast<const CTestDestinationRecord*>(event.GetPayload())) {
            delivery.hasRecord = true;
            delivery.label = record->m_Label;
        }
        m_Deliveries.push_back(delivery);
        // A handler that used the event up says so with kind 3.
        if (delivery.label == "consumed") {
            // The event is replaced whole, with its type id and payload carried over, because the
            // kind is given at construction. This result keeps the host from forwarding it.
            event = CEvent(event.GetTypeID(), 3, event.GetPayload());
        } else {
            // This outcome travels in the forwarded header; the client's listener finds it as
            // RESULT_SUCCEEDED on arrival.
            event.MarkSucceeded();
        }
    }

private:
    // Belongs to the fixture and has to outlive the listener.
    std::vector<SDelivery>& m_Deliveries;
};

// Stands in for the network: what a client sends reaches the host at once,
// reported as coming from this connection's player.
class CLoopbackTransport : public IGameEventTransport
{
public:
    CLoopbackTransport(CGameEventCenter& host, int32_t clientPlayer)
        : m_Host(host)
        , m_ClientPlayer(clientPlayer)
    {
    }

    // The sender is taken from the connection and not from the bytes, so a client cannot name
    // another player. The host only queues the event here; its listener runs at the host's next
    // ProcessQueue.
    HRESULT SendEventToHost(uint32_t targetID, const uint8_t* bytes, uint32_t length) override
    {
        ++m_Sent;
        m_LastBytes.assign(bytes, bytes + length);
        return m_Host.ReceiveNetworkEvent(m_ClientPlayer, targetID, bytes, length) ? S_OK : E_FAIL;
    }

    // The host's road back: what it applied reaches the client as coming
    // from the host's player.
    HRESULT ForwardEventToPlayers(uint32_t targetID, const uint8_t* bytes, uint32_t length) override
    {
        // Counted before the client is looked for, so tests can count forwards with no client
        // attached. S_FALSE is still a success code for an HRESULT.
        ++m_Forwarded;
        if (m_Client == nullptr) {
            return S_FALSE;
        }
        return m_Client->ReceiveNetworkEvent(HOST_PLAYER, targetID, bytes, length) ? S_OK : E_FAIL;
    }

    static constexpr int32_t HOST_PLAYER = 0;
    int m_Sent = 0;
    int m_Forwarded = 0;
    std::vector<uint8_t> m_LastBytes;
    // Stays null until a test wants the road back from host to client.
    CGameEventCenter* m_Client = nullptr;

private:
    CGameEventCenter& m_Host;
    int32_t m_ClientPlayer;
};

class GameEventCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The limit is static and shared by all centres, so a value left by an earlier test would
        // change how much one ProcessQueue delivers.
        SetEventDispatchLimit(0);
        ASSERT_EQ(SetEventDataFactory(DESTINATION_ROW, CreateTestDestinationRecord), 1);
        m_UnitListenerID = MakeGameObjectListenerID(SGameObjectRef{EVENT_TARGET_UNIT, 12});
        char name[48];
        MakeGameObjectListenerName(SGameObjectRef{EVENT_TARGET_UNIT, 12}, name, sizeof(name));
        // Registering returns the id hashed from the listener's name. Both centres must give the
        // same id, or an event addressed on the client would miss its listener on the host.
        ASSERT_EQ(m_Host.RegisterListener(new CRecordingListener(name, m_HostDeliveries)), m_UnitListenerID);
        ASSERT_EQ(m_Client.RegisterListener(new CRecordingListener(name, m_ClientDeliveries)), m_UnitListenerID);
        m_Host.SetMode(GAME_EVENTS_LOCAL, nullptr);
        m_Client.SetMode(GAME_EVENTS_CLIENT, &m_Loopback);
    }

    void TearDown() override
    {
        // The factory table outlives the fixture, so the row is emptied again for tests that
        // expect it without a factory.
        SetEventDataFactory(DESTINATION_ROW, nullptr);
    }

    static CEvent MakeDestinationEvent(const char* label)
    {
        auto* record = new CTestDestinationRecord(DESTINATION_EVENT);
        record->m_Unit = SGameObjectRef{EVENT_TARGET_UNIT, 12};
        record->m_Label = label;
        return CEvent(DESTINATION_EVENT, record);
    }

    // The order of these members matters: the deliveries come before the centres, so they are
    // destroyed after the listeners that refer to them, and the loopback follows the host it is
    // bound to.
    std::vector<SDelivery> m_HostDeliveries;
    std::vector<SDelivery> m_ClientDeliveries;
    CGameEventCenter m_Host;
    CGameEventCenter m_Client;
    CLoopbackTransport m_Loopback{m_Host, 2};
    uint32_t m_UnitListenerID = 0;
};

// Lowest byte first, as on the wire: 0x12345678 becomes 78 56 34 12.
std::vector<uint8_t> Le32(std::vector<uint32_t> values)
{
    std::vector<uint8_t> bytes;
    for (uint32_t value : values) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(uint8_t(value >> shift));
        }
    }
    return bytes;
}
} // namespace

TEST_F(GameEventCenterTest, HostAppliesItsOwnEventOnceOnTheNextTick)
{
    m_Host.PostTo(m_UnitListenerID, MakeDestinationEvent("ford"));
    EXPECT_TRUE(m_HostDeliveries.empty());   // never at the moment of posting

    m_Host.ProcessQueue();
    // The second call shows that the first took the event off the queue.
    m_Host.ProcessQueue();
    ASSERT_EQ(m_HostDeliveries.size(), 1u);
    EXPECT_EQ(m_HostDeliveries[0].typeID, HashFNV1(DESTINATION_EVENT));
    EXPECT_EQ(m_HostDeliveries[0].sender, COrvaneEventData::LOCAL_SENDER);
    EXPECT_EQ(m_HostDeliveries[0].label, "ford");
}

TEST_F(GameEventCenterTest, ClientEventIsAppliedOnceOnTheHostWithItsSender)
{
    m_Client.PostTo(m_UnitListenerID, MakeDestinationEvent("bridge"));
    m_Client.PostTo(m_UnitListenerID, CEvent("Event_PlayerDoneMoving", nullptr));
    // Both events were sent while posting, before either queue was processed.
    EXPECT_EQ(m_Loopback.m_Sent, 2);
    EXPECT_EQ(m_Client.GetQueuedCount(), 0u);   // applied here only when it comes back

    m_Host.ProcessQueue();
    m_Client.ProcessQueue();
    EXPECT_TRUE(m_ClientDeliveries.empty());
    ASSERT_EQ(m_HostDeliveries.size(), 2u);
    EXPECT_EQ(m_HostDeliveries[0].typeID, HashFNV1(DESTINATION_EVENT));
    EXPECT_TRUE(m_HostDeliveries[0].hasRecord);
    EXPECT_EQ(m_HostDeliveries[0].label, "bridge");
    EXPECT_EQ(m_HostDeliveries[0].sender, 2);
    EXPECT_EQ(m_HostDeliveries[1].typeID, HashFNV1("Event_PlayerDoneMoving"));
    EXPECT_FALSE(m_HostDeliveries[1].hasRecord);
    EXPECT_EQ(m_HostDeliveries[1].sender, 2);

    // Header of the record-less event: type id, status 2, index -1.
    EXPECT_EQ(m_Loopback.m_LastBytes, Le32({HashFNV1("Event_PlayerDoneMoving"), 2u, 0xFFFFFFFFu}));
}

TEST_F(GameEventCenterTest, HostForwardsWhatItAppliedOnceForwardingIsOn)
{
    m_Host.SetMode(GAME_EVENTS_LOCAL, &m_Loopback);
    m_Loopback.m_Client = &m_Client;

    // Before the game's initialisation is complete nothing goes on.
    m_Client.PostTo(m_UnitListenerID, MakeDestinationEvent("early"));
    m_Host.ProcessQueue();
    // The host did apply "early", as its first delivery; only the passing on was held back. That
    // is why "bridge" is entry 1 in the host's list and entry 0 in the client's.
    EXPECT_EQ(m_Loopback.m_Forwarded, 0);

    m_Host.SetForwarding(1);
    m_Client.PostTo(m_UnitListenerID, MakeDestinationEvent("bridge"));
    // Without a target it is never queued, so the count below is 1 for "bridge" alone.
    m_Host.PostTo(INVALID_LISTENER_ID, MakeDestinationEvent("nobody"));
    m_Host.ProcessQueue();
    EXPECT_EQ(m_Loopback.m_Forwarded, 1);

    // The client replays the host's copy, outcome included, as the host's.
    m_Client.ProcessQueue();
    ASSERT_EQ(m_ClientDeliveries.size(), 1u);
    EXPECT_EQ(m_ClientDeliveries[0].label, "bridge");
    EXPECT_EQ(m_ClientDeliveries[0].sender, CLoopbackTransport::HOST_PLAYER);
    EXPECT_EQ(m_HostDeliveries[1].statusOnArrival, CEvent::RESULT_PENDING);
    EXPECT_EQ(m_ClientDeliveries[0].statusOnArrival, CEvent::RESULT_SUCCEEDED);
    ASSERT_EQ(m_HostDeliveries.size(), 2u);
    EXPECT_EQ(m_HostDeliveries[1].sender, 2);

    // A client's record-less event reaches the host with a record of its
    // sender alone; passed on, it travels record-less again.
    m_Client.PostTo(m_UnitListenerID, CEvent("Event_PlayerDoneMoving", nullptr));
    m_Host.ProcessQueue();
    EXPECT_EQ(m_Loopback.m_Forwarded, 2);
    m_Client.ProcessQueue();
    ASSERT_EQ(m_ClientDeliveries.size(), 2u);
    EXPECT_EQ(m_ClientDeliveries[1].typeID, HashFNV1("Event_PlayerDoneMoving"));
    EXPECT_EQ(m_ClientDeliveries[1].sender, CLoopbackTransport::HOST_PLAYER);

    // An event its handler used up is not passed on.
    m_Host.PostTo(m_UnitListenerID, MakeDestinationEvent("consumed"));
    m_Host.ProcessQueue();
    EXPECT_EQ(m_Loopback.m_Forwarded, 2);

    // A client's own centre never forwards, whatever its flag.
    m_Client.SetForwarding(1);
    m_Client.ProcessQueue();
    EXPECT_EQ(m_Loopback.m_Forwarded, 2);
}

TEST_F(GameEventCenterTest, PostsThatReachNobodyQueueAndSendNothing)
{
    // No mode has been set on this centre, so it drops the post even though the target id is a
    // real one.
    CGameEventCenter noGame;
    noGame.PostTo(m_UnitListenerID, MakeDestinationEvent("lost"));
    m_Host.PostTo(INVALID_LISTENER_ID, MakeDestinationEvent("lost"));
    m_Host.Post(MakeDestinationEvent("lost"));
    m_Client.PostTo(INVALID_LISTENER_ID, MakeDestinationEvent("lost"));
    m_Client.Post(MakeDestinationEvent("lost"));
    EXPECT_EQ(noGame.GetQueuedCount(), 0u);
    EXPECT_EQ(m_Host.GetQueuedCount(), 0u);
    EXPECT_EQ(m_Loopback.m_Sent, 0);

    CTestLog log;
    CGameEventCenter unconnected;
    // A client with no transport has nowhere to send. Unlike the silent drops above, this one is
    // logged, and the event is not applied locally instead.
    unconnected.SetMode(GAME_EVENTS_CLIENT, nullptr);
    unconnected.PostTo(m_UnitListenerID, MakeDestinationEvent("lost"));
    EXPECT_EQ(unconnected.GetQueuedCount(), 0u);
    EXPECT_EQ(log.Count("ERROR: CGameEventCenter: event"), 1u);
}

TEST_F(GameEventCenterTest, HostileBytesAreDroppedWithAnError)
{
    const uint32_t destination = HashFNV1(DESTINATION_EVENT);
    const uint32_t doneMoving = HashFNV1("Event_PlayerDoneMoving");
    const uint32_t genericUnit = HashFNV1("Event_GenericUnitMsg");
    // Kind, id 12, length 1 and one character: 13 bytes, matching the fourth header word where the
    // length is meant to be right.
    std::vector<uint8_t> goodRecord = Le32({EVENT_TARGET_UNIT, 12, 1});
    goodRecord.push_back('x');

    // The header words are type id, status, row index and record length. Without a record the
    // index is 0xFFFFFFFF and the length is left out, so such an event is exactly 12 bytes.
    auto withRecord = [&](std::vector<uint32_t> header, const std::vector<uint8_t>& record) {
        std::vector<uint8_t> bytes = Le32(header);
        bytes.insert(bytes.end(), record.begin(), record.end());
        return bytes;
    };
    struct SCase { const char* name; std::vector<uint8_t> bytes; };
    const SCase cases[] = {
        {"empty",                      {}},
        {"short header",               {1, 2, 3, 4, 5}},
        {"unknown status",             Le32({doneMoving, 7, 0xFFFFFFFFu})},
        {"unknown type, no record",    Le32({0x12345678u, 2, 0xFFFFFFFFu})},
        {"record type without record", Le32({destination, 2, 0xFFFFFFFFu})},
        {"no record, trailing bytes",  Le32({doneMoving, 2, 0xFFFFFFFFu, 0})},
        {"index past the table",       withRecord({destination, 2, 117, 13}, goodRecord)},
        {"index of another type",      withRecord({doneMoving, 2, 3, 13}, goodRecord)},
        {"row without factory",        withRecord({genericUnit, 2, 0, 13}, goodRecord)},
        {"length missing",             Le32({destination, 2, 3})},
        {"length zero",                Le32({destination, 2, 3, 0})},
        {"length past the end",        withRecord({destination, 2, 3, 0x7FFFFFFFu}, goodRecord)},
        {"length short of the bytes",  withRecord({destination, 2, 3, 12}, goodRecord)},
        {"record string overclaims",   withRecord({destination, 2, 3, 12}, Le32({EVENT_TARGET_UNIT, 12, 0xFFFFFFF0u}))},
        {"record with unknown kind",   withRecord({destination, 2, 3, 13}, [&] {
                                            // Changes the low byte of the kind and keeps the
                                            // length at 13, so the header passes and the record
                                            // itself has to be refused.
                                            std::vector<uint8_t> r = goodRecord;
                                            r[0] = 77;
                                            return r;
                                        }())},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each case, so an error from an earlier one cannot satisfy the check.
        CTestLog log;
        EXPECT_EQ(m_Host.ReceiveNetworkEvent(3, m_UnitListenerID, c.bytes.empty() ? nullptr : c.bytes.data(),
                                             uint32_t(c.bytes.size())),
                  0);
        EXPECT_EQ(m_Host.GetQueuedCount(), 0u);
        EXPECT_GE(log.Count("ERROR: "), 1u);
    }

    // The same record, well formed, is taken.
    const std::vector<uint8_t> good = withRecord({destination, 2, 3, 13}, goodRecord);
    EXPECT_EQ(m_Host.ReceiveNetworkEvent(3, m_UnitListenerID, good.data(), uint32_t(good.size())), 1);
    m_Host.ProcessQueue();
    ASSERT_EQ(m_HostDeliveries.size(), 1u);
    EXPECT_EQ(m_HostDeliveries[0].label, "x");
    // The 3 is the player given to ReceiveNetworkEvent; the bytes hold no sender.
    EXPECT_EQ(m_HostDeliveries[0].sender, 3);
}

TEST_F(GameEventCenterTest, SharedRecordClassKeepsTheRowOfItsName)
{
    // SetUp gave row 3 the same factory. The index must come from the name handed to the factory,
    // or this record would travel under the wrong row.
    ASSERT_EQ(SetEventDataFactory(18, CreateTestDestinationRecord), 1);
    CEventData* record = CGameEventCenter::CreateEventData(18);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetRecordIndex(), 18);
    delete record;
    // TearDown empties row 3 only, so row 18 is cleared here.
    SetEventDataFactory(18, nullptr);
    EXPECT_EQ(CGameEventCenter::CreateEventData(18), nullptr);
}

TEST(GameEventCenterGlobal, CreateDestroyAndLimit)
{
    // A cleared world leaves a fresh centre for the next game.
    DestroyGameEventCenter();
    EXPECT_EQ(GetGameEventCenter(), nullptr);
    CreateGameEventCenter();
    CGameEventCenter* first = GetGameEventCenter();
    ASSERT_NE(first, nullptr);
    // Creating again keeps the existing centre; a replacement would leave pointers such as first
    // dangling and lose the registered listeners.
    CreateGameEventCenter();
    EXPECT_EQ(GetGameEventCenter(), first);
    DestroyGameEventCenter();
    EXPECT_EQ(GetGameEventCenter(), nullptr);
    // Destroying with no centre present has to do nothing, because clearing up may happen more
    // than once.
    DestroyGameEventCenter();

    SetEventDispatchLimit(1);
    EXPECT_EQ(CEventCenter::GetDeliveryLimit(), CEventCenter::EVENTS_PER_TICK_IN_GAME);
    // Also leaves the shared limit switched off for whatever test runs next.
    SetEventDispatchLimit(0);
    EXPECT_EQ(CEventCenter::GetDeliveryLimit(), CEventCenter::NO_DELIVERY_LIMIT);
}
