/*
 * Checks which fog mask cell a map position gets from the explored land of the local player.
 * CFOWMaskTestWorld builds a small map, UpdateFOWMaskCells takes the cells from its visibility
 * grid, and GetFOWMaskIndexAt reads them back, on request through the tile filter of an object.
 * The cells are shared state outside the fixture: they change at an update or a reset, so a test
 * that alters the grid, the game type or the view has to update before it reads.
 */
#include "game/SceneNodes/FOWMaskCells.h"

#include "game/SceneNodes/TileMaskExclusion.h"
#include "game/World/IGameContext.h"
#include "tests/game/SceneNodes/FOWMaskTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
class CFOWMaskTestGameContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return type; }
    // Public, so that a test can switch the kind of game between two updates.
    int32_t type = GAME_STANDARD;
};

class FOWMaskCellsTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the world has already taken its first cells
    // when the context is set.
    FOWMaskCellsTest() { SetGameContext(&context); }
    // Clears the global pointer while the context it points to still exists; the members go after
    // this body.
    ~FOWMaskCellsTest() override { SetGameContext(nullptr); }

    CFOWMaskTestGameContext context;
    CFOWMaskTestWorld world;
};
} // namespace

TEST_F(FOWMaskCellsTest, EachTileTakesTheFogEdgeCellOfTheLocalPlayersExploredLand)
{
    struct SCase
    {
        const char* name;
        int32_t x, y;
        float cell;
    };
    const SCase cases[] = {
        {"inside the explored square", 8, 8, FOW_MASK_CELL_NONE},
        {"its north edge", 8, 10, 0.0f},
        {"its west edge", 6, 8, 1.0f},
        {"its south edge", 8, 6, 6.0f},
        {"its east edge", 10, 8, 7.0f},
        {"its north-west corner", 6, 10, 2.0f},
        {"its south-east corner", 10, 6, 9.0f},
        {"unexplored", 2, 2, FOW_MASK_CELL_UNEXPLORED},
        {"unexplored, a sector nothing is explored in", 14, 14, FOW_MASK_CELL_UNEXPLORED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(CFOWMaskTestWorld::CellAt(c.x, c.y), c.cell);
    }
    // Off the map, and positions no tile lies under, mask nothing.
    const float nowhere[][3] = {{-50.0f, 0.0f, 850.0f},
                                {850.0f, 0.0f, 1650.0f},
                                {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
                                {1e30f, 0.0f, 1e30f}};
    for (const auto& at : nowhere) {
        EXPECT_FLOAT_EQ(GetFOWMaskIndexAt(at), FOW_MASK_CELL_NONE);
    }
    EXPECT_FLOAT_EQ(GetFOWMaskIndexAt(nullptr), FOW_MASK_CELL_NONE);
}

TEST_F(FOWMaskCellsTest, CellsChangeOnlyWhereTheTerrainRedrewTheFog)
{
    // Land explored north of the square: until the terrain marks the
    // sectors whose fog it redrew, the cells of those it marked before stay;
    // the next frame takes them.
    world.Explore(8, 12, 1.0f, 2);
    // Called directly, not through Refresh, so the test has marked no sector and the old cells
    // must stand.
    UpdateFOWMaskCells(true);
    EXPECT_FLOAT_EQ(CFOWMaskTestWorld::CellAt(8, 10), 0.0f);
    world.Refresh();
    // Radius 1 round (8, 12) opens rows 11 to 13: row 10 now has explored land to its north, and
    // (8, 13) becomes the new north edge.
    EXPECT_FLOAT_EQ(CFOWMaskTestWorld::CellAt(8, 10), FOW_MASK_CELL_NONE);
    EXPECT_FLOAT_EQ(CFOWMaskTestWorld::CellAt(8, 13), 0.0f);
}

TEST_F(FOWMaskCellsTest, NothingIsMaskedWhereTheMapIsNotWhatThePlayerSees)
{
    struct SCase
    {
        const char* name;
        bool shown;
        int32_t gameType;
        bool revealed;
        float cell;
    };
    const SCase cases[] = {
        {"a standard game", true, IGameContext::GAME_STANDARD, false, FOW_MASK_CELL_UNEXPLORED},
        {"a campaign", true, IGameContext::GAME_CAMPAIGN, false, FOW_MASK_CELL_UNEXPLORED},
        {"the view hidden under a full-screen window", false, IGameContext::GAME_STANDARD, false,
         FOW_MASK_CELL_NONE},
        {"the map editor", true, IGameContext::GAME_EDITOR, false, FOW_MASK_CELL_NONE},
        {"the view revealed", true, IGameContext::GAME_STANDARD, true, FOW_MASK_CELL_NONE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        context.type = c.gameType;
        world.grid->SetViewRevealed(c.revealed);
        UpdateFOWMaskCells(c.shown);
        // Tile (2, 2) is unexplored, so it reads as masked unless masking as a whole is off.
        EXPECT_FLOAT_EQ(CFOWMaskTestWorld::CellAt(2, 2), c.cell);
    }
    // A world torn down forgets its cells.
    world.grid->SetViewRevealed(false);
    context.type = IGameContext::GAME_STANDARD;
    // The last case left nothing masked. Without taking the cells again here, the check after the
    // reset would pass even if the reset did nothing.
    UpdateFOWMaskCells(true);
    ResetFOWMaskCells();
    EXPECT_FLOAT_EQ(CFOWMaskTestWorld::CellAt(2, 2), FOW_MASK_CELL_NONE);
}

TEST_F(FOWMaskCellsTest, AMaskFilterCutsAwayTheTilesItsObjectDoesNotClaim)
{
    // Held by pointer so that the object can be destroyed halfway while its filter number stays in
    // use.
    auto exclusion = std::make_unique<CTileMaskExclusion>();
    const int32_t filter = exclusion->GetMaskFilter();
    // 0 stands for "no filter", so an object must never be given it.
    ASSERT_NE(filter, 0);
    exclusion->ClaimTile(8, 10);
    exclusion->ClaimTile(2, 2);
    EXPECT_FLOAT_EQ(CFOWMaskTestWorld::CellAt(8, 10, filter), 0.0f);
    // Without the filter this explored tile would read as unmasked.
    EXPECT_FLOAT_EQ(CFOWMaskTestWorld::CellAt(8, 8, filter), FOW_MASK_CELL_EXCLUDED);
    // A claimed tile still takes its fog: unexplored stays cut away.
    EXPECT_FLOAT_EQ(CFOWMaskTestWorld::CellAt(2, 2, filter), FOW_MASK_CELL_UNEXPLORED);
    // Off the map no tile is tested.
    const float off[3] = {-50.0f, 0.0f, 50.0f};
    EXPECT_FLOAT_EQ(GetFOWMaskIndexAt(off, filter), FOW_MASK_CELL_NONE);
    exclusion->ReleaseTiles();
    // The object still exists but claims nothing, so its filter now cuts away a tile it let
    // through before.
    EXPECT_FLOAT_EQ(CFOWMaskTestWorld::CellAt(8, 10, filter), FOW_MASK_CELL_EXCLUDED);

    // A graphic that outlives its object passes everywhere; the next
    // object's number is a new one.
    exclusion.reset();
    EXPECT_FLOAT_EQ(CFOWMaskTestWorld::CellAt(8, 8, filter), FOW_MASK_CELL_NONE);
    CTileMaskExclusion next;
    // Reusing the number would let an old graphic be cut by the claims of an unrelated object.
    EXPECT_NE(next.GetMaskFilter(), filter);
    EXPECT_EQ(CTileMaskExclusion::TestTile(0, 5, 5), 1);
}
