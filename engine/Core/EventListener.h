#pragma once

#include <cstdint>
#include <vector>

class CEvent;

// The listener id of nobody: an event posted to it has no target, and a
// listener carries it until an event centre registers it.
constexpr uint32_t INVALID_LISTENER_ID = 0xFFFFFFFFu;

// A receiver of dispatched events. Its id is the FNV-1 hash of the name it
// was built with, so the objects that post to it can compute the id from the
// name alone; two listeners built with one name share an id.
//
// Threads: the event centre that holds the listener changes its channel list
// under the centre's channel lock; OnEvent runs on the thread that delivers
// (the game thread).
class CEventListener
{
public:
    // A null name is hashed as an empty one.
    explicit CEventListener(const char* name);
    virtual ~CEventListener();

    CEventListener(const CEventListener&) = delete;
    CEventListener& operator=(const CEventListener&) = delete;

    // The listener compares the event's type id with the ids it handles;
    // the centre does no filtering for a targeted event.
    virtual void OnEvent(CEvent& event) = 0;

    // Subscribing twice keeps two entries, as the centre's channel does.
    void AddChannel(uint16_t channel);
    // Removes the first occurrence only; nothing when absent.
    void RemoveChannel(uint16_t channel);

    uint32_t GetNameHash() const { return m_NameHash; }
    // INVALID_LISTENER_ID until registered, then the name hash.
    uint32_t GetListenerID() const { return m_ListenerID; }
    void SetListenerID(uint32_t listenerID) { m_ListenerID = listenerID; }
    const std::vector<uint16_t>& GetChannels() const { return m_Channels; }

protected:
    // The index of typeID within a listener's table of handled type ids,
    // or -1 when the listener does not handle it.
    static int32_t FindHandledIndex(const uint32_t* typeIDs, int32_t count, uint32_t typeID);

private:
    uint32_t m_NameHash;
    uint32_t m_ListenerID = INVALID_LISTENER_ID;
    std::vector<uint16_t> m_Channels;
};
