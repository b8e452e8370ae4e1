/*
 * Checks ability types first as single objects, with their fields, records and name helpers, and
 * then as entries of the shared list that XML loading fills. The list is found by name hash, saved
 * into an image, emptied and loaded again. Functions that return a type hand over a reference,
 * which the tests put into a smart pointer with Attach. The last tests follow the defaults from
 * the list into a faction and check the sample data file.
 */
#include "game/Defs/PlayerAbilityType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Used by the tests that work on the shared list or read definitions; tests of single objects use
// plain TEST. The two groups need different suite names because GoogleTest does not allow TEST and
// TEST_F to share one.
class PlayerAbilityTypeTest : public CDefinitionsTest
{
protected:
    // Attach takes over the reference that the lookup returns. Assigning the raw pointer in a way
    // that adds another would leave the type counted once too often. An unknown name gives an
    // empty pointer.
    static SmartPtr<CPlayerAbilityType> Find(const char* name)
    {
        SmartPtr<CPlayerAbilityType> type;
        type.Attach(FindPlayerAbilityTypeByName(name));
        return type;
    }
};
} // namespace

// Unlike a modifier's tags, these are matched in any letter case.
TEST(PlayerAbilityType, FieldsByTagIgnoringCase)
{
    struct SCase
    {
        const char* tag;
        const char* text;
        int result;
    };
    // A number is read from the start of the text, so "2.5abc" gives 2.5. "Value" is not a tag of
    // this type and a null tag is refused, both with 0.
    const SCase cases[] = {
        {"displayname", "Army Size", 1}, {"DESCRIPTION", "Units an army holds", 1}, {"Icon", "Army.png", 1},
        {"DefaultValue", "2.5abc", 1},   {"usedasmultiplier", "zero", 1},           {"InternalName", "A_X", 1},
        {"Value", "3", 0},               {nullptr, "3", 0},
    };
    CPlayerAbilityType type;
    EXPECT_FLOAT_EQ(type.GetDefaultValue(), 0.0f);
    // The flag starts at 1, so the 0 expected further down really comes from the text "zero".
    EXPECT_EQ(type.GetUsedAsMultiplier(), 1);
    for (const SCase& c : cases) {
        EXPECT_EQ(type.SetField(c.tag, c.text), c.result) << (c.tag != nullptr ? c.tag : "null");
    }
    EXPECT_EQ(type.GetDisplayName(), "Army Size");
    EXPECT_EQ(type.GetDescription(), "Units an army holds");
    EXPECT_EQ(type.GetIcon(), "Army.png");
    EXPECT_FLOAT_EQ(type.GetDefaultValue(), 2.5f);
    EXPECT_EQ(type.GetUsedAsMultiplier(), 0) << "a text without a leading number reads as 0";
    EXPECT_STREQ(type.GetInternalName(), "A_X");
    // The name was set as "A_X" and is compared with the hash of "a_x": the hash ignores case, and
    // the list lookup relies on that.
    EXPECT_EQ(type.GetNameHash(), HashDefName("a_x"));
    // A single type does not write a file of its own.
    EXPECT_EQ(type.WriteXML("x.xml", 0), E_FAIL);
}

// The default of 2.75 has a fraction on purpose, as it tells the two record layouts apart.
TEST(PlayerAbilityType, RecordRoundTripsAndOldArchivesHoldAnIntegerDefault)
{
    CPlayerAbilityType type;
    type.SetField("InternalName", "A_Sight");
    type.SetField("DisplayName", "Sight");
    type.SetField("DefaultValue", "2.75");
    type.SetField("UsedAsMultiplier", "0");

    CPlayerAbilityType loaded;
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(type, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_STREQ(loaded.GetInternalName(), "A_Sight");
    EXPECT_EQ(loaded.GetDisplayName(), "Sight");
    EXPECT_FLOAT_EQ(loaded.GetDefaultValue(), 2.75f);
    EXPECT_EQ(loaded.GetUsedAsMultiplier(), 0);

    // Version 83 kept the default as an int32.
    CPlayerAbilityType old;
    ASSERT_EQ(LoadFromBytes(old, SaveToBytes(type, CPlayerAbilityType::FLOAT_DEFAULT_VERSION - 1)), 1);
    // Saved one version before floats were introduced, 2.75 is cut to 2; rounding would have given
    // 3.
    EXPECT_FLOAT_EQ(old.GetDefaultValue(), 2.0f);

    std::vector<uint8_t> bytes = SaveToBytes(type, TEST_ARCHIVE_VERSION);
    // Dropping two bytes ends the record in the middle of its last value, and the load must report
    // failure.
    bytes.resize(bytes.size() - 2);
    CPlayerAbilityType cut;
    EXPECT_EQ(LoadFromBytes(cut, bytes), 0);
}

// The builders write into a buffer of the caller and are given its size.
TEST(PlayerAbilityType, NameBuildersAndParsers)
{
    char name[64];
    MakeResourceAbilityName("Gold", name, sizeof(name));
    EXPECT_STREQ(name, "A_Gold");
    MakeAdditiveResourceAbilityName("Gold", name, sizeof(name));
    EXPECT_STREQ(name, "A_Additive_Gold");
    MakeTrophyAbilityName("Dragon", name, sizeof(name));
    EXPECT_STREQ(name, "A_Trophy_Dragon");
    MakeTrainingAbilityName("Archer", name, sizeof(name));
    EXPECT_STREQ(name, "A_Training_Archer");
    MakeStationedAbilityName("Defense", name, sizeof(name));
    EXPECT_STREQ(name, "A_Stationed_Defense");
    // A null name empties the buffer, so the text of the previous call does not stay behind.
    MakeUnitStatAbilityName(nullptr, name, sizeof(name));
    EXPECT_STREQ(name, "");
    // Four bytes leave room for three characters and the terminator, so the name is cut to "A_A"
    // instead of running past the buffer.
    char small[4];
    MakeUnitStatAbilityName("Attack", small, sizeof(small));
    EXPECT_STREQ(small, "A_A");
    // The "A_" prefix alone does not make a resource ability; the rest has to name a known
    // resource. The null second argument is accepted by both calls.
    EXPECT_FALSE(ParseResourceAbilityName(nullptr, nullptr));
    EXPECT_FALSE(ParseResourceAbilityName("A_NoSuchResource", nullptr));
}

TEST_F(PlayerAbilityTypeTest, ListFindsByNameHashInCreationOrder)
{
    // The second and third elements differ only in the case of their names. They must end in one
    // type that has the icon of the one and the display name of the other, so a repeated element
    // adds to the type and does not replace it.
    ReadXml("<PlayerAbilityTypes><PlayerAbilityType InternalName='A_MaxArmySize'><DefaultValue>4</DefaultValue>"
            "</PlayerAbilityType><PlayerAbilityType InternalName='A_Sight'><Icon>Eye.png</Icon></PlayerAbilityType>"
            "<PlayerAbilityType InternalName='a_sight'><DisplayName>Sight</DisplayName></PlayerAbilityType>"
            "</PlayerAbilityTypes>");
    ASSERT_EQ(GetPlayerAbilityTypeCount(), 2) << "names differing in case are one type";
    SmartPtr<CPlayerAbilityType> sight = Find("A_SIGHT");
    ASSERT_TRUE(sight);
    EXPECT_EQ(sight->GetIcon(), "Eye.png");
    EXPECT_EQ(sight->GetDisplayName(), "Sight");
    EXPECT_TRUE(IsPlayerAbilityTypeName("a_maxarmysize"));
    EXPECT_FALSE(IsPlayerAbilityTypeName("A_Nothing"));
    EXPECT_FALSE(IsPlayerAbilityTypeName(""));
    SmartPtr<CPlayerAbilityType> first;
    // Index 0 is the type that came first in the document. An index equal to the count or below 0
    // gives null.
    first.Attach(GetPlayerAbilityTypeByIndex(0));
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->GetInternalName(), "A_MaxArmySize");
    EXPECT_EQ(GetPlayerAbilityTypeByIndex(GetPlayerAbilityTypeCount()), nullptr);
    EXPECT_EQ(GetPlayerAbilityTypeByIndex(-1), nullptr);

    // The definition image carries the list.
    CSaveArchive out("image", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(SavePlayerAbilityTypes(&out), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    // The buffer is not freed here, and "out" stays in scope until the image has been read back.
    ASSERT_EQ(out.GetBuffer(&bytes, &length), 1);
    // Resetting puts the fields back to their defaults but keeps the types: the 4 of A_MaxArmySize
    // becomes 0 while the pointer is still good. The image was saved before that, so the 4 found
    // at the end must come from the image.
    ResetPlayerAbilityTypes();
    EXPECT_FLOAT_EQ(first->GetDefaultValue(), 0.0f);
    // The test's own references go first, since deleting the list warns about types that are still
    // held.
    first.Reset();
    sight.Reset();
    DeletePlayerAbilityTypes();
    ASSERT_EQ(GetPlayerAbilityTypeCount(), 0);
    CSaveArchive in("image", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_TRUE(in.OpenFromMemory(bytes, length, 0, 1));
    ASSERT_EQ(LoadPlayerAbilityTypes(&in), 1);
    ASSERT_EQ(GetPlayerAbilityTypeCount(), 2);
    EXPECT_FLOAT_EQ(Find("A_MaxArmySize")->GetDefaultValue(), 4.0f);
}

// Writes an image whose count promises far more records than follow.
TEST_F(PlayerAbilityTypeTest, HostileImageCountIsRefusedWhole)
{
    CSaveArchive out("image", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    // The count says 1000000, but a single complete record comes after it. Even that good record
    // must not stay in the list when loading fails.
    out.WriteInt32(1000000);
    CPlayerAbilityType type;
    type.SetField("InternalName", "A_One");
    type.Save(&out);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(out.GetBuffer(&bytes, &length), 1);
    CTestLog log;
    CSaveArchive in("image", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_TRUE(in.OpenFromMemory(bytes, length, 0, 1));
    EXPECT_EQ(LoadPlayerAbilityTypes(&in), 0);
    EXPECT_EQ(GetPlayerAbilityTypeCount(), 0);
    EXPECT_EQ(log.Count("ERROR: PlayerAbilityType: the definition block could not be read"), 1u);
}

// Deleting the list gives up only the list's own reference, so a holder elsewhere keeps a usable
// object.
TEST_F(PlayerAbilityTypeTest, DeletingReleasesATypeStillHeldAndLogsIt)
{
    SmartPtr<CPlayerAbilityType> held;
    held.Attach(FindOrCreatePlayerAbilityType("A_Held"));
    ASSERT_TRUE(held);
    CTestLog log;
    DeletePlayerAbilityTypes();
    EXPECT_EQ(GetPlayerAbilityTypeCount(), 0);
    // The number in the warning leaves out the list's reference and counts the remaining holder.
    EXPECT_EQ(log.Count("WARNING: DeletePlayerAbilityTypes: 'A_Held' is still held 1 times"), 1u);
    // Still alive for its holder, who drops it last.
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_STREQ(held->GetInternalName(), "A_Held");
}

TEST_F(PlayerAbilityTypeTest, FactionsKeepKnownValuesAndGetNonZeroDefaults)
{
    CTestLog log;
    // A_MaxArmySize has a default of 4 and is not mentioned by the faction, A_Sight has 2 but the
    // faction gives 5, A_Trading has no default, and A_Bogus has no type at all.
    ReadXml("<PlayerAbilityTypes><PlayerAbilityType InternalName='A_MaxArmySize'><DefaultValue>4</DefaultValue>"
            "</PlayerAbilityType><PlayerAbilityType InternalName='A_Sight'><DefaultValue>2</DefaultValue>"
            "</PlayerAbilityType><PlayerAbilityType InternalName='A_Trading'/></PlayerAbilityTypes>"
            "<RaceConfigs><RaceConfig InternalName='F'><DisplayName>Eff</DisplayName><A_Sight>5</A_Sight>"
            "<A_Bogus>1</A_Bogus></RaceConfig></RaceConfigs>");
    FinishLoadingAllDefinitions();
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName("F"));
    ASSERT_TRUE(faction);
    // The missing A_MaxArmySize is filled in with 4 and A_Sight keeps 5. A_Trading gets no entry
    // because its default is 0, and A_Bogus is removed.
    const std::map<std::string, float> expected{{"A_MaxArmySize", 4.0f}, {"A_Sight", 5.0f}};
    EXPECT_EQ(faction->GetAbilityValues(), expected);
    // A value the faction does not give reads as its type's default, under
    // the type's exact name only.
    EXPECT_EQ(faction->GetAbilityValue("A_MaxArmySize"), 4.0f);
    EXPECT_EQ(faction->GetAbilityValue("a_maxarmysize"), 0.0f);
    EXPECT_EQ(faction->GetAbilityValue("A_Sight"), 5.0f);
    EXPECT_EQ(faction->GetAbilityValue("A_Bogus"), 0.0f);
    // The message names the faction by its display name "Eff", not by its internal name "F".
    EXPECT_EQ(log.Count("Faction Ability A_Bogus is Unknown: Being Purged from Eff"), 1u);
}

// Guards names and defaults in the data file itself: renaming an ability there makes this test
// fail although no code has changed.
TEST_F(PlayerAbilityTypeTest, SampleDataDeclaresTheAbilitiesTheGameReads)
{
    ReadXml(ReadDataFile("PlayerAbilityTypes.xml"), "PlayerAbilityTypes.xml");
    EXPECT_GE(GetPlayerAbilityTypeCount(), 8);
    for (const char* name : {"A_MaxArmySize", "A_RoadLevel", "A_Sight", "A_Influence", "A_CityDefense", "A_Trading",
                             "A_Traits", "A_GoodieRating", "A_NPCSpawnRating", "A_QuestingRating", "A_Adventure",
                             "A_SpellRange", "A_ResourceSharing"}) {
        EXPECT_TRUE(IsPlayerAbilityTypeName(name)) << name;
    }
    EXPECT_FLOAT_EQ(Find("A_MaxArmySize")->GetDefaultValue(), 4.0f);
    EXPECT_EQ(Find("A_Gold")->GetUsedAsMultiplier(), 1);
}
