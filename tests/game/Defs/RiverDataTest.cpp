/*
 * Checks that a river's tile set fills its tile lists by tag, picks from them by a running number
 * and survives a save and load. The first test fills one set by hand through SetField; the second
 * reads sets from XML through the fixture and finds them by name.
 */
#include "game/Defs/RiverData.h"

#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

TEST(RiverData, PicksTilesByRunningNumberAndCarriesTheLists)
{
    CRiverData rivers;
    for (const char* design : {"Straight_A", "Straight_B", "Straight_C"}) {
        EXPECT_EQ(rivers.SetField("straighttile", design), 1);
    }
    rivers.SetField("CliffEndTile", "Falls");
    rivers.SetField("BeachEndTile", "Mouth");
    EXPECT_EQ(rivers.SetField("Waterfall", "x"), 0);

    struct SCase
    {
        uint32_t n;
        const char* straight;
    };
    // The number wraps by the length of the list. With three designs 7 gives index 1, and
    // UINT32_MAX, a multiple of 3, gives index 0.
    const SCase cases[] = {{0, "Straight_A"}, {7, "Straight_B"}, {UINT32_MAX, "Straight_A"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_STREQ(rivers.GetStraightTile(c.n), c.straight);
        EXPECT_STREQ(rivers.GetCliffEndTile(c.n), "Falls");
        EXPECT_EQ(rivers.GetLeftTurnTile(c.n), nullptr);
    }

    // The name is forced: a later "InternalName" replaces the first.
    rivers.SetInternalName("First", 0);
    EXPECT_EQ(rivers.SetField("InternalName", "Second"), 1);
    EXPECT_STREQ(rivers.GetInternalName(), "Second");
    // A tile set has nothing to resolve and says so with 0.
    EXPECT_EQ(rivers.OnEndLoadData(), 0);

    CRiverData loaded;
    // Loading must replace the list, not add to it. Were "Dropped" kept in front, index 3 of four
    // tiles would be "Straight_C" instead of "Straight_A".
    loaded.AddStraightTile("Dropped");
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(rivers, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_STREQ(loaded.GetStraightTile(3), "Straight_A");
    EXPECT_STREQ(loaded.GetCliffEndTile(0), "Falls");
}

class RiverDataList : public CDefinitionsTest
{
};

TEST_F(RiverDataList, EveryElementMakesASetFoundByNameInAnyCase)
{
    ReadXml("<Defs><RiverData InternalName='RiverData'><SourceTile>Spring</SourceTile></RiverData>"
            "<RiverData InternalName='RiverData'><SourceTile>Pond</SourceTile></RiverData></Defs>");
    // Two elements of the same name stay two sets, and the look-up answers with the first,
    // "Spring".
    EXPECT_EQ(CountOf(CRiverData::TAG), 2u);
    SmartPtr<CRiverData> found;
    found.Attach(FindRiverData("RIVERDATA"));
    ASSERT_NE(found.Get(), nullptr);
    EXPECT_STREQ(found->GetSourceTile(0), "Spring");
    EXPECT_EQ(FindRiverData("Lake"), nullptr);
}
