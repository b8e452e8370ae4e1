#include "game/MapGen/MapGenStampPlacer.h"

#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/MapGen/MapGenStampTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using MapGenStampPlacerTest = MapGenStampTest;

// Every quota of the placer's tables at the given values.
struct SPlacerQuotas
{
    int32_t styles[CMapStamp::STYLE_COUNT] = {5, 5, 5, 5, 5, 5, 5, 5, 5};
    int32_t frequencies[CMapStamp::FREQUENCY_COUNT] = {5, 5, 5, 5, 5, 5};
};
} // namespace

TEST_F(MapGenStampPlacerTest, StampSettingsSetQuantityWildlandsAndTheMasterQuestContainer)
{
    {
        CTestLog log;
        Generator().SetDimensions(64, 64, 3, 3, 100.0f, 100.0f, 4, 4);
        Generator().ApplyStampSettings(nullptr);
        EXPECT_EQ(Generator().GetStampQuantity(), 6);
        const std::string text = log.Read();
        EXPECT_NE(text.find("WARNING: Couldn't find S_Master_Quest_Container_01 stamp to enable/disable for the "
                            "master quest victory"),
                  std::string::npos);
        EXPECT_NE(text.find("Stamp Quantity: 6"), std::string::npos);
    }

    ReadStamps({{"S_Master_Quest_Container_01", 2}});
    // A definition is kept alive at count 0, so the test owns it outright.
    CMapType mapType;
    mapType.SetField("NumWildlands", "3");
    struct SCase
    {
        const char* name;
        bool withSettings;
        int32_t option;   // -1: not set
        int32_t wildlandsFrequency;
        int32_t frequency;
        int32_t wildlands;
    };
    const SCase cases[] = {
        {"no settings count as on", false, -1, 2, 5, -1},
        {"a missing key counts as on", true, -1, 2, 5, 3},
        {"switched off", true, 0, 4, 0, 5},
        {"switched on", true, 1, 0, 5, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Generator().SetWildlandsCount(-1);
        CMapSettings settings;
        settings.SetMapType(&mapType);
        settings.SetWildlandsFrequency(c.wildlandsFrequency);
        if (c.option >= 0) {
            settings.SetVictoryOption(CMapSettings::VICTORY_MASTER_QUEST, c.option);
        }
        Generator().ApplyStampSettings(c.withSettings ? &settings : nullptr);
        EXPECT_EQ(Stamp("S_Master_Quest_Container_01")->GetFrequency(), c.frequency);
        EXPECT_EQ(GetStampCountByFrequency(5), c.frequency == 5 ? 1 : 0);
        EXPECT_EQ(Generator().GetWildlandsCount(), c.wildlands);
    }
}

TEST_F(MapGenStampPlacerTest, FrequencyAndStyleQuotasShareTheSectors)
{
    // Three stamps of each Frequency 1 .. 4 would fall short; ten each do not.
    struct SCase
    {
        const char* name;
        std::vector<int32_t> stampsPerFrequency;   // Frequencies 0 .. 5
        std::vector<int32_t> quotas;
    };
    const SCase cases[] = {
        {"enough of every Frequency", {1, 10, 10, 10, 10, 2}, {0, 1, 2, 3, 4, 2}},
        // The shortfall 1 of Frequency 1 carries 3/10 and 6/10, both 0: quota
        // 4 makes up the missing sector.
        {"no Frequency 1", {0, 0, 10, 10, 10, 0}, {0, 0, 2, 3, 5, 0}},
        // Frequency 3 short by 3 carries 5 x 3 / 10 = 1 into Frequency 4 and
        // 6 x 3 / 10 = 1 into Frequency 5; quota 4 makes up the last 2.
        {"Frequency 3 short", {0, 10, 10, 0, 10, 0}, {0, 1, 2, 0, 7, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteAllMapStamps();
        std::vector<SStampSpec> specs;
        for (int32_t f = 0; f < CMapStamp::FREQUENCY_COUNT; ++f) {
            for (int32_t i = 0; i < c.stampsPerFrequency[size_t(f)]; ++i) {
                specs.push_back({"F" + std::to_string(f) + "_" + std::to_string(i), f});
            }
        }
        ReadStamps(specs);
        int32_t quotas[CMapStamp::FREQUENCY_COUNT];
        ComputeStampFrequencyQuotas(10, quotas);
        EXPECT_EQ(std::vector<int32_t>(std::begin(quotas), std::end(quotas)), c.quotas);
    }

    // Styles: weights 1 Generic, 2 Mountains, 1 Desert of 10 sectors give 2,
    // 5, 2; one Mountains stamp only, so 4 of its 5 go to Generic as well.
    DeleteAllMapStamps();
    ReadStamps({{"Peak", 3, USAGE_TINY, {"L"}, "Mountains"}, {"Dune", 3, USAGE_TINY, {"L"}, "Desert"},
                {"Dune2", 3, USAGE_TINY, {"L"}, "Desert"}});
    SmartPtr<CMapTypeStyleData> style(new CMapTypeStyleData());
    style->SetStampStyleWeight(0, 1.0f);
    style->SetStampStyleWeight(1, 2.0f);
    style->SetStampStyleWeight(3, 1.0f);
    int32_t styles[CMapStamp::STYLE_COUNT];
    ComputeStampStyleQuotas(10, style.Get(), styles);
    EXPECT_EQ(std::vector<int32_t>(std::begin(styles), std::end(styles)),
              (std::vector<int32_t>{6, 5, 0, 2, 0, 0, 0, 0, 0}));
    // Without a style every sector is Generic.
    ComputeStampStyleQuotas(10, nullptr, styles);
    EXPECT_EQ(styles[0], 10);
    EXPECT_EQ(styles[1], 0);
}

TEST_F(MapGenStampPlacerTest, PlacerRulesDecideWhichStampsASectorTakes)
{
    // A 5 x 5 stamp is one sector: centred at 4 * sector + 4, it covers
    // tiles 4s + 2 .. 4s + 6, one tile into the next sector's footprint.
    // A nine-wide stamp is two sectors, centred at 4 * sector + 6.
    ReadStamps({{"Block", 3},
                {"Once", 1},
                {"Unique", 5},
                {"Filler", 4},
                {"Never", 0},
                {"Styleless", 3, USAGE_TINY, {"LLLLL", "LLLLL", "LLLLL", "LLLLL", "LLLLL"}, ""},
                {"Thin", 3, USAGE_TINY, {"L", "L", "L", "L", "L", "L", "L", "L", "L"}},
                {"Wide", 3, USAGE_TINY, std::vector<std::string>(5, std::string(9, 'L'))}});
    // Unturned only, so that the footprints are known (a turn shifts a
    // footprint by a tile).
    const std::vector<float> rotations = {0.0f};

    // Puts a placement of the stamp on the map at the sector, as the land
    // generation would.
    std::vector<std::unique_ptr<CMapStampPlacement>> owned;
    std::vector<CMapStampPlacement*> placed;
    std::vector<SMapGenSector> covered;
    const auto place = [&](const char* name, int32_t sx, int32_t sy) {
        std::unique_ptr<CMapStampPlacement> result;
        CStampPlacer placer(Generator(), placed, rotations, &result, sx, sy, nullptr, nullptr, 0);
        EXPECT_TRUE(Generator().PlaceStampInSector(placer, Stamp(name).Get())) << name;
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(Generator().ApplyStampPlacement(result.get(), covered), 1);
        placed.push_back(result.get());
        owned.push_back(std::move(result));
    };
    const auto fits = [&](const char* name, int32_t sx, int32_t sy, int32_t* frequencyQuotas = nullptr,
                          int32_t* styleQuotas = nullptr) {
        CStampPlacer placer(Generator(), placed, rotations, nullptr, sx, sy, styleQuotas, frequencyQuotas,
                            frequencyQuotas != nullptr ? CMapStamp::FREQUENCY_COUNT : 0);
        return Generator().PlaceStampInSector(placer, Stamp(name).Get());
    };

    // (Without quotas a style is drawn: a draw of 0 would refuse a stamp.)
    platform::CrtSrand(7);
    // With nothing placed any free sector inside the border takes a stamp;
    // a two-sector stamp at sector 4 would reach past the border.
    EXPECT_TRUE(fits("Block", 4, 4));
    EXPECT_FALSE(fits("Wide", 4, 1));
    EXPECT_FALSE(fits("Styleless", 2, 2));
    {
        // A stamp one tile wide still counts as one sector wide.
        std::unique_ptr<CMapStampPlacement> thin;
        CStampPlacer placer(Generator(), placed, rotations, &thin, 1, 1, nullptr, nullptr, 0);
        ASSERT_TRUE(Generator().PlaceStampInSector(placer, Stamp("Thin").Get()));
        EXPECT_EQ(thin->GetSectorsWide(), 1);
        EXPECT_EQ(thin->GetSectorsHigh(), 2);
        EXPECT_EQ(CGridPoint(thin->GetTargetX(), thin->GetTargetY()), CGridPoint(8, 10));
    }
    place("Block", 1, 1);
    EXPECT_EQ(Generator().GetSectorUse(1, 1), 1);
    EXPECT_EQ(Map().GetTileTerrainCategory(6, 6), 0);
    EXPECT_EQ(owned[0]->GetMinX(), 6);
    EXPECT_EQ(owned[0]->GetMaxX(), 10);

    struct SCase
    {
        const char* name;
        const char* stamp;
        int32_t sx;
        int32_t sy;
        bool fits;
    };
    const SCase cases[] = {
        {"a used sector is refused", "Once", 1, 1, false},
        {"a sector not touching the placements is refused", "Once", 3, 3, false},
        {"a neighbouring sector touches", "Once", 2, 1, true},
        {"a diagonal neighbour touches", "Once", 2, 2, true},
        {"a copy within half a sector is refused", "Block", 2, 1, false},
        {"a nine-wide stamp takes two free sectors", "Wide", 2, 1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fits(c.stamp, c.sx, c.sy), c.fits);
    }

    // Frequencies 1 and 5 go on the map once; another Frequency comes again
    // away from its first copy.
    place("Once", 2, 1);
    place("Unique", 1, 2);
    EXPECT_FALSE(fits("Once", 3, 1));
    EXPECT_FALSE(fits("Unique", 3, 1));
    place("Block", 3, 1);
    EXPECT_EQ(Stamp("Block")->GetPlacedCount(), 2);

    // Quotas: Frequency 0 never; an exhausted Frequency 4 still while the
    // total is 0; a style quota of 0 refuses the style.
    SPlacerQuotas quotas;
    EXPECT_FALSE(fits("Never", 2, 2, quotas.frequencies));
    int32_t spent[CMapStamp::FREQUENCY_COUNT] = {0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(fits("Filler", 2, 2, spent));
    EXPECT_FALSE(fits("Block", 3, 2, spent));
    int32_t otherLeft[CMapStamp::FREQUENCY_COUNT] = {0, 0, 1, 0, 0, 0};
    EXPECT_FALSE(fits("Filler", 2, 2, otherLeft));
    quotas.styles[0] = 0;
    EXPECT_FALSE(fits("Filler", 2, 2, quotas.frequencies, quotas.styles));

    // The placement spends one of its style and Frequency quota and the total.
    SPlacerQuotas spend;
    std::unique_ptr<CMapStampPlacement> result;
    CStampPlacer placer(Generator(), placed, rotations, &result, 2, 2, spend.styles, spend.frequencies,
                        CMapStamp::FREQUENCY_COUNT);
    EXPECT_EQ(placer.GetFrequencyTotal(), 30);
    ASSERT_TRUE(Generator().PlaceStampInSector(placer, Stamp("Filler").Get()));
    EXPECT_EQ(spend.styles[0], 4);
    EXPECT_EQ(spend.frequencies[4], 4);
    EXPECT_EQ(placer.GetFrequencyTotal(), 29);
    EXPECT_EQ(result->GetSectorsWide(), 1);
    EXPECT_EQ(result->GetStamp(), Stamp("Filler").Get());
}

TEST_F(MapGenStampPlacerTest, StyleChoiceFollowsQuotasOrDraws)
{
    ReadStamps({{"Mixed", 3, USAGE_TINY, {"L"}, "Generic,Mountains,Desert"}, {"Bare", 3, USAGE_TINY, {"L"}, ""}});
    std::vector<CMapStampPlacement*> placed;
    int32_t quotas[CMapStamp::STYLE_COUNT] = {1, 4, 0, 2, 0, 0, 0, 0, 0};
    CStampPlacer withQuotas(Generator(), placed, GetStampRotations(), nullptr, 1, 1, quotas, nullptr, 0);
    EXPECT_EQ(Generator().ChooseStampStyle(withQuotas, Stamp("Mixed").Get()), 1);
    EXPECT_EQ(Generator().ChooseStampStyle(withQuotas, Stamp("Bare").Get()), -1);
    int32_t none[CMapStamp::STYLE_COUNT] = {};
    CStampPlacer spent(Generator(), placed, GetStampRotations(), nullptr, 1, 1, none, nullptr, 0);
    EXPECT_EQ(Generator().ChooseStampStyle(spent, Stamp("Mixed").Get()), -1);

    // Without quotas: three draws, the largest wins.
    CStampPlacer free(Generator(), placed, GetStampRotations(), nullptr, 1, 1, nullptr, nullptr, 0);
    platform::CrtSrand(11);
    const int32_t draws[3] = {platform::CrtRand() % 100, platform::CrtRand() % 100, platform::CrtRand() % 100};
    const int32_t styles[3] = {0, 1, 3};
    int32_t expected = -1;
    int32_t best = 0;
    for (int32_t i = 0; i < 3; ++i) {
        if (draws[i] > best) {
            best = draws[i];
            expected = styles[i];
        }
    }
    platform::CrtSrand(11);
    EXPECT_EQ(Generator().ChooseStampStyle(free, Stamp("Mixed").Get()), expected);
}
