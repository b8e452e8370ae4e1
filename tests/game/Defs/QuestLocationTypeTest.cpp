/*
 * Checks quest location types from XML through archive images and back. Each case feeds one shrine
 * definition through the XML reader, looks it up by name and compares it with what comes back from
 * saved bytes. One case reads an older image version, another feeds shortened blocks to the list
 * loader. The definitions live in a list outside the test object, so the order of reading, drawing
 * and counting matters within a case.
 */
#include "game/Defs/QuestLocationType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class QuestLocationTypeTest : public CDefinitionsTest
{
protected:
    // The lookup's raw pointer goes straight into a smart pointer, so a case can test Get()
    // against null or another pointer without releasing anything by hand.
    static SmartPtr<CQuestLocationType> Find(const char* name)
    {
        SmartPtr<CQuestLocationType> type;
        type.Attach(FindQuestLocationType(name));
        return type;
    }
};

// The values are picked to tell cases apart: three names check order, ShowName is 0 to show that
// its content is not used, and two Medallions blocks show which one wins.
const char* const SHRINE_XML =
    "<QuestLocationTypes><QuestLocationType InternalName='QuestSite_Shrine'>"
    "<Name>Ash Shrine</Name><Name>Grey Shrine</Name><Name>Old Shrine</Name>"
    "<PreferredTerrain>Terrain_Grassland</PreferredTerrain>"
    "<Description>A shrine.</Description><ShowName>0</ShowName><IconSize>72</IconSize>"
    "<Destructable>0</Destructable><TileDesign>QuestSite_Shrine</TileDesign>"
    "<Medallions InternalName='First'><Default>first.png</Default></Medallions>"
    "<Medallions InternalName='Second'><Default>second.png</Default></Medallions>"
    "<Encounter InternalName='Wolves'><Liklihood>60</Liklihood><WanderingRadius>2</WanderingRadius></Encounter>"
    "</QuestLocationType></QuestLocationTypes>";
} // namespace

TEST_F(QuestLocationTypeTest, ReadsItsTagsAndChildrenFromXml)
{
    // Must run before ReadXml, since the list is empty only until then.
    EXPECT_EQ(GetRandomQuestLocationType(), nullptr) << "an empty list draws nothing";
    ReadXml(SHRINE_XML);
    SmartPtr<CQuestLocationType> type = Find("QuestSite_Shrine");
    ASSERT_NE(type.Get(), nullptr);
    EXPECT_EQ(Find("questsite_shrine").Get(), nullptr) << "names compare exactly";
    ASSERT_EQ(type->GetNameCount(), 3);
    EXPECT_STREQ(type->GetName(2), "Old Shrine");
    EXPECT_EQ(type->GetShowName(), 1) << "the tag alone sets it";
    EXPECT_EQ(type->GetIconSize(), 72);
    EXPECT_EQ(type->IsDestructable(), 0);
    EXPECT_STREQ(type->GetMedallionImage(1), "second.png") << "a second medallion list replaces the first";
    ASSERT_EQ(type->GetEncounterCount(), 1);
    EXPECT_EQ(type->GetEncounters()[0]->GetWanderingRadius(), 2);
    EXPECT_EQ(GetQuestLocationTypeIndex(type.Get()), 0);

    CQuestLocationType loaded;
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(*type, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_STREQ(loaded.GetName(1), "Grey Shrine");
    EXPECT_EQ(loaded.GetEncounterCount(), 1);
    EXPECT_STREQ(loaded.GetMedallionImage(1), "second.png");
    EXPECT_EQ(loaded.GetTileDesign(), "QuestSite_Shrine");
    SmartPtr<CQuestLocationType> drawn;
    // The list holds a single type, so the draw has one possible result and needs no fixed seed.
    drawn.Attach(GetRandomQuestLocationType());
    EXPECT_EQ(drawn.Get(), type.Get());
}

TEST_F(QuestLocationTypeTest, ImageKeepsEveryFieldAndReadsOldImages)
{
    ReadXml(SHRINE_XML);
    SmartPtr<CQuestLocationType> type = Find("QuestSite_Shrine");
    ASSERT_NE(type.Get(), nullptr);
    ASSERT_EQ(type->GetPreferredTerrainNames().size(), 1u);

    const std::vector<uint8_t> bytes = SaveToBytes(*type, TEST_ARCHIVE_VERSION);
    CQuestLocationType loaded;
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    // Comparing whole images also covers stored fields that have no check of their own here.
    EXPECT_EQ(SaveToBytes(loaded, TEST_ARCHIVE_VERSION), bytes) << "load then save gives the same bytes";

    // Images before the placement block was stored hold only the base record.
    const std::vector<uint8_t> old = SaveToBytes(*type, 40);
    CQuestLocationType fromOld;
    ASSERT_EQ(LoadFromBytes(fromOld, old), 1);
    // The source has one terrain name, so an empty list here shows that version 40 leaves it out
    // and that the loader accepts its absence.
    EXPECT_TRUE(fromOld.GetPreferredTerrainNames().empty());
    EXPECT_STREQ(fromOld.GetName(2), "Old Shrine");
    EXPECT_STREQ(fromOld.GetMedallionImage(1), "second.png");
    EXPECT_EQ(fromOld.GetEncounterCount(), 1);
    EXPECT_EQ(SaveToBytes(fromOld, 40), old);
}

TEST_F(QuestLocationTypeTest, ACutImageBlockIsDroppedWithAnError)
{
    ReadXml(SHRINE_XML);
    CSaveArchive writer("types", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(SaveQuestLocationTypes(writer), 1);
    const uint8_t* data = nullptr;
    size_t length = 0;
    ASSERT_EQ(writer.GetBuffer(&data, &length), 1);
    // The buffer starts with the archive's own header: cut only the block.
    const std::vector<uint8_t> whole(data + 8, data + length);
    // The cuts are 4 bytes, half the block, and one byte short, the smallest cut there is.
    for (size_t keep : {size_t(4), whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(keep);
        // A new log for each pass keeps an error from an earlier cut from satisfying the count.
        CTestLog log;
        std::unique_ptr<CSaveArchive> reader = MakeReadableStream(
            [&](CSaveArchive& archive) { archive.Write(whole.data(), keep); }, TEST_ARCHIVE_VERSION);
        EXPECT_EQ(LoadQuestLocationTypes(*reader), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u) << log.Read();
        // The shrine read from XML stays listed through all three failed loads, so the count is
        // neither 0 nor growing.
        EXPECT_EQ(GetQuestLocationTypeCount(), 1) << "only the block's own types are dropped";
    }
}
