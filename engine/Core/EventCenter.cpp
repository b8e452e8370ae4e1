/*
 * Files listeners by name hash, attaches them to channels and carries posted events to them. A
 * post goes into the active queue; a pass picks a queue with SelectDrainQueue, and DeliverFront
 * takes entries out one at a time and hands them to Dispatch, which calls the target or broadcasts
 * to the channels of the type. BeginDelivery and EndDelivery bracket deliveries, so that an
 * unregistration asked for by a listener is recorded first and applied when the outermost delivery
 * ends. Types must be registered before they are attached to channels, and listeners before they
 * subscribe.
 */
#include "engine/Core/EventCenter.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/EventData.h"
#include "engine/Core/EventListener.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace
{
// Program-wide, like the game-in-progress state that sets it.
std::atomic<uint32_t> g_DeliveryLimit{CEventCenter::NO_DELIVERY_LIMIT};

// The pending action that removes a listener.
constexpr uint32_t PENDING_UNREGISTER = 2;

// Channel indices are 16-bit and the top two values mean "all" and "none".
constexpr uint32_t MAX_CHANNELS = CEventCenter::ALL_CHANNELS;
} // namespace

CEventCenter::CEventCenter(uint32_t typeCapacity, uint32_t unusedCount, uint32_t channelCount,
                           uint32_t unusedCount2)
{
    m_Types.reserve(typeCapacity);
    // Keeps real indices below the reserved values: 70000 channels asked become 65534, numbered 0
    // to 65533.
    if (channelCount > MAX_CHANNELS) {
        EchoDebugMessage("WARNING: CEventCenter: %u channels asked, %u made", channelCount, MAX_CHANNELS);
        channelCount = MAX_CHANNELS;
    }
    m_Channels.resize(channelCount);
    for (uint32_t i = 0; i < channelCount; ++i) {
        m_Channels[i].index = uint16_t(i);
    }
}

CEventCenter::~CEventCenter()
{
    {
        CRecursiveLockGuard hold(&m_PendingLock);
        // Removals still waiting are dropped, since every listener is deleted below anyway.
        m_PendingRemovals.clear();
        m_PendingCount.store(0);
    }
    {
        CRecursiveLockGuard hold(&m_TypeLock);
        m_Types.clear();
    }
    std::unordered_map<uint32_t, CEventListener*> listeners;
    std::vector<CEventListener*> displaced;
    {
        CRecursiveLockGuard hold(&m_ListenerLock);
        // Emptying the members first means that a lookup made while the listeners are being
        // deleted finds nothing, and that their destructors run without the lock.
        listeners.swap(m_Listeners);
        displaced.swap(m_Displaced);
    }
    for (CEventListener* listener : displaced) {
        delete listener;   // out of every channel since it was displaced
    }
    for (const auto& [id, listener] : listeners) {
        // A copy, because RemoveFromChannel shortens the listener's own channel list during the
        // loop.
        const std::vector<uint16_t> channels = listener->GetChannels();
        for (uint16_t channel : channels) {
            RemoveFromChannel(channel, listener);
        }
        delete listener;
    }
    {
        CRecursiveLockGuard hold(&m_ChannelLock);
        m_Channels.clear();
    }
    // Undelivered payloads belong to the queue; nobody else would free them.
    CRecursiveLockGuard hold(&m_QueueLock);
    // Done after the listeners are gone, so an event posted by one of their destructors is freed
    // here as well.
    for (std::deque<SQueueEntry>& queue : m_Queues) {
        for (SQueueEntry& entry : queue) {
            delete entry.event.TakePayload();
        }
        queue.clear();
    }
}

void CEventCenter::Post(const CEvent& event)
{
    PostTo(INVALID_LISTENER_ID, event);
}

void CEventCenter::PostTo(uint32_t targetID, const CEvent& event)
{
    CRecursiveLockGuard hold(&m_QueueLock);
    m_Queues[m_ActiveQueue].push_back(SQueueEntry{event, targetID});
}

void CEventCenter::DispatchToListener(uint32_t targetID, CEvent& event)
{
    BeginDelivery();
    CEventListener* listener = targetID == INVALID_LISTENER_ID ? nullptr : FindListener(targetID);
    Dispatch(listener, event);
    EndDelivery();
}

void CEventCenter::Dispatch(CEventListener* listener, CEvent& event)
{
    if (listener != nullptr) {
        // A target that is being removed swallows the event; it does not fall through to the
        // broadcast below.
        if (!IsRemovalPending(*listener)) {
            listener->OnEvent(event);
        }
        return;
    }
    std::vector<uint16_t> channels;
    {
        // Held across the lookup and the copy, so the channel list cannot change between them.
        // FindEventType takes the same lock again, which a recursive lock allows.
        CRecursiveLockGuard hold(&m_TypeLock);
        const SEventTypeRecord* type = FindEventType(event.GetTypeID());
        if (type == nullptr) {
            return;
        }
        channels = type->channels;
    }
    for (uint16_t channel : channels) {
        // Each channel's members are copied when its turn comes: a listener that subscribes to
        // this channel from inside OnEvent misses the current event, but still gets it if it joins
        // a channel later in the list. A member of two of the channels is called twice.
        for (CEventListener* member : GetChannelListeners(channel)) {
            // Asked before every call, since a member called earlier in this loop may have
            // unregistered this one.
            if (member != nullptr && !IsRemovalPending(*member)) {
                member->OnEvent(event);
            }
        }
    }
}

void CEventCenter::RegisterEventType(uint32_t typeID)
{
    auto record = std::make_unique<SEventTypeRecord>();
    record->typeID = typeID;
    CRecursiveLockGuard hold(&m_TypeLock);
    m_Types.push_back(std::move(record));
}

const SEventTypeRecord* CEventCenter::FindEventType(uint32_t typeID) const
{
    CRecursiveLockGuard hold(&m_TypeLock);
    for (const std::unique_ptr<SEventTypeRecord>& record : m_Types) {
        if (record->typeID == typeID) {
            return record.get();
        }
    }
    return nullptr;
}

int CEventCenter::AddTypeToChannel(uint32_t typeID, uint16_t channel)
{
    // The channel list is fixed at construction, so the count needs no lock.
    if (channel >= m_Channels.size()) {
        EchoDebugMessage("ERROR: CEventCenter: type %08X not attached, channel %u of %u does not exist",
                         typeID, uint32_t(channel), uint32_t(m_Channels.size()));
        return 0;
    }
    CRecursiveLockGuard hold(&m_TypeLock);
    for (std::unique_ptr<SEventTypeRecord>& record : m_Types) {
        if (record->typeID == typeID) {
            // Not checked for duplicates: a channel attached twice gets each event of the type
            // twice.
            record->channels.push_back(channel);
            return 1;
        }
    }
    return 0;
}

uint32_t CEventCenter::RegisterListener(CEventListener* listener)
{
    if (listener == nullptr) {
        return INVALID_LISTENER_ID;
    }
    const uint32_t listenerID = listener->GetNameHash();
    listener->SetListenerID(listenerID);
    CEventListener* displaced = nullptr;
    {
        CRecursiveLockGuard hold(&m_ListenerLock);
        // Creates a null slot for a new id, so null means nobody was filed. The same listener
        // registered again displaces nothing.
        CEventListener*& slot = m_Listeners[listenerID];
        if (slot != nullptr && slot != listener) {
            EchoDebugMessage("WARNING: CEventCenter: listener %08X registered twice, the later one is kept",
                             listenerID);
            displaced = slot;
            m_Displaced.push_back(displaced);
        }
        // A displaced listener registered again is filed, no longer set aside.
        m_Displaced.erase(std::remove(m_Displaced.begin(), m_Displaced.end(), listener), m_Displaced.end());
        slot = listener;
    }
    // Runs after the listener lock is released, so the channel lock is not taken inside it. The
    // newcomer does not inherit these channels and has to subscribe itself.
    if (displaced != nullptr) {
        std::vector<uint16_t> channels;
        {
            CRecursiveLockGuard hold(&m_ChannelLock);
            channels = displaced->GetChannels();
        }
        for (uint16_t channel : channels) {
            RemoveFromChannel(channel, displaced);
        }
    }
    return listenerID;
}

CEventListener* CEventCenter::FindListener(uint32_t listenerID) const
{
    CRecursiveLockGuard hold(&m_ListenerLock);
    const auto found = m_Listeners.find(listenerID);
    return found != m_Listeners.end() ? found->second : nullptr;
}

int CEventCenter::Subscribe(uint16_t channel, uint32_t listenerID)
{
    CEventListener* listener = FindListener(listenerID);
    if (listener == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(&m_ChannelLock);
    // Tested before the range check, which would reject this value because no channel has that
    // index.
    if (channel == ALL_CHANNELS) {
        for (SChannel& each : m_Channels) {
            listener->AddChannel(each.index);
            each.listeners.push_back(listener);
        }
        return 1;
    }
    if (channel >= m_Channels.size()) {
        EchoDebugMessage("ERROR: CEventCenter: listener %08X not subscribed, channel %u of %u does not exist",
                         listenerID, uint32_t(channel), uint32_t(m_Channels.size()));
        return 0;
    }
    // Both sides record the subscription. Removal walks the listener's own list to find its
    // channels, so an entry made only in the channel would outlive the listener.
    listener->AddChannel(channel);
    m_Channels[channel].listeners.push_back(listener);
    return 1;
}

void CEventCenter::UnregisterListener(uint32_t listenerID)
{
    if (m_Dispatching.load() > 0) {
        // Looked up before the pending lock is taken, so the two locks are not nested. The address
        // tells this listener from a later one under the same id.
        const CEventListener* filed = FindListener(listenerID);
        CRecursiveLockGuard hold(&m_PendingLock);
        m_PendingRemovals.push_back(SPendingRemoval{listenerID, PENDING_UNREGISTER, filed});
        m_PendingCount.store(uint32_t(m_PendingRemovals.size()));
        return;
    }
    CEventListener* listener = FindListener(listenerID);
    if (listener != nullptr) {
        std::vector<uint16_t> channels;
        {
            CRecursiveLockGuard hold(&m_ChannelLock);
            channels = listener->GetChannels();
        }
        // Each call removes one entry on both sides. A listener subscribed twice to channel 3 has
        // 3 twice in the copy, so both entries go.
        for (uint16_t channel : channels) {
            RemoveFromChannel(channel, listener);
        }
    }
    CEventListener* removed = nullptr;
    {
        CRecursiveLockGuard hold(&m_ListenerLock);
        const auto found = m_Listeners.find(listenerID);
        if (found == m_Listeners.end()) {
            return;
        }
        removed = found->second;
        m_Listeners.erase(found);
    }
    // The listener is out of the map by now and no lock is held while its destructor runs.
    delete removed;
}

void CEventCenter::RemoveFromChannel(uint16_t channel, CEventListener* listener)
{
    if (listener == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(&m_ChannelLock);
    if (channel >= m_Channels.size()) {
        return;
    }
    // By address, not by id: a listener displaced by another of the same
    // name may still sit in the channel, and removing its entry instead
    // would leave the deleted listener behind.
    std::vector<CEventListener*>& members = m_Channels[channel].listeners;
    const auto found = std::find(members.begin(), members.end(), listener);
    if (found == members.end()) {
        return;
    }
    members.erase(found);
    listener->RemoveChannel(channel);
}

uint8_t CEventCenter::SelectDrainQueue()
{
    // Posts from other threads read the active index under this lock, so
    // none can land in the queue that is about to be drained.
    CRecursiveLockGuard hold(&m_QueueLock);
    // Example: at first posts go to queue 0, so a pass drains 0 and posts move to 1. If it stops
    // early, the next pass gets 1 ^ 1 = 0 again; once 0 is empty, queue 1 is drained and posts
    // return to 0. Older events therefore go before newer ones.
    if (m_Drained) {
        const uint8_t drainQueue = m_ActiveQueue;
        m_ActiveQueue ^= 1;
        return drainQueue;
    }
    // The last pass stopped at its bound: finish that queue before starting
    // the one that collected posts meanwhile.
    return uint8_t(m_ActiveQueue ^ 1);
}

int CEventCenter::DeliverFront(uint8_t drainQueue)
{
    std::optional<SQueueEntry> entry;
    {
        CRecursiveLockGuard hold(&m_QueueLock);
        std::deque<SQueueEntry>& queue = m_Queues[drainQueue];
        if (queue.empty()) {
            return 0;
        }
        // Popping the entry destroys its event but not the payload, which the local entry still
        // points to.
        entry.emplace(std::move(queue.front()));
        queue.pop_front();
    }
    CEventListener* listener = entry->targetID == INVALID_LISTENER_ID ? nullptr : FindListener(entry->targetID);
    Dispatch(listener, entry->event);
    // Null when a listener took the payload, and deleting null does nothing. An event that nobody
    // heard has its payload freed here too.
    delete entry->event.TakePayload();
    return 1;
}

void CEventCenter::ProcessQueue()
{
    BeginDelivery();
    const uint8_t drainQueue = SelectDrainQueue();
    uint32_t handled = 0;
    while (DeliverFront(drainQueue) != 0) {
        ++handled;
        // Read after every event: a listener may switch the limit on when it
        // creates the world, and the rest of this pass must obey it.
        if (handled >= GetDeliveryLimit()) {
            break;
        }
    }
    {
        CRecursiveLockGuard hold(&m_QueueLock);
        // Asks the queue itself, not why the loop ended: a pass that reaches its limit on the last
        // entry has still drained it.
        m_Drained = m_Queues[drainQueue].empty();
    }
    EndDelivery();
}

void CEventCenter::ProcessQueueFor(uint32_t budgetMicroseconds)
{
    const int64_t frequency = platform::GetPerformanceFrequency();
    // Multiplied before dividing to keep the fraction: 2000 microseconds at 10,000,000 ticks a
    // second give 20000 ticks. Without a usable frequency the budget is 0, which ends the pass
    // after one event.
    const int64_t budgetTicks = frequency > 0 ? int64_t(budgetMicroseconds) * frequency / 1000000 : 0;
    const int64_t start = platform::GetPerformanceCounter();
    BeginDelivery();
    bool overBudget = false;
    while (!overBudget) {
        const uint8_t drainQueue = SelectDrainQueue();
        uint32_t handled = 0;
        while (DeliverFront(drainQueue) != 0) {
            ++handled;
            if (platform::GetPerformanceCounter() - start >= budgetTicks) {
                overBudget = true;
                break;
            }
        }
        {
            CRecursiveLockGuard hold(&m_QueueLock);
            // Updated every round, also when time ran out, so the next pass of either kind resumes
            // the right queue.
            m_Drained = m_Queues[drainQueue].empty();
        }
        // The queue that collected posts during this round goes next, in
        // the same pass; a round that found nothing ends it.
        if (handled == 0) {
            break;
        }
    }
    EndDelivery();
}

size_t CEventCenter::GetQueuedCount() const
{
    CRecursiveLockGuard hold(&m_QueueLock);
    // An event being delivered has already left its queue and is not counted.
    return m_Queues[0].size() + m_Queues[1].size();
}

void CEventCenter::SetDeliveryLimit(uint32_t maxEventsPerPass)
{
    g_DeliveryLimit.store(maxEventsPerPass);
}

uint32_t CEventCenter::GetDeliveryLimit()
{
    return g_DeliveryLimit.load();
}

void CEventCenter::BeginDelivery()
{
    m_Dispatching.fetch_add(1);
}

void CEventCenter::EndDelivery()
{
    // fetch_sub returns the depth before the decrement, so 1 marks the outermost delivery. The
    // depth is then 0, which lets UnregisterListener delete at once instead of queueing the
    // request again.
    if (m_Dispatching.fetch_sub(1) == 1) {
        ApplyPendingRemovals();
    }
}

void CEventCenter::ApplyPendingRemovals()
{
    std::vector<SPendingRemoval> removals;
    {
        CRecursiveLockGuard hold(&m_PendingLock);
        removals.swap(m_PendingRemovals);
        m_PendingCount.store(0);
    }
    // In the order they were asked for; the listeners' destructors run
    // without the pending lock held.
    for (const SPendingRemoval& removal : removals) {
        // If B was registered under A's id after A's removal was asked for, the lookup gives B,
        // not A, and the request is skipped; A already sits among the displaced. A second request
        // for the same listener finds the id empty and is skipped too.
        if (removal.action == PENDING_UNREGISTER && FindListener(removal.listenerID) == removal.listener) {
            UnregisterListener(removal.listenerID);
        }
    }
}

bool CEventCenter::IsRemovalPending(const CEventListener& listener) const
{
    // Spares the lock in the usual case of no waiting removal, as this runs before each listener
    // call.
    if (m_PendingCount.load() == 0) {
        return false;
    }
    CRecursiveLockGuard hold(&m_PendingLock);
    for (const SPendingRemoval& removal : m_PendingRemovals) {
        if (removal.action == PENDING_UNREGISTER && removal.listener == &listener) {
            return true;
        }
    }
    return false;
}

std::vector<CEventListener*> CEventCenter::GetChannelListeners(uint16_t channel) const
{
    CRecursiveLockGuard hold(&m_ChannelLock);
    if (channel >= m_Channels.size()) {
        return {};
    }
    return m_Channels[channel].listeners;
}
