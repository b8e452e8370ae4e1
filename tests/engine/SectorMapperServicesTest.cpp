/*
 * Exercises the mapper's map-wide services on the fixture's grid of 64 x 64 tiles: free-tile
 * search, tile collection, reservations, selection, visibility, territory, sector nodes and
 * per-tile storage. The tests place objects through the fixture, call the mapper and compare its
 * answers, their order and the objects' reference counts with values worked out by hand. The
 * static tile collectors and the sector ordering read a shared current mapper, so the tests that
 * set it clear it again before they end, because the fixture's mapper dies with its test.
 */
#include "engine/SectorMapper.h"

#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "engine/SectorDistanceOrder.h"
#include "engine/TerritoryGrid.h"
#include "engine/TileVisibilityGrid.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/SectorMapperTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace
{
// Passes the listed tiles.
class CListedTiles : public IBasicGameObjectTileFunctor
{
public:
    CListedTiles(int32_t x, int32_t y, bool findBest, std::set<std::pair<int32_t, int32_t>> passing)
        : m_Passing(std::move(passing))
    {
        // The start tile and the best flag are fields of the base functor. The search is handed no
        // start of its own, so they must be set before the call.
        m_StartX = x;
        m_StartY = y;
        m_FindBest = findBest;
    }
    // A plain lookup without a bounds check: a listed tile off the map passes here, so leaving it
    // out is up to the search.
    bool TestTile(int32_t x, int32_t y) override { return m_Passing.count({x, y}) != 0; }

    std::set<std::pair<int32_t, int32_t>> m_Passing;
};

// Keeps the collectors' order and ends each tile with a blank, so one string comparison checks
// both content and order.
std::string TileList(const std::vector<CGridPoint>& tiles)
{
    std::string text;
    for (const CGridPoint& tile : tiles) {
        text += std::to_string(tile.m_X) + "," + std::to_string(tile.m_Y) + " ";
    }
    return text;
}
} // namespace

using SectorMapperServices = CSectorMapperFixture;

TEST_F(SectorMapperServices, NearestFreeTileScansRingsColumnByColumn)
{
    struct SCase {
        const char* name; int32_t x; int32_t y; bool findBest;
        std::set<std::pair<int32_t, int32_t>> passing; bool found; int32_t foundX; int32_t foundY;
    };
    // Rings grow outwards from the start, and within a ring the lower x is met first. From 5,5 the
    // tile 6,5 is nearer in a straight line than 4,4, yet 4,4 is expected in both modes. Tile 5,7
    // lies in ring 2 and 9,9 in ring 4, so the nearer ring decides. From 0,0 the functor would
    // pass -1,0, but it is off the map and 1,1 is the answer.
    const SCase cases[] = {
        {"first of ring 1",            5, 5, false, {{6, 5}, {4, 4}}, true, 4, 4},
        {"best of ring 1",             5, 5, true,  {{6, 5}, {4, 4}}, true, 4, 4},
        {"nearer ring wins for best",  5, 5, true,  {{9, 9}, {5, 7}}, true, 5, 7},
        {"start tile never counts",    5, 5, false, {{5, 5}}, false, -1, -1},
        {"corner start, off-map ring", 0, 0, false, {{-1, 0}, {1, 1}}, true, 1, 1},
        {"nothing passes",             5, 5, true,  {}, false, -1, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CListedTiles functor(c.x, c.y, c.findBest, c.passing);
        int32_t x = -1;
        int32_t y = -1;
        EXPECT_EQ(m_Mapper.FindNearestFreeTile(&functor, &x, &y), c.found);
        // The outputs are compared just for a hit; what they hold after a miss is left open.
        if (c.found) {
            EXPECT_EQ(x, c.foundX);
            EXPECT_EQ(y, c.foundY);
        }
    }
    int32_t x = 0;
    EXPECT_FALSE(m_Mapper.FindNearestFreeTile(nullptr, &x, &x));
}

TEST_F(SectorMapperServices, TileCollectorsUseTheCurrentMapper)
{
    // The leftover tile shows that a collector empties the list even when no mapper is current.
    std::vector<CGridPoint> tiles{CGridPoint(9, 9)};
    CSectorMapper::SetCurrentSectorMapper(nullptr);
    CSectorMapper::CollectTilesInRing(5, 5, 0, 1, tiles);
    EXPECT_TRUE(tiles.empty());

    CSectorMapper::SetCurrentSectorMapper(&m_Mapper);
    // Radii 0 to 2 cover a full 5 x 5 square, 25 tiles. Ring 2 alone is that square less the inner
    // 3 x 3: 25 - 9 = 16.
    CSectorMapper::CollectTilesInRing(5, 5, 0, 2, tiles);
    EXPECT_EQ(tiles.size(), 25u);
    CSectorMapper::CollectTilesInRing(5, 5, 2, 2, tiles);
    EXPECT_EQ(tiles.size(), 16u);
    CSectorMapper::CollectTilesInRing(0, 0, 1, 1, tiles);
    EXPECT_EQ(TileList(tiles), "0,1 1,0 1,1 ");
    // The last argument leaves the centre out, so the corner tile 63,63 yields its three
    // neighbours on the map.
    CSectorMapper::CollectTilesInRadius(63, 63, 1, tiles, true);
    EXPECT_EQ(TileList(tiles), "62,62 62,63 63,62 ");
    // A centre off the map gives nothing, although 0,2 to 0,4 would lie within the radius.
    CSectorMapper::CollectTilesInRadius(-1, 3, 1, tiles, false);
    EXPECT_TRUE(tiles.empty());

    TileSet set;
    // The set version is called on a mapper directly. With the centre kept, the corner gives 2 x 2
    // tiles.
    m_Mapper.CollectTileSetAroundTile(0, 0, 1, set, false);
    EXPECT_EQ(set.size(), 4u);
    CSectorMapper::SetCurrentSectorMapper(nullptr);
}

TEST_F(SectorMapperServices, ReservedTilesAndTheirRebuild)
{
    m_Mapper.ReserveTiles(-3, -3, 0);   // a tile off the map is reserved as asked
    m_Mapper.ReserveTiles(0, 0, 1);     // clipped: 4 tiles
    EXPECT_EQ(m_Mapper.GetReservedTileCount(), 5);
    EXPECT_TRUE(m_Mapper.IsTileReserved(1, 1));
    EXPECT_FALSE(m_Mapper.IsTileReserved(2, 2));
    EXPECT_TRUE(m_Mapper.IsTileReserved(64, 2));   // every off-map tile counts as reserved

    Place(2, 0, 10, 10);
    Place(4, 0, 20, 20);
    // Destroyed objects stay placed but must reserve nothing, so this one adds to no count below.
    Place(2, 0, 40, 40)->WriteFlag(CBasicGameObject::FLAG_DESTROYED, true);
    struct SCase { const char* name; int32_t sector; std::vector<int32_t> skipped; int32_t count; };
    // Radius 1 reserves 3 x 3 = 9 tiles per object. The two live objects give 18, which also shows
    // that a rebuild drops the five tiles reserved by hand. Sector 0 covers tiles 0 to 15 each
    // way, so it holds the object at 10,10 but not the one at 20,20.
    const SCase cases[] = {
        {"whole map",            -1, {}, 18},
        {"invalid sector: whole", 99, {}, 18},
        {"one sector",             0, {}, 9},
        {"a kind skipped",        -1, {4}, 9},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Mapper.RebuildReservedTiles(c.sector, 1, c.skipped);
        EXPECT_EQ(m_Mapper.GetReservedTileCount(), c.count);
    }
}

TEST_F(SectorMapperServices, SelectionHoldsAReferencePerEntry)
{
    CTestMapObject* unit = Place(2, 0, 1, 1);
    CTestMapObject* other = Place(3, 0, 1, 1);
    CTestMapObject* hidden = Place(2, 0, 2, 2);
    hidden->SetHidden(true);
    CTestMapObject* fixed = Place(2, 0, 3, 3);
    fixed->m_Selectable = false;

    EXPECT_FALSE(m_Mapper.AddToSelection(nullptr));
    EXPECT_FALSE(m_Mapper.AddToSelection(fixed));
    EXPECT_FALSE(m_Mapper.AddToSelection(hidden));
    // The third argument admits a hidden object; the second, used further down, admits one that is
    // already selected.
    EXPECT_TRUE(m_Mapper.AddToSelection(hidden, false, true));
    EXPECT_TRUE(m_Mapper.AddToSelection(unit));
    EXPECT_FALSE(m_Mapper.AddToSelection(unit));
    EXPECT_TRUE(m_Mapper.AddToSelection(unit, true));   // appended again
    EXPECT_TRUE(m_Mapper.AddToSelection(other));
    EXPECT_EQ(m_Mapper.GetSelection().size(), 4u);
    // Three references exist without any selection: the fixture's and those of the mapper's
    // filings. The two entries for this object add one each, 3 + 2 = 5.
    EXPECT_EQ(unit->GetRefCount(), 5);

    CBasicGameObject* selected = m_Mapper.GetSelectedObjectOfKind(0, 3);
    EXPECT_EQ(selected, other);
    // The query hands out a reference of its own, so the caller has to release it or the final
    // count of 3 would be off.
    selected->Release();
    EXPECT_EQ(m_Mapper.GetSelectedObjectOfKind(1, 3), nullptr);

    // Kind 2 leaves in order; kind 3 stays, and so do the references' balance.
    EXPECT_TRUE(m_Mapper.DeselectAll(2));
    // The first call removed three entries, the hidden object's and both of the unit's. With none
    // of that kind left, the call reports false.
    EXPECT_FALSE(m_Mapper.DeselectAll(2));
    ASSERT_EQ(m_Mapper.GetSelection().size(), 1u);
    EXPECT_EQ(m_Mapper.GetSelection()[0], other);
    EXPECT_FALSE(unit->IsSelected());
    EXPECT_EQ(unit->GetRefCount(), 3);
    EXPECT_EQ(hidden->GetRefCount(), 3);

    EXPECT_TRUE(m_Mapper.RemoveFromSelection(other));
    EXPECT_FALSE(m_Mapper.RemoveFromSelection(other));
    EXPECT_TRUE(m_Mapper.GetSelection().empty());
    EXPECT_EQ(other->GetRefCount(), 3);
}

TEST_F(SectorMapperServices, HiddenFlagsFollowTheVisibilityGrid)
{
    CTestMapObject* near = Place(2, 1, 4, 4);
    CTestMapObject* far = Place(2, 1, 40, 40);
    // Starts hidden, so the refresh has to clear the flag actively and not merely leave it alone.
    CTestMapObject* own = Place(2, 0, 41, 41);   // the player's own, beyond any sight of its
    own->SetHidden(true);
    CTileVisibilityGrid* grid = m_Mapper.GetVisibilityGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->AddSightSource(5, 5, 2.0f, 0, 7));

    // Refreshes the sectors around tile 5,5 for player 0. Tile 40,40 lies in sector 2,2, so its
    // object keeps a stale visible state until the rectangle below covers all 4 x 4 sectors.
    m_Mapper.RefreshHiddenAroundTile(5, 5, -1, 0);
    EXPECT_FALSE(near->IsHidden());
    EXPECT_FALSE(far->HasFlag(CBasicGameObject::FLAG_HIDDEN));   // not in a refreshed sector
    m_Mapper.RefreshHiddenInSectorRect(0, 0, 3, 3, 0);
    EXPECT_TRUE(far->IsHidden());
    EXPECT_FALSE(own->IsHidden()) << "a player's own objects are never hidden from it";

    EXPECT_FLOAT_EQ(m_Mapper.GetTileFogAlpha(5, 5, 0), 0.0f);
    EXPECT_FLOAT_EQ(m_Mapper.GetTileFogAlpha(40, 40, 0), 1.0f);
    EXPECT_TRUE(m_Mapper.IsTileHiddenFromPlayer(40, 40, 0));
    // World position 550,550 falls in tile 5,5 at 100 units a tile, the tile of the sight source.
    EXPECT_FALSE(m_Mapper.IsPositionHiddenFromPlayer(SMapPosition{550.0f, 550.0f, 0.0f}, 0));
    EXPECT_TRUE(m_Mapper.IsTileExploredByPlayer(4, 4, 0));
}

TEST_F(SectorMapperServices, TerritoryRebuildsFromInfluenceKinds)
{
    EXPECT_FALSE(m_Mapper.RebuildTerritory());   // nothing changed yet
    EXPECT_EQ(m_Mapper.GetTileOwner(1, 1), -1);
    EXPECT_EQ(m_Mapper.GetTileOwner(-1, 1), -1);
    m_Mapper.RegisterInfluenceKind(14);

    // Places an object that exerts influence of strength 5, so the cases below differ just in
    // kind, owner, place and radius.
    auto influence = [this](int32_t kind, int32_t owner, int32_t x, int32_t y, int32_t radius) {
        CTestMapObject* object = Place(kind, owner, x, y);
        object->SetExertsInfluence(true);
        object->SetInfluenceStrength(5.0f);
        object->SetInfluenceRadius(radius);
        return object;
    };
    influence(14, 1, 3, 4, 2);
    influence(14, -1, 20, 20, 2);    // no owner
    influence(2, 2, 30, 30, 2);      // not an influence kind
    influence(14, 3, 40, 40, 0);     // no radius
    // The oversized radius is logged with the object's name and the object is skipped: owner 2 is
    // missing from the owners collected below.
    CTestMapObject* crazy = influence(14, 2, 50, 50, 1001);
    crazy->SetName("Wild");
    influence(14, 4, 10, 10, 2)->WriteFlag(CBasicGameObject::FLAG_DESTROYED, true);

    // The log has to exist before the rebuild, which writes the message counted afterwards.
    CTestLog log;
    m_Mapper.SetTerritoryOverlay(true, true);
    EXPECT_TRUE(m_Mapper.RebuildTerritory());
    EXPECT_EQ(log.Count("Your game is about to hang...Object had crazy radius: Wild"), 1u);
    std::set<int32_t> owners;
    m_Mapper.GetTerritoryGrid()->CollectOwnersInRect(owners, 0, 0, 63, 63);
    EXPECT_EQ(owners, std::set<int32_t>{1});
    // The reach is a square: from 3,4 with radius 2, tile 5,6 is two columns and two rows away and
    // still owned, while 6,6 is three columns away and is not.
    EXPECT_EQ(m_Mapper.GetTileOwner(5, 6), 1);
    EXPECT_EQ(m_Mapper.GetTileOwner(6, 6), -1);

    m_Mapper.SetTerritoryOverlay(false, false);   // empties the changed cells
    EXPECT_TRUE(m_Mapper.GetTerritoryGrid()->GetChangedCells().empty());
    m_Mapper.AddTerritoryInfluence(1, 1, 0, -1, 0.0f, 3.0f);   // no strength: dropped
    EXPECT_FALSE(m_Mapper.NeedsTerritoryRedraw());
    // Strength -5 cancels the +5 that owner 1 had at 3,4, so the tile falls back to no owner. The
    // change asks for a redraw but not for a full rebuild.
    m_Mapper.AddTerritoryInfluence(3, 4, 1, -1, -5.0f, 2.0f);   // a withdrawal goes through
    EXPECT_EQ(m_Mapper.GetTileOwner(3, 4), -1);
    EXPECT_FALSE(m_Mapper.IsTerritoryFullRebuild());
    EXPECT_TRUE(m_Mapper.NeedsTerritoryRedraw());
    m_Mapper.SetTerritoryOverlaySuppressed(true);
    // Suppressing the overlay silences the redraw request but keeps the changed cells, so the
    // rebuild that follows still has work and returns true.
    EXPECT_FALSE(m_Mapper.NeedsTerritoryRedraw());
    EXPECT_TRUE(m_Mapper.RebuildTerritory());   // the withdrawal's cells
}

TEST_F(SectorMapperServices, SectorNodesAreTheQuadTreeLeavesOnePerSector)
{
    EXPECT_EQ(m_Mapper.GetSectorNode(0, 0), nullptr);   // no tree yet
    struct SCase { int32_t across; int32_t down; };
    // Uneven and single-row shapes check that the tree still ends in one leaf per sector when a
    // side cannot be halved evenly. The last case also fixes the root's name checked after the
    // loop.
    const SCase cases[] = {{4, 4}, {1, 1}, {2, 3}, {5, 1}, {7, 4}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.across) + " x " + std::to_string(c.down));
        ASSERT_EQ(m_Mapper.Initialize(100, 100, 16, 16, c.across, c.down), S_OK);
        ASSERT_EQ(m_Mapper.InitSectorNodes(), S_OK);
        std::set<CSceneNode*> leaves;
        for (int32_t index = 0; index < c.across * c.down; ++index) {
            // Sectors are numbered row by row. In the 7 x 4 case index 9 is x = 2, y = 1, so its
            // leaf is "SectorNode 2-1" and its box starts at 3200, 1600.
            const int32_t x = index % c.across;
            const int32_t y = index / c.across;
            SmartPtr<CSceneNode> node;
            // The getter returns a counted reference; Attach takes it over without adding another,
            // which keeps the root's counts below exact.
            node.Attach(m_Mapper.GetSectorNodeByIndex(index));
            ASSERT_TRUE(node);
            EXPECT_EQ(std::string(node->GetName()), "SectorNode " + std::to_string(x) + "-" + std::to_string(y));
            EXPECT_EQ(node->GetChildCount(), 0);
            // The leaf's box starts at its sector, a sector's world width a step.
            CBoundingBox box;
            node->GetLocalBoundingBox(&box);
            EXPECT_FLOAT_EQ(box.GetMin().x, float(x) * 1600.0f);
            EXPECT_FLOAT_EQ(box.GetMin().z, float(y) * 1600.0f);
            leaves.insert(node.Get());
        }
        // A set holds each node once, so a full count proves that no two sectors share a leaf.
        EXPECT_EQ(leaves.size(), size_t(c.across * c.down));
        // Column 4 of row 0 in a 4 x 4 grid would be index 4, the start of row 1, if the column
        // went unchecked; the answer must be null.
        EXPECT_EQ(m_Mapper.GetSectorNode(c.across, 0), nullptr);
        EXPECT_EQ(m_Mapper.GetSectorNode(0, -1), nullptr);
        EXPECT_EQ(m_Mapper.GetSectorNodeByIndex(c.across * c.down), nullptr);
    }

    SmartPtr<CSceneNode> root;
    root.Attach(m_Mapper.GetQuadTreeRoot());
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->GetName(), "Partition 0, 0, 7, 4");
    // One reference is the mapper's, the other the test's. A drop to 1 therefore shows that the
    // mapper has let go.
    EXPECT_EQ(root->GetRefCount(), 2);
    // A second set-up lets the old tree go, and a new map drops it.
    ASSERT_EQ(m_Mapper.InitSectorNodes(), S_OK);
    EXPECT_EQ(root->GetRefCount(), 1);
    SmartPtr<CSceneNode> second;
    second.Attach(m_Mapper.GetQuadTreeRoot());
    ASSERT_EQ(m_Mapper.Initialize(100, 100, 16, 16, 2, 2), S_OK);
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(m_Mapper.GetQuadTreeRoot(), nullptr);
}

TEST_F(SectorMapperServices, SectorsSortNearestFirst)
{
    CSectorMapper::SetCurrentSectorMapper(&m_Mapper);
    std::vector<int32_t> sectors{15, 0, 6, 3, 5};
    std::stable_sort(sectors.begin(), sectors.end(), CSectorDistanceOrder(1, 1));
    // On the 4 x 4 grid these are sectors 1,1, then 0,0 and 2,1, then 3,3 and 3,0. The distance
    // behaves as the larger of the column and row steps, 0, 1, 1, 2 and 2, and the stable sort
    // keeps ties in their input order.
    EXPECT_EQ(sectors, (std::vector<int32_t>{5, 0, 6, 15, 3}));
    CSectorMapper::SetCurrentSectorMapper(nullptr);
    // With no current mapper the comparison returns false, so sectors count as equal and a sort
    // leaves them as they were.
    EXPECT_FALSE(CSectorDistanceOrder(1, 1)(0, 15));
}

TEST_F(SectorMapperServices, TileGridsStayInsideTheMap)
{
    m_Mapper.SetTileGridValue(63, 2, 7);
    // A write off the map is dropped and a read there gives 0.
    m_Mapper.SetTileGridValue(64, 2, 9);
    EXPECT_EQ(m_Mapper.GetTileGridValue(63, 2), 7);
    EXPECT_EQ(m_Mapper.GetTileGridValue(64, 2), 0);
    EXPECT_EQ(m_Mapper.GetTileSet(0, 0), nullptr);
    m_Mapper.AllocateTileSetGrid();
    ASSERT_NE(m_Mapper.GetTileSet(63, 63), nullptr);
    m_Mapper.GetTileSet(63, 63)->insert(4);
    // A second allocation must keep the existing sets; the inserted 4 would be lost otherwise.
    m_Mapper.AllocateTileSetGrid();   // once only
    EXPECT_EQ(m_Mapper.GetTileSet(63, 63)->size(), 1u);
    EXPECT_EQ(m_Mapper.GetTileSet(64, 0), nullptr);
}
