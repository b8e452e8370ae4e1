#pragma once

#include "game/platform/WebTransfer.h"
#include "game/platform/WebUrl.h"

#include <atomic>
#include <cstdint>
#include <string>

// Sends one HTTP or HTTPS POST to a URL and hands back the answer's body;
// the social-network client makes its web requests through it. The URL's
// own port is used. The peer's certificate is always verified (TLS 1.2 at
// least, see CWebTransfer); the proxy comes from the environment. Automatic
// proxy discovery and the Passport scheme have no counterpart here.
//
// A status outside 200..299 fails the post with the status text and
// WebError::HTTP_STATUS_FAILED unless the caller accepts any status.
//
// Threads: blocks the calling thread for the whole exchange; one object
// belongs to one thread at a time (the service's web worker).
class CSecureHttpPoster
{
public:
    // authScheme: 0 none, 1 Basic, 2 NTLM, 8 Digest, 16 Negotiate; any other
    // value (Passport's 4 included) means none. Basic is sent only over https.
    CSecureHttpPoster(const std::string& agent, const std::string& url, const std::string& user,
                      const std::string& password, int32_t authScheme);

    // 0, or WebError::INVALID_URL / UNRECOGNIZED_SCHEME with the old URL kept.
    // A new URL closes the open connection.
    int32_t SetUrl(const std::string& url);

    // 0 with the answer in out, else an error code with the code's text (or
    // the status text) in out.
    int32_t Post(const std::string& body, std::string& out);

    void SetAcceptAnyStatus(bool accept) { m_AcceptAnyStatus = accept; }
    // The connect time-out and the longest stall of the answer (30000 by default).
    void SetTimeoutMs(uint32_t timeoutMs) { m_TimeoutMs = timeoutMs; }
    // A flag another thread sets to end the running post (borrowed; may be null).
    void SetCancelFlag(const std::atomic<bool>* cancel) { m_Cancel = cancel; }

    // The status of the last post's answer, 0 when none came.
    int32_t GetLastStatus() const { return m_LastStatus; }
    const SWebUrl& GetUrlParts() const { return m_Parts; }

    // The table's text for a code, else "WinHTTP function returned error code %lu".
    static void GetErrorText(uint32_t code, std::string& out);
    // The status's description; any other status leaves out unchanged.
    static void GetStatusText(int32_t status, std::string& out);

private:
    std::string m_Agent;
    std::string m_Url;
    std::string m_User;
    std::string m_Password;
    SWebUrl m_Parts;
    unsigned long m_AuthBits = 0;
    bool m_AcceptAnyStatus = false;
    uint32_t m_TimeoutMs = 30000;
    const std::atomic<bool>* m_Cancel = nullptr;
    int32_t m_LastStatus = 0;
    CWebTransfer m_Transfer;
};

// Posts an empty body to the URL: true with the answer in out, false with
// the error text in out. A status outside 200..299 fails.
bool HttpPostForText(const std::string& url, std::string& out);
