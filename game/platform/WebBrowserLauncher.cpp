/*
 * Shows a page by handing its http or https address to xdg-open as a child process. Open collects
 * ended openers, checks the scheme, searches PATH anew and keeps the started process in m_Openers
 * until a later Reap sees that it has ended.
 */
#include "game/platform/WebBrowserLauncher.h"

#include "platform/os/ProcessSpawn.h"
#include "engine/Core/DebugLog.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace
{
std::string FindBrowserOpener()
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        // For "/usr/bin:/bin" the first pass takes "/usr/bin" and leaves "/bin". The last entry
        // has no colon, so the list becomes empty and the loop ends.
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty()) {
            // An empty entry would mean the working folder: not searched.
            continue;
        }
        const std::filesystem::path candidate = std::filesystem::path(folder) / "xdg-open";
        std::error_code error;
        // With the error code an unreadable folder counts as a miss instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    return std::string();
}
} // namespace

CWebBrowserLauncher::CWebBrowserLauncher() = default;

CWebBrowserLauncher::~CWebBrowserLauncher() = default;

bool CWebBrowserLauncher::Open(const std::string& url)
{
    Reap();
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        DebugMessage("ERROR: CWebBrowserLauncher: only http and https pages are shown");
        return false;
    }
    const std::string opener = FindBrowserOpener();
    if (opener.empty()) {
        DebugMessage("ERROR: CWebBrowserLauncher: no xdg-open along PATH; the page cannot be shown");
        return false;
    }
    auto spawn = std::make_unique<platform::CProcessSpawn>();
    if (!spawn->Start(opener, {url})) {
        DebugMessage("ERROR: CWebBrowserLauncher: %s could not be started", opener.c_str());
        return false;
    }
    m_Openers.push_back(std::move(spawn));
    return true;
}

void CWebBrowserLauncher::Reap()
{
    for (size_t i = 0; i < m_Openers.size();) {
        // A wait of 0 only polls. Erasing moves the next opener into slot i, so i advances only
        // past one still running.
        if (m_Openers[i]->Wait(0) == platform::PROCESS_TIMED_OUT) {
            ++i;
        } else {
            m_Openers.erase(m_Openers.begin() + std::ptrdiff_t(i));
        }
    }
}
