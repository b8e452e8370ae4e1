/*
 * Splits a URL with libcurl's parser and accepts only http and https with a usable host, port and
 * path. SplitWebUrl fills a local copy and hands it over on success alone. IsLoopbackUrl builds on
 * it, so a URL that does not split is never loopback.
 */
#include "game/platform/WebUrl.h"

#include "game/platform/WebErrorCodes.h"

#include <curl/curl.h>

#include <charconv>

namespace
{
// The clients' host and path buffers held 1024 characters each.
constexpr size_t MAX_WEB_URL_PART_LENGTH = 1024;

// An absent part gives an empty string. The text belongs to libcurl, so it is copied and then
// freed.
std::string TakeWebUrlPart(CURLU* parsed, CURLUPart which, unsigned int flags)
{
    char* text = nullptr;
    if (curl_url_get(parsed, which, &text, flags) != CURLUE_OK || text == nullptr) {
        return std::string();
    }
    std::string result(text);
    curl_free(text);
    return result;
}
} // namespace

int32_t SplitWebUrl(const std::string& url, SWebUrl& parts)
{
    CURLU* parsed = curl_url();
    if (parsed == nullptr) {
        return WebError::NOT_ENOUGH_MEMORY;
    }
    SWebUrl split;
    int32_t result = WebError::NONE;
    // The flag lets a foreign scheme parse, so that it gets its own error below instead of
    // INVALID_URL.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        result = WebError::INVALID_URL;
    } else {
        split.scheme = TakeWebUrlPart(parsed, CURLUPART_SCHEME, 0);
        split.host = TakeWebUrlPart(parsed, CURLUPART_HOST, 0);
        split.path = TakeWebUrlPart(parsed, CURLUPART_PATH, 0);
        const std::string query = TakeWebUrlPart(parsed, CURLUPART_QUERY, 0);
        if (!query.empty()) {
            split.path += "?" + query;
        }
        // Without a port in the URL the flag supplies the scheme's: 80 or 443.
        const std::string port = TakeWebUrlPart(parsed, CURLUPART_PORT, CURLU_DEFAULT_PORT);
        uint32_t portNumber = 0;
        std::from_chars(port.data(), port.data() + port.size(), portNumber);
        split.port = uint16_t(portNumber);
        // Tested first, since an unknown scheme may have no default port and would fail as port 0.
        if (split.scheme != "http" && split.scheme != "https") {
            result = WebError::UNRECOGNIZED_SCHEME;
        } else if (split.host.empty() || split.host.size() > MAX_WEB_URL_PART_LENGTH || split.path.size() > MAX_WEB_URL_PART_LENGTH ||
                   portNumber == 0 || portNumber > 65535) {
            result = WebError::INVALID_URL;
        }
    }
    curl_url_cleanup(parsed);
    if (result == WebError::NONE) {
        parts = split;
    }
    return result;
}

bool IsLoopbackUrl(const std::string& url)
{
    SWebUrl parts;
    if (SplitWebUrl(url, parts) != WebError::NONE) {
        return false;
    }
    return parts.host == "127.0.0.1" || parts.host == "[::1]" || parts.host == "localhost";
}
