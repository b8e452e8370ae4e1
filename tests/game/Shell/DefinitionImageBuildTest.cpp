/*
 * Checks when an install's definition image is built anew or kept, and which folder it belongs in.
 * Two of the tests copy the sample data into a scratch folder and walk a table of steps, where
 * each step starts from the files the one before left, so the order of the rows matters. Each step
 * updates the image, loads it and unloads the definitions again, so that the next one starts with
 * none loaded. The test between them compares chosen paths only and builds nothing.
 */
#include "game/Shell/DefinitionImageBuild.h"

#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionImage.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Spells/SpellRepository.h"
#include "tests/TestPaths.h"
#include "../../platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Reads in binary mode, so two results can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(DefinitionImageBuild, TheImageIsBuiltInTheProgramOnlyWhenItsFilesChanged)
{
    CScratchFolder folder;
    const std::string install = folder.Path();
    // The steps change definition files, so they work on a copy and leave the sample data as it
    // is.
    std::filesystem::copy(std::string(GetTestDataDir()) + "/Data", install + "/Data",
                          std::filesystem::copy_options::recursive);
    // The copied data may bring an image and its stamp along; without them the first step has to
    // build. Removing a file that is not there is no error.
    std::filesystem::remove(install + "/Data/" + DEFINITION_IMAGE_NAME);
    std::filesystem::remove(install + "/Data/" + DEFINITION_IMAGE_STAMP_NAME);
    // Set up once for all steps: the loop unloads the definitions on each pass, but the spell
    // repository stays until the end of the test.
    RegisterDataDefTypes();
    CreateSpellRepository();
    const std::string image = install + "/Data/" + DEFINITION_IMAGE_NAME;

    struct SStep
    {
        const char* name;
        const char* appendTo;   // a definition file changed before the step, or null
        bool truncate;          // the file is cut short instead: it no longer parses
        HRESULT result;
        // False both for an image that is kept and for a build that is refused; the result tells
        // the two apart.
        bool built;
    };
    // The last row changes nothing and still expects E_FAIL, because Factions.xml is still cut
    // short from the row before: a refused build must not make the changed files count as up to
    // date.
    const SStep steps[] = {
        {"no image: built", nullptr, false, S_OK, true},
        {"nothing changed: kept", nullptr, false, S_OK, false},
        {"a file grew: built again", "Data/Factions.xml", false, S_OK, true},
        {"a file that does not parse: refused, old image kept", "Data/Factions.xml", true, E_FAIL, false},
        {"still broken: refused again", nullptr, false, E_FAIL, false},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.appendTo != nullptr) {
            const std::string path = install + "/" + step.appendTo;
            if (step.truncate) {
                // The text has to be read before the next line opens the file, since truncation
                // empties it. The first 300 characters are written back, which leaves the XML's
                // outer element unclosed.
                const std::string text = ReadFile(path);
                std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, 300);
            } else {
                // A line break after the root element keeps the XML well formed, so the file
                // changes but still parses. The temporary stream closes at the end of the
                // statement, before the update reads the file.
                std::ofstream(path, std::ios::binary | std::ios::app) << "\n";
            }
        }
        const std::string before = ReadFile(image);
        // Starts as the opposite of what is expected, so a call that never sets it fails the
        // check: a step that expects true begins with false.
        bool built = !step.built;
        EXPECT_EQ(UpdateDefinitionImage(install, "English", &built), step.result);
        EXPECT_EQ(built, step.built);
        if (!step.built) {
            EXPECT_EQ(ReadFile(image), before) << "the image changed without a build";
        }
        // Has to be checked before the load below; the release at the end of each pass keeps it
        // valid for the next one.
        EXPECT_EQ(GetGlobalDefs(), nullptr) << "the build left definitions loaded";
        // Runs after the refused steps too: the image built in the third step must still load
        // while Factions.xml is broken.
        EXPECT_EQ(LoadDefinitionImage(install + "/Data/"), 1);
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
    }
    DestroySpellRepository();
}

TEST(DefinitionImageBuild, TheImageFolderIsTheInstallsWhereItCanBeWrittenElseTheCache)
{
    const std::string cache = GetDefinitionImageCacheFolder("/usr/share/sundermoor", "/home/a/.cache/Sundermoor");
    EXPECT_EQ(cache.rfind("/home/a/.cache/Sundermoor/DefinitionImages/", 0), 0u) << cache;
    // The 17 characters after the prefix are a folder name of 16 and the closing slash.
    EXPECT_EQ(cache.size(), std::string("/home/a/.cache/Sundermoor/DefinitionImages/").size() + 17) << cache;
    EXPECT_EQ(cache.back(), '/');
    // One install however its path is written; another install apart.
    EXPECT_EQ(GetDefinitionImageCacheFolder("/usr/share/sundermoor/", "/home/a/.cache/Sundermoor"), cache);
    EXPECT_EQ(GetDefinitionImageCacheFolder("/usr/share/./sundermoor", "/home/a/.cache/Sundermoor"), cache);
    EXPECT_NE(GetDefinitionImageCacheFolder("/opt/sundermoor", "/home/a/.cache/Sundermoor"), cache);

    struct SCase
    {
        const char* name;
        bool installWritable;
        const char* cacheFolder;
        // The third and fourth rows differ in this alone, and it moves the choice from the cache
        // to the install.
        bool installCurrent;
        const char* folder;
    };
    // A writable install wins even where a cache is named. A read-only one with neither a current
    // image nor a cache still gets its own folder as the answer, so the caller always has a path
    // to look in.
    const SCase cases[] = {
        {"a writable install: its own, as the source tree's", true, "", false, "/usr/share/sundermoor/Data/"},
        {"a writable install with a cache named: its own", true, "/c/", false, "/usr/share/sundermoor/Data/"},
        {"a read-only install: the cache", false, "/c/", false, "/c/"},
        {"a read-only install made with its image: its own", false, "/c/", true, "/usr/share/sundermoor/Data/"},
        {"no cache to fall back on: its own", false, "", false, "/usr/share/sundermoor/Data/"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDefinitionImagePlaces places;
        places.installWritable = c.installWritable;
        places.cacheFolder = c.cacheFolder;
        EXPECT_EQ(ChooseDefinitionImageFolder("/usr/share/sundermoor", places, c.installCurrent), c.folder);
    }
}

// An install the program may not write: the image is built in the cache,
// read from there and kept while its files stay; the install is never
// written. An install that holds a current image of its own is read as it is.
TEST(DefinitionImageBuild, AReadOnlyInstallKeepsItsImageInTheCache)
{
    CScratchFolder folder;
    const std::string install = folder.Path() + "/install";
    std::filesystem::create_directories(install);
    std::filesystem::copy(std::string(GetTestDataDir()) + "/Data", install + "/Data",
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(install + "/Data/" + DEFINITION_IMAGE_NAME);
    std::filesystem::remove(install + "/Data/" + DEFINITION_IMAGE_STAMP_NAME);
    RegisterDataDefTypes();
    CreateSpellRepository();
    // Read-only is just a flag here: the files on disk can still be written. That lets a step grow
    // Factions.xml, and an image wrongly written to the install would really appear there and be
    // caught below.
    SDefinitionImagePlaces readOnly;
    readOnly.installWritable = false;
    // The cache lies beside the install in the scratch folder, so neither holds the other's files.
    readOnly.cacheFolder = GetDefinitionImageCacheFolder(install, folder.Path() + "/cache");

    struct SStep
    {
        const char* name;
        bool grow;   // a definition file grows before the step
        bool built;
    };
    const SStep steps[] = {
        {"first start: built in the cache", false, true},
        {"second start: read from the cache", false, false},
        {"a file grew: built again in the cache", true, true},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.grow) {
            std::ofstream(install + "/Data/Factions.xml", std::ios::binary | std::ios::app) << "\n";
        }
        bool built = !step.built;
        std::string imageFolder;
        EXPECT_EQ(UpdateDefinitionImage(install, "English", readOnly, &built, &imageFolder), S_OK);
        EXPECT_EQ(built, step.built);
        EXPECT_EQ(imageFolder, readOnly.cacheFolder);
        // The lookup that builds nothing must name the same folder as the update, or a reader
        // would miss the image just built.
        EXPECT_EQ(FindDefinitionImageFolder(install, readOnly), readOnly.cacheFolder);
        // Checked on every step, as a build that put either file into the install would break the
        // rule for read-only installs.
        EXPECT_FALSE(std::filesystem::exists(install + "/Data/" + DEFINITION_IMAGE_NAME));
        EXPECT_FALSE(std::filesystem::exists(install + "/Data/" + DEFINITION_IMAGE_STAMP_NAME));
        EXPECT_EQ(LoadDefinitionImage(imageFolder), 1);
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
    }

    // Built in the install while it could be written, then read there.
    bool built = false;
    std::string imageFolder;
    // Default places count as writable, so this build goes to the install although the cache
    // already holds an image of the same files.
    ASSERT_EQ(UpdateDefinitionImage(install, "English", SDefinitionImagePlaces{}, &built, &imageFolder), S_OK);
    EXPECT_TRUE(built);
    EXPECT_EQ(imageFolder, install + "/Data/");
    // Now both folders hold an image of the unchanged files, and the install's is preferred. The
    // flag is still true from the build above, so the false expected next must come from this
    // call.
    EXPECT_EQ(UpdateDefinitionImage(install, "English", readOnly, &built, &imageFolder), S_OK);
    EXPECT_FALSE(built);
    EXPECT_EQ(imageFolder, install + "/Data/");
    DestroySpellRepository();
}
