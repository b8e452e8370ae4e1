/*
 * Performs one blocking POST through libcurl and turns its outcome into a reply and a WebError
 * code. Perform sets all options afresh on a kept handle, the two callbacks collect the body and
 * watch the cancel flag through one SWebReceive, and MapCurlResult translates failures. An HTTP
 * error status is no failure here: it reaches the caller in reply.status with the body.
 */
#include "game/platform/WebTransfer.h"

#include "game/platform/WebErrorCodes.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace
{
// More than any answer of the services; a larger one is not read into memory.
constexpr size_t MAX_WEB_ANSWER_BYTES = 16u * 1024u * 1024u;

// Passed to both callbacks as their user pointer. It lives on Perform's stack, which is enough
// because the transfer ends before Perform returns.
struct SWebReceive
{
    std::string* body = nullptr;
    bool overflowed = false;
    const std::atomic<bool>* cancel = nullptr;
};

void InitializeWebCurlOnce()
{
    static std::once_flag once;
    // libcurl's global set-up must come before its other calls, and transfers may start on several
    // threads, so the first caller runs it while the others wait.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnWebAnswerBytes(char* data, size_t size, size_t count, void* user)
{
    SWebReceive* receive = static_cast<SWebReceive*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so the body never grows past the limit. An answer of exactly 16 MiB
    // still passes.
    if (receive->body->size() + bytes > MAX_WEB_ANSWER_BYTES) {
        receive->overflowed = true;
        // Taking fewer bytes than offered makes libcurl end the transfer with CURLE_WRITE_ERROR.
        // The flag tells Perform why.
        return 0;
    }
    receive->body->append(data, bytes);
    return bytes;
}

int OnWebTransferProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const SWebReceive* receive = static_cast<const SWebReceive*>(user);
    // A nonzero answer ends the transfer with CURLE_ABORTED_BY_CALLBACK, which becomes
    // OPERATION_CANCELLED.
    return receive->cancel != nullptr && receive->cancel->load() ? 1 : 0;
}

// Owns what one request hands to libcurl until the transfer is over.
struct SWebRequestParts
{
    curl_slist* headers = nullptr;
    curl_mime* form = nullptr;
    ~SWebRequestParts()
    {
        // Both calls accept null, so this also serves a request without a form or one that failed
        // half-way.
        curl_slist_free_all(headers);
        curl_mime_free(form);
    }
};

bool BuildWebForm(CURL* handle, const SWebRequest& request, SWebRequestParts& parts)
{
    // Stored in parts at once, so the caller's parts object frees the form on every way out.
    parts.form = curl_mime_init(handle);
    if (parts.form == nullptr) {
        return false;
    }
    for (size_t i = 0; i < 2; ++i) {
        // An empty name means an unused slot. A named field with an empty value is still sent.
        if (request.formFieldNames[i].empty()) {
            continue;
        }
        curl_mimepart* field = curl_mime_addpart(parts.form);
        curl_mime_name(field, request.formFieldNames[i].c_str());
        // The size is passed along, so zero bytes inside a value do not cut it short.
        curl_mime_data(field, request.formFieldValues[i].data(), request.formFieldValues[i].size());
    }
    curl_mimepart* file = curl_mime_addpart(parts.form);
    curl_mime_name(file, request.formFilePart.c_str());
    return curl_mime_filedata(file, request.formFilePath.c_str()) == CURLE_OK;
}

void SetWebSecurity(CURL* handle)
{
    // Must be applied for every request, since curl_easy_reset puts these options back to
    // libcurl's defaults.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // A 3xx answer therefore comes back as an ordinary reply with its own status.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    if (const char* caFile = std::getenv("SUNDERMOOR_TEST_CA_FILE"); caFile != nullptr && caFile[0] != '\0') {
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile);
    }
}
} // namespace

CWebTransfer::~CWebTransfer()
{
    Reset();
}

int32_t CWebTransfer::Perform(const SWebRequest& request, SWebReply& reply)
{
    // Nothing of an earlier answer remains in a reused reply, even when the request fails before
    // it is sent.
    reply = SWebReply();
    InitializeWebCurlOnce();
    if (m_Handle == nullptr) {
        m_Handle = curl_easy_init();
        if (m_Handle == nullptr) {
            reply.detail = "libcurl could not make a handle";
            return WebError::INTERNAL_ERROR;
        }
    } else {
        // Options go, the open connection stays.
        curl_easy_reset(m_Handle);
    }
    // The handle keeps the addresses of this buffer, of receive and of the header list after the
    // call returns. The reset at the start of the next Perform clears them before another transfer
    // can use them.
    char errorText[CURL_ERROR_SIZE] = {};
    SWebReceive receive;
    receive.body = &reply.body;
    receive.cancel = request.cancel;
    SWebRequestParts parts;

    curl_easy_setopt(m_Handle, CURLOPT_URL, request.url.c_str());
    // Without this libcurl may use signals for its time-outs, which does not suit a transfer on a
    // worker thread.
    curl_easy_setopt(m_Handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(m_Handle, CURLOPT_WRITEFUNCTION, &OnWebAnswerBytes);
    curl_easy_setopt(m_Handle, CURLOPT_WRITEDATA, &receive);
    // The progress callback is off by default. Without this line the cancel flag would never be
    // looked at.
    curl_easy_setopt(m_Handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_Handle, CURLOPT_XFERINFOFUNCTION, &OnWebTransferProgress);
    curl_easy_setopt(m_Handle, CURLOPT_XFERINFODATA, &receive);
    SetWebSecurity(m_Handle);
    // The stall limit is counted in whole seconds by libcurl.
    const long stallSeconds = long((request.timeoutMs + 999) / 1000);
    curl_easy_setopt(m_Handle, CURLOPT_CONNECTTIMEOUT_MS, long(request.timeoutMs));
    curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // The milliseconds are rounded up: 1500 gives (1500 + 999) / 1000 = 2 seconds. A time-out of 0
    // gives 0 and is raised to 1, because 0 would switch the stall limit off. There is no limit on
    // the whole transfer, so a slow answer that keeps moving may take longer than timeoutMs.
    curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_TIME, stallSeconds > 0 ? stallSeconds : 1L);
    if (!request.agent.empty()) {
        curl_easy_setopt(m_Handle, CURLOPT_USERAGENT, request.agent.c_str());
    }
    if (request.authBits != 0) {
        curl_easy_setopt(m_Handle, CURLOPT_HTTPAUTH, request.authBits);
        curl_easy_setopt(m_Handle, CURLOPT_USERNAME, request.userName.c_str());
        curl_easy_setopt(m_Handle, CURLOPT_PASSWORD, request.password.c_str());
    }
    // No "Expect: 100-continue" round trip before a large body.
    parts.headers = curl_slist_append(parts.headers, "Expect:");
    // libcurl keeps the pointer and does not copy the list, so parts must outlive the transfer.
    curl_easy_setopt(m_Handle, CURLOPT_HTTPHEADER, parts.headers);
    // The form file decides the kind of request. When it is given, request.body is not sent.
    if (!request.formFilePath.empty()) {
        if (!BuildWebForm(m_Handle, request, parts)) {
            reply.detail = "the form file cannot be read";
            return WebError::INTERNAL_ERROR;
        }
        curl_easy_setopt(m_Handle, CURLOPT_MIMEPOST, parts.form);
    } else {
        curl_easy_setopt(m_Handle, CURLOPT_POST, 1L);
        // The explicit size lets the body hold zero bytes, and an empty body goes out with length
        // 0. The body itself is not copied, so request must stay unchanged until the transfer
        // ends.
        curl_easy_setopt(m_Handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(m_Handle, CURLOPT_POSTFIELDS, request.body.c_str());
    }

    const CURLcode result = curl_easy_perform(m_Handle);
    // Read before the result is judged, so a transfer that broke after the headers still reports
    // its status. It stays 0 when no answer came.
    long status = 0;
    curl_easy_getinfo(m_Handle, CURLINFO_RESPONSE_CODE, &status);
    reply.status = int32_t(status);
    curl_off_t length = -1;
    if (curl_easy_getinfo(m_Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        reply.contentLength = int64_t(length);
    }
    if (result != CURLE_OK) {
        // libcurl does not fill the buffer for every failure, so the general text of the code
        // stands in.
        reply.detail = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        // The mapping would give the same code for the write error, but this text names the limit.
        if (receive.overflowed) {
            reply.detail = "the answer is larger than 16 MiB";
            return WebError::RESPONSE_DRAIN_OVERFLOW;
        }
        return MapCurlResult(result);
    }
    // A negative length means the answer named none, as with a chunked one, and there is nothing
    // to compare.
    if (reply.contentLength >= 0 && uint64_t(reply.contentLength) != reply.body.size()) {
        reply.detail = "the answer's length differs from its Content-Length";
        return WebError::INVALID_SERVER_RESPONSE;
    }
    return WebError::NONE;
}

// May be called repeatedly. The next Perform makes a new handle and has to connect again.
void CWebTransfer::Reset()
{
    if (m_Handle != nullptr) {
        curl_easy_cleanup(m_Handle);
        m_Handle = nullptr;
    }
}

// Several libcurl codes share one number, so the finer cause is left to reply.detail. A code not
// listed becomes INTERNAL_ERROR.
int32_t MapCurlResult(int curlCode)
{
    switch (CURLcode(curlCode)) {
    case CURLE_OK:
        return WebError::NONE;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return WebError::UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT:
        return WebError::INVALID_URL;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
        return WebError::NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
        return WebError::CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return WebError::TIMEOUT;
    case CURLE_ABORTED_BY_CALLBACK:
        return WebError::OPERATION_CANCELLED;
    case CURLE_TOO_MANY_REDIRECTS:
        return WebError::REDIRECT_FAILED;
    case CURLE_OUT_OF_MEMORY:
        return WebError::NOT_ENOUGH_MEMORY;
    case CURLE_WRITE_ERROR:
        return WebError::RESPONSE_DRAIN_OVERFLOW;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return WebError::INVALID_SERVER_RESPONSE;
    // These four mean that the connection was made but broke or stayed silent during the exchange.
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return WebError::CONNECTION_ERROR;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return WebError::SECURE_FAILURE;
    default:
        return WebError::INTERNAL_ERROR;
    }
}

std::string EscapeForUrl(const std::string& text)
{
    InitializeWebCurlOnce();
    // For "a b&c" this gives "a%20b%26c". With an empty text the length is 0, and libcurl then
    // measures the string itself and finds nothing.
    char* escaped = curl_easy_escape(nullptr, text.data(), int(text.size()));
    if (escaped == nullptr) {
        return std::string();
    }
    std::string result(escaped);
    curl_free(escaped);
    return result;
}
