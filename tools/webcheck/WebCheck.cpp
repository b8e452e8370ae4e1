// webcheck: drives the game's web clients against a server, for the
// WebClients test and by hand.
//   webcheck post --url URL [--body TEXT] [--accept-any-status] [--timeout-ms N]
//       the social client's poster (CSecureHttpPoster)
//   webcheck update --url URL [--accept-any-status] [--timeout-ms N]
//       the version request (CHttpPostClient) with its XML request body
//   webcheck social --url BASE --settings FILE --store FILE [--image FILE]
//                   [--message TEXT] [--timeout-ms N] [--seconds N]
//       the social-network client: signs in (addresses under BASE), then
//       posts the image when one is given
// Each prints what came back as "key value" lines; the exit status is 0
// when the request (or the sign-in and post) succeeded, 1 when it failed,
// 2 for a wrong command line.
#include "tools/common/ToolArguments.h"
#include "tools/webcheck/WebCheckSocial.h"

#include "game/platform/HttpPostClient.h"
#include "game/platform/SecureHttpPoster.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The version service's request: one remote procedure call in XML.
constexpr const char* VERSION_REQUEST =
    "<?xml version=\"1.0\"?><methodCall><methodName>GetVersion</methodName><params><param><value>"
    "<string>Sundermoor</string></value></param></params></methodCall>";

int PrintUsage()
{
    std::fprintf(stderr,
                 "usage: webcheck post|update --url URL [--body TEXT] [--accept-any-status] [--timeout-ms N]\n"
                 "       webcheck social --url BASE --settings FILE --store FILE [--image FILE] [--message TEXT]\n"
                 "                       [--timeout-ms N] [--seconds N]\n");
    return 2;
}

void PrintAnswer(int32_t code, int32_t status, const SWebUrl& parts, const std::string& text)
{
    std::printf("port %u\n", unsigned(parts.port));
    std::printf("code %" PRId32 "\n", code);
    std::printf("status %" PRId32 "\n", status);
    std::printf("text %s\n", text.c_str());
}

int RunPost(const SWebCheckOptions& options)
{
    CSecureHttpPoster poster("webcheck", options.url, "", "", 0);
    poster.SetAcceptAnyStatus(options.acceptAnyStatus);
    poster.SetTimeoutMs(options.timeoutMs);
    std::string text;
    const int32_t code = poster.Post(options.body, text);
    PrintAnswer(code, poster.GetLastStatus(), poster.GetUrlParts(), text);
    return code == 0 ? 0 : 1;
}

int RunUpdate(const SWebCheckOptions& options)
{
    CHttpPostClient client("webcheck", options.url);
    client.SetAcceptAnyStatus(options.acceptAnyStatus);
    client.SetTimeoutMs(options.timeoutMs);
    std::string reply;
    const int32_t code = client.Post(options.body.empty() ? VERSION_REQUEST : options.body, reply);
    std::string text = reply;
    if (code != 0) {
        CSecureHttpPoster::GetErrorText(uint32_t(code), text);
        CSecureHttpPoster::GetStatusText(client.GetLastStatus(), text);
    }
    PrintAnswer(code, client.GetLastStatus(), client.GetUrlParts(), text);
    // The version the service names, between the reply's first string tags.
    const size_t open = reply.find("<string>");
    const size_t close = reply.find("</string>");
    if (code == 0 && open != std::string::npos && close != std::string::npos && close > open) {
        std::printf("version %s\n", reply.substr(open + 8, close - open - 8).c_str());
    }
    return code == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return PrintUsage();
    }
    const std::string command = argv[1];
    SWebCheckOptions options;
    for (int i = 2; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        int64_t number = 0;
        if (std::strcmp(argv[i], "--url") == 0 && hasValue) {
            options.url = argv[++i];
        } else if (std::strcmp(argv[i], "--body") == 0 && hasValue) {
            options.body = argv[++i];
        } else if (std::strcmp(argv[i], "--settings") == 0 && hasValue) {
            options.settingsFile = argv[++i];
        } else if (std::strcmp(argv[i], "--store") == 0 && hasValue) {
            options.storeFile = argv[++i];
        } else if (std::strcmp(argv[i], "--image") == 0 && hasValue) {
            options.imageFile = argv[++i];
        } else if (std::strcmp(argv[i], "--message") == 0 && hasValue) {
            options.message = argv[++i];
        } else if (std::strcmp(argv[i], "--accept-any-status") == 0) {
            options.acceptAnyStatus = true;
        } else if (std::strcmp(argv[i], "--timeout-ms") == 0 && hasValue &&
                   ParseToolNumber(argv[i + 1], 1, 600000, number)) {
            options.timeoutMs = uint32_t(number);
            ++i;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue &&
                   ParseToolNumber(argv[i + 1], 1, 7200, number)) {
            options.seconds = uint32_t(number);
            ++i;
        } else {
            return PrintUsage();
        }
    }
    if (options.url.empty()) {
        return PrintUsage();
    }
    if (command == "post") {
        return RunPost(options);
    }
    if (command == "update") {
        return RunUpdate(options);
    }
    if (command == "social" && !options.settingsFile.empty() && !options.storeFile.empty()) {
        return RunWebCheckSocial(options);
    }
    return PrintUsage();
}
