/*
 * Posts to a mock web server on the local machine, where the path in the URL picks the answer.
 * CSecureHttpPoster and CHttpPostClient both return 0 or a WebError code, but they differ on
 * failure: the poster puts an explanation into the reply text, while the client leaves the reply
 * empty. The tests that need a server each start their own, so their request and connection counts
 * begin at zero.
 */
#include "game/platform/SecureHttpPoster.h"

#include "game/platform/HttpPostClient.h"
#include "game/platform/WebErrorCodes.h"
#include "tests/game/platform/WebClientTestServer.h"

#include <gtest/gtest.h>

#include <string>

TEST(SecureHttpPoster, FailsOnStatusesOutside2xxUnlessTheCallerAcceptsThem)
{
    CWebClientTestServer server;
    struct SCase
    {
        const char* path;
        bool acceptAny;
        int32_t code;
        int32_t status;
        std::string text;
    };
    // The code is what Post returns, and the status is what the server sent. "/missing" appears
    // twice: refused, the text explains the 404; accepted, it is the server's own page. "/short"
    // fails even with every status accepted, although its 200 had already arrived.
    const SCase cases[] = {
        {"/plain", false, 0, 200, "plain answer"},
        {"/missing", false, WebError::HTTP_STATUS_FAILED, 404,
         "The server has not found anything that matches the requested URI."},
        {"/missing", true, 0, 404, "no such page here"},
        {"/broken", false, WebError::HTTP_STATUS_FAILED, 500,
         "The server encountered an unexpected condition that prevented it from fulfilling the request."},
        // Fewer bytes than its Content-Length promised: not a whole answer.
        {"/short", true, WebError::CONNECTION_ERROR, 200,
         "The connection with the server has been reset or terminated, or an incompatible SSL protocol was "
         "encountered."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path);
        // The mock listens on a port of its own choosing, never 80: an answer
        // at all shows the URL's port is used.
        CSecureHttpPoster poster("test", server.Url(c.path), "", "", 0);
        poster.SetAcceptAnyStatus(c.acceptAny);
        std::string text;
        EXPECT_EQ(poster.Post("", text), c.code);
        EXPECT_EQ(poster.GetLastStatus(), c.status);
        EXPECT_EQ(text, c.text);
    }
}

TEST(SecureHttpPoster, HttpPostForTextFailsOnA404)
{
    CWebClientTestServer server;
    std::string text;
    EXPECT_TRUE(HttpPostForText(server.Url("/plain"), text));
    EXPECT_EQ(text, "plain answer");
    // The text is filled in on failure too, so only the return value tells an answer from an error
    // message.
    EXPECT_FALSE(HttpPostForText(server.Url("/missing"), text));
    EXPECT_EQ(text, "The server has not found anything that matches the requested URI.");
}

TEST(SecureHttpPoster, ABadUrlIsRefusedAndTheOldOneKept)
{
    CWebClientTestServer server;
    CSecureHttpPoster poster("test", server.Url("/plain"), "", "", 0);
    EXPECT_EQ(poster.SetUrl("ftp://127.0.0.1/file"), WebError::UNRECOGNIZED_SCHEME);
    EXPECT_EQ(poster.SetUrl("http://"), WebError::INVALID_URL);
    // 1117 characters in all, refused for its length: the scheme and host are the same kind as in
    // a URL that works.
    EXPECT_EQ(poster.SetUrl("http://127.0.0.1/" + std::string(1100, 'a')), WebError::INVALID_URL);
    std::string text;
    // After three refusals the post still goes to "/plain", the URL given at construction.
    EXPECT_EQ(poster.Post("", text), 0);
    EXPECT_EQ(text, "plain answer");

    // A constructor has no return value, so a bad URL given there shows up at the first Post.
    CSecureHttpPoster never("test", "file:///etc/passwd", "", "", 0);
    EXPECT_EQ(never.Post("", text), WebError::INVALID_URL);
    EXPECT_EQ(text, "The URL is invalid.");
}

TEST(SecureHttpPoster, ErrorAndStatusTextsComeFromTheTables)
{
    struct SCase
    {
        uint32_t code;
        const char* text;
    };
    // Codes without an entry get a general sentence with the number in it. 4000000000 is above the
    // signed 32-bit maximum of 2147483647, so printing it as signed would give -294967296.
    const SCase errors[] = {
        {18, "No more files have been found. (Windows error code)"},
        {12002, "The request has timed out."},
        {12029, "Connection to the server failed."},
        {12183, "Overflow condition wass encountered in the course of parsing chunked encoding."},
        {12003, "WinHTTP function returned error code 12003"},
        {4000000000u, "WinHTTP function returned error code 4000000000"},
    };
    for (const SCase& c : errors) {
        std::string text;
        CSecureHttpPoster::GetErrorText(c.code, text);
        EXPECT_EQ(text, c.text);
    }
    // Unlike GetErrorText, GetStatusText has no general sentence: for a status it does not know,
    // it leaves the caller's string as it was.
    std::string status = "unchanged";
    CSecureHttpPoster::GetStatusText(306, status);
    EXPECT_EQ(status, "unchanged");
    CSecureHttpPoster::GetStatusText(449, status);
    EXPECT_EQ(status, "The request should be retried after doing the appropriate action.");
}

TEST(SecureHttpPoster, BasicCredentialsAreNotSentOverPlainHttp)
{
    CWebClientTestServer server;
    CSecureHttpPoster poster("test", server.Url("/plain"), "player", "secret", 1);
    std::string text;
    EXPECT_EQ(poster.Post("", text), WebError::SECURE_FAILURE);
    // The refusal has to come before any request goes out, since Basic credentials are merely
    // encoded and could be read on the way.
    EXPECT_EQ(server.Server().GetRequests().size(), 0u);
}

TEST(HttpPostClient, KeepsItsConnectionUntilTheUrlChanges)
{
    CWebClientTestServer server;
    CHttpPostClient client("test", server.Url("/version/RPC2"));
    std::string reply;
    ASSERT_EQ(client.Post("<methodCall/>", reply), 0);
    ASSERT_EQ(client.Post("<methodCall/>", reply), 0);
    EXPECT_NE(reply.find("<string>1.00.1983</string>"), std::string::npos);
    // Both posts went over one connection.
    EXPECT_EQ(server.Server().GetConnectionCount(), 1u);
    // The host and port stay the same and only the path changes, yet the next post opens a second
    // connection.
    ASSERT_EQ(client.SetURL(server.Url("/plain")), 0);
    ASSERT_EQ(client.Post("", reply), 0);
    EXPECT_EQ(reply, "plain answer");
    EXPECT_EQ(server.Server().GetConnectionCount(), 2u);
    EXPECT_EQ(server.Server().GetRequests()[0].body, "<methodCall/>");
}

TEST(HttpPostClient, JoinsALongAnswerAndReportsFailuresAsErrors)
{
    CWebClientTestServer server;
    CHttpPostClient client("test", server.Url("/social/token/graph/1001/photos"));
    std::string reply;
    ASSERT_EQ(client.Post("", reply), 0);
    EXPECT_GT(reply.size(), 40000u);
    // The searched text is 15 characters long, so finding it at size minus 15 means the reply ends
    // with it and the tail was not lost.
    EXPECT_EQ(reply.rfind("\"id\": \"555001\"}"), reply.size() - 15);

    ASSERT_EQ(client.SetURL(server.Url("/missing")), 0);
    EXPECT_EQ(client.Post("", reply), WebError::HTTP_STATUS_FAILED);
    // The long answer from before is cleared, so a failed post cannot pass off old text as its
    // reply.
    EXPECT_EQ(reply, "");
    client.SetAcceptAnyStatus(true);
    EXPECT_EQ(client.Post("", reply), 0);
    EXPECT_EQ(reply, "no such page here");

    // A port nobody listens on: no connection to the host.
    const std::string closedUrl = server.Url("/plain");
    server.Server().Stop();
    CHttpPostClient closed("test", closedUrl);
    EXPECT_EQ(closed.Post("", reply), WebError::NOT_CONNECTED);
}
