#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <json/value.h>

class CServiceOutbox;
class CServiceState;

// What one client may cost the service; the program's options set them. A
// connection that passes one gets a refusal (ok 0, code 1), is closed and
// the service says so in a "WARNING: " line. Before Hello a client has shown
// nothing, so it gets little; after Hello (the key) lines may be long, as a
// crash upload comes before any log-in; once logged in it is trusted for
// the rest of the connection.
struct SServiceLimits
{
    size_t maxHelloLineBytes = 4096;                  // a line before Hello, "\n" included
    size_t maxLineBytes = 16u * 1024u * 1024u;        // after Hello: a saved game travels in one line
    uint32_t maxDepth = 32;                           // arrays and objects inside one another
    uint32_t maxValues = 4096;                        // of one line: its brackets and commas outside texts
    uint32_t maxCallsBeforeLogin = 64;                // lines before a log-in, Hello included
    uint32_t helloSeconds = 10;                       // from the connection to a Hello taken
    uint32_t maxConnections = 256;                    // at once
    uint32_t maxUnauthenticated = 32;                 // connections at once that have not logged in; at the
                                                      // bound the longest waiting since its Hello is closed
    size_t outboxBytes = 32u * 1024u * 1024u;         // lines waiting for one client; at least one line
    uint32_t sendSeconds = 30;                        // a client that does not take the lines queued for it
                                                      // at once within this long is dropped
};

// Serves a CServiceState on 127.0.0.1 over the line-JSON protocol
// (platform/online/PROTOCOL.md): one session per connection, replies and
// pushed events on the same stream, each connection's outgoing lines in an
// outbox of its own (CServiceOutbox), so no client stalls another. The
// program and the in-process tests of the library and of the game's client
// use it.
//
// Threads: Start and Stop on one thread; an accepting thread, and per
// connection a reading thread and its outbox's writing thread, all joined
// by Stop. m_Lock guards m_Connections, m_Ended, m_Stopping and each
// connection's loggedIn, greeted and closing; a connection's other fields
// belong to its reader. Lock order: m_Lock, then an outbox's.
class COnlineServiceServer
{
public:
    explicit COnlineServiceServer(CServiceState& state, const SServiceLimits& limits = SServiceLimits());
    ~COnlineServiceServer();

    // Port 0 takes any free port. False with an "ERROR: " line when the
    // port cannot be bound.
    bool Start(uint16_t port);
    void Stop();
    uint16_t GetPort() const { return m_Port; }

private:
    struct SConnection
    {
        int socket = -1;
        uint32_t session = 0;
        bool loggedIn = false;                        // under m_Lock
        bool greeted = false;                         // under m_Lock: its Hello was taken
        bool closing = false;                         // under m_Lock: closed to make room, no longer counted
        uint32_t callsBeforeLogin = 0;
        std::chrono::steady_clock::time_point helloDeadline;
        std::unique_ptr<CServiceOutbox> outbox;       // owns the socket
        std::thread reader;
    };

    void AcceptLoop();
    // Why a new connection is turned away (too many at once), or empty.
    // At the bound of connections not logged in, the one that said Hello
    // longest ago is closed to make room rather than the newcomer turned
    // away: a key holder's idle connections cannot lock every user out,
    // and one that has not greeted lapses by itself. Under m_Lock.
    std::string AdmitNewConnection();
    // Joins the readers and empties the list; call without m_Lock.
    static void JoinReaders(std::vector<std::shared_ptr<SConnection>>& connections);
    void ReadLoop(std::shared_ptr<SConnection> connection);
    // False when the connection must close (the refusal is queued).
    bool WaitForBytes(SConnection& connection);
    size_t LineLimit(const SConnection& connection) const;
    void HandleLine(SConnection& connection, const std::string& line, bool* close);
    // Parses a request within the depth and value limits; else the reason.
    bool ParseRequest(const std::string& line, Json::Value* request, std::string* problem) const;
    // Queues {"ok":0,"code":1} with the reason and says it in a "WARNING: " line.
    void Refuse(SConnection& connection, uint32_t id, const std::string& reason);
    void SendTo(uint32_t session, const std::string& line);

    CServiceState& m_State;
    const SServiceLimits m_Limits;
    int m_Listener = -1;
    uint16_t m_Port = 0;
    std::thread m_Acceptor;
    std::mutex m_Lock;
    // Held over a state change and the queuing of every line it causes, so
    // each client hears events in the order the state took them: without
    // it a line sent by one client could overtake an earlier one from
    // another on its way into a third client's outbox. Taken before m_Lock.
    std::mutex m_OrderLock;
    std::map<uint32_t, std::shared_ptr<SConnection>> m_Connections;
    std::vector<std::shared_ptr<SConnection>> m_Ended;   // readers that ended, to join
    bool m_Stopping = false;
};
