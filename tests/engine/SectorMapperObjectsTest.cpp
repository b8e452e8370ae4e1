/*
 * Checks how the mapper converts positions to tiles and sectors, and how it files objects, moves
 * them between sectors and lets them go. Most object tests count references: one for the fixture's
 * own pointer, two for a filing (the sector list and the all-objects list) and one more while the
 * object is selected, so a leak or a double release shows as a wrong number. An object that knows
 * its mapper is refiled when its position changes. The remaining tests follow the order of filing,
 * the per-player undiscovered counts and the stepping of the mouse hit through a tile.
 */
#include "engine/SectorMapper.h"

#include "engine/BasicGameObjectFunctor.h"
#include "engine/ObjectVisitFunctors.h"
#include "tests/engine/SectorMapperTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Counts the objects a walk visits.
class CCountingFunctor : public IBasicGameObjectBaseFunctor
{
public:
    // Keeps a bare pointer without taking a reference, so a walk with this functor leaves the
    // reference counts under test unchanged.
    void Visit(CBasicGameObject* object) override { m_Visited.push_back(object); }
    std::vector<CBasicGameObject*> m_Visited;
};

// Kind 0 counts the objects of every kind.
int32_t CountOfKind(CSectorMapper& mapper, int32_t kind)
{
    CCountingFunctor counter;
    mapper.ForEachObjectOfKind(kind, &counter);
    return int32_t(counter.m_Visited.size());
}
} // namespace

using SectorMapperObjects = CSectorMapperFixture;

// The grid has tiles of 100 units, 16 x 16 tiles to a sector and 4 x 4 sectors, so a sector is
// 1600 units wide and the map ends at tile 63. For example, 1599.9 / 100 truncates to tile 15, and
// 15 / 16 gives sector column 0.
TEST(SectorMapperGrid, ConvertsWorldTileAndSector)
{
    CSectorMapper mapper;
    ASSERT_EQ(mapper.Initialize(100, 100, 16, 16, 4, 4), S_OK);
    // Marks the cases whose float does not fit an int32_t. Their tile is left unchecked, but the
    // sector must still come out as -1.
    const int32_t anyTile = INT32_MIN;
    struct SCase { const char* name; float worldX; int32_t tile; int32_t sector; };
    const SCase cases[] = {
        {"last unit of sector 0", 1599.9f, 15, 0},
        {"first unit of sector 1", 1600.0f, 16, 1},
        {"just below 0 truncates to 0", -0.5f, 0, 0},
        {"tile -1 has no sector", -100.0f, -1, -1},
        {"past the map", 6400.0f, 64, -1},
        {"not a number", std::nanf(""), anyTile, -1},
        {"beyond 32 bits", 1e12f, anyTile, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tile != anyTile) {
            EXPECT_EQ(mapper.PositionToTileX(c.worldX), c.tile);
        }
        EXPECT_EQ(mapper.SectorIndexOfPosition(SMapPosition{c.worldX, 10.0f, 0.0f}), c.sector);
    }
    // With true the result is the middle of the tile: 3 * 100 + 50 = 350. For a negative tile the
    // half is taken away instead: -100 - 50 = -150.
    EXPECT_EQ(mapper.TileXToWorld(3, true), 350);
    EXPECT_EQ(mapper.TileXToWorld(-1, true), -150);
    int32_t sx = 0;
    int32_t sy = 0;
    mapper.SectorIndexToCoords(-1, sx, sy);
    EXPECT_EQ(sx, -1);
    EXPECT_EQ(sy, -1);
    // Indices run row by row, four to a row: 6 % 4 = 2 and 6 / 4 = 1.
    mapper.SectorIndexToCoords(6, sx, sy);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 1);
    // Column 4 is past the last one. Without the range check the sum 4 + 0 * 4 would name the
    // first sector of the next row.
    EXPECT_EQ(mapper.SectorCoordsToIndex(4, 0), -1);
    EXPECT_EQ(mapper.GetSectorIndex(17, 33), 1 + 2 * 4);
    EXPECT_EQ(mapper.GetSectorBlockX(900), 1);   // tile 9 of its sector
    EXPECT_EQ(mapper.GetSectorBlockX(2400), 1);  // tile 24 is tile 8 of sector 1
    // Unlike the tile conversion, which takes -0.5 to tile 0, one unit left of the map is already
    // outside sector 0.
    EXPECT_EQ(mapper.WorldToSectorX(-1), -1);
}

TEST(SectorMapperGrid, ViewRectangleIsWidenedByTheMargin)
{
    CSectorMapper mapper;
    // The arguments are left, top, right and bottom, with y growing upwards. The margin of 50
    // widens x to 950..3050 and y to 450..2050, and the point (3050, 2050) shows that the edges
    // belong to the view.
    mapper.SetViewRect(1000, 2000, 3000, 500);
    mapper.SetViewMargin(50);
    struct SCase { float x; float y; bool inView; };
    const SCase cases[] = {
        {2000.0f, 1000.0f, true}, {951.0f, 1000.0f, true}, {949.0f, 1000.0f, false},
        {3050.0f, 2050.0f, true}, {3051.0f, 1000.0f, false}, {2000.0f, 449.0f, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(mapper.IsPositionInView(SMapPosition{c.x, c.y, 0.0f}), c.inView) << c.x << "," << c.y;
    }
}

TEST_F(SectorMapperObjects, FilingHoldsTwoReferencesAndRemovalGivesThemBack)
{
    CTestMapObject* object = Place(2, 0, 5, 5);
    // One reference is the fixture's, the other two are the filing's.
    EXPECT_EQ(object->GetRefCount(), 3);
    EXPECT_EQ(object->GetSectorIndex(), 0);
    EXPECT_EQ(m_Mapper.GetFiledObjectCount(), 1);

    m_Mapper.RemoveObject(object);
    EXPECT_EQ(object->GetRefCount(), 1);
    EXPECT_EQ(object->GetSectorIndex(), -1);
    // The sector it left is remembered after removal, while the current index goes to -1.
    EXPECT_EQ(object->GetPreviousSectorIndex(), 0);
    EXPECT_EQ(m_Mapper.GetFiledObjectCount(), 0);
    EXPECT_EQ(CountOfKind(m_Mapper, 0), 0);

    // A second removal, or one of an object never filed, changes nothing.
    m_Mapper.RemoveObject(object);
    m_Mapper.RemoveObject(nullptr);
    TestObjectPtr loose(new CTestMapObject());
    m_Mapper.RemoveObject(loose.Get());
    EXPECT_EQ(object->GetRefCount(), 1);
    EXPECT_EQ(loose->GetRefCount(), 1);
    // Catches a release too many that the plain reference count might not show.
    EXPECT_EQ(object->GetOverReleaseCount(), 0);
}

TEST_F(SectorMapperObjects, MovingAcrossASectorBorderRefilesWithoutLeaking)
{
    // Tile 15 is the last column of sector 0, so a move of one tile crosses the border.
    CTestMapObject* object = Place(2, 0, 15, 3);
    object->SetPosition(1550.0f, 350.0f, 0.0f);
    ASSERT_EQ(object->GetSectorIndex(), 0);

    struct SStep { float x; int32_t sector; int32_t previous; };
    const SStep steps[] = {
        {1650.0f, 1, 0},    // across the border
        {1700.0f, 1, 0},    // inside sector 1: untouched
        {1550.0f, 0, 1},    // and back
        {7000.0f, 0, 1},    // off the map: stays filed where it was
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.x);
        // No call to the mapper is needed: setting the position refiles the object when its sector
        // changes.
        object->SetPosition(step.x, 350.0f, 0.0f);
        EXPECT_EQ(object->GetSectorIndex(), step.sector);
        // The previous sector changes only on a real refile. The step to 1700 stays in sector 1
        // and keeps 0; the step to 7000 is refused and keeps 1.
        EXPECT_EQ(object->GetPreviousSectorIndex(), step.previous);
        EXPECT_EQ(object->GetRefCount(), 3);
        EXPECT_EQ(m_Mapper.GetSectorObjectCount(step.sector), 1);
        // The steps use only sectors 0 and 1, so 1 - sector is the other one, which must have let
        // the object go.
        EXPECT_EQ(m_Mapper.GetSectorObjectCount(1 - step.sector), 0);
        EXPECT_EQ(CountOfKind(m_Mapper, 2), 1);
    }
}

TEST_F(SectorMapperObjects, AnUntrustedSectorIndexDoesNotStopFiling)
{
    // A sector index set by other code (or read from a save) equal to the
    // object's sector must not pass for a filing.
    TestObjectPtr object(new CTestMapObject());
    object->SetSectorIndex(0);
    object->SetPosition(SVector3{250.0f, 250.0f, 0.0f});
    m_Mapper.AddObject(object.Get());
    EXPECT_EQ(m_Mapper.GetFiledObjectCount(), 1);
    EXPECT_EQ(object->GetRefCount(), 3);

    // And a wrong index on a filed object does not keep it from moving.
    object->SetSectorIndex(1);
    object->SetPosition(SVector3{1650.0f, 250.0f, 0.0f});
    m_Mapper.AddObject(object.Get());
    EXPECT_EQ(m_Mapper.GetSectorObjectCount(0), 0);
    EXPECT_EQ(m_Mapper.GetSectorObjectCount(1), 1);
    m_Mapper.RemoveObject(object.Get());
    EXPECT_EQ(object->GetRefCount(), 1);
}

TEST_F(SectorMapperObjects, TheLastFilingReferenceDeletesTheObject)
{
    // Only the mapper holds it: removal must delete it exactly once
    // (the sanitizer build checks there is neither a leak nor a double free).
    CTestMapObject* object = new CTestMapObject();
    object->SetSectorMapper(&m_Mapper);
    object->SetTilePosition(3, 3, 0.0f, 0.0f, false);
    object->SetPosition(1650.0f, 350.0f, 0.0f);   // a refile on the way
    ASSERT_EQ(object->GetRefCount(), 2);
    // Deletes the object, so the pointer must not be used afterwards; only the mapper's own count
    // is checked.
    m_Mapper.RemoveObject(object);
    EXPECT_EQ(m_Mapper.GetFiledObjectCount(), 0);
}

TEST_F(SectorMapperObjects, InitializeAndClearReleaseEveryFiling)
{
    CTestMapObject* a = Place(2, 0, 1, 1);
    CTestMapObject* b = Place(3, 1, 40, 40);
    ASSERT_TRUE(m_Mapper.AddToSelection(a));
    // Fixture, two for the filing and one for the selection.
    EXPECT_EQ(a->GetRefCount(), 4);

    // A new grid makes the old sector indices meaningless, so every filing is dropped. Sectors are
    // now 8 tiles wide: tile 9 lies in sector 1, where the old grid would have put it in sector 0.
    ASSERT_EQ(m_Mapper.Initialize(100, 100, 8, 8, 4, 4), S_OK);
    EXPECT_EQ(a->GetRefCount(), 2);   // the selection stays
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(a->GetSectorIndex(), -1);
    // Filed anew on the new grid.
    a->SetTilePosition(9, 1, 0.0f, 0.0f, false);
    EXPECT_EQ(a->GetSectorIndex(), 1);
    EXPECT_EQ(a->GetRefCount(), 4);

    // Goes further than Initialize and empties the selection too, which takes the count from 4
    // straight to 1.
    m_Mapper.ClearAllObjects();
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_TRUE(m_Mapper.GetSelection().empty());
}

TEST_F(SectorMapperObjects, PurgeTakesOutDestroyedObjectsThatLeaveTheMapper)
{
    CTestMapObject* leaving = Place(2, 0, 1, 1);
    CTestMapObject* staying = Place(2, 0, 1, 1);
    CTestMapObject* alive = Place(2, 0, 1, 1);
    // A destroyed object can refuse to leave. The purge then skips it and it keeps both filing
    // references.
    staying->SetLeavesMapperOnRemoval(false);
    ASSERT_TRUE(m_Mapper.AddToSelection(leaving));
    leaving->WriteFlag(CBasicGameObject::FLAG_DESTROYED, true);
    staying->WriteFlag(CBasicGameObject::FLAG_DESTROYED, true);

    m_Mapper.PurgeDestroyedObjects();
    // Filing and selection are both given up, 4 - 2 - 1 = 1, and the link to the mapper is cut.
    EXPECT_EQ(leaving->GetRefCount(), 1);
    EXPECT_EQ(leaving->GetSectorMapper(), nullptr);
    EXPECT_TRUE(m_Mapper.GetSelection().empty());
    EXPECT_EQ(staying->GetRefCount(), 3);
    EXPECT_EQ(alive->GetRefCount(), 3);
    EXPECT_EQ(m_Mapper.GetFiledObjectCount(), 2);
}

TEST_F(SectorMapperObjects, RemoveFromWorldUnfilesTheObject)
{
    CTestMapObject* object = Place(2, 0, 1, 1);
    object->RemoveFromWorld();
    EXPECT_EQ(object->GetRefCount(), 1);
    EXPECT_EQ(m_Mapper.GetFiledObjectCount(), 0);
}

// A tile is walked in filing order: within a kind, the order the objects
// came to their sector. A restored order (a loaded game's) puts the objects
// named last, in both the tile's sector list and the all-objects list, and
// changes nothing else about their filing.
TEST_F(SectorMapperObjects, ARestoredFilingOrderIsTheOrderATileIsWalkedIn)
{
    // Collecting hands out a reference for each object. They are given back here, and the returned
    // pointers stay valid because the fixture still holds the objects.
    auto order = [](std::vector<CBasicGameObject*> held) {
        std::vector<CBasicGameObject*> objects = held;
        ReleaseAll(held);
        return objects;
    };
    auto tileOrder = [&]() {
        std::vector<CBasicGameObject*> held;
        m_Mapper.CollectObjectsAtTile(5, 5, 0, held);
        return order(held);
    };
    auto filingOrder = [&](int32_t kind) {
        std::vector<CBasicGameObject*> held;
        m_Mapper.CollectFilingOrder(kind, held);
        return order(held);
    };
    using Objects = std::vector<CBasicGameObject*>;
    CTestMapObject* first = Place(2, 1, 5, 5);
    // Tile (40, 40) is in sector 10, so this object appears in the all-objects order but never in
    // the tile's.
    CTestMapObject* away = Place(2, 0, 40, 40);
    CTestMapObject* second = Place(2, 0, 5, 5);
    CTestMapObject* feature = Place(3, 0, 5, 5);
    ASSERT_EQ(tileOrder(), (Objects{first, second, feature}));
    ASSERT_EQ(filingOrder(2), (Objects{first, away, second}));

    TestObjectPtr loose(new CTestMapObject());
    // The null entry and the object that was never filed are skipped; naming an object does not
    // file it.
    m_Mapper.RestoreFilingOrder({second, nullptr, loose.Get(), away, first});
    EXPECT_EQ(tileOrder(), (Objects{second, first, feature}));
    EXPECT_EQ(filingOrder(2), (Objects{second, away, first}));
    // The order is restored within each kind only. The feature was not named, yet it still comes
    // last because kind 3 follows kind 2.
    EXPECT_EQ(filingOrder(0), (Objects{second, away, first, feature}));
    for (CTestMapObject* object : {first, away, second, feature}) {
        EXPECT_EQ(object->GetRefCount(), 3);
    }
    EXPECT_EQ(loose->GetRefCount(), 1);
    // The tile's three objects; the fourth is filed in sector 10.
    EXPECT_EQ(m_Mapper.GetSectorObjectCount(0), 3);
    EXPECT_EQ(m_Mapper.GetFiledObjectCount(), 4);

    // A destroyed object is no longer listed.
    away->WriteFlag(CBasicGameObject::FLAG_DESTROYED, true);
    EXPECT_EQ(filingOrder(2), (Objects{second, first}));
}

TEST_F(SectorMapperObjects, FilingCountsTheObjectForPlayersWhoDoNotKnowIt)
{
    // The arguments are sector, player and count. Both players start with an entry of 0, so a
    // later change can only come from the filing.
    m_Mapper.SetUndiscoveredCount(0, 1, 0);
    m_Mapper.SetUndiscoveredCount(0, 2, 0);
    EXPECT_FALSE(m_Mapper.HasUndiscoveredObjects(0, 1));
    // A player without an entry is taken to have something left to discover.
    EXPECT_TRUE(m_Mapper.HasUndiscoveredObjects(0, 3));   // no entry
    CTestMapObject* object = new CTestMapObject();
    object->SetOwner(2);
    object->SetSectorMapper(&m_Mapper);
    object->SetTilePosition(1, 1, 0.0f, 0.0f, false);
    // Filing raised player 1's count from 0 to 1.
    EXPECT_TRUE(m_Mapper.HasUndiscoveredObjects(0, 1));
    EXPECT_FALSE(m_Mapper.HasUndiscoveredObjects(0, 2));   // the owner knows it
    m_Mapper.DecrementUndiscoveredCount(0, 1);
    EXPECT_FALSE(m_Mapper.HasUndiscoveredObjects(0, 1));

    // A second Set writes the pair's entry; none is added, however often the
    // sight checks set it.
    m_Mapper.SetUndiscoveredCount(0, 1, 5);
    // Leaves 4, so the Set to 0 that follows has to replace the value; if it added a second entry,
    // the old 4 might still be found.
    m_Mapper.DecrementUndiscoveredCount(0, 1);
    m_Mapper.SetUndiscoveredCount(0, 1, 0);
    EXPECT_FALSE(m_Mapper.HasUndiscoveredObjects(0, 1));
    m_Mapper.IncrementUndiscoveredCount(0, 1);
    EXPECT_TRUE(m_Mapper.HasUndiscoveredObjects(0, 1));
    for (int32_t pass = 0; pass < 100; ++pass) {
        m_Mapper.SetUndiscoveredCount(0, 1, pass);
        m_Mapper.SetUndiscoveredCount(0, 2, 0);
    }
    // One entry for each of the two players after 100 passes. The last pass left 99 for player 1
    // and 0 for player 2, and asking about player 3 added none.
    EXPECT_EQ(m_Mapper.GetUndiscoveredEntryCount(), 2u);
    EXPECT_TRUE(m_Mapper.HasUndiscoveredObjects(0, 1));
    EXPECT_FALSE(m_Mapper.HasUndiscoveredObjects(0, 2));
    // The mapper holds the only references, so this also deletes the object.
    m_Mapper.RemoveObject(object);
}

TEST_F(SectorMapperObjects, MouseHitStepsThroughTheObjectsOfATile)
{
    CTestMapObject* first = Place(2, 0, 4, 4);
    CTestMapObject* second = Place(3, 0, 4, 4);
    CTestMapObject* third = Place(5, 0, 4, 4);
    Place(2, 0, 5, 4);
    CTestMapObject* hidden = Place(2, 0, 4, 4);
    // Hidden objects and excluded kinds share the tile but must never be hit.
    hidden->SetHidden(true);
    CTestMapObject* excluded = Place(9, 0, 4, 4);
    m_Mapper.AddMouseExcludedKind(9);

    const SMapPosition at{450.0f, 470.0f, 0.0f};
    // Each call returns the next object not yet hovered, in kind order. After the third all have
    // had their turn and the round starts again.
    CBasicGameObject* expected[] = {first, second, third, first, second};
    for (CBasicGameObject* want : expected) {
        CBasicGameObject* hit = m_Mapper.UpdateMouseHit(at);
        EXPECT_EQ(hit, want);
        if (hit != nullptr) {
            // A hit comes with a reference that the caller must release, or the final count of 3
            // would not hold.
            hit->Release();
        }
    }
    EXPECT_FALSE(excluded->HasFlag(CBasicGameObject::FLAG_MOUSE_HOVERED));

    // Another tile starts afresh: the old tile's hover flags are cleared.
    CBasicGameObject* hit = m_Mapper.UpdateMouseHit(SMapPosition{3050.0f, 3050.0f, 0.0f});
    EXPECT_EQ(hit, nullptr);
    EXPECT_FALSE(first->HasFlag(CBasicGameObject::FLAG_MOUSE_HOVERED));
    EXPECT_FALSE(second->HasFlag(CBasicGameObject::FLAG_MOUSE_HOVERED));
    for (const TestObjectPtr& object : m_Objects) {
        EXPECT_EQ(object->GetRefCount(), 3);
    }
    EXPECT_EQ(m_Mapper.UpdateMouseHit(SMapPosition{-50.0f, 10.0f, 0.0f}), nullptr);
}
