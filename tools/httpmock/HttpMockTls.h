#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

// The mock's server side of TLS: one context from a certificate and its key
// (PEM files the test makes when it runs, never committed ones). The highest
// version may be held down to show that a client refuses an old protocol;
// the lowest is then lowered with it, and the security level to 0, since
// OpenSSL's defaults would refuse the old protocol here before the client
// had the chance to.
//
// Threads: Load before the server starts; the context is then shared,
// read-only, by every connection thread (OpenSSL allows that).
class CHttpMockTls
{
public:
    CHttpMockTls() = default;
    ~CHttpMockTls();
    CHttpMockTls(const CHttpMockTls&) = delete;
    CHttpMockTls& operator=(const CHttpMockTls&) = delete;

    // maxVersion: "1.1", "1.2", "1.3" or empty for the library's highest.
    // False with an "ERROR: " line on stderr when a file cannot be used or
    // the version is unknown.
    bool Load(const std::string& certificateFile, const std::string& keyFile, const std::string& maxVersion);

    SSL_CTX* GetContext() const { return m_Context; }

private:
    SSL_CTX* m_Context = nullptr;
};

// One accepted connection's bytes, plain or under TLS; closes nothing: the
// server owns the socket.
//
// Threads: the connection's own thread.
class CHttpMockStream
{
public:
    // tls null: plain bytes on the socket.
    CHttpMockStream(int socket, SSL_CTX* tls);
    ~CHttpMockStream();
    CHttpMockStream(const CHttpMockStream&) = delete;
    CHttpMockStream& operator=(const CHttpMockStream&) = delete;

    // True at once for a plain stream; false when the client gave up on the
    // handshake (an untrusted certificate, a refused version) or sent no TLS.
    bool Accept();
    // Bytes read, 0 at the end of the stream, negative on an error.
    ssize_t Receive(char* buffer, size_t size);
    bool SendAll(const std::string& bytes);
    bool IsSecure() const { return m_Secure; }

private:
    int m_Socket;
    bool m_Secure;           // asked for TLS: without its SSL object the stream refuses
    SSL* m_Ssl = nullptr;
};
