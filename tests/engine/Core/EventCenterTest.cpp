/*
 * Exercises the event centre: posts are queued, a pass hands them to listeners found by the hash
 * of their name, and an event without a registered target goes to the subscribers of its type's
 * channels. Recording listeners write into one log, so order and absence can be read from it,
 * while counted payloads show who frees them. Posts made during a pass come after the queue being
 * delivered, and a listener unregistered during a pass is freed at its end. The delivery limit is
 * static, so the fixture resets it around each test.
 */
#include "engine/Core/EventCenter.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventData.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/Hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Counts its own deletions, so a test can tell who freed a payload.
class CCountedData : public CEventData
{
public:
    explicit CCountedData(std::atomic<int>* deleted, int value = 0)
        : CEventData(0)
        , m_Deleted(deleted)
        , m_Value(value)
    {
    }
    ~CCountedData() override { m_Deleted->fetch_add(1); }

    int GetValue() const { return m_Value; }

private:
    // Not owned; it must outlive every payload that points to it, including those freed when a
    // centre is destroyed with events still queued.
    std::atomic<int>* m_Deleted;
    int m_Value;
};

// Writes "listener:event" into a shared log and runs an optional hook.
class CRecordingListener : public CEventListener
{
public:
    CRecordingListener(const char* name, std::vector<std::string>* log,
                       std::function<void(CEvent&)> hook = {}, bool* destroyed = nullptr)
        : CEventListener(name)
        , m_Name(name)
        , m_Log(log)
        , m_Hook(std::move(hook))
        , m_Destroyed(destroyed)
    {
    }
    ~CRecordingListener() override
    {
        if (m_Destroyed != nullptr) {
            *m_Destroyed = true;
        }
    }

    void OnEvent(CEvent& event) override
    {
        // Logged before the hook runs, so the entry is there whatever the hook does, even if it
        // unregisters this very listener.
        m_Log->push_back(m_Name + ":" + event.GetName());
        if (m_Hook) {
            m_Hook(event);
        }
    }

private:
    std::string m_Name;
    std::vector<std::string>* m_Log;
    std::function<void(CEvent&)> m_Hook;
    // Null when the test does not ask about destruction.
    bool* m_Destroyed;
};

// The delivery limit is program-wide: every test starts and ends without one.
class EventCenterTest : public ::testing::Test
{
protected:
    // Resetting at both ends keeps a limit set by one test, even one that stopped at a failed
    // assertion, from shortening the passes of another.
    void SetUp() override { CEventCenter::SetDeliveryLimit(CEventCenter::NO_DELIVERY_LIMIT); }
    void TearDown() override { CEventCenter::SetDeliveryLimit(CEventCenter::NO_DELIVERY_LIMIT); }

    // Registers a recording listener and returns its id.
    uint32_t AddListener(CEventCenter& centre, const char* name, std::function<void(CEvent&)> hook = {},
                         bool* destroyed = nullptr)
    {
        // The centre owns the listener from here on and deletes it, so tests keep the id and not
        // the pointer.
        return centre.RegisterListener(new CRecordingListener(name, &m_Log, std::move(hook), destroyed));
    }

    // A fixture member outlives the centres, which are locals of the test bodies, so the pointer
    // their listeners hold stays valid until the last one is freed.
    std::vector<std::string> m_Log;
};

using Names = std::vector<std::string>;
} // namespace

TEST_F(EventCenterTest, PostDuringDeliveryWaitsForTheNextPass)
{
    CEventCenter centre(10, 10, 1, 10);
    uint32_t selfID = 0;
    // The hook captures selfID by reference and reads it at delivery, when the registered id has
    // been stored. A capture by value would keep the 0.
    selfID = AddListener(centre, "Unit", [&](CEvent& event) {
        if (event.GetName() == "Event_First") {
            centre.PostTo(selfID, CEvent("Event_Second", nullptr));
        }
    });
    centre.PostTo(selfID, CEvent("Event_First", nullptr));

    centre.ProcessQueue();
    EXPECT_EQ(m_Log, Names({"Unit:Event_First"}));
    // The answer waits for the next pass. If it joined the running one, a listener that answers
    // each event with another could keep that pass from ending.
    EXPECT_EQ(centre.GetQueuedCount(), 1u);

    centre.ProcessQueue();
    EXPECT_EQ(m_Log, Names({"Unit:Event_First", "Unit:Event_Second"}));
    EXPECT_EQ(centre.GetQueuedCount(), 0u);
}

TEST_F(EventCenterTest, EventsGoToTheirTargetOrElseToTheChannelsOfTheirType)
{
    CEventCenter centre(10, 10, 2, 10);
    const uint32_t typeID = MakeEventTypeID("Event_Broadcast");
    // The type has to be registered first: AddTypeToChannel refuses an unknown type and returns 0.
    centre.RegisterEventType(typeID);
    ASSERT_EQ(centre.AddTypeToChannel(typeID, 1), 1);
    const uint32_t unitID = AddListener(centre, "Unit");
    const uint32_t watcherID = AddListener(centre, "Watcher");
    ASSERT_EQ(centre.Subscribe(1, watcherID), 1);

    std::atomic<int> deleted{0};
    centre.PostTo(unitID, CEvent("Event_Broadcast", new CCountedData(&deleted)));   // targeted: no broadcast
    // The target id is valid but belongs to no listener, so the event falls back to the channels
    // of its type and reaches Watcher.
    centre.PostTo(MakeEventTypeID("Nobody"), CEvent("Event_Broadcast", new CCountedData(&deleted)));
    centre.Post(CEvent("Event_Unregistered", new CCountedData(&deleted)));          // reaches nobody
    centre.ProcessQueue();

    EXPECT_EQ(m_Log, Names({"Unit:Event_Broadcast", "Watcher:Event_Broadcast"}));
    EXPECT_EQ(deleted.load(), 3);   // every payload is freed after delivery, delivered or not
}

TEST_F(EventCenterTest, DeliveryLimitSpreadsALongQueueOverTicks)
{
    struct SCase
    {
        const char* name;
        uint32_t limit;
        int queued;
        std::vector<int> firstBatchPerTick;   // events of the first batch delivered at each tick
        int tickOfLaterPosts;                 // first tick that delivers posts made after tick 1
    };
    // With 25 queued and a limit of 10, ticks 1 to 3 deliver 10, 10 and 5. Tick 3 has room for
    // five more but stops at the end of the early queue, so the late post goes out at tick 4. A
    // limit of 0 still delivers one event a pass, so three events take three ticks and the queue
    // cannot stall.
    const SCase cases[] = {
        {"25 events, limit 10", 10, 25, {10, 10, 5, 0}, 4},
        {"exactly 10, limit 10", 10, 10, {10, 0}, 2},
        {"no limit", CEventCenter::NO_DELIVERY_LIMIT, 25, {25, 0}, 2},
        {"limit 0 still moves", 0, 3, {1, 1, 1, 0}, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Log.clear();
        CEventCenter::SetDeliveryLimit(c.limit);
        CEventCenter centre(10, 10, 1, 10);
        const uint32_t id = AddListener(centre, "Unit");
        for (int i = 0; i < c.queued; ++i) {
            centre.PostTo(id, CEvent("Event_Early", nullptr));
        }
        int laterTick = 0;
        for (size_t tick = 0; tick < c.firstBatchPerTick.size(); ++tick) {
            m_Log.clear();
            centre.ProcessQueue();
            // Posted after the first pass, while the rest of the early queue may still be waiting,
            // so the late event has to queue up behind it.
            if (tick == 0) {
                centre.PostTo(id, CEvent("Event_Late", nullptr));
            }
            const auto early = std::count(m_Log.begin(), m_Log.end(), "Unit:Event_Early");
            EXPECT_EQ(early, c.firstBatchPerTick[tick]) << "tick " << tick + 1;
            // Records the first tick that shows the late event. If none does, laterTick stays 0
            // and the comparison after the loop fails.
            if (laterTick == 0 && std::count(m_Log.begin(), m_Log.end(), "Unit:Event_Late") == 1) {
                laterTick = int(tick) + 1;
                // Late posts only start once the early queue is finished.
                EXPECT_EQ(early, 0);
            }
        }
        EXPECT_EQ(laterTick, c.tickOfLaterPosts);
    }
}

TEST_F(EventCenterTest, LimitSwitchedOnDuringAPassStopsThatPass)
{
    CEventCenter centre(10, 10, 1, 10);
    const uint32_t id = AddListener(centre, "World", [](CEvent& event) {
        if (event.GetName() == "Event_CreateWorld") {
            // The limit is set from inside a running pass, as the first event is delivered.
            CEventCenter::SetDeliveryLimit(CEventCenter::EVENTS_PER_TICK_IN_GAME);
        }
    });
    centre.PostTo(id, CEvent("Event_CreateWorld", nullptr));
    for (int i = 0; i < 24; ++i) {
        centre.PostTo(id, CEvent("Event_Move", nullptr));
    }
    centre.ProcessQueue();
    // The event that sets the limit counts towards it: of the 25 queued, that one and nine moves
    // go out and 15 remain. A limit read just once at the start would have let all 25 through.
    EXPECT_EQ(m_Log.size(), 10u);
    EXPECT_EQ(centre.GetQueuedCount(), 15u);
}

TEST_F(EventCenterTest, TimedPassDeliversTheQueueAndItsFollowUpsInOrder)
{
    // The count limit of a game in progress does not bound a timed pass.
    CEventCenter::SetDeliveryLimit(CEventCenter::EVENTS_PER_TICK_IN_GAME);
    CEventCenter centre(10, 10, 1, 10);
    uint32_t id = 0;
    id = AddListener(centre, "Unit", [&](CEvent& event) {
        if (event.GetName() == "Event_0") {
            centre.PostTo(id, CEvent("Event_FollowUp", nullptr));
        }
    });
    Names expected;
    for (int i = 0; i < 25; ++i) {
        const std::string name = "Event_" + std::to_string(i);
        centre.PostTo(id, CEvent(name.c_str(), nullptr));
        expected.push_back("Unit:" + name);
    }
    // The follow-up is posted while Event_0 is handled, yet it comes after Event_24, because what
    // is already queued goes first.
    expected.push_back("Unit:Event_FollowUp");

    centre.ProcessQueueFor(1000000);
    EXPECT_EQ(m_Log, expected);
    EXPECT_EQ(centre.GetQueuedCount(), 0u);

    // A spent budget still moves one event a pass, and the queue it stopped
    // in is finished before the follow-up, whichever pass comes next.
    m_Log.clear();
    for (int i = 0; i < 25; ++i) {
        const std::string name = "Event_" + std::to_string(i);
        centre.PostTo(id, CEvent(name.c_str(), nullptr));
    }
    // Delivers Event_0 alone, which also posts the follow-up.
    centre.ProcessQueueFor(0);
    EXPECT_EQ(m_Log, Names(expected.begin(), expected.begin() + 1));
    centre.ProcessQueue();
    // The counted pass takes up the unfinished queue and adds ten events, Event_1 to Event_10,
    // making 11 log entries.
    EXPECT_EQ(m_Log, Names(expected.begin(), expected.begin() + 11));
    // 14 early events and the follow-up are left, so at one event a pass 40 passes are ample. The
    // bound keeps a stuck queue from hanging the test.
    for (int pass = 0; pass < 40 && centre.GetQueuedCount() != 0; ++pass) {
        centre.ProcessQueueFor(0);
    }
    EXPECT_EQ(m_Log, expected);
}

TEST_F(EventCenterTest, ListenersAreFoundByTheHashOfTheirName)
{
    CEventCenter centre(10, 10, 1, 10);
    EXPECT_EQ(centre.RegisterListener(nullptr), INVALID_LISTENER_ID);

    CRecordingListener* first = new CRecordingListener("Player0", &m_Log);
    // A listener has no id until it is registered.
    EXPECT_EQ(first->GetListenerID(), INVALID_LISTENER_ID);
    const uint32_t id = centre.RegisterListener(first);
    // The id depends on the name alone, so a sender can work it out without holding the listener,
    // and equal names share one id.
    EXPECT_EQ(id, HashFNV1("Player0"));
    EXPECT_EQ(first->GetListenerID(), id);
    EXPECT_EQ(centre.FindListener(id), first);
    EXPECT_EQ(centre.FindListener(HashFNV1("Player1")), nullptr);

    // The later of two same-named listeners wins; the displaced one stays
    // the centre's (freed with it: the sanitizers see a double free or leak).
    CRecordingListener* second = new CRecordingListener("Player0", &m_Log);
    EXPECT_EQ(centre.RegisterListener(second), id);
    EXPECT_EQ(centre.FindListener(id), second);
}

TEST_F(EventCenterTest, ChannelsCarryBroadcastsToTheirSubscribers)
{
    // The third argument is the number of channels: 0 to 2 exist, and 3 is the first one refused.
    CEventCenter centre(10, 10, 3, 10);
    const uint32_t typeID = MakeEventTypeID("Event_Tick");
    centre.RegisterEventType(typeID);
    EXPECT_EQ(centre.AddTypeToChannel(typeID, 0), 1);
    EXPECT_EQ(centre.AddTypeToChannel(typeID, 2), 1);
    EXPECT_EQ(centre.AddTypeToChannel(MakeEventTypeID("Event_Unknown"), 0), 0);
    EXPECT_EQ(centre.AddTypeToChannel(typeID, 3), 0);   // no such channel
    ASSERT_NE(centre.FindEventType(typeID), nullptr);
    // The refused channel 3 left no trace in the list.
    EXPECT_EQ(centre.FindEventType(typeID)->channels, std::vector<uint16_t>({0, 2}));
    EXPECT_EQ(centre.FindEventType(MakeEventTypeID("Event_Unknown")), nullptr);

    const uint32_t allID = AddListener(centre, "All");
    const uint32_t middleID = AddListener(centre, "Middle");
    const uint32_t twiceID = AddListener(centre, "Twice");
    EXPECT_EQ(centre.Subscribe(CEventCenter::ALL_CHANNELS, allID), 1);
    EXPECT_EQ(centre.FindListener(allID)->GetChannels(), std::vector<uint16_t>({0, 1, 2}));
    EXPECT_EQ(centre.Subscribe(1, middleID), 1);
    EXPECT_EQ(centre.Subscribe(2, twiceID), 1);
    // A repeated subscription is accepted and counted, not merged: the listener then hears each
    // broadcast on that channel twice.
    EXPECT_EQ(centre.Subscribe(2, twiceID), 1);
    EXPECT_EQ(centre.Subscribe(3, middleID), 0);                       // no such channel
    EXPECT_EQ(centre.Subscribe(0, MakeEventTypeID("Nobody")), 0);      // no such listener

    CEvent tick("Event_Tick", nullptr);
    // With no target the event is broadcast at once, without passing through the queue.
    centre.DispatchToListener(INVALID_LISTENER_ID, tick);
    // The type is on channels 0 and 2. All hears it once on each, Twice hears it twice on channel
    // 2, and Middle hears nothing because channel 1 does not carry the type.
    EXPECT_EQ(m_Log, Names({"All:Event_Tick", "All:Event_Tick", "Twice:Event_Tick", "Twice:Event_Tick"}));

    m_Log.clear();
    centre.RemoveFromChannel(2, centre.FindListener(twiceID));
    centre.RemoveFromChannel(0, centre.FindListener(allID));
    EXPECT_EQ(centre.FindListener(allID)->GetChannels(), std::vector<uint16_t>({1, 2}));
    centre.DispatchToListener(INVALID_LISTENER_ID, tick);
    // One removal takes away just one of the two subscriptions of Twice, so it still hears the
    // tick once. All is left with channels 1 and 2, of which 2 carries the type.
    EXPECT_EQ(m_Log, Names({"All:Event_Tick", "Twice:Event_Tick"}));
}

TEST_F(EventCenterTest, UnregisteringRemovesTheListenerFromItsChannels)
{
    CEventCenter centre(10, 10, 1, 10);
    const uint32_t typeID = MakeEventTypeID("Event_Tick");
    centre.RegisterEventType(typeID);
    centre.AddTypeToChannel(typeID, 0);
    CEvent tick("Event_Tick", nullptr);

    bool gone = false;
    const uint32_t id = AddListener(centre, "City", {}, &gone);
    centre.Subscribe(0, id);
    centre.UnregisterListener(id);
    // No delivery is running, so the listener is freed before UnregisterListener returns.
    EXPECT_TRUE(gone);
    EXPECT_EQ(centre.FindListener(id), nullptr);
    // A pointer left behind in the channel would be called here after its listener was freed.
    centre.DispatchToListener(INVALID_LISTENER_ID, tick);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(EventCenterTest, ADisplacedListenerHearsNothingAndLivesAsLongAsTheCentre)
{
    // Two objects of one id (a broken save, a forged message): the earlier
    // one's owner may be gone before the next broadcast, and may still hold
    // its listener's address, so the listener leaves its channels but is
    // not freed before the centre.
    bool displacedGone = false;
    {
        CEventCenter centre(10, 10, 1, 10);
        const uint32_t typeID = MakeEventTypeID("Event_Tick");
        centre.RegisterEventType(typeID);
        centre.AddTypeToChannel(typeID, 0);
        CEvent tick("Event_Tick", nullptr);

        const uint32_t id = AddListener(centre, "City", {}, &displacedGone);
        centre.Subscribe(0, id);
        bool laterGone = false;
        AddListener(centre, "City", {}, &laterGone);
        // The newcomer does not take over the displaced listener's subscription and needs its own.
        // Had it inherited one, this call would add a second and the tick would be logged twice.
        centre.Subscribe(0, id);
        EXPECT_FALSE(displacedGone);
        centre.DispatchToListener(INVALID_LISTENER_ID, tick);
        EXPECT_EQ(m_Log, Names({"City:Event_Tick"}));   // the later one only

        // The id now stands for the later listener, so that one is freed and the displaced one is
        // not touched.
        centre.UnregisterListener(id);
        EXPECT_TRUE(laterGone);
        EXPECT_FALSE(displacedGone);
        m_Log.clear();
        centre.DispatchToListener(INVALID_LISTENER_ID, tick);
        EXPECT_TRUE(m_Log.empty());
    }
    // Read after the block has destroyed the centre, which is why the flag is declared outside it.
    EXPECT_TRUE(displacedGone);
}

TEST_F(EventCenterTest, UnregisterDuringDeliveryWaitsForTheEndOfThePass)
{
    CEventCenter centre(10, 10, 1, 10);
    bool destroyed = false;
    bool destroyedDuringPass = false;
    uint32_t id = 0;
    id = AddListener(centre, "Unit", [&](CEvent& event) {
        if (event.GetName() == "Event_Die") {
            // The listener unregisters itself while its own OnEvent is running. Freeing it here
            // would destroy the hook being executed along with its captures.
            centre.UnregisterListener(id);
        }
        // Evaluated after the unregistering call has returned, so a deletion inside that call
        // would be noticed here.
        destroyedDuringPass = destroyedDuringPass || destroyed;
    }, &destroyed);
    centre.PostTo(id, CEvent("Event_Die", nullptr));
    // Already queued when the listener goes, and still not handed to it, although the object
    // exists until the pass ends.
    centre.PostTo(id, CEvent("Event_After", nullptr));

    centre.ProcessQueue();
    // What the listener listened for may be gone with it: the rest of the
    // pass hands it nothing.
    EXPECT_EQ(m_Log, Names({"Unit:Event_Die"}));
    EXPECT_FALSE(destroyedDuringPass);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(centre.FindListener(id), nullptr);

    // A listener registered under the same id later in the pass is neither
    // skipped nor removed in the old one's place.
    m_Log.clear();
    bool firstGone = false;
    bool secondGone = false;
    uint32_t renewedID = 0;
    renewedID = AddListener(centre, "Renewed", [&](CEvent& event) {
        if (event.GetName() == "Event_Renew") {
            centre.UnregisterListener(renewedID);
            // The same name gives the same id, so the pending removal has to go by the object.
            // Going by the id, the end of the pass would free this new listener.
            AddListener(centre, "Renewed", {}, &secondGone);
        }
    }, &firstGone);
    centre.PostTo(renewedID, CEvent("Event_Renew", nullptr));
    centre.PostTo(renewedID, CEvent("Event_After", nullptr));
    centre.ProcessQueue();
    // The second entry comes from the new listener, since the old one was unregistered before
    // Event_After was delivered.
    EXPECT_EQ(m_Log, Names({"Renewed:Event_Renew", "Renewed:Event_After"}));
    EXPECT_FALSE(secondGone);
    EXPECT_NE(centre.FindListener(renewedID), nullptr);

    // The same holds for an immediate delivery.
    m_Log.clear();
    bool otherDestroyed = false;
    bool otherDestroyedEarly = false;
    uint32_t otherID = 0;
    otherID = AddListener(centre, "Other", [&](CEvent&) {
        centre.UnregisterListener(otherID);
        otherDestroyedEarly = otherDestroyed;
    }, &otherDestroyed);
    CEvent now("Event_Now", nullptr);
    // A direct dispatch outside any pass also holds back the deletion until the delivery is over.
    centre.DispatchToListener(otherID, now);
    EXPECT_FALSE(otherDestroyedEarly);
    EXPECT_TRUE(otherDestroyed);
}

TEST_F(EventCenterTest, PayloadsAreFreedUnlessTakenOrDispatchedDirectly)
{
    std::atomic<int> deleted{0};
    CEventData* taken = nullptr;
    {
        CEventCenter centre(10, 10, 1, 10);
        const uint32_t id = AddListener(centre, "Unit", [&](CEvent& event) {
            if (event.GetName() == "Event_Keep") {
                // Taking the payload passes its ownership to the hook, so the centre must not free
                // it after delivery. The test deletes it at the end.
                taken = event.TakePayload();
            }
        });
        centre.PostTo(id, CEvent("Event_Keep", new CCountedData(&deleted, 7)));
        centre.PostTo(id, CEvent("Event_Drop", new CCountedData(&deleted)));
        centre.ProcessQueue();
        EXPECT_EQ(deleted.load(), 1);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(static_cast<CCountedData*>(taken)->GetValue(), 7);

        // Lives on the stack: a direct dispatch leaves the payload with its caller, and freeing it
        // would be an invalid delete.
        CCountedData direct(&deleted);
        CEvent now("Event_Now", &direct);
        centre.DispatchToListener(id, now);
        EXPECT_EQ(deleted.load(), 1);

        // Still queued when the centre goes: the queue owns them.
        centre.PostTo(id, CEvent("Event_Never", new CCountedData(&deleted)));
        centre.Post(CEvent("Event_Never", new CCountedData(&deleted)));
    }
    EXPECT_EQ(deleted.load(), 4);   // 1 dropped, 2 never delivered, the stack record
    delete taken;
}

TEST_F(EventCenterTest, ThreadsPostWhileTheQueueIsDelivered)
{
    constexpr int THREADS = 4;
    constexpr int EVENTS_PER_THREAD = 500;
    CEventCenter::SetDeliveryLimit(CEventCenter::EVENTS_PER_TICK_IN_GAME);
    CEventCenter centre(10, 10, 1, 10);
    // One slot for each event. The payload value t * 500 + i is unique, from 0 to 1999, so a lost
    // event leaves a 0 and a repeated one a 2.
    std::vector<int> received(THREADS * EVENTS_PER_THREAD, 0);
    std::atomic<int> deleted{0};
    // Needs no lock: ProcessQueue is called from the test's own thread alone, so just that thread
    // writes the slots.
    const uint32_t id = AddListener(centre, "AI", [&](CEvent& event) {
        received[size_t(static_cast<CCountedData*>(event.GetPayload())->GetValue())]++;
    });

    std::vector<std::thread> posters;
    for (int t = 0; t < THREADS; ++t) {
        // The id and t are copied, because t changes as the loop goes on. The centre and the
        // counter are shared by reference, which holds as the threads are joined before the test
        // returns.
        posters.emplace_back([&centre, &deleted, id, t] {
            for (int i = 0; i < EVENTS_PER_THREAD; ++i) {
                centre.PostTo(id, CEvent("Event_AITurn", new CCountedData(&deleted, t * EVENTS_PER_THREAD + i)));
            }
        });
    }
    // Deliver while they post; each pass moves at least one event, so the
    // loop is bounded by the number posted plus the passes that flip queues.
    const int total = THREADS * EVENTS_PER_THREAD;
    // A payload is freed after its delivery, so the deletion count serves as the number of events
    // done.
    for (int pass = 0; pass < total * 4 && deleted.load() < total; ++pass) {
        centre.ProcessQueue();
        std::this_thread::yield();
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    // Once all posters are joined nothing new can arrive, so an empty queue is final. This drains
    // whatever the first loop left when it used up its passes.
    for (int pass = 0; pass < total && centre.GetQueuedCount() > 0; ++pass) {
        centre.ProcessQueue();
    }

    EXPECT_EQ(deleted.load(), total);
    // Exactly 2000 slots holding 1 means that each event arrived once, which the deletion count
    // alone would not show.
    EXPECT_EQ(std::count(received.begin(), received.end(), 1), total);
}
