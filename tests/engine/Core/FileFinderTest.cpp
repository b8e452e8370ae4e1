/*
 * Runs a file finder over small trees on disk and checks which names, paths and counts it stores.
 * A search turns a mask into entries, each with a name, a real path and a category, and later
 * lookups work on those entries. Options that shape the stored names are set before the search,
 * since they act on the names it stores. Other tests add entries by hand with made-up paths, so
 * lookup rules can be checked without touching the disk. Deletion is tested on real files, because
 * it removes them along with their entries.
 */
#include "engine/Core/FileFinder.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Logged once for each searched folder without a match, so counting it shows which folders a
// recursive search visited.
const char* const NO_MATCH_LINE = "No files found matching mask";

// A data tree with the shapes that bite: a folder whose name has a period,
// a folder named like a match, a file without extension, a hidden file, a
// folder holding no match and one holding nothing at all.
void WriteTree(const CScratchFolder& folder)
{
    folder.Write("Data/Units.xml", "u");
    folder.Write("Data/cities.XML", "c");
    folder.Write("Data/readme.txt", "r");
    folder.Write("Data/NoExt", "n");
    folder.Write("Data/.hidden.xml", "h");
    folder.Write("Data/Old.Defs/Inner.xml", "i");
    folder.Write("Data/Maps.xml/Map1.xml", "m");
    folder.Write("Data/Sub/Notes.txt", "t");
    folder.Write("Data/Sub/Deep/Leaf.xml", "l");
    folder.Write("Data/.git/Secret.xml", "s");
    std::filesystem::create_directories(folder.File("Data/Empty"));
}

// Passing true collects names and false collects paths. Sorting makes the result independent of
// the order in which folders are searched.
std::vector<std::string> SortedNames(const CFileFinder& finder, uint32_t category = CFileFinder::CATEGORY_ALL)
{
    std::vector<std::string> names;
    finder.CollectNames(names, category, true);
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(FileFinder, FindsMatchesByMaskAndFolder)
{
    CScratchFolder folder;
    WriteTree(folder);
    const std::string data = folder.Path() + "/Data/";
    struct SCase
    {
        const char* name;
        std::string mask;
        bool recurse;
        std::vector<std::string> names;
        size_t noMatchLines;
    };
    // The line counts follow from WriteTree. For *.xml only Sub and Empty have no match, giving 2;
    // for *.txt Old.Defs, Maps.xml, Deep and Empty have none, giving 4; for * only Empty is left.
    // The .git folder is neither searched nor counted, and .hidden.xml and NoExt are in no result.
    const SCase cases[] = {
        {"flat, any letter case", data + "*.xml", false, {"CITIES", "UNITS"}, 0},
        {"name pattern", data + "U*.XML", false, {"UNITS"}, 0},
        {"nothing matches", data + "*.dds", false, {}, 1},
        {"missing folder", folder.Path() + "/Nowhere/*.xml", false, {}, 1},
        {"data name with backslashes and other case", folder.Path() + "\\DATA\\*.Xml", false, {"CITIES", "UNITS"}, 0},
        // Old.Defs and Maps.xml are folders: searched, never taken for files.
        {"recursive", data + "*.xml", true, {"CITIES", "INNER", "LEAF", "MAP1", "UNITS"}, 2},
        {"recursive other extension", data + "*.txt", true, {"NOTES", "README"}, 4},
        {"every file with an extension", data + "*", true,
         {"CITIES", "INNER", "LEAF", "MAP1", "NOTES", "README", "UNITS"}, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Log and finder are new for each case, so neither lines nor entries add up across cases.
        CTestLog log;
        CFileFinder finder;
        // The category given to the search must be the one read back below, or the names would not
        // be found.
        EXPECT_EQ(finder.FindFiles(c.mask.c_str(), false, 7, c.recurse), c.names.size());
        EXPECT_EQ(SortedNames(finder, 7), c.names);
        EXPECT_EQ(log.Count(NO_MATCH_LINE), c.noMatchLines);
    }
}

TEST(FileFinder, StoresTheRealPathAndNamesByOption)
{
    CScratchFolder folder;
    folder.Write("Data/Sub/Stone.Png", "s");
    CFileFinder finder;
    // The mask differs from the disk in slashes and letter case, yet the stored path must have the
    // spelling found on disk.
    ASSERT_EQ(finder.FindFiles((folder.Path() + "\\data\\SUB\\*.png").c_str(), false, 1, false), 1u);
    const char* path = finder.Find("stone", 1);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path), folder.File("Data/Sub/Stone.Png"));

    CFileFinder keepCase;
    // With both options off the stored name is exactly "Stone.Png", and a lookup must then match
    // its letter case and extension.
    keepCase.SetUpperCaseNames(false);
    keepCase.SetNamesWithoutExtension(false);
    ASSERT_EQ(keepCase.FindFiles((folder.Path() + "/Data/Sub/*.png").c_str(), false, 1, false), 1u);
    EXPECT_NE(keepCase.Find("Stone.Png", 1), nullptr);
    EXPECT_EQ(keepCase.Find("stone.png", 1), nullptr);
    EXPECT_EQ(keepCase.Find("Stone", 1), nullptr);
}

TEST(FileFinder, SameBaseNameKeepsFirstOrLastByReplace)
{
    CScratchFolder folder;
    folder.Write("Stone.dds", "d");
    folder.Write("Stone.png", "p");
    const std::string mask = folder.Path() + "/*.*";
    // The search lists names in order without regard to case: .dds comes first.
    CFileFinder keepFirst;
    // Both files reduce to the name STONE. Without replace the second is refused, so it is not
    // counted in the result either.
    EXPECT_EQ(keepFirst.FindFiles(mask.c_str(), false, 1, false), 1u);
    EXPECT_EQ(keepFirst.GetCount(), 1u);
    EXPECT_EQ(std::string(keepFirst.Find("STONE", 1)), folder.File("Stone.dds"));

    CFileFinder lastWins;
    // With replace on, the later .png takes the place of the .dds, and a single entry remains.
    lastWins.FindFiles(mask.c_str(), true, 1, false);
    EXPECT_EQ(lastWins.GetCount(), 1u);
    EXPECT_EQ(std::string(lastWins.Find("STONE", 1)), folder.File("Stone.png"));
}

TEST(FileFinder, FindHonoursCaseCategoryAndQueryOptions)
{
    CFileFinder finder;
    EXPECT_TRUE(finder.Add("Sword", "/data/a/Sword.xml", 1, false));
    EXPECT_TRUE(finder.Add("Shield", "/data/b/Shield.xml", 2, false));
    // Refused as a duplicate, since names are compared without regard to case within category 1
    // and replace is off.
    EXPECT_FALSE(finder.Add("sword", "/data/c/Sword.xml", 1, false));
    EXPECT_FALSE(finder.Add("", "/data/empty.xml", 1, false));
    EXPECT_FALSE(finder.Add(nullptr, "/data/null.xml", 1, false));

    EXPECT_STREQ(finder.Find("sword", 1), "/data/a/Sword.xml");
    EXPECT_EQ(finder.Find("sword", 2), nullptr);
    EXPECT_STREQ(finder.Find("SHIELD", CFileFinder::CATEGORY_ALL), "/data/b/Shield.xml");
    // A query is taken as a plain name by default, so a path finds nothing until SetQueryIsPath is
    // turned on below.
    EXPECT_EQ(finder.Find("Data\\A\\Sword.xml", 1), nullptr);
    EXPECT_EQ(finder.Find(nullptr, 1), nullptr);

    finder.SetQueryIsPath(true);
    EXPECT_STREQ(finder.Find("Data\\A\\sword.xml", 1), "/data/a/Sword.xml");
    // A name that tries to climb out is only ever compared, never opened.
    EXPECT_EQ(finder.Find("../../etc/passwd", CFileFinder::CATEGORY_ALL), nullptr);

    CFileFinder flat;
    flat.SetUseCategories(false);
    flat.Add("Map", "/data/Map.xml", 5, false);
    // With categories off the number is ignored: the entry added under 5 is found under 9, and it
    // is stored under CATEGORY_ALL.
    EXPECT_STREQ(flat.Find("MAP", 9), "/data/Map.xml");
    EXPECT_EQ(flat.GetRange(CFileFinder::CATEGORY_ALL).begin()->first, CFileFinder::CATEGORY_ALL);
}

TEST(FileFinder, CategoriesKeepTheirOrderAndReplaceGoesLast)
{
    CFileFinder finder;
    finder.Add("B", "/b1", 3, false);
    finder.Add("A", "/a", 1, false);
    finder.Add("C", "/c", 3, false);
    // Replacing drops the old B and appends the new one, so category 3 goes from B, C to C, B.
    finder.Add("B", "/b2", 3, true);

    std::vector<std::string> paths;
    EXPECT_EQ(finder.CollectNames(paths, 3, false), 2u);
    EXPECT_EQ(paths, (std::vector<std::string>{"/c", "/b2"}));

    std::vector<std::string> all;
    for (const auto& [category, entry] : finder.GetRange(CFileFinder::CATEGORY_ALL)) {
        all.push_back(entry.name);
    }
    // Categories come in ascending order, 1 before 3, although B of category 3 was added first;
    // within a category the order of adding holds.
    EXPECT_EQ(all, (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(finder.CollectNames(paths, 42, true), 0u);
}

TEST(FileFinder, DeleteFilesRemovesOneCategoryOrAll)
{
    CScratchFolder folder;
    const std::string keep = folder.Write("keep.xml", "k");
    const std::string gone = folder.Write("gone.xml", "g");
    CFileFinder finder;
    finder.Add("KEEP", keep.c_str(), 1, false);
    finder.Add("GONE", gone.c_str(), 2, false);
    // Points to a file that does not exist. Its entry must still go, which is why the count drops
    // from 3 to 1 below.
    finder.Add("MISSING", folder.File("missing.xml").c_str(), 2, false);

    finder.DeleteFiles(2);
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_TRUE(std::filesystem::exists(keep));
    EXPECT_EQ(finder.GetCount(), 1u);
    EXPECT_NE(finder.Find("KEEP", 1), nullptr);

    finder.DeleteFiles(CFileFinder::CATEGORY_ALL);
    EXPECT_EQ(finder.GetCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(keep));
}

TEST(FileFinder, JoinsFolderAndMaskAndSurvivesLinkLoops)
{
    CScratchFolder folder;
    folder.Write("Data/A.xml", "a");
    folder.Write("Data/Sub/B.xml", "b");
    std::error_code error;
    // Loop leads from Data/Sub back to Data, so a recursion that followed it would come round to A
    // and B again.
    std::filesystem::create_directory_symlink(folder.File("Data"), folder.File("Data/Sub/Loop"), error);
    // Without the link the cases below would pass and prove nothing about loops.
    ASSERT_FALSE(error) << error.message();

    struct SCase { const char* name; std::string folder; };
    const SCase cases[] = {
        {"plain folder", folder.File("Data")},
        {"trailing slash", folder.File("Data") + "/"},
        {"trailing backslash", folder.File("Data") + "\\"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFileFinder finder;
        EXPECT_EQ(finder.FindFilesInDirectory(c.folder.c_str(), "*.xml", false, 1, true), 2u);
        EXPECT_EQ(SortedNames(finder), (std::vector<std::string>{"A", "B"}));
    }

    CFileFinder finder;
    // A null folder, an empty mask and a null mask each find nothing and return 0.
    EXPECT_EQ(finder.FindFilesInDirectory(nullptr, "*.xml", false, 1, true), 0u);
    EXPECT_EQ(finder.FindFilesInDirectory(folder.Path().c_str(), "", false, 1, true), 0u);
    EXPECT_EQ(finder.FindFiles(nullptr, false, 1, true), 0u);
}
