#pragma once

// A stand-in for the online service in tests: a listener on 127.0.0.1, port
// 0, that hands every request line to the test's answer function and sends
// back what it returns (nothing for an empty text). Connections are served
// one after the other; with singleConnection only the first is.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>

class CLoopbackLineService
{
public:
    using TAnswer = std::function<std::string(const std::string& line)>;

    explicit CLoopbackLineService(TAnswer answer, bool singleConnection = false)
        : m_Answer(std::move(answer)), m_SingleConnection(singleConnection)
    {
        m_Listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        listen(m_Listener, 4);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~CLoopbackLineService()
    {
        shutdown(m_Listener, SHUT_RDWR);
        close(m_Listener);
        m_Thread.join();
    }
    CLoopbackLineService(const CLoopbackLineService&) = delete;
    CLoopbackLineService& operator=(const CLoopbackLineService&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(m_Port); }

    // The request's "id" value as written, empty when it has none.
    static std::string RequestId(const std::string& line)
    {
        const size_t idAt = line.find("\"id\":");
        if (idAt == std::string::npos) {
            return std::string();
        }
        return line.substr(idAt + 5, line.find_first_of(",}", idAt) - idAt - 5);
    }

private:
    void Serve()
    {
        for (;;) {
            const int sock = accept(m_Listener, nullptr, nullptr);
            if (sock < 0) {
                return;
            }
            std::string pending;
            char buffer[4096];
            ssize_t count = 0;
            while ((count = recv(sock, buffer, sizeof(buffer), 0)) > 0) {
                pending.append(buffer, size_t(count));
                for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                    const std::string reply = m_Answer(pending.substr(0, end));
                    pending.erase(0, end + 1);
                    if (!reply.empty()) {
                        send(sock, reply.data(), reply.size(), MSG_NOSIGNAL);
                    }
                }
            }
            close(sock);
            if (m_SingleConnection) {
                return;
            }
        }
    }

    TAnswer m_Answer;
    bool m_SingleConnection = false;
    int m_Listener = -1;
    uint16_t m_Port = 0;
    std::thread m_Thread;
};
