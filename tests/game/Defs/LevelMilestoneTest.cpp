/*
 * Checks level milestones, each a level with a set of named stat values, and the container that
 * answers what a stat is worth at a given level. A milestone keeps its stats sorted by name with
 * one value per name, whether they come from XML fields, setters or an archive. The container
 * orders milestones by level, keeps the insertion order of equal levels, and interpolates between
 * those that give the stat asked for. Defaults below the first such milestone come from the
 * registered stat types. The archive tests write records by hand to reach layouts that a normal
 * save would not produce.
 */
#include "game/Defs/LevelMilestone.h"
#include "game/Defs/LevelMilestoneContainer.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
using LevelStatList = std::vector<std::pair<std::string, float>>;

// Keeps the stored order, so comparing two results checks the sorting as well as the values.
LevelStatList StatsOf(const CLevelMilestone& milestone)
{
    LevelStatList stats;
    for (const SLevelStatValue& entry : milestone.GetStatValues()) {
        stats.emplace_back(*entry.name, entry.value);
    }
    return stats;
}

// A milestone's own record with the stats in the order given.
std::vector<uint8_t> MilestoneRecord(const LevelStatList& stats)
{
    // The layout is the name, the level, the number of stats, then a name and a float for each.
    // Writing it by hand allows unsorted and repeated names, which a saved milestone does not
    // have.
    CSaveArchive out("Milestone", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    out.WriteString("L3");
    out.WriteUInt32(3);
    out.WriteInt32(int32_t(stats.size()));
    for (const auto& stat : stats) {
        out.WriteString(stat.first);
        out.WriteFloat(stat.second);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST(LevelMilestone, StatsStaySortedByNameWithTheLastValueOfEach)
{
    const LevelStatList expected = {{"UnitStat_Attack", 7.0f}, {"UnitStat_HitPoints", 30.0f}, {"Z", 1.0f}};
    CLevelMilestone fromXml;
    fromXml.SetField("UnitStat_HitPoints", "25");
    fromXml.SetField("Z", "1");
    fromXml.SetField("UnitStat_Attack", "6");
    fromXml.SetField("UnitStat_HitPoints", "30");
    fromXml.SetField("unitstat_attack", "2");   // stat names keep their letter case
    fromXml.SetStatValue("UnitStat_Attack", 7.0f);
    LevelStatList withLower = expected;
    withLower.emplace_back("unitstat_attack", 2.0f);   // bytewise after "Z"
    EXPECT_EQ(StatsOf(fromXml), withLower);
    EXPECT_TRUE(fromXml.HasStat("Z"));
    EXPECT_FALSE(fromXml.HasStat("UnitStat_Moves"));
    EXPECT_FLOAT_EQ(fromXml.GetStatValue("UnitStat_HitPoints"), 30.0f);
    // A stat that is not there reads as 0, so only HasStat can tell it from one stored as 0.
    EXPECT_FLOAT_EQ(fromXml.GetStatValue("UnitStat_Moves"), 0.0f);

    // A stream out of order or naming a stat twice reads as the same sorted
    // set, the later value winning.
    const std::vector<uint8_t> record = MilestoneRecord(
        {{"Z", 1.0f}, {"UnitStat_HitPoints", 25.0f}, {"UnitStat_Attack", 7.0f}, {"UnitStat_HitPoints", 30.0f}});
    CSaveArchive in("Milestone", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(in.OpenFromMemory(record.data(), record.size(), 0, 1), 1);
    CLevelMilestone loaded;
    ASSERT_EQ(loaded.Load(&in), 1);
    // Four pairs came in and three remain: HitPoints was read as 25 and then replaced by 30.
    EXPECT_EQ(StatsOf(loaded), expected);
    EXPECT_EQ(loaded.GetLevel(), 3u);
    EXPECT_STREQ(loaded.GetInternalName(), "L3");

    // Written back in name order, so an image of it reads the same again.
    CSaveArchive out("Milestone", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(loaded.Save(&out), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    const std::vector<uint8_t> sorted = MilestoneRecord(expected);
    // The record written for comparison has the count 3 and the names in order, so a repeated name
    // leaves no trace in what is saved.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), sorted);
}

// "InternalName" and "Level" are taken in any letter case; any other tag,
// one letter short or long of them included, is a stat.
TEST(LevelMilestone, NameAndLevelTagsIgnoreLetterCase)
{
    struct SCase
    {
        const char* tag;
        uint32_t level;
        const char* name;
        size_t stats;
    };
    // The value is "4" in each case, so it ends up as level 4, as the name "4", or as one stat
    // under the tag. The near misses guard against matching by prefix or by length alone.
    const SCase cases[] = {
        {"Level", 4, "", 0},        {"LEVEL", 4, "", 0},         {"lEvEl", 4, "", 0},
        {"InternalName", 0, "4", 0}, {"internalNAME", 0, "4", 0}, {"Levels", 0, "", 1},
        {"Leve", 0, "", 1},         {"InternalNam", 0, "", 1},   {"Lev3l", 0, "", 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tag);
        CLevelMilestone milestone;
        EXPECT_EQ(milestone.SetField(c.tag, "4"), 1);
        EXPECT_EQ(milestone.GetLevel(), c.level);
        EXPECT_STREQ(milestone.GetInternalName(), c.name);
        EXPECT_EQ(milestone.GetStatValues().size(), c.stats);
    }
}

TEST(LevelMilestone, ContainerSortKeepsTheOrderOfEqualLevelsShortOrLong)
{
    // A sort that does not keep equal elements in order can still seem to do so on a short list,
    // so the longer one is needed to show the difference.
    for (const size_t count : {size_t(4), size_t(40)}) {
        SCOPED_TRACE(count);
        CLevelMilestoneContainer container;
        // Levels count/2 .. 1 twice over, the second of each level worth 100 more.
        for (size_t i = 0; i < count; ++i) {
            CLevelMilestone* milestone = new CLevelMilestone();
            milestone->SetKeepAlive(0);   // the container's reference alone keeps it
            // For a count of 4 the levels run 2, 1, 2, 1 and the Attack values 2, 1, 102, 101. The
            // levels come in falling order, so the sort has to move them.
            const uint32_t level = uint32_t(count / 2 - i % (count / 2));
            milestone->SetLevel(level);
            milestone->SetStatValue("Attack", float(level) + (i < count / 2 ? 0.0f : 100.0f));
            container.Add(milestone);
        }
        // Unsorted, the queries sort a copy; sorted, they use the list itself.
        EXPECT_FLOAT_EQ(container.GetStatValueAtLevel(1, "Attack"), 101.0f);
        container.Sort();
        EXPECT_FLOAT_EQ(container.GetStatValueAtLevel(1, "Attack"), 101.0f);
        EXPECT_FLOAT_EQ(container.GetStatValueAtLevel(2, "Attack"), 102.0f);
        const uint32_t top = uint32_t(count / 2);
        // Above the highest level the last milestone's value holds: for a count of 4, level 7
        // still gives 102, with no extrapolation.
        EXPECT_FLOAT_EQ(container.GetStatValueAtLevel(top + 5, "Attack"), float(top) + 100.0f);
    }
}

namespace
{
// Uses the definitions fixture because the container looks up the defaults in the registered stat
// types, which a test has to read in first.
class LevelMilestoneStats : public CDefinitionsTest
{
protected:
    // A milestone of the container's own (one reference held there).
    static void AddMilestone(CLevelMilestoneContainer& container, uint32_t level, const LevelStatList& stats)
    {
        CLevelMilestone* milestone = new CLevelMilestone();
        milestone->SetKeepAlive(0);
        milestone->SetLevel(level);
        for (const auto& stat : stats) {
            milestone->SetStatValue(stat.first.c_str(), stat.second);
        }
        container.Add(milestone);
    }
};
} // namespace

TEST_F(LevelMilestoneStats, InterpolatesBetweenMilestonesThatGiveTheStat)
{
    ReadXml("<UnitStatTypes><UnitStatType InternalName='Attack'><DefaultValue>1</DefaultValue></UnitStatType>"
            "<UnitStatType InternalName='Moves'><DefaultValue>3</DefaultValue></UnitStatType>"
            "<UnitStatType InternalName='Guard'><Hidden>1</Hidden></UnitStatType></UnitStatTypes>");
    // Added as levels 5, 3, 1, 7, 7, so the queries cannot rely on the list being in order.
    CLevelMilestoneContainer container;
    AddMilestone(container, 5, {{"Attack", 10.0f}, {"Moves", 8.0f}});
    AddMilestone(container, 3, {{"Guard", 4.0f}});   // without Attack: skipped by it
    AddMilestone(container, 1, {{"Attack", 2.0f}});
    AddMilestone(container, 7, {{"Guard", 9.0f}});
    AddMilestone(container, 7, {{"Guard", 5.0f}});   // same level, inserted later

    struct SCase
    {
        uint32_t level;
        const char* stat;
        float value;
    };
    // Attack at level 3 lies halfway between 2 at level 1 and 10 at level 5, which gives 6; the
    // level 3 milestone has no Attack and does not count as 0. Guard at level 6 is three quarters
    // of the way from 4 at level 3 to 9 at level 7: 4 + 5 * 0.75 = 7.75. Aiming at the later
    // milestone of level 7 would give 4.75.
    const SCase cases[] = {
        {0, "Attack", 1.0f},   // below the first milestone: the default
        {1, "Attack", 2.0f},  {3, "Attack", 6.0f},  {5, "Attack", 10.0f}, {7, "Attack", 10.0f},
        {4, "Moves", 3.0f},    // only level 5 gives it
        {5, "Moves", 8.0f},   {9, "Moves", 8.0f},
        {6, "Guard", 7.75f},   // towards the earlier of the two at level 7
        {7, "Guard", 5.0f},    // at and above the level the later one wins
        {8, "Guard", 5.0f},   {2, "None", 0.0f},
        // Levels are unsigned: the top one is above every milestone.
        {0xFFFFFFFFu, "Attack", 10.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.stat);
        EXPECT_FLOAT_EQ(container.GetStatValueAtLevel(c.level, c.stat), c.value);
    }
    // A null stat name is accepted and gives 0.
    EXPECT_FLOAT_EQ(container.GetStatValueAtLevel(3, nullptr), 0.0f);

    std::map<std::string, float> all;
    // Put in beforehand to show that the call replaces the contents of the map and does not merge
    // into it.
    all["Stale"] = 1.0f;
    EXPECT_EQ(container.GetStatValuesAtLevel(3, all), 3);
    // Each registered stat type gets a value, Guard included although it is hidden. Moves appears
    // with its default 3, since its first milestone is only at level 5.
    EXPECT_EQ(all, (std::map<std::string, float>{{"Attack", 6.0f}, {"Guard", 4.0f}, {"Moves", 3.0f}}));
}

TEST_F(LevelMilestoneStats, WritesItsElementsAndCopiesHaveNoName)
{
    CLevelMilestoneContainer container;
    AddMilestone(container, 2, {{"Moves", 1.5f}, {"Attack", 3.0f}});
    CLevelMilestoneContainer copy;
    copy.CopyFrom(container);
    // The copy has to write the same elements as its source, so both go through the same checks.
    for (const CLevelMilestoneContainer* source : {&container, &copy}) {
        CXMLFileCreator writer("UnitType", nullptr, nullptr, false, true);
        EXPECT_EQ(source->WriteXML(writer, writer.GetRoot()), S_OK);
        std::string text;
        ASSERT_EQ(writer.WriteToText(text), S_OK);
        EXPECT_NE(text.find("<LevelMilestone InternalName=\"\">"), std::string::npos) << text;
        EXPECT_NE(text.find("<Level>2</Level>"), std::string::npos) << text;
        // Moves was given first, yet Attack is written first, because the elements follow the
        // sorted stats. Values are written with four decimals.
        EXPECT_LT(text.find("<Attack>3.0000</Attack>"), text.find("<Moves>1.5000</Moves>")) << text;
    }
}

TEST(LevelMilestone, AbsentEntriesOfAContainerRecordAddNothing)
{
    CSaveArchive out("Container", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    // The container record starts with the number of entries, and each entry with a flag: 0 for an
    // absent milestone with nothing after it, 1 for one whose record follows.
    out.WriteInt32(2);
    out.WriteInt32(0);
    out.WriteInt32(1);
    CLevelMilestone milestone;
    milestone.SetInternalName("L4", 1);
    milestone.SetLevel(4);
    milestone.Save(&out);
    out.WriteInt32(1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    CSaveArchive in("Container", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(in.OpenFromMemory(bytes, length, 0, 1), 1);
    CLevelMilestoneContainer container;
    ASSERT_EQ(container.Load(&in), 1);
    // The stored count of 2 covers the absent entry too, so it can be higher than the number of
    // milestones loaded.
    EXPECT_EQ(container.GetCount(), 1u);
}

TEST(LevelMilestone, HostileContainerCountsAreRefused)
{
    struct SCase
    {
        const char* name;
        int32_t milestones;
        int32_t stats;
        size_t padding;
    };
    // The padding gives 4 bytes for each claimed milestone, the size of its flag, and 8 for each
    // claimed stat, of which the float takes 4. That is 8000 and 16000 bytes, so in these cases it
    // is the cap that refuses the count and not the bytes left.
    const SCase cases[] = {
        {"milestones over the bytes left", 100000, 0, 0},
        {"milestones over the cap", 2000, 0, 2000 * 4},
        {"stats over the bytes left", 1, 100000, 0},
        {"stats over the cap", 1, 2000, 2000 * 8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSaveArchive out("Container", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
        out.WriteInt32(c.milestones);
        // Marks the first entry as present, so the loader goes on to read its milestone and
        // reaches the stat count chosen by the case.
        out.WriteInt32(1);
        out.WriteCString("L1");
        out.WriteUInt32(1);
        out.WriteInt32(c.stats);
        for (size_t i = 0; i < c.padding; ++i) {
            out.WriteUInt8(0);
        }
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        out.GetBuffer(&bytes, &length);
        CSaveArchive in("Container", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(in.OpenFromMemory(bytes, length, 0, 1), 1);
        CTestLog log;
        CLevelMilestoneContainer container;
        EXPECT_EQ(container.Load(&in), 0);
        // In the stats cases the milestone count is fine and the failure comes inside the first
        // milestone, which must not stay behind half read.
        EXPECT_EQ(container.GetCount(), 0u);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
}
