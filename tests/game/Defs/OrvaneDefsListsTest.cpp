/*
 * Feeds tag and text pairs and child definitions into COrvaneDefs records and checks the list
 * queries that answer from them, with their handling of duplicates, bad lines and indexes past the
 * end. Plain fields go in through MakeDefs, while named children go through AddChild, which
 * creates, names, fills and adopts them. Placement requirements can be queried by type only after
 * OnEndLoadData has filed them, so that call separates the two halves of their test. Definitions
 * returned by a lookup carry a reference that the test gives back with Release.
 */
#include "game/Defs/OrvaneDefs.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingSceneSink.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Takes a list of pairs rather than a map because tags may repeat and their order decides the
// outcome. SetField's result is not checked here, so lines the record ignores pass through without
// failing the test.
SmartPtr<COrvaneDefs> MakeDefs(const std::vector<std::pair<const char*, const char*>>& fields)
{
    SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
    for (const auto& [tag, text] : fields) {
        defs->SetField(tag, text);
    }
    return defs;
}

// A child made and adopted the way the reader does it.
template <class T>
T* AddChild(COrvaneDefs& defs, const char* tag, const char* name,
            const std::vector<std::pair<const char*, const char*>>& fields)
{
    // The cast is unchecked, so T has to be the class that CreateChild makes for this tag.
    T* child = static_cast<T*>(defs.CreateChild(tag, name));
    EXPECT_NE(child, nullptr);
    child->SetInternalName(name, 0);
    for (const auto& [field, text] : fields) {
        child->SetField(field, text);
    }
    EXPECT_EQ(defs.AddChild(child), 1);
    // Drops the reference that came with creation. The record took its own in AddChild, so the
    // returned pointer stays valid only while the record keeps the child.
    child->Release();
    return child;
}
}

TEST(OrvaneDefsLists, RarityDisplaysParseAndLookUp)
{
    CTestLog log;
    SmartPtr<COrvaneDefs> defs = MakeDefs({
        {"RarityDisplay", "Common: 255,255,255"},
        {"RarityDisplay", "Rare:0,128,255"},
        {"RarityDisplay", "Broken: 1, 2, 3"},        // blanks inside the colour: four tokens, ignored
        {"RarityDisplay", "Odd:notacolour"},          // kept, black
    });
    // Three of the four lines count: a colour that cannot be read still leaves an entry, but a
    // line with the wrong number of tokens does not. The blank after the colon in "Common:
    // 255,255,255" does no harm.
    ASSERT_EQ(defs->GetRarityDisplays().size(), 3u);
    EXPECT_EQ(defs->GetRarityColor("Common", false), (SDefColor{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(defs->GetRarityColor("Odd", false), (SDefColor{0.0f, 0.0f, 0.0f, 1.0f}));

    struct SCase
    {
        const char* name;
        const char* rarity;
        bool fallback;
        SDefColor color;
        const char* displayName;
        bool warns;
    };
    const SCase cases[] = {
        {"exact", "Rare", false, SDefColor{0.0f, 128.0f / 255.0f, 1.0f, 1.0f}, "Rarity_Rare", false},
        {"falls back to the first", "Epic", true, SDefColor{1.0f, 1.0f, 1.0f, 1.0f}, "Rarity_Common", false},
        {"no fallback", "Epic", false, SDefColor{0.0f, 0.0f, 0.0f, 1.0f}, "UnknownRarity", true},
        {"letter case counts", "common", false, SDefColor{0.0f, 0.0f, 0.0f, 1.0f}, "UnknownRarity", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log keeps growing across the cases, so the difference between two counts isolates
        // what this case added.
        const size_t before = log.Count("WARNING: OrvaneDefs being asked for the color of nonexistant rarity tag");
        EXPECT_EQ(defs->GetRarityColor(c.rarity, c.fallback), c.color);
        EXPECT_EQ(defs->GetRarityDisplayName(c.rarity, c.fallback), c.displayName);
        const size_t after = log.Count("WARNING: OrvaneDefs being asked for the color of nonexistant rarity tag");
        EXPECT_EQ(after - before, c.warns ? 1u : 0u);
    }
    // Only the "no fallback" case adds this line. The earlier Epic case falls back to the first
    // rarity and stays silent.
    EXPECT_EQ(log.Count("WARNING: OrvaneDefs being asked for the display name of nonexistant rarity tag Epic"), 1u);
}

TEST(OrvaneDefsLists, ThreatLevelsPickTheHighestThresholdReached)
{
    SmartPtr<COrvaneDefs> defs = MakeDefs({
        {"ThreatLevelDef", "0:Calm:0,255,0"},
        {"ThreatLevelDef", "10:Uneasy:255,255,0"},
        {"ThreatLevelDef", "10 Tense 255,128,0"},
        {"ThreatLevelDef", "50:Dire:255,0,0"},
        {"ThreatLevelDef", "70:TwoTokens"},            // ignored
    });
    // Blanks separate the parts as well as colons do, so the Tense line counts. Two levels share
    // the threshold 10 and both are kept.
    ASSERT_EQ(defs->GetThreatLevels().size(), 4u);

    struct SCase
    {
        int32_t value;
        const char* text;
    };
    // For 10 the thresholds 0, 10 and 10 are reached, and of the two equal ones the later, Tense,
    // wins. 9 reaches only 0, 49 stays below Dire's 50, and 1000 is past the last threshold and
    // keeps the last level.
    const SCase cases[] = {{10, "ThreatLevel_Tense"}, {9, "ThreatLevel_Calm"}, {1000, "ThreatLevel_Dire"},
                           {49, "ThreatLevel_Tense"}, {0, "ThreatLevel_Calm"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        std::string text = "stale";
        SDefColor color;
        defs->GetThreatLevelForValue(c.value, text, color);
        EXPECT_EQ(text, c.text);
    }

    // A value below the lowest threshold, here 3 against 5, is not left unanswered: the text is
    // emptied and the colour becomes opaque black. The preset values show that both outputs are
    // really written.
    SmartPtr<COrvaneDefs> onlyFive = MakeDefs({{"ThreatLevelDef", "5:Five:9,9,9"}});
    std::string text = "stale";
    SDefColor color{0.5f, 0.5f, 0.5f, 0.5f};
    onlyFive->GetThreatLevelForValue(3, text, color);
    EXPECT_EQ(text, "");
    EXPECT_EQ(color, (SDefColor{0.0f, 0.0f, 0.0f, 1.0f}));

    // By index: past the end is the last; an empty list writes nothing.
    defs->GetThreatLevel(99, text, color);
    EXPECT_EQ(text, "ThreatLevel_Dire");
    EXPECT_EQ(color, (SDefColor{1.0f, 0.0f, 0.0f, 1.0f}));
    SmartPtr<COrvaneDefs> empty(new COrvaneDefs());
    // The text still holds Dire from the call before, which is how the test sees that nothing was
    // written. Swapping the two calls would break the check.
    empty->GetThreatLevel(0, text, color);
    EXPECT_EQ(text, "ThreatLevel_Dire");
}

// Ranges are fractions while the query takes whole percent, so 50 is compared as 0.5. An upper
// bound of 0 means no upper limit, which lets "1.0, 0" cover 900.
TEST(OrvaneDefsLists, EncumbranceBandForAPercentageIsTheLastThatCoversIt)
{
    SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
    AddChild<CEncumbranceEffectDef>(*defs, "EncumbranceEffect", "Light", {{"Range", "0, 0.5"}});
    AddChild<CEncumbranceEffectDef>(*defs, "EncumbranceEffect", "Heavy",
                                    {{"Range", "0.5, 1.0"}, {"StatEffect", "UnitStat_Moves, -0.5, -1"}});
    AddChild<CEncumbranceEffectDef>(*defs, "EncumbranceEffect", "Crushed", {{"Range", "1.0, 0"}});

    struct SCase
    {
        int32_t percent;
        const char* band;
    };
    // 50 answers Light although Heavy is later and starts at 0.5, so a band's upper bound belongs
    // to it and its lower bound does not. The exception is 0, which still falls in the band
    // starting at 0. In the same way 100 is Heavy and 101 is Crushed.
    const SCase cases[] = {{0, "Light"}, {50, "Light"}, {51, "Heavy"}, {100, "Heavy"}, {101, "Crushed"}, {900, "Crushed"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.percent);
        CEncumbranceEffectDef* band = defs->GetEncumbranceEffectForPercentage(c.percent);
        ASSERT_NE(band, nullptr);
        EXPECT_STREQ(band->GetInternalName(), c.band);
        band->Release();
    }

    float multiplier = 9.0f;
    float flat = 9.0f;
    // 75 percent falls in Heavy, whose StatEffect gives the multiplier first and the flat amount
    // second.
    defs->GetEncumbranceValues(75, "UnitStat_Moves", multiplier, flat);
    EXPECT_FLOAT_EQ(multiplier, -0.5f);
    EXPECT_FLOAT_EQ(flat, -1.0f);
    // Light has no effect on this stat, so both outputs are reset to 0 rather than keeping the
    // values of the previous call.
    defs->GetEncumbranceValues(10, "UnitStat_Moves", multiplier, flat);
    EXPECT_FLOAT_EQ(multiplier, 0.0f);
    EXPECT_FLOAT_EQ(flat, 0.0f);
    EXPECT_EQ(defs->HasEncumbranceEffectFor("UnitStat_Moves"), 1);
    // Stat names are compared with exact case, unlike the names given to FindChild below.
    EXPECT_EQ(defs->HasEncumbranceEffectFor("unitstat_moves"), 0);

    // Overlapping bands: the later one wins.
    SmartPtr<COrvaneDefs> overlapping(new COrvaneDefs());
    AddChild<CEncumbranceEffectDef>(*overlapping, "EncumbranceEffect", "A", {{"Range", "0, 0.5"}});
    AddChild<CEncumbranceEffectDef>(*overlapping, "EncumbranceEffect", "B", {{"Range", "0.5, 0"}});
    AddChild<CEncumbranceEffectDef>(*overlapping, "EncumbranceEffect", "C", {{"Range", "0, 0"}});
    // 0.4 lies inside A, below B and inside C, which has no upper limit. C was added last, so it
    // is chosen over A.
    CEncumbranceEffectDef* band = overlapping->GetEncumbranceEffectForPercentage(40);
    ASSERT_NE(band, nullptr);
    EXPECT_STREQ(band->GetInternalName(), "C");
    band->Release();
    SmartPtr<COrvaneDefs> none(new COrvaneDefs());
    // Has to run while the record is still without bands, since the next step adds one to it.
    EXPECT_EQ(none->GetEncumbranceEffectForPercentage(40), nullptr);

    // A later file amends the band of its name only, not one sharing the
    // name's hash ("BandAAP" and "BandAB0").
    AddChild<CEncumbranceEffectDef>(*none, "EncumbranceEffect", "BandAAP", {});
    // Guards the test data: the lookup below proves that full names are compared only as long as
    // these two names share a hash.
    ASSERT_EQ(HashDefName("BandAAP"), HashDefName("BandAB0"));
    EXPECT_EQ(none->FindChild("EncumbranceEffect", "BandAB0"), nullptr);
    EXPECT_EQ(none->FindChild("EncumbranceEffect", nullptr), nullptr);
    // Letter case is ignored here, so the lower-case name finds the child and returns it with a
    // reference.
    CDataDefObject* found = none->FindChild("EncumbranceEffect", "bandaap");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetInternalName(), "BandAAP");
    found->Release();
}

TEST(OrvaneDefsLists, PlacementRequirementsAreFiledByTypeAtEndOfLoad)
{
    CTestLog log;
    SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
    AddChild<CRandomPlacementReqDef>(*defs, "RandomPlacementRequirementDef", "Lairs",
                                     {{"ObjectType", "monsterlair"}, {"ObjectsPerLandTile", "0.01"}});
    AddChild<CRandomPlacementReqDef>(*defs, "RandomPlacementRequirementDef", "NoType", {});
    AddChild<CRandomPlacementReqDef>(*defs, "RandomPlacementRequirementDef", "Camps", {{"ObjectType", "NPCCamp"}});
    EXPECT_EQ(defs->GetRandomPlacementDefCount(PLACEMENT_OBJECT_MONSTER_LAIR), 0u);   // still staged

    // Files the staged definitions under their object type. NoType has none, so it is dropped with
    // a single warning while the load still succeeds; the lower-case "monsterlair" is recognised.
    ASSERT_EQ(defs->OnEndLoadData(), 1);
    EXPECT_EQ(log.Count("WARNING: COrvaneDefs::OnEndLoadData read in a placement def with an invalid object type"), 1u);
    EXPECT_EQ(defs->GetRandomPlacementDefCount(PLACEMENT_OBJECT_MONSTER_LAIR), 1u);
    EXPECT_EQ(defs->GetRandomPlacementDefCount(PLACEMENT_OBJECT_NPC_CAMP), 1u);
    EXPECT_EQ(defs->GetRandomPlacementDefCount(6), 0u);
    EXPECT_EQ(defs->GetRandomPlacementDefCount(-1), 0u);
    // Index 0 reads the 0.01 given to Lairs. An index past the end, or a type that has no list,
    // answers the default 0.02 instead of failing.
    EXPECT_FLOAT_EQ(defs->GetRandomPlacementObjectsPerLandTile(PLACEMENT_OBJECT_MONSTER_LAIR, 0), 0.01f);
    EXPECT_FLOAT_EQ(defs->GetRandomPlacementObjectsPerLandTile(PLACEMENT_OBJECT_MONSTER_LAIR, 1), 0.02f);
    EXPECT_FLOAT_EQ(defs->GetRandomPlacementObjectsPerLandTile(7, 0), 0.02f);
    EXPECT_EQ(defs->GetRandomPlacementDef(6, 0), nullptr);
    EXPECT_EQ(defs->GetRandomPlacementDef(PLACEMENT_OBJECT_NPC_CAMP, 1), nullptr);

    CRandomPlacementReqDef* camps = defs->GetRandomPlacementDef(PLACEMENT_OBJECT_NPC_CAMP, 0);
    ASSERT_NE(camps, nullptr);
    EXPECT_STREQ(camps->GetInternalName(), "Camps");
    camps->Release();

    // FindChild also reaches definitions that have already been filed by type, again ignoring
    // letter case.
    CDataDefObject* found = defs->FindChild("RandomPlacementRequirementDef", "LAIRS");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetInternalName(), "Lairs");
    found->Release();
    // NoType was dropped at the end of loading, so its name is unknown. The search also stays
    // within the given tag: Lairs is not found among the encumbrance effects.
    EXPECT_EQ(defs->FindChild("RandomPlacementRequirementDef", "NoType"), nullptr);
    EXPECT_EQ(defs->FindChild("EncumbranceEffect", "Lairs"), nullptr);
    EXPECT_EQ(defs->CreateChild("UnitType", "X"), nullptr);
}

// The end of loading hands the graphic scale points to the scene, the
// defaults where the record gave none.
TEST(OrvaneDefsLists, EndOfLoadHandsTheScaleCurveToTheScene)
{
    // Has to be in place before OnEndLoadData, because the curve is sent during that call.
    CScopedRecordingSceneSink scene;
    SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
    defs->SetField("GFXScale_Y4", "0.25");
    ASSERT_EQ(defs->OnEndLoadData(), 1);
    // One call carries ten numbers, and only the last, 0.25, comes from the record. The other nine
    // are defaults, so a single given point does not disturb the rest.
    EXPECT_EQ(scene.m_Sink.m_Calls,
              std::vector<std::string>{"ScaleCurve 0,3,0.4,2.5,0.8,1.5,0.97,1,0.98,0.25"});
}

TEST(OrvaneDefsLists, PlainListsFillAndAnswer)
{
    CTestLog log;
    // Repeated names are treated differently from list to list: the second Head weight and the
    // second Food yield replace the first, while the first Plague frequency stands.
    SmartPtr<COrvaneDefs> defs = MakeDefs({
        {"RandomUnitSlotLiklihood_Head", "40"},
        {"RandomUnitSlotLiklihood_Boots", "10"},
        {"RandomUnitSlotLiklihood_Head", "55"},
        {"StartingCityTileYield", "Food, 2.5"},
        {"StartingCityTileYield", "Materials 1"},
        {"StartingCityTileYield", "Food,3"},
        {"StartingCityTileYield", "Gold"},
        {"RandomEventFreqDef", "Plague, 400"},
        {"RandomEventFreqDef", "Plague, 900"},
        {"RandomEventFreqDef", "Festival 250"},
        {"ForceSpawnQuest", "Quest_FirstSteps"},
        {"MaulDebuffSpell", "Spell_Dazed"},
        {"MaulDebuffSpell", "Spell_Bleeding"},
        {"MiniMapTerrainCategoryColor", "Water:40,80,160"},
        {"MiniMapTerrainTypeColor", "Terrain_Ashlands:gfx/minimap_ash.png"},
        {"MiniMapTerrainTypeColor", "Lonely"},
    });
    // Slot 0 is Head and slot 10 is Boots. Slot 5 was given no weight and reads 0.
    EXPECT_EQ(defs->GetRandomUnitSlotLikelihood(0), 55);
    EXPECT_EQ(defs->GetRandomUnitSlotLikelihood(10), 10);
    EXPECT_EQ(defs->GetRandomUnitSlotLikelihood(5), 0);

    std::map<std::string, float> yields = {{"Materials", 7.0f}};
    defs->GetStartingCityTileYields(yields);
    // Food is added once and Materials was there before. Gold has no amount, so it adds nothing
    // and the size is 2.
    EXPECT_EQ(yields.size(), 2u);
    EXPECT_FLOAT_EQ(yields["Food"], 3.0f);
    EXPECT_FLOAT_EQ(yields["Materials"], 7.0f);   // pairs already there are kept

    EXPECT_EQ(defs->GetRandomEventFrequency("Plague"), 400);
    // Event names count letter case, so "plague" is treated as unlisted and gets the default
    // 10000.
    EXPECT_EQ(defs->GetRandomEventFrequency("plague"), 10000);
    EXPECT_EQ(defs->GetRandomEventFrequency("Drought"), 10000);
    // The second Plague line still takes up index 1, which puts Festival at 2. The end of the list
    // answers null.
    EXPECT_STREQ(defs->GetRandomEventName(2), "Festival");
    EXPECT_EQ(defs->GetRandomEventName(3), nullptr);

    ASSERT_EQ(defs->GetForcedSpawnQuestNames().size(), 1u);
    std::vector<std::string> spells = {"Spell_Existing"};
    // Appends to the caller's vector in load order and leaves what it already held.
    defs->GetMaulDebuffSpells(spells);
    EXPECT_EQ(spells, (std::vector<std::string>{"Spell_Existing", "Spell_Dazed", "Spell_Bleeding"}));

    ASSERT_EQ(defs->GetMiniMapTerrainAppearanceCount(), 2u);
    const SMiniMapTerrainAppearance* water = defs->GetMiniMapTerrainAppearance(0);
    ASSERT_NE(water, nullptr);
    // Category and type lines share one list in load order. A category line fills the first name
    // and the colour bytes, a type line the second name and the image path; the remaining members
    // stay empty or 0.
    EXPECT_EQ(*water, (SMiniMapTerrainAppearance{"Water", "", 40, 80, 160, ""}));
    const SMiniMapTerrainAppearance* ash = defs->GetMiniMapTerrainAppearance(1);
    ASSERT_NE(ash, nullptr);
    EXPECT_EQ(*ash, (SMiniMapTerrainAppearance{"", "Terrain_Ashlands", 0, 0, 0, "gfx/minimap_ash.png"}));
    EXPECT_EQ(defs->GetMiniMapTerrainAppearance(2), nullptr);
    EXPECT_EQ(log.Count("WARNING: COrvaneDefs: the mini-map terrain colour 'Lonely' has no colon; it is left out"),
              1u);
}
