#pragma once

#include "game/platform/WebTransfer.h"
#include "game/platform/WebUrl.h"

#include <cstdint>
#include <string>

// Sends one HTTP POST with a text body to a fixed URL and returns the whole
// answer as text: the shell's version request. The URL's own port is used;
// the connection stays open between posts until the URL changes.
//
// Answers 0 on success, else a Windows error number: WebError::NOT_CONNECTED
// when the host cannot be resolved or reached, the WinINet number of the
// step that failed otherwise, WebError::HTTP_STATUS_FAILED for a status
// outside 200..299 unless the caller accepts any status. Nothing is logged.
//
// Threads: blocking; one object belongs to one thread at a time.
class CHttpPostClient
{
public:
    CHttpPostClient(const std::string& agentName, const std::string& url);

    // 0, or WebError::INVALID_URL / UNRECOGNIZED_SCHEME with the old URL kept.
    int32_t SetURL(const std::string& url);

    // The reply is emptied first; on failure it stays empty.
    int32_t Post(const std::string& body, std::string& reply);

    void SetAcceptAnyStatus(bool accept) { m_AcceptAnyStatus = accept; }
    // The connect time-out and the longest stall of the answer (30000 by default).
    void SetTimeoutMs(uint32_t timeoutMs) { m_TimeoutMs = timeoutMs; }
    int32_t GetLastStatus() const { return m_LastStatus; }
    const SWebUrl& GetUrlParts() const { return m_Parts; }

private:
    std::string m_AgentName;
    std::string m_Url;
    SWebUrl m_Parts;
    bool m_AcceptAnyStatus = false;
    uint32_t m_TimeoutMs = 30000;
    int32_t m_LastStatus = 0;
    CWebTransfer m_Transfer;
};
