/*
 * Checks that a mapped file shows the exact bytes and length of the file on disk, and that a
 * failed open leaves the object empty.
 */
#include "platform/os/MappedFile.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

TEST(MappedFile, MapsAWholeFileAndRefusesWhatHoldsNoBytes)
{
    CScratchFolder folder;
    // With "end" the file has 70003 bytes. That is more than one page, even with 64 KB pages, and
    // no whole number of pages, so a length rounded up to pages would be noticed.
    const std::string contents(70000, 'x');
    const std::string path = folder.Write("image.bin", contents + "end");

    platform::CMappedFile mapped;
    ASSERT_TRUE(mapped.Open(path));
    ASSERT_EQ(mapped.GetLength(), contents.size() + 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.GetBytes()), mapped.GetLength()), contents + "end");

    // A failed open lets go of what was mapped before.
    struct SCase { const char* name; std::string path; };
    // File("") is the scratch folder's own path with a slash behind it, which makes the folder
    // case.
    const SCase cases[] = {
        {"missing file", folder.File("missing.bin")},
        {"empty file", folder.Write("empty.bin", "")},
        {"folder", folder.File("")},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(mapped.Open(c.path));
        EXPECT_EQ(mapped.GetBytes(), nullptr);
        EXPECT_EQ(mapped.GetLength(), 0u);
    }
}
