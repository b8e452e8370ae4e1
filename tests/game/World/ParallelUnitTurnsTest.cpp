// Eight computer players with 400 units between them take their turns on
// their own threads, as the threaded end of turn runs them. Under the tsan
// preset this is the race check of the units' turn update.
#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int32_t PARALLEL_PLAYERS = 8;
constexpr int32_t PARALLEL_UNITS = 400;
constexpr int32_t PARALLEL_TURNS = 2;
constexpr uint32_t PARALLEL_MAX_FRAMES = 20000;

class ParallelUnitTurnsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }
    void TearDown() override { EndHeadlessGame(); }
};
} // namespace

TEST_F(ParallelUnitTurnsTest, EightPlayersUpdateTheirUnitsAtOnce)
{
    SHeadlessGameSetup setup;
    setup.mapName = "Highmoor_Vale";
    setup.computerPlayers = PARALLEL_PLAYERS;
    setup.seed = 5;
    setup.threadedTurns = true;
    ASSERT_EQ(StartHeadlessGame(setup), 1);
    CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);

    std::vector<CPlayer*> players;
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        CPlayer* player = world->GetPlayer(index);
        if (CWorld::IsPlayerLiving(player) && player->IsAI() && world->IsWildCreaturesPlayer(index) == 0 &&
            int32_t(players.size()) < PARALLEL_PLAYERS) {
            players.push_back(player);
        }
    }
    ASSERT_EQ(int32_t(players.size()), PARALLEL_PLAYERS);
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("Sovereign_Human_Male"));
    ASSERT_TRUE(type);

    // Wounded units that draw wages, so that every step of the update has
    // work: healing, wages (and desertion), production, modifiers.
    std::vector<SmartPtr<CUnit>> units;
    for (int32_t n = 0; n < PARALLEL_UNITS; ++n) {
        CPlayer* player = players[size_t(n % PARALLEL_PLAYERS)];
        int32_t x = 0;
        int32_t y = 0;
        player->GetHomeTile(x, y);
        SmartPtr<CUnit> unit;
        unit.Attach(
            dynamic_cast<CUnit*>(world->CreateUnit(player->GetPlayerIndex(), "", x, y, type.Get(), 1, -1, -1)));
        ASSERT_TRUE(unit);
        unit->SetHasWages(1);
        unit->SetHitPoints(unit->GetMaxHitPoints() / 2 + 1);
        unit->SetStoredStat("UnitStat_HealthRegen", 5.0f);
        units.push_back(unit);
    }

    const int32_t firstTurn = world->TurnNumber;
    for (int32_t turn = 0; turn < PARALLEL_TURNS; ++turn) {
        ASSERT_EQ(RunHeadlessTurn(PARALLEL_MAX_FRAMES), 1) << "turn " << turn;
    }
    EXPECT_EQ(world->TurnNumber, firstTurn + PARALLEL_TURNS);
    // Every unit still in play had each turn's update once.
    for (const SmartPtr<CUnit>& unit : units) {
        if (!unit->IsDestroyed()) {
            EXPECT_EQ(unit->GetServiceTurns(), PARALLEL_TURNS) << unit->GetName();
        }
    }
}
