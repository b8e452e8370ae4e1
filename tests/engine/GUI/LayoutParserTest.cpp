/*
 * Checks the parser that turns flat layout text into a tree of CPWObjectDef, and what the
 * definitions answer afterwards. The text goes in with its length and a name for messages; the
 * result is a unique_ptr to the root, which owns the whole tree, so the plain pointers found by
 * index or id last only as long as it does. Where bad input is expected to be survived, a CTestLog
 * is set up before parsing and its warnings are counted. The later tests read packs, fonts,
 * colours, events and names from such definitions.
 */
#include "engine/GUI/LayoutParser.h"

#include "engine/GUI/LayoutObjectDef.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/LayoutTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::unique_ptr<CPWObjectDef> ParseTestLayout(const std::string& text)
{
    // The length is passed along, so a zero byte inside the text reaches the parser. The name is
    // what the expected log lines quote.
    return ParseLayoutText(text.data(), text.size(), "Test.layout");
}

std::string ParserObjectText(const std::string& id, const std::string& parent, const std::string& body = "")
{
    std::string text = "OBJECT\nOBJID " + id + "\n";
    if (!parent.empty()) {
        text += "PARENTID " + parent + "\n";
    }
    return text + body + "!OBJECT\n";
}
} // namespace

TEST(LayoutParser, BuildsTheTreeFromFlatObjectsInClosingOrder)
{
    // B stands before A to tell file order from alphabetical order, and every parent id differs in
    // case from the id it names.
    const std::string text = ParserObjectText("Root", "") + ParserObjectText("B", "root") + ParserObjectText("A", "ROOT") +
                             ParserObjectText("Inner", "b", "X 5\nEVENT Mouse over\nIMAGEFILE over.png\n!EVENT\n");
    std::unique_ptr<CPWObjectDef> root = ParseTestLayout(text);
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->GetObjId(), "Root");
    ASSERT_EQ(root->GetChildCount(), 2u);
    // Parents are found without regard to case; siblings keep closing order.
    EXPECT_STREQ(root->GetChild(0)->GetObjId(), "B");
    EXPECT_STREQ(root->GetChild(1)->GetObjId(), "A");
    CPWObjectDef* inner = root->FindObjectById("INNER");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetParent(), root->GetChild(0));
    EXPECT_EQ(inner->GetIntValue("X", 0), 5);
    EXPECT_STREQ(inner->GetStateImageFile("mouse OVER", false), "over.png");
}

TEST(LayoutParser, ReadsTheLineFormsAsWritten)
{
    // The first lines end in CR LF, the others in LF alone. A line is split at its first space, or
    // at an equals sign when it has no space, and a single word becomes its own value.
    const std::string text = "OBJECT\r\nOBJID Root\r\n"
                             "Object.Width = Object.Parent.Object.Width - 20\n"
                             "KEY=value\n"
                             "Lonely\n"
                             "CUT\rhere\n"
                             "TAG Frame\n"
                             "EVENT\n"
                             "TEXT\n"
                             "first text line\n"
                             "EVENT Second\n"
                             "second text\n"
                             "!TEXT\n"
                             "IMAGEFILE b.png\n"
                             "!EVENT\n"
                             "!OBJECT\n";
    std::unique_ptr<CPWObjectDef> root = ParseTestLayout(text);
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->GetTextValue("Object.Width", nullptr), "= Object.Parent.Object.Width - 20");
    EXPECT_STREQ(root->GetTextValue("KEY", nullptr), "value");
    EXPECT_STREQ(root->GetTextValue("Lonely", nullptr), "Lonely");
    // A line is cut at its last CR.
    EXPECT_STREQ(root->GetTextValue("CUT", nullptr), "CUT");
    EXPECT_FALSE(root->HasValue("CUThere"));
    // "EVENT" alone opens an event named "EVENT"; an "EVENT" line in text
    // mode still opens a new event, and the unfinished one is dropped.
    ASSERT_EQ(root->GetEventCount(), 1u);
    const CPWEventDef* event = root->GetEvent(0);
    EXPECT_STREQ(event->GetEventId(), "Second");
    ASSERT_EQ(event->GetTextLines().size(), 1u);
    EXPECT_EQ(event->GetTextLines()[0], "second text");
    EXPECT_STREQ(event->GetTextValue("IMAGEFILE", nullptr), "b.png");

    std::unique_ptr<CPWObjectDef> lone = ParseTestLayout("OBJECT\nOBJID A\nEVENT\n!EVENT\n!OBJECT\n");
    ASSERT_TRUE(lone);
    EXPECT_STREQ(lone->GetEvent(0)->GetEventId(), "EVENT");
}

TEST(LayoutParser, NoClosedObjectGivesNoTree)
{
    EXPECT_FALSE(ParseTestLayout(""));
    EXPECT_FALSE(ParseTestLayout("OBJECT\nOBJID Open\n"));
    EXPECT_FALSE(ParseTestLayout("!OBJECT\n!EVENT\nstray line\n"));
}

TEST(LayoutParser, OrphansAndRepeatedIdsAreReportedNotFatal)
{
    CTestLog log;
    // Child names Late before Late has been closed, and a parent must already exist when its child
    // closes. Kid names an id held by two objects.
    const std::string text = ParserObjectText("Root", "") + ParserObjectText("Child", "Late") + ParserObjectText("Late", "Root") +
                             ParserObjectText("Twin", "Root") + ParserObjectText("Twin", "Root") + ParserObjectText("Kid", "twin");
    std::unique_ptr<CPWObjectDef> root = ParseTestLayout(text);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->FindObjectById("Child"), nullptr);
    EXPECT_EQ(log.Count("WARNING: Layout Test.layout: object Child names the parent 'Late'"), 1u);
    ASSERT_EQ(root->GetChildCount(), 3u);
    // Children of a repeated id join the first, depth first.
    EXPECT_EQ(root->GetChild(1)->GetChildCount(), 1u);
    EXPECT_EQ(root->GetChild(2)->GetChildCount(), 0u);
    EXPECT_EQ(log.Count("WARNING: Layout Test.layout: OBJID Twin is used again"), 1u);
}

TEST(LayoutParser, HostileTextIsBounded)
{
    CTestLog log;
    // A line far beyond the limit is skipped; the lines around it count.
    std::string text = "OBJECT\nOBJID Root\n" + std::string(MAX_LAYOUT_LINE_BYTES + 10, 'x') + "\nY 3\n";
    // The zero byte is added as a single char, because a literal would end at it. The value of Z
    // stops there, and the last !OBJECT still closes the object without a line feed after it.
    text += std::string("Z 4") + '\0' + "hidden\n!OBJECT";   // zero byte; no final line feed
    std::unique_ptr<CPWObjectDef> root = ParseTestLayout(text);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetIntValue("Y", 0), 3);
    EXPECT_STREQ(root->GetTextValue("Z", nullptr), "4");
    // The skipped line is still counted: OBJECT is 1, OBJID 2, the long one 3, Y 4 and Z 5.
    EXPECT_EQ(log.Count("ERROR: Layout Test.layout: line 3 is"), 1u);
    EXPECT_EQ(log.Count("WARNING: Layout Test.layout: line 5 holds a zero byte"), 1u);

    // Objects nested tens of thousands deep are found and freed without
    // recursion.
    std::string chain = ParserObjectText("O0", "");
    const int depth = 50000;
    for (int i = 1; i < depth; ++i) {
        // Each object hangs below the one before it, O1 below O0 and so on, so one call per level
        // would need 50000 stack frames.
        chain += ParserObjectText("O" + std::to_string(i), "O" + std::to_string(i - 1));
    }
    std::unique_ptr<CPWObjectDef> deep = ParseTestLayout(chain);
    ASSERT_TRUE(deep);
    const CPWObjectDef* last = deep->FindObjectById(("O" + std::to_string(depth - 1)).c_str());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetChildCount(), 0u);
}

TEST(LayoutParser, ReadsPacksAndPlainFiles)
{
    CLayoutTestFolder folder;
    const std::string layout = ParserObjectText("Root", "", "EVENT Default\nIMAGEFILE Panel.png\n!EVENT\n");
    const std::string pack = folder.WritePack("Screen.zudedo", layout, {{"Panel.png", {40, 24}}});
    std::unique_ptr<CPWObjectDef> fromPack = ParseLayoutFile(pack.c_str());
    ASSERT_TRUE(fromPack);
    // The image size comes from the entry's header.
    fromPack->SetSource(pack, ELayoutImageSource::Package);
    // The counter is global, so the difference is taken. One GetRect call needs both width and
    // height and still reads the header once.
    const uint64_t readsBefore = GetLayoutImageHeaderReads();
    const SLayoutRect rect = fromPack->GetRect();
    EXPECT_EQ(rect.right - rect.left, 40);
    EXPECT_EQ(rect.bottom - rect.top, 24);
    EXPECT_EQ(GetLayoutImageHeaderReads(), readsBefore + 1);

    const std::string loose = folder.WriteText("Loose.dxscreen", layout);
    EXPECT_TRUE(ParseLayoutFile(loose.c_str()));
    EXPECT_FALSE(ParseLayoutFile(folder.Path("Missing.dxscreen").c_str()));

    CTestLog log;
    // A pack without its layout entry.
    CZipWriter zip;
    // This is a valid archive whose single entry has another name, so the parse fails on the
    // missing layout entry and not on opening the file.
    ASSERT_TRUE(zip.Open(folder.Path("Bare.zudedo").c_str()));
    ASSERT_EQ(zip.AddData("abc", 3, nullptr, "other.txt"), 1);
    ASSERT_EQ(zip.Close(), 1);
    EXPECT_FALSE(ParseLayoutFile(folder.Path("Bare.zudedo").c_str()));
    EXPECT_EQ(log.Count("has no entry \"package.ini\""), 1u);
}

TEST(LayoutObjectDef, FontsColoursAndCustomEvents)
{
    std::unique_ptr<CPWObjectDef> root = ParseTestLayout("OBJECT\nOBJID Text\nFONTNAME Verdana\nTEXTALIGN 2\n"
                                               "EVENT Mouse away\nFONTSIZE -14\nFONTBOLD 0\nFONTCOLOR 255,128,0\n"
                                               "TEXTBORDER\nTEXTBORDERCOLOR 255\nTEXTAA n\n!EVENT\n"
                                               "EVENT Mouse over\nTEXTALIGN 0\n!EVENT\n"
                                               "EVENT Glow\nIMAGEFILE glow.png\n!EVENT\n"
                                               "EVENT hide\n!EVENT\n"
                                               "EVENT Pulse\nIMAGEFILE pulse.png\n!EVENT\n!OBJECT\n");
    ASSERT_TRUE(root);
    // A null name asks for the normal state, which this layout writes as "Mouse away". The face
    // comes from the object because the event has no FONTNAME.
    const SLayoutFontInfo normal = root->GetFontInfo(nullptr);
    EXPECT_EQ(normal.face, "Verdana");
    EXPECT_EQ(normal.height, -14);
    EXPECT_EQ(normal.bold, 1u);   // presence, whatever the value
    EXPECT_EQ(normal.textBorder, 1u);
    EXPECT_EQ(normal.antiAliased, 0u);
    EXPECT_EQ(normal.alignment, 2u);   // the object's, the event has none
    // 255,128,0 packs as 0xFFFF8000 and comes back with red and blue exchanged;
    // one number is 0x00BBGGRR, opaque.
    EXPECT_EQ(normal.color, 0xFF0080FFu);
    EXPECT_EQ(normal.borderColor, 0xFFFF0000u);
    const SLayoutFontInfo over = root->GetFontInfo("Mouse over");
    // The event has no FONTSIZE, and the -14 of "Mouse away" is not inherited; -11 is the default.
    // Its TEXTALIGN 0 does win over the object's 2.
    EXPECT_EQ(over.height, -11);
    EXPECT_EQ(over.alignment, 0u);
    EXPECT_EQ(over.antiAliased, 1u);
    EXPECT_TRUE(root->GetFontInfo("Mouse down").face.empty());

    // "hide" is a standard name without regard to case: not custom.
    EXPECT_STREQ(root->GetCustomEventImageFile(0), "glow.png");
    // The index counts custom events alone: "hide" lies between Glow and Pulse in the text and
    // takes no number.
    EXPECT_STREQ(root->GetCustomEventImageFile(1), "pulse.png");
    EXPECT_EQ(root->GetCustomEventImageFile(2), nullptr);
}

TEST(LayoutObjectDef, SetNameWalksAPackedListOfNames)
{
    // Names lie end to end, each closed by a zero, and an empty name ends the list. OkButton and
    // its zero take 9 bytes, Cancel and its zero 7, so the empty name starts at 16 and the call
    // that reads it returns 17.
    static const char names[] = "OkButton\0Cancel\0\0";
    CPWObjectDef object;
    const char* next = object.SetName(names, 4);
    EXPECT_EQ(object.GetName(), "OkButton");
    // The value is kept in a static, shared by all definitions, so it tells of the latest SetName
    // call only.
    EXPECT_EQ(CPWObjectDef::GetLastNameValue(), 4);
    ASSERT_EQ(next, names + 9);
    next = object.SetName(next, 5);
    EXPECT_EQ(object.GetName(), "Cancel");
    EXPECT_EQ(CPWObjectDef::GetLastNameValue(), 5);
    // The list's end: an empty name, one byte on.
    EXPECT_EQ(object.SetName(next, 6), names + 17);
    EXPECT_TRUE(object.GetName().empty());
    // A null list gives null back, but the value is recorded all the same.
    EXPECT_EQ(object.SetName(nullptr, 7), nullptr);
    EXPECT_EQ(CPWObjectDef::GetLastNameValue(), 7);
}
