/*
 * Wraps OpenSSL for the mock: a context loaded once from the certificate and key, and a stream per
 * connection that reads and writes either through that context or straight on the socket. Load
 * comes first, then a stream is built on the context, and Accept must succeed before Receive or
 * SendAll. Without OpenSSL the second half of the file takes over, where Load fails and streams
 * are plain.
 */
#include "tools/httpmock/HttpMockTls.h"

#include <sys/socket.h>

#include <cstdio>

#if HTTPMOCK_HAS_TLS
#include <openssl/err.h>
#include <openssl/ssl.h>
#endif

#if HTTPMOCK_HAS_TLS
namespace
{
// The library's text of the last error, for the mock's "ERROR: " lines.
std::string TakeTlsErrorText()
{
    char text[256] = {};
    // Takes the oldest error queued for this thread. The rest are cleared below, so that they do
    // not show up in a later failure's text or sway SSL_get_error.
    const unsigned long code = ERR_get_error();
    ERR_error_string_n(code, text, sizeof(text));
    ERR_clear_error();
    return code != 0 ? text : "no detail";
}

// Version 0 stands for no limit, and Load then leaves the library's range alone.
bool MapTlsVersion(const std::string& name, int& version)
{
    if (name.empty()) {
        version = 0;
    } else if (name == "1.1") {
        version = TLS1_1_VERSION;
    } else if (name == "1.2") {
        version = TLS1_2_VERSION;
    } else if (name == "1.3") {
        version = TLS1_3_VERSION;
    } else {
        return false;
    }
    return true;
}
} // namespace

CHttpMockTls::~CHttpMockTls()
{
    SSL_CTX_free(m_Context);
}

// The new context is finished before it replaces m_Context, so a failed Load keeps what was there.
bool CHttpMockTls::Load(const std::string& certificateFile, const std::string& keyFile,
                        const std::string& maxVersion)
{
    int version = 0;
    if (!MapTlsVersion(maxVersion, version)) {
        std::fprintf(stderr, "ERROR: httpmock: TLS version '%s' unknown (1.1, 1.2 or 1.3)\n", maxVersion.c_str());
        return false;
    }
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context == nullptr) {
        std::fprintf(stderr, "ERROR: httpmock: no TLS context: %s\n", TakeTlsErrorText().c_str());
        return false;
    }
    if (SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context) != 1) {
        std::fprintf(stderr, "ERROR: httpmock: the certificate %s or its key %s cannot be used: %s\n",
                     certificateFile.c_str(), keyFile.c_str(), TakeTlsErrorText().c_str());
        SSL_CTX_free(context);
        return false;
    }
    if (version != 0) {
        SSL_CTX_set_max_proto_version(context, version);
        // "1.2" only caps the top, while "1.1" leaves 1.1 as the one version on offer.
        if (version < TLS1_2_VERSION) {
            SSL_CTX_set_min_proto_version(context, version);
            SSL_CTX_set_security_level(context, 0);
        }
    }
    SSL_CTX_free(m_Context);
    m_Context = context;
    return true;
}

// If SSL_new fails, m_Ssl stays null while m_Secure is true, and Accept refuses the connection.
// That matters because Receive and SendAll take a null m_Ssl to mean plain bytes.
CHttpMockStream::CHttpMockStream(int socket, SSL_CTX* tls) : m_Socket(socket), m_Secure(tls != nullptr)
{
    if (tls != nullptr) {
        m_Ssl = SSL_new(tls);
        if (m_Ssl != nullptr) {
            SSL_set_fd(m_Ssl, socket);
        }
    }
}

// SSL_free accepts null, and SSL_set_fd does not hand over the socket, so it stays open for the
// server.
CHttpMockStream::~CHttpMockStream()
{
    SSL_free(m_Ssl);
}

bool CHttpMockStream::Accept()
{
    if (!m_Secure) {
        return true;
    }
    if (m_Ssl == nullptr || SSL_accept(m_Ssl) != 1) {
        // The refusal is the client's to report; the mock only says it happened.
        std::fprintf(stderr, "httpmock: TLS handshake failed: %s\n", TakeTlsErrorText().c_str());
        return false;
    }
    return true;
}

ssize_t CHttpMockStream::Receive(char* buffer, size_t size)
{
    if (m_Ssl == nullptr) {
        return ::recv(m_Socket, buffer, size, 0);
    }
    const int read = SSL_read(m_Ssl, buffer, int(size));
    // SSL_ERROR_ZERO_RETURN is the peer's orderly TLS close, reported as 0 like recv's end of
    // stream; anything else is -1.
    return read > 0 ? ssize_t(read) : (SSL_get_error(m_Ssl, read) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed peer
// into an error instead of SIGPIPE; SSL_write has no such flag.
bool CHttpMockStream::SendAll(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = 0;
        if (m_Ssl == nullptr) {
            n = ::send(m_Socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        } else {
            n = SSL_write(m_Ssl, bytes.data() + sent, int(bytes.size() - sent));
        }
        if (n <= 0) {
            return false;
        }
        sent += size_t(n);
    }
    return true;
}
#else
// Built without OpenSSL: plain connections only.
CHttpMockTls::~CHttpMockTls() = default;

// m_Context stays null, so GetContext gives the server a plain stream.
bool CHttpMockTls::Load(const std::string&, const std::string&, const std::string&)
{
    std::fprintf(stderr, "ERROR: httpmock: built without TLS (OpenSSL was not found)\n");
    return false;
}

CHttpMockStream::CHttpMockStream(int socket, SSL_CTX*) : m_Socket(socket), m_Secure(false) {}

CHttpMockStream::~CHttpMockStream() = default;

bool CHttpMockStream::Accept()
{
    return true;
}

ssize_t CHttpMockStream::Receive(char* buffer, size_t size)
{
    return ::recv(m_Socket, buffer, size, 0);
}

// Same loop as the plain branch of the OpenSSL build; empty input is true without a send.
bool CHttpMockStream::SendAll(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(m_Socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += size_t(n);
    }
    return true;
}
#endif
