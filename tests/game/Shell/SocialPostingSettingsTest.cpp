/*
 * Checks how the settings for social posting are read from an ini file, both when the file is
 * absent and when its values are good or malformed. Each test works on a path in a scratch folder
 * and uses the platform's ini functions to inspect or prepare the file, so the test and the loader
 * meet only through the file's contents. The second test runs a table of cases, each with one
 * verdict on whether the settings are complete.
 */
#include "game/Shell/SocialPostingSettings.h"

#include "platform/os/IniFile.h"
#include "../../platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(SocialPostingSettings, AMissingFileIsMadeWithEmptyKeysAndPostingStaysOff)
{
    CScratchFolder folder;
    const std::string path = folder.Path() + "/SocialPosting.ini";
    EXPECT_FALSE(LoadSocialPostingSettings(path).IsComplete());
    ASSERT_TRUE(std::filesystem::exists(path));
    // It will hold the secret: the user's alone from the start.
    const auto mode = std::filesystem::status(path).permissions();
    // The mask keeps just the group and others bits, so a mode of 0600 leaves none and passes,
    // while 0640 leaves group read and fails.
    EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    for (const char* key : {"Host", "ApplicationId", "Secret", "GraphHost", "DialogHost"}) {
        bool found = false;
        // An empty result alone could not tell an empty key from a missing one; the default
        // "absent" and the found flag do.
        EXPECT_EQ(platform::IniReadString(path, "SocialPosting", key, "absent", &found), "") << key;
        EXPECT_TRUE(found) << key;
    }
}

TEST(SocialPostingSettings, OnlyCompleteWellFormedSettingsTurnPostingOn)
{
    // This id has 15 digits, so substr(1) below yields the 14-digit case.
    const std::string id = "123456789012345";
    const std::string secret = "0123456789abcdef0123456789ABCDEF";
    struct SCase
    {
        const char* name;
        std::string host;
        std::string id;
        std::string secret;
        bool complete;
        // Rows that end at the verdict take this well-formed host, so their result depends on the
        // earlier fields.
        std::string graphHost = "graph.example.org";
    };
    const SCase cases[] = {
        {"all three", "social.example.org", id, secret, true},
        {"a host with a port", "localhost:8443", id, secret, true},
        {"no host", "", id, secret, false},
        {"an id of 14 digits", "social.example.org", id.substr(1), secret, false},
        {"an id with a letter", "social.example.org", "12345678901234x", secret, false},
        {"a secret that is not hex", "social.example.org", id, std::string(32, 'g'), false},
        {"a host with a path", "social.example.org/evil", id, secret, false},
        {"a host that is a scheme", "https://social.example.org", id, secret, false},
        {"no Graph host", "social.example.org", id, secret, false, ""},
        {"a Graph host with a query", "social.example.org", id, secret, false, "graph.example.org?x=1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps keys of the previous row from leaking in.
        CScratchFolder folder;
        const std::string path = folder.Path() + "/SocialPosting.ini";
        platform::IniWriteString(path, "SocialPosting", "Host", c.host);
        platform::IniWriteString(path, "SocialPosting", "ApplicationId", c.id);
        platform::IniWriteString(path, "SocialPosting", "Secret", c.secret);
        platform::IniWriteString(path, "SocialPosting", "GraphHost", c.graphHost);
        // Well-formed in each case, so a refusal comes from the row's own field.
        platform::IniWriteString(path, "SocialPosting", "DialogHost", "www.example.org");
        const SSocialPostingSettings settings = LoadSocialPostingSettings(path);
        EXPECT_EQ(settings.IsComplete(), c.complete);
        if (c.complete) {
            EXPECT_EQ(settings.GetGuidAddress(), "https://" + c.host + "/fbauth/getguid.aspx");
            EXPECT_EQ(settings.secret, c.secret);
            EXPECT_EQ(settings.GetGraphAddress(), "https://" + c.graphHost);
        } else {
            // All or nothing: no half-set connection.
            EXPECT_TRUE(settings.host.empty() && settings.applicationId.empty() && settings.secret.empty());
        }
    }
}
