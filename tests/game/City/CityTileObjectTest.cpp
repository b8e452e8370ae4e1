/*
 * Checks how a city tile object keeps track of the improvements and decals on its four quarters,
 * and how a city passes influence, sight and ownership down to its tiles. The first fixture works
 * on a lone tile with no city, so reference counts and quarter bookkeeping can be read directly.
 * The second runs inside the test world and goes through a real city, which creates its tile
 * objects when a hub is set or an improvement's tiles are claimed. Cities there are locals, so
 * each test calls RemoveFromGame before its city goes out of scope.
 */
#include "game/City/CityTileObject.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/GameObjectManager.h"

#include "tests/engine/BasicGameObjectTestDoubles.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Player/ScopedAbilityTypes.h"

#include <gtest/gtest.h>

namespace
{
// A city tile object without a city or a map, and improvements to place.
class CityTileObjectTest : public ::testing::Test
{
protected:
    CityTileObjectTest()
    {
        first->SetName("Farm");
        second->SetName("Mill");
    }

    CScopedRecordingPresentation presentation;
    SmartPtr<CCityTileObject> tile{new CCityTileObject(nullptr, 3, 4, 0, 1)};
    // These smart pointers hold one reference each, which is the 1 in the reference counts
    // expected below.
    SmartPtr<CTestHub> first{new CTestHub()};
    // An empty lot still being built.
    SmartPtr<CTestHub> second{new CTestHub("EmptyLot_Small", {}, false)};
};

// A city of player 1 whose hub stands on (4, 6).
class CityInfluenceTest : public CityWorldTest
{
protected:
    CityInfluenceTest()
    {
    }

    // The tile object on the tile, its reference dropped (the city keeps one).
    CCityTileObject* TileAt(CCity& city, int32_t x, int32_t y)
    {
        CCityTileObject* found = city.FindTileObject(x, y);
        if (found != nullptr) {
            // FindTileObject hands out a counted reference. With it dropped, the returned pointer
            // is good only while the city keeps the tile, so don't use it after RemoveTileObject
            // or RemoveFromGame.
            found->Release();
        }
        return found;
    }

    // Zone strength 2.5 over 3 tiles, sight 3; finished unless a test says.
    SmartPtr<CTestHub> MakeHub(bool built)
    {
        SmartPtr<CTestHub> made(new CTestHub("CityHub", {{"ZOCPower", "2.5"}, {"ZOCMinRadius", "3"}, {"Sight", "3"}},
                                             built));
        made->SetOwner(1);
        made->SetName("Emberfall");
        made->SetTilePosition(4, 6, 0.0f, 0.0f, false);
        // The 7 set here comes back as the city's environment terrain type and, once the hub is
        // finished, as the influence source of its tile.
        made->SetImposedEnvironment(7);
        return made;
    }

    // Built with the fixture, before SetUp has created the world, and released after TearDown has
    // destroyed it. MakeHub must therefore not rely on the world or its players.
    SmartPtr<CTestHub> hub{MakeHub(true)};
};
} // namespace

TEST_F(CityTileObjectTest, StartsEmptyWithItsTileAndUnblocked)
{
    EXPECT_EQ(tile->GetKind(), GAME_OBJECT_KIND_CITY_TILE);
    EXPECT_EQ(tile->GetName(), "UnknownCity-Tile3,4");
    EXPECT_EQ(tile->GetCityId(), -1);
    EXPECT_EQ(tile->GetCity(), nullptr);
    EXPECT_EQ(tile->GetOccupiedCount(), 0);
    EXPECT_TRUE(tile->IsBuildable());
    EXPECT_FALSE(tile->IsHubTile());
    EXPECT_FALSE(tile->IsBlockedByOtherCity());
    EXPECT_EQ(tile->GetBlockingCityDistance(), CCityTileObject::INITIAL_BLOCKING_DISTANCE);
    EXPECT_EQ(tile->GetTileDistance(3, 4), 0);
    // The offsets from (3, 4) are 2 and 1, and the distance is 2, not their sum.
    EXPECT_EQ(tile->GetTileDistance(1, 5), 2);
    EXPECT_EQ(tile->GetTileDistance(3, 9), 5);

    tile->SetBlockedByOtherCity(1, 2);
    tile->SetBlockingCityName("Ashford");
    // Clearing resets only the mark: the blocking city's name and distance stay readable.
    tile->ClearBlockedMark();
    EXPECT_FALSE(tile->IsBlockedByOtherCity());
    EXPECT_EQ(tile->GetBlockingCityName(), "Ashford");
    EXPECT_EQ(tile->GetBlockingCityDistance(), 2);

    tile->SetSubTileLotValue(2, 9);
    // Quarters run from 0 to 3, so a write to 7 is dropped and reading it gives 0.
    tile->SetSubTileLotValue(7, 9);
    EXPECT_EQ(tile->GetSubTileLotValue(2), 9);
    EXPECT_EQ(tile->GetSubTileLotValue(7), 0);
    // Making the tile unbuildable also wipes the lot values stored before.
    tile->SetBuildable(0);
    EXPECT_EQ(tile->GetSubTileLotValue(2), 0);
}

TEST_F(CityTileObjectTest, WholeTileFillsAllFourQuartersWithOneImprovement)
{
    tile->PlaceImprovement(first.Get(), CCityTileObject::WHOLE_TILE);
    EXPECT_EQ(tile->GetOccupiedCount(), 4);
    // One reference from the fixture and one for each quarter, although it is the same improvement
    // four times.
    EXPECT_EQ(first->GetRefCount(), 1 + 4);
    for (int32_t i = 0; i < CCityTileObject::SUB_TILE_COUNT; ++i) {
        CImprovement* held = tile->GetSubTileImprovement(i);
        EXPECT_EQ(held, first.Get());
        // GetSubTileImprovement adds a reference for the caller. Without this release the count
        // would not fall back to 1 after the replacement below.
        held->GetGameObject()->Release();
    }
    EXPECT_EQ(tile->GetSubTileImprovement(4), nullptr);

    // A whole tile again replaces and releases what stood there.
    tile->PlaceImprovement(second.Get(), CCityTileObject::WHOLE_TILE);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(second->GetRefCount(), 1 + 4);

    tile->ClearSubTileImprovements();
    EXPECT_EQ(tile->GetOccupiedCount(), 0);
    EXPECT_EQ(second->GetRefCount(), 1);
}

TEST_F(CityTileObjectTest, SingleQuartersCountOnceAndComeOffOneAtATime)
{
    SmartPtr<CRecordingSceneNode> parent(new CRecordingSceneNode("Grid"));
    CRecordingSceneNode* decals[3] = {new CRecordingSceneNode("q0"), new CRecordingSceneNode("q1"),
                                      new CRecordingSceneNode("whole0")};
    for (CRecordingSceneNode* decal : decals) {
        parent->AddChild(decal);
    }
    tile->SetDecal(0, decals[0]);
    tile->SetDecal(1, decals[1]);
    // Slots 0 to 3 belong to the quarters; the whole-tile decals start at 4, so slot 4 lies over
    // quarter 0.
    tile->SetDecal(4, decals[2]);

    tile->PlaceImprovement(first.Get(), 0);
    EXPECT_EQ(tile->GetOccupiedCount(), 1);
    // Quarter 0's decal and the whole-tile decal above it go; quarter 1's stays.
    EXPECT_EQ(tile->GetDecal(0), nullptr);
    EXPECT_EQ(tile->GetDecal(4), nullptr);
    EXPECT_EQ(tile->GetDecal(1), decals[1]);
    // Dropping a decal also takes its node off the parent: three children less two leaves one.
    EXPECT_EQ(parent->m_Children.size(), 1u);

    // Replacing a quarter's improvement counts nothing new.
    tile->PlaceImprovement(second.Get(), 0);
    EXPECT_EQ(tile->GetOccupiedCount(), 1);
    EXPECT_EQ(first->GetRefCount(), 1);
    // A large improvement straddling tiles takes two quarters here.
    tile->PlaceImprovement(second.Get(), 2);
    EXPECT_EQ(tile->GetOccupiedCount(), 2);
    // The fixture's reference plus one each for quarters 0 and 2.
    EXPECT_EQ(second->GetRefCount(), 3);
    // Out of range places nothing.
    tile->PlaceImprovement(first.Get(), 5);
    tile->PlaceImprovement(nullptr, 1);
    EXPECT_EQ(tile->GetOccupiedCount(), 2);

    EXPECT_TRUE(tile->IsSubTileOccupied(2, false, nullptr, false));
    EXPECT_FALSE(tile->IsSubTileOccupied(1, false, nullptr, false));
    // The improvement passed in is left out of the check, so a quarter holding only that one
    // counts as free.
    EXPECT_FALSE(tile->IsSubTileOccupied(2, false, second.Get(), false));
    // Only the unfinished empty lot stands here.
    EXPECT_FALSE(tile->IsAnySubTileOccupied(nullptr, true, false));
    EXPECT_TRUE(tile->IsAnySubTileOccupied(nullptr, false, false));
    EXPECT_FALSE(tile->IsAnySubTileOccupied(nullptr, false, true));

    // Taken off once per entry: both quarters empty.
    tile->RemoveImprovement(first.Get());
    EXPECT_EQ(tile->GetOccupiedCount(), 2);
    tile->RemoveImprovement(second.Get());
    EXPECT_EQ(tile->GetOccupiedCount(), 1);
    tile->RemoveImprovement(second.Get());
    EXPECT_EQ(tile->GetOccupiedCount(), 0);
    tile->RemoveImprovement(second.Get());
    EXPECT_EQ(tile->GetOccupiedCount(), 0);
    EXPECT_EQ(second->GetRefCount(), 1);

    tile->ClearDecals();
    EXPECT_TRUE(parent->m_Children.empty());
}

TEST_F(CityTileObjectTest, DestroyingDetachesAndLetsGoOfEverything)
{
    tile->PlaceImprovement(first.Get(), 1);
    // Set after the placement, because placing on a quarter removes the whole-tile decal over it
    // and would leave nothing for the destruction to clear.
    tile->SetDecal(5, new CRecordingSceneNode("whole1"));
    tile->SetDestroyed(true, true);
    EXPECT_TRUE(tile->IsDestroyed());
    EXPECT_EQ(tile->GetOccupiedCount(), 0);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(tile->GetDecal(5), nullptr);
    // Detaching a destroyed tile again changes nothing.
    tile->PlaceImprovement(second.Get(), 0);
    // The improvement placed after the destruction stays, which shows that the second detach does
    // no clearing.
    tile->Detach();
    EXPECT_EQ(tile->GetOccupiedCount(), 1);
}

TEST_F(CityInfluenceTest, CitySumsItsInfluenceAndSightFromOwnerHubAndImprovements)
{
    CScopedAbilityTypes abilities{"A_Influence", "A_Sight"};
    Player(1).AdjustAbility("A_Influence", 1.0f);
    Player(1).AdjustAbility("A_Sight", 2.0f);
    CCity city(3);
    city.SetCityHub(hub.Get());
    // The hub type's 2.5 plus the owner's 1.0; the range likewise grows from 3 to 4.
    EXPECT_FLOAT_EQ(city.GetInfluenceStrength(), 3.5f);
    EXPECT_FLOAT_EQ(city.GetInfluenceRange(), 4.0f);
    EXPECT_EQ(city.GetEnvironmentTerrainType(), 7);
    // Sight: the owner's, the hub type's and the influence range.
    EXPECT_EQ(city.GetSightRadius(), 2 + 3 + 4);

    // The update writes the city's sight radius, 9, back to the hub.
    city.UpdateInfluence();
    EXPECT_EQ(hub->GetSightRadius(), 9);
    // A hub whose sight drifted takes the city's again.
    hub->SetSightRadius(1);
    city.ApplySightRadius(0);
    EXPECT_EQ(hub->GetSightRadius(), 9);
    city.RemoveFromGame();
}

TEST_F(CityInfluenceTest, TileTakesTheCityValuesOnlyWhileABuiltImprovementStandsOnIt)
{
    // Replaces the fixture's finished hub with one still under construction.
    hub = MakeHub(false);
    CCity city(3);
    city.SetCityHub(hub.Get());
    // Setting the hub creates its tile object at once, even though the hub is unfinished.
    ASSERT_EQ(city.GetTileObjectCount(), 1);
    CCityTileObject* hubTile = TileAt(city, 4, 6);
    ASSERT_NE(hubTile, nullptr);
    EXPECT_TRUE(hubTile->IsHubTile());
    EXPECT_FALSE(hubTile->IsBuildable());
    EXPECT_EQ(hubTile->GetName(), "Emberfall-Tile4,6");
    EXPECT_EQ(hubTile->GetOwner(), 1);
    EXPECT_EQ(hubTile->GetCityId(), 3);
    EXPECT_EQ(hubTile->GetOccupiedCount(), 4);
    // The unfinished hub already fills the four quarters but lends no strength, and the source
    // stays at -1.
    EXPECT_FLOAT_EQ(hubTile->GetInfluenceStrength(), 0.0f);
    EXPECT_EQ(hubTile->GetInfluenceSource(), -1);

    hub->OnConstructionComplete(1, 1);
    city.RequestTerritoryUpdate();
    city.UpdateInfluence();
    // No ability is adjusted in this test, so the tile shows the hub type's plain values, 2.5 and
    // 3.
    EXPECT_FLOAT_EQ(hubTile->GetInfluenceStrength(), 2.5f);
    EXPECT_EQ(hubTile->GetInfluenceRadius(), 3);
    EXPECT_EQ(hubTile->GetInfluenceSource(), 7);

    // A destroyed improvement lends nothing.
    hub->SetDestroyed(true, false);
    hubTile->UpdateFromCity(false);
    EXPECT_FLOAT_EQ(hubTile->GetInfluenceStrength(), 0.0f);
    EXPECT_EQ(hubTile->GetInfluenceRadius(), 0);
    city.RemoveFromGame();
}

TEST_F(CityInfluenceTest, ImprovementsClaimTheQuartersOfTheirTiles)
{
    hub->SetTypeField("BuildableTiles", 10.0);
    CCity city(3);
    city.SetCityHub(hub.Get());
    SmartPtr<CTestHub> hall(new CTestHub());
    hall->SetOwner(1);
    hall->AddPlacedTile(5, 6, 15);
    // The last argument is a bit mask of quarters: 15 is all four, while 2 | 8 sets bits 1 and 3
    // and so takes quarters 1 and 3.
    hall->AddPlacedTile(4, 7, 2 | 8);
    city.ClaimTileObjects(hall.Get());
    EXPECT_EQ(city.GetTileObjectCount(), 3);
    EXPECT_EQ(TileAt(city, 5, 6)->GetOccupiedCount(), 4);
    CCityTileObject* straddled = TileAt(city, 4, 7);
    EXPECT_EQ(straddled->GetOccupiedCount(), 2);
    EXPECT_TRUE(straddled->IsSubTileOccupied(1, true, nullptr, false));
    EXPECT_TRUE(straddled->IsSubTileOccupied(3, true, nullptr, false));
    // Two quarters are still empty, yet the tile no longer counts as buildable.
    EXPECT_FALSE(straddled->IsBuildable());
    // The 6 matches the hall's quarters, 4 on one tile and 2 on the other; the hub's own four are
    // not deducted.
    EXPECT_EQ(city.GetFreeBuildableTiles(), 10 - 6);
    EXPECT_TRUE(city.IsCityTile(4, 7));
    EXPECT_EQ(city.CreateTileObject(4, 7, 0), nullptr);   // one per tile

    city.RemoveTileObject(5, 6);
    EXPECT_EQ(city.GetTileObjectCount(), 2);
    EXPECT_FALSE(city.HasTileObjectAt(5, 6));
    city.RemoveTileObject(9, 9);   // none there
    EXPECT_EQ(city.GetTileObjectCount(), 2);

    // Leaving the game takes every tile object with it.
    city.RemoveFromGame();
    EXPECT_EQ(city.GetTileObjectCount(), 0);
    // The tile objects have given back their references to the hall, leaving only the test's own.
    EXPECT_EQ(hall->GetRefCount(), 1);
}
