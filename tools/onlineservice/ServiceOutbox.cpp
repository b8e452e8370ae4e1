#include "tools/onlineservice/ServiceOutbox.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

CServiceOutbox::CServiceOutbox(int socket, uint32_t session, size_t maxBytes, uint32_t sendSeconds)
    : m_Socket(socket), m_Session(session), m_MaxBytes(maxBytes), m_SendSeconds(sendSeconds)
{
    // A reply and the event after it go at once, not after the client's
    // delayed acknowledgement of the first; batches are joined by MSG_MORE.
    const int noDelay = 1;
    setsockopt(m_Socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    m_Writer = std::thread([this] { WriteLoop(); });
}

CServiceOutbox::~CServiceOutbox()
{
    Shut();
    Close();
}

void CServiceOutbox::Push(std::string line)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_Shut) {
        return;
    }
    const size_t waiting = m_QueuedBytes + m_SendingBytes;
    if (line.size() > m_MaxBytes - waiting) {
        std::fprintf(stderr,
                     "WARNING: onlineservice: session %u does not read: %zu bytes wait for it and %zu more would "
                     "pass the bound of %zu; dropping it\n",
                     m_Session, waiting, line.size(), m_MaxBytes);
        ShutLocked();
        return;
    }
    m_QueuedBytes += line.size();
    m_Lines.push_back(std::move(line));
    m_Wake.notify_one();
}

void CServiceOutbox::Shut()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    ShutLocked();
}

void CServiceOutbox::EndReading()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (!m_Shut && !m_Closed) {
        shutdown(m_Socket, SHUT_RD);
    }
}

void CServiceOutbox::Close()
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Finishing = true;
        m_Wake.notify_one();
    }
    if (m_Writer.joinable()) {
        m_Writer.join();
    }
    bool drain = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        drain = m_EndedWhole && !m_Closed;
    }
    // Outside the lock: a Push or Shut of another thread meanwhile does not
    // wait on it (the descriptor stays open until the close below).
    if (drain) {
        DrainBeforeClose();
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    if (!m_Closed) {
        close(m_Socket);
        m_Closed = true;
    }
}

void CServiceOutbox::DrainBeforeClose() const
{
    // Closing a socket with unread bytes resets the connection, and a reset
    // makes the client's system drop what it has received and not yet read:
    // the last answers, a refusal among them. What the client still sends
    // is read and thrown away first, for a short, bounded while.
    constexpr int DRAIN_MS = 500;
    constexpr size_t DRAIN_BYTES = 1u << 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DRAIN_MS);
    char buffer[16384];
    size_t drained = 0;
    while (drained < DRAIN_BYTES) {
        const int64_t leftMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (leftMs <= 0) {
            return;
        }
        pollfd waiting{m_Socket, POLLIN, 0};
        const int ready = poll(&waiting, 1, int(leftMs));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return;
        }
        const ssize_t count = recv(m_Socket, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            continue;
        }
        if (count <= 0) {
            return;   // the client's end of the stream, or it is gone
        }
        drained += size_t(count);
    }
}

void CServiceOutbox::ShutLocked()
{
    if (!m_Shut && !m_Closed) {
        // Wakes a send blocked on this socket and the reader's recv.
        shutdown(m_Socket, SHUT_RDWR);
    }
    m_Shut = true;
    m_Lines.clear();
    m_QueuedBytes = 0;
    m_Wake.notify_one();
}

void CServiceOutbox::WriteLoop()
{
    std::unique_lock<std::mutex> hold(m_Lock);
    for (;;) {
        m_Wake.wait(hold, [this] { return !m_Lines.empty() || m_Finishing || m_Shut; });
        if (m_Shut) {
            return;
        }
        if (m_Lines.empty()) {
            // Finishing, and everything went: the end of the stream (FIN),
            // the reading side left for Close to drain.
            if (!m_Shut && !m_Closed) {
                shutdown(m_Socket, SHUT_WR);
                m_EndedWhole = true;
            }
            m_Shut = true;
            return;
        }
        std::deque<std::string> batch;
        batch.swap(m_Lines);
        m_SendingBytes = m_QueuedBytes;
        m_QueuedBytes = 0;
        hold.unlock();
        // The whole batch within the limit: a client that reads nothing, or
        // a byte now and then, cannot keep this thread, the bytes it holds
        // or the connection's end waiting for ever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_SendSeconds);
        int error = 0;
        for (size_t index = 0; index < batch.size() && error == 0; ++index) {
            error = SendAll(batch[index], index + 1 < batch.size(), deadline);
        }
        hold.lock();
        m_SendingBytes = 0;
        if (error != 0) {
            if (!m_Shut && (error == EAGAIN || error == EWOULDBLOCK)) {
                std::fprintf(stderr,
                             "WARNING: onlineservice: session %u did not take its lines within %u s; dropping it\n",
                             m_Session, m_SendSeconds);
            }
            ShutLocked();   // a client gone (or shut down meanwhile) is dropped quietly
            return;
        }
    }
}

int CServiceOutbox::SendAll(const std::string& line, bool more, std::chrono::steady_clock::time_point deadline) const
{
    size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t count = send(m_Socket, line.data() + sent, line.size() - sent,
                                   MSG_NOSIGNAL | MSG_DONTWAIT | (more ? MSG_MORE : 0));
        if (count > 0) {
            sent += size_t(count);
            continue;
        }
        if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return count < 0 ? errno : EPIPE;
        }
        // Full: wait until the socket takes more, the deadline or Shut.
        const int64_t leftMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (leftMs <= 0) {
            return EAGAIN;
        }
        pollfd writable{m_Socket, POLLOUT, 0};
        if (poll(&writable, 1, int(std::min<int64_t>(leftMs, INT_MAX))) < 0 && errno != EINTR) {
            return errno;
        }
    }
    return 0;
}
