/*
 * Checks that unit groupings and unit formations are read from XML, looked up, reset, and saved
 * and loaded as binary blocks. The two kinds meet in the troop count: a grouping supplies the
 * number, and FindUnitFormationForTroopCount picks a formation with it. Definitions read from XML
 * go through FinishLoadingAllDefinitions before they are checked, since positions are expected in
 * sorted order and technologies are expected to know their groupings by then. The registries are
 * shared state, so the reset, release and load calls inside a test change what its later lookups
 * see.
 */
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationList.h"
#include "game/Defs/UnitFormationPosition.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechBonus.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Defs/TechTestSupport.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class UnitGroupings : public CDefinitionsTest
{
};

// Single leaves out most fields so that defaults can be seen, and Squad sets them. SingleAgain
// repeats the troop count of 1 further down, which makes "first match wins" testable. The order of
// Squad's prerequisites matters, because tests reach them by index.
const char* const GROUPING_SAMPLE =
    "<Defs>"
    "<TechDef InternalName='Tech_Drill'><DisplayName>Drill</DisplayName><Cost>10</Cost></TechDef>"
    "<UnitGroupingType InternalName='Single'><DisplayName>Single</DisplayName><TroopCount>1</TroopCount>"
    "</UnitGroupingType>"
    "<UnitGroupingType InternalName='Squad'><DisplayName>Squad</DisplayName><IconFile>squad.png</IconFile>"
    "<Description>Four together.</Description><TroopCount>4</TroopCount><PewterStandModel>stand4.nif"
    "</PewterStandModel><WageMultiplier>2.5</WageMultiplier><BaseTurnsToTrain>3</BaseTurnsToTrain>"
    "<IsAllowedForTraining>0</IsAllowedForTraining>"
    "<Prereq><Type>Tech</Type><Attribute>Tech_Drill</Attribute></Prereq>"
    "<Prereq><Type>BuildingRequirement</Type><Target>City</Target><Attribute>Barracks</Attribute></Prereq>"
    "<Prereq><Type>Race</Type><Attribute>Human</Attribute></Prereq>"
    "</UnitGroupingType>"
    "<UnitGroupingType InternalName='SingleAgain'><TroopCount>1</TroopCount></UnitGroupingType>"
    "</Defs>";

// Formations for 1 and 4 troops (two for 4), and one without a troop count.
const char* const FORMATION_SAMPLE =
    "<Defs>"
    "<UnitFormation InternalName='Form_1'><TroopCount>1</TroopCount>"
    "<UnitFormationPosition><Position>0,0</Position><LODLevel>0</LODLevel><LeaderPosition>1</LeaderPosition>"
    "</UnitFormationPosition></UnitFormation>"
    "<UnitFormation InternalName='Form_4_Box'><TroopCount>4</TroopCount>"
    "<UnitFormationPosition InternalName='P_A'><Position>1, 1</Position><LODLevel>2</LODLevel>"
    "</UnitFormationPosition>"
    "<UnitFormationPosition InternalName='P_B'><Position>-10, 25</Position><LODLevel>0</LODLevel>"
    "<ReplacedBy>P_D</ReplacedBy><AttackingPosition>1</AttackingPosition></UnitFormationPosition>"
    "<UnitFormationPosition InternalName='P_C'><Position>3</Position><LODLevel>1</LODLevel>"
    "</UnitFormationPosition>"
    "<UnitFormationPosition InternalName='P_D'><Position></Position><LODLevel>0</LODLevel>"
    "</UnitFormationPosition>"
    "<UnitFormationPosition InternalName='P_E'><Position>\t7 \n -8 9</Position></UnitFormationPosition>"
    "</UnitFormation>"
    "<UnitFormation InternalName='Form_4_Line'><TroopCount>4</TroopCount></UnitFormation>"
    "<UnitFormation InternalName='Form_NoCount'><Note>no troop count</Note></UnitFormation>"
    "</Defs>";

// Adopts the pointer returned by the lookup; an unknown name gives an empty result.
SmartPtr<CUnitGroupingType> GroupingNamed(const char* name)
{
    SmartPtr<CUnitGroupingType> type;
    type.Attach(FindUnitGroupingType(name));
    return type;
}

SmartPtr<CUnitFormation> FormationNamed(const char* name)
{
    SmartPtr<CUnitFormation> formation;
    formation.Attach(FindUnitFormation(name));
    return formation;
}

// Copies the bytes out of the archive so that two images can be compared by value, length
// included.
std::vector<uint8_t> GroupingImageBytes(CSaveArchive& archive)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST_F(UnitGroupings, FieldsDefaultsAndLookups)
{
    ReadXml(GROUPING_SAMPLE);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    ASSERT_EQ(GetUnitGroupingTypeCount(), 3);
    // The tag has a class of its own and must not be treated as generic data.
    EXPECT_FALSE(IsGenericDataDefTag("UnitGroupingType"));

    SmartPtr<CUnitGroupingType> single = GroupingNamed("Single");
    ASSERT_TRUE(single);
    // Single names neither a wage multiplier nor a training flag, so this and the next check pin
    // the defaults: 1.0 and allowed.
    EXPECT_FLOAT_EQ(single->GetWageMultiplier(), 1.0f);
    EXPECT_EQ(single->IsAllowedForTraining(), 1);
    EXPECT_EQ(single->GetPewterStandModel(), nullptr) << "no model is null, not an empty text";

    SmartPtr<CUnitGroupingType> squad = GroupingNamed("Squad");
    ASSERT_TRUE(squad);
    EXPECT_EQ(squad->GetTroopCount(), 4);
    EXPECT_FLOAT_EQ(squad->GetWageMultiplier(), 2.5f);
    EXPECT_EQ(squad->GetBaseTurnsToTrain(), 3);
    EXPECT_EQ(squad->IsAllowedForTraining(), 0);
    EXPECT_STREQ(squad->GetPewterStandModel(), "stand4.nif");
    ASSERT_EQ(squad->GetPrereqs().size(), 3u);
    // An unknown field is refused with 0, so a caller can tell that nothing was set.
    EXPECT_EQ(squad->SetField("Bogus", "1"), 0);

    SmartPtr<CUnitGroupingType> first;
    // Single and SingleAgain both have one troop. Comparing pointers shows that the very object
    // listed first is returned, not an equal one.
    first.Attach(FindUnitGroupingTypeByTroopCount(1));
    EXPECT_EQ(first.Get(), single.Get()) << "the first of several with one troop";
    EXPECT_EQ(FindUnitGroupingTypeByTroopCount(2), nullptr);
    EXPECT_EQ(FindUnitGroupingType("squad"), nullptr) << "names compare exactly";
    EXPECT_EQ(FindUnitGroupingType(nullptr), nullptr);

    // The technology learns of the grouping once, however often the pass runs.
    SmartPtr<CTechData> drill;
    drill.Attach(FindTechData("Tech_Drill"));
    EXPECT_EQ(drill->GetTechBonusCount(), 1);
    // FinishLoadingAllDefinitions has already made the link. A second run must recognise it, or
    // the technology would list Squad twice.
    RegisterGroupingTechBonuses();
    EXPECT_EQ(drill->GetTechBonusCount(), 1);
    EXPECT_STREQ(drill->PeekTechBonus(0)->GetDisplayName(), "Squad");

    // The reset pass drops description and prerequisites, keeps the rest.
    ResetUnitGroupingTypes();
    EXPECT_EQ(squad->GetDescription(), "");
    EXPECT_TRUE(squad->GetPrereqs().empty());
    EXPECT_EQ(squad->GetTroopCount(), 4);
    EXPECT_EQ(squad->GetDisplayName(), "Squad");
}

TEST_F(UnitGroupings, PrerequisiteTestsAndToolTip)
{
    ReadXml(GROUPING_SAMPLE);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    SmartPtr<CUnitGroupingType> squad = GroupingNamed("Squad");
    SmartPtr<CUnitGroupingType> single = GroupingNamed("Single");
    CPlayer player;
    // A manager in which Tech_Drill is marked true, so that the technology prerequisite counts as
    // met when the manager is asked.
    const std::unique_ptr<CTechManager> techs = MakeTestTechManager({{"Tech_Drill", true}});

    // Without a player or a city, Squad's prerequisites count as unmet.
    EXPECT_EQ(squad->MeetsPlayerPrereqs(nullptr), 0);
    EXPECT_EQ(squad->IsUnlockedForPlayer(nullptr, techs.get()), 0);
    EXPECT_EQ(squad->MeetsCityPrereqs(nullptr), 0);
    // Single has no prerequisites, so both tests pass, and the unlock test needs no technology
    // manager.
    EXPECT_EQ(single->MeetsPlayerPrereqs(&player), 1);
    EXPECT_EQ(single->IsUnlockedForPlayer(&player, nullptr), 1);

    // A technology prerequisite alone: the full test fails without the
    // technology manager, the unlock test asks the manager.
    SmartPtr<CUnitGroupingType> drilled;
    drilled.Attach(CreateUnitGroupingType("Drilled"));
    // Prerequisites keep their order in the XML, so index 0 is the one on Tech_Drill. Taken alone,
    // it keeps the building and race prerequisites from deciding the results below.
    drilled->AddChild(squad->GetPrereqs()[0]);
    EXPECT_EQ(drilled->MeetsPlayerPrereqs(&player), 0);
    EXPECT_EQ(drilled->IsUnlockedForPlayer(&player, techs.get()), 1);
    EXPECT_EQ(drilled->IsUnlockedForPlayer(&player, nullptr), 0);

    // Labels are looked up by prerequisite kind, and a building requirement uses the [Improvement]
    // one. Race has no label in this table and adds no line to the expected tip.
    CTestTextTables tables("[TABLEALIAS PrereqToolTip]\n[Tech] Needs research:\n[Improvement] Needs building:\n");
    // Filled beforehand to show that the tip replaces the text it is given instead of adding to
    // it.
    std::string tip = "stale";
    squad->GetPrereqToolTip(tip);
    // The technology appears by its display name, Drill, and the building by its attribute text.
    // Lines are joined by a line break, with none after the last.
    EXPECT_EQ(tip, "Needs research: Drill\nNeeds building: Barracks");
    // With no prerequisites the text is emptied, so the squad's tip does not linger.
    single->GetPrereqToolTip(tip);
    EXPECT_EQ(tip, "");
}

TEST_F(UnitGroupings, FormationIsChosenByTroopCount)
{
    ReadXml(FORMATION_SAMPLE);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    ASSERT_EQ(GetUnitFormationCount(), 4);
    EXPECT_FALSE(IsGenericDataDefTag("UnitFormation"));
    struct SCase
    {
        const char* name;
        int32_t troops;
        int32_t random;
        const char* expected;   // null: none
    };
    // A troop count that is left out reads as 0, so asking for 0 troops finds Form_NoCount, while
    // -1 matches nothing.
    const SCase cases[] = {
        {"first of two in list order", 4, 0, "Form_4_Box"},
        {"the only one, picking randomly", 1, 1, "Form_1"},
        {"none for the count", 3, 0, nullptr},
        {"none for the count, picking randomly", 3, 1, nullptr},
        {"a formation without TroopCount counts 0", 0, 0, "Form_NoCount"},
        {"a negative count", -1, 1, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Several seeds are tried because the outcome must not depend on the random state here:
        // either the choice is not random or there is at most one candidate.
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            platform::CrtSrand(seed);
            SmartPtr<CUnitFormation> chosen;
            chosen.Attach(FindUnitFormationForTroopCount(c.troops, c.random));
            if (c.expected == nullptr) {
                EXPECT_EQ(chosen.Get(), nullptr);
            } else {
                ASSERT_TRUE(chosen);
                EXPECT_STREQ(chosen->GetInternalName(), c.expected);
            }
        }
    }

    // Picking randomly between two: about half each, and the same picks for
    // the same seed on every machine.
    const auto countBoxes = [] {
        // Seeding inside the function restarts the sequence on each call, which is what lets the
        // second run be compared with the first.
        platform::CrtSrand(7);
        int32_t boxes = 0;
        for (int i = 0; i < 1000; ++i) {
            SmartPtr<CUnitFormation> chosen;
            chosen.Attach(FindUnitFormationForTroopCount(4, 1));
            boxes += std::strcmp(chosen->GetInternalName(), "Form_4_Box") == 0 ? 1 : 0;
        }
        return boxes;
    };
    const int32_t boxes = countBoxes();
    // An even choice averages 500 of 1000 with a standard deviation of about 16, so the bounds lie
    // some six deviations away. They catch a choice that leans to one side, not ordinary scatter.
    EXPECT_GT(boxes, 400);
    EXPECT_LT(boxes, 600);
    EXPECT_EQ(countBoxes(), boxes);
}

TEST_F(UnitGroupings, PositionsParseAndSortStably)
{
    ReadXml(FORMATION_SAMPLE);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    SmartPtr<CUnitFormation> box = FormationNamed("Form_4_Box");
    // All five positions of the XML stay, although the formation is for 4 troops: reading does not
    // trim positions to the troop count.
    ASSERT_EQ(box->GetPositionCount(), 5);
    // Levels 2, 0, 1, 0 and one unset (-1): the unset first, the two
    // level-0 positions in their loaded order.
    const char* const order[] = {"P_E", "P_B", "P_D", "P_C", "P_A"};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(box->GetPositions()[size_t(i)]->GetInternalName(), order[i]) << i;
    }
    struct SCase
    {
        const char* name;
        float x;
        float y;
    };
    const SCase cases[] = {
        {"P_B", -10.0f, 25.0f},   // comma and space
        {"P_C", 3.0f, 0.0f},      // one number
        {"P_D", 0.0f, 0.0f},      // empty text
        {"P_E", 7.0f, -8.0f},     // white space of every kind, a third number ignored
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Positions are found by name because sorting has moved them away from their order in the
        // XML.
        for (const CUnitFormationPosition* position : box->GetPositions()) {
            if (std::strcmp(position->GetInternalName(), c.name) == 0) {
                // The outputs start at 1 so that an expected 0 proves the call wrote it.
                float x = 1.0f;
                float height = 1.0f;
                float z = 1.0f;
                // The second number of the text comes out as z, and the height is 0: "-10, 25"
                // gives x -10, height 0, z 25.
                position->GetPosition3D(x, height, z);
                EXPECT_FLOAT_EQ(x, c.x);
                EXPECT_FLOAT_EQ(height, 0.0f);
                EXPECT_FLOAT_EQ(z, c.y);
            }
        }
    }
    // Indexes follow the sorted order, so 1 is P_B and 4 is P_A, which came first in the XML.
    EXPECT_EQ(box->GetPositions()[1]->GetReplacedBy(), "P_D");
    EXPECT_EQ(box->GetPositions()[1]->IsAttackingPosition(), 1);
    EXPECT_EQ(box->GetPositions()[4]->GetLODLevel(), 2);
    // One past the last index gives null instead of reading beyond the list.
    EXPECT_EQ(box->GetPosition(5), nullptr);

    // Beyond 32 positions equal levels still keep their order.
    SmartPtr<CUnitFormation> large;
    // Many library sorts switch to insertion sort, which is stable, for short ranges. A short list
    // could therefore hide an unstable sort; 40 entries go beyond that.
    large.Attach(CreateUnitFormation("Form_Large"));
    for (int32_t i = 0; i < 40; ++i) {
        SmartPtr<CDataDefObject> position;
        // The tag is given in lower case here and in mixed case in the XML; both are accepted. The
        // index serves as the name, so the loaded order can be read back after sorting.
        position.Attach(large->CreateChild("unitformationposition", std::to_string(i).c_str()));
        ASSERT_TRUE(position);
        // Even indexes get level 1 and odd ones level 0, so the sort has to move entries while
        // keeping each group in order.
        position->SetField("LODLevel", i % 2 == 0 ? "1" : "0");
        ASSERT_EQ(large->AddChild(position.Get()), 1);
    }
    // This formation was created after the finishing pass ran, so its own end-of-load step has to
    // be called before the order is checked.
    large->OnEndLoadData();
    for (int32_t i = 0; i < 40; ++i) {
        // Level 0 comes first with the odd names 1, 3 up to 39, then level 1 with the even names
        // 0, 2 up to 38. For example, i = 19 expects 39 and i = 20 expects 0.
        const int32_t expected = i < 20 ? 2 * i + 1 : 2 * (i - 20);
        EXPECT_EQ(std::stoi(large->GetPositions()[size_t(i)]->GetInternalName()), expected) << i;
    }
    // A formation creates position children and refuses this other tag with null.
    EXPECT_EQ(large->CreateChild("Prereq", "x"), nullptr);

    // The reset pass drops positions and keeps the troop count.
    ResetUnitFormations();
    EXPECT_EQ(box->GetPositionCount(), 0);
    EXPECT_EQ(box->GetTroopCount(), 4);
}

TEST_F(UnitGroupings, ImageBlocksRoundTripToTheSameBytes)
{
    ReadXml(GROUPING_SAMPLE);
    ReadXml(FORMATION_SAMPLE);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    // Both kinds go into one stream, groupings first. It is read from front to back, so the loads
    // below must keep this order.
    const auto save = [](CSaveArchive& out) {
        SaveUnitGroupingTypes(&out);
        SaveUnitFormations(&out);
    };
    std::unique_ptr<CSaveArchive> stream = MakeReadableStream(save);
    // The registries are emptied first, so what the lookups find afterwards can only have come
    // from the stream.
    ReleaseUnitGroupingTypes();
    ReleaseUnitFormations();
    ASSERT_EQ(LoadUnitGroupingTypes(stream.get()), 1);
    ASSERT_EQ(LoadUnitFormations(stream.get()), 1);
    ASSERT_EQ(GetUnitGroupingTypeCount(), 3);
    ASSERT_EQ(GetUnitFormationCount(), 4);
    SmartPtr<CUnitGroupingType> squad = GroupingNamed("Squad");
    EXPECT_EQ(squad->GetIconFile(), "squad.png");
    EXPECT_EQ(squad->GetDescription(), "Four together.");
    ASSERT_EQ(squad->GetPrereqs().size(), 3u);
    EXPECT_EQ(squad->GetPrereqs()[1]->GetAttribute(), "Barracks");
    SmartPtr<CUnitFormation> box = FormationNamed("Form_4_Box");
    ASSERT_EQ(box->GetPositionCount(), 5);
    // Index 1 is still P_B, so the sorted order survives the round trip along with the values.
    EXPECT_FLOAT_EQ(box->GetPositions()[1]->GetY(), 25.0f);
    EXPECT_EQ(box->GetPositions()[1]->GetReplacedBy(), "P_D");
    EXPECT_EQ(FormationNamed("Form_1")->GetPositions()[0]->IsLeaderPosition(), 1);

    std::unique_ptr<CSaveArchive> again = MakeReadableStream(save);
    // The second image is written from the loaded objects. The images match only if each saved
    // value was read back and is written in the same order, which also covers fields not checked
    // above.
    EXPECT_EQ(GroupingImageBytes(*stream), GroupingImageBytes(*again));
}

TEST_F(UnitGroupings, HostileImageBlocksAreRefusedWhole)
{
    struct SCase
    {
        const char* name;
        bool formations;
        int32_t records;
        int32_t children;
        size_t padding;
        const char* error;
    };
    // The 500-record rows supply a single record, so the count alone is false. The over-the-cap
    // rows add 40 bytes per child, 300 * 40 = 12000 for the groupings, so that the count is not
    // refused merely for lack of bytes; the row with 200 has no padding and must fail for that
    // very reason.
    const SCase cases[] = {
        {"grouping count over the bytes left", false, 500, 0, 0, "ERROR: LoadUnitGroupingTypes"},
        {"prerequisite count over the cap", false, 1, 300, 300 * 40, "ERROR: LoadUnitGroupingTypes"},
        {"prerequisite count over the bytes left", false, 1, 200, 0, "ERROR: LoadUnitGroupingTypes"},
        {"formation count over the bytes left", true, 500, 0, 0, "ERROR: LoadUnitFormations"},
        {"position count over the cap", true, 1, 5000, 5000 * 40, "ERROR: LoadUnitFormations"},
        {"position count negative", true, 1, -1, 64, "ERROR: LoadUnitFormations"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSaveArchive> stream = MakeReadableStream([&c](CSaveArchive& out) {
            // The block opens with the number of records, which here may exceed the one record
            // that follows.
            out.WriteInt32(c.records);
            if (c.formations) {
                CUnitFormation formation;
                // The qualified call writes just the base part of the record. The formation's own
                // Save would also write its true child count and leave no place for the forged
                // one.
                formation.CDataDefObject::Save(&out);
                out.WriteInt32(4);
            } else {
                CUnitGroupingType grouping;
                grouping.CDataDefObject::Save(&out);
                // From here to the child count, the values stand in for the grouping's own fields
                // and have to follow the record layout exactly. If that layout changes, this must
                // change with it, or the forged count will be read as another field.
                for (int i = 0; i < 4; ++i) {
                    out.WriteCString("");
                }
                out.WriteInt32(1);
                out.WriteInt32(0);
                out.WriteFloat(1.0f);
                out.WriteInt32(1);
            }
            // The forged child count; what follows it is zero padding and not real children.
            out.WriteInt32(c.children);
            for (size_t i = 0; i < c.padding; ++i) {
                out.WriteUInt8(0);
            }
        });
        CTestLog log;
        const int loaded = c.formations ? LoadUnitFormations(stream.get()) : LoadUnitGroupingTypes(stream.get());
        EXPECT_EQ(loaded, 0);
        // A refused block must leave nothing registered, not even the record that came before the
        // bad count.
        EXPECT_EQ(c.formations ? GetUnitFormationCount() : GetUnitGroupingTypeCount(), 0);
        // The message has to name the loader that refused the block, so a failure elsewhere does
        // not pass for this one.
        EXPECT_NE(log.Read().find(c.error), std::string::npos);
    }
}

TEST_F(UnitGroupings, SampleDataGivesEveryUnitTypeItsGroupingAndAFormation)
{
    ReadXml(ReadDataFile("UnitGroupings.xml"), "UnitGroupings.xml");
    ReadXml(ReadDataFile("UnitTypes.xml"), "UnitTypes.xml");
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    ASSERT_EQ(GetUnitGroupingTypeCount(), 8);
    // Counts the types that name a grouping; the check after the loop keeps the test from passing
    // when there were none to look at.
    size_t named = 0;
    for (CDataDefObject* definition : ListOf(CUnitType::TAG)) {
        // The list holds base pointers, but it is the list for the unit type tag, so the cast fits
        // its entries.
        const std::string& name = static_cast<CUnitType*>(definition)->GetGroupingType();
        if (name.empty()) {
            continue;
        }
        SCOPED_TRACE(name);
        ++named;
        SmartPtr<CUnitGroupingType> grouping = GroupingNamed(name.c_str());
        ASSERT_TRUE(grouping);
        SmartPtr<CUnitFormation> formation;
        // Picks at random among the formations for this count, with no seed set here, so the
        // checks below have to hold for whichever is chosen.
        formation.Attach(FindUnitFormationForTroopCount(grouping->GetTroopCount(), 1));
        ASSERT_TRUE(formation);
        // Each troop needs a place: a grouping of 4 requires a formation with exactly 4 positions.
        EXPECT_EQ(formation->GetPositionCount(), grouping->GetTroopCount());
        // Comparing the first and last levels is a quick sign that the sort by level has run on
        // this data.
        EXPECT_LE(formation->GetPositions().front()->GetLODLevel(), formation->GetPositions().back()->GetLODLevel());
    }
    EXPECT_GT(named, 0u);

    // A unit whose type names no grouping takes the single troop; a squad
    // takes the first formation listed for its count.
    SmartPtr<CUnitGroupingType> single;
    // The choice rests on list order, so another one-troop grouping placed ahead of
    // Grouping_Single in the data would change the result.
    single.Attach(FindUnitGroupingTypeByTroopCount(1));
    ASSERT_TRUE(single);
    EXPECT_STREQ(single->GetInternalName(), "Grouping_Single");
    SmartPtr<CUnitGroupingType> squad = GroupingNamed("Grouping_Squad");
    ASSERT_TRUE(squad);
    EXPECT_EQ(squad->GetTroopCount(), 4);
    SmartPtr<CUnitFormation> formation;
    // With 0 the choice is not random, so the order of the formations in the data file decides
    // which one is returned.
    formation.Attach(FindUnitFormationForTroopCount(squad->GetTroopCount(), 0));
    ASSERT_TRUE(formation);
    EXPECT_STREQ(formation->GetInternalName(), "Formation_Squad_Box");
}
