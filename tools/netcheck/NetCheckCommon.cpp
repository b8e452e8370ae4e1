#include "tools/netcheck/NetCheckCommon.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Multiplayer/SocketLayer.h"
#include "tools/common/ToolArguments.h"
#include "tools/netcheck/NetCheckOptions.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <memory>
#include <mutex>

namespace
{
std::atomic<bool> s_NetCheckStop{false};
std::mutex s_NetCheckPrintLock;

void OnNetCheckStopSignal(int)
{
    s_NetCheckStop.store(true);
}
} // namespace

int ApplyNetCheckOptions(const SNetCheckOptions& options)
{
    const std::string debugLog = GetNetCheckExtra(options, "debug-log", "");
    if (!debugLog.empty()) {
        SetDebugLogFile(debugLog.c_str());
    }
    if (!options.logDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.logDir, error);
        if (error) {
            std::fprintf(stderr, "ERROR: netcheck: cannot make the log folder %s\n", options.logDir.c_str());
            return 0;
        }
    }
    const std::string prefsPath = GetNetCheckExtra(options, "prefs", "");
    if (!prefsPath.empty()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(prefsPath, error)) {
            std::fprintf(stderr, "ERROR: netcheck: no preferences file %s\n", prefsPath.c_str());
            return 0;
        }
        SetPrefs(std::make_unique<CPrefs>(prefsPath, 1));
    }
    // The hooks hold for every socket layer of the process: set before the
    // engine makes its own.
    SetSocketLayerDropPercent(options.dropPercent);
    ClearSocketLayerBlocks();
    for (const uint16_t port : options.blockPorts) {
        BlockSocketLayerDestination(port);
    }
    return 1;
}

int PublishNetCheckPort(const SNetCheckOptions& options, uint16_t port)
{
    PrintNetCheckLine("listening 127.0.0.1:%u", unsigned(port));
    if (options.portFile.empty()) {
        return 1;
    }
    const std::string partPath = options.portFile + ".part";
    FILE* file = std::fopen(partPath.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "ERROR: netcheck: cannot write the port file %s\n", options.portFile.c_str());
        return 0;
    }
    std::fprintf(file, "%u\n", unsigned(port));
    std::fclose(file);
    std::error_code error;
    std::filesystem::rename(partPath, options.portFile, error);
    if (error) {
        std::fprintf(stderr, "ERROR: netcheck: cannot write the port file %s\n", options.portFile.c_str());
        return 0;
    }
    return 1;
}

void InstallNetCheckStopSignals()
{
    std::signal(SIGTERM, OnNetCheckStopSignal);
    std::signal(SIGINT, OnNetCheckStopSignal);
}

bool IsNetCheckStopRequested()
{
    return s_NetCheckStop.load();
}

void WaitForNetCheckStop(int64_t runMs)
{
    const auto start = std::chrono::steady_clock::now();
    while (!IsNetCheckStopRequested()) {
        if (runMs > 0 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(runMs)) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void PrintNetCheckLine(const char* format, ...)
{
    std::lock_guard<std::mutex> hold(s_NetCheckPrintLock);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string GetNetCheckExtra(const SNetCheckOptions& options, const std::string& name,
                             const std::string& fallback)
{
    const auto found = options.extra.find(name);
    return found == options.extra.end() ? fallback : found->second;
}

bool GetNetCheckExtraNumber(const SNetCheckOptions& options, const std::string& name, int64_t low, int64_t high,
                            int64_t fallback, int64_t& value)
{
    const auto found = options.extra.find(name);
    if (found == options.extra.end()) {
        value = fallback;
        return true;
    }
    if (!ParseToolNumber(found->second.c_str(), low, high, value)) {
        std::fprintf(stderr, "ERROR: netcheck: --%s takes %lld..%lld, not '%s'\n", name.c_str(),
                     static_cast<long long>(low), static_cast<long long>(high), found->second.c_str());
        return false;
    }
    return true;
}
