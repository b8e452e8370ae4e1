#include "game/Battle/TacticalTileValidator.h"

#include "game/Objects/WorldSectorMapper.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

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
