#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class CProcessSpawn;
}

// Shows a web page in the user's browser: "xdg-open" found along PATH and
// started with the address as its one argument, never through a shell.
//
// Threads: main thread only.
class CWebBrowserLauncher
{
public:
    CWebBrowserLauncher();
    ~CWebBrowserLauncher();

    // False, with an "ERROR: " line, for an address that is not http(s) or
    // when no opener can be started. The address is not logged: it may carry
    // a sign-in's state.
    bool Open(const std::string& url);

    // Collects openers that have ended.
    void Reap();

private:
    std::vector<std::unique_ptr<platform::CProcessSpawn>> m_Openers;
};
