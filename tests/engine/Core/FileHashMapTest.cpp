/*
 * Pins down how a path becomes a lookup key and how entries come and go under such keys.
 * MakeKeyPath folds the extension and can drop the folders, ComputeKey hashes that text without
 * dots and separators, and FindPath looks up the entry stored under the hash. Spellings that fold
 * to the same text therefore share one entry, and the tests check which path it then holds. The
 * scan tests work on real files in a scratch folder.
 */
#include "engine/Core/FileHashMap.h"

#include "engine/Core/Hash.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

TEST(FileHashMap, KeyPathFoldsTheExtensionClass)
{
    struct SCase { const char* path; int32_t keep; const char* key; };
    // Image extensions become gfx, .x becomes mdl and .fx loses its dot, while .fxo, .HKB and a
    // missing extension pass unchanged. With keep 0 the drive and folders go too: "C:\X\Stone.jpg"
    // ends as "Stonegfx".
    const SCase cases[] = {
        {"Gfx\\Stone.png", 1, "Gfx\\Stonegfx"},
        {"Gfx/Stone.DDS", 1, "Gfx/Stonegfx"},
        {"C:\\X\\Stone.jpg", 0, "Stonegfx"},
        {"Units/Unit.x", 0, "Unitmdl"},
        {"Water.fx", 1, "Waterfx"},
        {"Water.fxo", 1, "Water.fxo"},
        {"Anim.HKB", 1, "Anim.HKB"},
        {"NoExtension", 1, "NoExtension"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path);
        CFileHashMap map;
        map.SetKeepDirectories(c.keep);
        EXPECT_EQ(map.MakeKeyPath(c.path), c.key);
    }
    CFileHashMap map;
    // Folding 400 letters plus ".png" would give 403 characters; the result stops at exactly
    // MAX_KEY_PATH.
    EXPECT_EQ(map.MakeKeyPath(std::string(400, 'a') + ".png").size(), CFileHashMap::MAX_KEY_PATH);
}

TEST(FileHashMap, KeyHashesFromTheBaseFolderWithoutSeparators)
{
    CFileHashMap map;
    EXPECT_EQ(map.ComputeKey(nullptr), 0u);
    EXPECT_EQ(map.ComputeKey(""), 0u);
    // The key path "X\Gfx\Agfx" loses its separators to become "XGfxAgfx", and HashName ignores
    // letter case, so the upper-case text has the same hash.
    EXPECT_EQ(map.ComputeKey("X\\Gfx\\A.png"), HashName("XGFXAGFX"));
    EXPECT_EQ(map.ComputeKey("x/gfx/a.PNG"), map.ComputeKey("X\\Gfx\\A.png"));

    // Text before the base folder is left out of the hash, so two installations in different
    // places give the same keys. The folder is found in any letter case, as "data" in the second
    // path shows.
    map.SetBaseFolder("Data");
    EXPECT_EQ(map.ComputeKey("C:\\X\\Data\\Gfx\\A.png"), HashName("DATAGFXAGFX"));
    EXPECT_EQ(map.ComputeKey("/home/u/data/gfx/a.png"), HashName("DATAGFXAGFX"));
    // Without the base folder in it, the whole key text is hashed.
    EXPECT_EQ(map.ComputeKey("Gfx\\A.png"), HashName("GFXAGFX"));
    // Null switches the base folder off again: "X" is back in the hash, but the drive still is
    // not.
    map.SetBaseFolder(nullptr);
    EXPECT_EQ(map.ComputeKey("C:\\X\\Data\\Gfx\\A.png"), HashName("XDATAGFXAGFX"));
}

TEST(FileHashMap, KeyWithoutABaseFolderIsTheKeyPathsHash)
{
    // The key is read from the path in place; it must be the hash of the
    // key path's text without its dots and separators, for every shape.
    const std::string longName = std::string(300, 'b') + ".png";
    // With keep 0 the folder goes and 103 characters remain; with keep 1 the folded text is 304
    // long, so the folder uses up room under the length limit.
    const std::string longFolder = std::string(200, 'f') + "/" + std::string(100, 'n') + ".dds";
    const char* const paths[] = {
        "Gfx\\Stone.png", "C:\\X\\Stone.jpg", "c:Stone.TGA", "Units/Unit.x", "Water.fxo", "a.b/NoExtension",
        "a.b.c.png", ".hidden", "Folder/", "/", "x", "9:\\Odd.dds", longName.c_str(), longFolder.c_str(),
    };
    for (int32_t keep : {0, 1}) {
        for (const char* path : paths) {
            SCOPED_TRACE(std::string(path).substr(0, 40) + " keep " + std::to_string(keep));
            CFileHashMap map;
            map.SetKeepDirectories(keep);
            std::string text;
            // The expected text comes from MakeKeyPath, so the two methods are held to each other:
            // "Water.fxo" keeps its dot in the key path but is hashed as "Waterfxo".
            for (const char c : map.MakeKeyPath(path)) {
                if (c != '.' && c != '/' && c != '\\') {
                    text += c;
                }
            }
            EXPECT_EQ(map.ComputeKey(path), HashName(text.c_str()));
        }
    }
}

TEST(FileHashMap, TextureFoundWhateverItsFormatAndLastScanWins)
{
    CScratchFolder folder;
    const std::string png = folder.Write("Gfx/Units/Stone.png", "p");
    const std::string dds = folder.Write("Gfx/Stone.dds", "d");
    const std::string fx = folder.Write("Gfx/Shader.fx", "f");
    const std::string fxo = folder.Write("Gfx/Shader.fxo", "o");
    CFileHashMap map;
    // Without folders, Gfx/Units/Stone.png and Gfx/Stone.dds both fold to "Stonegfx" and compete
    // for one entry.
    map.SetKeepDirectories(0);
    map.ScanFolder(folder.File("Gfx"), "*.png", true);
    // Has to be an ASSERT: building a std::string from a null pointer is undefined, so the test
    // must end here if nothing was found.
    ASSERT_NE(map.FindPath("stone.tga"), nullptr);
    EXPECT_EQ(std::string(map.FindPath("stone.tga")), png);
    map.ScanFolder(folder.File("Gfx"), "*.dds", true);
    EXPECT_EQ(std::string(map.FindPath("stone.tga")), dds);

    // One pattern brings in both shader files. They don't replace each other, as "Shaderfx" and
    // "Shaderfxo" hash to different keys.
    map.ScanFolder(folder.File("Gfx"), "*.fx*", true);
    ASSERT_NE(map.FindPath("Shader.fx"), nullptr);
    ASSERT_NE(map.FindPath("Shader.fxo"), nullptr);
    EXPECT_EQ(std::string(map.FindPath("Shader.fx")), fx);
    EXPECT_EQ(std::string(map.FindPath("SHADER.FXO")), fxo);
    EXPECT_EQ(map.FindPath(nullptr), nullptr);
    EXPECT_EQ(map.FindPath("Missing.png"), nullptr);
}

TEST(FileHashMap, ScanSkipsHiddenAndExtensionlessFilesButEntersEveryFolder)
{
    CScratchFolder folder;
    folder.Write("Gfx/.Dot.png", "h");
    folder.Write("Gfx/NoExt", "n");
    folder.Write("Gfx/.cache/Cached.png", "c");
    const std::string inFolderWithPeriod = folder.Write("Gfx/Pack.v2/Inner.png", "i");
    // A folder whose own name matches the pattern is entered and not listed as a file.
    const std::string inFolderLikeAMatch = folder.Write("Gfx/Look.png/Deep.png", "d");
    const std::string top = folder.Write("Gfx/Top.png", "t");
    std::error_code error;
    // A link inside Gfx that leads back to Gfx. The list below must still hold each file once,
    // under its path without the link.
    std::filesystem::create_directory_symlink(folder.File("Gfx"), folder.File("Gfx/Pack.v2/Loop"), error);
    ASSERT_FALSE(error) << error.message();

    CFileHashMap map;
    map.SetKeepDirectories(0);
    // Given as a data name: backslashes and another letter case.
    map.ScanFolder(folder.Path() + "\\GFX", "*.PNG", true);
    std::vector<std::string> paths;
    EXPECT_EQ(map.ListPaths(paths), 3u);
    // ListPaths goes by key, and keys are hashes, so both lists are sorted before they are
    // compared.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> expected = {inFolderLikeAMatch, inFolderWithPeriod, top};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(map.FindPath("Dot.png"), nullptr);
    EXPECT_EQ(map.FindPath("Cached.png"), nullptr);

    // An empty folder name or an empty pattern adds no entry.
    CFileHashMap untouched;
    untouched.ScanFolder("", "*.png", true);
    untouched.ScanFolder(folder.File("Gfx"), "", true);
    EXPECT_EQ(untouched.ListPaths(paths), 0u);
}

TEST(FileHashMap, EntriesKeepFirstUnlessReplacedAndListInKeyOrder)
{
    CFileHashMap map;
    map.AddEntry(7, "first", false);
    map.AddEntry(7, "second", false);
    // An empty path is not stored, even when replacing is allowed: key 3 finds nothing and is
    // missing from the count below.
    map.AddEntry(3, "", true);
    EXPECT_STREQ(map.FindPathByKey(7), "first");
    EXPECT_EQ(map.FindPathByKey(3), nullptr);
    map.AddEntry(7, "second", true);
    EXPECT_STREQ(map.FindPathByKey(7), "second");
    map.AddEntry(2, "two", false);

    // ListPaths appends to the vector and returns the number it added, 2, not the new size of 3.
    // Key 2 comes before key 7 although it was added later.
    std::vector<std::string> paths = {"kept"};
    EXPECT_EQ(map.ListPaths(paths), 2u);
    EXPECT_EQ(paths, (std::vector<std::string>{"kept", "two", "second"}));

    map.AddFile("Gfx/Rock.tga", false);
    EXPECT_STREQ(map.FindPath("gfx\\rock.png"), "Gfx/Rock.tga");
    // Removal goes by key as well, so the .dds spelling removes the entry that was added as .tga.
    map.RemoveFile("GFX/ROCK.dds");
    EXPECT_EQ(map.FindPath("Gfx/Rock.tga"), nullptr);
}
