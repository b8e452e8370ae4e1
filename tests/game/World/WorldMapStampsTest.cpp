/*
 * Captures part of a map into a stamp and places it elsewhere. Capture turns map tiles, object
 * positions, start locations and river tiles into offsets from the selection's lowest column and
 * row; placing adds the target tile back. The tests check those offsets, what is left out, and the
 * calls that must be refused. Stamp and tiles refer to each other, so each test clears its stamp
 * before dropping the last reference.
 */
#include "game/World/World.h"

#include "game/Objects/OrvaneSectorMapper.h"
#include "tests/game/World/TerrainWorldFixture.h"
#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Map/MapData.h"
#include "game/Map/MapRiverData.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapTileInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using MapStampWorld = TerrainWorld;

// Positions are in map units, 100 to a tile, so x 1050 lies in the middle of column 10.
SmartPtr<CGameObjectCreationParams> MakeObject(const char* kind, float x, float y)
{
    SmartPtr<CGameObjectCreationParams> object(new CGameObjectCreationParams());
    object->SetObjectType(kind);
    SDefVector3 position;
    position.x = x;
    position.y = y;
    object->SetPosition(position);
    return object;
}
} // namespace

TEST_F(MapStampWorld, CaptureTakesTheSelectionsBoundsObjectsAndStartsInside)
{
    Fill(12, 5, 12, 5, "HillsTerrain");
    CMapData& map = *m_World->MapData;
    ASSERT_EQ(map.AddStartLocation(12, 5, 2, 1, 0, 0), 1);
    ASSERT_EQ(map.AddStartLocation(1, 1, 3, 1, 0, 0), 1);
    SmartPtr<CGameObjectCreationParams> unit = MakeObject("Unit", 1050.0f, 450.0f);
    SmartPtr<CGameObjectCreationParams> prop = MakeObject("WorldProp", 1250.0f, 550.0f);
    const std::vector<CGameObjectCreationParams*> objects = {unit.Get(), prop.Get()};
    // The repeated (12, 5) counts once and (40, 4) lies off the map, so two tiles remain. They
    // span columns 10 to 12 and rows 4 to 5, hence a width of 3 and a height of 2.
    const std::vector<CGridPoint> selection = {{12, 5}, {10, 4}, {12, 5}, {40, 4}};
    const std::vector<std::pair<CGridPoint, int32_t>> modifiers = {{CGridPoint(10, 4), 9}};

    SmartPtr<CMapStamp> stamp(new CMapStamp());
    stamp->SetKeepAlive(0);   // freed with its last reference, as a test's own
    // Its tiles hold it until it lets them go, as the stamp list does on unloading.
    struct SClearAtEnd
    {
        CMapStamp* stamp;
        ~SClearAtEnd() { stamp->Clear(); }
    } clearAtEnd{stamp.Get()};
    ASSERT_EQ(m_World->CaptureMapStamp(stamp.Get(), selection, objects, modifiers), 1);
    EXPECT_EQ(stamp->GetTileWidth(), 3);
    EXPECT_EQ(stamp->GetTileHeight(), 2);
    // Only selected tiles are stored, not all six of the 3 by 2 bounds. (10, 4) comes first
    // although it was selected second.
    ASSERT_EQ(stamp->GetTileCount(), 2u);
    EXPECT_EQ(stamp->GetTile(0)->GetLocalX(), 0);
    EXPECT_EQ(stamp->GetTile(0)->GetLocalY(), 0);
    EXPECT_EQ(stamp->GetTile(0)->GetNumModifiers(), 1);
    EXPECT_EQ(stamp->GetTile(1)->GetLocalX(), 2);
    EXPECT_EQ(stamp->GetTile(1)->GetLocalY(), 1);
    EXPECT_EQ(stamp->GetTile(1)->GetNumModifiers(), 0);

    ASSERT_EQ(stamp->GetObjectCount(), 2u);
    // The stamp holds the very object passed in, and its position is rewritten in place: 1250 less
    // the corner's 1000 gives 250. Callers who need the old position must copy it beforehand.
    EXPECT_EQ(stamp->GetObject(0), prop.Get()) << "props go before units";
    EXPECT_FLOAT_EQ(stamp->GetObject(0)->GetPosition().x, 250.0f) << "relative to the corner of (10, 4)";
    EXPECT_FLOAT_EQ(stamp->GetObject(1)->GetPosition().y, 50.0f);

    ASSERT_EQ(stamp->GetStartLocations().size(), 1u) << "(1, 1) lies outside the selection";
    // The start on (12, 5) becomes (2, 1) after taking away (10, 4); the player number is carried
    // over unchanged.
    EXPECT_EQ(stamp->GetStartLocations()[0].x, 2);
    EXPECT_EQ(stamp->GetStartLocations()[0].y, 1);
    EXPECT_EQ(stamp->GetStartLocations()[0].player, 2);
}

TEST_F(MapStampWorld, NothingToCaptureLeavesTheStampAsItWas)
{
    SmartPtr<CMapStamp> stamp(new CMapStamp());
    stamp->SetKeepAlive(0);   // freed with its last reference, as a test's own
    // Its tiles hold it until it lets them go, as the stamp list does on unloading.
    struct SClearAtEnd
    {
        CMapStamp* stamp;
        ~SClearAtEnd() { stamp->Clear(); }
    } clearAtEnd{stamp.Get()};
    // A first, successful capture gives the stamp something to lose, so the refused calls can be
    // seen to leave it alone.
    ASSERT_EQ(m_World->CaptureMapStamp(stamp.Get(), {{1, 1}}, {}, {}), 1);
    // Each point misses the map on a different side: left of column 0, past the last column, below
    // the last row. With none left the call returns 0 before the stamp is touched.
    EXPECT_EQ(m_World->CaptureMapStamp(stamp.Get(), {{-1, 2}, {16, 0}, {3, 99}}, {}, {}), 0);
    EXPECT_EQ(m_World->CaptureMapStamp(stamp.Get(), {}, {}, {}), 0);
    EXPECT_EQ(m_World->CaptureMapStamp(nullptr, {{1, 1}}, {}, {}), 0);
    EXPECT_EQ(stamp->GetTileCount(), 1u);
    EXPECT_EQ(stamp->GetTileWidth(), 1);
}

TEST_F(MapStampWorld, ACapturedRiverAndTerrainArePlacedElsewhere)
{
    Fill(2, 2, 3, 2, "HillsTerrain");
    CMapRiverData* river = new CMapRiverData();
    river->AddRef();
    river->SetRiverID(7);
    river->AddTile(2, 3);
    river->AddTile(3, 3);
    CMapData& map = *m_World->MapData;
    ASSERT_EQ(map.AddRiver(river), 1);
    // The river's own tile list and the marks on the map's tiles are separate records, so both are
    // filled in with the same ID, 7.
    map.SetTileRiver(2, 3, 1, 7);
    map.SetTileRiver(3, 3, 1, 7);

    SmartPtr<CMapStamp> stamp(new CMapStamp());
    stamp->SetKeepAlive(0);   // freed with its last reference, as a test's own
    // Its tiles hold it until it lets them go, as the stamp list does on unloading.
    struct SClearAtEnd
    {
        CMapStamp* stamp;
        ~SClearAtEnd() { stamp->Clear(); }
    } clearAtEnd{stamp.Get()};
    ASSERT_EQ(m_World->CaptureMapStamp(stamp.Get(), {{2, 2}, {3, 2}, {2, 3}, {3, 3}}, {}, {}), 1);
    ASSERT_EQ(stamp->GetRiverCount(), 1u);
    ASSERT_EQ(stamp->GetRiver(0)->GetTiles().size(), 2u);
    // The bounds start at (2, 2), so river tile (2, 3) is stored as (0, 1).
    EXPECT_FLOAT_EQ(stamp->GetRiver(0)->GetTiles()[0].m_X, 0.0f);
    EXPECT_FLOAT_EQ(stamp->GetRiver(0)->GetTiles()[0].m_Y, 1.0f);

    // Offsets are added to (10, 10): the hills from (2, 2) and (3, 2) land on (10, 10) and (11,
    // 10), the river one row below.
    EXPECT_EQ(m_World->PlaceMapStamp(stamp.Get(), 10, 10, 0, 0.0f, nullptr), 1);
    EXPECT_EQ(TerrainAt(10, 10), "HillsTerrain");
    EXPECT_EQ(TerrainAt(11, 10), "HillsTerrain");
    EXPECT_EQ(m_World->TileHasRiver(10, 11), 1);
    EXPECT_EQ(m_World->TileHasRiver(11, 11), 1);
    EXPECT_EQ(m_World->PlaceMapStamp(nullptr, 10, 10, 0, 0.0f, nullptr), 0);
}
