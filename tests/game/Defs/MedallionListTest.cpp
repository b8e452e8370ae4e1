#include "game/Defs/MedallionList.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(MedallionList, PicturesFallBackByEnvironment)
{
    CMedallionList list;
    list.SetField("grassland", "Grass.png");
    // Environment codes: 2 grassland, 1 dead, 0 barren; others the default.
    EXPECT_STREQ(list.GetMedallionForEnvironment(2), "Grass.png");
    EXPECT_STREQ(list.GetMedallionForEnvironment(1), "");
    EXPECT_STREQ(list.GetMedallionForEnvironment(0), "");
    // "Border_All" stays set after a reset and covers every code.
    list.SetField("Border_Evil", "Evil.png");
    EXPECT_STREQ(list.GetBorderForEnvironment(1), CMedallionList::DEFAULT_BORDER);
    list.SetField("BORDER_ALL", "");
    EXPECT_STREQ(list.GetBorderForEnvironment(1), "Evil.png");
    list.SetField("All", "All.png");
    EXPECT_STREQ(list.GetMedallionForEnvironment(0), "All.png");
    list.SetField("All", "");
    EXPECT_STREQ(list.GetMedallionForEnvironment(0), "");
    EXPECT_EQ(list.SetField("Border_Moon", "x"), 0);
    EXPECT_EQ(list.SetField("Moon", "x"), 0);

    CMedallionList written;
    written.SetField("Swamp", "Swamp.png");
    written.SetField("All", "All.png");
    CXMLFileCreator creator("Root");
    written.WriteXMLElement(creator, pugi::xml_node());
    std::string text;
    ASSERT_EQ(creator.WriteToText(text), S_OK);
    EXPECT_LT(text.find("<All>"), text.find("<Swamp>"));
    EXPECT_EQ(text.find("Border"), std::string::npos);
}

// Every writer writes 8 slots; a damaged record with more must not write
// past the slots, and what follows it must still be read in step.
TEST(MedallionList, RecordOfMoreThanEightSlotsSkipsTheExtra)
{
    CMedallionList base;
    base.SetInternalName("Medals", 0);
    auto reader = MakeReadableStream([&](CSaveArchive& archive) {
        base.CDataDefObject::Save(&archive);
        archive.WriteInt32(12);
        for (int32_t slot = 0; slot < 12; ++slot) {
            archive.WriteInt32(1);
            archive.WriteString("M" + std::to_string(slot));
        }
        archive.WriteInt32(8);
        for (int32_t slot = 0; slot < 8; ++slot) {
            archive.WriteInt32(slot == 1 ? 1 : 0);
            if (slot == 1) {
                archive.WriteString("Frame.png");
            }
        }
        archive.WriteInt32(0x5EA1);
    });
    CTestLog log;
    CMedallionList loaded;
    ASSERT_EQ(loaded.Load(reader.get()), 1);
    EXPECT_EQ(log.Count("WARNING: CMedallionList Medals: 12 medallion slots in the record"), 1u);
    EXPECT_STREQ(loaded.GetMedallion(7), "M7");
    EXPECT_STREQ(loaded.GetBorder(3), "Frame.png");
    EXPECT_EQ(reader->ReadInt32(), 0x5EA1);

    auto hostile = MakeReadableStream([&](CSaveArchive& archive) {
        base.CDataDefObject::Save(&archive);
        archive.WriteInt32(-3);
    });
    CMedallionList refused;
    EXPECT_EQ(refused.Load(hostile.get()), 0);
}

// A reset list holds the default border in every slot without a text of its
// own; its record must still carry that picture, and a list read from it,
// once changed, must show its own picture and not the default.
TEST(MedallionList, DefaultBordersSurviveTheRecord)
{
    CMedallionList fresh;
    fresh.SetField("Desert", "Sand.png");
    auto reader = MakeReadableStream([&](CSaveArchive& archive) { fresh.Save(&archive); });
    CMedallionList loaded;
    ASSERT_EQ(loaded.Load(reader.get()), 1);
    for (int32_t slot = 0; slot < CMedallionList::SLOT_COUNT; ++slot) {
        EXPECT_STREQ(loaded.GetBorder(slot), CMedallionList::DEFAULT_BORDER) << slot;
    }
    EXPECT_STREQ(loaded.GetMedallion(5), "Sand.png");
    loaded.SetField("Border_Swamp", "Reeds.png");
    EXPECT_STREQ(loaded.GetBorder(6), "Reeds.png");
    fresh.SetField("Border_Swamp", "Reeds.png");
    EXPECT_STREQ(fresh.GetBorder(6), "Reeds.png");
    fresh.ClearData();
    EXPECT_STREQ(fresh.GetBorder(6), CMedallionList::DEFAULT_BORDER);
    EXPECT_STREQ(fresh.GetMedallion(5), "");
}
