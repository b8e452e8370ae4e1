/*
 * Checks how info card backgrounds are read from XML, found by name or position, saved and loaded,
 * and tied to the unit types that name them. Reading a unit type leaves its link null; a later
 * pass over the definitions turns the name into a pointer to the registered background. Both
 * registries are shared state, so the order of reading, linking and deleting decides what a lookup
 * gives.
 */
#include "game/Defs/InfoCardBackground.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

class InfoCardBackgroundTest : public CDefinitionsTest
{
protected:
    // Null is the answer both for a unit type that is not found and for one without a background,
    // so an expected null alone does not tell which it was.
    static CInfoCardBackground* BackgroundOf(const char* unitType)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(unitType));
        return type.Get() != nullptr ? type->GetInfoCardBackground() : nullptr;
    }
};

TEST_F(InfoCardBackgroundTest, FieldsPositionsAndRecord)
{
    ReadXml("<Defs><InfoCardBackground InternalName='A'><Image>A.png</Image></InfoCardBackground>"
            "<InfoCardBackground InternalName='B'><Image>B.png</Image></InfoCardBackground>"
            "<InfoCardBackground InternalName='C'><Image>C.png</Image></InfoCardBackground>"
            "<InfoCardBackground InternalName='D'><IMAGE>Card_D.png</IMAGE><StretchToFit>1</StretchToFit>"
            "<Frame>gold</Frame></InfoCardBackground></Defs>");
    ASSERT_EQ(GetInfoCardBackgroundCount(), 4);
    SmartPtr<CInfoCardBackground> fourth;
    fourth.Attach(FindInfoCardBackground("D"));
    ASSERT_NE(fourth.Get(), nullptr);
    EXPECT_EQ(fourth->GetListIndex(), 3);
    // The element was written as IMAGE, so field tags match in any letter case, while the lookup
    // of "d" below shows that internal names do not.
    EXPECT_EQ(fourth->GetImage(), "Card_D.png");
    EXPECT_EQ(fourth->GetStretchToFit(), 1);
    EXPECT_EQ(fourth->SetField("Frame", "gold"), 1);
    EXPECT_EQ(FindInfoCardBackground("d"), nullptr);
    // Four entries take positions 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(GetInfoCardBackgroundByIndex(4), nullptr);

    CInfoCardBackground loaded;
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(*fourth.Get(), TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(loaded.GetImage(), "Card_D.png");
    EXPECT_EQ(loaded.GetStretchToFit(), 1);
}

TEST_F(InfoCardBackgroundTest, UnitTypesAreLinkedAfterLoadingAndUnlinkedBeforeDeletion)
{
    ReadXml("<Defs><InfoCardBackground InternalName='InfoCard_Plains'><Image>Plains.png</Image></InfoCardBackground>"
            "<UnitType InternalName='Scout'><InfoCardBackground>InfoCard_Plains</InfoCardBackground></UnitType>"
            "<UnitType InternalName='Ghost'><InfoCardBackground>InfoCard_Mist</InfoCardBackground></UnitType>"
            "</Defs>");
    EXPECT_EQ(BackgroundOf("Scout"), nullptr);
    FinishLoadingAllDefinitions();
    ASSERT_NE(BackgroundOf("Scout"), nullptr);
    EXPECT_EQ(BackgroundOf("Scout")->GetImage(), "Plains.png");
    // Ghost names a background that was not defined, which leaves its link null and does not stop
    // the pass.
    EXPECT_EQ(BackgroundOf("Ghost"), nullptr);

    // A unit type that has one keeps it.
    CInfoCardBackground* linked = BackgroundOf("Scout");
    ReadXml("<Defs><InfoCardBackground InternalName='InfoCard_Plains'><Image>Other.png</Image></InfoCardBackground></Defs>");
    LinkUnitTypeInfoCardBackgrounds();
    EXPECT_EQ(BackgroundOf("Scout"), linked);

    // Deletion has to clear the links as well, or Scout would keep a pointer to a deleted
    // background.
    DeleteAllInfoCardBackgrounds();
    EXPECT_EQ(BackgroundOf("Scout"), nullptr);
}
