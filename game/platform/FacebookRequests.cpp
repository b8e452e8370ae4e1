#include "game/platform/FacebookRequests.h"

#include "engine/Core/DebugLog.h"
#include "game/platform/SecureHttpPoster.h"
#include "game/platform/WebErrorCodes.h"
#include "game/platform/WebTransfer.h"

#include <json/json.h>

#include <memory>

namespace
{
// Longer than any id, code or token the services hand out; a longer answer
// is not one of them.
constexpr size_t MAX_FACEBOOK_VALUE_LENGTH = 900;

// Visible ASCII only: the values go into a settings file and into requests.
bool IsPlainValue(const std::string& text)
{
    if (text.empty() || text.size() > MAX_FACEBOOK_VALUE_LENGTH) {
        return false;
    }
    for (char c : text) {
        if (c < 0x21 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

// The user id becomes part of the upload's path.
bool IsPlainUserId(const std::string& text)
{
    if (text.empty() || text.size() > 64) {
        return false;
    }
    for (char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             c == '_' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::string TrimLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// jsoncpp throws on answers nested beyond its limit: caught here, the one caller.
bool ParseJsonObject(const std::string& answer, Json::Value& value)
{
    try {
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        return reader->parse(answer.data(), answer.data() + answer.size(), &value, &errors) && value.isObject();
    } catch (...) {
        return false;
    }
}

std::string JsonMemberText(const Json::Value& object, const char* name)
{
    const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
    if (member == nullptr) {
        return std::string();
    }
    if (member->isString()) {
        return member->asString();
    }
    if (member->isUInt64()) {
        return std::to_string(member->asUInt64());
    }
    return std::string();
}

std::string FormField(const char* name, const std::string& value)
{
    return std::string(name) + "=" + EscapeForUrl(value);
}

// The Graph interface answers errors as JSON with a 4xx status: any status
// is taken so that its "error" can be read; the caller judges the status.
bool PostToGraph(const SFacebookConfig& config, const char* path, const std::string& body, std::string& answer,
                 int32_t& status)
{
    CSecureHttpPoster poster("", config.graphUrl + path, "", "", 0);
    poster.SetAcceptAnyStatus(true);
    poster.SetTimeoutMs(config.timeoutMs);
    poster.SetCancelFlag(config.cancel);
    const int32_t result = poster.Post(body, answer);
    status = poster.GetLastStatus();
    if (result != WebError::NONE) {
        DebugMessage("WARNING: CFacebookService: the request to %s failed: %s", path, answer.c_str());
        return false;
    }
    return true;
}

// The operator's service: only a status of 200..299 brings an answer.
bool PostToOperator(const SFacebookConfig& config, const std::string& url, std::string& answer)
{
    CSecureHttpPoster poster("", url, "", "", 0);
    poster.SetTimeoutMs(config.timeoutMs);
    poster.SetCancelFlag(config.cancel);
    const int32_t result = poster.Post("", answer);
    if (result != WebError::NONE) {
        DebugMessage("WARNING: CFacebookService: the sign-in service did not answer: %s", answer.c_str());
        return false;
    }
    answer = TrimLineEnd(answer);
    return true;
}

bool EnsureInstallId(const SFacebookConfig& config, SFacebookSignIn& values)
{
    if (!values.uid.empty()) {
        return true;
    }
    std::string answer;
    if (!PostToOperator(config, config.installIdUrl, answer)) {
        return false;
    }
    if (!IsPlainValue(answer)) {
        DebugMessage("ERROR: CFacebookService: the install id service's answer is not an id");
        return false;
    }
    values.uid = answer;
    return true;
}

bool EnsureAppAccessToken(const SFacebookConfig& config, SFacebookSignIn& values)
{
    if (!values.appToken.empty()) {
        return true;
    }
    // In the body, not the query: a query string ends up in servers' logs.
    const std::string body = "method=get&" + FormField("client_id", config.applicationId) + "&" +
                             FormField("client_secret", config.applicationSecret) +
                             "&grant_type=client_credentials";
    std::string answer;
    int32_t status = 0;
    if (!PostToGraph(config, "/oauth/access_token", body, answer, status) || HasJsonError(answer)) {
        return false;
    }
    std::string token;
    if (status >= 400 || !ExtractFormValue(answer, token) || !IsPlainValue(token)) {
        DebugMessage("WARNING: CFacebookService: no application token in the answer (status %d)", int(status));
        return false;
    }
    values.appToken = token;
    return true;
}

bool EnsureUserAccessToken(const SFacebookConfig& config, SFacebookSignIn& values)
{
    if (values.userToken.empty()) {
        values.userToken = values.storedUserToken;
    }
    if (values.userToken.empty() && IsFacebookCode(config, values.code)) {
        const std::string body = FormField("client_id", config.applicationId) + "&" +
                                 FormField("client_secret", config.applicationSecret) + "&" +
                                 FormField("code", values.code) + "&redirect_uri=" + MakeFacebookRedirectUri(config);
        std::string answer;
        int32_t status = 0;
        if (!PostToGraph(config, "/oauth/access_token", body, answer, status)) {
            return false;
        }
        if (HasJsonError(answer)) {
            // A rejected code is never tried again.
            values.code.clear();
            return false;
        }
        std::string token;
        if (status < 400 && ExtractFormValue(answer, token) && IsPlainValue(token)) {
            values.userToken = token;
            values.storedUserToken = token;
        }
    }
    return !values.userToken.empty();
}

bool EnsureUserId(const SFacebookConfig& config, SFacebookSignIn& values)
{
    if (!values.userId.empty()) {
        return true;
    }
    const std::string body = "method=get&" + FormField("access_token", values.userToken);
    std::string answer;
    int32_t status = 0;
    if (!PostToGraph(config, "/me", body, answer, status)) {
        return false;
    }
    if (HasJsonError(answer)) {
        // A rejected token is forgotten, in memory and in the settings.
        values.userToken.clear();
        values.storedUserToken.clear();
        return false;
    }
    Json::Value value;
    const std::string id = ParseJsonObject(answer, value) ? JsonMemberText(value, "id") : std::string();
    if (status >= 400 || !IsPlainUserId(id)) {
        DebugMessage("WARNING: CFacebookService: no user id in the answer (status %d)", int(status));
        return false;
    }
    values.userId = id;
    return true;
}
} // namespace

std::string MakeFacebookStateText(const SFacebookSignIn& values)
{
    return values.uid + "_" + std::to_string(values.codeUid);
}

std::string MakeFacebookRedirectUri(const SFacebookConfig& config)
{
    return EscapeForUrl(config.redirectUrl + "?appid=" + config.gameNumber);
}

bool IsFacebookCode(const SFacebookConfig& config, const std::string& text)
{
    return !text.empty() && text != config.pendingMarker && text != config.refusedMarker;
}

bool HasJsonError(const std::string& answer)
{
    Json::Value value;
    if (!ParseJsonObject(answer, value) || !value.isMember("error")) {
        return false;
    }
    const Json::Value& error = value["error"];
    const std::string message = error.isObject() ? JsonMemberText(error, "message") : std::string();
    EchoDebugMessage("Facebook JSON Error!: %s", message.c_str());
    return true;
}

bool ExtractFormValue(const std::string& answer, std::string& value)
{
    const size_t equals = answer.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    const size_t ampersand = answer.find('&', equals + 1);
    value = answer.substr(equals + 1, ampersand == std::string::npos ? std::string::npos : ampersand - equals - 1);
    return true;
}

bool RunFacebookSignInSteps(const SFacebookConfig& config, SFacebookSignIn& values)
{
    return EnsureInstallId(config, values) && EnsureAppAccessToken(config, values) &&
           EnsureUserAccessToken(config, values) && EnsureUserId(config, values);
}

bool PollFacebookCode(const SFacebookConfig& config, const SFacebookSignIn& values, std::string& code)
{
    std::string answer;
    if (!PostToOperator(config, config.codeUrl + "?state=" + EscapeForUrl(MakeFacebookStateText(values)), answer)) {
        return false;
    }
    if (!IsPlainValue(answer)) {
        DebugMessage("ERROR: CFacebookService: the code service's answer is not a code");
        return false;
    }
    code = answer;
    return true;
}

EFacebookUpload UploadFacebookPhoto(const SFacebookConfig& config, const std::string& userId,
                                    const std::string& userToken, const std::string& imagePath,
                                    const std::string& message)
{
    if (!IsPlainUserId(userId)) {
        DebugMessage("ERROR: CFacebookService: no usable user id to post the picture for");
        return EFacebookUpload::FAILED;
    }
    SWebRequest request;
    request.url = config.graphUrl + "/" + userId + "/photos";
    request.timeoutMs = config.timeoutMs;
    request.cancel = config.cancel;
    // The token and the message travel in the form, not in the address.
    request.formFieldNames[0] = "access_token";
    request.formFieldValues[0] = userToken;
    request.formFieldNames[1] = "message";
    request.formFieldValues[1] = message;
    request.formFilePart = "image";
    request.formFilePath = imagePath;
    SWebReply reply;
    CWebTransfer transfer;
    if (transfer.Perform(request, reply) != WebError::NONE) {
        EchoDebugMessage("CURL Error!: %s", reply.detail.c_str());
        return EFacebookUpload::FAILED;
    }
    // Judged once, on the whole answer: a piece of it is no verdict.
    if (HasJsonError(reply.body)) {
        return EFacebookUpload::JSON_ERROR;
    }
    Json::Value value;
    if (reply.status < 400 && ParseJsonObject(reply.body, value) && !JsonMemberText(value, "id").empty()) {
        return EFacebookUpload::POSTED;
    }
    EchoDebugMessage("Facebook Error!: Failed to post picture");
    // The first part is enough to see what came back.
    EchoDebugMessage("JSON Output: %s", reply.body.substr(0, 2000).c_str());
    return EFacebookUpload::FAILED;
}
