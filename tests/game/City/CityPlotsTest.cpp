#include "tests/game/City/CityImprovementWorld.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/RecordingSceneSink.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityTestDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
using CityPlotsTest = CityImprovementWorld;

// The lots of a cache as "x,y:mask" texts.
std::vector<std::string> LotTexts(const std::vector<SCityLot>& lots)
{
    std::vector<std::string> texts;
    for (const SCityLot& lot : lots) {
        texts.push_back(std::to_string(lot.x) + "," + std::to_string(lot.y) + ":" + std::to_string(lot.subTileMask));
    }
    return texts;
}
} // namespace

TEST_F(CityPlotsTest, HubGetsBuildTilesAroundItWithTheQuartersFacingIt)
{
    // The eight tiles around the hub; only the four beside it touch it.
    EXPECT_EQ(m_City->GetBuildTileCount(), 8);
    struct SCase { int32_t x; int32_t y; int32_t lots[4]; };
    const SCase cases[] = {{4, 5, {0, 1, 1, 0}}, {6, 5, {1, 0, 0, 1}}, {5, 4, {1, 1, 0, 0}},
                           {5, 6, {0, 0, 1, 1}}, {4, 4, {0, 0, 0, 0}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        CCityTileObject* tile = m_City->FindBuildTile(c.x, c.y, 1);
        ASSERT_NE(tile, nullptr);
        for (int32_t q = 0; q < 4; ++q) {
            EXPECT_EQ(tile->GetSubTileLotValue(q), c.lots[q]) << q;
        }
        tile->Release();
    }
    EXPECT_EQ(m_City->FindBuildTile(5, 5, 0), nullptr) << "the hub's own tile";
}

TEST_F(CityPlotsTest, PlacementTestTable)
{
    Found(9, 5, "Ashford");
    struct SCase { const char* name; const char* type; CTileFootprint footprint; int32_t placed; };
    const SCase cases[] = {
        {"small on a quarter facing the hub", "Farm", Footprint({{4, 5, 2}}), 1},
        {"small on a quarter away from the hub", "Farm", Footprint({{4, 5, 1}}), 0},
        {"small on a diagonal tile", "Farm", Footprint({{4, 4, 2}}), 0},
        {"small on the hub", "Farm", Footprint({{5, 5, 2}}), 0},
        {"whole tile on a free build tile", "Hall", Footprint({{4, 5, 15}}), 1},
        {"whole tile with no build tile", "Hall", Footprint({{2, 5, 15}}), 0},
        {"no design", "Shrine", Footprint({{0, 0, 0}}), 1},
        {"another city four columns away", "Hall", Footprint({{6, 4, 15}}), 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_City->CanPlaceImprovement(Type(c.type), c.footprint), c.placed);
    }
    // A footprint no placement search filled.
    CTileFootprint notValid;
    EXPECT_EQ(m_City->CanPlaceImprovement(Type("Hall"), notValid), 0);
}

TEST_F(CityPlotsTest, AnotherCityWithinTheMinimumDistanceRefusesAndMarksTheTile)
{
    m_World->LocalPlayerIndex = 0;
    // Two columns from (6, 4) with the constant at 3 (a reach of 2).
    ASSERT_NE(Found(8, 2, "Ashford"), nullptr);
    EXPECT_EQ(m_City->CanPlaceImprovement(Type("Hall"), Footprint({{6, 4, 15}})), 0);
    CCityTileObject* tile = m_City->FindBuildTile(6, 4, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->IsBlockedByOtherCity());
    EXPECT_EQ(tile->GetBlockingCityName(), "Ashford");
    EXPECT_EQ(tile->GetBlockingCityDistance(), 2);
    m_City->ClearBlockedTileMarks();
    EXPECT_FALSE(tile->IsBlockedByOtherCity());
    tile->Release();

    // With the constant at 1 the reach is 1: the same city is out of reach.
    m_Defs->MinDistancesBetweenImprovements = 1;
    EXPECT_EQ(m_City->CanPlaceImprovement(Type("Hall"), Footprint({{6, 4, 15}})), 1);
}

TEST_F(CityPlotsTest, AnotherCitysOuterBuildingWithinTheMinimumDistanceRefuses)
{
    m_World->LocalPlayerIndex = 0;
    // Ashford's hub three columns from (6, 4), past the reach of 2; its
    // hall on (8, 4) two columns away.
    CCity* ashford = Found(9, 4, "Ashford");
    ASSERT_NE(ashford, nullptr);
    EXPECT_EQ(m_City->CanPlaceImprovement(Type("Hall"), Footprint({{6, 4, 15}})), 1) << "the hub alone is out of reach";
    CImprovementBuildInfo request(0, "Hall");
    request.SetTile(8, 4, SubTileData(15), 0);
    request.Founding = 1;
    request.CostsPaid = 1;
    request.Built = 1;
    ASSERT_EQ(ashford->BuildImprovement(&request, 0, 0), 1);

    EXPECT_EQ(m_City->CanPlaceImprovement(Type("Hall"), Footprint({{6, 4, 15}})), 0);
    CCityTileObject* tile = m_City->FindBuildTile(6, 4, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetBlockingCityName(), "Ashford");
    tile->Release();
    // One column further west the hall is three columns away.
    EXPECT_EQ(m_City->CanPlaceImprovement(Type("Farm"), Footprint({{5, 4, 1}})), 1);
}

TEST_F(CityPlotsTest, DesignWithoutQuartersNeedingAResourceIsRefusedWithAWarning)
{
    Type("Shrine")->SetField("RequiresResource", "1");
    CTestLog log;
    EXPECT_EQ(m_City->CanPlaceImprovement(Type("Shrine"), Footprint({{4, 5, 15}})), 0);
    EXPECT_TRUE(0 < log.Count("WARNING: Improvement type Shrine requires a resource, but has no valid tile data"));
}

TEST_F(CityPlotsTest, LotCachesHoldTheFreePlotsOfTheirType)
{
    m_City->RebuildLotCaches(Type("Farm"));
    EXPECT_EQ(LotTexts(m_City->GetSmallLots()),
              (std::vector<std::string>{"5,6:4", "5,6:8", "6,5:1", "6,5:8", "5,4:1", "5,4:2", "4,5:2", "4,5:4"}));

    m_City->RebuildLotCaches(Type("Hall"));
    const std::vector<std::string> anchors = LotTexts(m_City->GetLargeLotsAll());
    // Every build tile is free as a whole; the places straddling two tiles
    // need a quarter that touches the hub.
    EXPECT_EQ(std::count_if(anchors.begin(), anchors.end(),
                            [](const std::string& text) { return text.size() > 3 && text.substr(text.size() - 3) == ":15"; }),
              8);
    EXPECT_EQ(m_City->GetLargeLots().size(), 4 * anchors.size());

    // A farm taking a quarter makes the caches stale: its quarter is gone.
    ASSERT_NE(BuildFinished("Farm", 4, 5, 2), -1);
    m_City->RebuildLotCaches(Type("Farm"));
    const std::vector<std::string> small = LotTexts(m_City->GetSmallLots());
    EXPECT_EQ(std::count(small.begin(), small.end(), "4,5:2"), 0);
    EXPECT_EQ(std::count(small.begin(), small.end(), "4,5:4"), 1);
}

// A computer player's turn asks for room (rebuilding the plot caches and
// marking build tiles) while the game thread remarks the build tiles after
// a building finished. Run under ThreadSanitizer this is the check that
// both sides take the city's tile locks.
TEST_F(CityPlotsTest, PlotCachesRebuiltOnATurnThreadWhileTheGameThreadMarksBuildTiles)
{
    CImprovementType* farm = Type("Farm");
    CImprovementType* hall = Type("Hall");
    std::atomic<bool> marking{true};
    std::atomic<int32_t> noRoom{0};
    std::thread turn([&] {
        while (marking) {
            noRoom += m_City->HasLotFor(hall) ? 0 : 1;
            CTileFootprint footprint;
            m_City->FindLotNearPoint(0.0f, 0.0f, farm, &footprint, 1);
        }
    });
    for (int32_t round = 0; round < 100; ++round) {
        m_City->MarkLotCachesStale();
        m_City->RebuildBuildTiles(0);
    }
    marking = false;
    turn.join();
    EXPECT_EQ(noRoom.load(), 0) << "the turn saw the build tiles half marked";
    EXPECT_TRUE(m_City->HasLotFor(farm));
    EXPECT_EQ(m_City->GetSmallLots().size(), 8u);
    EXPECT_TRUE(m_City->HasLotFor(hall));
}

TEST_F(CityPlotsTest, TheLotNearestThePointIsChosen)
{
    CTileFootprint footprint;
    struct SCase { const char* type; float x; float y; int32_t tileX; int32_t tileY; uint32_t mask; };
    const SCase cases[] = {
        // From the hub's centre the four whole tiles beside it tie: the
        // first in the cache wins.
        {"Hall", 550.0f, 550.0f, 5, 6, 15},
        {"Farm", 0.0f, 550.0f, 4, 5, 2},
        {"Farm", 1000.0f, 550.0f, 6, 5, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.x));
        ASSERT_EQ(m_City->FindLotNearPoint(c.x, c.y, Type(c.type), &footprint, 1), 1);
        EXPECT_TRUE(footprint.IsValid());
        ASSERT_EQ(footprint.GetNumTiles(), 1);
        EXPECT_EQ(footprint.GetTileX(0), c.tileX);
        EXPECT_EQ(footprint.GetTileY(0), c.tileY);
        EXPECT_EQ(footprint.GetQuarterData(0).m_Value, c.mask);
    }
    EXPECT_EQ(m_City->FindLotNearPoint(0.0f, 0.0f, nullptr, &footprint, 1), 0);
}

TEST_F(CityPlotsTest, ImprovementsJoinTheCityAndCountTheirUpgradeChain)
{
    Type("Farm")->AddUpgradesToImprovement("Hall");
    const int32_t farm = BuildFinished("Farm", 4, 5, 2);
    ASSERT_NE(farm, -1);
    EXPECT_EQ(m_City->GetImprovementCount(), 1);
    EXPECT_EQ(m_City->GetBuiltImprovementCount("Farm"), 1);
    EXPECT_EQ(m_City->CountImprovementsByName("Farm", 1), 1);
    // Counting a farm counts the improvements of what it upgrades into too.
    const int32_t hall = BuildFinished("Hall", 6, 5, 15);
    ASSERT_NE(hall, -1);
    EXPECT_EQ(m_City->CountImprovementsOfType(Type("Farm")), 2);
    EXPECT_EQ(m_City->CountImprovementsOfType(Type("Hall")), 1);
    // The farm upgrades into the hall.
    CImprovement* upgrading = m_City->FindImprovementOfType(Type("Hall"), 0);
    ASSERT_NE(upgrading, nullptr);
    EXPECT_EQ(upgrading->GetObjectID(), farm);
    // The owner's lists hold what stands outside its cities: the city's own
    // farm is not among them, a farm of the city in the fields is.
    EXPECT_EQ(m_City->FindOwnerImprovementOfType(Type("Hall")), nullptr);
    SmartPtr<CImprovement> field(new CImprovement(Type("Farm")));
    field->SetKeepAlive(0);
    field->SetOwnerCity(m_City->GetCityID());
    ASSERT_EQ(m_Owner->AddImprovement(field.Get(), 0), 1);
    CImprovement* owned = m_City->FindOwnerImprovementOfType(Type("Hall"));
    EXPECT_EQ(owned, field.Get());
    if (owned != nullptr) {
        owned->Release();
    }
    EXPECT_EQ(m_City->FindOwnerImprovementOfType(Type("Farm")), nullptr) << "nothing upgrades into a farm";
    EXPECT_EQ(m_City->FindOwnerImprovementOfType(nullptr), nullptr);
    m_Owner->DropImprovement(field.Get());
    // Selecting the farm on the map selects something of the city.
    EXPECT_EQ(m_City->HasFlaggedObject(), 0);
    upgrading->WriteFlag(CBasicGameObject::FLAG_SELECTED, true);
    EXPECT_EQ(m_City->HasFlaggedObject(), 1);
    upgrading->WriteFlag(CBasicGameObject::FLAG_SELECTED, false);
    upgrading->Release();

    CImprovement* found = m_City->FindImprovementById(hall);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetOwnerCityID(), m_City->GetCityID());
    EXPECT_TRUE(found->IsBuilt());
    EXPECT_EQ(found->GetDistanceToHub(), 1);
    found->Release();
    EXPECT_EQ(m_City->GetDistanceToCity(9, 5), 3);
    EXPECT_TRUE(m_City->IsCityTile(6, 5));
}

TEST_F(CityPlotsTest, LimitsAndRequirements)
{
    Type("Hall")->SetField("AllowedPerCity", "1");
    EXPECT_EQ(m_City->CanAddImprovementOfType(Type("Hall")), 1);
    ASSERT_NE(BuildFinished("Hall", 6, 5, 15), -1);
    EXPECT_EQ(m_City->CanAddImprovementOfType(Type("Hall")), 0);

    m_Types.Add("Temple", 15);
    for (const char* name : {"Farm", "Hall", "SmallEmptyLot"}) {
        Type("Temple")->SetField("RequiredImprovement", name);
    }
    ASSERT_NE(BuildFinished("Farm", 4, 5, 2), -1);
    struct SCase { const char* needed; int32_t result; };
    // Farm and hall stand, the empty lot does not.
    const SCase cases[] = {{"2", 1}, {"3", 0}, {"0", 0}, {"1", 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.needed);
        Type("Temple")->SetField("RequiresCityImprovement", c.needed);
        EXPECT_EQ(m_City->HasRequiredImprovements(Type("Temple")), c.result);
        // The build list offers only what the city holds the requirements of.
        EXPECT_EQ(m_City->AcceptsImprovementType(Type("Temple")), c.result != 0);
    }
    EXPECT_TRUE(m_City->AcceptsImprovementType(Type("Farm")));
    for (const char* never : {"Hub", "SmallEmptyLot"}) {
        SCOPED_TRACE(never);
        EXPECT_FALSE(m_City->AcceptsImprovementType(Type(never)));
    }
    EXPECT_FALSE(m_City->AcceptsImprovementType(nullptr));
}

TEST_F(CityPlotsTest, RemovingAnImprovementThatJoinsAnotherLeavesAnEmptyLot)
{
    // Hub (5, 5), a hall east of it and a hall east of that one: the middle
    // one holds the outer one to the city.
    const int32_t middle = BuildFinished("Hall", 6, 5, 15);
    const int32_t outer = BuildFinished("Hall", 7, 5, 15);
    ASSERT_NE(outer, -1);
    EXPECT_EQ(m_City->RemoveImprovement(m_City->GetHubObjectId(), 0, 1, 1, 0), 0) << "never the hub";

    ASSERT_EQ(m_City->RemoveImprovement(middle, 0, 1, 1, 0), 1);
    CImprovement* lot = m_City->FindImprovementById(middle);
    ASSERT_NE(lot, nullptr);
    EXPECT_STREQ(lot->GetTypeInternalName(), "LargeEmptyLot");
    lot->Release();
    EXPECT_EQ(m_City->GetImprovementCount(), 2);

    // The outer one holds nothing together: it goes, its tile with it.
    ASSERT_EQ(m_City->RemoveImprovement(outer, 0, 1, 1, 0), 1);
    EXPECT_EQ(m_City->GetImprovementCount(), 1);
    EXPECT_EQ(m_City->FindImprovementById(outer), nullptr);
    EXPECT_FALSE(m_City->HasTileObjectAt(7, 5));
}

TEST_F(CityPlotsTest, DestroyingSeveralChargesTheDemolitionFeeOnceEach)
{
    const std::string gold = "<ResourceTypes><ResourceType InternalName='Gold'><Type>Gold</Type></ResourceType>"
                             "</ResourceTypes>";
    ASSERT_EQ(GenericLoadXMLBuffer(gold.data(), gold.size(), "gold.xml", nullptr, nullptr, 0), S_OK);
    m_Defs->CostToDemolish = 5.0f;
    m_Owner->AddGold(100.0f);
    const int32_t a = BuildFinished("Farm", 4, 5, 2);
    const int32_t b = BuildFinished("Farm", 6, 5, 1);
    const int32_t c = BuildFinished("Farm", 5, 4, 1);
    ASSERT_NE(c, -1);
    const int32_t freeBefore = m_City->GetFreeBuildableTiles();
    ASSERT_EQ(m_City->DestroyImprovements({a, b}, {}, 1, 1), 1);
    EXPECT_FLOAT_EQ(m_Owner->GetGold(), 90.0f);
    EXPECT_EQ(m_City->GetImprovementCount(), 1);
    EXPECT_EQ(m_City->GetFreeBuildableTiles(), freeBefore + 2);
    EXPECT_EQ(m_City->GetBuiltImprovementCount("Farm"), 1);
    // An id that is not queued destroys nothing.
    EXPECT_EQ(m_City->DestroyImprovements({}, {c}, 0, 0), 1);
    EXPECT_EQ(m_City->GetImprovementCount(), 1);
}

// A walled city's ring is worked out again as improvements are built, queued
// and removed: it closes around each of them.
TEST_F(CityPlotsTest, TheWallsCloseAroundWhatIsBuiltQueuedOrRemoved)
{
    CCityWallSet* stone = CreateCityWallSet();
    stone->SetInternalName("CityWalls_Stone", 1);
    stone->Release();   // the list keeps it
    m_City->SetWallSet(stone);
    m_City->UpdateCityWalls();
    const int32_t hubOnly = m_City->GetWallSegmentCount();
    ASSERT_GT(hubOnly, 0);

    const int32_t hall = BuildFinished("Hall", 6, 5, 15);
    ASSERT_NE(hall, -1);
    const int32_t withHall = m_City->GetWallSegmentCount();
    EXPECT_GT(withHall, hubOnly);

    CImprovementBuildInfo queued(0, "Hall");
    queued.SetTile(4, 5, SubTileData(15), 0);
    queued.Founding = 1;
    queued.CostsPaid = 1;
    ASSERT_EQ(m_City->BuildImprovement(&queued, 0, 0), 1);
    ASSERT_EQ(m_City->GetImprovementCount(), 1) << "the second hall waits in the queue";
    const int32_t withQueued = m_City->GetWallSegmentCount();
    EXPECT_GT(withQueued, withHall);

    ASSERT_EQ(m_City->RemoveImprovement(hall, 0, 1, 1, 0), 1);
    EXPECT_LT(m_City->GetWallSegmentCount(), withQueued);
    m_City->SetWallSet(nullptr);
    DeleteAllCityWallSets();
}

TEST_F(CityPlotsTest, ACityWithImprovementsSavesAndLoadsByteForByte)
{
    ASSERT_NE(BuildFinished("Farm", 4, 5, 2), -1);
    ASSERT_NE(BuildFinished("Hall", 6, 5, 15), -1);
    // The influence and sight a city hands its buildings, as its turn does
    // (a loaded city works them out at once).
    m_City->UpdateInfluence();
    m_City->ApplySightRadius(1);
    const std::vector<uint8_t> saved = SaveToBytes(*m_City, TEST_ARCHIVE_VERSION);

    // A fresh city with a hub the world made, as a loaded game makes it,
    // reads it, rebuilding the improvements.
    SmartPtr<CCity> loaded(new CCity(40));
    CImprovementBuildInfo hubRequest(0, "Hub");
    hubRequest.SetTile(HUB_X, HUB_Y, SubTileData(15), 0);
    SmartPtr<CImprovement> hub;
    hub.Attach(m_World->CreateImprovement(&hubRequest));
    ASSERT_NE(hub.Get(), nullptr);
    loaded->SetCityHub(hub.Get());
    ASSERT_EQ(LoadFromBytes(*loaded, saved), 1);
    // The hub's owner files it again after its record, as a loaded player does.
    hub->NotifyMapperMoved();
    EXPECT_EQ(loaded->GetImprovementCount(), 2);
    EXPECT_EQ(loaded->GetBuiltImprovementCount("Hall"), 1);
    EXPECT_EQ(SaveToBytes(*loaded, TEST_ARCHIVE_VERSION), saved);
    loaded->RemoveFromGame();
}

TEST_F(CityPlotsTest, AnImprovementOfAnUnknownTypeRefusesTheLoad)
{
    ASSERT_NE(BuildFinished("Farm", 4, 5, 2), -1);
    std::vector<uint8_t> saved = SaveToBytes(*m_City, TEST_ARCHIVE_VERSION);
    // Every "Farm" text becomes "Warm": no such type.
    const std::string from = "Farm";
    int32_t changed = 0;
    for (auto at = std::search(saved.begin(), saved.end(), from.begin(), from.end()); at != saved.end();
         at = std::search(at + 1, saved.end(), from.begin(), from.end())) {
        *at = 'W';
        ++changed;
    }
    ASSERT_GT(changed, 0);

    SmartPtr<CCity> loaded(new CCity(40));
    SmartPtr<CTestHub> hub(new CTestHub("Hub"));
    loaded->SetCityHub(hub.Get());
    CTestLog log;
    EXPECT_EQ(LoadFromBytes(*loaded, saved), 0);
    EXPECT_TRUE(0 < log.Count("couldn't rebuild improvement"));
    loaded->RemoveFromGame();
}

namespace
{
// A whole-tile improvement on the tile, at its centre.
SmartPtr<CTestHub> PlotsWholeTile(int32_t x, int32_t y)
{
    SmartPtr<CTestHub> improvement(new CTestHub("Hall"));
    improvement->AddPlacedTile(x, y, 15);
    improvement->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
    return improvement;
}
} // namespace

TEST(CityConnectionTest, ImprovementsJoinedOnlyThroughOneFurtherOutStillCount)
{
    // Hub (5, 5); (6, 5) touches it; (7, 3) and (7, 4) lie equally far,
    // (7, 3) first by its row, yet it touches only (7, 4): one pass in
    // distance order leaves it out, the walk repeated takes it in.
    struct SCase { const char* name; std::vector<std::pair<int32_t, int32_t>> tiles; bool connected; };
    const SCase cases[] = {
        {"hub alone", {{5, 5}}, true},
        {"a straight row", {{5, 5}, {6, 5}, {7, 5}}, true},
        {"joined through one further out", {{5, 5}, {6, 5}, {7, 3}, {7, 4}}, true},
        {"a gap of one tile", {{5, 5}, {7, 5}}, false},
        {"a corner touch", {{5, 5}, {6, 6}}, true},
    };
    CCity city(1);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SmartPtr<CTestHub>> held;
        std::vector<CImprovement*> list;
        for (const auto& tile : c.tiles) {
            held.push_back(PlotsWholeTile(tile.first, tile.second));
            list.push_back(held.back().Get());
        }
        EXPECT_EQ(city.AreImprovementsConnected(list), c.connected);
    }
}

TEST_F(CityPlotsTest, ConstructionGridShowsThePlotsAsDecalsThroughTheSceneSink)
{
    CRecordingSceneSink sink;
    SetSceneSink(&sink);
    SSceneNodeRequest sceneRequest;
    sceneRequest.name = "Scene";
    CSceneNode* scene = sink.CreateNode(sceneRequest);
    m_City->RebuildLotCaches(Type("Farm"));

    // Entering build mode makes the decals hidden; shown once the grid is
    // drawn again in the normal display mode.
    m_City->EnterConstructionMode(scene, Type("Farm"));
    EXPECT_EQ(sink.CallsStartingWith("Create DECAL City_Decal_Town|Gfx\\ConstructionGridTile_Transparent.png").size(),
              8u);
    EXPECT_EQ(sink.CallsStartingWith("Show City_Decal_Town|0").size(), 8u);
    EXPECT_EQ(sink.CallsStartingWith("Colours City_Decal_Town|0,0.9,0,1").size(), 8u);
    // The bottom-right quarter of (4, 5): slot 1 of its build tile.
    EXPECT_EQ(sink.CallsStartingWith("Place City_Decal_Town|475,0,575").size(), 1u);
    CCityTileObject* left = m_City->FindBuildTile(4, 5, 1);
    ASSERT_NE(left, nullptr);
    EXPECT_NE(left->GetDecal(1), nullptr);
    EXPECT_NE(left->GetDecal(2), nullptr);
    EXPECT_EQ(left->GetDecal(0), nullptr);
    left->Release();

    m_City->LeaveConstructionMode(scene);
    EXPECT_EQ(sink.CallsStartingWith("Release City_Decal_Town").size(), 8u);
    m_City->ShowConstructionGrid(scene, Type("Farm"), 1);
    EXPECT_EQ(sink.CallsStartingWith("Create DECAL City_Decal_Town|Gfx\\ConstructionGridTile_Transparent_ClothMap.png")
                  .size(),
              8u);
    EXPECT_EQ(sink.CallsStartingWith("Show City_Decal_Town|1").size(), 8u);
    m_City->LeaveConstructionMode(scene);
    sink.ReleaseNode(scene);
    EXPECT_EQ(sink.GetLiveNodeCount(), 0);
    SetSceneSink(nullptr);
}

TEST_F(CityPlotsTest, ABuildRequestIsCheckedUnlessItSkipsTheChecks)
{
    CImprovementBuildInfo request(0, "Farm");
    request.Built = 1;
    // A quarter away from the city's development.
    request.SetTile(4, 5, SubTileData(1), 0);
    EXPECT_EQ(m_City->BuildImprovement(&request, 0, 0), 0);
    EXPECT_EQ(m_City->GetImprovementCount(), 0);
    request.SetTile(4, 5, SubTileData(2), 0);
    EXPECT_EQ(m_City->BuildImprovement(&request, 0, 0), 1);
    EXPECT_EQ(m_City->GetImprovementCount(), 1);

    // Queued, it waits in the production queue with an order entry.
    request.Built = 0;
    request.SetTile(6, 5, SubTileData(1), 0);
    EXPECT_EQ(m_City->BuildImprovement(&request, 0, 0), 1);
    EXPECT_EQ(m_City->GetImprovementCount(), 1);
    EXPECT_EQ(m_City->GetProductionQueueLength(), 1);
    EXPECT_FALSE(m_City->IsProductionQueueEmpty());
}

// A request names a place by its footprint's first tile and quarters, as
// the placement search hands it out: every large place the city offers is
// accepted so and laid out on the lot's own tiles (a place straddling two
// rows starts on its lower row).
TEST_F(CityPlotsTest, EveryLargePlaceIsBuiltWhereTheLotLies)
{
    m_City->RebuildLotCaches(Type("Hall"));
    const std::vector<SCityLot> anchors = m_City->GetLargeLotsAll();
    ASSERT_TRUE(std::any_of(anchors.begin(), anchors.end(),
                            [](const SCityLot& lot) { return lot.subTileMask == CCity::LOT_STRADDLE_ROWS; }));
    for (const SCityLot& anchor : anchors) {
        SCOPED_TRACE(LotTexts({anchor})[0]);
        CTileFootprint lot;
        CCity::FillLotFootprint(lot, anchor.x, anchor.y, anchor.subTileMask, true);
        CImprovementBuildInfo request(0, "Hall");
        request.Built = 1;
        request.SetTile(lot.GetTileX(0), lot.GetTileY(0), lot.GetQuarterData(0), 0);
        ASSERT_EQ(m_City->BuildImprovement(&request, 0, 0), 1);
        SmartPtr<CImprovement> hall;
        hall.Attach(m_City->GetImprovementAt(m_City->GetImprovementCount() - 1));
        ASSERT_TRUE(hall);
        std::vector<std::string> built;
        std::vector<std::string> wanted;
        for (int32_t i = 0; i < lot.GetNumTiles(); ++i) {
            wanted.push_back(LotTexts({{lot.GetTileX(i), lot.GetTileY(i), lot.GetQuarterData(i).m_Value}})[0]);
        }
        const CTileFootprint& laid = hall->GetFootprint();
        for (int32_t i = 0; i < laid.GetNumTiles(); ++i) {
            built.push_back(LotTexts({{laid.GetTileX(i), laid.GetTileY(i), laid.GetQuarterData(i).m_Value}})[0]);
        }
        std::sort(built.begin(), built.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(built, wanted);
        ASSERT_EQ(m_City->RemoveImprovement(hall->GetObjectID(), 0, 0, 0, 0), 1);
    }
}

TEST_F(CityPlotsTest, FlagsComeFromTheModifiersOfTheCitysImprovements)
{
    SmartPtr<COrvaneGameModifier> ward(new COrvaneGameModifier());
    ward->SetField("ModType", "City");
    ward->SetField("Attribute", "ProtectFromSpells");
    ASSERT_EQ(Type("Hall")->AddChild(ward.Get()), 1);
    m_City->UpdateProtectFromSpells();
    EXPECT_EQ(m_City->IsProtectedFromSpells(), 0);
    ASSERT_NE(BuildFinished("Hall", 6, 5, 15), -1);
    m_City->UpdateProtectFromSpells();
    m_City->UpdateZOCBeacon();
    EXPECT_EQ(m_City->IsProtectedFromSpells(), 1);
    EXPECT_FALSE(m_City->IsZOCBeacon());
}

TEST_F(CityPlotsTest, BuildTilesReachEightTilesFromTheHubAndNoFurther)
{
    // A row of halls east of the hub up to eight columns away.
    for (int32_t x = HUB_X + 1; x <= HUB_X + CCity::BUILD_TILE_REACH; ++x) {
        ASSERT_NE(BuildFinished("Hall", x, HUB_Y, 15), -1) << x;
    }
    for (int32_t y : {HUB_Y - 1, HUB_Y + 1}) {
        CCityTileObject* beside = m_City->FindBuildTile(HUB_X + CCity::BUILD_TILE_REACH, y, 1);
        EXPECT_NE(beside, nullptr) << "eight columns away";
        if (beside != nullptr) {
            beside->Release();
        }
    }
    EXPECT_EQ(m_City->FindBuildTile(HUB_X + CCity::BUILD_TILE_REACH + 1, HUB_Y, 1), nullptr) << "nine columns away";
}

TEST_F(CityPlotsTest, DroppingADestroyedQueuedImprovementRenumbersTheOrder)
{
    CImprovementBuildInfo request(0, "Farm");
    request.Built = 0;
    request.SetTile(6, 5, SubTileData(1), 0);
    ASSERT_EQ(m_City->BuildImprovement(&request, 0, 0), 1);
    request.SetTile(6, 5, SubTileData(2), 0);
    ASSERT_EQ(m_City->BuildImprovement(&request, 0, 0), 1);
    CCityBuildingManager* queue = m_City->GetBuildingManager();
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->GetQueueEntryCount(), 2);
    CImprovement* first = queue->GetQueuedImprovement(0, 0);
    CImprovement* second = queue->GetQueuedImprovement(1, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    // The city destroys queued improvements by id and then has the queue
    // drop the destroyed ones.
    first->SetDestroyed(true, false);
    queue->RemoveDestroyedImprovements();
    // The survivor's entry now points at its new position.
    ASSERT_EQ(queue->GetQueueEntryCount(), 1);
    EXPECT_EQ(queue->GetQueueEntryKind(0), 0);
    EXPECT_EQ(queue->GetQueueEntryIndex(0), 0);
    EXPECT_EQ(queue->GetQueuedImprovement(0, 0), second);
    EXPECT_EQ(m_City->GetProductionQueueLength(), 1);
}
TEST_F(CityPlotsTest, ProductionProgressOfATypeIsTheWaitingOnesElseTheWholeCostOfOneBuilt)
{
    m_Types.Add("Mill", 1, {{"LaborToBuild", 40.0}});
    EXPECT_FLOAT_EQ(m_City->GetProductionProgress(nullptr), 0.0f);
    EXPECT_FLOAT_EQ(m_City->GetProductionProgress(Type("Mill")), 0.0f) << "neither built nor waiting";
    ASSERT_NE(BuildFinished("Mill", 4, 5, 2), -1);
    EXPECT_FLOAT_EQ(m_City->GetProductionProgress(Type("Mill")), 40.0f) << "one is built: all of it is done";

    // A farm waits ahead of the second mill; the mill's own labour counts.
    for (const char* typeName : {"Farm", "Mill"}) {
        CImprovementBuildInfo request(0, typeName);
        request.SetTile(6, 5, SubTileData(typeName[0] == 'F' ? 1 : 8), 0);
        ASSERT_EQ(m_City->BuildImprovement(&request, 0, 0), 1) << typeName;
    }
    CImprovement* waiting = m_City->GetBuildingManager()->GetQueuedImprovement(1, 0);
    ASSERT_NE(waiting, nullptr);
    waiting->SetConstructionProgress(12.0f);
    EXPECT_FLOAT_EQ(m_City->GetProductionProgress(Type("Mill")), 12.0f);
    EXPECT_FLOAT_EQ(m_City->GetProductionProgress(Type("Hall")), 0.0f);
}

// A finished building replaces the empty lots on and beside its tiles that
// the city no longer needs to join its buildings to the hub (corner contact
// joins); lots further off are left alone.
TEST_F(CityPlotsTest, AFinishedBuildingReplacesTheEmptyLotsBesideItThatNothingNeeds)
{
    const int32_t middle = BuildFinished("Hall", 6, 5, 15);
    ASSERT_NE(BuildFinished("Hall", 7, 5, 15), -1);
    // The outer hall reaches the hub through the middle one: taken out, the
    // middle one stays as an empty lot.
    ASSERT_EQ(m_City->RemoveImprovement(middle, 0, 1, 1, 0), 1);
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    ASSERT_NE(mapper, nullptr);
    EXPECT_FALSE(mapper->IsQuadrantMarked(6, 5, 0, 15)) << "a lot holds its quarters free";
    struct SStep { const char* name; int32_t x; int32_t y; bool lotStays; };
    const SStep steps[] = {
        {"two tiles off the lot", 4, 5, true},
        {"beside the lot, which the outer hall still needs", 5, 4, true},
        {"beside the lot, joining the outer hall to the hub corner to corner", 6, 4, false},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_NE(BuildFinished("Hall", step.x, step.y, 15), -1);
        CImprovement* lot = m_City->FindImprovementById(middle);
        EXPECT_EQ(lot != nullptr, step.lotStays);
        if (lot != nullptr) {
            EXPECT_STREQ(lot->GetTypeInternalName(), "LargeEmptyLot");
            lot->Release();
        }
    }
    EXPECT_NE(BuildFinished("Hall", 6, 5, 15), -1);
    EXPECT_TRUE(mapper->IsQuadrantMarked(6, 5, 0, 15));
}
