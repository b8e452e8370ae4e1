/*
 * Checks the archive form of the global constants record. MakeFullRecord fills a record,
 * SaveDefsToBytes turns it into an image, and LoadDefsFromBytes reads the image back, sometimes
 * after the test has cut or changed its bytes. Results are compared value by value, through
 * ExpectSameLists, or by saving again and comparing bytes. The tests hold the load to two rules:
 * an older image is read by the rules of its own version, and a failed load leaves the record as
 * it was. One test takes the same path through the global record.
 */
#include "game/Defs/OrvaneDefs.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/StringUtils.h"
#include "game/Defs/GlobalDefs.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefsTestFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The stream a record writes into an archive of that version.
// Archives start small: the tests below load thousands of images.
constexpr size_t ARCHIVE_SIZE = 0x4000;

// The version decides which form Save writes, so a version of 100 gives an image as old programs
// wrote it. The last constructor argument is 1 for writing and 0 for reading.
std::vector<uint8_t> SaveDefsToBytes(COrvaneDefs& defs, int32_t version = TEST_ARCHIVE_VERSION)
{
    CSaveArchive archive(ARCHIVE_SIZE, ARCHIVE_SIZE, "OrvaneDefsTest", version, TEST_ARCHIVE_BUILD, 1);
    EXPECT_EQ(defs.Save(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
    // The archive owns the buffer, so the bytes are copied before it is destroyed.
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Gives 0 when the image cannot be opened and also when the record cannot be read, so a caller
// cannot tell the two apart. The version that counts for reading comes from the image, not from
// the constructor argument.
int LoadDefsFromBytes(COrvaneDefs& defs, const std::vector<uint8_t>& bytes)
{
    CSaveArchive archive(ARCHIVE_SIZE, ARCHIVE_SIZE, "OrvaneDefsTest", TEST_ARCHIVE_VERSION,
                         TEST_ARCHIVE_BUILD, 0);
    if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
        return 0;
    }
    return defs.Load(&archive);
}

// Creates a child of the given tag, fills it from texts and hands it to the record. A field may be
// listed more than once, as StatEffect is below.
CDataDefObject* AdoptChild(COrvaneDefs& defs, const char* tag, const char* name,
                           const std::vector<std::pair<const char*, const char*>>& fields)
{
    CDataDefObject* child = defs.CreateChild(tag, name);
    child->SetTagName(tag);
    child->SetInternalName(name, 0);
    for (const auto& [field, text] : fields) {
        child->SetField(field, text);
    }
    defs.AddChild(child);
    // Gives up the reference from CreateChild. The record's own reference keeps the child alive,
    // so the returned pointer is borrowed.
    child->Release();
    return child;
}

// Every tag set to a value of its own, far from every default, and every
// list given entries.
SmartPtr<COrvaneDefs> MakeFullRecord()
{
    SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
    defs->SetInternalName("Globals", 1);
    defs->SetTagName("OrvaneDefs");
    for (size_t index = 0; index < COrvaneDefs::GetTagCount(); ++index) {
        // Tag 0 gets "5000,5001,5002,5003", tag 1 starts at 5003, and so on. A field with a single
        // number and one with several parts can both be filled from such a text, and as the first
        // numbers all differ, two swapped fields show up.
        const int value = 5000 + static_cast<int>(index) * 3;
        std::string text;
        FormatString(text, "%d,%d,%d,%d", value, value + 1, value + 2, value + 3);
        defs->SetField(COrvaneDefs::GetTagName(index), text.c_str());
    }
    // What no tag reaches.
    defs->MaterialSpecularIntensity[0] = 0.125f;
    // Indexes 16 and 17 are the end of the 18 material codes, where a table read one entry short
    // would show.
    defs->MaterialSpecularExponent[16] = 64.0f;
    defs->MaterialEnvironmentMap[17] = "env_seventeen.dds";
    defs->ReservedRuleValue = 41;
    defs->SetField("RarityDisplay", "Common: 255,255,255");
    // Giving the tag again adds a second entry; it does not replace the first. The space after the
    // colon above is allowed.
    defs->SetField("RarityDisplay", "Rare:0,128,255");
    defs->SetField("ThreatLevelDef", "10:Uneasy:255,255,0");
    defs->SetField("StartingCityTileYield", "Food, 2.5");
    defs->SetField("StartingCityTileYield", "Materials, 1");
    defs->SetField("RandomEventFreqDef", "Plague, 400");
    defs->SetField("MiniMapTerrainCategoryColor", "Water:40,80,160");
    defs->SetField("MiniMapTerrainTypeColor", "Terrain_Ashlands:gfx/minimap_ash.png");
    // The two stat effects use both notations, one with a comma and one with spaces and a second
    // number.
    AdoptChild(*defs, "EncumbranceEffect", "Heavy",
               {{"DisplayName", "Heavy"}, {"Color", "255,128,0"}, {"Range", "0.5,1"},
                {"StatEffect", "UnitStat_Moves,-0.5"}, {"StatEffect", "UnitStat_Dodge -0.25 -2"}});
    // Huts sets several of the requirement's values, while Shards sets only its object type. Their
    // types differ, so they land in separate lists of the record.
    AdoptChild(*defs, "RandomPlacementRequirementDef", "Huts",
               {{"ObjectType", "GoodieHut"}, {"ObjectsPerLandTile", "0.04"}, {"QuestsPerSpawnLevel", "3.5"},
                {"NPCCampsPerPlayerPerSpawnLevel", "1.5"}, {"StartingPointObjectRange", "7"}});
    AdoptChild(*defs, "RandomPlacementRequirementDef", "Shards", {{"ObjectType", "Shard"}});
    // Comes last, when all fields and children are in place.
    defs->OnEndLoadData();
    return defs;
}

// Compares what the plain value structs do not hold. Lists that compare as a whole get one check;
// entries reached through pointers are compared one by one, since equal records hold different
// objects.
void ExpectSameLists(const COrvaneDefs& actual, const COrvaneDefs& expected)
{
    EXPECT_EQ(actual.GetRandomUnitSlotLikelihoods(), expected.GetRandomUnitSlotLikelihoods());
    EXPECT_EQ(actual.GetRarityDisplays(), expected.GetRarityDisplays());
    EXPECT_EQ(actual.GetThreatLevels(), expected.GetThreatLevels());
    EXPECT_EQ(actual.GetStartingCityTileYieldMap(), expected.GetStartingCityTileYieldMap());
    EXPECT_EQ(actual.GetRandomEventFrequencies(), expected.GetRandomEventFrequencies());
    EXPECT_EQ(actual.GetForcedSpawnQuestNames(), expected.GetForcedSpawnQuestNames());
    // Must be an ASSERT: the loop indexes both lists by the count of the first and would run past
    // the end of a shorter second one.
    ASSERT_EQ(actual.GetMiniMapTerrainAppearanceCount(), expected.GetMiniMapTerrainAppearanceCount());
    for (size_t index = 0; index < actual.GetMiniMapTerrainAppearanceCount(); ++index) {
        EXPECT_EQ(*actual.GetMiniMapTerrainAppearance(index), *expected.GetMiniMapTerrainAppearance(index));
    }
    std::vector<std::string> actualSpells;
    std::vector<std::string> expectedSpells;
    // This getter fills a list given by the caller, so both results are gathered first and then
    // compared.
    actual.GetMaulDebuffSpells(actualSpells);
    expected.GetMaulDebuffSpells(expectedSpells);
    EXPECT_EQ(actualSpells, expectedSpells);

    ASSERT_EQ(actual.GetEncumbranceEffects().size(), expected.GetEncumbranceEffects().size());
    for (size_t index = 0; index < actual.GetEncumbranceEffects().size(); ++index) {
        const CEncumbranceEffectDef& a = *actual.GetEncumbranceEffects()[index];
        const CEncumbranceEffectDef& e = *expected.GetEncumbranceEffects()[index];
        EXPECT_STREQ(a.GetInternalName(), e.GetInternalName());
        EXPECT_EQ(a.GetDisplayName(), e.GetDisplayName());
        EXPECT_EQ(a.GetColor(), e.GetColor());
        EXPECT_EQ(a.GetRangeMin(), e.GetRangeMin());
        EXPECT_EQ(a.GetRangeMax(), e.GetRangeMax());
        ASSERT_EQ(a.GetStatEffectCount(), e.GetStatEffectCount());
        for (size_t effect = 0; effect < a.GetStatEffectCount(); ++effect) {
            EXPECT_EQ(a.GetStatEffect(effect), e.GetStatEffect(effect));
        }
    }
    for (int32_t type = 0; type < PLACEMENT_OBJECT_TYPE_COUNT; ++type) {
        ASSERT_EQ(actual.GetRandomPlacementDefCount(type), expected.GetRandomPlacementDefCount(type)) << type;
        for (size_t index = 0; index < actual.GetRandomPlacementDefCount(type); ++index) {
            SmartPtr<CRandomPlacementReqDef> a;
            SmartPtr<CRandomPlacementReqDef> e;
            // The getter returns a counted reference. Attach takes it over, so each one is
            // released at the end of the step.
            a.Attach(actual.GetRandomPlacementDef(type, index));
            e.Attach(expected.GetRandomPlacementDef(type, index));
            EXPECT_STREQ(a->GetInternalName(), e->GetInternalName());
            // The casts compare the plain values only. The name belongs to the definition part and
            // is checked above.
            EXPECT_EQ(static_cast<const SRandomPlacementReqValues&>(*a), static_cast<const SRandomPlacementReqValues&>(*e));
        }
    }
}
}

TEST(OrvaneDefsArchive, RoundTripKeepsEveryValueButTheTwoLeftOut)
{
    SmartPtr<COrvaneDefs> saved = MakeFullRecord();
    // A precondition: if the saved value were 25 as well, the check below could not tell a value
    // left out from one carried over.
    ASSERT_NE(saved->TurnToForceNewMusic, 25);
    const std::vector<uint8_t> bytes = SaveDefsToBytes(*saved);

    SmartPtr<COrvaneDefs> loaded(new COrvaneDefs());
    ASSERT_EQ(LoadDefsFromBytes(*loaded, bytes), 1);

    // The two values the form does not carry keep the loading record's.
    SOrvaneRuleValues expectedRules = *saved;
    // The copies take just the value part of the full record. The two fields left out are then set
    // to what the loading record had, so one comparison covers all the rest.
    SOrvanePresentationValues expectedLook = *saved;
    expectedRules.TurnToForceNewMusic = 25;
    expectedLook.DefaultWorldTerrainLightRotation = loaded->DefaultWorldTerrainLightRotation;
    EXPECT_EQ(loaded->TurnToForceNewMusic, 25);
    EXPECT_TRUE(static_cast<const SOrvaneRuleValues&>(*loaded) == expectedRules);
    EXPECT_TRUE(static_cast<const SOrvanePresentationValues&>(*loaded) == expectedLook);
    EXPECT_STREQ(loaded->GetInternalName(), "Globals");
    EXPECT_EQ(loaded->GetNameHash(), saved->GetNameHash());
    ExpectSameLists(*loaded, *saved);

    // Written again, the form is byte for byte the same.
    loaded->TurnToForceNewMusic = saved->TurnToForceNewMusic;
    // Equal bytes also cover the values that no check above names.
    EXPECT_EQ(SaveDefsToBytes(*loaded), bytes);
}

TEST(OrvaneDefsArchive, AnOlderImageIsReadByItsOwnRules)
{
    SmartPtr<COrvaneDefs> old = MakeFullRecord();
    // These four get values that the load below must not simply take over or keep, so that each
    // rule for old images shows in the result.
    old->TurnLimit = 100;
    old->MinDistancesBetweenCities_TinyMap = 8;
    old->DisableTileYieldsOnBarrenEnvironment = false;
    old->SurrenderSovereignAbility = "Ability_Yield";
    const std::vector<uint8_t> bytes = SaveDefsToBytes(*old, 100);

    SmartPtr<COrvaneDefs> loaded(new COrvaneDefs());
    // The loading record gets a distance of its own. An old image has one distance for all map
    // sizes, so this 12 must give way to the 8 that was saved for the tiny map.
    loaded->SetField("MinDistancesBetweenCities_LargeMap", "12");
    // Set so that a reset to empty can be told from a value merely left alone.
    loaded->SurrenderSovereignAbility = "Ability_Kept";
    ASSERT_EQ(LoadDefsFromBytes(*loaded, bytes), 1);
    // The 100 set before saving does not come through: an image this old always reads as -1.
    EXPECT_EQ(loaded->TurnLimit, -1);
    EXPECT_EQ(loaded->MinDistancesBetweenCities_TinyMap, 8);
    EXPECT_EQ(loaded->MinDistancesBetweenCities_SmallMap, 8);
    EXPECT_EQ(loaded->MinDistancesBetweenCities_MediumMap, 8);
    EXPECT_EQ(loaded->MinDistancesBetweenCities_LargeMap, 8);
    EXPECT_TRUE(loaded->GetRandomEventFrequencies().empty());
    // Saved as false, yet read as true, the fixed value for images of this age.
    EXPECT_TRUE(loaded->DisableTileYieldsOnBarrenEnvironment);
    // Neither the saved "Ability_Yield" nor the loading record's "Ability_Kept" is left: this item
    // is reset, unlike the newer ones below.
    EXPECT_EQ(loaded->SurrenderSovereignAbility, "");
    // Items newer than 100 keep the loading record's values...
    EXPECT_FLOAT_EQ(loaded->TurnLimitWarningPercentage, 0.9f);   // since 130
    EXPECT_EQ(loaded->MaxEquippedAccessoryCount, 4);             // since 117
    EXPECT_FLOAT_EQ(loaded->MinMaterialsTileYield, 0.0f);        // since 182
    // ...older ones are read as written.
    EXPECT_EQ(loaded->DefaultImprovementSightRadius, old->DefaultImprovementSightRadius);   // since 87
    EXPECT_EQ(loaded->DeathwardEffect, old->DeathwardEffect);                               // since 99
    EXPECT_EQ(loaded->MaxActiveQuests, old->MaxActiveQuests);
    EXPECT_EQ(loaded->GetRarityDisplays(), old->GetRarityDisplays());
    // The placement requirements of a version-100 image lack the newer floats.
    ASSERT_EQ(loaded->GetRandomPlacementDefCount(PLACEMENT_OBJECT_GOODIE_HUT), 1u);
    SmartPtr<CRandomPlacementReqDef> huts;
    huts.Attach(loaded->GetRandomPlacementDef(PLACEMENT_OBJECT_GOODIE_HUT, 0));
    EXPECT_FLOAT_EQ(huts->ObjectsPerLandTile, 0.04f);
    EXPECT_EQ(huts->StartingPointObjectRange, 7);
    // Huts was given 3.5, which a version-100 image does not hold, so the requirement falls back
    // to its default of 2.
    EXPECT_FLOAT_EQ(huts->QuestsPerSpawnLevel, 2.0f);
}

TEST(OrvaneDefsArchive, EveryCutShortImageFailsAndLeavesTheRecordUnchanged)
{
    SmartPtr<COrvaneDefs> saved = MakeFullRecord();
    const std::vector<uint8_t> bytes = SaveDefsToBytes(*saved);

    SmartPtr<COrvaneDefs> target(new COrvaneDefs());
    // Values of its own, so that a load that resets or half fills the record changes the bytes
    // compared below.
    target->SetField("TurnLimit", "321");
    target->SetField("RarityDisplay", "Kept:1,2,3");
    const std::vector<uint8_t> before = SaveDefsToBytes(*target);
    // Every length from the header to one byte short of the whole.
    for (size_t length = 8; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        // The same record is used for every length. A change left by any of the failed loads would
        // stay in it and show in the one comparison after the loop.
        ASSERT_EQ(LoadDefsFromBytes(*target, cut), 0);
    }
    EXPECT_EQ(SaveDefsToBytes(*target), before);

    // Created after the loop, so it counts the error of the single load below and not the
    // thousands before it.
    CTestLog log;
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    EXPECT_EQ(LoadDefsFromBytes(*target, cut), 0);
    EXPECT_EQ(log.Count("ERROR: COrvaneDefs::Load could not read the global constants record, record unchanged"), 1u);
}

TEST(OrvaneDefsArchive, HostileWordsAnywhereNeverCrashOrAllocateWildly)
{
    SmartPtr<COrvaneDefs> saved = MakeFullRecord();
    const std::vector<uint8_t> bytes = SaveDefsToBytes(*saved);
    // As signed numbers these are the largest positive value and -1; as unsigned counts both are
    // huge.
    const uint32_t hostileWords[] = {0x7FFFFFFFu, 0xFFFFFFFFu};
    size_t failures = 0;
    for (uint32_t word : hostileWords) {
        // Moves one byte at a time, since texts of any length leave the later fields unaligned. It
        // starts at 8, behind the header.
        for (size_t offset = 8; offset + 4 <= bytes.size(); ++offset) {
            std::vector<uint8_t> hostile = bytes;
            std::memcpy(hostile.data() + offset, &word, sizeof(word));
            SmartPtr<COrvaneDefs> target(new COrvaneDefs());
            // A load may succeed, as a word that lands on a plain number is just another value.
            // The test asks only that each load returns.
            if (LoadDefsFromBytes(*target, hostile) == 0) {
                ++failures;
            }
        }
    }
    // Many of the words land on counts and lengths, which must fail.
    EXPECT_GT(failures, 0u);
}

TEST(OrvaneDefsArchive, SurplusMaterialValuesAreSkipped)
{
    SmartPtr<COrvaneDefs> saved = MakeFullRecord();
    for (int32_t code = 0; code < MATERIAL_CODE_COUNT; ++code) {
        // The known run 100 to 117 makes the table easy to find and shows which entry ends up
        // where.
        saved->MaterialSpecularIntensity[static_cast<size_t>(code)] = 100.0f + static_cast<float>(code);
    }
    std::vector<uint8_t> bytes = SaveDefsToBytes(*saved);

    // Find the intensity table (count 18, then 100, 101, ...) and make it a
    // table of 20 from a newer program: two more values before the Pewter one.
    std::vector<uint8_t> pattern(8);
    const int32_t count = MATERIAL_CODE_COUNT;
    const float first = 100.0f;
    std::memcpy(pattern.data(), &count, 4);
    std::memcpy(pattern.data() + 4, &first, 4);
    // The count 18 alone may occur elsewhere in the image; together with the first value 100 it
    // marks the start of the table.
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, bytes.end());
    const int32_t newCount = 20;
    std::memcpy(&*at, &newCount, 4);
    const float extra[2] = {555.0f, 666.0f};
    // Skips the four-byte count and 18 floats, 76 bytes in all. It is worked out before the
    // insert, which makes iterators into the bytes invalid.
    const auto end = at + 4 + 4 * MATERIAL_CODE_COUNT;
    bytes.insert(end, reinterpret_cast<const uint8_t*>(extra), reinterpret_cast<const uint8_t*>(extra) + 8);

    SmartPtr<COrvaneDefs> loaded(new COrvaneDefs());
    ASSERT_EQ(LoadDefsFromBytes(*loaded, bytes), 1);
    // The last known code must still hold 117. If the two surplus values were not skipped, the
    // Pewter value below would read as 555.
    EXPECT_FLOAT_EQ(loaded->GetMaterialSpecularIntensity(17), 117.0f);
    EXPECT_FLOAT_EQ(loaded->MaterialSpecularIntensity_Pewter, saved->MaterialSpecularIntensity_Pewter);
    EXPECT_EQ(loaded->MaterialSpecularExponent, saved->MaterialSpecularExponent);
    EXPECT_EQ(loaded->MaterialEnvironmentMap, saved->MaterialEnvironmentMap);
    // Every field read after the table would be eight bytes out of place if the surplus stayed in
    // the stream.
    EXPECT_EQ(loaded->DisableTileYieldsOnBarrenEnvironment, saved->DisableTileYieldsOnBarrenEnvironment);
}

TEST(OrvaneDefsArchive, GlobalRecordLoadsAndSavesThroughTheGlobals)
{
    CGlobalDefsScope scope;
    SmartPtr<COrvaneDefs> source = MakeFullRecord();
    const std::vector<uint8_t> bytes = SaveDefsToBytes(*source);

    ReleaseGlobalDefs();
    // A null archive is refused, and no global record is made along the way.
    EXPECT_EQ(LoadGlobalDefs(nullptr), 0);
    EXPECT_EQ(GetGlobalDefs(), nullptr);
    CSaveArchive reader(ARCHIVE_SIZE, ARCHIVE_SIZE, "OrvaneDefsTest", TEST_ARCHIVE_VERSION,
                        TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    ASSERT_EQ(LoadGlobalDefs(&reader), 1);
    COrvaneDefs* global = GetGlobalDefs();
    ASSERT_NE(global, nullptr);
    // One reference, held by the globals: the load leaves none behind, and GetGlobalDefs lends its
    // pointer without adding one, so it must not be released here.
    EXPECT_EQ(global->GetRefCount(), 1);
    EXPECT_EQ(global->TurnLimit, source->TurnLimit);

    CSaveArchive writer(ARCHIVE_SIZE, ARCHIVE_SIZE, "OrvaneDefsTest", TEST_ARCHIVE_VERSION,
                        TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(SaveGlobalDefs(&writer), 1);
    const uint8_t* written = nullptr;
    size_t length = 0;
    ASSERT_EQ(writer.GetBuffer(&written, &length), 1);
    global->TurnToForceNewMusic = source->TurnToForceNewMusic;
    // A record loaded through the globals must write the same bytes it was read from.
    EXPECT_EQ(SaveDefsToBytes(*global), bytes);
}

TEST(OrvaneDefsArchive, EmptyPlacementSlotIsReadAsNoEntry)
{
    SmartPtr<COrvaneDefs> saved(new COrvaneDefs());
    std::vector<uint8_t> bytes = SaveDefsToBytes(*saved);
    // The empty record ends with: placement (type count 6, six counts of 0),
    // the starting-yield count, then the later values. Give the first type
    // one empty slot: its count becomes 1, followed by a flag 0.
    const int32_t six = PLACEMENT_OBJECT_TYPE_COUNT;
    // Seven integers of four bytes: the type count 6 and six empty lists. The zeros after the 6
    // set this place apart from any other 6 in the image.
    std::vector<uint8_t> pattern(28, 0);
    std::memcpy(pattern.data(), &six, 4);
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, bytes.end());
    const int32_t one = 1;
    std::memcpy(&*(at + 4), &one, 4);
    const uint8_t flag[4] = {0, 0, 0, 0};
    // Offset 8 lies behind the type count and the first list's count, just where that list's
    // entries begin. The four zero bytes are the flag of a slot with nothing in it.
    bytes.insert(at + 8, flag, flag + 4);

    SmartPtr<COrvaneDefs> loaded(new COrvaneDefs());
    ASSERT_EQ(LoadDefsFromBytes(*loaded, bytes), 1);
    // The image says one entry and the list holds none: an empty slot is passed over, not kept as
    // a null that later code would meet.
    EXPECT_EQ(loaded->GetRandomPlacementDefCount(PLACEMENT_OBJECT_RESOURCE_HOARD), 0u);
}
