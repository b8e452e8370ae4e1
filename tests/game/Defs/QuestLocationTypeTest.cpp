#include "game/Defs/QuestLocationType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class QuestLocationTypeTest : public CDefinitionsTest
{
protected:
    static SmartPtr<CQuestLocationType> Find(const char* name)
    {
        SmartPtr<CQuestLocationType> type;
        type.Attach(FindQuestLocationType(name));
        return type;
    }
};

const char* const SHRINE_XML =
    "<QuestLocationTypes><QuestLocationType InternalName='QuestSite_Shrine'>"
    "<Name>Ash Shrine</Name><Name>Grey Shrine</Name><Name>Old Shrine</Name>"
    "<Description>A shrine.</Description><ShowName>0</ShowName><IconSize>72</IconSize>"
    "<Destructable>0</Destructable><TileDesign>QuestSite_Shrine</TileDesign>"
    "<Medallions InternalName='First'><Default>first.png</Default></Medallions>"
    "<Medallions InternalName='Second'><Default>second.png</Default></Medallions>"
    "<Encounter InternalName='Wolves'><Liklihood>60</Liklihood><WanderingRadius>2</WanderingRadius></Encounter>"
    "</QuestLocationType></QuestLocationTypes>";
} // namespace

TEST_F(QuestLocationTypeTest, ReadsItsTagsAndChildrenFromXml)
{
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
    drawn.Attach(GetRandomQuestLocationType());
    EXPECT_EQ(drawn.Get(), type.Get());
}
