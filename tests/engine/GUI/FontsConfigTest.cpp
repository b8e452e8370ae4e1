#include "engine/GUI/FontsConfig.h"

#include "engine/GUI/FontManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/FakeFontObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
class FontsConfigTest : public ::testing::Test
{
protected:
    FontsConfigTest()
    {
        SetDrawManager(&drawManager);
        folder = std::filesystem::temp_directory_path() / "sundermoor_fonts_config";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~FontsConfigTest() override
    {
        drawManager.Uninitialize();
        SetDrawManager(nullptr);
        std::filesystem::remove_all(folder);
    }

    std::string WriteConfig(const std::string& text)
    {
        const std::filesystem::path path = folder / "Fonts.ini";
        std::ofstream(path) << text;
        return path.string();
    }

    CFakeFontDrawManager drawManager;
    std::filesystem::path folder;
    const std::vector<std::string> systemFolders{"/usr/share/fonts"};
};
} // namespace

TEST_F(FontsConfigTest, TheShippedConfigGivesTheDefaultAndTitleFaces)
{
    SFontsConfigResult result;
    const std::string config = std::string(GetTestDataDir()) + "/Data/Fonts.ini";
    ASSERT_EQ(LoadFontsConfig(*drawManager.GetFontManager(), config, systemFolders, result), S_OK)
        << "install fonts-dejavu-core (tools/setup)";
    EXPECT_EQ(result.defaultKey, "DejaVu Sans-13");
    EXPECT_EQ(result.titleKeys, (std::vector<std::string>{"DejaVu Sans-16Bold", "DejaVu Sans-13Bold"}));
    EXPECT_EQ(drawManager.GetFontManager()->GetDefaultFontKey(), "DejaVu Sans-13");
}

TEST_F(FontsConfigTest, BadEntriesAreLoggedAndSkipped)
{
    CTestLog log;
    SFontsConfigResult result;
    const std::string config = WriteConfig("[Default]\nFile=../dejavu/DejaVuSans.ttf\nPoints=10\n"
                                           "[Title]\nFile=DejaVuSans-Bold.ttf\nPoints=12,huge,1000\n");
    EXPECT_EQ(LoadFontsConfig(*drawManager.GetFontManager(), config, systemFolders, result), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: LoadFonts: font file ../dejavu/DejaVuSans.ttf not found"), 1u);
    EXPECT_EQ(log.Count("WARNING: LoadFonts: [Title] point size"), 2u);
    EXPECT_TRUE(result.defaultKey.empty());
    EXPECT_EQ(result.titleKeys, std::vector<std::string>{"DejaVu Sans-16Bold"});

    // No config at all: the built-in faces.
    SFontsConfigResult builtIn;
    EXPECT_EQ(LoadFontsConfig(*drawManager.GetFontManager(), (folder / "none.ini").string(), systemFolders, builtIn),
              S_OK);
    EXPECT_EQ(builtIn.defaultKey, "DejaVu Sans-13");
    EXPECT_EQ(log.Count("WARNING: LoadFonts: no fonts config"), 1u);
}
