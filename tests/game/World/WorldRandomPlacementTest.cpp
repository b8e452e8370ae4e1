/*
 * Checks the arithmetic behind random placement: quotas per sector, numbers of huts and camps,
 * spawn ratings, turned facings and truncated weights. Quotas come from the world's EmptyLandTiles
 * and the world sector mapper, so that test creates a mapper first. Ratings need players in the
 * world, while the remaining functions work on their arguments alone.
 */
#include "game/World/World.h"

#include "engine/SectorMapper.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/RandomPlacementSupport.h"
#include "WorldTestSupport.h"
#include "tests/game/Player/ScopedAbilityTypes.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
class WorldRandomPlacementTest : public WorldTest
{
protected:
    void TearDown() override
    {
        DestroyWorldSectorMapper();
        WorldTest::TearDown();
    }

    // n empty land tiles in the sector whose first tile is (x0, y0).
    void AddTiles(int32_t x0, int32_t y0, int32_t n)
    {
        // Fills rows of four, so 9 tiles give two full rows and one tile of the third. More than
        // 16 would run past the sector.
        for (int32_t i = 0; i < n; ++i) {
            m_World->EmptyLandTiles.emplace_back(x0 + i % 4, y0 + i / 4);
        }
    }
};
} // namespace

TEST_F(WorldRandomPlacementTest, SectorQuotasFavourTheSectorsRichInLand)
{
    ASSERT_NE(CreateWorldSectorMapper(100, 4, 2, 2), nullptr);   // 2 x 2 sectors of 4 x 4 tiles
    AddTiles(0, 0, 9);   // sector 0: 9 >= 2 T (T = 9 / 3) takes two more
    AddTiles(4, 0, 4);   // sector 1: T <= 4 < 2 T takes one more
    AddTiles(4, 4, 1);   // sector 3: below T, already at 1
    std::vector<int32_t> quotas;
    // ceil(9 / 4) + ceil(4 / 4) + ceil(1 / 4): the adjustments do not count.
    EXPECT_EQ(m_World->ComputePlacementQuotas(3, 0.25f, 10, 0, quotas), 5);
    // Sector 0 gets ceil(9 / 4) = 3 plus 2, sector 1 gets 1 plus 1, and sector 2 has no land. The
    // quotas add up to 8, while the call returns 3 + 1 + 1 = 5.
    EXPECT_EQ(quotas, (std::vector<int32_t>{5, 2, 0, 1}));

    // One per sector.
    EXPECT_EQ(m_World->ComputePlacementQuotas(3, 0.25f, 1, 0, quotas), 5);
    EXPECT_EQ(quotas, (std::vector<int32_t>{1, 1, 0, 1}));

    m_World->EmptyLandTiles.clear();
    EXPECT_EQ(m_World->ComputePlacementQuotas(3, 0.25f, 10, 0, quotas), 0);
}

TEST_F(WorldRandomPlacementTest, RisingHutRatingBringsTenOrTwoHutsOnFifteenHundredTiles)
{
    // 10 huts for 1500 tiles and none for 149 both fit one hut per 150 full tiles.
    EXPECT_EQ(CWorld::CountHutsForRating(1500, true), 10);
    EXPECT_EQ(CWorld::CountHutsForRating(1500, false), 2);
    EXPECT_EQ(CWorld::CountHutsForRating(149, true), 0);
}

TEST_F(WorldRandomPlacementTest, RatingsFollowOnlyAPlayerWhoCaughtUp)
{
    CScopedAbilityTypes abilityTypes{"A_GoodieRating", "A_NPCSpawnRating", "A_QuestingRating"};
    CPlayer* first = new CPlayer();
    CPlayer* second = new CPlayer();
    ASSERT_EQ(m_World->AddPlayer(first), 0);
    ASSERT_EQ(m_World->AddPlayer(second), 1);

    m_World->UpdateSpawnRating(3, 0);   // ability 1 reaches the rating 1: it rises
    EXPECT_FLOAT_EQ(m_World->GoodieHutSpawnRating, 2.0f);
    m_World->UpdateSpawnRating(3, 1);   // ability 1 is below 2
    EXPECT_FLOAT_EQ(m_World->GoodieHutSpawnRating, 2.0f);
    m_World->UpdateSpawnRating(3, 0);   // ability 2 reaches 2
    EXPECT_FLOAT_EQ(m_World->GoodieHutSpawnRating, 3.0f);
    EXPECT_FLOAT_EQ(first->GetAbilityValue("A_GoodieRating"), 2.0f);

    // These kinds run on other abilities, so the second player, who is behind on kind 3, can still
    // raise both ratings from 1 to 2.
    m_World->UpdateSpawnRating(0, 1);
    m_World->UpdateSpawnRating(2, 1);
    EXPECT_FLOAT_EQ(m_World->NPCSpawnRating, 2.0f);
    EXPECT_FLOAT_EQ(m_World->QuestSpawnRating, 2.0f);

    // The creature rating needs no player; the other kinds do.
    m_World->UpdateSpawnRating(1, 99);
    m_World->UpdateSpawnRating(0, 99);
    m_World->UpdateSpawnRating(17, 0);
    EXPECT_FLOAT_EQ(m_World->CreatureSpawnRating, 2.0f);
    EXPECT_FLOAT_EQ(m_World->NPCSpawnRating, 2.0f);
}

TEST_F(WorldRandomPlacementTest, ThreePlayersAtRateOneWithRatingFourAskForSixteenCamps)
{
    int32_t perRating = 0;
    // Both non-zero results equal 2 x perRating x rating: 2 x 2 x 4 = 16 and 2 x 1 x 2 = 4.
    EXPECT_EQ(CWorld::CountNPCCampsWanted(3, 1.0f, 4, perRating), 16);
    EXPECT_EQ(perRating, 2);
    EXPECT_EQ(CWorld::CountNPCCampsWanted(1, 0.2f, 2, perRating), 4);   // c is at least 1
    EXPECT_EQ(perRating, 1);
    EXPECT_EQ(CWorld::CountNPCCampsWanted(3, 0.0f, 4, perRating), 0);
    EXPECT_EQ(CWorld::CountNPCCampsWanted(3, 1.0f, 0, perRating), 0);
}

TEST_F(WorldRandomPlacementTest, FacingTurnsOneStepPerEighthOfATurn)
{
    EXPECT_EQ(CWorld::RotateFacing(3, 2.0f * 0.7853982f), 5);
    // 7 + 2 = 9 wraps round to 1, as there are eight facings.
    EXPECT_EQ(CWorld::RotateFacing(7, 2.0f * 0.7853982f), 1);
    // A facing of -1 comes back unchanged, even with a positive angle.
    EXPECT_EQ(CWorld::RotateFacing(-1, 3.0f), -1);
    EXPECT_EQ(CWorld::RotateFacing(4, 0.0f), 4);
    EXPECT_EQ(CWorld::RotateFacing(4, -1.0f), 4);
    EXPECT_EQ(CWorld::RotateFacing(4, std::numeric_limits<float>::quiet_NaN()), 4);
}

// The fraction is cut toward zero, so a weight below 1 comes out as 0 or less and can be
// recognised before it is used as a divisor. Values beyond the int32 range, such as 3.0e9 against
// a maximum of 2147483647, give 0; a plain conversion of them is undefined in C++.
TEST_F(WorldRandomPlacementTest, WeightsBelowOneNeverReachAModulo)
{
    EXPECT_EQ(TruncateWeight(0.9f), 0);
    EXPECT_EQ(TruncateWeight(-3.5f), -3);
    EXPECT_EQ(TruncateWeight(40.7f), 40);
    EXPECT_EQ(TruncateWeight(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(TruncateWeight(3.0e9f), 0);
}
