/*
 * Exercises the file steps on real files in a scratch folder: giving a file a second name,
 * renaming over a file, flushing, measuring and removing. Each step answers 0 or an errno value,
 * which the tests compare directly.
 */
#include "platform/os/DurableFile.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

TEST(DurableFile, ASecondNameLeavesTheFileAndRefusesToOverwrite)
{
    CScratchFolder folder;
    const std::string original = folder.Write("save", "game");
    const std::string second = folder.File("second");
    ASSERT_EQ(platform::LinkOrCopyFile(original, second), 0);
    EXPECT_EQ(folder.Read("save"), "game");
    EXPECT_EQ(folder.Read("second"), "game");

    // The second name is never written over, and a missing file has none.
    folder.Write("taken", "other");
    EXPECT_EQ(platform::LinkOrCopyFile(original, folder.File("taken")), EEXIST);
    EXPECT_EQ(folder.Read("taken"), "other");
    EXPECT_EQ(platform::LinkOrCopyFile(folder.File("missing"), folder.File("none")), ENOENT);
    EXPECT_FALSE(std::filesystem::exists(folder.File("none")));

    // A rename over the second name leaves the first one's contents alone.
    const std::string next = folder.Write("next", "new game");
    // The rename puts another file under the name "save" and does not write into the old one. That
    // is why "second" keeps "game" even where both names were links to the same contents.
    ASSERT_EQ(platform::RenameFileOver(next, original), 0);
    EXPECT_EQ(folder.Read("save"), "new game");
    EXPECT_EQ(folder.Read("second"), "game");
}

TEST(DurableFile, StepsAnswerTheErrorOfWhatFailed)
{
    CScratchFolder folder;
    const std::string file = folder.Write("file", "12345");
    uint64_t size = 0;
    struct SCase
    {
        const char* name;
        int result;
        int expected;
    };
    // The calls run in the order listed while the table is being built, so every step is done
    // before the loop compares the first result. Removing a file that is not there counts as
    // success, unlike the other steps on missing names.
    const SCase cases[] = {
        {"flush a file", platform::SyncFileToDisk(file), 0},
        {"flush a missing file", platform::SyncFileToDisk(folder.File("missing")), ENOENT},
        {"flush the folder", platform::SyncFolderToDisk(folder.Path()), 0},
        {"flush a missing folder", platform::SyncFolderToDisk(folder.File("missing")), ENOENT},
        {"remove a missing file", platform::RemoveFileIfPresent(folder.File("missing")), 0},
        {"size of a folder", platform::GetReadableFileSize(folder.Path(), size), EISDIR},
        {"size of a missing file", platform::GetReadableFileSize(folder.File("missing"), size), ENOENT},
        {"rename a missing file", platform::RenameFileOver(folder.File("missing"), file), ENOENT},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected) << platform::DescribeFileError(c.result);
    }
    // The failed rename above named this file as its target, so finding its five bytes also shows
    // that the target survived.
    ASSERT_EQ(platform::GetReadableFileSize(file, size), 0);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(platform::RemoveFileIfPresent(file), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}
