#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// The social-network client's web requests and the readings of their
// answers, run on the service's web worker over copies of its values: the
// main thread applies what they answer.

// The addresses and keys the service is configured with.
struct SFacebookConfig
{
    std::string installIdUrl;   // the operator's ".../fbauth/getguid.aspx"
    std::string redirectUrl;    // ".../fbauth/savedata.aspx", the sign-in dialog's target
    std::string codeUrl;        // ".../fbauth/getauth.aspx"
    std::string refusedMarker;  // "-2"
    std::string pendingMarker;  // "-1"
    std::string applicationId;
    std::string applicationSecret;
    std::string gameNumber;     // sent as "appid"
    std::string graphUrl;       // the Graph interface's base address, no trailing '/'
    std::string dialogUrl;      // the sign-in dialog's base address
    uint32_t timeoutMs = 30000;
    const std::atomic<bool>* cancel = nullptr;
};

// The sign-in's values: what the "FacebookSettings" section stores and what
// the service keeps in memory.
struct SFacebookSignIn
{
    std::string uid;               // "FacebookUid"
    int32_t codeUid = 0;           // "FacebookUserCodeUid"
    std::string code;              // "FacebookUserCode"
    std::string storedUserToken;   // "FacebookUserAccessToken"
    std::string appToken;
    std::string userToken;
    std::string userId;
};

enum class EFacebookUpload
{
    POSTED,      // the answer holds an "id"
    FAILED,      // no "id", no JSON error, or the transfer failed
    JSON_ERROR,  // the answer holds an "error": the sign-in is over
};

// "%s_%i": the install id and the code number.
std::string MakeFacebookStateText(const SFacebookSignIn& values);

// "%s?appid=%s" with the redirect address and the game number, escaped whole.
std::string MakeFacebookRedirectUri(const SFacebookConfig& config);

// A sign-in code: neither empty nor one of the two markers.
bool IsFacebookCode(const SFacebookConfig& config, const std::string& text);

// True when the answer is a JSON object with an "error" member; logs
// "Facebook JSON Error!: %s" with its "message". Not JSON: false.
bool HasJsonError(const std::string& answer);

// The text behind the first '=' up to the first '&' (or the end); false
// without '='.
bool ExtractFormValue(const std::string& answer, std::string& value);

// The sign-in steps in order (install id, application token, user token,
// user id), stopping at the first that fails; true when all succeed. The
// code number must be drawn before.
bool RunFacebookSignInSteps(const SFacebookConfig& config, SFacebookSignIn& values);

// One ask of the code service: true with the answer in code when it came
// (the refused marker included), false when the request failed.
bool PollFacebookCode(const SFacebookConfig& config, const SFacebookSignIn& values, std::string& code);

// Posts the image with the message to the user's photos and judges the
// whole answer once the transfer is over.
EFacebookUpload UploadFacebookPhoto(const SFacebookConfig& config, const std::string& userId,
                                    const std::string& userToken, const std::string& imagePath,
                                    const std::string& message);
