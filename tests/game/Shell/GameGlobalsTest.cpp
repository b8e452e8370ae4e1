/*
 * Checks the free functions that the game reads its world, lighting, tint and spell pulse through,
 * mainly when no world or global definitions are loaded. Lighting fallbacks, tint and pulse are
 * global state shared by the tests, so a test that changes the fallbacks or the tint puts them
 * back at its end.
 */
#include "game/Shell/GameGlobals.h"

#include "game/Defs/GlobalDefs.h"
#include "game/Shell/SpellWorldPulse.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldTint.h"
#include "game/World/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void ExpectGlobalsColor(const SDefColor& color, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(color.r, r);
    EXPECT_FLOAT_EQ(color.g, g);
    EXPECT_FLOAT_EQ(color.b, b);
    EXPECT_FLOAT_EQ(color.a, a);
}
} // namespace

TEST(GameGlobals, EveryQueryAnswersItsFallbackWithoutAGame)
{
    // The fallbacks below apply only without a world, so the test stops if one is left over.
    ASSERT_EQ(GetWorld(), nullptr);
    EXPECT_EQ(GetLocalPlayerIndex(), -1);
    EXPECT_TRUE(IsNotChampNPCPlayer(0));
    EXPECT_FLOAT_EQ(GetTerrainHeightAt(150.0f, 250.0f), 0.0f);
    EXPECT_FLOAT_EQ(GetTacticalTerrainHeightAt(150.0f, 250.0f), 0.0f);
    EXPECT_FLOAT_EQ(GetMapHeightAtPosition(150.0f, 250.0f, 1), 0.0f);
    EXPECT_FLOAT_EQ(GetTileHeightAt(3, 4), 0.0f);
    EXPECT_EQ(GetTileTerrainCategoryAt(3, 4), -1);
    EXPECT_EQ(GetTileContinentIDAt(3, 4), -1);
    EXPECT_FALSE(TileHasRoadAt(3, 4));
    // Returns nothing to check; the point is that setting a road without a world is harmless.
    SetTileRoadAt(3, 4, true);
    EXPECT_EQ(GetTileGroundTexture(3, 4), nullptr);
    EXPECT_FALSE(IsDataFromImage());
    EXPECT_FALSE(AreGameDataLoadersDone());

    EXPECT_STREQ(GetActionEntryIcon(1), "Action_Scroll.png");
    EXPECT_EQ(GetActionEntryIcon(2), nullptr);
    EXPECT_STREQ(GetActionEntryOverlay(7), "Anti_Icon.png");
    // No string tables are loaded.
    EXPECT_EQ(GetActionEntryCaption(1), nullptr);
    EXPECT_EQ(GetActionEntryCaption(0), nullptr);
}

TEST(GameGlobals, LightingFallsBackToTheBuiltInValuesWithoutTheRecord)
{
    ASSERT_EQ(GetGlobalDefs(), nullptr);
    ResetDefaultWorldLightingFallbacks();
    SDefColor ambient;
    // Filled with 9s so that the check below proves the second output was written.
    SDefColor second{9.0f, 9.0f, 9.0f, 9.0f};
    GetDefaultWorldLightAmbient(ambient, &second);
    ExpectGlobalsColor(ambient, 0.4f, 0.4f, 0.5f, 1.0f);
    ExpectGlobalsColor(second, 0.4f, 0.4f, 0.5f, 1.0f);

    // Without the record a direction's second output stays as it was.
    SDefVector3 direction;
    SDefVector3 untouched{7.0f, 7.0f, 7.0f};
    GetDefaultWorldLightDir(direction, &untouched);
    EXPECT_FLOAT_EQ(direction.x, 0.2f);
    EXPECT_FLOAT_EQ(direction.y, -1.0f);
    EXPECT_FLOAT_EQ(direction.z, 0.9f);
    EXPECT_FLOAT_EQ(untouched.x, 7.0f);

    SDefColor fade;
    GetDefaultWorldFOWFadeColor(fade);
    ExpectGlobalsColor(fade, 0.65f, 0.65f, 0.65f, 0.65f);
    EXPECT_FLOAT_EQ(GetDefaultWorldRimLightDirection1().y, -1.0f);
    ExpectGlobalsColor(GetDefaultWorldRimLightColor1(), 0.0f, 0.0f, 0.1f, 1.0f);

    // The rim setters move the one fallback the world and terrain share;
    // the other setters need the record and change nothing without it.
    SetDefaultWorldRimLightColor0(SDefColor{1.0f, 0.0f, 0.0f, 1.0f});
    // Set through the world's setter and read through the terrain's getter, which shows that they
    // share one value.
    ExpectGlobalsColor(GetDefaultWorldTerrainRimLightColor0(), 1.0f, 0.0f, 0.0f, 1.0f);
    SetDefaultWorldTerrainRimLightDirection1(SDefVector3{1.0f, 2.0f, 3.0f});
    EXPECT_FLOAT_EQ(GetDefaultWorldRimLightDirection1().z, 3.0f);
    SetDefaultWorldLightAmbient(SDefColor{0.0f, 0.0f, 0.0f, 0.0f});
    GetDefaultWorldLightAmbient(ambient);
    // Still the built-in ambient: the black set above was dropped for want of a record.
    ExpectGlobalsColor(ambient, 0.4f, 0.4f, 0.5f, 1.0f);

    // Without a world a tile takes the defaults.
    SDefColor diffuse;
    SDefColor rim0;
    SDefColor rim1;
    GetTileLighting(2, 2, ambient, diffuse, rim0, rim1);
    ExpectGlobalsColor(diffuse, 0.95f, 0.95f, 0.95f, 1.0f);
    // The tile's first rim colour is the red set above, so the defaults are read at the time of
    // the call.
    ExpectGlobalsColor(rim0, 1.0f, 0.0f, 0.0f, 1.0f);
    ResetDefaultWorldLightingFallbacks();
}

TEST(GameGlobals, TintBlendsHalfItsChannels)
{
    SetWorldTintColor(SDefColor{0.4f, 0.4f, 0.0f, 0.4f});
    // Half the tint is added to each channel: 0.2 + 0.4 / 2 = 0.4. Red would reach 0.9 + 0.2 = 1.1
    // and is capped at 1, while alpha is not capped and stays 1.1. The second function leaves
    // alpha at 0.9.
    ExpectGlobalsColor(BlendWithWorldTint(0.9f, 0.2f, 0.2f, 0.9f), 1.0f, 0.4f, 0.2f, 1.1f);
    ExpectGlobalsColor(BlendWithWorldTintKeepAlpha(0.9f, 0.2f, 0.2f, 0.9f), 1.0f, 0.4f, 0.2f, 0.9f);
    // A zero tint adds nothing, which makes the global neutral for later tests.
    SetWorldTintColor(SDefColor{0.0f, 0.0f, 0.0f, 0.0f});
}

TEST(GameGlobals, SpellPulseRisesAndFallsOverItsDuration)
{
    const SDefColor red{1.0f, 0.0f, 0.0f, 1.0f};
    struct SCase { const char* name; float elapsed; float intensity; };
    // The values fit sin(pi * elapsed / duration) with a duration of 2: 0.5 gives sin(pi / 4), the
    // root of 0.5, and 1.0 gives the peak. Past the end the intensity is 0 and does not go
    // negative.
    const SCase cases[] = {
        {"a quarter in",  0.5f, std::sqrt(0.5f)},
        {"half way",      1.0f, 1.0f},
        {"past the end",  2.1f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting again resets the elapsed time, so each case counts from zero.
        StartSpellWorldEffect(3, red, nullptr, red, 5, red, 6, red, 2.0f);
        UpdateSpellWorldEffect(c.elapsed);
        EXPECT_NEAR(GetSpellWorldEffectIntensity(), c.intensity, 1e-5f);
    }
    EXPECT_EQ(GetSpellWorldEffectKind(), 3);
    EXPECT_EQ(GetSpellWorldEffectValue(), 5);
    EXPECT_EQ(GetSpellWorldEffectExtra(), 6);

    // Stopped, the pulse keeps its last intensity and no longer moves.
    StartSpellWorldEffect(3, red, nullptr, red, 5, red, 6, red, 2.0f);
    UpdateSpellWorldEffect(0.5f);
    StopSpellWorldEffect();
    // Had the pulse gone on, this second half would have brought it to its peak of 1.
    UpdateSpellWorldEffect(0.5f);
    EXPECT_NEAR(GetSpellWorldEffectIntensity(), std::sqrt(0.5f), 1e-5f);
    // A start with kind 0 and no duration sets nothing moving: the intensity from the stopped
    // pulse remains.
    StartSpellWorldEffect(0, red, nullptr, red, 0, red, 0, red, 0.0f);
    UpdateSpellWorldEffect(0.1f);
    EXPECT_NEAR(GetSpellWorldEffectIntensity(), std::sqrt(0.5f), 1e-5f);
}
