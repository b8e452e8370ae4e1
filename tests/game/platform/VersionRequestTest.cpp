#include "game/platform/VersionRequest.h"

#include "tests/game/platform/WebClientTestServer.h"

#include <gtest/gtest.h>

#include <string>

TEST(VersionRequest, TheVersionIsTheTextAfterTheEqualsSignWithoutItsBuild)
{
    CWebClientTestServer server;
    std::string version = "old";
    EXPECT_EQ(RequestVersionInfo(server.Url("/version/Rpc").c_str(), version), VersionRequest::ANSWERED);
    EXPECT_EQ(version, "1.2");
    ASSERT_EQ(server.Server().GetRequests().size(), 1u);
    EXPECT_EQ(server.Server().GetRequests()[0].method, "POST");
    EXPECT_EQ(server.Server().GetRequests()[0].body, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                                     "<RpcRequest><RpcMethod>Version</RpcMethod></RpcRequest>");
}

TEST(VersionRequest, AnAnswerWithoutAVersionOrAHostOutOfReachIsNoVersion)
{
    CWebClientTestServer server;
    struct SCase
    {
        const char* name;
        std::string address;
        int32_t answer;
    };
    const SCase cases[] = {
        {"a reply without '='", server.Url("/plain"), VersionRequest::NO_VERSION},
        {"a refused status", server.Url("/missing"), VersionRequest::NO_VERSION},
        {"no address", "", VersionRequest::NO_VERSION},
        {"not a web address", "ftp://127.0.0.1/version", VersionRequest::NO_VERSION},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string version = "old";
        EXPECT_EQ(RequestVersionInfo(c.address.c_str(), version), c.answer);
        EXPECT_EQ(version, "");
    }
    const std::string closed = server.Url("/version/Rpc");
    server.Server().Stop();
    std::string version;
    EXPECT_EQ(RequestVersionInfo(closed.c_str(), version), VersionRequest::NOT_CONNECTED);
    EXPECT_EQ(RequestVersionInfo(nullptr, version), VersionRequest::NO_VERSION);
}
