#include "tools/onlineservice/ServiceServer.h"

#include "tools/onlineservice/ServiceJson.h"
#include "tools/onlineservice/ServiceOutbox.h"
#include "tools/onlineservice/ServiceState.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

namespace
{
std::string ServiceLine(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value) + "\n";
}

// The deepest nesting of arrays and objects in a line and the count of its
// brackets and commas, outside texts: the parser recurses once a level and
// builds a node a value, so a line past the limits is refused before it
// costs the stack or the memory.
struct SServiceLineShape
{
    uint32_t depth = 0;
    uint64_t values = 0;
};

SServiceLineShape MeasureServiceLine(const std::string& line)
{
    SServiceLineShape shape;
    uint32_t depth = 0;
    bool inText = false;
    bool escaped = false;
    for (const char c : line) {
        if (inText) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inText = false;
            }
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            shape.depth = std::max(shape.depth, ++depth);
            ++shape.values;
        } else if (c == ']' || c == '}') {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (c == ',') {
            ++shape.values;
        }
    }
    return shape;
}
} // namespace

COnlineServiceServer::COnlineServiceServer(CServiceState& state, const SServiceLimits& limits)
    : m_State(state), m_Limits(limits)
{}

COnlineServiceServer::~COnlineServiceServer()
{
    Stop();
}

bool COnlineServiceServer::Start(uint16_t port)
{
    Stop();
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        std::fprintf(stderr, "ERROR: onlineservice: no socket\n");
        return false;
    }
    const int reuse = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof(address);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener, 64) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::fprintf(stderr, "ERROR: onlineservice: cannot listen on 127.0.0.1:%u\n", unsigned(port));
        close(listener);
        return false;
    }
    m_Listener = listener;
    m_Port = ntohs(address.sin_port);
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Stopping = false;
    }
    m_Acceptor = std::thread([this] { AcceptLoop(); });
    return true;
}

void COnlineServiceServer::Stop()
{
    std::vector<std::shared_ptr<SConnection>> connections;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Stopping = true;
        if (m_Listener >= 0) {
            shutdown(m_Listener, SHUT_RDWR);   // wakes accept
        }
        for (auto& [session, connection] : m_Connections) {
            connection->outbox->Shut();   // wakes the reader and the writer
            connections.push_back(connection);
        }
    }
    if (m_Acceptor.joinable()) {
        m_Acceptor.join();
    }
    if (m_Listener >= 0) {
        close(m_Listener);
        m_Listener = -1;
    }
    for (auto& connection : connections) {
        if (connection->reader.joinable()) {
            connection->reader.join();
        }
    }
    // Joined outside the lock: an ended reader still sends its session's
    // last pushes, which take the lock.
    std::vector<std::shared_ptr<SConnection>> ended;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        ended.swap(m_Ended);
        m_Connections.clear();
    }
    JoinReaders(ended);
}

void COnlineServiceServer::JoinReaders(std::vector<std::shared_ptr<SConnection>>& connections)
{
    for (auto& connection : connections) {
        if (connection->reader.joinable()) {
            connection->reader.join();
        }
    }
    connections.clear();
}

void COnlineServiceServer::AcceptLoop()
{
    for (;;) {
        const int sock = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        const int acceptError = errno;
        // The readers of connections that ended meanwhile, joined outside
        // the lock (an ended reader's last pushes take it). A reader is put
        // there as its last step, so the join does not wait.
        std::vector<std::shared_ptr<SConnection>> ended;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            ended.swap(m_Ended);
        }
        JoinReaders(ended);
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_Stopping) {
            if (sock >= 0) {
                close(sock);
            }
            return;
        }
        if (sock < 0) {
            if (acceptError == EINTR || acceptError == ECONNABORTED) {
                continue;
            }
            if (acceptError == EMFILE || acceptError == ENFILE || acceptError == ENOBUFS ||
                acceptError == ENOMEM) {
                // Out of descriptors or memory for a while: the service goes
                // on serving the connections it has and tries again.
                std::fprintf(stderr, "WARNING: onlineservice: cannot take a connection (errno %d); retrying\n",
                             acceptError);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            std::fprintf(stderr, "ERROR: onlineservice: the listener failed (errno %d); taking no more "
                                 "connections\n",
                         acceptError);
            return;
        }
        const std::string refusal = AdmitNewConnection();
        if (!refusal.empty()) {
            std::fprintf(stderr, "WARNING: onlineservice: %s; refusing a connection\n", refusal.c_str());
            // A fresh socket's buffer takes one short line without waiting.
            const std::string line = ServiceLine(ServiceReply(0, false, CServiceState::CODE_BAD_REQUEST, refusal));
            send(sock, line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            close(sock);
            continue;
        }
        auto connection = std::make_shared<SConnection>();
        connection->socket = sock;
        connection->session = m_State.OpenSession();
        connection->helloDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_Limits.helloSeconds);
        connection->outbox =
            std::make_unique<CServiceOutbox>(sock, connection->session, m_Limits.outboxBytes, m_Limits.sendSeconds);
        m_Connections[connection->session] = connection;
        connection->reader = std::thread([this, connection] { ReadLoop(connection); });
    }
}

std::string COnlineServiceServer::AdmitNewConnection()
{
    if (m_Connections.size() >= m_Limits.maxConnections) {
        return "the service holds " + std::to_string(m_Connections.size()) + " connections, its most";
    }
    size_t unauthenticated = 0;
    SConnection* longest = nullptr;   // the first greeted in session order: the longest waiting
    for (const auto& [session, connection] : m_Connections) {
        if (connection->loggedIn || connection->closing) {
            continue;
        }
        ++unauthenticated;
        if (connection->greeted && longest == nullptr) {
            longest = connection.get();
        }
    }
    if (unauthenticated < m_Limits.maxUnauthenticated) {
        return std::string();
    }
    if (longest == nullptr) {
        return std::to_string(unauthenticated) + " connections have not logged in, the most it holds";
    }
    Refuse(*longest, 0,
           std::to_string(unauthenticated) +
               " connections have not logged in, the most the service holds, and this one said Hello longest ago");
    longest->closing = true;
    longest->outbox->EndReading();
    return std::string();
}

void COnlineServiceServer::ReadLoop(std::shared_ptr<SConnection> connection)
{
    std::string pending;
    size_t scanned = 0;   // the bytes of pending known to hold no "\n"
    std::vector<char> buffer(64u * 1024u);
    bool close = false;
    while (!close && WaitForBytes(*connection)) {
        const ssize_t count = recv(connection->socket, buffer.data(), buffer.size(), 0);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        pending.append(buffer.data(), size_t(count));
        size_t start = 0;
        for (size_t end = pending.find('\n', scanned); end != std::string::npos && !close;
             end = pending.find('\n', start)) {
            // The limit of each line as it comes: a Hello raises it for the next.
            if (end - start + 1 > LineLimit(*connection)) {
                Refuse(*connection, 0, "a line longer than " + std::to_string(LineLimit(*connection)) + " bytes");
                close = true;
                break;
            }
            HandleLine(*connection, pending.substr(start, end - start), &close);
            start = end + 1;
        }
        pending.erase(0, start);
        scanned = pending.size();
        if (!close && pending.size() >= LineLimit(*connection)) {
            Refuse(*connection, 0, "a line longer than " + std::to_string(LineLimit(*connection)) + " bytes");
            close = true;
        }
    }
    // The session goes first, so its games and channels forget it while a
    // refusal may still be on its way out.
    {
        std::lock_guard<std::mutex> order(m_OrderLock);
        std::vector<CServiceState::SPush> pushes;
        m_State.CloseSession(connection->session, &pushes);
        for (const CServiceState::SPush& push : pushes) {
            SendTo(push.session, ServiceLine(push.line));
        }
    }
    connection->outbox->Close();
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Connections.erase(connection->session);
    if (!m_Stopping) {
        m_Ended.push_back(connection);
    }
}

bool COnlineServiceServer::WaitForBytes(SConnection& connection)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (connection.closing) {
            return false;   // closed to make room: its refusal is queued
        }
    }
    if (connection.greeted) {
        return true;   // recv waits; Stop's shutdown and EndReading wake it
    }
    for (;;) {
        const int64_t leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   connection.helloDeadline - std::chrono::steady_clock::now())
                                   .count();
        if (leftMs <= 0) {
            Refuse(connection, 0, "no Hello within " + std::to_string(m_Limits.helloSeconds) + " s");
            return false;
        }
        pollfd waiting{connection.socket, POLLIN, 0};
        const int ready = poll(&waiting, 1, int(std::min<int64_t>(leftMs, INT_MAX)));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

size_t COnlineServiceServer::LineLimit(const SConnection& connection) const
{
    return connection.greeted ? m_Limits.maxLineBytes : m_Limits.maxHelloLineBytes;
}

void COnlineServiceServer::HandleLine(SConnection& connection, const std::string& line, bool* close)
{
    // loggedIn and greeted change only on this thread: read here without the lock.
    if (!connection.loggedIn && ++connection.callsBeforeLogin > m_Limits.maxCallsBeforeLogin) {
        Refuse(connection, 0, "more than " + std::to_string(m_Limits.maxCallsBeforeLogin) +
                                  " calls before logging in");
        *close = true;
        return;
    }
    Json::Value request;
    std::string problem;
    if (!ParseRequest(line, &request, &problem)) {
        // Before Hello nothing but a Hello is taken; past a limit the line
        // is not even read.
        if (!connection.greeted || !problem.empty()) {
            Refuse(connection, 0, problem.empty() ? "a line that is not a JSON object" : problem);
            *close = true;
            return;
        }
        std::fprintf(stderr, "WARNING: onlineservice: session %u sent a line that is not a JSON object\n",
                     connection.session);
        connection.outbox->Push(
            ServiceLine(ServiceReply(0, false, CServiceState::CODE_BAD_REQUEST, "not a JSON object")));
        return;
    }
    std::lock_guard<std::mutex> order(m_OrderLock);
    std::vector<CServiceState::SPush> pushes;
    const Json::Value reply = m_State.Handle(connection.session, request, &pushes, close);
    const Json::Value& callValue = request["call"];
    const std::string call = callValue.isString() ? callValue.asString() : std::string();
    const bool ok = reply["ok"].isIntegral() && reply["ok"].asInt() == 1;
    if (ok && call == "Hello" && !connection.greeted) {
        std::lock_guard<std::mutex> hold(m_Lock);
        connection.greeted = true;
    }
    if (ok && (call == "Login" || call == "AutoLogin") && !connection.loggedIn) {
        std::lock_guard<std::mutex> hold(m_Lock);
        connection.loggedIn = true;
    }
    const std::string replyLine = ServiceLine(reply);
    if (replyLine.size() > m_Limits.maxLineBytes) {
        std::fprintf(stderr, "ERROR: onlineservice: the reply to \"%s\" is longer than %zu bytes\n", call.c_str(),
                     m_Limits.maxLineBytes);
        connection.outbox->Push(ServiceLine(
            ServiceReply(JsonUInt(reply, "id"), false, CServiceState::CODE_BAD_REQUEST, "The answer is too long.")));
    } else {
        connection.outbox->Push(replyLine);
    }
    for (const CServiceState::SPush& push : pushes) {
        SendTo(push.session, ServiceLine(push.line));
    }
}

bool COnlineServiceServer::ParseRequest(const std::string& line, Json::Value* request, std::string* problem) const
{
    problem->clear();
    const SServiceLineShape shape = MeasureServiceLine(line);
    if (shape.depth > m_Limits.maxDepth) {
        *problem = "a line nested deeper than " + std::to_string(m_Limits.maxDepth);
        return false;
    }
    if (shape.values > m_Limits.maxValues) {
        *problem = "a line of more than " + std::to_string(m_Limits.maxValues) + " values";
        return false;
    }
    // Strict: no comments (where the measure above would lose count), one
    // value to a line. The parser's own stack limit lies past ours.
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["stackLimit"] = m_Limits.maxDepth + 2;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(line.data(), line.data() + line.size(), request, &errors);
    } catch (const Json::Exception&) {
        parsed = false;
    }
    return parsed && request->isObject();
}

void COnlineServiceServer::Refuse(SConnection& connection, uint32_t id, const std::string& reason)
{
    std::fprintf(stderr, "WARNING: onlineservice: session %u: %s; closing\n", connection.session, reason.c_str());
    connection.outbox->Push(ServiceLine(ServiceReply(id, false, CServiceState::CODE_BAD_REQUEST, reason)));
}

void COnlineServiceServer::SendTo(uint32_t session, const std::string& line)
{
    std::shared_ptr<SConnection> connection;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        auto found = m_Connections.find(session);
        if (found == m_Connections.end()) {
            return;
        }
        connection = found->second;
    }
    if (line.size() <= m_Limits.maxLineBytes) {
        connection->outbox->Push(line);
    }
}
