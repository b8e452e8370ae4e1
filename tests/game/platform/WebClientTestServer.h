#pragma once

#include "tests/TestPaths.h"
#include "tools/httpmock/HttpMockServer.h"

#include <gtest/gtest.h>

#include <string>

// The canned answers of tests/tools/httpmock served on 127.0.0.1 for one test.
class CWebClientTestServer
{
public:
    CWebClientTestServer() : m_Server(std::string(GetTestSourceDir()) + "/tools/httpmock")
    {
        EXPECT_TRUE(m_Server.Start(0));
    }
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_Server.GetPort()) + path;
    }
    // The requests whose path ends with the text.
    size_t CountRequests(const std::string& pathEnd) const
    {
        size_t count = 0;
        for (const SHttpMockRequest& request : m_Server.GetRequests()) {
            if (request.path.size() >= pathEnd.size() &&
                request.path.compare(request.path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0) {
                ++count;
            }
        }
        return count;
    }
    CHttpMockServer& Server() { return m_Server; }

private:
    CHttpMockServer m_Server;
};
