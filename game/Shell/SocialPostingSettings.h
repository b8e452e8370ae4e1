#pragma once

#include <string>

// Where the social-posting connection signs in: the deployment's own
// values, read from a settings file, never built into the program. With
// any of them absent or malformed, social posting stays off.
struct SSocialPostingSettings
{
    std::string host;            // the web service's host, reached over TLS
    std::string applicationId;   // 15 decimal digits
    std::string secret;          // 32 hexadecimal digits

    // The three endpoints in the order the connection takes them.
    std::string GetGuidAddress() const { return "https://" + host + "/fbauth/getguid.aspx"; }
    std::string GetSaveDataAddress() const { return "https://" + host + "/fbauth/savedata.aspx"; }
    std::string GetAuthAddress() const { return "https://" + host + "/fbauth/getauth.aspx"; }
    bool IsComplete() const { return !host.empty() && !applicationId.empty() && !secret.empty(); }
};

// The configuration texts and product number the connection is handed with them.
constexpr const char* SOCIAL_POSTING_FIRST_TEXT = "-2";
constexpr const char* SOCIAL_POSTING_SECOND_TEXT = "-1";
constexpr const char* SOCIAL_POSTING_PRODUCT = "1716";

// Reads [SocialPosting] "Host", "ApplicationId" and "Secret" of the file,
// writing the file with the three keys empty when it does not exist. A value
// of the wrong form is dropped with a "WARNING: " line naming the key (never
// the value). The settings answered are complete or all empty.
SSocialPostingSettings LoadSocialPostingSettings(const std::string& path);
