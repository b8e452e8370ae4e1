/*
 * Supplies the wording for failed posts from two constant tables, one for error codes and one for
 * HTTP statuses, both searched by the same helper. GetErrorText leaves a text in out for each
 * code, falling back to the bare number, while GetStatusText writes only when it knows the status.
 * A caller can therefore put its own text in out first and let GetStatusText improve on it, as
 * Post does. Neither method touches an object's state.
 */
#include "game/platform/SecureHttpPoster.h"

#include <cinttypes>
#include <cstdio>

// The texts are the descriptions the codes and statuses carry in the WinHTTP
// and Windows documentation, so that a failure reads the same as the
// numbers it is reported with.
namespace
{
// The row type of both tables. The text points to a string literal, which lives as long as the
// program and is never freed, so a pointer returned from a lookup stays valid.
struct SWebCodeText
{
    uint32_t code;
    const char* text;
};

// Small numbers such as 6 and 122 are general Windows error codes, those from 12001 upwards are
// WinHTTP's own. The codes rise and none occurs twice; the lookup does not need the order, but it
// returns the first match, so a second row with the same code would never be used. Adjacent
// literals are joined without a space, so each piece of a split text has to carry its own space at
// the break.
constexpr SWebCodeText WEB_ERROR_TEXTS[] = {
    {6, "The handle is invalid. (Windows error code)"},
    {8, "Not enough storage is available to process this command. (Windows error code)"},
    {18, "No more files have been found. (Windows error code)"},
    {50, "The required protocol stack is not loaded and the application cannot start WinSock."},
    {122, "The data area passed to a system call is too small. (Windows error code)"},
    {259, "No more data is available. (Windows error code)"},
    {12001, "Obsolete; no longer used. (out of handles)"},
    {12002, "The request has timed out."},
    {12004, "An internal error has occurred."},
    {12005, "The URL is invalid."},
    {12006, "The URL specified a scheme other than \"http:\" or \"https:\"."},
    {12007, "The server name cannot be resolved."},
    {12009, "A request to WinHttpQueryOption or WinHttpSetOption specified an invalid option value."},
    {12011, "The requested option cannot be set, only queried."},
    {12012, "The WinHTTP function support is being shut down or unloaded."},
    {12015, "The login attempt failed. When this error is encountered, the request handle should be closed "
            "with WinHttpCloseHandle. A new request handle must be created before retrying the function that "
            "originally produced this error."},
    {12017, "The operation was canceled, usually because the handle on which the request was operating was "
            "closed before the operation completed."},
    {12018, "The type of handle supplied is incorrect for this operation."},
    {12019, "The requested operation cannot be carried out because the handle supplied is not in the correct "
            "state."},
    {12029, "Connection to the server failed."},
    {12030, "The connection with the server has been reset or terminated, or an incompatible SSL protocol was "
            "encountered."},
    {12032, "The WinHTTP function failed. The desired function can be retried on the same request handle."},
    {12037, "Indicates that a required certificate is not within its validity period when verifying against "
            "the current system clock or the timestamp in the signed file, or that the validity periods of the "
            "certification chain do not nest correctly."},
    {12038, "Returned when a certificate CN name does not match the passed value."},
    {12044, "The server requests client authentication."},
    {12045, "Indicates that a certificate chain was processed, but terminated in a root certificate that is "
            "not trusted by the trust provider."},
    {12057, "Indicates that revocation cannot be checked because the revocation server was offline."},
    {12100, "Returned by the HttpRequest object if a requested operation cannot be performed before calling "
            "the Open method."},
    {12101, "Returned by the HttpRequest object if a requested operation cannot be performed before calling "
            "the Send method."},
    {12102, "Returned by the HttpRequest object if a specified option cannot be requested after the Send "
            "method has been called."},
    {12103, "Returned by the HttpRequest object if a specified option cannot be requested after the Open "
            "method has been called."},
    {12150, "The requested header cannot be located."},
    {12152, "The server response cannot be parsed."},
    {12154, "The supplied header is invalid."},
    {12155, "The request made to HttpQueryInfo is invalid."},
    {12156, "The redirection failed because either the scheme changed or all attempts made to redirect failed "
            "(default is five attempts)."},
    {12157, "Indicates that an error occurred having to do with a secure channel."},
    {12166, "An error occurred executing the script code in the Proxy Auto-Configuration (PAC) file."},
    {12167, "The PAC file cannot be downloaded."},
    {12169, "Indicates that a certificate is invalid."},
    {12170, "Indicates that a certificate has been revoked."},
    {12172, "The WinHTTP function support is not initialized."},
    {12175, "One or more errors were found in the Secure Sockets Layer (SSL) certificate sent by the server."},
    {12178, "Returned by WinHttpGetProxyForUrl when a proxy for the specified URL cannot be located."},
    {12179, "Indicates that a certificate is not valid for the requested usage."},
    {12180, "Returned by WinHttpDetectAutoProxyConfigUrl if WinHTTP was unable to discover the URL of the Proxy "
            "Auto-Configuration (PAC) file."},
    {12181, "A larger number of headers were present in a response than WinHTTP could receive."},
    {12182, "The size of headers received exceeds the limit for the request handle."},
    {12183, "Overflow condition wass encountered in the course of parsing chunked encoding."},
    {12184, "Returned when an incoming response exceeds an internal WinHTTP size limit."},
};

// Kept apart from the error codes because the two sets of numbers are unrelated: GetErrorText(404)
// gives the fallback with the number, and only GetStatusText(404) finds the sentence about the
// URI. The list has gaps; 306 and 418, for example, have no row. Success statuses are listed as
// well, though Post asks only for those outside 200 to 299.
constexpr SWebCodeText HTTP_STATUS_TEXTS[] = {
    {100, "The request can be continued."},
    {101, "The server has switched protocols in an upgrade header."},
    {200, "The request completed successfully."},
    {201, "The request has been fulfilled and resulted in the creation of a new resource."},
    {202, "The request has been accepted for processing, but the processing has not been completed."},
    {203, "The returned meta information in the entity-header is not the definitive set available from the "
          "origin server."},
    {204, "The server has fulfilled the request, but there is no new information to send back."},
    {205, "The request has been completed, and the client program should reset the document view that caused "
          "the request to be sent to allow the user to easily initiate another input action."},
    {206, "The server has fulfilled the partial GET request for the resource."},
    {207, "During a World Wide Web Distributed Authoring and Versioning (WebDAV) operation, this indicates "
          "multiple status codes for a single response."},
    {300, "The requested resource is available at one or more locations."},
    {301, "The requested resource has been assigned to a new permanent Uniform Resource Identifier (URI), and "
          "any future references to this resource should be done using one of the returned URIs."},
    {302, "The requested resource resides temporarily under a different URI."},
    {303, "The response to the request can be found under a different URI and should be retrieved using a GET "
          "HTTP verb on that resource."},
    {304, "The requested resource has not been modified."},
    {305, "The requested resource must be accessed through the proxy given by the location field."},
    {307, "The redirected request keeps the same HTTP verb. HTTP/1.1 behavior."},
    {400, "The request could not be processed by the server due to invalid syntax."},
    {401, "The requested resource requires user authentication."},
    {402, "Not implemented in the HTTP protocol."},
    {403, "The server understood the request, but cannot fulfill it."},
    {404, "The server has not found anything that matches the requested URI."},
    {405, "The HTTP verb used is not allowed."},
    {406, "No responses acceptable to the client were found."},
    {407, "Proxy authentication required."},
    {408, "The server timed out waiting for the request."},
    {409, "The request could not be completed due to a conflict with the current state of the resource. The "
          "user should resubmit with more information."},
    {410, "The requested resource is no longer available at the server, and no forwarding address is known."},
    {411, "The server cannot accept the request without a defined content length."},
    {412, "The precondition given in one or more of the request header fields evaluated to false when it was "
          "tested on the server."},
    {413, "The server cannot process the request because the request entity is larger than the server is able "
          "to process."},
    {414, "The server cannot service the request because the request URI is longer than the server can "
          "interpret."},
    {415, "The server cannot service the request because the entity of the request is in a format not "
          "supported by the requested resource for the requested method."},
    {449, "The request should be retried after doing the appropriate action."},
    {500, "The server encountered an unexpected condition that prevented it from fulfilling the request."},
    {501, "The server does not support the functionality required to fulfill the request."},
    {502, "The server, while acting as a gateway or proxy, received an invalid response from the upstream "
          "server it accessed in attempting to fulfill the request."},
    {503, "The service is temporarily overloaded."},
    {504, "The request was timed out waiting for a gateway."},
    {505, "The server does not support the HTTP protocol version that was used in the request message."},
};

// The table is taken as a reference to an array, so its length is deduced and the loop covers all
// rows without a separate count; a plain pointer would not compile here. The search goes row by
// row, which suits tables this short: for 12002 it passes the seven rows ahead and returns the
// time-out text.
template <size_t N>
const char* FindWebText(const SWebCodeText (&table)[N], uint32_t code)
{
    for (const SWebCodeText& entry : table) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    // Null means that there is no row. Both callers test for it before assigning, because building
    // a std::string from a null pointer is undefined.
    return nullptr;
}
} // namespace

// Replaces whatever out held. Post casts its int32_t codes to uint32_t on the way in, so the
// fallback shows the unsigned form: -1 would read as 4294967295.
void CSecureHttpPoster::GetErrorText(uint32_t code, std::string& out)
{
    // There are no system texts for these numbers here: the table comes first.
    if (const char* text = FindWebText(WEB_ERROR_TEXTS, code)) {
        out = text;
        return;
    }
    // The fixed words take 37 characters and the largest uint32_t ten more, so with the terminator
    // at most 48 of the 64 bytes are used. A longer wording has to be checked against this size,
    // or snprintf cuts it short.
    char text[64];
    // PRIu32 supplies the conversion that matches uint32_t on the platform at hand; a plain %lu
    // would be wrong where long has 64 bits.
    std::snprintf(text, sizeof(text), "WinHTTP function returned error code %" PRIu32, code);
    out = text;
}

// There is no return value, so a caller that must end up with some text has to place its own in
// out before the call.
void CSecureHttpPoster::GetStatusText(int32_t status, std::string& out)
{
    // Tested before the cast below, which would turn a negative status into a large unsigned
    // number: -1 would be looked up as 4294967295.
    if (status < 0) {
        return;
    }
    if (const char* text = FindWebText(HTTP_STATUS_TEXTS, uint32_t(status))) {
        out = text;
    }
}
