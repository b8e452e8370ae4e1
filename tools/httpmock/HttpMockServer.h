#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CHttpMockStream;
class CHttpMockTls;

// One request as the mock saw it.
struct SHttpMockRequest
{
    std::string method;
    std::string path;          // without the query
    std::string query;
    std::string contentType;
    std::string body;
    std::vector<std::string> formParts;   // the names of a multipart form's parts, in order
};

// A small HTTP/1.1 server on 127.0.0.1 that answers each request with a
// canned answer read from a file under its answer folder, found by the
// request's path: "/a/b" is the file "a/b". The n-th request of a path takes
// "a/b.n" when there is one (else the highest lower number, else "a/b"), so
// a sequence of answers is a row of numbered files. No file: 404.
//
// An answer file is the status on its first line, header lines up to a
// blank line, then the body (its last line break dropped). Header lines the
// mock itself reads and does not send:
//   "Delay-Ms: N"         wait N ms before answering (the delay override replaces N)
//   "Declared-Length: N"  send N as the Content-Length, then close the connection
// Paths holding anything but letters, digits and "._-/" or a ".." are refused
// with 400: nothing outside the folder is read.
//
// With TLS set, every connection is a TLS one; a handshake the client gives
// up on is written to the log file as "TLS handshake failed" and no request
// is served on it.
//
// Threads: Start and Stop on one thread; an accepting thread and one thread
// per connection, all joined by Stop. m_Lock guards the records, the counts
// and the connection list.
class CHttpMockServer
{
public:
    explicit CHttpMockServer(std::string answerFolder);
    ~CHttpMockServer();

    // Port 0 takes any free port. False with an "ERROR: " line on stderr when
    // the port cannot be bound.
    bool Start(uint16_t port);
    void Stop();
    uint16_t GetPort() const { return m_Port; }

    // Replaces the delay of every answer that has one; negative keeps the files'.
    void SetDelayOverrideMs(int32_t delayMs) { m_DelayOverrideMs = delayMs; }
    // Each request is also written to this file as one line (empty: none).
    void SetLogFile(const std::string& path) { m_LogFile = path; }
    // Borrowed, kept alive by the caller until Stop; null serves plain HTTP.
    // Before Start. A TLS write to a client gone raises SIGPIPE: the process
    // ignores it.
    void SetTls(const CHttpMockTls* tls) { m_Tls = tls; }

    std::vector<SHttpMockRequest> GetRequests() const;
    uint32_t GetConnectionCount() const;

private:
    struct SConnection
    {
        int socket = -1;
        std::thread thread;
    };

    void AcceptLoop();
    void ServeConnection(int socket);
    // False when the connection is to be closed.
    bool ServeRequest(CHttpMockStream& stream, std::string& pending);
    void Record(const SHttpMockRequest& request);
    void RecordLine(const std::string& line);
    // Waits, ending early when the server stops; false then.
    bool Delay(uint32_t delayMs);

    std::string m_Folder;
    int32_t m_DelayOverrideMs = -1;
    std::string m_LogFile;
    const CHttpMockTls* m_Tls = nullptr;
    int m_Listener = -1;
    uint16_t m_Port = 0;
    std::thread m_Acceptor;
    mutable std::mutex m_Lock;
    std::condition_variable m_Stopped;
    bool m_Stopping = false;
    std::vector<std::unique_ptr<SConnection>> m_Connections;
    std::vector<SHttpMockRequest> m_Requests;
    std::map<std::string, uint32_t> m_PathCounts;
    uint32_t m_ConnectionCount = 0;
};
