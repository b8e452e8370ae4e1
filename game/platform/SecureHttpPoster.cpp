/*
 * Translates a scheme number into libcurl's authentication bits once, at construction, and then
 * runs each post as a request built from the stored URL, agent, credentials and limits and handed
 * to m_Transfer. SetUrl must have accepted a URL before Post can send; the constructor makes the
 * first attempt. Post fills out with either the reply's body or an error text, so only its return
 * value tells the caller which of the two it holds.
 */
#include "game/platform/SecureHttpPoster.h"

#include "engine/Core/DebugLog.h"
#include "game/platform/WebErrorCodes.h"

#include <curl/curl.h>

namespace
{
// WinHTTP's scheme numbers, in the table's order, and libcurl's bits.
struct SWebAuthScheme
{
    int32_t scheme;
    unsigned long bits;
};
constexpr SWebAuthScheme WEB_AUTH_SCHEMES[] = {
    {2, CURLAUTH_NTLM}, {1, CURLAUTH_BASIC}, {16, CURLAUTH_NEGOTIATE}, {8, CURLAUTH_DIGEST},
};
constexpr int32_t WEB_AUTH_PASSPORT = 4;

// An unlisted scheme gives 0 just as Passport does, but without the log line.
unsigned long FindWebAuthBits(int32_t scheme)
{
    for (const SWebAuthScheme& entry : WEB_AUTH_SCHEMES) {
        if (entry.scheme == scheme) {
            return entry.bits;
        }
    }
    if (scheme == WEB_AUTH_PASSPORT) {
        DebugMessage("WARNING: CSecureHttpPoster: Passport authentication is not available; none is used");
    }
    return 0;
}
} // namespace

CSecureHttpPoster::CSecureHttpPoster(const std::string& agent, const std::string& url, const std::string& user,
                                     const std::string& password, int32_t authScheme)
    : m_Agent(agent), m_User(user), m_Password(password), m_AuthBits(FindWebAuthBits(authScheme))
{
    // The result is dropped here: a rejected URL leaves m_Url empty, and Post reports that as
    // INVALID_URL.
    SetUrl(url);
}

int32_t CSecureHttpPoster::SetUrl(const std::string& url)
{
    // Split into a local first, so that a failure leaves m_Url and m_Parts describing the same
    // address.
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

int32_t CSecureHttpPoster::Post(const std::string& body, std::string& out)
{
    out.clear();
    // Reset before the early returns, so a post that is refused here does not show the previous
    // answer's status.
    m_LastStatus = 0;
    if (m_Url.empty()) {
        GetErrorText(uint32_t(WebError::INVALID_URL), out);
        return WebError::INVALID_URL;
    }
    SWebRequest request;
    request.url = m_Url;
    request.agent = m_Agent;
    request.body = body;
    request.timeoutMs = m_TimeoutMs;
    request.cancel = m_Cancel;
    if (m_AuthBits != 0) {
        // A Basic password would cross the network readable.
        if (m_AuthBits == CURLAUTH_BASIC && !m_Parts.IsSecure()) {
            DebugMessage("ERROR: CSecureHttpPoster: Basic credentials are sent only over https, not to %s",
                         m_Parts.host.c_str());
            GetErrorText(uint32_t(WebError::SECURE_FAILURE), out);
            return WebError::SECURE_FAILURE;
        }
        request.authBits = m_AuthBits;
        request.userName = m_User;
        request.password = m_Password;
    }
    SWebReply reply;
    const int32_t result = m_Transfer.Perform(request, reply);
    m_LastStatus = reply.status;
    if (result != WebError::NONE) {
        GetErrorText(uint32_t(result), out);
        return result;
    }
    if (!m_AcceptAnyStatus && (reply.status < 200 || reply.status > 299)) {
        // GetStatusText overwrites this when it knows the status; 418 has no row there and stays
        // "HTTP status 418".
        out = "HTTP status " + std::to_string(reply.status);
        GetStatusText(reply.status, out);
        return WebError::HTTP_STATUS_FAILED;
    }
    out = std::move(reply.body);
    return WebError::NONE;
}

bool HttpPostForText(const std::string& url, std::string& out)
{
    CSecureHttpPoster poster("", url, "", "", 0);
    return poster.Post("", out) == WebError::NONE;
}
