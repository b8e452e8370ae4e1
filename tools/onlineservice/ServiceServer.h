#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CServiceState;

// Serves a CServiceState on 127.0.0.1 over the line-JSON protocol
// (platform/online/PROTOCOL.md): one session per connection, replies and
// pushed events on the same stream, lines capped at 64 KB. The program and
// the in-process tests of the library and of the game's client use it.
//
// Threads: Start and Stop on one thread; an accepting thread and one
// reading thread per connection, all joined by Stop.
class COnlineServiceServer
{
public:
    // A saved game travels in one line, base64: a few megabytes.
    static constexpr size_t MAX_LINE_BYTES = 16u * 1024u * 1024u;

    explicit COnlineServiceServer(CServiceState& state);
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
        std::mutex sendLock;
        std::thread reader;
    };

    void AcceptLoop();
    // Joins the readers and empties the list; call without m_Lock.
    static void JoinReaders(std::vector<std::shared_ptr<SConnection>>& connections);
    void ReadLoop(std::shared_ptr<SConnection> connection);
    void HandleLine(SConnection& connection, const std::string& line, bool* close);
    void SendTo(uint32_t session, const std::string& line);
    static void SendLine(SConnection& connection, const std::string& line);

    CServiceState& m_State;
    int m_Listener = -1;
    uint16_t m_Port = 0;
    std::thread m_Acceptor;
    std::mutex m_Lock;   // guards m_Connections and m_Stopping
    std::map<uint32_t, std::shared_ptr<SConnection>> m_Connections;
    std::vector<std::shared_ptr<SConnection>> m_Ended;   // threads to join
    bool m_Stopping = false;
};
