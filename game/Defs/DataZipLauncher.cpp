/*
 * Runs an external builder program to its end and turns the outcome into an HRESULT. The wait is
 * cut into short steps so that the caller's message callback gets a turn between them.
 */
#include "game/Defs/DataZipLauncher.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/TimeBlock.h"
#include "platform/os/ProcessSpawn.h"

#include <filesystem>
#include <system_error>

namespace
{
constexpr uint32_t WAIT_STEP_MS = 30;
}

HRESULT CalcCreateDataZipFile(const std::string& builderFolder, void (*pumpOneMessage)())
{
    std::string path = builderFolder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') {
        path += '/';
    }
    path += "DataZip";
    std::error_code error;
    // With the error_code overload a file system failure counts as "not found" instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        DebugMessage("CalcCreateDataZipFile FAILED: could not find %s", path.c_str());
        return E_FAIL;
    }
    CTimeBlock timing("Running DataZip Program");
    platform::CProcessSpawn builder;
    if (!builder.Start(path, {}, true)) {
        DebugMessage("Failed to create process: %s", path.c_str());
        return E_FAIL;
    }
    // Any state but a timeout ends the loop, so a builder that finishes within the first step
    // never triggers the callback.
    for (;;) {
        const platform::EProcessWait state = builder.Wait(WAIT_STEP_MS);
        if (state != platform::PROCESS_TIMED_OUT) {
            break;
        }
        if (pumpOneMessage != nullptr) {
            pumpOneMessage();
        }
    }
    const int32_t exitCode = builder.GetExitCode();
    if (exitCode != 0) {
        DebugMessage("ERROR: %s returned an error code: %d", path.c_str(), exitCode);
        return E_FAIL;
    }
    return S_OK;
}
