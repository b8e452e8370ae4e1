#include "game/Shell/DistanceFog.h"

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
    SetFadeColor(FOG_TEST_BLACK, 0.0f);
    EXPECT_FALSE(IsFogFadeRunning()) << "a fade of no time is a jump";
    ExpectFogColor(GetFogColor(), FOG_TEST_BLACK);

    SetFadeColor(FOG_TEST_WHITE, 2.0f);
    EXPECT_TRUE(IsFogFadeRunning());
    ExpectFogColor(GetFogColor(), FOG_TEST_BLACK);
    UpdateFade(0.25f);
    ExpectFogColor(GetFogColor(), {0.25f, 0.25f, 0.25f, 0.25f});
    UpdateFade(5.0f);
    ExpectFogColor(GetFogColor(), FOG_TEST_WHITE);
    EXPECT_FALSE(IsFogFadeRunning()) << "the progress is capped at 1 and the fade ends";

    UpdateFade(0.5f);
    ExpectFogColor(GetFogColor(), FOG_TEST_WHITE);
}

// A new fade starts from where the running one has got to; a jump stops it.
TEST_F(DistanceFogTest, AFadeStartsFromTheColourNowAndAJumpStopsIt)
{
    SetFadeColor(FOG_TEST_BLACK, 0.00005f);
    SetFadeColor(FOG_TEST_WHITE, 1.0f);
    UpdateFade(0.5f);
    SetFadeColor(FOG_TEST_BLACK, 1.0f);
    UpdateFade(0.5f);
    ExpectFogColor(GetFogColor(), {0.25f, 0.25f, 0.25f, 0.25f});
    SetFadeColor(FOG_TEST_WHITE, 0.0f);
    UpdateFade(0.5f);
    ExpectFogColor(GetFogColor(), FOG_TEST_WHITE);
    EXPECT_FALSE(IsFogFadeRunning());
}

TEST_F(DistanceFogTest, PlaneAdjustmentsAddUpAndAreLogged)
{
    CTestLog log;
    AdjustFogNear(0.1f);
    AdjustFogNear(0.1f);
    AdjustFogFar(-0.1f);
    EXPECT_FLOAT_EQ(GetFogNearPlane(), 1.7f);
    EXPECT_FLOAT_EQ(GetFogFarPlane(), 4.9f);
    EXPECT_EQ(log.Count("Adjusted Distance Fog Near Plane to 1.700000."), 1u);
    EXPECT_EQ(log.Count("Adjusted Distance Fog Far Plane to 4.900000."), 1u);
}
