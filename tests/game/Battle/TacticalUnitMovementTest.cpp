#include "game/Battle/TacticalUnit.h"

#include "game/Defs/UnitType.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

namespace
{
using TacticalUnitMovementTest = CTacticalMoveTestWorld;

// Walks frame by frame until the unit stops walking (a bounded number of
// frames); the answers of UpdateMovement are counted.
int32_t WalkToTheEnd(CTacticalUnit& unit)
{
    int32_t frames = 0;
    while (unit.UpdateMovement(0.1f) != 0 && frames < 50) {
        ++frames;
    }
    return frames;
}
} // namespace

// The zone of control: a step onto a tile next to a live enemy costs one
// base step more for every move that would still be left after it, so it
// ends the movement; friends, fallen enemies and distant ones cost nothing
// extra, and the base step follows the cost multiplier.
TEST_F(TacticalUnitMovementTest, StepsNextToAnEnemyTakeTheMovesLeft)
{
    const struct
    {
        const char* name;
        int32_t toX, toY;
        int32_t previousDepth;   // -1: first step of the path
        int32_t movesLeft;
        float multiplier;
        int32_t enemyFriendly;
        int32_t enemyDead;
        uint32_t cost;
    } cases[] = {
        {"plain step", 3, 5, -1, 3, 1.0f, 0, 0, 20},
        {"first step next to the enemy", 5, 5, -1, 3, 1.0f, 0, 0, 20 + 20 * 2},
        {"second step next to it", 5, 4, 1, 3, 1.0f, 0, 0, 20 + 20 * 1},
        {"last move next to it", 5, 6, 2, 3, 1.0f, 0, 0, 20},
        {"beyond the moves", 5, 6, 5, 3, 1.0f, 0, 0, 20},
        {"heavier footing", 5, 5, -1, 3, 1.5f, 0, 0, 30 + 30 * 2},
        {"footing of 0 still costs", 3, 5, -1, 3, 0.0f, 0, 0, 1},
        {"a friend holds no zone", 5, 5, -1, 3, 1.0f, 1, 0, 20},
        {"a fallen enemy holds none", 5, 5, -1, 3, 1.0f, 0, 1, 20},
        {"onto the enemy's tile", 6, 5, -1, 3, 1.0f, 0, 0, CTacticalUnit::STEP_COST_IMPASSABLE},
    };
    const int32_t enemyOwner = E().CBasicGameObject::GetOwner();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place(A(), 2, 5);
        Place(E(), 6, 5);
        A().SetMovesLeft(c.movesLeft);
        m_Attacker->SetStoredStat("UnitStat_TacticalMovementCostMultiplier", c.multiplier);
        m_Attacker->RefreshStats();
        E().CBasicGameObject::SetOwner(c.enemyFriendly != 0 ? A().CBasicGameObject::GetOwner() : enemyOwner);
        E().SetRegistered(c.enemyDead == 0);
        SAStarNode previous;
        previous.depth = c.previousDepth;
        EXPECT_EQ(A().ComputeStepCost(nullptr, c.toX, c.toY, 6, c.previousDepth < 0 ? nullptr : &previous, 0),
                  c.cost);
    }
    E().SetRegistered(true);
    E().CBasicGameObject::SetOwner(enemyOwner);
    m_Attacker->SetStoredStat("UnitStat_TacticalMovementCostMultiplier", 1.0f);
    m_Attacker->RefreshStats();

    // Entering a tile next to an enemy ends the movement there.
    Place(E(), 6, 5);
    Place(A(), 2, 5);
    A().SetMovesLeft(3);
    Place(A(), 5, 6);
    EXPECT_EQ(A().GetMovesLeft(), 0);
}

// Paths go around a blocked tile and around a unit in the way, and the walk
// ends on the destination with the move used up. Only the enemy that is at
// once the unit's chosen target and its approach target may be walked into.
TEST_F(TacticalUnitMovementTest, PathsGoAroundBlockedAndOccupiedTiles)
{
    const struct
    {
        const char* name;
        bool blockTile;
        bool unitOnTile;
    } cases[] = {
        {"blocked tile", true, false},
        {"occupied tile", false, true},
    };
    const int32_t enemyOwner = E().CBasicGameObject::GetOwner();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Map().SetTileBlocked(3, 5, c.blockTile ? 1 : 0);
        // A friend in the way: an enemy there would hold the tiles around
        // it too.
        E().CBasicGameObject::SetOwner(c.unitOnTile ? A().CBasicGameObject::GetOwner() : enemyOwner);
        Place(E(), c.unitOnTile ? 3 : 10, c.unitOnTile ? 5 : 10);
        Place(A(), 2, 5);
        A().ResetForTurn();
        A().SetMovesLeft(3);
        ASSERT_EQ(A().SetPathToTile(4, 5), 1);
        EXPECT_EQ(A().CanMoveThisTurn(), 0);
        const std::deque<CGridPoint>& path = A().GetPath();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(std::count(path.begin(), path.end(), CGridPoint(3, 5)), 0);
        EXPECT_EQ(path.back(), CGridPoint(4, 5));

        WalkToTheEnd(A());
        EXPECT_EQ(TileOf(A()), CGridPoint(4, 5));
        EXPECT_EQ(A().GetMovesLeft(), 0);
        EXPECT_FALSE(A().HasDestination());
        EXPECT_FALSE(A().IsMovingAlongPath());
        EXPECT_EQ(A().GetActionState(), CTacticalUnit::STATE_IDLE);
    }
    Map().SetTileBlocked(3, 5, 0);
    E().CBasicGameObject::SetOwner(enemyOwner);

    // A unit in the way stops a search; the enemy chosen and approached does not.
    Place(A(), 2, 5);
    Place(E(), 3, 5);
    EXPECT_EQ(A().OnPathTileTest(CMobileGameObject::COLLISION_PATH_SEARCH, 3, 5, nullptr), 1);
    EXPECT_EQ(A().IsPathBlocked(), 1);
    A().SetChosenTarget(&E());
    EXPECT_EQ(A().OnUnitInPath(&E(), E().GetPosition(), CMobileGameObject::COLLISION_PATH_SEARCH), 1)
        << "the chosen target alone is not enough";
}

// A unit of footprint radius 1 stands on nine tiles: any of them blocked,
// unsuitable, off the map or under another unit's footprint refuses the
// tile; the unit's own footprint does not count. The free-tile test looks at
// the tile itself only.
TEST_F(TacticalUnitMovementTest, FootprintOneUnitNeedsAllNineTilesFree)
{
    CUnitType* type = m_Attacker->GetUnitType();
    ASSERT_NE(type, nullptr);
    type->SetField("TileRadius", "1");
    ASSERT_EQ(A().GetFootprintRadius(), 1);
    Place(A(), 5, 5);
    Place(E(), 9, 5);
    const struct
    {
        const char* name;
        int32_t x, y;
        int32_t blockX, blockY;   // -1: none
        int32_t canEnter;
        int32_t tileFree;
    } cases[] = {
        {"open ground", 4, 4, -1, -1, 1, 1},
        {"overlapping its own footprint", 6, 5, -1, -1, 1, 1},
        {"a corner tile blocked", 4, 4, 3, 3, 0, 1},
        {"the centre blocked", 4, 4, 4, 4, 0, 0},
        {"next to the enemy's tile", 7, 5, -1, -1, 0, 1},
        {"two apart from the enemy", 7, 2, -1, -1, 1, 1},
        {"on the enemy", 9, 5, -1, -1, 0, 0},
        {"a footprint over the edge", 0, 5, -1, -1, 0, 1},
        {"off the map", -1, 5, -1, -1, 0, 0},
        {"past the last row", 5, MAP_SIZE, -1, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.blockX >= 0) {
            Map().SetTileBlocked(uint32_t(c.blockX), uint32_t(c.blockY), 1);
        }
        EXPECT_EQ(A().CanEnterTile(c.x, c.y), c.canEnter);
        EXPECT_EQ(A().IsTileFree(c.x, c.y), c.tileFree);
        if (c.blockX >= 0) {
            Map().SetTileBlocked(uint32_t(c.blockX), uint32_t(c.blockY), 0);
        }
    }
    // A unit that has used its move stands nowhere new.
    A().SetCanMove(0);
    EXPECT_EQ(A().CanEnterTile(4, 4), 0);
    type->SetField("TileRadius", "0");
}

// Moving off the map is refused at every level: the tile tests, the step
// cost and the path to it.
TEST_F(TacticalUnitMovementTest, MovingOffTheMapIsRefused)
{
    Place(A(), 0, 0);
    Place(E(), 9, 9);
    const CGridPoint offMap[] = {{-1, 0}, {0, -1}, {MAP_SIZE, 0}, {0, MAP_SIZE}};
    for (const CGridPoint& tile : offMap) {
        SCOPED_TRACE(std::to_string(tile.m_X) + "," + std::to_string(tile.m_Y));
        EXPECT_EQ(A().CanEnterTile(tile.m_X, tile.m_Y), 0);
        EXPECT_EQ(A().IsTileFree(tile.m_X, tile.m_Y), 0);
        EXPECT_EQ(A().ComputeStepCost(nullptr, tile.m_X, tile.m_Y, 0, nullptr, 0),
                  CTacticalUnit::STEP_COST_IMPASSABLE);
        EXPECT_EQ(A().SetPathToTile(tile.m_X, tile.m_Y), 0);
        EXPECT_EQ(TileOf(A()), CGridPoint(0, 0));
    }
    EXPECT_EQ(A().CanMoveThisTurn(), 1) << "a refused path leaves the move";
}

// The battle brings the tactical mapper its units plan on, sized to its
// map, and takes it away when it ends: the next battle starts on a clean one.
TEST_F(TacticalUnitMovementTest, TheBattlesMapperServesItsUnitsAndGoesWithTheBattle)
{
    Place(A(), 2, 5);
    ASSERT_EQ(A().SetPathToTile(5, 5), 1);
    EXPECT_EQ(A().GetPath().back(), CGridPoint(5, 5));
    ASSERT_NE(GetTacticalSectorMapper(), nullptr);

    m_Battle->EndBattle();
    EXPECT_EQ(GetTacticalSectorMapper(), nullptr);
}
