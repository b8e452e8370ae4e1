#pragma once

#include <atomic>
#include <cstdint>
#include <string>

typedef void CURL;

// One web request as the clients make it.
struct SWebRequest
{
    std::string url;
    std::string agent;
    // Sent as the POST body ("application/x-www-form-urlencoded") unless a
    // form file is given.
    std::string body;
    // A multipart form: the text fields first, then the file under its part name.
    std::string formFilePath;
    std::string formFilePart;
    std::string formFieldNames[2];
    std::string formFieldValues[2];
    // The connect time-out, and the longest time the answer may stall.
    uint32_t timeoutMs = 30000;
    // Credentials for curl's authentication bits (0: none).
    unsigned long authBits = 0;
    std::string userName;
    std::string password;
    // Set by another thread to end a running transfer (may be null).
    const std::atomic<bool>* cancel = nullptr;
};

struct SWebReply
{
    int32_t status = 0;           // the HTTP status, 0 before an answer
    int64_t contentLength = -1;   // the "Content-Length" of the answer, -1 without one
    std::string body;             // whole, whatever the status
    std::string detail;           // libcurl's error text of a failed transfer
};

// The libcurl transfer behind both web clients: POST only, over http or
// https; the peer's certificate and host name are verified, TLS 1.2 at least;
// the proxy comes from the environment (http_proxy, https_proxy, no_proxy);
// redirects are not followed. An answer longer than 16 MiB is refused.
//
// The environment value SUNDERMOOR_TEST_CA_FILE names a certificate file that
// replaces the system's trusted authorities: the tests' local server signs
// its own certificate. Verification stays on with it.
//
// Threads: one object belongs to one thread at a time. The easy handle is
// kept between requests so that the connection is reused; Reset drops it.
class CWebTransfer
{
public:
    CWebTransfer() = default;
    ~CWebTransfer();
    CWebTransfer(const CWebTransfer&) = delete;
    CWebTransfer& operator=(const CWebTransfer&) = delete;

    // 0 when an answer arrived whole (any status: the caller judges it), else
    // a WebError code with reply.detail saying why. A "Content-Length" that
    // the body does not match is INVALID_SERVER_RESPONSE.
    int32_t Perform(const SWebRequest& request, SWebReply& reply);

    void Reset();

private:
    CURL* m_Handle = nullptr;
};

// The WebError code of a libcurl result (CURLcode), 0 for CURLE_OK.
int32_t MapCurlResult(int curlCode);

// libcurl's escaping of a text for a URL or a form value.
std::string EscapeForUrl(const std::string& text);
