#include "game/platform/FacebookService.h"

#include "platform/os/IniFile.h"
#include "tests/game/platform/WebClientTestServer.h"
#include "../../platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A service configured on one of the mock's social scenarios, with its
// results and browser pages recorded.
struct SSocialFixture
{
    explicit SSocialFixture(const std::string& scenario, bool configure = true)
    {
        storePath = folder.Path() + "/SocialPostingState.ini";
        service.SetResultHandler([this](ESocialResult result) { results.push_back(result); });
        service.SetBrowserOpener([this](const std::string& url) {
            pages.push_back(url);
            return true;
        });
        if (configure) {
            const std::string base = server.Url("/social/" + scenario);
            service.Configure(base + "/fbauth/getguid.aspx", base + "/fbauth/savedata.aspx",
                              base + "/fbauth/getauth.aspx", "-2", "-1", "123456789012345",
                              "0123456789abcdef0123456789abcdef", "1716");
            service.SetGraphAddresses(base + "/graph", base);
            EXPECT_TRUE(service.SetStoreFile(storePath));
        }
    }
    // Frames of the given length, each taking what the web worker answered.
    void RunFrames(int frames, float seconds)
    {
        for (int i = 0; i < frames; ++i) {
            if (!service.IsIdle()) {
                service.WaitForRequests(10000);
            }
            service.Update(seconds);
        }
    }
    std::string Stored(const char* key) const
    {
        return platform::IniReadString(storePath, "FacebookSettings", key, "");
    }

    CScratchFolder folder;
    CWebClientTestServer server;
    std::string storePath;
    CFacebookService service;
    std::vector<ESocialResult> results;
    std::vector<std::string> pages;
};
} // namespace

TEST(FacebookService, AStoredTokenSignsInWithoutTheBrowserAndTheWholeAnswerJudgesTheUpload)
{
    SSocialFixture social("token");
    platform::IniWriteString(social.storePath, "FacebookSettings", "FacebookUid", "install-7");
    platform::IniWriteString(social.storePath, "FacebookSettings", "FacebookUserAccessToken", "stored-token");
    social.service.StartSignIn();
    social.RunFrames(3, 0.05f);
    EXPECT_EQ(social.service.GetState(), 3);
    EXPECT_TRUE(social.pages.empty());
    EXPECT_EQ(social.results, std::vector<ESocialResult>{ESocialResult::SIGNED_IN});
    // The token file is the user's alone.
    const auto mode = std::filesystem::status(social.storePath).permissions();
    EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    // The answer of over 40 KB arrives in several pieces; its "id" is at the end.
    const std::string image = social.folder.Path() + "/shot.png";
    std::ofstream(image) << "picture";
    social.service.StartPhotoUpload(image, "A victory");
    social.RunFrames(2, 0.05f);
    EXPECT_EQ(social.results.back(), ESocialResult::POSTED);
    const std::vector<SHttpMockRequest> requests = social.server.Server().GetRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().path, "/social/token/graph/1001/photos");
    EXPECT_EQ(requests.back().formParts, (std::vector<std::string>{"access_token", "message", "image"}));
    // Neither the secret nor a token travels in an address.
    for (const SHttpMockRequest& request : requests) {
        EXPECT_EQ(request.query.find("secret"), std::string::npos);
        EXPECT_EQ(request.query.find("token"), std::string::npos);
    }
}

TEST(FacebookService, PollsWhilePendingThenSignsInWithTheCode)
{
    SSocialFixture social("poll");
    social.service.StartSignIn();
    social.RunFrames(2, 0.05f);
    EXPECT_EQ(social.service.GetState(), 2);
    ASSERT_EQ(social.pages.size(), 1u);
    EXPECT_NE(social.pages[0].find("/dialog/oauth?client_id=123456789012345&display=popup"), std::string::npos);
    EXPECT_NE(social.pages[0].find("&state=install-8_"), std::string::npos);
    EXPECT_NE(social.Stored("FacebookUserCodeUid"), "0");

    // "-1", "-1", then the code; the next poll exchanges it.
    social.RunFrames(5, 1.1f);
    EXPECT_EQ(social.server.CountRequests("/fbauth/getauth.aspx"), 3u);
    EXPECT_EQ(social.service.GetState(), 3);
    EXPECT_EQ(social.results, std::vector<ESocialResult>{ESocialResult::SIGNED_IN});
    EXPECT_EQ(social.Stored("FacebookUserAccessToken"), "user-token-2");
    EXPECT_EQ(social.pages.size(), 1u);

    // The Graph interface rejects the post: back to idle, the code forgotten.
    const std::string image = social.folder.Path() + "/shot.png";
    std::ofstream(image) << "picture";
    social.service.StartPhotoUpload(image, "A victory");
    social.RunFrames(2, 0.05f);
    EXPECT_EQ(social.results.back(), ESocialResult::POST_FAILED);
    EXPECT_EQ(social.service.GetState(), 1);
    EXPECT_EQ(social.Stored("FacebookUserCode"), "");
}

TEST(FacebookService, ARefusalIsReportedOnceAndThePollingStops)
{
    SSocialFixture social("refused");
    social.service.StartSignIn();
    social.RunFrames(10, 1.1f);
    EXPECT_EQ(social.results, std::vector<ESocialResult>{ESocialResult::REFUSED});
    EXPECT_EQ(social.service.GetState(), 1);
    EXPECT_EQ(social.server.CountRequests("/fbauth/getauth.aspx"), 1u);
    EXPECT_EQ(social.Stored("FacebookUserCode"), "-2");

    // The next sign-in forgets the refusal and opens the dialog again.
    social.service.StartSignIn();
    EXPECT_EQ(social.Stored("FacebookUserCode"), "");
    social.RunFrames(2, 0.05f);
    EXPECT_EQ(social.service.GetState(), 2);
    EXPECT_EQ(social.pages.size(), 2u);
}

TEST(FacebookService, AnHourOfAuthorizingTimesOutOnce)
{
    SSocialFixture social("pending");
    social.service.StartSignIn();
    social.RunFrames(2, 0.05f);
    ASSERT_EQ(social.service.GetState(), 2);
    social.RunFrames(5, 1000.0f);
    EXPECT_EQ(social.results, std::vector<ESocialResult>{ESocialResult::TIMED_OUT});
    EXPECT_EQ(social.service.GetState(), 1);
}

TEST(FacebookService, WithoutSettingsItStaysSignedOutAndSendsNothing)
{
    SSocialFixture social("token", false);
    EXPECT_FALSE(social.service.IsConfigured());
    social.service.StartSignIn();
    social.service.RefreshSignIn();
    social.RunFrames(3, 1.1f);
    social.service.StartPhotoUpload(social.folder.Path() + "/shot.png", "A victory");
    social.RunFrames(1, 0.05f);
    EXPECT_EQ(social.service.GetState(), 1);
    EXPECT_EQ(social.results, std::vector<ESocialResult>{ESocialResult::POST_FAILED});
    EXPECT_TRUE(social.pages.empty());
    EXPECT_TRUE(social.server.Server().GetRequests().empty());

    // Addresses that would carry the secret in the clear are not taken.
    CFacebookService plain;
    plain.Configure("http://example.org/fbauth/getguid.aspx", "https://example.org/fbauth/savedata.aspx",
                    "https://example.org/fbauth/getauth.aspx", "-2", "-1", "123456789012345",
                    "0123456789abcdef0123456789abcdef", "1716");
    plain.SetGraphAddresses("https://graph.example.org", "https://www.example.org");
    EXPECT_TRUE(plain.SetStoreFile(social.folder.Path() + "/other.ini"));
    EXPECT_FALSE(plain.IsConfigured());
}

TEST(FacebookRequests, ReadsAnswersSafely)
{
    struct SCase
    {
        const char* answer;
        bool jsonError;
        bool hasForm;
        const char* value;
    };
    const SCase cases[] = {
        {"access_token=abc&expires=10", false, true, "abc"},
        {"access_token=abc", false, true, "abc"},
        {"no form here", false, false, ""},
        {"{\"error\": {\"message\": \"bad code\"}}", true, false, ""},
        {"{\"error\": 3}", true, false, ""},
        {"{\"id\": \"1001\"}", false, false, ""},
        {"[1, 2]", false, false, ""},
        {"{\"error\": ", false, false, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(HasJsonError(c.answer), c.jsonError);
        std::string value;
        EXPECT_EQ(ExtractFormValue(c.answer, value), c.hasForm);
        if (c.hasForm) {
            EXPECT_EQ(value, c.value);
        }
    }
    // Nested beyond the reader's limit: no error, no crash.
    EXPECT_FALSE(HasJsonError(std::string(100000, '[')));
}
