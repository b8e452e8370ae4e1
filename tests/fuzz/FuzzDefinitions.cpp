#include "tests/fuzz/FuzzDefinitions.h"

#include "engine/Core/DebugLog.h"
#include "game/Shell/HeadlessGame.h"
#include "tests/TestPaths.h"
#include "tests/fuzz/FuzzScratchFiles.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void LoadFuzzDefinitionsOnce()
{
    static const bool loaded = [] {
        if (const char* log = std::getenv("SUNDERMOOR_FUZZ_LOG")) {
            SetDebugLogFile(log);
        }
        const std::string user = GetFuzzScratchFolder() + "/user";
        setenv("SUNDERMOOR_USER_DIR", user.c_str(), 1);
        if (LoadHeadlessDefinitions(GetTestDataDir()) == 0) {
            std::fprintf(stderr, "ERROR: fuzz: the definitions of %s cannot be read\n", GetTestDataDir());
            std::abort();
        }
        // Unloaded before the registries' own statics go, which would
        // otherwise leave every definition to the leak check at exit.
        std::atexit(UnloadHeadlessDefinitions);
        return true;
    }();
    (void)loaded;
}
