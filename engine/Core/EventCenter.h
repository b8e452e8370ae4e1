#pragma once

#include "engine/Core/Event.h"
#include "engine/Core/RecursiveLock.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

class CEventListener;

// An event type known to a centre and the channels it is broadcast on.
struct SEventTypeRecord
{
    uint32_t typeID;
    std::vector<uint16_t> channels;
};

// The dispatcher of game actions. It owns the listeners registered with it
// (unregistering deletes them), keeps numbered channels of listeners to which
// event types can be attached, and queues posted events in two alternating
// queues that ProcessQueue delivers at each tick of the shell, so that every
// queued event is applied on the game thread. An event with a target reaches
// that listener only; one without (or whose target is unknown) is broadcast to
// the channels of its type.
//
// Threads: Post and PostTo from any thread. Everything else on the game
// thread; the listener, channel, type and pending-removal lists have locks of
// their own all the same. Posts and the flip of the queues share m_QueueLock,
// so a post never lands in the queue being drained; each entry is taken out
// under that lock and delivered after it is released, so a listener may post
// from inside OnEvent. No lock is held while a listener is called.
// Lock order: every lock is taken alone, except that UnregisterListener takes
// the channel lock and then, after releasing it, the listener lock.
class CEventCenter
{
public:
    // The broadcast channel value that Subscribe takes as "every channel".
    static constexpr uint16_t ALL_CHANNELS = 0xFFFE;
    // Delivery limits: while a game is in progress at most this many queued
    // events a tick, so a long queue is spread over several frames.
    static constexpr uint32_t EVENTS_PER_TICK_IN_GAME = 10;
    static constexpr uint32_t NO_DELIVERY_LIMIT = 0xFFFFFFFFu;

    // Room for typeCapacity event types; channelCount channels numbered from
    // 0. The second and fourth counts are kept for the callers' sake only.
    CEventCenter(uint32_t typeCapacity, uint32_t unusedCount, uint32_t channelCount, uint32_t unusedCount2);
    // Deletes every listener still held and the payloads of events that were
    // never delivered.
    virtual ~CEventCenter();

    CEventCenter(const CEventCenter&) = delete;
    CEventCenter& operator=(const CEventCenter&) = delete;

    // PostTo with no target.
    virtual void Post(const CEvent& event);
    // Queues a copy of the event for the next pass. The caller keeps its own
    // CEvent, but the payload now belongs to the queue.
    virtual void PostTo(uint32_t targetID, const CEvent& event);
    // Delivers at once, without queueing; the payload stays the caller's.
    // Game thread only.
    virtual void DispatchToListener(uint32_t targetID, CEvent& event);
    // To the listener when there is one, else to the channels of the event's
    // type. Game thread only.
    virtual void Dispatch(CEventListener* listener, CEvent& event);

    // No check for duplicates: a type registered twice has two records, of
    // which the first is found.
    void RegisterEventType(uint32_t typeID);
    // Null when unknown. The record lives as long as the centre; its channel
    // list changes only through AddTypeToChannel.
    const SEventTypeRecord* FindEventType(uint32_t typeID) const;
    // 0 when the type is unknown or the channel does not exist, else 1.
    int AddTypeToChannel(uint32_t typeID, uint16_t channel);

    // Takes ownership and returns the listener's id (its name hash), or
    // INVALID_LISTENER_ID for null. A listener already held under that id is
    // displaced: it leaves its channels (its owner may be gone before the next
    // broadcast) and is freed with the centre, never earlier, since its owner
    // may still hold its address. Owners unregister only the listener the
    // centre still files under their id.
    uint32_t RegisterListener(CEventListener* listener);
    // Borrowed: valid until the listener is unregistered.
    CEventListener* FindListener(uint32_t listenerID) const;
    // channel is ALL_CHANNELS or below the channel count. 1 when subscribed;
    // 0 when the id has no listener or the channel does not exist.
    // Subscribing twice makes the listener receive each broadcast twice.
    int Subscribe(uint16_t channel, uint32_t listenerID);
    // Deletes the listener. Requested while events are being delivered, the
    // removal waits for the end of the delivery, so no listener is deleted
    // while an event may still reach it.
    void UnregisterListener(uint32_t listenerID);
    // Removes the first entry of the listener's id from the channel.
    void RemoveFromChannel(uint16_t channel, CEventListener* listener);

    // The per-tick delivery, at most GetDeliveryLimit() events. The queue
    // that collects posts is switched only when the previous pass emptied the
    // queue it drained; until then that queue is finished first. Removals
    // asked for during the pass run at its end. Game thread only.
    void ProcessQueue();
    // A pass bounded by time in place of a count: delivers the queued events,
    // and those posted meanwhile, until none is left or budgetMicroseconds
    // have gone (checked after each event, so at least one moves and the
    // pass runs over by one event at most). Same order as ProcessQueue, and
    // removals again wait for the end of the pass. For games whose frames
    // may differ from run to run: it delivers a turn's worth of events in a
    // few frames where ProcessQueue would spread them over many. Game thread
    // only.
    void ProcessQueueFor(uint32_t budgetMicroseconds);

    // Queued and not yet delivered, both queues together.
    size_t GetQueuedCount() const;

    // The program-wide limit of events delivered per pass; NO_DELIVERY_LIMIT
    // at start. The game switches it to EVENTS_PER_TICK_IN_GAME once a world
    // exists. 0 is taken as 1, so the queue always moves.
    static void SetDeliveryLimit(uint32_t maxEventsPerPass);
    static uint32_t GetDeliveryLimit();

private:
    struct SChannel
    {
        uint16_t index;
        std::vector<CEventListener*> listeners;   // borrowed from m_Listeners
    };
    struct SQueueEntry
    {
        CEvent event;
        uint32_t targetID;
    };
    struct SPendingRemoval
    {
        uint32_t listenerID;
        uint32_t action;
        // The listener filed under the id when its removal was asked for: a
        // listener registered under the same id later in the delivery is
        // neither skipped nor removed in its place.
        const CEventListener* listener;
    };

    // Picks the queue to drain (the unfinished one, else the one that
    // collected posts, switching the posts to the other). Under m_QueueLock.
    uint8_t SelectDrainQueue();
    // Takes the front entry of the queue and delivers it; 0 when it was empty.
    int DeliverFront(uint8_t drainQueue);
    // Counts nested deliveries; removals wait until the outermost one ends.
    void BeginDelivery();
    void EndDelivery();
    void ApplyPendingRemovals();
    // Whether the listener was unregistered during this delivery: it still
    // exists until the delivery ends, but what it listened for (a unit or a
    // city) may already be gone, so it is handed no further events.
    bool IsRemovalPending(const CEventListener& listener) const;
    // Copies under the lock, so the listeners are called without it.
    std::vector<CEventListener*> GetChannelListeners(uint16_t channel) const;

    std::atomic<uint32_t> m_Dispatching{0};   // nesting depth, game thread

    mutable CRecursiveLock m_PendingLock;
    std::vector<SPendingRemoval> m_PendingRemovals;
    std::atomic<uint32_t> m_PendingCount{0};   // m_PendingRemovals.size(), read without the lock

    mutable CRecursiveLock m_TypeLock;
    std::vector<std::unique_ptr<SEventTypeRecord>> m_Types;   // stable addresses for FindEventType

    mutable CRecursiveLock m_ChannelLock;
    std::vector<SChannel> m_Channels;   // m_Channels[i].index == i

    mutable CRecursiveLock m_ListenerLock;
    std::unordered_map<uint32_t, CEventListener*> m_Listeners;   // owned
    std::vector<CEventListener*> m_Displaced;                     // owned; hear nothing

    mutable CRecursiveLock m_QueueLock;
    uint8_t m_ActiveQueue = 0;   // the queue posts go to
    std::deque<SQueueEntry> m_Queues[2];
    bool m_Drained = true;       // the last pass emptied its queue; game thread
};
