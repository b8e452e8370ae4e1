#include "game/Shell/DistanceFog.h"

#include "game/Shell/GameGlobals.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

namespace
{
class DistanceFogTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetDistanceFog(); }
    void TearDown() override { ResetDistanceFog(); }
};

void ExpectFogColor(const SDefColor& actual, const SDefColor& expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

const SDefColor FOG_TEST_BLACK = {0.0f, 0.0f, 0.0f, 0.0f};
const SDefColor FOG_TEST_WHITE = {1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

TEST_F(DistanceFogTest, AFadeBlendsEveryChannelAndEndsAtItsTarget)
{
    SetDistanceFogColor(FOG_TEST_BLACK, 0.0f);
    EXPECT_FALSE(IsFogFadeRunning()) << "a fade of no time is a jump";
    ExpectFogColor(GetFogColor(), FOG_TEST_BLACK);

    SetDistanceFogColor(FOG_TEST_WHITE, 2.0f);
    EXPECT_TRUE(IsFogFadeRunning());
    ExpectFogColor(GetFogColor(), FOG_TEST_BLACK);
    // A blend asked for over two seconds is a quarter done after half of one.
    UpdateDistanceFogColor(0.5f);
    ExpectFogColor(GetFogColor(), {0.25f, 0.25f, 0.25f, 0.25f});
    UpdateDistanceFogColor(5.0f);
    ExpectFogColor(GetFogColor(), FOG_TEST_WHITE);
    EXPECT_FALSE(IsFogFadeRunning()) << "the progress is capped at 1 and the fade ends";

    UpdateDistanceFogColor(0.5f);
    ExpectFogColor(GetFogColor(), FOG_TEST_WHITE);
}

// A new fade starts from where the running one has got to; a jump stops it.
TEST_F(DistanceFogTest, AFadeStartsFromTheColourNowAndAJumpStopsIt)
{
    SetDistanceFogColor(FOG_TEST_BLACK, 0.00005f);
    SetDistanceFogColor(FOG_TEST_WHITE, 1.0f);
    UpdateDistanceFogColor(0.5f);
    SetDistanceFogColor(FOG_TEST_BLACK, 1.0f);
    UpdateDistanceFogColor(0.5f);
    ExpectFogColor(GetFogColor(), {0.25f, 0.25f, 0.25f, 0.25f});
    SetDistanceFogColor(FOG_TEST_WHITE, 0.0f);
    UpdateDistanceFogColor(0.5f);
    ExpectFogColor(GetFogColor(), FOG_TEST_WHITE);
    EXPECT_FALSE(IsFogFadeRunning());
}

TEST_F(DistanceFogTest, PlaneAdjustmentsAddUpAndAreLogged)
{
    CTestLog log;
    AdjustDistanceFogNearPlane(0.1f);
    AdjustDistanceFogNearPlane(0.1f);
    AdjustDistanceFogFarPlane(-0.1f);
    EXPECT_FLOAT_EQ(GetFogNearPlane(), 1.7f);
    EXPECT_FLOAT_EQ(GetFogFarPlane(), 4.9f);
    EXPECT_EQ(log.Count("Adjusted Distance Fog Near Plane to 1.700000."), 1u);
    EXPECT_EQ(log.Count("Adjusted Distance Fog Far Plane to 4.900000."), 1u);
}

// A frame draws with what was published as it was handed over, not with a
// change the game thread made since.
TEST_F(DistanceFogTest, TheFrameCopyChangesOnlyWhenPublished)
{
    SetDistanceFogColor(FOG_TEST_WHITE, 0.0f);
    SetDistanceFogPlanes(2.0f, 6.0f);
    EXPECT_FLOAT_EQ(GetDistanceFogFrame().nearPlane, 1.5f);
    EXPECT_FLOAT_EQ(GetDistanceFogFrame().color.r, 0.684f);
    PublishDistanceFogFrame();
    const SDistanceFogFrame frame = GetDistanceFogFrame();
    ExpectFogColor(frame.color, FOG_TEST_WHITE);
    EXPECT_FLOAT_EQ(frame.nearPlane, 2.0f);
    EXPECT_FLOAT_EQ(frame.farPlane, 6.0f);
    EXPECT_FLOAT_EQ(frame.maxInterpolation, 0.8f);
}

// The frame's game update runs the map views' colour fade, with or without
// a game: a colour asked for over a second is half way after half of one.
TEST_F(DistanceFogTest, TheGameUpdateRunsTheFade)
{
    SetDistanceFogColor(FOG_TEST_BLACK, 0.0f);
    SetDistanceFogColor(FOG_TEST_WHITE, 1.0f);
    GameUpdate(0.5f);
    ExpectFogColor(GetFogColor(), {0.5f, 0.5f, 0.5f, 0.5f});
    GameUpdate(0.5f);
    ExpectFogColor(GetFogColor(), FOG_TEST_WHITE);
    EXPECT_FALSE(IsFogFadeRunning());
}
