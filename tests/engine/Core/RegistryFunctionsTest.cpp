/*
 * Checks that registry reads and writes answer 1 on success and 0 on failure, and what a failed
 * read leaves in its output. The fixture points SUNDERMOOR_REGISTRY_DIR at a scratch folder, so
 * the tests work on hive files of their own. Values are stored through the write functions first,
 * then read back with the wrong size, type, root or name.
 */
#include "engine/Core/RegistryFunctions.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
const char* const KEY = "SOFTWARE\\Quentari\\Pellory.net\\OrvaneSM";

class RegistryFunctionsTest : public testing::Test
{
protected:
    CScratchFolder m_Folder;
    // Must stay below m_Folder: members are built in declaration order, and this initializer
    // already needs the folder's path.
    CScopedEnvironment m_RegistryDir{"SUNDERMOOR_REGISTRY_DIR", m_Folder.Path().c_str()};
};
} // namespace

TEST_F(RegistryFunctionsTest, StringReadsFailCleanly)
{
    ASSERT_EQ(WriteRegistryString("/opt/sundermoor", platform::REGISTRY_LOCAL_MACHINE, KEY, "Path"), 1);
    ASSERT_EQ(WriteRegistryString("", platform::REGISTRY_LOCAL_MACHINE, KEY, "Language"), 1);
    ASSERT_EQ(WriteRegistryDWORD(1, platform::REGISTRY_LOCAL_MACHINE, KEY, "VideoDriverTooOld"), 1);

    // The size counts the terminator. "/opt/sundermoor" has 15 characters, so 16 fits exactly and
    // 15 fails with an empty result, not a cut one.
    struct SCase { const char* name; const char* valueName; uint32_t size; int answer; const char* text; };
    const SCase cases[] = {
        {"fits",                    "Path",              260, 1, "/opt/sundermoor"},
        {"fits exactly",            "Path",              16,  1, "/opt/sundermoor"},
        {"one byte short",          "Path",              15,  0, ""},
        {"empty text answers 0",    "Language",          260, 0, ""},
        {"DWORD is not text",       "VideoDriverTooOld", 260, 0, ""},
        {"missing value",           "Version",           260, 0, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[260];
        // Without a terminator in the fill, a failed read passes the check for "" only if it
        // stored the zero itself.
        std::memset(buffer, 'x', sizeof(buffer));
        EXPECT_EQ(ReadRegistryString(buffer, c.size, platform::REGISTRY_LOCAL_MACHINE, KEY, c.valueName), c.answer);
        EXPECT_STREQ(buffer, c.text);
    }
    // With size 0 there is no room even for a terminator, so the buffer must stay untouched.
    char buffer[8] = "keep";
    EXPECT_EQ(ReadRegistryString(buffer, 0, platform::REGISTRY_LOCAL_MACHINE, KEY, "Path"), 0);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(ReadRegistryString(nullptr, 8, platform::REGISTRY_LOCAL_MACHINE, KEY, "Path"), 0);

    std::string text = "stale";
    EXPECT_EQ(ReadRegistryString(text, platform::REGISTRY_LOCAL_MACHINE, "No\\Such\\Key", "Path"), 0);
    EXPECT_EQ(text, "");
}

TEST_F(RegistryFunctionsTest, DwordReadsFallBackToTheDefault)
{
    ASSERT_EQ(WriteRegistryDWORD(3725, platform::REGISTRY_CURRENT_USER, KEY, "TimeInGameSeconds"), 1);
    ASSERT_EQ(WriteRegistryString("12", platform::REGISTRY_CURRENT_USER, KEY, "TimeInGameHours"), 1);

    uint32_t result = 0;
    EXPECT_EQ(ReadRegistryDWORD(result, platform::REGISTRY_CURRENT_USER, KEY, "TimeInGameSeconds", 9), 1);
    EXPECT_EQ(result, 3725u);
    // The value exists but holds text. "12" is not converted; the default 9 replaces the 3725 left
    // by the read before.
    EXPECT_EQ(ReadRegistryDWORD(result, platform::REGISTRY_CURRENT_USER, KEY, "TimeInGameHours", 9), 0);
    EXPECT_EQ(result, 9u);
    EXPECT_EQ(ReadRegistryDWORD(result, platform::REGISTRY_LOCAL_MACHINE, KEY, "TimeInGameSeconds", 5), 0);
    EXPECT_EQ(result, 5u);
}

TEST_F(RegistryFunctionsTest, WritesReportFailure)
{
    EXPECT_EQ(WriteRegistryString(nullptr, platform::REGISTRY_LOCAL_MACHINE, KEY, "Path"), 0);
    // A hive file that cannot be replaced: its folder is a file.
    const std::string blocker = m_Folder.Write("blocker", "x");
    // Overrides the fixture's folder for the rest of this test.
    CScopedEnvironment registryDir("SUNDERMOOR_REGISTRY_DIR", blocker.c_str());
    EXPECT_EQ(WriteRegistryDWORD(1, platform::REGISTRY_LOCAL_MACHINE, KEY, "VideoDriverTooOld"), 0);
    EXPECT_EQ(WriteRegistryString("x", platform::REGISTRY_LOCAL_MACHINE, KEY, "Path"), 0);
}
