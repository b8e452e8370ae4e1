#include "platform/online/OnlineConnection.h"

#include "platform/online/OnlineLog.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

namespace
{
// Splits "host:port"; the port must be 1..65535.
bool SplitAddress(const std::string& address, std::string* host, std::string* port)
{
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == address.size()) {
        return false;
    }
    *host = address.substr(0, colon);
    *port = address.substr(colon + 1);
    if (port->size() > 5 || port->find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int value = std::stoi(*port);
    return value > 0 && value <= 65535;
}

// The key and the log-in passwords travel in clear text: nothing but this
// machine is ever reached.
bool IsLoopback(const addrinfo& entry)
{
    if (entry.ai_family == AF_INET) {
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry.ai_addr);
        return (ntohl(address->sin_addr.s_addr) >> 24) == 127;
    }
    if (entry.ai_family == AF_INET6) {
        const auto* address = reinterpret_cast<const sockaddr_in6*>(entry.ai_addr);
        return IN6_IS_ADDR_LOOPBACK(&address->sin6_addr);
    }
    return false;
}

// -1 when nothing listens; -2 when the host is not this machine.
int ConnectTo(const std::string& host, const std::string& port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) {
        return -1;
    }
    int sock = -1;
    bool foreign = false;
    for (addrinfo* entry = found; entry && sock < 0; entry = entry->ai_next) {
        if (!IsLoopback(*entry)) {
            foreign = true;
            continue;
        }
        sock = socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC, entry->ai_protocol);
        if (sock >= 0 && connect(sock, entry->ai_addr, entry->ai_addrlen) != 0) {
            close(sock);
            sock = -1;
        }
    }
    freeaddrinfo(found);
    return sock < 0 && foreign ? -2 : sock;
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
    // Destroyed from its own handler (a callback that ends the program):
    // the thread cannot be joined from itself.
    if (m_EventThread.joinable()) {
        m_EventThread.detach();
    }
}

bool COnlineConnection::Open(const std::string& address, EventHandler onEvent)
{
    Close();
    if (m_EventThread.joinable()) {
        OnlineLog("ERROR: online connection cannot be reopened from its own event handler");
        return false;
    }
    std::string host;
    std::string port;
    if (!SplitAddress(address, &host, &port)) {
        OnlineLog("ERROR: online service address \"%s\" is not host:port", address.c_str());
        return false;
    }
    const int sock = ConnectTo(host, port);
    if (sock == -2) {
        OnlineLog("ERROR: online service address %s is not on this machine", address.c_str());
        return false;
    }
    if (sock < 0) {
        OnlineLog("ERROR: online service at %s does not answer", address.c_str());
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Socket = sock;
        m_Closing = false;
        m_Stopping = false;
        m_ReaderDone = false;
        m_Events.clear();
        m_Waiting.clear();
        m_Replies.clear();
        m_OnEvent = std::move(onEvent);
        ++m_Generation;
        m_InHandler = false;
    }
    const uint32_t generation = m_Generation;
    m_Reader = std::thread([this] { ReadLoop(); });
    m_EventThread = std::thread([this, generation] { EventLoop(generation); });
    return true;
}

void COnlineConnection::Close()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Closing = true;
        m_Stopping = true;
        if (m_Socket >= 0) {
            shutdown(m_Socket, SHUT_RDWR);   // wakes the reader's recv
        }
    }
    m_ReplyArrived.notify_all();
    m_EventArrived.notify_all();
    if (m_Reader.joinable()) {
        m_Reader.join();
    }
    if (m_EventThread.joinable() && IsEventThread()) {
        // A handler closing the library: the thread ends once the handler
        // returns; the next Open or the destructor deals with it.
        OnlineLog("WARNING: online connection closed from its own event handler; joined later");
    } else if (m_EventThread.joinable()) {
        bool handlerDone = false;
        {
            std::unique_lock<std::mutex> guard(m_Lock);
            handlerDone = m_HandlerDone.wait_for(guard, std::chrono::milliseconds(HANDLER_WAIT_MS),
                                                 [this] { return !m_InHandler; });
            ++m_Generation;   // a thread left behind takes no further event
        }
        if (handlerDone) {
            m_EventThread.join();
        } else {
            // Most likely the callback waits for a lock the closing thread
            // holds: joining would never end.
            OnlineLog("WARNING: an online callback still runs after %u ms; its thread is left to end by itself",
                      HANDLER_WAIT_MS);
            m_EventThread.detach();
        }
    }
    // The send lock keeps a sender from writing into a descriptor closed
    // (and perhaps reused) under it.
    std::lock_guard<std::mutex> sendGuard(m_SendLock);
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_Socket >= 0) {
        close(m_Socket);
    }
    m_Socket = -1;
    m_Replies.clear();
    m_Waiting.clear();
    m_Events.clear();
}

bool COnlineConnection::IsOpen() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Socket >= 0 && !m_Closing;
}

bool COnlineConnection::IsEventThread() const
{
    return m_EventThread.get_id() == std::this_thread::get_id();
}

bool COnlineConnection::Request(Json::Value request, Json::Value* reply)
{
    *reply = Json::Value();
    if (m_Reader.get_id() == std::this_thread::get_id()) {
        OnlineLog("ERROR: online call made on the connection's reader thread; refused");
        return false;
    }
    uint32_t id = 0;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Socket < 0 || m_Closing) {
            return false;
        }
        id = m_NextId++;
        m_Waiting.insert(id);
    }
    const std::string call = request["call"].isString() ? request["call"].asString() : std::string();
    request["id"] = id;
    const std::string line = ToLine(request);
    const bool tooLong = line.size() > MAX_LINE_BYTES;
    if (tooLong) {
        OnlineLog("ERROR: online request \"%s\" is longer than %zu bytes", call.c_str(), MAX_LINE_BYTES);
    } else if (SendLine(line)) {
        std::unique_lock<std::mutex> guard(m_Lock);
        m_ReplyArrived.wait_for(guard, std::chrono::milliseconds(REPLY_WAIT_MS),
                                [&] { return m_Closing || m_Replies.count(id) != 0; });
    }
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Waiting.erase(id);
    auto found = m_Replies.find(id);
    if (found == m_Replies.end()) {
        if (!tooLong && !m_Closing) {
            OnlineLog("WARNING: online service gave no reply to \"%s\"", call.c_str());
        }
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
    while (sock >= 0 && sent < line.size()) {
        const ssize_t count = send(sock, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return false;
        }
        sent += size_t(count);
    }
    return sock >= 0;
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
    bool stopping = false;
    while (!stopping) {
        const ssize_t count = recv(sock, buffer, sizeof(buffer), 0);
        if (count <= 0) {
            break;
        }
        pending.append(buffer, size_t(count));
        size_t start = 0;
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
            HandleLine(pending.substr(start, end - start));
            start = end + 1;
        }
        pending.erase(0, start);
        if (pending.size() >= MAX_LINE_BYTES) {
            OnlineLog("ERROR: online service sent a line longer than %zu bytes; closing", MAX_LINE_BYTES);
            break;
        }
        std::lock_guard<std::mutex> guard(m_Lock);
        stopping = m_Stopping;
    }
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Stopping) {
        // The service went away: the session hears it as a lost log-in.
        Json::Value lost;
        lost["event"] = "Login";
        lost["result"] = 0;
        lost["lost"] = 1;
        m_Events.push_back(lost);
    }
    m_Closing = true;
    m_ReaderDone = true;
    m_ReplyArrived.notify_all();
    m_EventArrived.notify_all();
}

void COnlineConnection::EventLoop(uint32_t generation)
{
    for (;;) {
        Json::Value event;
        EventHandler handler;
        {
            std::unique_lock<std::mutex> guard(m_Lock);
            m_EventArrived.wait(guard, [&] {
                return !m_Events.empty() || m_ReaderDone || m_Stopping || m_Generation != generation;
            });
            // Once Close runs, queued events are dropped: their callbacks
            // would run into a library that is going away. Events that came
            // before the service hung up are still handed on.
            if (m_Stopping || m_Generation != generation || m_Events.empty()) {
                return;
            }
            event = std::move(m_Events.front());
            m_Events.pop_front();
            handler = m_OnEvent;
            m_InHandler = true;
        }
        if (handler) {
            handler(event);
        }
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Generation == generation) {
            m_InHandler = false;
            m_HandlerDone.notify_all();
        }
    }
}

void COnlineConnection::HandleLine(const std::string& line)
{
    Json::CharReaderBuilder builder;
    Json::Value value;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(line.data(), line.data() + line.size(), &value, &errors) || !value.isObject()) {
        OnlineLog("WARNING: online service sent a line that is not a JSON object");
        return;
    }
    std::lock_guard<std::mutex> guard(m_Lock);
    if (value.isMember("id")) {
        // Only replies somebody waits for are kept: late ones, repeats and
        // ids never asked for would pile up.
        if (!value["id"].isUInt() || m_Waiting.count(value["id"].asUInt()) == 0) {
            OnlineLog("WARNING: online service sent a reply nobody waits for");
            return;
        }
        m_Replies[value["id"].asUInt()] = std::move(value);
        m_ReplyArrived.notify_all();
        return;
    }
    if (!value["event"].isString()) {
        OnlineLog("WARNING: online service sent a line that is neither a reply nor an event");
        return;
    }
    m_Events.push_back(std::move(value));
    m_EventArrived.notify_all();
}
