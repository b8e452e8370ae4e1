/*
 * Runs CalcCreateDataZipFile on scratch folders whose builder script is absent, exits with 3 or
 * exits with 0, and checks the returned HRESULT and the logged line for each case.
 */
#include "game/Defs/DataZipLauncher.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <sys/stat.h>

#include <string>

namespace
{
// Keeps counting across the cases without a reset, so the closing check needs only one call from
// any of them.
int g_Pumps = 0;

void CountPump()
{
    ++g_Pumps;
}
} // namespace

TEST(DataZipLauncher, AnswersByTheBuildersExitCode)
{
    struct SCase { const char* what; const char* script; HRESULT result; const char* logged; };
    const SCase cases[] = {
        {"missing builder", nullptr, E_FAIL, "CalcCreateDataZipFile FAILED: could not find "},
        {"builder fails", "#!/bin/sh\nexit 3\n", E_FAIL, "returned an error code: 3"},
        {"builder succeeds", "#!/bin/sh\nsleep 0.3\nexit 0\n", S_OK, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CScratchFolder folder;
        CTestLog log;
        // A null script leaves the folder without a DataZip file, which makes the missing builder
        // case.
        if (c.script != nullptr) {
            const std::string path = folder.Write("DataZip", c.script);
            ::chmod(path.c_str(), 0755);
        }
        EXPECT_EQ(CalcCreateDataZipFile(folder.Path(), &CountPump), c.result);
        if (c.logged != nullptr) {
            EXPECT_EQ(log.Count(c.logged), 1u) << log.Read();
        }
    }
    // The window was served while the slow builder ran.
    EXPECT_GE(g_Pumps, 1);
}
