/*
 * Checks the map generator alone, without generating a map: which references it holds and for how
 * long, how its per-terrain region lists resize, and which two colours it writes into a map.
 */
#include "game/MapGen/MapGenerator.h"

#include "engine/Core/SmartPtr.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapTypeStyleData.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MapGenerator, TheRecordHoldsItsReferencesForItsLifeOnly)
{
    SmartPtr<CMapData> map(new CMapData());
    SmartPtr<CMapTypeStyleData> style(new CMapTypeStyleData());
    SmartPtr<CMapSettings> settings(new CMapSettings());
    settings->SetMapTypeStyle(style.Get());
    // A negative seed reads back as unsigned, modulo 2^32: -2 becomes 4294967294, or 0xFFFFFFFE.
    settings->SetSeed(-2);
    settings->SetKeepTerrain(1, 7);
    // Counted once the settings have the style, so that later differences come from the generator
    // alone.
    const int32_t mapCount = map->GetRefCount();
    const int32_t styleCount = style->GetRefCount();
    {
        // The inner scope destroys the generator before the final counts, which must be back at
        // their starting values.
        auto generator = std::make_unique<CMapGenerator>();
        EXPECT_FLOAT_EQ(generator->GetWaterPercentage(), -1.0f);
        EXPECT_EQ(generator->GetWildlandsCount(), -1);
        generator->SetMap(map.Get());
        generator->ReadMapTypeSettings(settings.Get());
        EXPECT_EQ(map->GetRefCount(), mapCount + 1);
        EXPECT_EQ(style->GetRefCount(), styleCount + 1);
        EXPECT_EQ(generator->GetMapStyle(), style.Get());
        EXPECT_EQ(generator->GetMapType(), nullptr);
        EXPECT_EQ(generator->GetSeed(), 0xFFFFFFFEu);
        EXPECT_EQ(generator->GetKeepTerrain(), 1);
        // Without settings nothing changes.
        generator->ReadMapTypeSettings(nullptr);
        EXPECT_EQ(generator->GetMapStyle(), style.Get());
    }
    EXPECT_EQ(map->GetRefCount(), mapCount);
    EXPECT_EQ(style->GetRefCount(), styleCount);
}

TEST(MapGenerator, RegionListsFollowTheTerrainTypeCount)
{
    CMapGenerator generator;
    generator.ResizeRegionLists(4);
    EXPECT_EQ(generator.GetRegionListCount(), 4);
    generator.ResizeRegionLists(2);
    EXPECT_EQ(generator.GetRegionListCount(), 2);
    // A negative count empties the lists, so index 1, valid while there were two, now yields an
    // empty list, as -1 does.
    generator.ResizeRegionLists(-3);
    EXPECT_EQ(generator.GetRegionListCount(), 0);
    EXPECT_TRUE(generator.GetTerrainRegions(1).empty());
    EXPECT_TRUE(generator.GetTerrainRegions(-1).empty());
}

TEST(MapGenerator, AFreshMapGetsItsTwoColours)
{
    CMapGenerator generator;
    generator.ApplyFreshMapColors();   // no map: nothing to colour
    SmartPtr<CMapData> map(new CMapData());
    generator.SetMap(map.Get());
    generator.ApplyFreshMapColors();
    const float first[4] = {0.47059f, 0.41176f, 0.34510f, 1.0f};
    const float second[4] = {0.43529f, 0.45882f, 0.48627f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        // The expected values have five decimals, so the comparison allows 1e-5 for rounding.
        EXPECT_NEAR(map->GetMapColor1()[i], first[i], 1e-5);
        EXPECT_NEAR(map->GetMapColor2()[i], second[i], 1e-5);
    }
}
