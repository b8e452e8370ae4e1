/*
 * Checks that the world's bulk destroy calls empty its lists and give back their references, and
 * that river and mountain objects agree with the map's tiles. The object test lists one object of
 * a kind, then compares list size and reference count around the destroy call. The river and
 * mountain tests change tiles first, call the world, and then read the result back through tile
 * queries and counts.
 */
#include "game/World/World.h"

#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/WorldProp.h"
#include "tests/game/World/TerrainWorldFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using WorldDestroyAll = TerrainWorld;
} // namespace

TEST_F(WorldDestroyAll, EachKindIsRetiredAndItsListEmptied)
{
    // These smart pointers keep their own references, so an object can still be asked for its
    // state after its list has let it go.
    SmartPtr<CGoodieHut> hut(new CGoodieHut(nullptr));
    SmartPtr<CResourceHoard> shard(new CResourceHoard(nullptr, 12));
    SmartPtr<CDungeon> dungeon(new CDungeon(nullptr));
    SmartPtr<CImprovement> improvement(new CImprovement(nullptr));
    SmartPtr<CResourceHoard> hoard(new CResourceHoard(nullptr, 13));
    SmartPtr<CWorldProp> prop(new CWorldProp());
    // Kept alive by default, a test object would outlive the test.
    hut->SetKeepAlive(0);
    shard->SetKeepAlive(0);
    dungeon->SetKeepAlive(0);
    improvement->SetKeepAlive(0);
    hoard->SetKeepAlive(0);
    prop->SetKeepAlive(0);
    m_World->AddGoodieHut(hut.Get(), false);
    // Shards and hoards share a class but not a list: the shards are destroyed first, and the
    // hoard list must still hold its one entry when its turn comes.
    m_World->AddShard(shard.Get());
    m_World->AddDungeon(dungeon.Get());
    m_World->AddImprovement(improvement.Get());
    m_World->AddResourceHoard(hoard.Get());
    m_World->AddWorldProp(prop.Get(), false);
    struct SCase
    {
        const char* name;
        CBasicGameObject* object;
        std::function<void()> destroy;
        std::function<size_t()> listed;
    };
    CWorld& world = *m_World;
    const SCase cases[] = {
        {"goodie huts", hut.Get(), [&] { world.DestroyAllGoodieHuts(); }, [&] { return world.GoodieHuts.size(); }},
        {"shards", shard.Get(), [&] { world.DestroyAllShards(); }, [&] { return world.Shards.size(); }},
        {"dungeons", dungeon.Get(), [&] { world.DestroyAllDungeons(); }, [&] { return world.Dungeons.size(); }},
        {"improvements", improvement.Get(), [&] { world.DestroyAllImprovements(); },
         [&] { return world.Improvements.size(); }},
        {"resource hoards", hoard.Get(), [&] { world.DestroyAllResourceHoards(); },
         [&] { return world.ResourceHoards.size(); }},
        {"world props", prop.Get(), [&] { world.DestroyAllWorldProps(); }, [&] { return world.WorldProps.size(); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.listed(), 1u);
        // Read while the object is still listed, so the count includes the reference that the
        // destroy call has to give back.
        const int32_t references = c.object->GetRefCount();
        c.destroy();
        EXPECT_EQ(c.listed(), 0u);
        EXPECT_TRUE(c.object->IsDestroyed());
        EXPECT_EQ(c.object->GetRefCount(), references - 1) << "the list's reference given back";
    }
}

TEST_F(WorldDestroyAll, TheRiversGoWithTheirPiecesAndStayGone)
{
    ASSERT_EQ(m_World->StartRiverAtTile(5, 5), 1);
    ASSERT_EQ(m_World->AddRiverAtTile(5, 6), 1);
    ASSERT_EQ(m_World->CountRiverObjects(), 2);
    m_World->DestroyAllRiverObjects();
    EXPECT_TRUE(m_World->RiverObjects.empty());
    // The rivers must leave the map data as well as the object list, or the rebuild below could
    // make their pieces again.
    EXPECT_EQ(m_World->MapData->GetNumRivers(), 0);
    EXPECT_EQ(m_World->TileHasRiver(5, 5), 0);
    EXPECT_EQ(m_World->TileHasRiver(5, 6), 0);
    m_World->RebuildRiverObjects();
    EXPECT_EQ(m_World->CountRiverObjects(), 0) << "no rebuild brings them back";
}

TEST_F(WorldDestroyAll, ARiverTileJoinsTheEndOfARiverBesideIt)
{
    ASSERT_EQ(m_World->StartRiverAtTile(8, 2), 1);
    const int32_t id = m_World->MapData->GetTileRiverID(8, 2);
    // Each tile touches the one laid before it, so it takes that river's id; rows 2 to 5 make four
    // pieces but one river.
    for (int32_t row = 3; row <= 5; ++row) {
        ASSERT_EQ(m_World->AddRiverAtTile(8, row), 1) << row;
        EXPECT_EQ(m_World->MapData->GetTileRiverID(8, uint32_t(row)), id) << row;
    }
    EXPECT_EQ(m_World->MapData->GetNumRivers(), 1);
    EXPECT_EQ(m_World->CountRiverObjects(), 4);
    // The river's ends are now rows 2 and 5, so (9, 4) touches only its middle tile (8, 4).
    const struct
    {
        int32_t x, y;
        const char* why;
    } refused[] = {{8, 4, "a river tile already"}, {9, 4, "beside the river's middle"}, {-1, 0, "off the map"},
                   {MAP_TILES, 2, "off the map"}};
    for (const auto& test : refused) {
        EXPECT_EQ(m_World->AddRiverAtTile(test.x, test.y), 0) << test.why;
    }
    // A tile with no river beside it starts one of its own.
    ASSERT_EQ(m_World->AddRiverAtTile(2, 12), 1);
    EXPECT_NE(m_World->MapData->GetTileRiverID(2, 12), id);
    EXPECT_EQ(m_World->MapData->GetNumRivers(), 2);
}

TEST_F(WorldDestroyAll, ARiverRemovedCanKeepTheTerrainPaintedForIt)
{
    // Keeping the paint comes first, so the second pass starts its river on a tile still of River
    // terrain; restoring must give Land even then.
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        ASSERT_EQ(m_World->StartRiverAtTile(4, 4), 1);
        Fill(4, 4, 4, 4, "River");
        EXPECT_GE(m_World->RemoveRiverAtTile(4, 4, restore), 0);
        EXPECT_EQ(m_World->TileHasRiver(4, 4), 0);
        EXPECT_EQ(TerrainAt(4, 4), restore ? "Land" : "River");
    }
}

TEST_F(WorldDestroyAll, MountainsAreBuiltOverAnExclusiveRectangleOutsideAGame)
{
    // Diagonal mountain tiles are separate blocks of one tile each.
    Fill(5, 7, 5, 7, "MountainRange");
    Fill(6, 8, 6, 8, "MountainRange");
    ASSERT_EQ(m_World->IsGameRunning, 0);
    m_World->TerrainChanged = 0;
    // Columns from 5 up to 6 and rows from 7 up to 8 cover the single tile (5, 7).
    m_World->BuildMountains(5, 7, 6, 8);
    EXPECT_EQ(m_World->TileHasMountain(5, 7), 1);
    EXPECT_EQ(m_World->TileHasMountain(6, 8), 0) << "right and bottom are exclusive";
    EXPECT_EQ(m_World->TerrainChanged, 0);
    // With -1 for all four bounds the build reaches the tile left out above, and (5, 7) is not
    // counted twice.
    m_World->BuildMountains(-1, -1, -1, -1);
    EXPECT_EQ(m_World->TileHasMountain(6, 8), 1);
    EXPECT_EQ(m_World->CountMountains(), 2);

    // A tile no longer of mountain terrain loses its mountain in the rectangle.
    Fill(5, 7, 5, 7, "Land");
    // Only (5, 7) lies inside this rectangle; (6, 8) is past both exclusive edges and keeps its
    // mountain.
    m_World->BuildMountains(0, 0, 6, 8);
    EXPECT_EQ(m_World->TileHasMountain(5, 7), 0);
    EXPECT_EQ(m_World->TileHasMountain(6, 8), 1);
}
