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
    std::string graphHost;       // the social network's Graph interface, over TLS
    std::string dialogHost;      // the social network's sign-in dialog, over TLS

    // The three endpoints in the order the connection takes them.
    std::string GetGuidAddress() const { return "https://" + host + "/fbauth/getguid.aspx"; }
    std::string GetSaveDataAddress() const { return "https://" + host + "/fbauth/savedata.aspx"; }
    std::string GetAuthAddress() const { return "https://" + host + "/fbauth/getauth.aspx"; }
    std::string GetGraphAddress() const { return "https://" + graphHost; }
    std::string GetDialogAddress() const { return "https://" + dialogHost; }
    bool IsComplete() const
    {
        return !host.empty() && !applicationId.empty() && !secret.empty() && !graphHost.empty() &&
               !dialogHost.empty();
    }
};

// The configuration texts and product number the connection is handed with them.
constexpr const char* SOCIAL_POSTING_FIRST_TEXT = "-2";
constexpr const char* SOCIAL_POSTING_SECOND_TEXT = "-1";
constexpr const char* SOCIAL_POSTING_PRODUCT = "1716";

// Reads [SocialPosting] "Host", "ApplicationId", "Secret", "GraphHost" and
// "DialogHost" of the file, writing the file (readable by the user alone)
// with the keys empty when it does not exist; a file others may read is
// narrowed to the user with a "WARNING: " line, since it holds the secret. A
// value of the wrong form is dropped with a "WARNING: " line naming the key
// (never the value). The settings answered are complete or all empty.
SSocialPostingSettings LoadSocialPostingSettings(const std::string& path);
