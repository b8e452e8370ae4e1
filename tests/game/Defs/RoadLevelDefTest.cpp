/*
 * Checks how a road level definition limits its cycle count and how the level queries search the
 * loaded definitions. The fixture builds XML from a list of level texts, so a test states just the
 * levels it needs. Levels are unsigned, which decides how a level of -1 behaves in the queries.
 */
#include "game/Defs/RoadLevelDef.h"

#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RoadLevelDef, CyclesBelowOneAreStoredAsOneButReadAsStored)
{
    // "0" and "-3" are both raised to 1, and SetField still reports the field as taken.
    for (const char* text : {"0", "-3", "1"}) {
        SCOPED_TRACE(text);
        CRoadLevelDef road;
        EXPECT_EQ(road.SetField("cyclestoreachlevel", text), 1);
        EXPECT_EQ(road.GetCyclesToReachLevel(), 1);
    }
    CRoadLevelDef road;
    EXPECT_EQ(road.SetField("Bridge", "1"), 0);
    road.SetField("TradeMultiplier", "1.5");
    road.SetField("RoadLevel", "2");
    // No cycle count was set on this road, so the 1 read back below is the default carried through
    // the record.
    CRoadLevelDef loaded;
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(road, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(loaded.GetRoadLevel(), 2u);
    EXPECT_FLOAT_EQ(loaded.GetTradeMultiplier(), 1.5f);
    EXPECT_EQ(loaded.GetCyclesToReachLevel(), 1);
}

class RoadLevelDefList : public CDefinitionsTest
{
protected:
    // The level text also goes into the name, so "2" makes "Road_2", and giving a level twice
    // makes two definitions with the same name.
    static void ReadLevels(const std::vector<const char*>& levels)
    {
        std::string xml = "<Defs>";
        for (const char* level : levels) {
            xml += std::string("<RoadLevelDef InternalName='Road_") + level + "'><RoadLevel>" + level +
                   "</RoadLevel></RoadLevelDef>";
        }
        ReadXml(xml + "</Defs>");
    }

    // The level of the next definition, -2 for none.
    static int64_t NextLevel(uint32_t level)
    {
        SmartPtr<CRoadLevelDef> next;
        next.Attach(FindNextRoadLevelDef(level));
        // Widening to 64 bits keeps an unsigned level from ever being negative, so -2 can't be
        // mistaken for a real level.
        return next.Get() != nullptr ? int64_t(next->GetRoadLevel()) : -2;
    }
};

TEST_F(RoadLevelDefList, LevelQueriesCompareUnsigned)
{
    EXPECT_EQ(GetMaxRoadLevel(), 0u);
    ReadLevels({"1", "2", "4"});
    // Level 3 has no definition, so the search passes over the gap and answers 4.
    EXPECT_EQ(NextLevel(3), 4);
    EXPECT_EQ(NextLevel(0), 1);
    EXPECT_EQ(NextLevel(5), -2);
    EXPECT_EQ(GetMaxRoadLevel(), 4u);
    EXPECT_STREQ(GetRoadLevelDefName(2), "Road_2");
    EXPECT_EQ(GetRoadLevelDefName(3), nullptr);
    EXPECT_EQ(HasRoadLevel(4), 1);
    EXPECT_EQ(HasRoadLevel(3), 0);

    // -1 is the highest level there is, yet never the next one.
    ReadLevels({"-1"});
    EXPECT_EQ(GetMaxRoadLevel(), UINT32_MAX);
    EXPECT_EQ(NextLevel(5), -2);
    EXPECT_EQ(HasRoadLevel(UINT32_MAX), 1);
}

TEST_F(RoadLevelDefList, TheFirstOfTwoLikeLevelsAnswers)
{
    ReadLevels({"2", "2"});
    EXPECT_EQ(CountOf(CRoadLevelDef::TAG), 2u);
    std::vector<CDataDefObject*> levels = ListOf(CRoadLevelDef::TAG);
    SmartPtr<CRoadLevelDef> found;
    found.Attach(FindRoadLevelDef(2));
    // Both definitions share name and level, so comparing pointers is the way to tell which one
    // answered.
    EXPECT_EQ(found.Get(), levels[0]);
    SmartPtr<CRoadLevelDef> next;
    next.Attach(FindNextRoadLevelDef(1));
    EXPECT_EQ(next.Get(), levels[0]);
}
