/*
 * Checks the single-value constants of COrvaneDefs: the tag table, the text conversions, the
 * defaults for absent tags, and the getters that derive an answer from map size, pacing or
 * material code. Values arrive by SetField, by direct assignment or through ReadDefsXml, and are
 * then read back from the public fields and getters. Most tests own their record; those that use
 * the global one open a CGlobalDefsScope first. The city distance test also changes the shared
 * game context and has to clear it before it ends.
 */
#include "game/Defs/OrvaneDefs.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/Shell/GameContext.h"
#include "tests/game/Defs/DefsTestFactory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace
{
// Nothing is clamped, so 300 gives a component above 1, which the conversion cases rely on.
// Leaving alpha out means opaque.
SDefColor Rgb255(float red, float green, float blue, float alpha = 255.0f)
{
    return SDefColor{red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
}

// Compares each component with gtest's small float tolerance, since a colour computed along
// another path may differ in the last bits, which operator== could reject.
void ExpectColor(const SDefColor& actual, const SDefColor& expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}
}

TEST(OrvaneDefs, TagTableHoldsEveryTagOnceWithExactCase)
{
    // The count is fixed on purpose of this check: adding or removing a tag means changing it here
    // and in the index that must answer null below.
    ASSERT_EQ(COrvaneDefs::GetTagCount(), 331u);
    std::set<std::string> names;
    SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
    for (size_t index = 0; index < COrvaneDefs::GetTagCount(); ++index) {
        const char* name = COrvaneDefs::GetTagName(index);
        ASSERT_NE(name, nullptr);
        // The insertion fails on a name already in the set, which exposes a tag listed twice.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(defs->SetField(name, "1"), 1) << name;
    }
    EXPECT_EQ(COrvaneDefs::GetTagName(331), nullptr);
    // Tags of one length and the same ends share a hash; each still reaches
    // its own field.
    EXPECT_EQ(defs->SetField("DeathFlybackMinDistance", "1.5"), 1);
    // Both fields are written before either is read, so a mix-up between the two tags would show
    // as a wrong value in one of them.
    EXPECT_EQ(defs->SetField("DeathFlybackMaxDistance", "2.5"), 1);
    EXPECT_FLOAT_EQ(defs->DeathFlybackMinDistance, 1.5f);
    EXPECT_FLOAT_EQ(defs->DeathFlybackMaxDistance, 2.5f);

    // Needs a new record because the loop above has set the fields of the other one from "1", and
    // the default 15 could no longer be seen.
    SmartPtr<COrvaneDefs> untouched(new COrvaneDefs());
    // Tags count letter case. A wrong case, an unknown tag, an empty one and null are each refused
    // with 0, and the constant keeps its default.
    EXPECT_EQ(untouched->SetField("techcostmultiplier", "3"), 0);
    EXPECT_EQ(untouched->SetField("NoSuchConstant", "3"), 0);
    EXPECT_EQ(untouched->SetField("", "3"), 0);
    EXPECT_EQ(untouched->SetField(nullptr, "3"), 0);
    EXPECT_FLOAT_EQ(untouched->TechCostMultiplier, 15.0f);
}

TEST(OrvaneDefs, ReadsTheRecordFromXmlAndKeepsDefaultsForAbsentTags)
{
    CGlobalDefsScope scope;
    // The scalar after the two child definitions checks that the reader returns to the record once
    // a child is closed. Only the large map gets a city distance, so the other sizes can be
    // checked for their default.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<OrvaneDefs>\n"
        "\t<PlayerStartingMoney>250.5</PlayerStartingMoney>\n"
        "\t<TurnLimit>300</TurnLimit>\n"
        "\t<DefaultTaxRateDef>TaxRate_Low</DefaultTaxRateDef>\n"
        "\t<MinDistancesBetweenCities_LargeMap>9</MinDistancesBetweenCities_LargeMap>\n"
        "\t<DefaultWorldLightDir>0.5, -1, 0.25</DefaultWorldLightDir>\n"
        "\t<RarityDisplay>Common: 255,255,255</RarityDisplay>\n"
        "\t<EncumbranceEffect InternalName=\"Burdened\">\n"
        "\t\t<DisplayName>Burdened</DisplayName>\n"
        "\t\t<Range>0.5, 1.0</Range>\n"
        "\t\t<StatEffect>UnitStat_Moves, -0.5</StatEffect>\n"
        "\t</EncumbranceEffect>\n"
        "\t<RandomPlacementRequirementDef InternalName=\"Huts\">\n"
        "\t\t<ObjectType>GoodieHut</ObjectType>\n"
        "\t\t<ObjectsPerLandTile>0.05</ObjectsPerLandTile>\n"
        "\t</RandomPlacementRequirementDef>\n"
        "\t<HomeTerritoryDefenseScalar>0.25</HomeTerritoryDefenseScalar>\n"
        "</OrvaneDefs>\n";
    ASSERT_EQ(ReadDefsXml(xml), S_OK);
    COrvaneDefs* defs = GetGlobalDefs();
    ASSERT_NE(defs, nullptr);
    // Files the Huts requirement under its object type; the count by type below depends on this
    // call.
    ASSERT_EQ(defs->OnEndLoadData(), 1);

    EXPECT_FLOAT_EQ(defs->PlayerStartingMoney, 250.5f);
    EXPECT_EQ(defs->TurnLimit, 300);
    EXPECT_EQ(defs->DefaultTaxRateDef, "TaxRate_Low");
    // Exact comparison works here because 0.5, -1 and 0.25 have exact binary forms.
    EXPECT_EQ(defs->DefaultWorldLightDir, (SDefVector3{0.5f, -1.0f, 0.25f}));
    // The field after the child definitions still reaches the record.
    EXPECT_FLOAT_EQ(defs->HomeTerritoryDefenseScalar, 0.25f);
    ASSERT_EQ(defs->GetEncumbranceEffects().size(), 1u);
    EXPECT_EQ(defs->GetEncumbranceEffects()[0]->GetDisplayName(), "Burdened");
    ASSERT_EQ(defs->GetRandomPlacementDefCount(PLACEMENT_OBJECT_GOODIE_HUT), 1u);
    EXPECT_FLOAT_EQ(defs->GetRandomPlacementObjectsPerLandTile(PLACEMENT_OBJECT_GOODIE_HUT, 0), 0.05f);
    ASSERT_EQ(defs->GetRarityDisplays().size(), 1u);

    // Constants the file leaves out answer their defaults.
    EXPECT_FLOAT_EQ(defs->PlayerStartingPopulation, 5.0f);
    EXPECT_FLOAT_EQ(defs->TechCostExponent, 1.1f);
    EXPECT_EQ(defs->MaxPlayersInMultiplayerGame, 16);
    EXPECT_EQ(defs->StartingGameYear, 159);
    EXPECT_FLOAT_EQ(defs->WildlandsPerLandTiles, 1.0f / 1024.0f);
    EXPECT_TRUE(defs->DisableTileYieldsOnBarrenEnvironment);
    EXPECT_FLOAT_EQ(defs->DistanceFogClipZoomLevel, 0.8f);
    EXPECT_EQ(defs->MiniMapFogAlpha, 150);
    ExpectColor(defs->TacticalSpellBadTargetHighlightColor, SDefColor{0.6f, 0.0f, 0.0f, 191.0f / 255.0f});
    // With no current game the tiny map's distance is used, which the XML leaves at 6. The large
    // map's 9 shows only when that size is asked for.
    EXPECT_EQ(defs->GetMinDistanceBetweenCities(), 6);
    EXPECT_EQ(defs->GetMinDistanceBetweenCitiesForMapSize(COrvaneDefs::MAP_SIZE_MEDIUM), 6);
    EXPECT_EQ(defs->GetMinDistanceBetweenCitiesForMapSize(COrvaneDefs::MAP_SIZE_LARGE), 9);
}

// The current game's map type sets the distance between cities; without a
// current game, or with a map type of no known size, the tiny map's applies.
TEST(OrvaneDefs, TheCurrentGamesMapSizeSetsTheCityDistance)
{
    SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
    // Four different distances, so each answer shows which field it came from.
    defs->MinDistancesBetweenCities_TinyMap = 4;
    defs->MinDistancesBetweenCities_SmallMap = 5;
    defs->MinDistancesBetweenCities_MediumMap = 7;
    defs->MinDistancesBetweenCities_LargeMap = 9;
    EXPECT_EQ(defs->GetMinDistanceBetweenCities(), 4) << "no current game";

    SmartPtr<CMapType> mapType(new CMapType());
    mapType->SetKeepAlive(0);
    SmartPtr<CMapTypeStyleData> style(new CMapTypeStyleData());
    style->SetKeepAlive(0);
    SmartPtr<CMapSettings> settings(new CMapSettings());
    settings->SetMapTypeAndStyle(mapType.Get(), style.Get());
    GetShellGameContext().SetMapSettings(settings.Get());
    // Size classes 1 to 4 pick tiny, small, medium and large. 5 and -1 match none of them and get
    // the tiny map's 4.
    for (const auto& [sizeClass, distance] : {std::pair{1, 4}, {2, 5}, {3, 7}, {4, 9}, {5, 4}, {-1, 4}}) {
        // The settings refer to this same map type, so the new size takes effect without handing
        // them over again.
        mapType->SetSizeClass(sizeClass);
        EXPECT_EQ(defs->GetMinDistanceBetweenCities(), distance) << sizeClass;
    }
    // The context outlives this test. Left set, it would change the answer for tests that expect
    // no current game.
    GetShellGameContext().SetMapSettings(nullptr);
}

TEST(OrvaneDefs, ARecordWithoutDataAnswersEveryRuleDefault)
{
    SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
    // Runs one step past the known sizes at both ends, so an unknown size has to answer 6 as well.
    for (int32_t size = 0; size <= 5; ++size) {
        EXPECT_EQ(defs->GetMinDistanceBetweenCitiesForMapSize(size), 6) << size;
    }
    // -1 stands for no limit and is not multiplied by the epic pacing.
    EXPECT_EQ(defs->GetPacedTurnLimit(COrvaneDefs::PACING_EPIC), -1);
    EXPECT_FLOAT_EQ(defs->GetTurnLimitWarningPercentage(), 0.9f);
    EXPECT_FLOAT_EQ(defs->GetTechPacingMultiplier(COrvaneDefs::PACING_EPIC), 3.0f);
    EXPECT_FLOAT_EQ(defs->GetTechPacingMultiplier(COrvaneDefs::PACING_NORMAL), 1.0f);
    EXPECT_FLOAT_EQ(defs->GetTechPacingMultiplier(COrvaneDefs::PACING_FAST), 0.5f);
    // An unknown pacing gets the neutral multiplier 1, so it leaves costs unscaled.
    EXPECT_FLOAT_EQ(defs->GetTechPacingMultiplier(7), 1.0f);
    EXPECT_EQ(defs->ReservedRuleValue, 5);
    EXPECT_EQ(defs->TurnToForceNewMusic, 25);
    EXPECT_FLOAT_EQ(defs->MaterialSpecularIntensity_Pewter, 0.5f);
    EXPECT_FLOAT_EQ(defs->MaterialSpecularExponent_Pewter, 16.0f);
    EXPECT_EQ(defs->GetRandomEventFrequency("Plague"), 10000);
}

TEST(OrvaneDefs, ConvertsEachValueSyntax)
{
    struct SCase
    {
        const char* name;
        const char* tag;
        const char* text;
        // A lambda without captures converts to this plain function pointer, which lets each row
        // carry its own check of a differently typed field.
        void (*check)(const COrvaneDefs& defs);
    };
    // Whole numbers come in two kinds: TurnLimit reads leading digits and stops at "abc", while
    // UnlimitedCaravans reads a float, drops the fraction (-2.7 gives -2) and stops at the largest
    // int for 1e20. Percentages are divided by 100. Most colours keep values above 255, but a byte
    // colour keeps the low 8 bits, so 300 becomes 300 - 256 = 44. The argb form takes alpha first,
    // which is why 128 ends up last in the expected colour.
    const SCase cases[] = {
        {"int like atol", "TurnLimit", "  42abc", [](const COrvaneDefs& d) { EXPECT_EQ(d.TurnLimit, 42); }},
        {"float that does not parse", "TechCostMultiplier", "abc",
         [](const COrvaneDefs& d) { EXPECT_FLOAT_EQ(d.TechCostMultiplier, 0.0f); }},
        {"truncated number", "UnlimitedCaravans", "0.9", [](const COrvaneDefs& d) { EXPECT_EQ(d.UnlimitedCaravans, 0); }},
        {"truncated negative", "UnlimitedCaravans", "-2.7",
         [](const COrvaneDefs& d) { EXPECT_EQ(d.UnlimitedCaravans, -2); }},
        {"truncated beyond int", "UnlimitedCaravans", "1e20",
         [](const COrvaneDefs& d) { EXPECT_EQ(d.UnlimitedCaravans, 2147483647); }},
        {"bool false", "DisableTileYieldsOnBarrenEnvironment", "false",
         [](const COrvaneDefs& d) { EXPECT_FALSE(d.DisableTileYieldsOnBarrenEnvironment); }},
        {"bool no", "DisableTileYieldsOnBarrenEnvironment", "no",
         [](const COrvaneDefs& d) { EXPECT_FALSE(d.DisableTileYieldsOnBarrenEnvironment); }},
        {"bool empty", "DisableTileYieldsOnBarrenEnvironment", "",
         [](const COrvaneDefs& d) { EXPECT_FALSE(d.DisableTileYieldsOnBarrenEnvironment); }},
        {"bool True", "DisableTileYieldsOnBarrenEnvironment", "True",
         [](const COrvaneDefs& d) { EXPECT_TRUE(d.DisableTileYieldsOnBarrenEnvironment); }},
        {"bool T", "DisableTileYieldsOnBarrenEnvironment", "T",
         [](const COrvaneDefs& d) { EXPECT_TRUE(d.DisableTileYieldsOnBarrenEnvironment); }},
        {"bool 1", "DisableTileYieldsOnBarrenEnvironment", "1",
         [](const COrvaneDefs& d) { EXPECT_TRUE(d.DisableTileYieldsOnBarrenEnvironment); }},
        {"text as is", "SurrenderSovereignAbility", " Ability_Yield ",
         [](const COrvaneDefs& d) { EXPECT_EQ(d.SurrenderSovereignAbility, " Ability_Yield "); }},
        {"percentage", "DistanceFogClipZoomLevel", "80",
         [](const COrvaneDefs& d) { EXPECT_FLOAT_EQ(d.DistanceFogClipZoomLevel, 0.8f); }},
        {"vector with two parts", "DefaultWorldTerrainLightDir", "1.5 2",
         [](const COrvaneDefs& d) { EXPECT_EQ(d.DefaultWorldTerrainLightDir, (SDefVector3{1.5f, 2.0f, 0.0f})); }},
        {"rim direction", "DefaultWorldRimLightDirection1", "0,-1,0.5",
         [](const COrvaneDefs& d) { EXPECT_EQ(d.DefaultWorldRimLightDirection1, (SDefVector3{0.0f, -1.0f, 0.5f})); }},
        {"colour not clamped", "DefaultWorldLightAmbient", "300, 0, 0",
         [](const COrvaneDefs& d) { ExpectColor(d.DefaultWorldLightAmbient, Rgb255(300, 0, 0)); }},
        {"fog colour gets alpha 1", "DefaultWorldFOWFadeColor", "51,102,153",
         [](const COrvaneDefs& d) { ExpectColor(d.DefaultWorldFOWFadeColor, Rgb255(51, 102, 153)); }},
        {"byte colour cut to 8 bits", "MiniMapFrustumColor", "300, 0, 0",
         [](const COrvaneDefs& d) { ExpectColor(d.MiniMapFrustumColor, Rgb255(44, 0, 0)); }},
        {"argb colour", "TacticalAttackHighlightColor", "128, 255, 0, 0",
         [](const COrvaneDefs& d) { ExpectColor(d.TacticalAttackHighlightColor, Rgb255(255, 0, 0, 128)); }},
        {"foreign defense scalar is stored", "ForeignTerritoryDefenseScalar", "0.35",
         [](const COrvaneDefs& d) { EXPECT_FLOAT_EQ(d.ForeignTerritoryDefenseScalar, 0.35f); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so a value left by an earlier row on the same tag cannot
        // make this one pass.
        SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
        // The result 1 means the tag is known, not that the text was understood: "abc" for a float
        // is accepted too and stores 0.
        ASSERT_EQ(defs->SetField(c.tag, c.text), 1);
        c.check(*defs);
    }
}

TEST(OrvaneDefs, ALaterScalarElementWins)
{
    SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
    defs->SetField("MaxActiveQuests", "5");
    // Scalars are overwritten, whereas a repeated list tag such as RarityDisplay adds another
    // entry.
    defs->SetField("MaxActiveQuests", "7");
    EXPECT_EQ(defs->MaxActiveQuests, 7);
}

TEST(OrvaneDefs, MaterialAllSetsTheTaggedCodesOnly)
{
    SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
    // The _All tag comes first, so the value for Skin replaces the common one for code 1 only.
    defs->SetField("MaterialSpecularIntensity_All", "0.3");
    defs->SetField("MaterialSpecularIntensity_Skin", "0.7");
    defs->SetField("MaterialEnvironmentMap_All", "env.dds");
    defs->SetField("MaterialSpecularExponent_Water", "40");

    EXPECT_FLOAT_EQ(defs->GetMaterialSpecularIntensity(1), 0.7f);
    for (int32_t code = 2; code <= 15; ++code) {
        EXPECT_FLOAT_EQ(defs->GetMaterialSpecularIntensity(code), 0.3f) << code;
        EXPECT_STREQ(defs->GetMaterialEnvironmentMap(code), "env.dds") << code;
    }
    // These codes lie inside the table but _All does not reach them. Their map reads as an empty
    // string, not null, which is the answer for codes outside.
    for (int32_t code : {0, 16, 17}) {
        EXPECT_FLOAT_EQ(defs->GetMaterialSpecularIntensity(code), 0.0f) << code;
        EXPECT_STREQ(defs->GetMaterialEnvironmentMap(code), "") << code;
    }
    // Pewter has its own field and getter, so it keeps its default 0.5 despite the _All tag.
    EXPECT_FLOAT_EQ(defs->GetMaterialSpecularIntensityPewter(), 0.5f);
    // Water is code 15. Setting it alone leaves its neighbour 14 at 0.
    EXPECT_FLOAT_EQ(defs->GetMaterialSpecularExponent(15), 40.0f);
    EXPECT_FLOAT_EQ(defs->GetMaterialSpecularExponent(14), 0.0f);

    // Codes outside the table read 0 (null) and are never stored.
    defs->SetMaterialSpecularIntensity(18, 9.0f);
    defs->SetMaterialSpecularExponent(-1, 9.0f);
    EXPECT_FLOAT_EQ(defs->GetMaterialSpecularIntensity(18), 0.0f);
    EXPECT_FLOAT_EQ(defs->GetMaterialSpecularExponent(-1), 0.0f);
    EXPECT_EQ(defs->GetMaterialEnvironmentMap(18), nullptr);
    // 17 is the last code that can be stored, 18 the first that is refused.
    defs->SetMaterialSpecularIntensity(17, 0.9f);
    EXPECT_FLOAT_EQ(defs->GetMaterialSpecularIntensity(17), 0.9f);
}

TEST(OrvaneDefs, PacesTheTurnLimit)
{
    struct SCase
    {
        const char* name;
        const char* turnLimit;
        const char* epicMultiplier;
        int32_t pacing;
        int32_t expected;
    };
    // 99 * 1.5 = 148.5, which is cut to 148 and not rounded. Only the epic multiplier is set, so
    // normal pacing keeps its default 1 and returns 100, and an unknown pacing does the same. A
    // limit of -1 passes through unscaled.
    const SCase cases[] = {
        {"no limit, epic", "-1", "1.5", COrvaneDefs::PACING_EPIC, -1},
        {"no limit, fast", "-1", "1.5", COrvaneDefs::PACING_FAST, -1},
        {"epic scaled", "100", "1.5", COrvaneDefs::PACING_EPIC, 150},
        {"normal keeps default 1", "100", "1.5", COrvaneDefs::PACING_NORMAL, 100},
        {"truncated toward zero", "99", "1.5", COrvaneDefs::PACING_EPIC, 148},
        {"unknown pacing unscaled", "100", "1.5", 9, 100},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<COrvaneDefs> defs(new COrvaneDefs());
        defs->SetField("TurnLimit", c.turnLimit);
        defs->SetField("TurnLimitPacingMultiplier_Epic", c.epicMultiplier);
        EXPECT_EQ(defs->GetPacedTurnLimit(c.pacing), c.expected);
    }
}

TEST(OrvaneDefs, GlobalRecordIsReplacedAndFreedWithItsLastReference)
{
    CGlobalDefsScope scope;
    COrvaneDefs* first = CreateGlobalDefs();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetGlobalDefs(), first);
    // One reference belongs to the global slot and one to the caller, who therefore has to release
    // what CreateGlobalDefs returns.
    EXPECT_EQ(first->GetRefCount(), 2);
    first->SetField("TurnLimit", "77");

    // The caller still holds the first record, so it outlives its replacement.
    COrvaneDefs* second = CreateGlobalDefs();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetGlobalDefs(), second);
    // The new record starts from defaults and takes nothing over from the one it replaces.
    EXPECT_EQ(second->TurnLimit, -1);
    EXPECT_EQ(first->TurnLimit, 77);
    // The global slot gave up its reference when the second record was created, so this is the
    // last one and frees the record. Its fields must be read before this line.
    EXPECT_EQ(first->Release(), 0);
    // The global slot still holds the second record, so one reference remains until
    // ReleaseGlobalDefs drops it.
    EXPECT_EQ(second->Release(), 1);

    ReleaseGlobalDefs();
    EXPECT_EQ(GetGlobalDefs(), nullptr);
    // With no global record left, saving reports 0.
    EXPECT_EQ(SaveGlobalDefs(nullptr), 0);
}
