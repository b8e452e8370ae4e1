/*
 * Runs the shell's atlas generation with a small script in place of the external program, then
 * judges it by the arguments the script recorded, the log and the layout pack manager. The script
 * has to be in the working folder, and the CTestLog made, before GenerateAtlasFiles is called.
 */
#include "engine/Shell/BasicGameShell.h"

#include "engine/Core/ZUDedoManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// An engine shell whose working folder and shared folder are the scratch
// folder's, with the generator's name as a test gives it.
class CAtlasTestShell : public CEmptyGameShell
{
public:
    CAtlasTestShell(const std::string& working, const std::string& shared)
    {
        SetText(TEXT_CURRENT_DIR, working.c_str());
        SetText(TEXT_COMMON_APP_DATA_DIR, shared.c_str());
        m_AtlasWidth = 2048;
        m_AtlasHeight = 1024;
    }
    void SetGeneratorPath(const std::string& path) { m_AtlasGeneratorPath = path; }
};

// A generator standing in for the atlas program: it writes its arguments,
// one a line, beside itself and ends with the code given.
std::string WriteGenerator(const CScratchFolder& folder, const std::string& name, int exitCode, bool executable)
{
    // The quoted "$@" keeps an argument with spaces on one line, and the full path of
    // arguments.txt makes the result independent of the directory the script is started in.
    const std::string path = folder.Write(name, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                                                    folder.File("arguments.txt") + "\"\nexit " +
                                                    std::to_string(exitCode) + "\n");
    ::chmod(path.c_str(), executable ? 0755 : 0644);
    return path;
}

// A file that cannot be opened reads as empty text, so a generator that never ran shows up as a
// failed comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

TEST(ShellAtlasFiles, TheGeneratorRunsWithTheAtlasSizeAndFolders)
{
    CScratchFolder folder;
    CAtlasTestShell shell(folder.Path(), folder.File("shared"));
    // No generator path is set in this test, so the shell has to look for this name in its working
    // folder by itself.
    WriteGenerator(folder, "PWAtlasWin.exe", 0, true);
    CTestLog log;
    EXPECT_EQ(shell.GenerateAtlasFiles(), S_OK);
    // The output goes below the shared folder with a closing slash, while the screen path lies in
    // the working folder and has none.
    EXPECT_EQ(ReadFile(folder.File("arguments.txt")), "/w\n2048\n/h\n1024\n/OUTPUTDIR\n" + folder.File("shared") +
                                                          "/Screens/\n/SCREENPATH\n" + folder.File("Screens") + "\n");
    EXPECT_EQ(log.Count("WARNING: GenerateDODururFiles FAILED"), 0u) << log.Read();
    EXPECT_NE(GetLayoutPackManager(), nullptr);
}

// Every failure of the generator is logged and the pack manager is made all
// the same: start-up goes on.
TEST(ShellAtlasFiles, AFailedGeneratorIsLoggedAndThePackManagerStillMade)
{
    struct SCase
    {
        const char* name;
        bool present;
        bool executable;
        int exitCode;
        const char* line;
    };
    // The second row writes the script with mode 0644: it exists, but without an execute bit it
    // cannot be started, even by root.
    const SCase cases[] = {
        {"missing", false, false, 0, "GenerateDODururFiles FAILED: could not find "},
        {"cannot be started", true, false, 0, "Failed to create process: "},
        {"error code", true, true, 3, "ERROR: "},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScratchFolder folder;
        CAtlasTestShell shell(folder.Path(), folder.File("shared"));
        shell.SetGeneratorPath("AtlasGenerator");
        if (c.present) {
            WriteGenerator(folder, "AtlasGenerator", c.exitCode, c.executable);
        }
        // Made anew for each case, so a count of 1 belongs to this run alone.
        CTestLog log;
        EXPECT_EQ(shell.GenerateAtlasFiles(), S_OK);
        EXPECT_EQ(log.Count(c.line), 1u) << log.Read();
        EXPECT_EQ(log.Count("WARNING: GenerateDODururFiles FAILED"), 1u) << log.Read();
        EXPECT_NE(GetLayoutPackManager(), nullptr);
    }
    CScratchFolder folder;
    CAtlasTestShell shell(folder.Path(), folder.File("shared"));
    shell.SetGeneratorPath("AtlasGenerator");
    WriteGenerator(folder, "AtlasGenerator", 3, true);
    CTestLog log;
    shell.GenerateAtlasFiles();
    // The name was given without a folder, yet the log must show the full path together with the
    // script's exit code.
    EXPECT_EQ(log.Count("ERROR: " + folder.File("AtlasGenerator") + " returned an error code: 3"), 1u) << log.Read();
}
