/*
 * Captures a small live world into a map image and checks which records come out. A city is
 * written as one record that takes its type and tile from its hub, so the hub must not appear
 * again among the improvements. Of the other two improvements the destroyed one is left out, which
 * leaves one record in each list.
 */
#include "tests/game/Objects/ImprovementTestWorld.h"

#include "game/Map/MapFileRecords.h"
#include "game/Map/MapSaver.h"
#include "game/World/WorldMapImage.h"

#include <gtest/gtest.h>

namespace
{
// An improvement of the type on tile (x, y), listed by the world; the world
// keeps it.
CImprovement* PlaceImprovement(CWorld& world, const char* typeName, int32_t x, int32_t y, int32_t owner)
{
    SmartPtr<CImprovementType> type;
    // Attach takes over the reference that the lookup returned instead of adding another.
    type.Attach(FindImprovementTypeByName(typeName));
    CImprovement* improvement = new CImprovement(type.Get());
    improvement->SetKeepAlive(0);
    improvement->SetOwner(owner);
    // The middle of the tile, at 100 units a tile: tile (4, 4) is at (450, 450).
    improvement->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
    improvement->AddPlacedTile(x, y, CImprovement::QUARTERS_WHOLE_TILE);
    world.AddImprovement(improvement);
    return improvement;
}
} // namespace

TEST_F(ImprovementWorldTest, CaptureRecordsCitiesWithTheirHubAndEveryOtherLivingImprovementOnce)
{
    CImprovement* hub = PlaceImprovement(*m_World, "Tower", 4, 4, 1);
    hub->MarkAsCityHub();
    CCity* city = new CCity(9);
    city->SetCityName("Vale");
    city->SetCityHub(hub);
    m_World->AddCity(city);
    CImprovement* hall = PlaceImprovement(*m_World, "Hall", 2, 3, 0);
    // A second tile under the same improvement must extend its record, not start another. Tiles
    // keep the order they were added in, so this one comes out as tiles[1] with its own value of
    // 8.
    hall->AddPlacedTile(3, 3, 8);
    PlaceImprovement(*m_World, "Spire", 6, 1, 0)->SetDestroyed(true, false);

    CMapSaver image;
    CWorldMapImage(*m_World).CaptureMapObjects(image);

    ASSERT_EQ(image.GetCities().size(), 1u);
    const SMapFileImprovement& vale = image.GetCities()[0];
    EXPECT_EQ(vale.name, "Vale");
    EXPECT_EQ(vale.typeName, "Tower");
    EXPECT_EQ(vale.x, 4);
    EXPECT_EQ(vale.y, 4);
    EXPECT_EQ(vale.tileCount, 1);

    ASSERT_EQ(image.GetImprovements().size(), 1u);
    const SMapFileImprovement& record = image.GetImprovements()[0];
    EXPECT_EQ(record.typeName, "Hall");
    EXPECT_EQ(record.owner, 0);
    EXPECT_EQ(record.x, 2);
    EXPECT_EQ(record.y, 3);
    ASSERT_EQ(record.tileCount, 2);
    EXPECT_EQ(record.tiles[1].x, 3);
    EXPECT_EQ(record.tiles[1].subTileData, 8u);
}
