#pragma once

#include <cstdint>
#include <string>

// A URL split as the web clients keep it: scheme, host, port and the path
// with its query. The port is the URL's own, else the scheme's.
struct SWebUrl
{
    std::string scheme;   // "http" or "https"
    std::string host;
    uint16_t port = 0;
    std::string path;     // with the query, "/" at least
    bool IsSecure() const { return scheme == "https"; }
};

// 0 with the parts, or WebError::INVALID_URL (unparsable, no host, a host or
// path longer than 1024 characters) or WebError::UNRECOGNIZED_SCHEME (not
// http or https). On failure parts is left as it was.
int32_t SplitWebUrl(const std::string& url, SWebUrl& parts);

// True for an http or https URL whose host is 127.0.0.1, ::1 or localhost.
bool IsLoopbackUrl(const std::string& url);
