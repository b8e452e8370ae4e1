#pragma once

#include <cstdint>

// The error numbers the web clients answer, the Windows and WinHTTP numbers
// the error-text table is keyed by, so a caller can show the table's text
// whatever library carried the request.
namespace WebError
{
constexpr int32_t NONE = 0;
constexpr int32_t NOT_ENOUGH_MEMORY = 8;
constexpr int32_t INTERNAL_ERROR = 12004;
constexpr int32_t INVALID_URL = 12005;
constexpr int32_t UNRECOGNIZED_SCHEME = 12006;
constexpr int32_t TIMEOUT = 12002;
constexpr int32_t NAME_NOT_RESOLVED = 12007;
constexpr int32_t OPERATION_CANCELLED = 12017;
constexpr int32_t CANNOT_CONNECT = 12029;
constexpr int32_t CONNECTION_ERROR = 12030;
constexpr int32_t INVALID_SERVER_RESPONSE = 12152;
constexpr int32_t REDIRECT_FAILED = 12156;
constexpr int32_t SECURE_FAILURE = 12175;
constexpr int32_t RESPONSE_DRAIN_OVERFLOW = 12184;
// No connection to the network or to the URL's host (the version client's answer).
constexpr int32_t NOT_CONNECTED = 2250;
// A status the caller did not accept: the general failure code.
constexpr int32_t HTTP_STATUS_FAILED = int32_t(0x80004005u);
} // namespace WebError
