#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/ResourceManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace
{
std::map<std::string, const SLayoutRecord*> ByName(const std::vector<SLayoutRecord>& records)
{
    std::map<std::string, const SLayoutRecord*> names;
    for (const SLayoutRecord& record : records) {
        names[record.name] = &record;
    }
    return names;
}
} // namespace

// The sample screens of data/Screens load whole and as their layouts say,
// without an error line: the GUI tools and the game open them.
TEST(LayoutSampleData, TheTestScreenLoadsAsDrawn)
{
    CEmptyGameShell shell;   // a 1024 x 768 screen
    SetBasicGameShell(&shell);
    CTestLog log;
    ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    const std::vector<SLayoutRecord>* records = LoadCachedLayout("GuiTestWnd");
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 17u);
    auto names = ByName(*records);
    ASSERT_EQ(names.size(), 17u);

    const SLayoutRecord& root = *names.at("GuiTestWnd");
    EXPECT_EQ(root.controlType, LAYOUT_TYPE_FRAME);
    EXPECT_EQ(root.left, 212);   // centred on the screen
    EXPECT_EQ(root.top, 184);
    EXPECT_EQ(root.slicedX, 1u);
    EXPECT_EQ(names.at("TitleText")->width, 580);
    EXPECT_EQ(names.at("InnerFrame")->left, 390);
    EXPECT_EQ(names.at("InnerText")->parentName, "InnerFrame");
    // Nested controls are written inside their parents: without CHILD the
    // factory would read their places as screen coordinates.
    EXPECT_EQ(root.child, 0u);
    for (const char* nested : {"TitleText", "InnerFrame", "InnerText", "ShowGrid", "OkButton", "Emboss"}) {
        EXPECT_EQ(names.at(nested)->child, 1u) << nested;
    }

    const SLayoutRecord& title = *names.at("TitleFont");
    EXPECT_EQ(title.controlType, LAYOUT_TYPE_FONT);
    EXPECT_EQ(title.fontHeight, -20);
    EXPECT_EQ(title.bold, 1u);
    EXPECT_EQ(title.textBorder, 1u);
    EXPECT_EQ(title.textBorderColor, 0xA0000000u);
    EXPECT_EQ(title.textColor, 0xFFFFE6A0u);
    EXPECT_EQ(names.at("GreetingFont")->hoverTextColor, 0xFFFFC860u);

    const SLayoutRecord& ok = *names.at("OkButton");
    EXPECT_EQ(ok.width, 96);
    EXPECT_EQ(ok.height, 28);
    for (uint32_t state : {LAYOUT_STATE_NORMAL, LAYOUT_STATE_PRESSED, LAYOUT_STATE_MOUSE_OVER, LAYOUT_STATE_DISABLED}) {
        EXPECT_NE(ok.FindStateImage(state), nullptr) << state;
    }
    EXPECT_EQ(ok.GetStateAlpha(LAYOUT_STATE_DISABLED), 153u);
    EXPECT_EQ(names.at("ShowGrid")->flags & 0x40800u, 0x40800u);
    // A check box's label is drawn in the box's own rectangle moved by the
    // font record's offset: the box spans its label, the offset clears the
    // 20-pixel box drawn at its left, and the label is not centred on it.
    const SLayoutRecord& box = *names.at("ShowGrid");
    const SLayoutRecord& label = *names.at("ShowGridFont");
    EXPECT_GE(label.left, 24);
    EXPECT_GE(box.width - label.left, 100);
    EXPECT_EQ(label.alignment, 0u);
    EXPECT_EQ(names.at("Emboss")->controlType, LAYOUT_TYPE_EMBOSSED_BUTTON);
    EXPECT_EQ(names.at("Picture")->GetStateAlpha(LAYOUT_STATE_NORMAL), 191u);
    EXPECT_EQ(names.at("Swatch")->tag, "GuiTestSwatch");
    EXPECT_EQ(names.at("Swatch")->controlType, LAYOUT_TYPE_UNKNOWN);
    EXPECT_EQ(names.at("Wobble")->controlType, LAYOUT_TYPE_UNKNOWN);

    for (const char* name : {"GuiPopup7Wnd", "GuiPopup9Wnd"}) {
        const std::vector<SLayoutRecord>* popup = LoadCachedLayout(name);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->size(), 5u) << name;
        EXPECT_EQ(ByName(*popup).at("PopupOk")->left, 120) << name;
        EXPECT_EQ(ByName(*popup).at("PopupOk")->child, 1u) << name;
    }
    const std::vector<SLayoutRecord>* bench = LoadCachedLayout("GuiBenchWnd");
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->size(), 500u);
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
    EXPECT_EQ(log.Count("Error parsing"), 0u) << log.Read();
    ClearLayoutCache();
    ClearLayoutFileIndex();
    SetBasicGameShell(nullptr);
}

TEST(LayoutSampleData, TheLooseScreenMeasuresItsImagesInTheAtlas)
{
    ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
    std::ifstream file(std::string(GetTestSourceDir()) + "/../tools/artgen/gfx/Atlas.dodurur/Atlas.tai",
                       std::ios::binary);
    std::stringstream index;
    index << file.rdbuf();
    ASSERT_FALSE(index.str().empty());
    ASSERT_EQ(CResourceManager::GetGlobal()->LoadTextureAtlas("Atlas.dodurur", index.str().data(), index.str().size()),
              S_OK);
    ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    const std::vector<SLayoutRecord>* records = LoadCachedLayout("GuiAtlasWnd");
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 4u);
    auto names = ByName(*records);
    EXPECT_EQ(names.at("Coin")->width, 100);
    EXPECT_EQ(names.at("Coin")->height, 60);
    EXPECT_EQ(names.at("SilverButton")->width, 28);
    EXPECT_STREQ(names.at("SilverButton")->FindStateImage(LAYOUT_STATE_MOUSE_OVER), "Red_Gem");
    EXPECT_EQ(names.at("GemBox")->atlasFile, "Atlas.dodurur");
    ClearLayoutCache();
    ClearLayoutFileIndex();
    CResourceManager::ReleaseGlobal();
}
