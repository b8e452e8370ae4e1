#include "tools/onlineservice/ServiceServer.h"

#include "tools/onlineservice/ServiceState.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
} // namespace

COnlineServiceServer::COnlineServiceServer(CServiceState& state) : m_State(state)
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
        listen(listener, 16) != 0 ||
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
            shutdown(connection->socket, SHUT_RDWR);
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
        // The readers of connections that ended meanwhile, joined outside
        // the lock (an ended reader's last pushes take it).
        std::vector<std::shared_ptr<SConnection>> ended;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            ended.swap(m_Ended);
        }
        JoinReaders(ended);
        std::lock_guard<std::mutex> hold(m_Lock);
        if (sock < 0 || m_Stopping) {
            if (sock >= 0) {
                close(sock);
            }
            return;
        }
        auto connection = std::make_shared<SConnection>();
        connection->socket = sock;
        connection->session = m_State.OpenSession();
        m_Connections[connection->session] = connection;
        connection->reader = std::thread([this, connection] { ReadLoop(connection); });
    }
}

void COnlineServiceServer::ReadLoop(std::shared_ptr<SConnection> connection)
{
    std::string pending;
    char buffer[4096];
    bool close = false;
    while (!close) {
        const ssize_t count = recv(connection->socket, buffer, sizeof(buffer), 0);
        if (count <= 0) {
            break;
        }
        pending.append(buffer, size_t(count));
        size_t start = 0;
        for (size_t end = pending.find('\n'); end != std::string::npos && !close;
             end = pending.find('\n', start)) {
            HandleLine(*connection, pending.substr(start, end - start), &close);
            start = end + 1;
        }
        pending.erase(0, start);
        if (pending.size() >= MAX_LINE_BYTES) {
            std::fprintf(stderr,
                         "ERROR: onlineservice: a client sent a line longer than %zu bytes; closing\n",
                         MAX_LINE_BYTES);
            break;
        }
    }
    std::vector<CServiceState::SPush> pushes;
    m_State.CloseSession(connection->session, &pushes);
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        shutdown(connection->socket, SHUT_RDWR);
        m_Connections.erase(connection->session);
        if (!m_Stopping) {
            m_Ended.push_back(connection);
        }
    }
    for (const CServiceState::SPush& push : pushes) {
        SendTo(push.session, ServiceLine(push.line));
    }
    std::lock_guard<std::mutex> hold(connection->sendLock);
    ::close(connection->socket);
    connection->socket = -1;   // a push that raced the end sends nothing
}

void COnlineServiceServer::HandleLine(SConnection& connection, const std::string& line, bool* close)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value request;
    std::string errors;
    if (!reader->parse(line.data(), line.data() + line.size(), &request, &errors) || !request.isObject()) {
        std::fprintf(stderr, "WARNING: onlineservice: a client sent a line that is not a JSON object\n");
        return;
    }
    std::vector<CServiceState::SPush> pushes;
    const Json::Value reply = m_State.Handle(connection.session, request, &pushes, close);
    const std::string replyLine = ServiceLine(reply);
    if (replyLine.size() > MAX_LINE_BYTES) {
        std::fprintf(stderr, "ERROR: onlineservice: the reply to \"%s\" is longer than %zu bytes\n",
                     request["call"].asString().c_str(), MAX_LINE_BYTES);
        Json::Value refusal;
        refusal["id"] = reply["id"];
        refusal["ok"] = 0;
        refusal["code"] = uint32_t(CServiceState::CODE_BAD_REQUEST);
        refusal["message"] = "The answer is too long.";
        SendLine(connection, ServiceLine(refusal));
    } else {
        SendLine(connection, replyLine);
    }
    for (const CServiceState::SPush& push : pushes) {
        SendTo(push.session, ServiceLine(push.line));
    }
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
    if (line.size() <= MAX_LINE_BYTES) {
        SendLine(*connection, line);
    }
}

void COnlineServiceServer::SendLine(SConnection& connection, const std::string& line)
{
    std::lock_guard<std::mutex> hold(connection.sendLock);
    size_t sent = 0;
    while (connection.socket >= 0 && sent < line.size()) {
        const ssize_t count = send(connection.socket, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return;
        }
        sent += size_t(count);
    }
}
