/*
 * Checks a registry kept in text files, one file for each hive. Values are written and read back
 * through the public functions, with hive, key and value name together naming a value. Two tests
 * go further: one puts a damaged hive file in place by hand and follows it through reading and the
 * first write, the other lets several threads write to one hive. The fixture points the registry
 * at a scratch folder, so the user's own values stay out of reach.
 */
#include "platform/os/Registry.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
const char* const KEY = "SOFTWARE\\Quentari\\Pellory.net\\OrvaneSM";

// Every test gets hive files of its own.
class RegistryTest : public testing::Test
{
protected:
    CScratchFolder m_Folder;
    // Built after m_Folder, whose path it needs, and destroyed before it.
    CScopedEnvironment m_RegistryDir{"SUNDERMOOR_REGISTRY_DIR", m_Folder.Path().c_str()};
};
} // namespace

TEST_F(RegistryTest, RoundTripsAndComparesNamesWithoutCase)
{
    // Holds what a line of quoted text cannot carry as it is: backslashes, quotes, a line break, a
    // tab and a control character. The space after \x01 ends the escape, which would otherwise
    // take the "e" of "end" as a further hex digit.
    const std::string awkward = "C:\\Games \"Quoted\"\n\ttab \x01 end";
    ASSERT_TRUE(platform::RegistryWriteString(platform::REGISTRY_LOCAL_MACHINE, KEY, "Path", awkward));
    // The largest value a dword can hold, which a signed or shortened conversion would spoil.
    ASSERT_TRUE(platform::RegistryWriteDword(platform::REGISTRY_CURRENT_USER, KEY, "TimeInGameHours", 0xFFFFFFFFu));

    std::string text;
    // Besides the changed case, the key path ends in a backslash here and must still name the same
    // key.
    EXPECT_TRUE(platform::RegistryReadString(platform::REGISTRY_LOCAL_MACHINE,
                                             "software\\QUENTARI\\pellory.net\\orvanesm\\", "PATH", text));
    EXPECT_EQ(text, awkward);
    uint32_t hours = 0;
    EXPECT_TRUE(platform::RegistryReadDword(platform::REGISTRY_CURRENT_USER, KEY, "timeingamehours", hours));
    EXPECT_EQ(hours, 0xFFFFFFFFu);

    // The hives are apart.
    EXPECT_FALSE(platform::RegistryReadString(platform::REGISTRY_CURRENT_USER, KEY, "Path", text));
    // A rewrite replaces the value, also with the other type.
    ASSERT_TRUE(platform::RegistryWriteDword(platform::REGISTRY_LOCAL_MACHINE, KEY, "path", 7));
    uint32_t number = 0;
    EXPECT_TRUE(platform::RegistryReadDword(platform::REGISTRY_LOCAL_MACHINE, KEY, "Path", number));
    EXPECT_EQ(number, 7u);
}

TEST_F(RegistryTest, KeepsStringAndDwordApart)
{
    ASSERT_TRUE(platform::RegistryWriteString(platform::REGISTRY_LOCAL_MACHINE, KEY, "Language", "English"));
    ASSERT_TRUE(platform::RegistryWriteDword(platform::REGISTRY_LOCAL_MACHINE, KEY, "VideoDriverTooOld", 1));

    // These starting values show that a read of the wrong type fails without touching its output.
    std::string text = "untouched";
    uint32_t number = 42;
    EXPECT_FALSE(platform::RegistryReadString(platform::REGISTRY_LOCAL_MACHINE, KEY, "VideoDriverTooOld", text));
    EXPECT_FALSE(platform::RegistryReadDword(platform::REGISTRY_LOCAL_MACHINE, KEY, "Language", number));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(number, 42u);
}

TEST_F(RegistryTest, DeletesValues)
{
    ASSERT_TRUE(platform::RegistryWriteString(platform::REGISTRY_CURRENT_USER, KEY, "A", "1"));
    ASSERT_TRUE(platform::RegistryWriteString(platform::REGISTRY_CURRENT_USER, KEY, "B", "2"));
    EXPECT_TRUE(platform::RegistryDeleteValue(platform::REGISTRY_CURRENT_USER, KEY, "a"));
    // Deleting a value that is already gone gives false, unlike IniDeleteKey, which answers true
    // in that case.
    EXPECT_FALSE(platform::RegistryDeleteValue(platform::REGISTRY_CURRENT_USER, KEY, "A"));
    EXPECT_FALSE(platform::RegistryDeleteValue(platform::REGISTRY_CURRENT_USER, "No\\Such\\Key", "B"));
    std::string text;
    EXPECT_FALSE(platform::RegistryReadString(platform::REGISTRY_CURRENT_USER, KEY, "A", text));
    EXPECT_TRUE(platform::RegistryReadString(platform::REGISTRY_CURRENT_USER, KEY, "B", text));
}

TEST_F(RegistryTest, SkipsDamagedLinesAndKeepsACopy)
{
    // The bad lines fail in different ways: Orphan stands before any key, Version lacks its
    // closing quote, Bad has nine hex digits where a dword has room for eight, and Escape uses \q.
    // The three zero bytes at the end need the explicit length 3, because a string built from the
    // literal alone would stop at the first one.
    const std::string damaged = std::string("\"Orphan\"=\"before any key\"\n"
                                            "[SOFTWARE\\Quentari\\Pellory.net\\OrvaneSM]\n"
                                            "\"Path\"=\"/games/sundermoor\"\n"
                                            "\"Version\"=\"unterminated\n"
                                            "\"Bad\"=dword:123456789\n"
                                            "\"Escape\"=\"\\q\"\n"
                                            "garbage \x01\x02\xff line\n"
                                            "\"Hours\"=dword:0000002a\n"
                                            "[broken\n") +
                                std::string("\0\0\0", 3);
    // The damaged text must land in the file the registry really reads, so the test stops here if
    // the hive has another name.
    ASSERT_EQ(platform::GetRegistryHivePath(platform::REGISTRY_LOCAL_MACHINE), m_Folder.File("registry-machine.ini"));
    m_Folder.Write("registry-machine.ini", damaged);

    std::string text;
    uint32_t number = 0;
    EXPECT_TRUE(platform::RegistryReadString(platform::REGISTRY_LOCAL_MACHINE, KEY, "Path", text));
    EXPECT_EQ(text, "/games/sundermoor");
    EXPECT_TRUE(platform::RegistryReadDword(platform::REGISTRY_LOCAL_MACHINE, KEY, "Hours", number));
    // Dwords are stored in hex: 0x2a is 2 * 16 + 10 = 42. Hours comes after the garbage line, so
    // reading must go on past the damage.
    EXPECT_EQ(number, 42u);
    // Each name is tried as both types, so a damaged value cannot slip through as the other one.
    for (const char* name : {"Version", "Bad", "Escape", "Orphan"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::RegistryReadString(platform::REGISTRY_LOCAL_MACHINE, KEY, name, text));
        EXPECT_FALSE(platform::RegistryReadDword(platform::REGISTRY_LOCAL_MACHINE, KEY, name, number));
    }

    // The first write keeps the good values and sets the damaged file aside.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(platform::RegistryWriteString(platform::REGISTRY_LOCAL_MACHINE, KEY, "Language", "English"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING: registry file"), std::string::npos);
    // The copy must match byte for byte, zero bytes included, so that nothing skipped in reading
    // is lost to the user.
    EXPECT_EQ(m_Folder.Read("registry-machine.ini.bad"), damaged);
    EXPECT_TRUE(platform::RegistryReadString(platform::REGISTRY_LOCAL_MACHINE, KEY, "Path", text));
    EXPECT_EQ(text, "/games/sundermoor");
    EXPECT_TRUE(platform::RegistryReadDword(platform::REGISTRY_LOCAL_MACHINE, KEY, "Hours", number));
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing)
{
    // Four threads with ten values each write 40 different names, V0_0 to V3_9, into one hive. If
    // one writer saved the hive over another's change, a name would be missing afterwards.
    const int threadCount = 4;
    const int valuesEach = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // t is captured by value, as the loop goes on changing it while the threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < valuesEach; ++i) {
                platform::RegistryWriteDword(platform::REGISTRY_CURRENT_USER, KEY,
                                             "V" + std::to_string(t) + "_" + std::to_string(i), uint32_t(i));
            }
        });
    }
    // Reading starts after the last writer is done, so a missing value means a lost write and not
    // a late one.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < threadCount; ++t) {
        for (int i = 0; i < valuesEach; ++i) {
            // No thread writes 999, so a value left unread cannot pass for a real one.
            uint32_t value = 999;
            EXPECT_TRUE(platform::RegistryReadDword(platform::REGISTRY_CURRENT_USER, KEY,
                                                    "V" + std::to_string(t) + "_" + std::to_string(i), value));
            EXPECT_EQ(value, uint32_t(i));
        }
    }
}
