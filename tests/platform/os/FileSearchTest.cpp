/*
 * Tests wildcard matching, folder listing and the mapping of a path onto the letter case found on
 * disk. The listing and path tests build real files in a scratch folder, since the results depend
 * on what the disk holds. Several of them need a file system that tells upper from lower case and
 * supports symbolic links.
 */
#include "platform/os/FileSearch.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

TEST(FileSearch, MatchesWildcardsWithoutCase)
{
    struct SCase { const char* mask; const char* name; bool match; };
    // A star may match nothing, but a question mark needs exactly one character, so "Data?*"
    // refuses "data". For "*a" against "banana" the matcher must not settle for the first "a"; it
    // has to go on until the match ends with the name.
    const SCase cases[] = {
        {"*.xml",    "Units.XML",      true},
        {"*.xml",    "units.xmlx",     false},
        {"*.xml",    "xml",            false},
        {"*",        "anything.at.all", true},
        {"*.*",      "NoExtension",    true},    // Windows: "*.*" is everything
        {"*.",       "NoExtension",    true},    // a trailing '.' means "no extension"
        {"*.",       "has.ext",        false},
        {"?at.txt",  "Cat.TXT",        true},
        {"?at.txt",  "at.txt",         false},
        {"a*b*c",    "aXXbYYbZc",      true},
        {"a*b*c",    "aXXbYY",         false},
        {"*a",       "banana",         true},
        {"**",       "",               true},
        {"",         "x",              false},
        {"Data?*",   "data",           false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " vs " + c.name);
        EXPECT_EQ(platform::MatchWildcard(c.mask, c.name), c.match);
    }
}

TEST(FileSearch, ListsMatchesSortedWithRealAttributes)
{
    CScratchFolder folder;
    folder.Write("Data/b.xml", "12345");
    folder.Write("Data/A.XML", "1");
    folder.Write("Data/c.txt", "");
    folder.Write("Data/.hidden.xml", "");
    folder.Write("Data/Folder.xml/inner.xml", "");   // a folder whose name looks like a file

    std::vector<platform::SFileSearchEntry> found;
    // Backslashes and the wrong letter case in the folder part still find it.
    ASSERT_TRUE(platform::FindFiles(folder.Path() + "\\DATA\\*.xml", found));
    // The order ignores case: by plain character codes "Folder.xml" would come before "b.xml". The
    // text file is dropped by the mask, while the hidden file and the folder are kept.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].name, ".hidden.xml");
    EXPECT_TRUE(found[0].isHidden);
    EXPECT_EQ(found[1].name, "A.XML");
    EXPECT_EQ(found[1].size, 1u);
    EXPECT_EQ(found[2].name, "b.xml");
    EXPECT_EQ(found[2].size, 5u);
    EXPECT_FALSE(found[2].isDirectory);
    EXPECT_GT(found[2].modifiedTime, 0);
    EXPECT_EQ(found[3].name, "Folder.xml");
    EXPECT_TRUE(found[3].isDirectory);

    // A folder without matches is a success with an empty list, and only a folder that cannot be
    // found answers false.
    EXPECT_TRUE(platform::FindFilesInFolder(folder.File("Data"), "*.png", found));
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(platform::FindFilesInFolder(folder.File("Missing"), "*", found));
    EXPECT_TRUE(found.empty());
}

// Links are followed; one whose target is gone still lists, as the link.
TEST(FileSearch, ListsLinksByWhatTheyNameAndBrokenLinksAsThemselves)
{
    CScratchFolder folder;
    folder.Write("Links/target/inner.xml", "");
    folder.Write("Links/file.xml", "123");
    std::error_code error;
    std::filesystem::create_directory_symlink(folder.File("Links/target"), folder.File("Links/toFolder"), error);
    ASSERT_FALSE(error) << error.message();
    std::filesystem::create_symlink(folder.File("Links/file.xml"), folder.File("Links/toFile"), error);
    ASSERT_FALSE(error) << error.message();
    std::filesystem::create_symlink(folder.File("Links/gone"), folder.File("Links/broken"), error);
    ASSERT_FALSE(error) << error.message();

    std::vector<platform::SFileSearchEntry> found;
    ASSERT_TRUE(platform::FindFilesInFolder(folder.File("Links"), "*", found));
    std::string listed;
    for (const platform::SFileSearchEntry& entry : found) {
        listed += entry.name + (entry.isDirectory ? "/" : "") + ":" + std::to_string(entry.size) + " ";
    }
    // A broken link has no target to measure, so its size is that of the link itself, which is the
    // length of the path stored in it. The working links show the target's size and kind.
    EXPECT_EQ(listed, "broken:" + std::to_string(folder.File("Links/gone").size()) +
                          " file.xml:3 target/:0 toFile:3 toFolder/:0 ");

    // Names only: the same entries and kinds, without sizes.
    ASSERT_TRUE(platform::FindNamesInFolder(folder.File("Links"), "*", found));
    listed.clear();
    for (const platform::SFileSearchEntry& entry : found) {
        listed += entry.name + (entry.isDirectory ? "/" : "") + ":" + std::to_string(entry.size) + " ";
    }
    EXPECT_EQ(listed, "broken:0 file.xml:0 target/:0 toFile:0 toFolder/:0 ");
    EXPECT_FALSE(platform::FindNamesInFolder(folder.File("Missing"), "*", found));
}

TEST(FileSearch, ResolvesDataNamesOntoRealFiles)
{
    CScratchFolder folder;
    folder.Write("Data/Maps/TacticalMaps/Field.xml", "");
    const std::string base = folder.Path();
    struct SCase { const char* name; std::string path; std::string expected; };
    // Each part that exists takes its spelling from the disk. From the first missing part on, the
    // text is kept as given, so "NoSuch/Thing.xml" passes through. Backslashes become slashes and
    // doubled separators shrink to one, but a trailing separator stays.
    const SCase cases[] = {
        {"exact",                base + "/Data/Maps/TacticalMaps/Field.xml", base + "/Data/Maps/TacticalMaps/Field.xml"},
        {"backslashes and case", base + "\\data\\MAPS\\tacticalmaps\\field.XML",
         base + "/Data/Maps/TacticalMaps/Field.xml"},
        {"trailing separator",   base + "\\DATA\\", base + "/Data/"},
        {"missing tail kept",    base + "/data/maps/NoSuch/Thing.xml", base + "/Data/Maps/NoSuch/Thing.xml"},
        {"doubled separators",   base + "//Data\\\\Maps", base + "/Data/Maps"},
        {"dot parts pass",       base + "/data/./maps/../MAPS", base + "/Data/./Maps/../Maps"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::ResolvePathCase(c.path), c.expected);
    }
    EXPECT_EQ(platform::ResolvePathCase(""), "");
}

TEST(FileSearch, PrefersTheExactNameWhenSeveralDifferInCase)
{
    CScratchFolder folder;
    folder.Write("Mods/readme.txt", "lower");
    // The two names are separate files only where case matters; elsewhere this would write over
    // the first one.
    folder.Write("Mods/README.txt", "upper");
    EXPECT_EQ(platform::ResolvePathCase(folder.Path() + "/mods/README.txt"), folder.Path() + "/Mods/README.txt");
    // Neither file is spelled this way, so there is no exact name to prefer. The upper-case one is
    // expected, whichever order the folder lists them in.
    EXPECT_EQ(platform::ResolvePathCase(folder.Path() + "/mods/Readme.TXT"), folder.Path() + "/Mods/README.txt");
}
