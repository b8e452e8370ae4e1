/*
 * Checks which achievement ids a finished game yields for its outcome code and population, and
 * whether a given player may earn them. The first is a table of plain inputs; the second needs a
 * world with two players and a registered game context.
 */
#include "game/Shell/Achievements.h"

#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Achievements, TheGameEndAwardsFollowTheResultAndThePopulation)
{
    struct SCase
    {
        int32_t outcome;
        uint32_t population;
        std::vector<int32_t> awarded;
    };
    // The population award starts at exactly 10000: outcome 8 with 9999 gives only 18. It comes
    // after the outcome's own id, and the vector comparison makes that order count.
    const SCase cases[] = {
        {1, 0, {14}},      {3, 0, {15}},  {4, 0, {16}},     {5, 0, {17}},     {8, 0, {18}},
        {0, 0, {}},        {2, 0, {}},    {7, 0, {}},       {0, 10000, {19}}, {1, 10000, {14, 19}},
        {8, 9999, {18}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outcome << " with " << c.population);
        EXPECT_EQ(GetGameEndAchievements(c.outcome, c.population), c.awarded);
    }
}

namespace
{
class CAchievementGameContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return type; }
    int32_t type = GAME_STANDARD;
};
} // namespace

TEST(Achievements, OnlyTheLocalPlayerOutsideNetworkedGamesEarnsThem)
{
    EXPECT_FALSE(CanAwardAchievementTo(nullptr));
    CreateWorldObject();
    CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);
    CAchievementGameContext context;
    SetGameContext(&context);
    CPlayer* local = new CPlayer();
    CPlayer* other = new CPlayer();
    world->LocalPlayerIndex = world->AddPlayer(local);
    world->AddPlayer(other);

    EXPECT_TRUE(CanAwardAchievementTo(local));
    EXPECT_FALSE(CanAwardAchievementTo(other));
    // The registered context is changed in place, so only the game type differs from the accepted
    // case above.
    context.type = IGameContext::GAME_NETWORKED;
    EXPECT_FALSE(CanAwardAchievementTo(local));

    // The context lives on this test's stack, so the global pointer must be cleared before it
    // goes.
    SetGameContext(nullptr);
    DestroyWorldObject();
}
