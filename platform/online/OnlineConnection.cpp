#include "platform/online/OnlineConnection.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Splits "host:port"; the port must be 1..65535.
bool SplitAddress(const std::string& address, std::string* host, std::string* port)
{
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == address.size())
        return false;
    *host = address.substr(0, colon);
    *port = address.substr(colon + 1);
    if (port->size() > 5 || port->find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(*port);
    return value > 0 && value <= 65535;
}

int ConnectTo(const std::string& host, const std::string& port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
        return -1;
    int sock = -1;
    for (addrinfo* entry = found; entry && sock < 0; entry = entry->ai_next)
    {
        sock = socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC, entry->ai_protocol);
        if (sock >= 0 && connect(sock, entry->ai_addr, entry->ai_addrlen) != 0)
        {
            close(sock);
            sock = -1;
        }
    }
    freeaddrinfo(found);
    return sock;
}

std::string ToLine(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value) + "\n";
}
} // namespace

COnlineConnection::~COnlineConnection()
{
    Close();
}

bool COnlineConnection::Open(const std::string& address, EventHandler onEvent)
{
    Close();
    if (m_EventThread.joinable())
    {
        std::fprintf(stderr, "ERROR: online connection cannot be reopened from its own event handler\n");
        return false;
    }
    std::string host;
    std::string port;
    if (!SplitAddress(address, &host, &port))
    {
        std::fprintf(stderr, "ERROR: online service address \"%s\" is not host:port\n", address.c_str());
        return false;
    }
    const int sock = ConnectTo(host, port);
    if (sock < 0)
    {
        std::fprintf(stderr, "ERROR: online service at %s does not answer\n", address.c_str());
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Socket = sock;
        m_Closing = false;
        m_ReaderDone = false;
        m_Stopping = false;
        m_Events.clear();
        m_OnEvent = std::move(onEvent);
    }
    m_Reader = std::thread([this] { ReadLoop(); });
    m_EventThread = std::thread([this] { EventLoop(); });
    return true;
}

void COnlineConnection::Close()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Closing = true;
        m_Stopping = true;
        if (m_Socket >= 0)
            shutdown(m_Socket, SHUT_RDWR);   // wakes the reader's recv
    }
    m_ReplyArrived.notify_all();
    m_EventArrived.notify_all();
    if (m_Reader.joinable())
        m_Reader.join();
    if (m_EventThread.joinable() && m_EventThread.get_id() == std::this_thread::get_id())
    {
        // An event handler closing the library: the thread cannot join
        // itself; it ends once the handler returns, and the next Open or
        // the destructor joins it.
        std::fprintf(stderr, "WARNING: online connection closed from its own event handler; joined later\n");
    }
    else if (m_EventThread.joinable())
    {
        m_EventThread.join();
    }
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_Socket >= 0)
        close(m_Socket);
    m_Socket = -1;
    m_Replies.clear();
    m_Events.clear();
}

bool COnlineConnection::IsOpen() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Socket >= 0 && !m_Closing;
}

bool COnlineConnection::Request(Json::Value request, Json::Value* reply)
{
    *reply = Json::Value();
    uint32_t id = 0;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Socket < 0 || m_Closing)
            return false;
        id = m_NextId++;
    }
    request["id"] = id;
    const std::string line = ToLine(request);
    if (line.size() > MAX_LINE_BYTES)
    {
        std::fprintf(stderr, "ERROR: online request \"%s\" is longer than %zu bytes\n",
                     request["call"].asString().c_str(), MAX_LINE_BYTES);
        return false;
    }
    if (!SendLine(line))
        return false;
    std::unique_lock<std::mutex> guard(m_Lock);
    const bool answered = m_ReplyArrived.wait_for(guard, std::chrono::milliseconds(REPLY_WAIT_MS), [&] {
        return m_Closing || m_Replies.count(id) != 0;
    });
    auto found = m_Replies.find(id);
    if (!answered || found == m_Replies.end())
    {
        if (!m_Closing)
            std::fprintf(stderr, "WARNING: online service gave no reply to \"%s\"\n",
                         request["call"].asString().c_str());
        return false;
    }
    *reply = std::move(found->second);
    m_Replies.erase(found);
    return true;
}

bool COnlineConnection::SendLine(const std::string& line)
{
    std::lock_guard<std::mutex> sendGuard(m_SendLock);
    int sock = -1;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        sock = m_Socket;
    }
    size_t sent = 0;
    while (sent < line.size())
    {
        const ssize_t count = send(sock, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

void COnlineConnection::ReadLoop()
{
    int sock = -1;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        sock = m_Socket;
    }
    std::string pending;
    char buffer[4096];
    for (;;)
    {
        const ssize_t count = recv(sock, buffer, sizeof(buffer), 0);
        if (count <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(count));
        size_t start = 0;
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start))
        {
            HandleLine(pending.substr(start, end - start));
            start = end + 1;
        }
        pending.erase(0, start);
        if (pending.size() >= MAX_LINE_BYTES)
        {
            std::fprintf(stderr, "ERROR: online service sent a line longer than %zu bytes; closing\n",
                         MAX_LINE_BYTES);
            break;
        }
    }
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Closing = true;
    m_ReaderDone = true;
    m_ReplyArrived.notify_all();
    m_EventArrived.notify_all();
}

void COnlineConnection::EventLoop()
{
    for (;;)
    {
        Json::Value event;
        EventHandler handler;
        {
            std::unique_lock<std::mutex> guard(m_Lock);
            m_EventArrived.wait(guard, [this] { return !m_Events.empty() || m_ReaderDone || m_Stopping; });
            // Once Close runs, queued events are dropped: their callbacks
            // would run into a library that is going away. Events that came
            // before the service hung up are still handed on.
            if (m_Stopping || m_Events.empty())
                return;
            event = std::move(m_Events.front());
            m_Events.pop_front();
            handler = m_OnEvent;
        }
        if (handler)
            handler(event);
    }
}

void COnlineConnection::HandleLine(const std::string& line)
{
    Json::CharReaderBuilder builder;
    Json::Value value;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(line.data(), line.data() + line.size(), &value, &errors) || !value.isObject())
    {
        std::fprintf(stderr, "WARNING: online service sent a line that is not a JSON object\n");
        return;
    }
    if (value.isMember("id") && value["id"].isUInt())
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Replies[value["id"].asUInt()] = std::move(value);
        m_ReplyArrived.notify_all();
        return;
    }
    if (value.isMember("event"))
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Events.push_back(std::move(value));
        m_EventArrived.notify_all();
    }
}
