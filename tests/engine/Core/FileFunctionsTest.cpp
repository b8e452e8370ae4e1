/*
 * Checks reading and writing whole files and querying file times, each against real files in a
 * scratch folder. The failure cases preset their outputs, so the tests can tell a value that was
 * reset from one that was left alone. A failed read clears its buffer and length, whereas a failed
 * time query keeps the caller's value.
 */
#include "engine/Core/FileFunctions.h"

#include "engine/Core/TimeStamp.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

TEST(FileFunctions, ReadWholeFileAddsATerminator)
{
    CScratchFolder folder;
    // The literal is split because \0 followed by 56 would be read as the single octal escape
    // \056. The length of 10 is explicit, since the text would otherwise end at the embedded zero.
    const std::string path = folder.Write("ten.bin", std::string("0123\0" "56789", 10));
    std::unique_ptr<char[]> buffer;
    size_t length = 0;
    ASSERT_EQ(ReadWholeFile(path.c_str(), buffer, length), S_OK);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(std::string(buffer.get(), 10), std::string("0123\0" "56789", 10));
    // The terminator lies one past the reported length and is not counted in it.
    EXPECT_EQ(buffer[10], '\0');

    // A data name with backslashes and another letter case finds the same file.
    const std::string dataName = folder.Path() + "\\TEN.BIN";
    ASSERT_EQ(ReadWholeFile(dataName.c_str(), buffer, length), S_OK);
    EXPECT_EQ(length, 10u);
}

TEST(FileFunctions, ReadWholeFileFailsWithoutLeavingABuffer)
{
    CScratchFolder folder;
    folder.Write("empty.txt", "");
    folder.Write("sub/inner.txt", "x");
    struct SCase { const char* name; std::string path; bool nullPath; };
    const SCase cases[] = {
        {"empty file",   folder.File("empty.txt"),   false},
        {"missing file", folder.File("missing.txt"), false},
        {"a folder",     folder.File("sub"),         false},
        {"empty path",   "",                          false},
        {"null path",    "",                          true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a live buffer and a length of 99, so the checks below prove that both are
        // reset.
        std::unique_ptr<char[]> buffer(new char[4]);
        size_t length = 99;
        EXPECT_EQ(ReadWholeFile(c.nullPath ? nullptr : c.path.c_str(), buffer, length), E_FAIL);
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(length, 0u);
    }
}

TEST(FileFunctions, WriteWholeFileWritesOrFails)
{
    CScratchFolder folder;
    const std::string path = folder.File("out.bin");
    EXPECT_EQ(WriteWholeFile(path.c_str(), "abc", 3), S_OK);
    EXPECT_EQ(folder.Read("out.bin"), "abc");
    // Null data is valid with length 0 and empties the existing file; with length 3 it fails
    // below.
    EXPECT_EQ(WriteWholeFile(path.c_str(), nullptr, 0), S_OK);
    EXPECT_EQ(folder.Read("out.bin"), "");

    EXPECT_EQ(WriteWholeFile(nullptr, "abc", 3), E_FAIL);
    EXPECT_EQ(WriteWholeFile("", "abc", 3), E_FAIL);
    EXPECT_EQ(WriteWholeFile(path.c_str(), nullptr, 3), E_FAIL);
    EXPECT_EQ(WriteWholeFile(folder.File("no/such/folder/x").c_str(), "abc", 3), E_FAIL);
    // A device that refuses every byte: the failure must not be reported as success.
    if (::access("/dev/full", W_OK) == 0) {
        // Writes to /dev/full fail for lack of space. The check runs only where that device can be
        // written.
        const std::string big(1 << 16, 'x');
        EXPECT_EQ(WriteWholeFile("/dev/full", big.data(), big.size()), E_FAIL);
    }
}

TEST(FileFunctions, FileTimesAreLocalCalendarTimes)
{
    CScratchFolder folder;
    const std::string path = folder.Write("dated.txt", "x");
    // 2012-10-21 18:05:10 local time, set as the last write time.
    std::tm local{};
    // tm counts years from 1900 and months from 0, so October is 9.
    local.tm_year = 2012 - 1900;
    local.tm_mon = 9;
    local.tm_mday = 21;
    local.tm_hour = 18;
    local.tm_min = 5;
    local.tm_sec = 10;
    // Lets mktime work out daylight saving for the date, so the hour stays 18 in local time.
    local.tm_isdst = -1;
    // The first entry is the access time, the second the write time. Only the second has 340 ms,
    // so mixing them up would show as 0.
    const struct timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 340000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    SDateTime time;
    ASSERT_EQ(GetFileLastWriteTime(path.c_str(), time), 1);
    EXPECT_EQ(time.year, 2012);
    EXPECT_EQ(time.month, 10);
    EXPECT_EQ(time.day, 21);
    EXPECT_EQ(time.dayOfWeek, 0);   // a Sunday
    EXPECT_EQ(time.hour, 18);
    EXPECT_EQ(time.minute, 5);
    EXPECT_EQ(time.second, 10);
    EXPECT_EQ(time.milliseconds, 340);

    SDateTime created;
    EXPECT_EQ(GetFileCreationTime(path.c_str(), created), 1);
    // utimensat cannot set a creation time, so only a lower bound is checked.
    EXPECT_GE(created.year, 2012);

    SDateTime untouched;
    untouched.year = 1999;
    EXPECT_EQ(GetFileLastWriteTime(folder.File("missing").c_str(), untouched), 0);
    EXPECT_EQ(GetFileCreationTime(nullptr, untouched), 0);
    EXPECT_EQ(GetFileCreationTime("", untouched), 0);
    // A folder is refused like a missing file.
    EXPECT_EQ(GetFileLastWriteTime(folder.Path().c_str(), untouched), 0);
    EXPECT_EQ(untouched.year, 1999);
}
