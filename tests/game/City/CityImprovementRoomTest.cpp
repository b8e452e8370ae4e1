// Whether a city can take another improvement (a terrain for the type, a
// free quarter, an improvement touching it), and the modifiers an
// improvement lends the city once, and only while, it stands finished.
#include "tests/game/City/CityImprovementWorld.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/World/World.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CityImprovementRoomTest : public CityImprovementWorld
{
protected:
    // The type's definitions take a "City" modifier of that attribute.
    static void AddCityModifier(const char* typeName, const char* attribute, const char* value)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "City");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("Value", value);
        ASSERT_EQ(Type(typeName)->AddChild(modifier.Get()), 1);
    }

    // An improvement of the type on the tile's quarters that belongs to no
    // city; with a reference.
    SmartPtr<CImprovement> MakeLoose(const char* typeName, int32_t x, int32_t y, uint32_t mask)
    {
        CImprovementBuildInfo request(0, typeName);
        request.SetTile(x, y, SubTileData(mask), 0);
        request.Founding = 1;
        request.CostsPaid = 1;
        SmartPtr<CImprovement> made;
        made.Attach(m_World->CreateImprovement(&request));
        return made;
    }
};
} // namespace

TEST_F(CityImprovementRoomTest, ATypeNeedsABuildTileOfATerrainItMayStandOn)
{
    m_Types.Add("Dock", 1);
    CImprovementType* dock = Type("Dock");
    ASSERT_NE(dock, nullptr);
    ASSERT_EQ(dock->SetField("BarredTerrain", "Land"), 1);
    dock->OnEndLoadData();
    struct SCase { const char* name; const char* type; int32_t placed; };
    const SCase cases[] = {
        {"no type", nullptr, 0},
        {"a type without a design takes no tile", "Shrine", 1},
        {"a quarter on the land around the hub", "Farm", 1},
        {"a whole tile on that land", "Hall", 1},
        {"barred from the only terrain there is", "Dock", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_City->CanPlaceTypeInCity(c.type != nullptr ? Type(c.type) : nullptr), c.placed);
    }
}

TEST_F(CityImprovementRoomTest, RoomToBuildOutlastsTheFreeCountWhileATileHasAFreeQuarter)
{
    EXPECT_EQ(m_City->HasRoomToBuild(), 1);
    // Whole tiles around the hub until the free count is used up: every
    // tile the city covers is then full.
    const int32_t tiles[][2] = {{6, 5}, {4, 5}, {5, 6}, {5, 4}, {6, 6}, {4, 4}};
    for (const auto& tile : tiles) {
        if (m_City->GetFreeBuildableTiles() <= 0) {
            break;
        }
        ASSERT_NE(BuildFinished("Hall", tile[0], tile[1], 15), -1) << tile[0] << "," << tile[1];
    }
    ASSERT_LE(m_City->GetFreeBuildableTiles(), 0);
    EXPECT_EQ(m_City->HasRoomToBuild(), 0);

    // One quarter of a new tile: the count stays used up, the tile has three
    // quarters left.
    ASSERT_NE(BuildFinished("Farm", 7, 5, 2), -1);
    ASSERT_LE(m_City->GetFreeBuildableTiles(), 0);
    EXPECT_EQ(m_City->HasRoomToBuild(), 1);
}

TEST_F(CityImprovementRoomTest, AnImprovementIsNextToTheCityWhenItTouchesItsDevelopment)
{
    ASSERT_NE(BuildFinished("Hall", 6, 5, 15), -1);
    struct SCase { const char* name; int32_t x, y; int32_t next; };
    const SCase cases[] = {
        {"beside the hall", 7, 5, 1},
        {"below the hall", 6, 6, 1},
        {"only at the hall's corner", 7, 6, 0},
        {"two tiles away", 8, 5, 0},
        {"at the map's edge, far off", 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CImprovement> loose = MakeLoose("Farm", c.x, c.y, 1);
        ASSERT_TRUE(loose);
        EXPECT_EQ(m_City->IsNextToCity(loose.Get()), c.next);
        loose->SetDestroyed(true, true);
    }
    EXPECT_EQ(m_City->IsNextToCity(nullptr), 0);
}

TEST_F(CityImprovementRoomTest, AnImprovementLendsItsModifiersOnceFinishedAndTakesThemAlongWhenItGoes)
{
    AddCityModifier("Hall", "BuildingDiscount", "0.25");
    ASSERT_FLOAT_EQ(m_City->GetImprovementCostMultiplier(), 1.0f);

    // Finished at once.
    const int32_t built = BuildFinished("Hall", 6, 5, 15);
    ASSERT_NE(built, -1);
    EXPECT_FLOAT_EQ(m_City->GetImprovementCostMultiplier(), 0.75f);

    // Queued: nothing while it waits, its share once the queue finishes it.
    CImprovementBuildInfo request(0, "Hall");
    request.SetTile(4, 5, SubTileData(15), 0);
    request.Founding = 1;
    request.CostsPaid = 1;
    ASSERT_EQ(m_City->BuildImprovement(&request, 0, 0), 1);
    EXPECT_FLOAT_EQ(m_City->GetImprovementCostMultiplier(), 0.75f) << "still in the queue";
    CCityBuildingManager* queue = m_City->GetBuildingManager();
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->RushCurrent(), 1);
    ASSERT_EQ(m_City->GetImprovementCount(), 2);
    EXPECT_FLOAT_EQ(m_City->GetImprovementCostMultiplier(), 0.5f);

    // Demolished, it takes its share back.
    ASSERT_EQ(m_City->RemoveImprovement(built, 0, 1, 0, 0), 1);
    EXPECT_FLOAT_EQ(m_City->GetImprovementCostMultiplier(), 0.75f);
}

TEST_F(CityImprovementRoomTest, AChangeOfTypeSwapsTheModifiersTheCityHolds)
{
    // The hub lends its type's modifiers from the founding on; a new level
    // swaps them for the next type's.
    AddCityModifier("Hub", "BuildingDiscount", "0.1");
    m_Types.Add("Hub2", 15, {{"IsCityHub", 1.0}, {"BuildableTiles", 12.0}});
    AddCityModifier("Hub2", "BuildingDiscount", "0.3");
    CCity* ashford = Found(11, 11, "Ashford");
    ASSERT_NE(ashford, nullptr);
    EXPECT_FLOAT_EQ(ashford->GetImprovementCostMultiplier(), 0.9f);
    ashford->ApplyLevelImprovementType("Hub2");
    EXPECT_FLOAT_EQ(ashford->GetImprovementCostMultiplier(), 0.7f);

    // A hall kept as an empty plot, for the city would fall apart without
    // it, stops lending the hall's modifiers.
    AddCityModifier("Hall", "BuildingDiscount", "0.25");
    const int32_t bridge = BuildFinished("Hall", 6, 5, 15);
    ASSERT_NE(BuildFinished("Hall", 7, 5, 15), -1);
    ASSERT_NE(bridge, -1);
    ASSERT_FLOAT_EQ(m_City->GetImprovementCostMultiplier(), 0.5f);
    ASSERT_EQ(m_City->RemoveImprovement(bridge, 0, 1, 1, 0), 1);
    EXPECT_EQ(m_City->GetImprovementCount(), 2) << "the plot stays in the city";
    EXPECT_FLOAT_EQ(m_City->GetImprovementCostMultiplier(), 0.75f);
}
