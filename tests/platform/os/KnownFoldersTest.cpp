/*
 * Checks where the program looks for its user, shared, config, runtime and install folders, and
 * whether it can write in a folder. The first test sets the environment variables one scope at a
 * time, and each inner scope puts the outer values back when it ends, so the blocks do not affect
 * each other. The install tests build a small directory tree and change it step by step, so the
 * order of their checks matters.
 */
#include "platform/os/KnownFolders.h"

#include "tests/platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(KnownFolders, FollowTheEnvironmentInOrder)
{
    CScratchFolder folder;
    const std::string base = folder.Path();
    // The variables are set or cleared here whatever the tester's own session holds, since a
    // leftover XDG value would change the expected paths.
    CScopedEnvironment home("HOME", (base + "/home").c_str());
    CScopedEnvironment data("XDG_DATA_HOME", nullptr);
    CScopedEnvironment cache("XDG_CACHE_HOME", nullptr);
    CScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    CScopedEnvironment user("SUNDERMOOR_USER_DIR", nullptr);
    CScopedEnvironment registry("SUNDERMOOR_REGISTRY_DIR", nullptr);

    // Nothing set: the home folder's standard places, made on demand.
    EXPECT_EQ(platform::GetUserFolder(), base + "/home/.local/share/Sundermoor");
    // The shared folder lies under .cache and not beside the user folder, so XDG_CACHE_HOME moves
    // it and XDG_DATA_HOME does not.
    EXPECT_EQ(platform::GetSharedFolder(), base + "/home/.cache/Sundermoor");
    EXPECT_EQ(platform::GetConfigFolder(), base + "/home/.config/Sundermoor");
    EXPECT_TRUE(std::filesystem::is_directory(base + "/home/.local/share/Sundermoor"));

    {
        // XDG folders win over the home folder; relative ones are ignored.
        CScopedEnvironment xdgData("XDG_DATA_HOME", (base + "/xdg-data/").c_str());
        // As this path is relative, the shared folder is still expected under the home folder's
        // .cache.
        CScopedEnvironment xdgCache("XDG_CACHE_HOME", "relative/cache");
        CScopedEnvironment xdgConfig("XDG_CONFIG_HOME", (base + "/xdg-config").c_str());
        EXPECT_EQ(platform::GetUserFolder(), base + "/xdg-data/Sundermoor");
        EXPECT_EQ(platform::GetSharedFolder(), base + "/home/.cache/Sundermoor");
        EXPECT_EQ(platform::GetConfigFolder(), base + "/xdg-config/Sundermoor");
    }
    {
        // A user folder of its own also takes the registry along.
        CScopedEnvironment userDir("SUNDERMOOR_USER_DIR", (base + "/user/").c_str());
        // The slash at the end of the variable is dropped, and no "Sundermoor" is added as it is
        // below the XDG folders.
        EXPECT_EQ(platform::GetUserFolder(), base + "/user");
        EXPECT_EQ(platform::GetConfigFolder(), base + "/user");
        // The registry variable outranks the user folder: with both set, the config folder is
        // base/reg and not base/user.
        CScopedEnvironment registryDir("SUNDERMOOR_REGISTRY_DIR", (base + "/reg").c_str());
        EXPECT_EQ(platform::GetConfigFolder(), base + "/reg");
        EXPECT_TRUE(std::filesystem::is_directory(base + "/reg"));
    }
    {
        // Without a runtime folder from the session, the fallback is /tmp itself, with no
        // subfolder.
        CScopedEnvironment runtime("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(platform::GetRuntimeFolder(), "/tmp");
    }
}

TEST(KnownFolders, NameTheProgramAndTheBuiltInData)
{
    EXPECT_EQ(platform::GetBuiltInInstallFolder(), std::string(GetTestDataDir()));
    const std::string program = platform::GetExecutablePath();
    // Looks for a part of the path only, as the build folder differs between machines. The test
    // binary's path has to contain platform_tests for this to pass.
    EXPECT_NE(program.find("platform_tests"), std::string::npos) << program;
}

// The program installed under a prefix finds its data in PREFIX/share; a
// program anywhere else, or a share folder without its Data, keeps the
// built-in folder.
TEST(KnownFolders, FindTheInstalledDataBesideTheProgram)
{
    CScratchFolder folder;
    const std::string prefix = folder.Path() + "/prefix";
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_directories(prefix + "/share/sundermoor");
    const std::string program = prefix + "/bin/sundermoor";
    const std::string builtIn = folder.Path() + "/source/data/";

    // Here share/sundermoor exists but has no Data yet, so the built-in folder is given, without
    // its closing slash. Creating Data on the next line is what turns the answer around.
    EXPECT_EQ(platform::GetInstallFolderBeside(program, builtIn), folder.Path() + "/source/data");
    std::filesystem::create_directories(prefix + "/share/sundermoor/Data");
    EXPECT_EQ(platform::GetInstallFolderBeside(program, builtIn), prefix + "/share/sundermoor");
    // The ".." in the program's path is resolved before the prefix is taken, so the result is the
    // same clean path.
    EXPECT_EQ(platform::GetInstallFolderBeside(folder.Path() + "/prefix/bin/../bin/sundermoor", builtIn),
              prefix + "/share/sundermoor");
    EXPECT_EQ(platform::GetInstallFolderBeside(folder.Path() + "/elsewhere/sundermoor", builtIn),
              folder.Path() + "/source/data");
    // An empty program path, with nothing to look beside, falls back to the built-in folder.
    EXPECT_EQ(platform::GetInstallFolderBeside("", builtIn), folder.Path() + "/source/data");
    // A file named Data is no data folder.
    std::filesystem::remove(prefix + "/share/sundermoor/Data");
    { std::ofstream(prefix + "/share/sundermoor/Data") << "x"; }
    EXPECT_EQ(platform::GetInstallFolderBeside(program, builtIn), folder.Path() + "/source/data");
}

// The folder check the program makes before it writes beside its data.
TEST(KnownFolders, TellWhetherAFolderCanBeWritten)
{
    CScratchFolder folder;
    const std::string base = folder.Path();
    std::filesystem::create_directories(base + "/locked");
    { std::ofstream(base + "/file") << "x"; }
    EXPECT_TRUE(platform::CanWriteInFolder(base));
    EXPECT_TRUE(platform::CanWriteInFolder(base + "/"));
    // A missing folder is answered with false, as are a plain file and an empty path.
    EXPECT_FALSE(platform::CanWriteInFolder(base + "/missing"));
    EXPECT_FALSE(platform::CanWriteInFolder(base + "/file"));
    EXPECT_FALSE(platform::CanWriteInFolder(""));

    // Leaves read and search rights but no write right, so the folder can be entered and listed
    // but takes no new files.
    std::filesystem::permissions(base + "/locked", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_exec);
    // A privileged process passes the mode bits, as its writes there would.
    const bool writable = std::ofstream(base + "/locked/probe").good();
    // Compared with a real attempt to write, because root may write here whatever the mode says
    // and a fixed false would then fail.
    EXPECT_EQ(platform::CanWriteInFolder(base + "/locked"), writable);
    // Write access comes back before the scratch folder is cleared, since removing an entry needs
    // write access to the folder that holds it.
    std::filesystem::permissions(base + "/locked", std::filesystem::perms::owner_all);
}
