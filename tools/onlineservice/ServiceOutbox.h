#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// The lines one connection of the online service still has to send (replies
// and pushed events), bounded in bytes, and the thread that writes them.
// Only this thread ever waits on the socket, so a client that stops reading
// stalls no other: when its lines would pass the bound, or the lines the
// writer took at once are not all taken within the send time limit, it is
// dropped with a "WARNING: " line.
// Dropping shuts the socket down, which also ends the connection's reader
// (and with it the session).
//
// Owns the descriptor from construction and closes it in Close, once the
// connection's reader no longer uses it.
//
// Threads: Push and Shut from any thread; Close on the connection's reader,
// once. m_Lock guards every member but m_Writer.
class CServiceOutbox
{
public:
    // session names the connection in warnings.
    CServiceOutbox(int socket, uint32_t session, size_t maxBytes, uint32_t sendSeconds);
    ~CServiceOutbox();

    CServiceOutbox(const CServiceOutbox&) = delete;
    CServiceOutbox& operator=(const CServiceOutbox&) = delete;

    // One whole line, "\n" included. Ignored once the socket is shut down.
    void Push(std::string line);
    // Shuts the socket down at once; queued lines are not sent (the
    // service stops).
    void Shut();
    // Shuts down only the reading side: the connection's reader wakes and
    // ends the connection, and what is queued still goes out in Close.
    void EndReading();
    // Sends what is queued, shuts the socket down, waits for the writer and
    // closes the descriptor. The wait ends within twice the send time limit
    // (the lines being sent, then the rest) and half a second's drain.
    void Close();

private:
    void WriteLoop();
    void ShutLocked();
    // Reads and drops what the client still sends, for at most half a
    // second and a megabyte, so that the close does not reset the
    // connection under the last lines sent.
    void DrainBeforeClose() const;
    // 0 when the whole line went by the deadline; else the errno of the
    // failed send (EAGAIN: the deadline passed).
    int SendAll(const std::string& line, bool more, std::chrono::steady_clock::time_point deadline) const;

    mutable std::mutex m_Lock;
    std::condition_variable m_Wake;
    const int m_Socket;
    const uint32_t m_Session;
    const size_t m_MaxBytes;
    const uint32_t m_SendSeconds;
    std::deque<std::string> m_Lines;
    size_t m_QueuedBytes = 0;      // of m_Lines
    size_t m_SendingBytes = 0;     // of the lines the writer has taken and not sent so far
    bool m_Finishing = false;      // Close called: the writer ends once the queue is empty
    bool m_Shut = false;           // the socket is shut down: nothing more is sent
    bool m_Closed = false;         // the descriptor is closed
    bool m_EndedWhole = false;     // every line went and the sending side was shut down
    std::thread m_Writer;          // last: started once the rest is set
};
