#include "game/Battle/TacticalTileValidator.h"

#include "engine/AStarPathFinder.h"
#include "game/Battle/TacticalCoverGrid.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace
{
using TacticalTileValidatorTest = CTacticalMoveTestWorld;
} // namespace

// The reach rule: the moves rounded up pay for the way's cost at one move
// action each, and the way holds at most one tile more than those moves.
TEST(TacticalTileValidatorReachTest, MovesRoundedUpPayForCostAndTiles)
{
    const struct
    {
        float budget;
        float moveCost;
        uint32_t pathCost;
        size_t pathTiles;
        int32_t valid;
    } cases[] = {
        {2.5f, 20.0f, 60, 4, 1},
        {2.5f, 20.0f, 61, 4, 0},
        {2.5f, 20.0f, 60, 5, 0},
        {2.5f, 20.0f, 0, 0, 0},    // no way at all
        {2.0f, 20.0f, 60, 4, 0},
        {0.0f, 20.0f, 0, 1, 1},    // staying put
        {3.0f, 30.0f, 90, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.budget) + " moves, cost " + std::to_string(c.pathCost) + ", " +
                     std::to_string(c.pathTiles) + " tiles");
        EXPECT_EQ(CTacticalTileValidator::IsWithinReach(c.budget, c.moveCost, c.pathCost, c.pathTiles), c.valid);
    }
}

// On a live battle map a pass floods the unit's costs: tiles three steps
// away are in reach with three moves, four steps are not, nor are blocked,
// occupied or reserved tiles; the way to a valid tile is handed back.
TEST_F(TacticalTileValidatorTest, PassShowsTheTilesTheUnitCanReach)
{
    Place(E(), 9, 9);
    Place(A(), 2, 2);
    A().SetMovesLeft(3);
    Map().SetTileBlocked(2, 4, 1);
    GetTacticalSectorMapper()->ReserveTiles(3, 4, 0);
    CTacticalTileValidator validator(GetTacticalSectorMapper(), &A());
    ASSERT_EQ(validator.BeginValidation(0, 0, MAP_SIZE - 1, MAP_SIZE - 1), S_OK);
    const struct
    {
        int32_t x, y;
        int32_t valid;
    } cases[] = {
        {5, 2, 1}, {5, 5, 1}, {3, 3, 1}, {6, 2, 0}, {2, 4, 0}, {3, 4, 0}, {9, 9, 0}, {2, 2, 0}, {-1, 2, 0},
    };
    std::deque<CGridPoint> path;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(validator.IsTileValid(c.x, c.y, path, 0), c.valid);
    }
    ASSERT_EQ(validator.IsTileValid(5, 2, path, 0), 1);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path.front(), CGridPoint(2, 2));
    EXPECT_EQ(path.back(), CGridPoint(5, 2));

    // The own tile counts for the unit standing on it only with the toggle.
    validator.SetOwnTileAllowed(1);
    EXPECT_EQ(validator.IsTileValid(2, 2, path, 0), 1);
    EXPECT_EQ(validator.IsTileValid(9, 9, path, 0), 0);

    // Accept-any measures with the moves of a whole turn.
    A().SetMovesLeft(0);
    A().SetMovesPerTurn(3);
    EXPECT_EQ(validator.IsTileValid(3, 2, path, 0), 0);
    EXPECT_EQ(validator.IsTileValid(3, 2, path, 1), 1);
    validator.EndValidation();
    Map().SetTileBlocked(2, 4, 0);
}

// The pass against the plain rule worked out in full for every tile: the
// tile free, empty and enterable, then the way traced back through a flood
// of the unit's own and the reach rule on that way. A wall with a gap, a
// friend and an enemy beside the way and several budgets: tiles near as the
// crow flies but far round the wall, and tiles only just in reach.
TEST_F(TacticalTileValidatorTest, PassMatchesTheRuleWorkedOutForEveryTile)
{
    Place(A(), 3, 5);
    Place(E(), 9, 3);
    ASSERT_NE(AddUnitBeside(A(), 2, 7), nullptr);
    for (uint32_t y = 0; y < 9; ++y) {
        Map().SetTileBlocked(5, y, 1);
    }
    Map().SetTileBlocked(2, 4, 1);
    CWorld& world = *GetWorld();
    CTacticalUnit& unit = A();
    const int32_t fromX = unit.CBasicGameObject::GetTileX();
    const int32_t fromY = unit.CBasicGameObject::GetTileY();
    const CGridPoint from(fromX, fromY);

    CAStarPathFinder reference(GetTacticalSectorMapper(), -1);
    reference.SetUseDistanceField(true);
    const CTacticalCoverGrid cover(*GetTacticalBattle(), unit, MAP_SIZE, MAP_SIZE);
    // The unit must not keep the grid past the test, a failed one included.
    struct SDropCover
    {
        CTacticalUnit& unit;
        ~SDropCover() { unit.UseCoverGrid(nullptr); }
    } dropCover{unit};
    auto expected = [&](int32_t x, int32_t y, int32_t acceptAny) {
        if (acceptAny == 0 && !world.IsTacticalTileFreeForPlacement(x, y, GetTacticalSectorMapper(),
                                                                     unit.GetMovementType())) {
            return 0;
        }
        if (cover.FindUnitStandingOn(x, y) != nullptr || (acceptAny == 0 && unit.CanEnterTile(x, y) == 0)) {
            return 0;
        }
        std::deque<CGridPoint> way(1, from);
        uint32_t cost = 0;
        if ((x != fromX || y != fromY) && FAILED(reference.TracePath(fromX, fromY, x, y, way, &cost, false))) {
            return 0;
        }
        const float budget = float(acceptAny != 0 ? unit.GetMovesPerTurn() : unit.GetMovesLeft());
        return CTacticalTileValidator::IsWithinReach(budget, unit.GetActionCost(CTacticalUnit::ACTION_MOVE), cost,
                                                     way.size());
    };

    int32_t inReach = 0;
    int32_t beyondFirstRing = 0;
    std::deque<CGridPoint> path;
    for (const int32_t moves : {0, 1, 2, 4, 6}) {
        unit.SetMovesLeft(moves);
        unit.SetMovesPerTurn(6 - moves);
        // The reference floods the whole map with no limit and no grid: every
        // step asks the battle and the map itself.
        unit.UseCoverGrid(nullptr);
        ASSERT_EQ(reference.BuildDistanceField(&unit, fromX, fromY, &CTacticalUnit::GetValidatorStepCost, 0, 0,
                                               MAP_SIZE - 1, MAP_SIZE - 1, CTacticalTileValidator::REACH_SEARCH_FLAGS),
                  S_OK);
        unit.UseCoverGrid(&cover);
        for (const int32_t acceptAny : {0, 1}) {
            std::vector<std::vector<int32_t>> wanted(MAP_SIZE, std::vector<int32_t>(MAP_SIZE, 0));
            for (int32_t y = 0; y < MAP_SIZE; ++y) {
                for (int32_t x = 0; x < MAP_SIZE; ++x) {
                    wanted[size_t(y)][size_t(x)] = expected(x, y, acceptAny);
                }
            }
            unit.UseCoverGrid(nullptr);
            CTacticalTileValidator validator(GetTacticalSectorMapper(), &unit);
            ASSERT_EQ(validator.BeginValidation(0, 0, MAP_SIZE - 1, MAP_SIZE - 1), S_OK);
            for (int32_t y = 0; y < MAP_SIZE; ++y) {
                for (int32_t x = 0; x < MAP_SIZE; ++x) {
                    SCOPED_TRACE(std::to_string(moves) + " moves, accept-any " + std::to_string(acceptAny) + ", " +
                                 std::to_string(x) + "," + std::to_string(y));
                    const int32_t valid = validator.IsTileValid(x, y, path, acceptAny);
                    EXPECT_EQ(valid, wanted[size_t(y)][size_t(x)]);
                    if (valid != 0) {
                        ++inReach;
                        beyondFirstRing += std::max(std::abs(x - fromX), std::abs(y - fromY)) > 1 ? 1 : 0;
                        ASSERT_FALSE(path.empty());
                        EXPECT_EQ(path.front(), from);
                        EXPECT_EQ(path.back(), CGridPoint(x, y));
                    }
                }
            }
            validator.EndValidation();
            unit.UseCoverGrid(&cover);
        }
    }
    // The sweep must have met tiles in reach well beyond the first ring.
    EXPECT_GT(inReach, 0);
    EXPECT_GT(beyondFirstRing, 0);
    for (uint32_t y = 0; y < 9; ++y) {
        Map().SetTileBlocked(5, y, 0);
    }
    Map().SetTileBlocked(2, 4, 0);
}

// A pass holds the tactical map's one path finder until it ends; a second
// pass meanwhile fails and shows nothing; a validator dropped mid-pass gives
// the finder back.
TEST_F(TacticalTileValidatorTest, PassHoldsThePathFinderUntilItEnds)
{
    CSectorMapper* mapper = GetTacticalSectorMapper();
    ASSERT_EQ(mapper->GetPathFinderCount(), 1);
    Place(A(), 2, 2);
    Place(E(), 9, 9);
    std::deque<CGridPoint> path;
    CTacticalTileValidator first(mapper, &A());
    {
        CTacticalTileValidator second(mapper, &A());
        ASSERT_EQ(first.BeginValidation(0, 0, 5, 5), S_OK);
        EXPECT_EQ(mapper->CountPathFindersInUse(), 1);
        EXPECT_EQ(second.BeginValidation(0, 0, 5, 5), E_FAIL);
        EXPECT_EQ(second.IsTileValid(3, 2, path, 0), 0);
        first.EndValidation();
        EXPECT_EQ(mapper->CountPathFindersInUse(), 0);
        EXPECT_EQ(first.IsTileValid(3, 2, path, 0), 0) << "no pass, no cost field";
        ASSERT_EQ(second.BeginValidation(0, 0, 5, 5), S_OK);
        EXPECT_EQ(second.IsTileValid(3, 2, path, 0), 1);
    }
    EXPECT_EQ(mapper->CountPathFindersInUse(), 0);
    CTacticalTileValidator withoutMapper(nullptr, &A());
    EXPECT_EQ(withoutMapper.BeginValidation(0, 0, 5, 5), E_FAIL);
    EXPECT_EQ(withoutMapper.IsTileValid(3, 2, path, 1), 0);
}

// The default validator accepts what the world accepts for placement: every
// tile of the world map, the open tiles of the tactical map, and any tile
// with accept-any, but nothing without a mapper.
TEST_F(TacticalTileValidatorTest, DefaultValidatorFollowsThePlacementTest)
{
    CSectorMapper* tactical = GetTacticalSectorMapper();
    tactical->ReserveTiles(4, 4, 0);
    CDefaultTileValidator onWorldMap(GetWorldSectorMapper());
    CDefaultTileValidator onBattleMap(tactical);
    CDefaultTileValidator withoutMapper(nullptr);
    EXPECT_EQ(onBattleMap.BeginValidation(0, 0, 3, 3), S_OK);
    const struct
    {
        CDefaultTileValidator* validator;
        int32_t x, y;
        int32_t acceptAny;
        int32_t valid;
    } cases[] = {
        {&onWorldMap, 4, 4, 0, 1},   {&onWorldMap, -5, 900, 0, 1}, {&onBattleMap, 3, 3, 0, 1},
        {&onBattleMap, 4, 4, 0, 0},  {&onBattleMap, 4, 4, 1, 1},   {&onBattleMap, MAP_SIZE, 0, 0, 0},
        {&withoutMapper, 3, 3, 1, 0},
    };
    std::deque<CGridPoint> path;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(c.validator->IsTileValid(c.x, c.y, path, c.acceptAny), c.valid);
        EXPECT_TRUE(path.empty());
    }
    onBattleMap.EndValidation();
}
