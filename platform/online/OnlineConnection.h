#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <json/value.h>

// One line-JSON connection to the local online service (PROTOCOL.md): a
// blocking request/reply for the calls, a reader thread that takes every
// line, and an event thread that hands pushed events to a handler in order.
// The handler runs apart from the reader so that it may itself make calls
// (their replies still arrive). Only services on this machine are reached.
// Internal to platform/online.
//
// Threads: Request from any thread but the reader (each waits for its own
// reply); the handler runs on the event thread; Open and Close from one
// thread at a time (the session serialises them), Close joins both threads;
// a callback still running after HANDLER_WAIT_MS (blocked on a lock the
// closing thread holds) is left to end by itself, its thread detached.
// Locks: m_SendLock before m_Lock.
class COnlineConnection
{
public:
    // A saved game travels in one line, base64: a few megabytes.
    static constexpr size_t MAX_LINE_BYTES = 16u * 1024u * 1024u;
    static constexpr uint32_t REPLY_WAIT_MS = 5000;
    // How long Close waits for a callback that is still running.
    static constexpr uint32_t HANDLER_WAIT_MS = 2000;

    using EventHandler = std::function<void(const Json::Value& event)>;

    ~COnlineConnection();

    // "host:port" of this machine; false (with an "ERROR: " line) when the
    // address does not parse, is not a loopback address or nothing listens.
    bool Open(const std::string& address, EventHandler onEvent);
    void Close();
    bool IsOpen() const;
    bool IsEventThread() const;

    // Sends the request with a fresh id and waits for its reply. False when
    // the connection is closed, the line would be too long, or no reply came
    // in time; *reply is then left empty.
    bool Request(Json::Value request, Json::Value* reply);

private:
    void ReadLoop();
    void EventLoop(uint32_t generation);
    void HandleLine(const std::string& line);
    bool SendLine(const std::string& line);

    mutable std::mutex m_Lock;
    std::condition_variable m_ReplyArrived;
    std::set<uint32_t> m_Waiting;                // ids of requests still waiting
    std::map<uint32_t, Json::Value> m_Replies;   // only for waiting ids
    uint32_t m_NextId = 1;
    int m_Socket = -1;
    bool m_Closing = false;                      // no further request is sent
    bool m_Stopping = false;                     // Close runs: queued events are dropped
    bool m_ReaderDone = false;                   // no event follows the queued ones
    std::mutex m_SendLock;
    std::thread m_Reader;
    std::thread m_EventThread;
    std::condition_variable m_EventArrived;
    std::condition_variable m_HandlerDone;
    std::deque<Json::Value> m_Events;
    uint32_t m_Generation = 0;                   // of the event thread that may take events
    bool m_InHandler = false;
    EventHandler m_OnEvent;
};
