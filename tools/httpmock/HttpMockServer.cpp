/*
 * Accepts connections on the loopback address and answers each HTTP request from a file picked by
 * its path and by how often that path was asked for. Start binds the listener and starts
 * AcceptLoop, which gives each connection a thread running ServeConnection; that calls
 * ServeRequest until the connection is to end. ServeRequest reads one request, picks the answer,
 * records the request, waits if told to and replies. Threads share the request list, the counts,
 * the connection list and the stop flag, guarded by m_Lock. Stop wakes blocked threads first and
 * closes sockets only after their threads are joined.
 */
#include "tools/httpmock/HttpMockServer.h"

#include "tools/httpmock/HttpMockTls.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace
{
// Checked before each read, so a head may pass this by up to one 16384-byte buffer before it is
// refused.
constexpr size_t MAX_HEAD_BYTES = 65536;
constexpr size_t MAX_BODY_BYTES = 32u * 1024u * 1024u;

// As constructed this is the plain 404 answer, sent when no answer file could be used.
struct SCannedAnswer
{
    int32_t status = 404;
    std::string headers;   // sent as they are, each ending in CRLF
    std::string body = "not found";
    int32_t delayMs = -1;
    // Negative: the Content-Length sent is the body's real size.
    int64_t declaredLength = -1;
};

// A status not listed still goes out with its number, as in "HTTP/1.1 302 Answer".
const char* ReasonOf(int32_t status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    default: return "Answer";
    }
}

bool IsSafePath(const std::string& path)
{
    // ".." is refused anywhere, so "/a..b" fails just as "/../a" does.
    if (path.empty() || path[0] != '/' || path.find("..") != std::string::npos) {
        return false;
    }
    for (char c : path) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-' || c == '/';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::string LowerCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return text;
}

// Leading spaces are skipped here because std::from_chars does not skip them. Text after the
// digits is ignored: " 200 OK" gives 200. No digits, or a number too large for 64 bits, gives -1,
// which callers treat as absent or bad.
int64_t ParseNumber(const std::string& text)
{
    int64_t value = -1;
    const char* begin = text.data();
    while (begin < text.data() + text.size() && *begin == ' ') {
        ++begin;
    }
    if (std::from_chars(begin, text.data() + text.size(), value).ec != std::errc()) {
        return -1;
    }
    return value;
}

// Leaves the answer untouched when it returns false, so the caller can go on to another file or
// keep its 404.
bool ReadCannedAnswer(const std::filesystem::path& file, SCannedAnswer& answer)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string whole = text.str();
    size_t pos = 0;
    // False only at the end of the text; a blank line is true with an empty line. pos is left just
    // past the line break, so after the header loop it marks the start of the body.
    auto nextLine = [&](std::string& line) {
        if (pos >= whole.size()) {
            return false;
        }
        const size_t end = whole.find('\n', pos);
        line = whole.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? whole.size() : end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return true;
    };
    std::string line;
    if (!nextLine(line) || ParseNumber(line) < 100 || ParseNumber(line) > 599) {
        std::fprintf(stderr, "ERROR: httpmock: %s does not start with a status\n", file.string().c_str());
        return false;
    }
    // Clears the caller's defaults, above all the "not found" body, once the status is known to be
    // good.
    answer = SCannedAnswer();
    answer.status = int32_t(ParseNumber(line));
    answer.body.clear();
    // Ends at the blank line or at the end of the file; a file without a blank line has no body.
    while (nextLine(line) && !line.empty()) {
        const size_t colon = line.find(':');
        const std::string name = LowerCase(line.substr(0, colon));
        const std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        if (name == "delay-ms") {
            answer.delayMs = int32_t(ParseNumber(value));
        } else if (name == "declared-length") {
            answer.declaredLength = ParseNumber(value);
        } else {
            // The line gets CRLF whichever line break the file uses. ServeRequest adds the
            // Content-Length itself, so an answer file should not list one.
            answer.headers += line + "\r\n";
        }
    }
    answer.body = whole.substr(pos);
    // Just one "\n" goes: a file ending in two line breaks sends a body ending in one.
    if (!answer.body.empty() && answer.body.back() == '\n') {
        answer.body.pop_back();
    }
    return true;
}

// The part names of a multipart form body, by its boundary.
std::vector<std::string> FindFormParts(const std::string& contentType, const std::string& body)
{
    std::vector<std::string> names;
    const size_t at = contentType.find("boundary=");
    if (LowerCase(contentType).rfind("multipart/form-data", 0) != 0 || at == std::string::npos) {
        return names;
    }
    // 9 is the length of "boundary="; in the body each boundary is preceded by two dashes.
    const std::string boundary = "--" + contentType.substr(at + 9);
    size_t pos = body.find(boundary);
    while (pos != std::string::npos) {
        const size_t headEnd = body.find("\r\n\r\n", pos);
        const size_t nameAt = body.find("name=\"", pos);
        // The name has to stand in this part's own headers, not in its content or a later part.
        // The closing boundary normally has no blank line after it, which ends the loop here.
        if (headEnd == std::string::npos || nameAt == std::string::npos || nameAt > headEnd) {
            break;
        }
        // 6 is the length of name=" up to and including the quote.
        const size_t nameEnd = body.find('"', nameAt + 6);
        names.push_back(body.substr(nameAt + 6, nameEnd - nameAt - 6));
        pos = body.find(boundary, headEnd);
    }
    return names;
}

} // namespace

CHttpMockServer::CHttpMockServer(std::string answerFolder) : m_Folder(std::move(answerFolder)) {}

// Joins the threads if the caller did not; destroying a std::thread that is still joinable ends
// the process.
CHttpMockServer::~CHttpMockServer()
{
    Stop();
}

// On failure m_Listener is -1, which makes a later Stop do nothing.
bool CHttpMockServer::Start(uint16_t port)
{
    m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_Listener < 0) {
        std::fprintf(stderr, "ERROR: httpmock: no socket: %s\n", std::strerror(errno));
        return false;
    }
    // Lets a restarted mock bind the same port while old connections still linger in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof(address);
    if (::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_Listener, 16) != 0 ||
        ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::fprintf(stderr, "ERROR: httpmock: port %u cannot be bound on 127.0.0.1: %s\n", unsigned(port),
                     std::strerror(errno));
        ::close(m_Listener);
        m_Listener = -1;
        return false;
    }
    // getsockname has filled the address in again, so for port 0 this is the port the system
    // chose.
    m_Port = ntohs(address.sin_port);
    m_Stopping = false;
    m_Acceptor = std::thread(&CHttpMockServer::AcceptLoop, this);
    return true;
}

// The flag is set under the lock that AcceptLoop holds while adding a connection, so each one is
// either in the list and shut down here, or refused there. Shutting the sockets down wakes blocked
// reads, and the notify wakes Delay. A second call returns at once.
void CHttpMockServer::Stop()
{
    if (m_Listener < 0) {
        return;
    }
    std::vector<std::unique_ptr<SConnection>> connections;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Stopping = true;
        for (const std::unique_ptr<SConnection>& connection : m_Connections) {
            ::shutdown(connection->socket, SHUT_RDWR);
        }
    }
    m_Stopped.notify_all();
    ::shutdown(m_Listener, SHUT_RDWR);
    if (m_Acceptor.joinable()) {
        m_Acceptor.join();
    }
    {
        // The acceptor has ended, so the list is final. It is moved out and joined without the
        // lock, since connection threads may still need m_Lock to finish.
        std::lock_guard<std::mutex> hold(m_Lock);
        connections.swap(m_Connections);
    }
    for (std::unique_ptr<SConnection>& connection : connections) {
        connection->thread.join();
        ::close(connection->socket);
    }
    ::close(m_Listener);
    m_Listener = -1;
}

// Returns a copy, since connection threads may go on adding requests.
std::vector<SHttpMockRequest> CHttpMockServer::GetRequests() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Requests;
}

// Counts connections, not requests: three requests on one kept-open connection add one. A failed
// TLS handshake still counts.
uint32_t CHttpMockServer::GetConnectionCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_ConnectionCount;
}

void CHttpMockServer::AcceptLoop()
{
    for (;;) {
        const int socket = ::accept(m_Listener, nullptr, nullptr);
        // Saved before the lock is taken, which could change errno.
        const int acceptError = errno;
        std::lock_guard<std::mutex> hold(m_Lock);
        if (socket < 0 || m_Stopping) {
            if (socket >= 0) {
                ::close(socket);
            }
            // An interrupted call or a client that left before being accepted is no reason to end;
            // any other error stops accepting, while open connections are served on.
            if (m_Stopping || (acceptError != EINTR && acceptError != ECONNABORTED)) {
                return;
            }
            continue;
        }
        ++m_ConnectionCount;
        auto connection = std::make_unique<SConnection>();
        connection->socket = socket;
        // Started with m_Lock held, so the thread cannot record anything before its connection is
        // in the list.
        connection->thread = std::thread(&CHttpMockServer::ServeConnection, this, socket);
        m_Connections.push_back(std::move(connection));
    }
}

// Shuts the socket down at the end but leaves closing to Stop, which still holds the descriptor;
// closed here, its number could be reused and Stop would hit a different socket.
void CHttpMockServer::ServeConnection(int socket)
{
    CHttpMockStream stream(socket, m_Tls != nullptr ? m_Tls->GetContext() : nullptr);
    if (!stream.Accept()) {
        RecordLine("TLS handshake failed");
    } else {
        // Kept across requests: a read may bring in the start of the next one.
        std::string pending;
        while (ServeRequest(stream, pending)) {
        }
    }
    ::shutdown(socket, SHUT_RDWR);
}

bool CHttpMockServer::ServeRequest(CHttpMockStream& stream, std::string& pending)
{
    char buffer[16384];
    size_t headEnd = pending.find("\r\n\r\n");
    while (headEnd == std::string::npos) {
        if (pending.size() > MAX_HEAD_BYTES) {
            return false;
        }
        const ssize_t n = stream.Receive(buffer, sizeof(buffer));
        if (n <= 0) {
            return false;
        }
        pending.append(buffer, size_t(n));
        headEnd = pending.find("\r\n\r\n");
    }
    SHttpMockRequest request;
    std::istringstream head(pending.substr(0, headEnd));
    std::string line;
    std::getline(head, line);
    std::string target;
    std::istringstream(line) >> request.method >> target;
    int64_t contentLength = 0;
    bool keepAlive = true;
    bool chunked = false;
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string name = LowerCase(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') {
            value.erase(0, 1);
        }
        if (name == "content-length") {
            contentLength = ParseNumber(value);
        } else if (name == "content-type") {
            request.contentType = value;
        } else if (name == "connection" && LowerCase(value) == "close") {
            keepAlive = false;
        } else if (name == "transfer-encoding") {
            chunked = true;
        }
    }
    pending.erase(0, headEnd + 4);
    // The body is left unread here, so the connection has to end, or its bytes would be parsed as
    // the next request. An unreadable Content-Length is -1 and gets the 413.
    if (chunked || contentLength < 0 || uint64_t(contentLength) > MAX_BODY_BYTES) {
        stream.SendAll(chunked ? "HTTP/1.1 411 Length Required\r\nContent-Length: 0\r\n\r\n"
                                : "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\n\r\n");
        return false;
    }
    while (pending.size() < uint64_t(contentLength)) {
        const ssize_t n = stream.Receive(buffer, sizeof(buffer));
        if (n <= 0) {
            return false;
        }
        pending.append(buffer, size_t(n));
    }
    request.body = pending.substr(0, size_t(contentLength));
    pending.erase(0, size_t(contentLength));
    const size_t question = target.find('?');
    request.path = target.substr(0, question);
    request.query = question == std::string::npos ? std::string() : target.substr(question + 1);
    request.formParts = FindFormParts(request.contentType, request.body);

    SCannedAnswer answer;
    if (!IsSafePath(request.path)) {
        answer.status = 400;
        answer.body = "bad path";
    } else {
        uint32_t count = 0;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            // Taken under the lock, so two simultaneous requests of one path get different
            // numbers. The query and the method play no part.
            count = ++m_PathCounts[request.path];
        }
        const std::filesystem::path file = std::filesystem::path(m_Folder) / request.path.substr(1);
        bool found = false;
        // With "b.1" and "b.3" present, requests 1 and 2 get "b.1", and from the third on "b.3". A
        // numbered file that cannot be parsed is passed over for a lower one.
        for (uint32_t k = count; k >= 1 && !found; --k) {
            std::error_code error;
            const std::filesystem::path numbered = file.string() + "." + std::to_string(k);
            found = std::filesystem::is_regular_file(numbered, error) && ReadCannedAnswer(numbered, answer);
        }
        std::error_code error;
        if (!found && std::filesystem::is_regular_file(file, error)) {
            ReadCannedAnswer(file, answer);
        }
    }
    // Before the wait and the reply, so a test that has its answer finds the request in
    // GetRequests.
    Record(request);
    if (answer.delayMs > 0 && !Delay(uint32_t(m_DelayOverrideMs >= 0 ? m_DelayOverrideMs : answer.delayMs))) {
        return false;
    }
    const int64_t length = answer.declaredLength >= 0 ? answer.declaredLength : int64_t(answer.body.size());
    std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + ReasonOf(answer.status) + "\r\n" +
                        answer.headers + "Content-Length: " + std::to_string(length) + "\r\n\r\n" + answer.body;
    if (!stream.SendAll(reply)) {
        return false;
    }
    // With "Declared-Length: 100" and a 5-byte body the client still expects 95 bytes; closing is
    // what shows it the answer was cut short.
    return keepAlive && answer.declaredLength < 0;
}

// The lock is released before RecordLine, which takes the same non-recursive mutex. A line reads
// like "POST /a/b?x=1 bytes=5 parts=file,name".
void CHttpMockServer::Record(const SHttpMockRequest& request)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Requests.push_back(request);
    }
    std::string line = request.method + " " + request.path + (request.query.empty() ? "" : "?" + request.query) +
                       " bytes=" + std::to_string(request.body.size());
    if (!request.formParts.empty()) {
        line += " parts=";
        for (size_t i = 0; i < request.formParts.size(); ++i) {
            line += (i > 0 ? "," : "") + request.formParts[i];
        }
    }
    RecordLine(line);
}

void CHttpMockServer::RecordLine(const std::string& line)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_LogFile.empty()) {
        return;
    }
    // Opened and closed for each line, so a reader sees it as soon as the request is recorded.
    std::ofstream(m_LogFile, std::ios::app) << line << "\n";
}

// wait_for gives the predicate's value, true when stopping, hence the negation. The predicate also
// covers a stop that came before the wait. m_Lock is free during the wait, so other connections go
// on.
bool CHttpMockServer::Delay(uint32_t delayMs)
{
    std::unique_lock<std::mutex> hold(m_Lock);
    return !m_Stopped.wait_for(hold, std::chrono::milliseconds(delayMs), [this] { return m_Stopping; });
}
