#include "platform/os/KnownFolders.h"

#include "tests/platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

TEST(KnownFolders, FollowTheEnvironmentInOrder)
{
    CScratchFolder folder;
    const std::string base = folder.Path();
    CScopedEnvironment home("HOME", (base + "/home").c_str());
    CScopedEnvironment data("XDG_DATA_HOME", nullptr);
    CScopedEnvironment cache("XDG_CACHE_HOME", nullptr);
    CScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    CScopedEnvironment user("SUNDERMOOR_USER_DIR", nullptr);
    CScopedEnvironment registry("SUNDERMOOR_REGISTRY_DIR", nullptr);

    // Nothing set: the home folder's standard places, made on demand.
    EXPECT_EQ(platform::GetUserFolder(), base + "/home/.local/share/Sundermoor");
    EXPECT_EQ(platform::GetSharedFolder(), base + "/home/.cache/Sundermoor");
    EXPECT_EQ(platform::GetConfigFolder(), base + "/home/.config/Sundermoor");
    EXPECT_TRUE(std::filesystem::is_directory(base + "/home/.local/share/Sundermoor"));

    {
        // XDG folders win over the home folder; relative ones are ignored.
        CScopedEnvironment xdgData("XDG_DATA_HOME", (base + "/xdg-data/").c_str());
        CScopedEnvironment xdgCache("XDG_CACHE_HOME", "relative/cache");
        CScopedEnvironment xdgConfig("XDG_CONFIG_HOME", (base + "/xdg-config").c_str());
        EXPECT_EQ(platform::GetUserFolder(), base + "/xdg-data/Sundermoor");
        EXPECT_EQ(platform::GetSharedFolder(), base + "/home/.cache/Sundermoor");
        EXPECT_EQ(platform::GetConfigFolder(), base + "/xdg-config/Sundermoor");
    }
    {
        // A user folder of its own also takes the registry along.
        CScopedEnvironment userDir("SUNDERMOOR_USER_DIR", (base + "/user/").c_str());
        EXPECT_EQ(platform::GetUserFolder(), base + "/user");
        EXPECT_EQ(platform::GetConfigFolder(), base + "/user");
        CScopedEnvironment registryDir("SUNDERMOOR_REGISTRY_DIR", (base + "/reg").c_str());
        EXPECT_EQ(platform::GetConfigFolder(), base + "/reg");
        EXPECT_TRUE(std::filesystem::is_directory(base + "/reg"));
    }
    {
        CScopedEnvironment runtime("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(platform::GetRuntimeFolder(), "/tmp");
    }
}

TEST(KnownFolders, NameTheProgramAndTheBuiltInData)
{
    EXPECT_EQ(platform::GetBuiltInInstallFolder(), std::string(GetTestDataDir()));
    const std::string program = platform::GetExecutablePath();
    EXPECT_NE(program.find("platform_tests"), std::string::npos) << program;
}
