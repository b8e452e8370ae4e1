/*
 * Posts a text body to one stored URL through m_Transfer. SetURL must have accepted a URL before
 * Post can send; a URL refused in the constructor leaves m_Url empty, and Post then answers
 * INVALID_URL.
 */
#include "game/platform/HttpPostClient.h"

#include "game/platform/WebErrorCodes.h"

CHttpPostClient::CHttpPostClient(const std::string& agentName, const std::string& url) : m_AgentName(agentName)
{
    SetURL(url);
}

int32_t CHttpPostClient::SetURL(const std::string& url)
{
    // Split into a local first, so a refused URL leaves m_Url, m_Parts and the open transfer as
    // they were.
    SWebUrl parts;
    const int32_t result = SplitWebUrl(url, parts);
    if (result != WebError::NONE) {
        return result;
    }
    m_Url = url;
    m_Parts = parts;
    m_Transfer.Reset();
    return WebError::NONE;
}

int32_t CHttpPostClient::Post(const std::string& body, std::string& reply)
{
    reply.clear();
    m_LastStatus = 0;
    if (m_Url.empty()) {
        return WebError::INVALID_URL;
    }
    SWebRequest request;
    request.url = m_Url;
    request.agent = m_AgentName;
    request.body = body;
    request.timeoutMs = m_TimeoutMs;
    SWebReply answer;
    const int32_t result = m_Transfer.Perform(request, answer);
    m_LastStatus = answer.status;
    if (result == WebError::NAME_NOT_RESOLVED || result == WebError::CANNOT_CONNECT) {
        return WebError::NOT_CONNECTED;
    }
    if (result != WebError::NONE) {
        return result;
    }
    // 204 passes; 304 gives HTTP_STATUS_FAILED with reply still empty, though GetLastStatus tells
    // 304.
    if (!m_AcceptAnyStatus && (answer.status < 200 || answer.status > 299)) {
        return WebError::HTTP_STATUS_FAILED;
    }
    // The answer is text: it ends at its first zero byte.
    const size_t end = answer.body.find('\0');
    if (end != std::string::npos) {
        answer.body.resize(end);
    }
    reply = std::move(answer.body);
    return WebError::NONE;
}
