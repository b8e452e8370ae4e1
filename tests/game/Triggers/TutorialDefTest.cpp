/*
 * Exercises tutorial definitions from XML reading through lookup, reset and the binary image. The
 * defs sit in one shared list behind free functions, so the tests unload it before loading a block
 * and check that the count is 0 where a load must start or end empty. A def is compared as one
 * string built by DescribeTutorial, so a single literal covers its name, texts, anchor and
 * numbers. Lookups hand out a reference that Borrow gives back, and the pointer is then usable
 * only until the list is unloaded.
 */
#include "game/Triggers/TutorialDef.h"

#include "game/Triggers/TutorialDefList.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The first tutorial gives every described field a value other than its default; the second sets
// only its trigger, so the defaults show. POPUPYOFFSET is in capitals and must still arrive as 96,
// since tags match without regard to letter case.
const char* const TWO_TUTORIALS =
    "<Tutorials>"
    "<Tutorial InternalName='Tutorial_FirstCity'><Title>First City</Title><TutorialText>Grow it.</TutorialText>"
    "<Movie>City.mkv</Movie><Image>City.png</Image><TutorialTrigger>FIRST_CITY_FOUNDED</TutorialTrigger>"
    "<PopupText>Open it.</PopupText><PopupImage>CitySmall.png</PopupImage><PopupPriority>1</PopupPriority>"
    "<ReportItemText>A city.</ReportItemText><PopupPositionOrigin>UPPER_LEFT</PopupPositionOrigin>"
    "<PopupXOffset>24</PopupXOffset><POPUPYOFFSET>96</POPUPYOFFSET><ShouldPopupSlideIn>1</ShouldPopupSlideIn>"
    "<PopupSlideXOffset>-8</PopupSlideXOffset><PopupSlideYOffset>120</PopupSlideYOffset></Tutorial>"
    "<Tutorial InternalName='Tutorial_Build'><TutorialTrigger>UI_BUILD</TutorialTrigger></Tutorial>"
    "</Tutorials>";

// Every field of a def, for comparing a def with its copy.
std::string DescribeTutorial(const CTutorialDef& def)
{
    // Texts come first and numbers last, which is not the stream's order: there the priority
    // precedes the anchor. An empty text still leaves its bar, so four empty texts read as
    // "Tutorial_Build|||||UI_BUILD".
    std::string text = std::string(def.GetInternalName()) + "|" + def.GetTitle() + "|" + def.GetTutorialText() +
                       "|" + def.GetMovie() + "|" + def.GetImage() + "|" + def.GetTutorialTrigger() + "|" +
                       def.GetPopupText() + "|" + def.GetPopupImage() + "|" + def.GetReportItemText() + "|" +
                       def.GetPopupPositionOrigin();
    for (int32_t value : {def.GetPopupPriority(), def.GetPopupXOffset(), def.GetPopupYOffset(),
                          def.GetShouldPopupSlideIn(), def.GetPopupSlideXOffset(), def.GetPopupSlideYOffset()}) {
        text += "|" + std::to_string(value);
    }
    return text;
}

// The base block of a def named name, as every image record begins.
void WriteTutorialBase(CSaveArchive& archive, const char* name)
{
    // The order and width of these seven writes must match what the loader reads, or every later
    // field of the record shifts.
    archive.WriteString(name);
    archive.WriteString(CTutorialDef::TAG);
    archive.WriteString("");
    archive.WriteString("");
    archive.WriteInt32(0);
    archive.WriteInt32(1);
    archive.WriteInt32(CTutorialDef::TYPE_ID);
}

// The list keeps its defs alive: a lookup's reference is dropped at once.
CTutorialDef* Borrow(CTutorialDef* def)
{
    // A miss passes through as null, so callers can compare the result with nullptr directly.
    if (def != nullptr) {
        def->Release();
    }
    return def;
}

using TutorialDefTest = CDefinitionsTest;
} // namespace

TEST_F(TutorialDefTest, XmlFillsTheFieldsAndLeavesTheDefaults)
{
    ReadXml(TWO_TUTORIALS);
    ASSERT_EQ(GetTutorialDefCount(), 2);
    CTutorialDef* first = Borrow(GetTutorialDefByIndex(0));
    ASSERT_NE(first, nullptr);
    // The closing numbers are priority 1, offsets 24 and 96, slide flag 1, then slide offsets -8
    // and 120.
    EXPECT_EQ(DescribeTutorial(*first), "Tutorial_FirstCity|First City|Grow it.|City.mkv|City.png|FIRST_CITY_FOUNDED|"
                                        "Open it.|CitySmall.png|A city.|UPPER_LEFT|1|24|96|1|-8|120");
    EXPECT_EQ(first->GetTypeID(), CTutorialDef::TYPE_ID);
    EXPECT_EQ(first->GetListIndex(), 0);
    CTutorialDef* second = Borrow(GetTutorialDefByIndex(1));
    ASSERT_NE(second, nullptr);
    // Unset fields show the defaults: anchor LOWER_RIGHT, priority 5, offsets -252 and -336, and
    // no slide.
    EXPECT_EQ(DescribeTutorial(*second), "Tutorial_Build|||||UI_BUILD||||LOWER_RIGHT|5|-252|-336|0|0|0");
    EXPECT_EQ(second->GetListIndex(), 1);
    // Valid indexes run from 0 to count - 1; either side of that gives null.
    EXPECT_EQ(GetTutorialDefByIndex(2), nullptr);
    EXPECT_EQ(GetTutorialDefByIndex(-1), nullptr);

    // Tags outside the table are not taken.
    EXPECT_EQ(second->SetField("Frame", "gold"), 0);
    EXPECT_EQ(second->SetField(nullptr, "x"), 0);
    EXPECT_EQ(second->SetField("internalname", "Renamed"), 1);
    EXPECT_STREQ(second->GetInternalName(), "Renamed");
}

TEST_F(TutorialDefTest, LookupsByNameAndByTrigger)
{
    ReadXml(TWO_TUTORIALS);
    // A second def of a taken name is a def of its own; the first one wins.
    ReadXml("<Tutorials><Tutorial InternalName='Tutorial_Build'><TutorialTrigger>Other</TutorialTrigger>"
            "</Tutorial></Tutorials>");
    // Reading again appends to the list instead of replacing it: 2 + 1 = 3.
    ASSERT_EQ(GetTutorialDefCount(), 3);

    // Names match without regard to letter case, unlike triggers. UI_BUILD shows that the earlier
    // def of the two was found.
    CTutorialDef* byName = Borrow(FindTutorialDef("tutorial_build"));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetTutorialTrigger(), "UI_BUILD");
    CTutorialDef* byTrigger = Borrow(FindTutorialByTrigger("Other"));
    ASSERT_NE(byTrigger, nullptr);
    // Index 2 shows that the def with the repeated name was kept and can still be reached by its
    // trigger.
    EXPECT_EQ(byTrigger->GetListIndex(), 2);

    // The trigger compares with letter case; misses and null give null.
    EXPECT_EQ(FindTutorialByTrigger("first_city_founded"), nullptr);
    EXPECT_EQ(FindTutorialByTrigger(nullptr), nullptr);
    EXPECT_EQ(FindTutorialDef("Tutorial_Missing"), nullptr);
    EXPECT_EQ(FindTutorialDef(nullptr), nullptr);
    UnloadTutorialDefs();
    EXPECT_EQ(FindTutorialDef("Tutorial_Build"), nullptr);
    EXPECT_EQ(GetTutorialDefCount(), 0);
}

TEST_F(TutorialDefTest, ResetEmptiesTheTextsAndKeepsThePlacement)
{
    ReadXml(TWO_TUTORIALS);
    ResetTutorialDefs();
    CTutorialDef* first = Borrow(GetTutorialDefByIndex(0));
    ASSERT_NE(first, nullptr);
    // The eight texts between name and anchor are emptied, the trigger included. The anchor and
    // numbers keep their XML values instead of returning to defaults such as 5 and -252.
    EXPECT_EQ(DescribeTutorial(*first), "Tutorial_FirstCity|||||||||UPPER_LEFT|1|24|96|1|-8|120");
}

TEST_F(TutorialDefTest, ImageRoundTripKeepsEveryField)
{
    ReadXml(TWO_TUTORIALS);
    // Descriptions are kept as strings because the defs themselves go away with the unload below.
    std::vector<std::string> before;
    for (int32_t i = 0; i < GetTutorialDefCount(); ++i) {
        before.push_back(DescribeTutorial(*Borrow(GetTutorialDefByIndex(i))));
    }
    // The image has to be written while the defs are still loaded.
    auto reader = MakeReadableStream([](CSaveArchive& archive) { SaveAllDefinitions(&archive); });
    UnloadAllDefinitions();
    ASSERT_EQ(GetTutorialDefCount(), 0);
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 0), 1);
    ASSERT_EQ(GetTutorialDefCount(), 2);
    for (int32_t i = 0; i < GetTutorialDefCount(); ++i) {
        EXPECT_EQ(DescribeTutorial(*Borrow(GetTutorialDefByIndex(i))), before[size_t(i)]);
    }
    EXPECT_NE(Borrow(FindTutorialByTrigger("FIRST_CITY_FOUNDED")), nullptr);
}

TEST_F(TutorialDefTest, OlderImagesKeepTheDefaultsOfLaterFields)
{
    struct SCase
    {
        int32_t version;
        bool placement;   // priority, anchor and offsets in the stream
        bool report;      // report item text in the stream
        const char* expected;
    };
    // Version 60 has neither group, 78 adds the placement and 82 the report text as well. A group
    // missing from the stream must leave its defaults, so the first case ends in
    // 5|-252|-336|0|0|0.
    const SCase cases[] = {
        {60, false, false, "Old|T|Text|M|I|TRIG|Pop|PopImg||LOWER_RIGHT|5|-252|-336|0|0|0"},
        {78, true, false, "Old|T|Text|M|I|TRIG|Pop|PopImg||UPPER_LEFT|1|10|20|1|30|40"},
        {82, true, true, "Old|T|Text|M|I|TRIG|Pop|PopImg|Rep|UPPER_LEFT|1|10|20|1|30|40"},
    };
    for (const SCase& c : cases) {
        auto reader = MakeReadableStream(
            [&c](CSaveArchive& archive) {
                // The block starts with its record count.
                archive.WriteInt32(1);
                WriteTutorialBase(archive, "Old");
                for (const char* text : {"T", "Text", "M", "I", "TRIG", "Pop", "PopImg"}) {
                    archive.WriteString(text);
                }
                // The report text precedes the placement in the stream, although it came in with a
                // later version.
                if (c.report) {
                    archive.WriteString("Rep");
                }
                if (c.placement) {
                    archive.WriteInt32(1);
                    archive.WriteString("UPPER_LEFT");
                    for (int32_t value : {10, 20, 1, 30, 40}) {
                        archive.WriteInt32(value);
                    }
                }
            },
            c.version);
        ASSERT_EQ(LoadTutorialDefs(*reader), 1) << c.version;
        CTutorialDef* loaded = Borrow(GetTutorialDefByIndex(0));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(DescribeTutorial(*loaded), c.expected) << c.version;
        // Without this, index 0 in the next round could still be this round's def.
        UnloadTutorialDefs();
    }
}

TEST_F(TutorialDefTest, ShortOrHostileBlocksFailWithoutLeavingDefs)
{
    CTestLog log;
    // Loaded only so that there is a def to save into the short block.
    ReadXml(TWO_TUTORIALS);
    // Two promised, one whole record given.
    auto shortBlock = MakeReadableStream([](CSaveArchive& archive) {
        archive.WriteInt32(2);
        Borrow(GetTutorialDefByIndex(0))->Save(&archive);
    });
    // A count of 2147483647 with no record behind it must end in a failed load.
    auto hostile = MakeReadableStream([](CSaveArchive& archive) { archive.WriteInt32(0x7FFFFFFF); });
    // Comes after both streams are built, since the short block saves a def from the list.
    UnloadTutorialDefs();
    EXPECT_EQ(LoadTutorialDefs(*shortBlock), 0);
    // The one whole record must not stay behind when the second is missing.
    EXPECT_EQ(GetTutorialDefCount(), 0);
    EXPECT_EQ(LoadTutorialDefs(*hostile), 0);
    EXPECT_EQ(GetTutorialDefCount(), 0);
    // One error is expected from each of the two failed loads.
    EXPECT_GE(log.Count("ERROR: Tutorial: the definition block could not be read"), 2u);
}

TEST_F(TutorialDefTest, SampleLessonsAnswerTheGamesTriggers)
{
    const std::string text = ReadDataFile("English/Tutorials.xml");
    ASSERT_FALSE(text.empty());
    ReadXml(text);
    // The count is exact, so adding a lesson to the data file means changing it here.
    ASSERT_EQ(GetTutorialDefCount(), 3);
    for (const char* trigger : {"FIRST_CITY_FOUNDED", "UI_FIRSTPRESS_CITYBUILDBTN", "UI_FIRSTPRESS_GOVERNBTN"}) {
        CTutorialDef* tutorial = Borrow(FindTutorialByTrigger(trigger));
        ASSERT_NE(tutorial, nullptr) << trigger;
        EXPECT_FALSE(tutorial->GetTutorialText().empty()) << trigger;
        EXPECT_FALSE(tutorial->GetPopupText().empty()) << trigger;
    }
}
