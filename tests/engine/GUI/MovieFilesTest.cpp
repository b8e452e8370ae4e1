/*
 * Checks movie name lookup against real files: the fixture builds an install and a mod folder on
 * disk, and the test adds both, resolves names, then shuts the video system down and looks again.
 */
#include "engine/GUI/MovieFiles.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// An install's and a mod's movie folders in a fresh temporary folder.
class MovieFilesTest : public ::testing::Test
{
protected:
    MovieFilesTest()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() / (std::string("sundermoor_movies_") + info->name());
        // Clears what an aborted earlier run left, since a stray .mkv would change the counts
        // AddMovieFolder returns.
        std::filesystem::remove_all(root);
        for (const char* file : {"install/Movies/Intro.mkv", "install/Movies/Logo.mkv", "mod/Movies/Intro.mkv",
                                 "install/Secret.mkv"}) {
            std::filesystem::create_directories((root / file).parent_path());
            std::ofstream(root / file) << "x";
        }
    }
    ~MovieFilesTest() override
    {
        ShutdownVideoSystem();
        // With an error code the removal reports failure instead of throwing, which would end the
        // program from a destructor.
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

    std::string Mask(const char* folder) const { return (root / folder / "Movies" / "*.mkv").string(); }

    std::filesystem::path root;
};
} // namespace

TEST_F(MovieFilesTest, NamesResolveToTheFoldersAddedTheLaterOneWinning)
{
    EXPECT_EQ(AddMovieFolder(Mask("install").c_str()), 0);   // no map yet
    CTestLog log;
    InitVideoSystem(nullptr);
    // The null argument costs one logged error, yet folders can still be added afterwards.
    EXPECT_EQ(log.Count("Error initializing movie sound."), 1u);
    EXPECT_EQ(AddMovieFolder(Mask("install").c_str()), 2);
    // Intro counts although the install already supplied it.
    EXPECT_EQ(AddMovieFolder(Mask("mod").c_str()), 1);

    const std::filesystem::path modIntro = root / "mod" / "Movies" / "Intro.mkv";
    // Folder, case and extension of the request are ignored: movies\INTRO.mov finds Intro.mkv.
    EXPECT_EQ(std::filesystem::path(ResolveMovieFile("movies\\INTRO.mov")), modIntro);
    EXPECT_EQ(std::filesystem::path(ResolveMovieFile("Logo")), root / "install" / "Movies" / "Logo.mkv");
    // Only files of the folders added: never a path given by data.
    EXPECT_EQ(ResolveMovieFile("Secret"), "");
    // This file exists, so the empty result comes from the lookup and not from a missing file.
    EXPECT_EQ(ResolveMovieFile((root / "install" / "Secret.mkv").string()), "");
    EXPECT_EQ(ResolveMovieFile(""), "");

    ShutdownVideoSystem();
    EXPECT_EQ(ResolveMovieFile("Logo"), "");
    EXPECT_EQ(GetVideoSoundOutput(), nullptr);
}
