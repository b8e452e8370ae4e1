/*
 * Checks how layout text turns into SLayoutRecord lists and how the cache shares those lists. The
 * loader tests build OBJECT and EVENT blocks with string helpers, write them through a
 * CLayoutTestFolder, open the file with a CLayoutFileReader and compare the fields of the
 * converted records. The cache tests go through global state instead: ScanLayoutFolder has to fill
 * the index before LoadCachedLayout can find a name, and both stores are cleared at the end
 * because later tests share them. What a conversion takes from outside the file, such as the
 * screen size or the font manager, is set up before the file is read.
 */
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutFileReader.h"
#include "engine/GUI/LayoutObjectDef.h"
#include "engine/GUI/LayoutRecord.h"

#include "engine/GUI/FontManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/engine/GUI/LayoutTestFiles.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <thread>
#include <vector>

namespace
{
// An empty parent leaves out the PARENTID line, which is how a root object is written. The body
// goes in unchanged and needs a line feed after its last line, or the closing !OBJECT would be
// glued to that line and the object would stay open.
std::string LoaderObjectText(const std::string& id, const std::string& parent, const std::string& body)
{
    std::string text = "OBJECT\nOBJID " + id + "\n";
    if (!parent.empty()) {
        text += "PARENTID " + parent + "\n";
    }
    return text + body + "!OBJECT\n";
}

std::string LoaderEventText(const std::string& name, const std::string& body)
{
    return "EVENT " + name + "\n" + body + "!EVENT\n";
}

const std::string LOADER_ROOT = LoaderObjectText("Root", "", "TAG Frame\nEXPANDEDW 300\nEXPANDEDH 200\n");

// The records of a pack holding the layout and a 32 x 16 "img.png".
std::vector<SLayoutRecord> ConvertTestPack(const CLayoutTestFolder& folder, const std::string& layout)
{
    const std::string pack = folder.WritePack("Test.zudedo", layout, {{"img.png", {32, 16}}});
    CLayoutFileReader reader;
    std::vector<SLayoutRecord> records;
    // ASSERT_EQ returns without a value and so works only in void functions; EXPECT_EQ reports a
    // failed open and lets the helper return whatever was converted.
    EXPECT_EQ(reader.Open(pack.c_str()), S_OK);
    reader.ConvertObjects(records);
    return records;
}

// The comparison respects case and the first match wins. The pointer leads into the caller's
// vector, so it holds only while that vector lives unchanged; null means that no record has the
// name.
const SLayoutRecord* FindTestRecord(const std::vector<SLayoutRecord>& records, const std::string& name)
{
    for (const SLayoutRecord& record : records) {
        if (record.name == name) {
            return &record;
        }
    }
    return nullptr;
}
} // namespace

TEST(LayoutLoader, TagsGiveTypesAndFlags)
{
    struct SCase
    {
        const char* tagLine;
        int32_t type;
        uint32_t flags;
    };
    // The objects have a size but no image, so the flags follow from the tag alone. An object
    // without a TAG line is tested too and gets type 17, and the lower-case "button" gives the
    // same type 14 that Checkbox has.
    const SCase cases[] = {
        {"TAG button\n", 14, LAYOUT_FLAG_TEXTURE_PAINTER},
        {"", 17, LAYOUT_FLAG_TEXTURE_PAINTER},
        {"TAG Tab\n", 21, LAYOUT_FLAG_TEXTURE_PAINTER},
        {"TAG Checkbox\n", 14, 0x40800 | LAYOUT_FLAG_TEXTURE_PAINTER},
        {"TAG EmbossedButton\n", 45, LAYOUT_FLAG_TEXTURE_PAINTER},
        {"TAG MapWindow\n", 0, LAYOUT_FLAG_TEXTURE_PAINTER},
        // Texts keep no normal image and need no painter without images.
        {"TAG StaticText\n", 13, 0x4040000},
        {"TAG PictureFrame\n", 31, 0x4040000 | LAYOUT_FLAG_TEXTURE_PAINTER},
        {"TAG StatusBar\n", 26, 0x40000 | LAYOUT_FLAG_TEXTURE_PAINTER},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tagLine);
        CLayoutTestFolder folder;
        const std::vector<SLayoutRecord> records =
            ConvertTestPack(folder, LOADER_ROOT + LoaderObjectText("It", "Root", std::string(c.tagLine) + "EXPANDEDW 10\nEXPANDEDH 10\n"));
        const SLayoutRecord* it = FindTestRecord(records, "It");
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->controlType, c.type);
        EXPECT_EQ(it->flags, c.flags);
        EXPECT_EQ(it->order, 2);
    }
}

TEST(LayoutLoader, StatesTakeImagesAndOpacity)
{
    CLayoutTestFolder folder;
    // The button has no EXPANDEDW or EXPANDEDH, so its size has to come from an image. Of the
    // images named here the pack holds only img.png; the other names are still stored in the
    // record.
    const std::string button = "TAG Button\n" + LoaderEventText("Default", "IMAGEFILE img.png\nALPHAVALUE1 75\n") +
                               LoaderEventText("Mouse over", "IMAGEFILE over.png\n") +
                               LoaderEventText("Hide", "IMAGEFILE hide.png\nALPHAVALUE1 50\n") +
                               LoaderEventText("Glow", "IMAGEFILE glow.png\nALPHAVALUE1 40\n");
    // With Image02 absent the numbered series ends after Image01: one.png lands in state 6, while
    // three.png is neither stored in state 8 nor moved up to 7.
    const std::string picture = "TAG PictureBox\nEXPANDEDW 8\nEXPANDEDH 8\n" +
                                LoaderEventText("Image01", "IMAGEFILE one.png\n") + LoaderEventText("Image03", "IMAGEFILE three.png\n");
    const std::string half = "TAG Button\n" + LoaderEventText("Mouse away", "IMAGEFILE img.png\nALPHAVALUE1 50\n");
    const std::vector<SLayoutRecord> records =
        ConvertTestPack(folder, LOADER_ROOT + LoaderObjectText("Btn", "Root", button) + LoaderObjectText("Pic", "Root", picture) +
                            LoaderObjectText("Half", "Root", half));

    const SLayoutRecord* btn = FindTestRecord(records, "Btn");
    ASSERT_NE(btn, nullptr);
    // The size comes from the normal image's header.
    EXPECT_EQ(btn->width, 32);
    EXPECT_EQ(btn->height, 16);
    EXPECT_STREQ(btn->FindStateImage(LAYOUT_STATE_NORMAL), "img.png");
    // Percentages are scaled to 255 and cut to a whole number: 75 * 255 / 100 = 191.25 gives 191.
    EXPECT_EQ(btn->GetStateAlpha(LAYOUT_STATE_NORMAL), 191u);
    // No "Mouse down" event: the normal image, transparent.
    EXPECT_STREQ(btn->FindStateImage(LAYOUT_STATE_PRESSED), "img.png");
    EXPECT_EQ(btn->GetStateAlpha(LAYOUT_STATE_PRESSED), 0u);
    EXPECT_STREQ(btn->FindStateImage(LAYOUT_STATE_MOUSE_OVER), "over.png");
    EXPECT_EQ(btn->GetStateAlpha(LAYOUT_STATE_MOUSE_OVER), 255u);
    // The "Hide" event fills the disabled state, and its 50 % becomes 0 instead of 127.
    EXPECT_EQ(btn->GetStateAlpha(LAYOUT_STATE_DISABLED), 0u);   // exactly 50
    EXPECT_STREQ(btn->FindStateImage(LAYOUT_STATE_EXTRA_FIRST), "glow.png");
    EXPECT_EQ(btn->GetStateAlpha(LAYOUT_STATE_EXTRA_FIRST), 102u);
    EXPECT_EQ(btn->extraImageCount, 1u);

    const SLayoutRecord* pic = FindTestRecord(records, "Pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_STREQ(pic->FindStateImage(6), "one.png");
    EXPECT_EQ(pic->FindStateImage(7), nullptr);
    EXPECT_EQ(pic->FindStateImage(8), nullptr);
    EXPECT_EQ(pic->extraImageCount, 1u);
    EXPECT_EQ(pic->stretch, 1u);

    // A normal state at exactly 50 % stores no normal image.
    const SLayoutRecord* halfRecord = FindTestRecord(records, "Half");
    ASSERT_NE(halfRecord, nullptr);
    EXPECT_EQ(halfRecord->FindStateImage(LAYOUT_STATE_NORMAL), nullptr);
    EXPECT_EQ(halfRecord->flags & LAYOUT_FLAG_NO_NORMAL_IMAGE, LAYOUT_FLAG_NO_NORMAL_IMAGE);
    EXPECT_EQ(halfRecord->flags & LAYOUT_FLAG_TEXTURE_PAINTER, LAYOUT_FLAG_TEXTURE_PAINTER);
}

TEST(LayoutLoader, OpacityPercentagesConvert)
{
    struct SCase
    {
        const char* percent;
        uint32_t alpha;
    };
    // 1 gives 2 because 2.55 is cut, not rounded. 50 is the exception to the scale: it gives 0,
    // the same as 0 does.
    const SCase cases[] = {{"50", 0}, {"75", 191}, {"100", 255}, {"0", 0}, {"1", 2}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.percent);
        CLayoutTestFolder folder;
        // The event has an opacity but no image, so the result rests on ALPHAVALUE1. The value is
        // asked of the reader for one object definition, without a conversion to records.
        const std::string pack = folder.WritePack(
            "Test.zudedo", LOADER_ROOT + LoaderObjectText("B", "Root", LoaderEventText("Mouse down", std::string("ALPHAVALUE1 ") + c.percent + "\n")));
        CLayoutFileReader reader;
        ASSERT_EQ(reader.Open(pack.c_str()), S_OK);
        ASSERT_EQ(reader.GetRoot()->GetChildCount(), 1u);
        EXPECT_EQ(reader.GetStateAlpha(*reader.GetRoot()->GetChild(0), LAYOUT_STATE_PRESSED), c.alpha);
    }
}

TEST(LayoutLoader, RangesTilingAndFonts)
{
    CLayoutTestFolder folder;
    // Str has no MaxValue and falls back to 20, Str30 sets its own. Tiled is 40 wide with TILEENDX
    // 40, which leaves no middle to tile, but 20 high with borders of 2 and 4, which does.
    const std::string layout =
        LOADER_ROOT + LoaderObjectText("Str", "Root", "TAG String\nEXPANDEDW 50\nEXPANDEDH 10\n") +
        LoaderObjectText("Str30", "Root", "TAG String\nMaxValue 30\nEXPANDEDW 50\nEXPANDEDH 10\n") +
        LoaderObjectText("Tiled", "Root",
               "EXPANDEDW 40\nEXPANDEDH 20\n" + LoaderEventText("Default", "TILESTARTX 5\nTILEENDX 40\nTILESTARTY 2\nTILEENDY 4\n")) +
        LoaderObjectText("Label", "Root",
               "TAG Font\nFONTNAME Verdana\n" +
                   LoaderEventText("Default", "FONTSIZE -13\nFONTITALIC\nFONTCOLOR 0,0,255\nTEXTBORDER\nTEXTBORDERCOLOR 0\n"));
    const std::vector<SLayoutRecord> records = ConvertTestPack(folder, layout);
    EXPECT_EQ(FindTestRecord(records, "Str")->maximum, 20);
    EXPECT_EQ(FindTestRecord(records, "Str30")->maximum, 30);

    const SLayoutRecord* tiled = FindTestRecord(records, "Tiled");
    // An x border as wide as the object resets both x borders.
    EXPECT_EQ(tiled->tileStartX, 0);
    EXPECT_EQ(tiled->tileEndX, 0);
    EXPECT_EQ(tiled->tileStartY, 2);
    EXPECT_EQ(tiled->tileEndY, 4);
    EXPECT_EQ(tiled->slicedX, 0u);
    EXPECT_EQ(tiled->slicedY, 1u);

    const SLayoutRecord* label = FindTestRecord(records, "Label");
    EXPECT_EQ(label->controlType, LAYOUT_TYPE_FONT);
    EXPECT_EQ(label->fontFace, "Verdana");
    EXPECT_EQ(label->fontHeight, -13);
    EXPECT_EQ(label->italic, 1u);
    // FONTCOLOR lists red, green, blue; the record holds them with red and blue exchanged and
    // opaque alpha in front, so 0,0,255 becomes 0xFFFF0000.
    EXPECT_EQ(label->textColor, 0xFFFF0000u);
    EXPECT_EQ(label->textBorder, 1u);
    EXPECT_EQ(label->textBorderColor, 0xFF000000u);
    EXPECT_EQ(label->alignment, 1u);
    // Without a "Mouse over" event the hover font is the normal one, bold.
    EXPECT_EQ(label->hoverFontFace, "Verdana");
    EXPECT_EQ(label->hoverFontHeight, -13);
    EXPECT_EQ(label->hoverBold, 1u);
    EXPECT_EQ(label->hoverTextColor, 0xFFFF0000u);
}

TEST(LayoutLoader, ExpressionsPlaceObjectsAgainstTheirParents)
{
    CEmptyGameShell shell;   // 1024 x 768
    // Expressions are evaluated during the conversion and ask the global shell for the screen
    // size, so it must be set before ConvertTestPack.
    SetBasicGameShell(&shell);
    CLayoutTestFolder folder;
    const std::string layout =
        LOADER_ROOT + LoaderObjectText("Wide", "Root", "EXPANDEDW 10\nEXPANDEDH 10\nObject.Width = Object.Parent.Object.Width-20\n") +
        LoaderObjectText("Right", "Root", "EXPANDEDW 100\nEXPANDEDH 10\nObject.Right Object.Parent.Object.Width-10\n") +
        LoaderObjectText("Centre", "Root", "EXPANDEDW 100\nEXPANDEDH 10\nObject.Left (System.ScreenWidth-Object.Width)/2\n") +
        // A short prefix stands for its whole name and its whole number.
        LoaderObjectText("Short", "Root", "EXPANDEDW 100\nEXPANDEDH 10\nObject.Width S/2\n") +
        LoaderObjectText("Turn", "Root", "EXPANDEDW 1\nEXPANDEDH 1\nObject.Rotation 90\n");
    const std::vector<SLayoutRecord> records = ConvertTestPack(folder, layout);
    // The shell is a local object, so the global pointer is withdrawn before the test ends. The
    // records hold finished numbers and need it no longer.
    SetBasicGameShell(nullptr);

    EXPECT_EQ(FindTestRecord(records, "Wide")->width, 280);
    EXPECT_EQ(FindTestRecord(records, "Wide")->stretch, 1u);
    // Object.Right fixes the right edge at 300 - 10 = 290; the object is 100 wide, so left is 190.
    EXPECT_EQ(FindTestRecord(records, "Right")->left, 190);
    EXPECT_EQ(FindTestRecord(records, "Centre")->left, 462);
    EXPECT_EQ(FindTestRecord(records, "Short")->width, 512);
    EXPECT_NEAR(FindTestRecord(records, "Turn")->rotation, 1.5707964f, 1e-6f);
    // The line is split at its first space, so the equals sign stays at the front of the stored
    // script text.
    EXPECT_EQ(FindTestRecord(records, "Wide")->scripts.at("Object.Width"), "= Object.Parent.Object.Width-20");
    EXPECT_EQ(FindTestRecord(records, "Turn")->scripts.count("Object.Rotation"), 0u);
}

TEST(LayoutLoader, BadInputWarnsAndGoesOn)
{
    CLayoutTestFolder folder;
    AddLayoutRootFolder(folder.Path().c_str());
    folder.WritePng("Screens/ok.png", 12, 6);
    // outside.png exists one level above the layout, so an empty image for Climb shows that the
    // name was refused, not that the file was missing.
    folder.WritePng("outside.png", 12, 6);
    const std::string layout =
        LOADER_ROOT + LoaderObjectText("Climb", "Root", LoaderEventText("Default", "IMAGEFILE ../outside.png\n")) +
        LoaderObjectText("Good", "Root", LoaderEventText("Default", "IMAGEFILE ok.png\n")) +
        LoaderObjectText("Huge", "Root", "X 99999999999\nEXPANDEDW -5\nEXPANDEDH 3\n" + LoaderEventText("Default", "ALPHAVALUE1 900\n"));
    const std::string path = folder.WriteText("Screens/Loose.layout", layout);
    CTestLog log;
    CLayoutFileReader reader;
    std::vector<SLayoutRecord> records;
    ASSERT_EQ(reader.Open(path.c_str()), S_OK);
    EXPECT_EQ(reader.ConvertObjects(records), 4u);
    // A loose layout's images are files of its folder, never above it.
    EXPECT_EQ(FindTestRecord(records, "Climb")->FindStateImage(LAYOUT_STATE_NORMAL), nullptr);
    EXPECT_EQ(log.Count("WARNING: Layout " + path + ": object Climb: image '../outside.png' is a '..' part"), 1u);
    const char* good = FindTestRecord(records, "Good")->FindStateImage(LAYOUT_STATE_NORMAL);
    ASSERT_NE(good, nullptr);
    EXPECT_NE(std::string(good).find("Screens/ok.png"), std::string::npos);
    EXPECT_EQ(FindTestRecord(records, "Good")->width, 12);

    const SLayoutRecord* huge = FindTestRecord(records, "Huge");
    // The number is limited twice: 99999999999 first to the largest 32-bit integer, 2147483647,
    // which the warning quotes, then to the 32767 stored here.
    EXPECT_EQ(huge->left, 32767);
    EXPECT_EQ(huge->width, 0);
    EXPECT_EQ(huge->GetStateAlpha(LAYOUT_STATE_NORMAL), 255u);
    EXPECT_EQ(log.Count("X 2147483647 is out of range; 32767 used"), 1u);
    EXPECT_EQ(log.Count("ALPHAVALUE1 900 of state 1 is not a percentage"), 1u);
    EXPECT_EQ(log.Count("Object with OBJID Huge has wrong size after parsing scripts 0 x 3"), 1u);

    // In a pack an image name is an entry name and may not climb either.
    const std::vector<SLayoutRecord> packed =
        ConvertTestPack(folder, LOADER_ROOT + LoaderObjectText("Climb", "Root", LoaderEventText("Default", "IMAGEFILE ..\\x.png\n")));
    EXPECT_EQ(FindTestRecord(packed, "Climb")->FindStateImage(LAYOUT_STATE_NORMAL), nullptr);
    EXPECT_GE(log.Count("image '..\\x.png' leaves its pack"), 1u);
    ClearLayoutFileIndex();
}

TEST(LayoutCache, ConvertsEachFileOnceWhateverTheNameCase)
{
    CLayoutTestFolder folder;
    const std::string pack = folder.WritePack("CacheWnd.zudedo", LOADER_ROOT + LoaderObjectText("Child", "Root", "EXPANDEDW 1\nEXPANDEDH 1\n"));
    ScanLayoutFolder(folder.Path().c_str(), 0);
    const uint64_t before = GetLayoutConversionCount();
    // The list belongs to the cache. The pointer stays good until ClearLayoutCache, so nothing
    // below that call may read through it.
    const std::vector<SLayoutRecord>* first = LoadCachedLayout("CacheWnd");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[0].name, "Root");
    EXPECT_EQ((*first)[1].fileName, pack);
    // Equal pointers prove that no second list was made. Neither case nor the folder and extension
    // in the next line change the entry found.
    EXPECT_EQ(LoadCachedLayout("cachewnd"), first);
    EXPECT_EQ(LoadCachedLayout("screens/CACHEWND.zudedo"), first);
    EXPECT_EQ(GetLayoutConversionCount(), before + 1);

    // A missing layout is converted once and stays empty.
    const std::vector<SLayoutRecord>* missing = LoadCachedLayout("NoSuchWnd");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->empty());
    EXPECT_EQ(LoadCachedLayout("NoSuchWnd"), missing);
    EXPECT_EQ(GetLayoutConversionCount(), before + 2);
    EXPECT_EQ(LoadCachedLayout(""), nullptr);

    struct SWindow
    {
        const std::vector<SLayoutRecord>* records = nullptr;
        void SetLayout(const std::vector<SLayoutRecord>* list) { records = list; }
    } window;
    LoadCachedLayout("CacheWnd", &window);
    EXPECT_EQ(window.records, first);

    ClearLayoutCache();
    EXPECT_EQ(GetLayoutCacheSize(), 0u);
    ClearLayoutFileIndex();
}

class LayoutFontRegistration : public NullDrawManagerTest
{
};

// A font record's fonts are made through the draw manager's font manager,
// and the record keeps their keys.
TEST_F(LayoutFontRegistration, FontRecordsRegisterTheirFonts)
{
    ASSERT_EQ(Start(), S_OK);
    CLayoutTestFolder folder;
    const std::vector<SLayoutRecord> records = ConvertTestPack(
        folder, LOADER_ROOT + LoaderObjectText("Label", "Root",
                                               "TAG Font\nFONTNAME Verdana\n" +
                                                   LoaderEventText("Default", "FONTSIZE -13\nFONTITALIC\n")));
    const SLayoutRecord* label = FindTestRecord(records, "Label");
    ASSERT_NE(label, nullptr);
    // The key joins face, height and styles: Verdana, -13 and Italic. The hover font differs by
    // the added Bold, which gives it a key and a font of its own, hence the count of 2.
    EXPECT_EQ(label->fontKey, "Verdana-13Italic");
    EXPECT_EQ(label->hoverFontKey, "Verdana-13BoldItalic");
    ASSERT_NE(drawManager.GetFontManager(), nullptr);
    EXPECT_EQ(drawManager.GetFontManager()->GetFontCount(), 2u);
}

TEST(LayoutCache, CallersOnSeveralThreadsShareOneConversion)
{
    CLayoutTestFolder folder;
    folder.WritePack("ThreadWnd.zudedo", LOADER_ROOT);
    ScanLayoutFolder(folder.Path().c_str(), 0);
    const uint64_t before = GetLayoutConversionCount();
    // Each thread writes its own slot, so the array needs no lock; it is read only after the
    // joins.
    const std::vector<SLayoutRecord>* seen[4] = {};
    std::vector<std::thread> threads;
    for (const std::vector<SLayoutRecord>*& slot : seen) {
        // slot refers to an array element, and capturing it by reference binds that element, not
        // the loop variable, so each thread keeps its target when the loop moves on.
        threads.emplace_back([&slot] { slot = LoadCachedLayout("ThreadWnd"); });
    }
    for (std::thread& thread : threads) {
        // All threads must be done before the slots are compared and before the cache is cleared,
        // or a late one could still be writing.
        thread.join();
    }
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0]->size(), 1u);
    for (const std::vector<SLayoutRecord>* list : seen) {
        EXPECT_EQ(list, seen[0]);
    }
    EXPECT_EQ(GetLayoutConversionCount(), before + 1);
    ClearLayoutCache();
    ClearLayoutFileIndex();
}
