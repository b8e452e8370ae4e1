/*
 * Posts a fixed XML request to an address and takes the version from the text after the first
 * equals sign of the reply. The version is emptied first and filled only when the result is
 * ANSWERED.
 */
#include "game/platform/VersionRequest.h"

#include "engine/Shell/BasicGameShell.h"
#include "game/platform/HttpPostClient.h"
#include "game/platform/WebErrorCodes.h"

namespace
{
constexpr const char* VERSION_REQUEST_BODY =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><RpcRequest><RpcMethod>Version</RpcMethod></RpcRequest>";
} // namespace

int32_t RequestVersionInfo(const char* address, std::string& version)
{
    version.clear();
    if (address == nullptr || address[0] == '\0') {
        return VersionRequest::NO_VERSION;
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    CHttpPostClient client(shell != nullptr ? shell->GetCaption() : std::string(), address);
    std::string reply;
    const int32_t result = client.Post(VERSION_REQUEST_BODY, reply);
    // A missing connection is reported apart from other failures, which all become NO_VERSION.
    if (result == WebError::NOT_CONNECTED) {
        return VersionRequest::NOT_CONNECTED;
    }
    const size_t equals = reply.find('=');
    if (result != WebError::NONE || equals == std::string::npos) {
        return VersionRequest::NO_VERSION;
    }
    version = reply.substr(equals + 1);
    // The last part names the build, not the release.
    const size_t dot = version.rfind('.');
    if (dot != std::string::npos) {
        version.resize(dot);
    }
    return VersionRequest::ANSWERED;
}
