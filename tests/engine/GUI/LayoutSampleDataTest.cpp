/*
 * Loads the sample screens of the test data through the real index and cache and compares the
 * records with what the screens should show: sizes, types, tags, parents and images. Most tests
 * follow one order: set a CEmptyGameShell for the screen size, create a CTestLog, scan the Screens
 * folder, load a layout by name, check it, and require a log without errors or warnings. The
 * index, the cache and the shell pointer are global, so each test clears what it set; cached
 * records also hold positions worked out for one screen size and must not outlive it. The atlas
 * test loads an atlas index in place of a shell.
 */
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/ResourceManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The map holds pointers into the given vector, so it must not outlive the cached list. A repeated
// name replaces the earlier record, which makes equal map and list sizes the proof of unique
// names. Looking up an absent name with at() throws and fails the test.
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
    // The root is centred with the screen size, so the shell has to be in place before the layout
    // is converted.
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
    // 212 pixels on either side leave 600 of the 1024, and 184 above and below leave 400 of the
    // 768.
    EXPECT_EQ(root.left, 212);   // centred on the screen
    EXPECT_EQ(root.top, 184);
    EXPECT_EQ(root.slicedX, 1u);
    EXPECT_EQ(names.at("TitleText")->width, 580);
    EXPECT_EQ(names.at("InnerFrame")->left, 390);
    EXPECT_EQ(names.at("InnerText")->parentName, "InnerFrame");
    // Nested controls are written inside their parents: without CHILD the
    // factory would read their places as screen coordinates.
    EXPECT_EQ(root.child, 0u);
    // InnerText lies inside InnerFrame rather than directly in the window and is marked just the
    // same. The name is added to the message because one line checks several records.
    for (const char* nested : {"TitleText", "InnerFrame", "InnerText", "ShowGrid", "OkButton", "Emboss"}) {
        EXPECT_EQ(names.at(nested)->child, 1u) << nested;
    }

    const SLayoutRecord& title = *names.at("TitleFont");
    EXPECT_EQ(title.controlType, LAYOUT_TYPE_FONT);
    EXPECT_EQ(title.fontHeight, -20);
    EXPECT_EQ(title.bold, 1u);
    EXPECT_EQ(title.textBorder, 1u);
    // The alpha is 0xA0 and not 0xFF: a colour in a layout can carry a transparency of its own.
    EXPECT_EQ(title.textBorderColor, 0xA0000000u);
    EXPECT_EQ(title.textColor, 0xFFFFE6A0u);
    EXPECT_EQ(names.at("GreetingFont")->hoverTextColor, 0xFFFFC860u);

    const SLayoutRecord& ok = *names.at("OkButton");
    EXPECT_EQ(ok.width, 96);
    EXPECT_EQ(ok.height, 28);
    for (uint32_t state : {LAYOUT_STATE_NORMAL, LAYOUT_STATE_PRESSED, LAYOUT_STATE_MOUSE_OVER, LAYOUT_STATE_DISABLED}) {
        EXPECT_NE(ok.FindStateImage(state), nullptr) << state;
    }
    // 60 percent: 60 * 255 / 100 = 153.
    EXPECT_EQ(ok.GetStateAlpha(LAYOUT_STATE_DISABLED), 153u);
    // Both bits of the mask have to be set, so the masked value is compared with the mask itself;
    // a plain test for non-zero would pass with one.
    EXPECT_EQ(names.at("ShowGrid")->flags & 0x40800u, 0x40800u);
    // A check box's label is drawn in the box's own rectangle moved by the
    // font record's offset: the box spans its label, the offset clears the
    // 20-pixel box drawn at its left, and the label is not centred on it.
    const SLayoutRecord& box = *names.at("ShowGrid");
    const SLayoutRecord& label = *names.at("ShowGridFont");
    // 24 clears the 20-pixel box with 4 to spare, and the next line asks that at least 100 pixels
    // of the box's width remain for the text.
    EXPECT_GE(label.left, 24);
    EXPECT_GE(box.width - label.left, 100);
    EXPECT_EQ(label.alignment, 0u);
    EXPECT_EQ(names.at("Emboss")->controlType, LAYOUT_TYPE_EMBOSSED_BUTTON);
    EXPECT_EQ(names.at("Picture")->GetStateAlpha(LAYOUT_STATE_NORMAL), 191u);
    // A tag that is no built-in control gives the unknown type; the tag text stays in the record,
    // and it is the part that tells such controls apart.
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
    // records, names and the references taken from them lead into the cache and must not be used
    // after this call.
    ClearLayoutCache();
    ClearLayoutFileIndex();
    // shell is a local object; the global pointer is reset before it goes away.
    SetBasicGameShell(nullptr);
}

// The control gallery holds one of every ordinary control, each made from
// its own tag, with the parts its control takes from the layout; every
// nested record lies inside its parent (the combo box's list opens below
// it), so what a click finds is what the picture shows.
TEST(LayoutSampleData, TheControlGalleryHoldsEveryControl)
{
    CEmptyGameShell shell;   // a 1024 x 768 screen
    SetBasicGameShell(&shell);
    CTestLog log;
    ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    const std::vector<SLayoutRecord>* records = LoadCachedLayout("ControlGalleryWnd");
    ASSERT_NE(records, nullptr);
    auto names = ByName(*records);
    // Names must be unique, since the checks below look up both records and their parents by name.
    ASSERT_EQ(names.size(), records->size());
    const SLayoutRecord& root = *names.at("ControlGalleryWnd");
    EXPECT_EQ(root.width, 1024);
    EXPECT_EQ(root.height, 768);

    struct SCase
    {
        const char* name;
        int32_t type;
        const char* parent;
    };
    const SCase cases[] = {
        {"NameField", LAYOUT_TYPE_STRING, "ControlGalleryWnd"},
        {"CountField", LAYOUT_TYPE_LONG, "ControlGalleryWnd"},
        {"RatioField", LAYOUT_TYPE_FLOAT, "ControlGalleryWnd"},
        {"PinField", LAYOUT_TYPE_STRING, "ControlGalleryWnd"},
        {"NoteField", LAYOUT_TYPE_STRING, "ControlGalleryWnd"},
        {"VolumeSlider", LAYOUT_TYPE_SLIDER, "ControlGalleryWnd"},
        {"VolumeThumb", LAYOUT_TYPE_TAB, "VolumeSlider"},
        {"GlideSlider", LAYOUT_TYPE_ANIMATED_SLIDER, "ControlGalleryWnd"},
        {"LoadBar", LAYOUT_TYPE_STATUS_BAR, "ControlGalleryWnd"},
        {"VolumeDial", LAYOUT_TYPE_DIAL, "ControlGalleryWnd"},
        {"Scroller", LAYOUT_TYPE_SCROLL_BAR, "ControlGalleryWnd"},
        {"ScrollerLeft", LAYOUT_TYPE_BUTTON, "Scroller"},
        {"ScrollerRight", LAYOUT_TYPE_BUTTON, "Scroller"},
        {"ScrollerThumb", LAYOUT_TYPE_TAB, "Scroller"},
        {"RowList", LAYOUT_TYPE_CUSTOM_LIST_BOX, "ControlGalleryWnd"},
        {"RowListEntry", LAYOUT_TYPE_LIST_BOX_ENTRY, "RowList"},
        {"RowListBar", LAYOUT_TYPE_SCROLL_BAR, "RowList"},
        {"RowGrid", LAYOUT_TYPE_LIST_GRID, "ControlGalleryWnd"},
        {"TextList", LAYOUT_TYPE_LIST_BOX, "ControlGalleryWnd"},
        {"NoteList", LAYOUT_TYPE_FORMATTED_LIST_BOX, "ControlGalleryWnd"},
        {"FruitCombo", LAYOUT_TYPE_COMBO_BOX, "ControlGalleryWnd"},
        {"FruitList", LAYOUT_TYPE_LIST_BOX, "FruitCombo"},
        {"FruitText", LAYOUT_TYPE_STATIC_TEXT, "FruitCombo"},
        {"FruitButton", LAYOUT_TYPE_BUTTON, "FruitCombo"},
        {"DaySpinner", LAYOUT_TYPE_SPINNER, "ControlGalleryWnd"},
        {"StepSpinner", LAYOUT_TYPE_SPINNER, "ControlGalleryWnd"},
        {"StepSpinnerText", LAYOUT_TYPE_STATIC_TEXT, "StepSpinner"},
        {"StoryText", LAYOUT_TYPE_FORMATTED_TEXT, "ControlGalleryWnd"},
        {"StoryBar", LAYOUT_TYPE_SCROLL_BAR, "StoryText"},
        {"Portrait", LAYOUT_TYPE_SCALED_IMAGE, "ControlGalleryWnd"},
        {"Stars", LAYOUT_TYPE_PICTOGRAPH, "ControlGalleryWnd"},
        {"Budget", LAYOUT_TYPE_PIE_BAR, "ControlGalleryWnd"},
        {"Shares", LAYOUT_TYPE_PIE_GRAPH, "ControlGalleryWnd"},
        {"Trend", LAYOUT_TYPE_GRAPH_WND, "ControlGalleryWnd"},
        {"Banner", LAYOUT_TYPE_MULTI_LAYER_PICTURE_FRAME, "ControlGalleryWnd"},
        {"Crest", LAYOUT_TYPE_MASKED_PICTURE_FRAME, "ControlGalleryWnd"},
        {"Slides", LAYOUT_TYPE_SLIDE_SHOW, "ControlGalleryWnd"},
        {"BottomEdge", LAYOUT_TYPE_UNKNOWN, "ControlGalleryWnd"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the test with the case's name when a record is absent, before at() would throw.
        ASSERT_EQ(names.count(c.name), 1u);
        EXPECT_EQ(names.at(c.name)->controlType, c.type);
        EXPECT_EQ(names.at(c.name)->parentName, c.parent);
    }
    EXPECT_EQ(names.at("BottomEdge")->tag, "EdgeScroll");
    EXPECT_EQ(names.at("VolumeSlider")->maximum, 100);
    // 24 is set by the layout; a String without a MaxValue would get 20.
    EXPECT_EQ(names.at("NameField")->maximum, 24);
    // The masked frame's image names its mask, an atlas image of the pack.
    EXPECT_STREQ(names.at("Crest")->FindStateImage(LAYOUT_STATE_NORMAL), "GalleryMask.png");

    for (const SLayoutRecord& record : *records) {
        // Left out are the root, which has no parent, the font records, which make no control, and
        // the combo box's list, which opens below its parent.
        if (record.parentName.empty() || record.controlType == LAYOUT_TYPE_FONT || record.name == "FruitList") {
            continue;
        }
        SCOPED_TRACE(record.name);
        const SLayoutRecord& parent = *names.at(record.parentName);
        EXPECT_EQ(record.child, 1u);
        // Positions of nested records count from the parent's corner, so 0 is the lower limit and
        // the parent's own width and height are the upper ones; the parent's position does not
        // enter.
        EXPECT_GE(record.left, 0);
        EXPECT_GE(record.top, 0);
        EXPECT_LE(record.left + record.width, parent.width);
        EXPECT_LE(record.top + record.height, parent.height);
    }

    // The row's background is a separate layout, yet it has to match RowListEntry in the gallery
    // to the pixel, so changing the size of one means changing the other.
    const std::vector<SLayoutRecord>* row = LoadCachedLayout("ControlGalleryRow");
    ASSERT_NE(row, nullptr);
    const SLayoutRecord& background = *ByName(*row).at("ControlGalleryRow");
    EXPECT_EQ(background.width, names.at("RowListEntry")->width);
    EXPECT_EQ(background.height, names.at("RowListEntry")->height);
    EXPECT_NE(background.FindStateImage(LAYOUT_STATE_PRESSED), nullptr);
    EXPECT_NE(background.FindStateImage(LAYOUT_STATE_MOUSE_OVER), nullptr);
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
    EXPECT_EQ(log.Count("Error parsing"), 0u) << log.Read();
    ClearLayoutCache();
    ClearLayoutFileIndex();
    SetBasicGameShell(nullptr);
}

TEST(LayoutSampleData, TheLooseScreenMeasuresItsImagesInTheAtlas)
{
    // The global resource manager has to exist before the atlas can be loaded into it, and the
    // atlas before the layout is converted, because the conversion takes image sizes from it.
    ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
    // Binary mode keeps the bytes as they are; the path starts at the source folder, not at the
    // test data.
    std::ifstream file(std::string(GetTestSourceDir()) + "/../tools/artgen/gfx/Atlas.dodurur/Atlas.tai",
                       std::ios::binary);
    std::stringstream index;
    index << file.rdbuf();
    // A file that cannot be opened leaves the stream empty, so this also catches a wrong path.
    ASSERT_FALSE(index.str().empty());
    // Each str() makes a temporary copy that lives until the full expression ends, so the data
    // pointer is valid during the call.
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
    // In an atlas an image is known by its name alone, without folder or extension.
    EXPECT_STREQ(names.at("SilverButton")->FindStateImage(LAYOUT_STATE_MOUSE_OVER), "Red_Gem");
    EXPECT_EQ(names.at("GemBox")->atlasFile, "Atlas.dodurur");
    ClearLayoutCache();
    ClearLayoutFileIndex();
    CResourceManager::ReleaseGlobal();
}

// The main game screen holds the 66 controls its window files by index and
// nothing else that makes a control (its root is the screen's font), laid
// out for every screen size: each control lies inside its parent or, on
// the screen itself, inside the screen. The tax spinner's arrows are its
// children, so that they step it.
TEST(LayoutSampleData, TheMainGameScreenHoldsItsControlsOnEveryScreenSize)
{
    // A set makes the comparison independent of the order in the file.
    const std::set<std::string> expected = {
        "MainUI_MiniMap_Show_Back2", "MainUI_Pop_Turn_Gridlist", "MainUI_Tech_Button2", "MainUI_Resource_Pool_Back",
        "MainUI_Resource_Pool_Gridlist", "MainUI_Resource_Pool_Back2", "MainUI_Resource_Pool_Back3",
        "MainUI_Shard_Grid_Back", "MainUI_Shard_Grid_Gridlist", "MainUI_Help_Button", "MainUI_Research_Dock_Frame",
        "Research_Dock_Title", "MainUI_Tech_Button", "MainUI_Tech_Status", "MainUI_Tech_Status_Title",
        "Tax_Dock_Title", "MainUI_Tax_Spinner_Entry_Spinner", "MainUI_Tax_Entry_Spinner_Down",
        "MainUI_Tax_Entry_Spinner_Up", "Terrain_Wnd_Back", "Terrain_Wnd_Title", "Terrain_Overlay_Gridlist",
        "Terrain_Overlay_Gridlist2", "MainUI_Kingdom_List_Back", "MainUI_MainMap", "MainUI_Notification_Back",
        "MainUI_Left_Container_Back", "MainUI_Left_Tint_Back", "MainUI_Left_Tint_Back2", "MainUI_Container_Back",
        "Main_Medallion_Status_Image", "MainUI_Madallion_Button", "MainUI_Context_Right", "MainUI_Context_Left",
        "MainUI_Units_Listscrool_Back", "MainUI_Units_Listscrool_Back_Small", "MainUI_Units_Listscrool_Back_Large",
        "MainUI_Units_Listscrool", "MainUI_Units_Listscrool_Back_Button", "MainUI_Units_Listscrool_Next_Button",
        "MainUI_Units_Slot_1", "MainUI_Units_Slot_2", "MainUI_Units_Slot_3", "MainUI_Units_Slot_4",
        "MainUI_Units_Slot_5", "MainUI_Units_Slot_6", "MainUI_Units_Slot_7", "MainUI_Units_Slot_8",
        "MainUI_Units_Slot_9", "MainUI_Units_Stack_Spinner", "MainUI_MiniMap_Container",
        "MainUI_World_Controls_Back", "MainUI_Spell_Button", "MainUI_Spell_Button_Title", "MainUI_Kingdom_Button",
        "MainUI_Timer_Title4", "MainUI_Turn_Button", "MainUI_Timer_Title2", "MainUI_Turn_Glow", "MainUI_Timer_Title",
        "MainUI_Debug_Text", "MainUI_Orvane_Logo", "MainUI_Tutorial_Notice", "MainUI_Tutorial_Notice_Title",
        "MainUI_Top_Tray_Back", "MainUI_Bottom_Container"};
    // A name listed twice would shrink the set, so the size guards the list itself.
    ASSERT_EQ(expected.size(), 66u);
    const struct
    {
        int32_t width;
        int32_t height;
    } sizes[] = {{1024, 768}, {1280, 800}, {1920, 1080}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        CEmptyGameShell shell;
        shell.SetDisplayMode(size.width, size.height);
        SetBasicGameShell(&shell);
        CTestLog log;
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        const std::vector<SLayoutRecord>* records = LoadCachedLayout("MainGameWnd");
        ASSERT_NE(records, nullptr);
        auto names = ByName(*records);
        std::set<std::string> controls;
        for (const SLayoutRecord& record : *records) {
            if (record.controlType != LAYOUT_TYPE_FONT) {
                controls.insert(record.name);
            }
        }
        EXPECT_EQ(controls, expected);
        // The containment check below relies on this: a record whose parent is a font lies on the
        // screen itself.
        ASSERT_EQ(records->front().controlType, LAYOUT_TYPE_FONT);

        // The tag is checked beside the type because MainMapViewWindow and MedallionBox share the
        // unknown type and only their tags tell them apart.
        const struct
        {
            const char* name;
            int32_t type;
            const char* tag;
        } types[] = {
            {"MainUI_MainMap", LAYOUT_TYPE_UNKNOWN, "MainMapViewWindow"},
            {"Main_Medallion_Status_Image", LAYOUT_TYPE_UNKNOWN, "MedallionBox"},
            {"MainUI_Tech_Status", LAYOUT_TYPE_ANIMATED_SLIDER, "AnimatedSlider"},
            {"MainUI_Tax_Spinner_Entry_Spinner", LAYOUT_TYPE_SPINNER, "Spinner"},
            {"MainUI_Units_Stack_Spinner", LAYOUT_TYPE_SPINNER, "Spinner"},
            {"MainUI_Turn_Glow", LAYOUT_TYPE_SLIDE_SHOW, "SlideShow"},
            {"MainUI_Pop_Turn_Gridlist", LAYOUT_TYPE_STATIC_TEXT, "StaticText"},
            {"MainUI_Turn_Button", LAYOUT_TYPE_BUTTON, "Button"},
            {"MainUI_Tutorial_Notice", LAYOUT_TYPE_BUTTON, "Button"},
            {"MainUI_Notification_Back", LAYOUT_TYPE_CUSTOM_LIST_BOX, "CustomListBox"},
            {"MainUI_Units_Listscrool", LAYOUT_TYPE_CUSTOM_LIST_BOX, "CustomListBox"},
            {"MainUI_Resource_Pool_Gridlist", LAYOUT_TYPE_CUSTOM_LIST_BOX, "CustomListBox"},
        };
        for (const auto& t : types) {
            SCOPED_TRACE(t.name);
            EXPECT_EQ(names.at(t.name)->controlType, t.type);
            EXPECT_EQ(names.at(t.name)->tag, t.tag);
        }
        EXPECT_EQ(names.at("MainUI_Tax_Entry_Spinner_Down")->parentName, "MainUI_Tax_Spinner_Entry_Spinner");
        EXPECT_EQ(names.at("MainUI_Tax_Entry_Spinner_Up")->parentName, "MainUI_Tax_Spinner_Entry_Spinner");
        const SLayoutRecord& map = *names.at("MainUI_MainMap");
        // The map fills the screen whatever its size, so fixed numbers in the layout would fail at
        // the second size.
        EXPECT_EQ(map.width, size.width);
        EXPECT_EQ(map.height, size.height);
        EXPECT_EQ(names.at("MainUI_Top_Tray_Back")->width, size.width);
        // The dock frame sticks to the right edge, with its left side 254 pixels from it: 770 on a
        // 1024 screen, 1666 on a 1920 one.
        EXPECT_EQ(names.at("MainUI_Research_Dock_Frame")->left + 254, size.width);

        for (const SLayoutRecord& record : *records) {
            if (record.controlType == LAYOUT_TYPE_FONT) {
                continue;
            }
            SCOPED_TRACE(record.name);
            const SLayoutRecord& parent = *names.at(record.parentName);
            // The root font has no area to lie in, so its children are placed in screen
            // coordinates, carry child 0 and are held against the screen; the others carry child 1
            // and are held against their parent's size.
            const bool onScreen = parent.controlType == LAYOUT_TYPE_FONT;
            EXPECT_EQ(record.child, onScreen ? 0u : 1u);
            EXPECT_GE(record.left, 0);
            EXPECT_GE(record.top, 0);
            EXPECT_LE(record.left + record.width, onScreen ? size.width : parent.width);
            EXPECT_LE(record.top + record.height, onScreen ? size.height : parent.height);
        }
        EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
        EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
        EXPECT_EQ(log.Count("Error parsing"), 0u) << log.Read();
        // The cache is asked by name alone, so the records laid out for this size are dropped
        // before the next pass loads the same name.
        ClearLayoutCache();
        ClearLayoutFileIndex();
        // The shell is declared inside the loop and dies with this pass.
        SetBasicGameShell(nullptr);
    }
}

// The rows the main game screen lists: each row's first record is the back
// or container the row takes its size from; its parts lie inside it.
TEST(LayoutSampleData, TheMainGameScreensRowsTakeTheSizeOfTheirBack)
{
    CEmptyGameShell shell;
    SetBasicGameShell(&shell);
    CTestLog log;
    ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    const struct
    {
        const char* layout;
        int32_t width;
        int32_t height;
        // The first name must be the back or container, as it is compared with the first record;
        // the order of the rest does not matter.
        std::vector<std::string> names;
    } rows[] = {
        {"GlobalResourceStatEntryWnd", 70, 24,
         {"Resource_Stat_Entry_Back", "Resource_Stat_Entry_Icon", "Resource_Stat_Entry_Value"}},
        {"NoticeEntryWnd", 220, 40,
         {"Notice_Entry_Container", "Notice_Entry_Small_Back", "Notice_Entry_Image2", "Notice_Entry_Back",
          "Notice_Entry_Title", "Notice_Entry_Image"}},
        {"NoticeCatagoryEntryWnd", 220, 24,
         {"Notice_Entry_Container", "Notice_Entry_Back", "Notice_Entry_Image", "Notice_Entry_Title_Back",
          "Notice_Entry_Title"}},
        {"NoticeTooltipWnd", 260, 48,
         {"Notice_Tooltip_Entry_Container", "Notice_Tooltip_Entry_Back", "Notice_Tooltip_Entry_Image",
          "Notice_Tooltip_Entry_Tip_Title"}},
        {"TerrainWndEntry", 180, 22,
         {"Terrain_Movement_Entry_Back", "Terrain_Movement_Entry_Image", "Terrain_Movement_Entry_Title"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        const std::vector<SLayoutRecord>* records = LoadCachedLayout(row.layout);
        ASSERT_NE(records, nullptr);
        // A vector keeps a control that appears twice, so a repeated name makes the comparison
        // fail.
        std::vector<std::string> controls;
        for (const SLayoutRecord& record : *records) {
            if (record.controlType != LAYOUT_TYPE_FONT) {
                controls.push_back(record.name);
            }
        }
        // Copies are sorted, because the original order of row.names is still needed for its first
        // entry.
        std::vector<std::string> sortedControls = controls;
        std::vector<std::string> sortedNames = row.names;
        std::sort(sortedControls.begin(), sortedControls.end());
        std::sort(sortedNames.begin(), sortedNames.end());
        EXPECT_EQ(sortedControls, sortedNames);
        // The row's size comes from this record, so the back has to stay the first object in the
        // layout, ahead of any font.
        const SLayoutRecord& back = records->front();
        EXPECT_EQ(back.name, row.names.front());
        EXPECT_EQ(back.width, row.width);
        EXPECT_EQ(back.height, row.height);
        for (const SLayoutRecord& record : *records) {
            // Addresses are compared, not names: back refers to the first element of the same
            // list, so this skips just that one record.
            if (record.controlType == LAYOUT_TYPE_FONT || &record == &back) {
                continue;
            }
            SCOPED_TRACE(record.name);
            // Parts hang directly on the back, with no levels between, so their positions can be
            // compared with its size as they are.
            EXPECT_EQ(record.parentName, back.name);
            EXPECT_EQ(record.child, 1u);
            EXPECT_LE(record.left + record.width, back.width);
            EXPECT_LE(record.top + record.height, back.height);
        }
    }
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
    EXPECT_EQ(log.Count("Error parsing"), 0u) << log.Read();
    ClearLayoutCache();
    ClearLayoutFileIndex();
    SetBasicGameShell(nullptr);
}
