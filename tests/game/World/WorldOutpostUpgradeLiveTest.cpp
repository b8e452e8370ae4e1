// An outpost's upgrades in a live game on the sample map, asked for as the
// outpost window asks (the world's posted module), saved to a file and
// loaded again: the outpost carries its upgrade on, finished or still being
// built, and one still being built stays in the production queue of the
// city that builds it, and finishes into the outpost.
#include "LiveWorldTest.h"

#include "../../engine/Core/TestLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Shell/GameStart.h"
#include "game/World/ImprovementBuildInfo.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// SubTileData takes this value when the outpost is requested, so the improvement covers its tile
// entirely.
constexpr uint32_t OUTPOST_TILE_QUARTERS = 15;   // the whole tile

class WorldOutpostUpgradeLive : public CLiveWorldTest
{
protected:
    // The saves are deleted before the base class ends the game. The overload taking an error code
    // is used because the throwing one could raise an exception out of the teardown when the
    // folder cannot be removed; a failed removal is ignored.
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
        CLiveWorldTest::TearDown();
    }

    // The attached upgrades of the outpost, held.
    static std::vector<SmartPtr<CImprovement>> Upgrades(const CImprovement& outpost)
    {
        // The world hands the upgrades out as plain pointers. Attach takes each one over, so the
        // references are given back when the returned vector goes, on an early exit by a failed
        // assertion as well.
        std::vector<CImprovement*> attached;
        outpost.CollectAttachedUpgrades(attached, 0);
        std::vector<SmartPtr<CImprovement>> held;
        for (CImprovement* upgrade : attached) {
            held.emplace_back().Attach(upgrade);
        }
        return held;
    }

    // The running test's name is part of the folder's name, so tests of this suite do not write
    // into or delete each other's saves.
    std::filesystem::path m_Folder = std::filesystem::temp_directory_path() /
                                     ("sundermoor_outpost_upgrade_" +
                                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};
} // namespace

TEST_F(WorldOutpostUpgradeLive, TheUpgradeOfAnOutpostIsKeptThroughSaveAndLoad)
{
    struct SCase
    {
        const char* name;
        bool finished;   // finished before the save, or still being built
    };
    const SCase cases[] = {{"under way", false}, {"finished", true}};
    std::filesystem::create_directories(m_Folder);
    for (const SCase& c : cases) {
        // The comparison of addresses works because c is a reference into the array. The first
        // case uses the game the fixture has already started, and the second ends that game and
        // starts another.
        SCOPED_TRACE(c.name);
        // Each case in a new game of its own, as the suite's first.
        if (&c != &cases[0]) {
            EndHeadlessGame();
            SHeadlessGameSetup setup;
            setup.mapName = "Highmoor_Vale";
            setup.computerPlayers = 2;
            setup.seed = 5;
            ASSERT_EQ(StartHeadlessGame(setup), 1);
        }
        // The world and the list of taken tiles are fetched inside the loop, since a restarted
        // game leaves the earlier values stale.
        CWorld* world = GetWorld();
        ASSERT_NE(world, nullptr);
        m_Taken = TakenTestTiles();
        const int32_t owner = world->LocalPlayerIndex;
        int32_t cityX = 0;
        int32_t cityY = 0;
        int32_t x = 0;
        int32_t y = 0;
        // Both searches share m_Taken, which keeps the outpost's row apart from the city's.
        ASSERT_TRUE(FindOpenLandRow(*world, m_Taken, cityX, cityY));
        ASSERT_TRUE(FindOpenLandRow(*world, m_Taken, x, y));
        SmartPtr<CCity> city;
        city.Attach(world->CreateCity(owner, "Keep", -1, cityX + 1, cityY, nullptr, 0, 0, 0, -1, 0, 1));
        ASSERT_TRUE(city);
        // Ids are remembered, not pointers: the load builds new objects, and the id is what finds
        // the same city and outpost among them.
        const int32_t cityId = city->GetCityID();

        CImprovementBuildInfo request(owner, "Outpost");
        request.SetTile(x + 1, y, SubTileData(OUTPOST_TILE_QUARTERS), 0);
        // The outpost is requested as already paid for and built. That leaves the upgrade as the
        // single entry in the city's queue, which the count of 1 further down depends on.
        request.CostsPaid = 1;
        request.Built = 1;
        ASSERT_EQ(world->GetPlayer(owner)->BuildWildImprovement(request), 1);
        SmartPtr<CImprovement> outpost;
        outpost.Attach(world->GetImprovementAtTile(x + 1, y));
        ASSERT_TRUE(outpost);
        ASSERT_TRUE(outpost->IsStandaloneOutpost());
        const int32_t outpostId = outpost->GetObjectID();

        SmartPtr<CImprovementType> lookout;
        lookout.Attach(FindImprovementTypeByName("Lookout"));
        ASSERT_TRUE(lookout);
        // Posting only queues the request. The module is attached and enters the city's queue when
        // the events are delivered, so the checks have to follow the delivery.
        ASSERT_EQ(world->PostBuildOutpostModule(owner, lookout.Get(), outpost.Get()), 1);
        DeliverQueuedEvents();
        ASSERT_FALSE(outpost->IsDestroyed());
        ASSERT_EQ(Upgrades(*outpost).size(), 1u) << "the posted module attaches to the outpost";
        ASSERT_EQ(city->GetBuildingManager()->GetQueuedImprovementCount(), 1) << "the city builds it";
        if (c.finished) {
            city->GetBuildingManager()->CompleteAllImprovements();
            ASSERT_TRUE(outpost->HasAttachedUpgradeOfType(lookout.Get(), 1));
        }
        // The test lets go of its objects before the load replaces the game they belong to; the
        // same pointers are filled again from the loaded world.
        outpost.Reset();
        city.Reset();
        lookout.Reset();

        const std::string path = (m_Folder / (std::string(c.finished ? "Finished" : "UnderWay") + ".OrvSav")).string();
        ASSERT_EQ(SaveGameFile(path.c_str()), 1);
        CTestLog log;
        // The return value alone is not enough: a load can succeed and still log an error or a
        // complaint about resolving attached upgrades, so both are counted as well.
        ASSERT_EQ(LoadHeadlessGame(path.c_str(), false), 1) << log.Read();
        EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
        EXPECT_EQ(log.Count("ResolveAttachedUpgrades"), 0u) << log.Read();
        world = GetWorld();
        ASSERT_NE(world, nullptr);
        outpost.Attach(world->GetImprovementByID(outpostId));
        city.Attach(world->GetCityByID(cityId));
        lookout.Attach(FindImprovementTypeByName("Lookout"));
        ASSERT_TRUE(outpost);
        ASSERT_TRUE(city);
        ASSERT_TRUE(outpost->IsStandaloneOutpost());
        const std::vector<SmartPtr<CImprovement>> upgrades = Upgrades(*outpost);
        ASSERT_EQ(upgrades.size(), 1u);
        const SmartPtr<CImprovement>& upgrade = upgrades.front();
        // This compares pointers, which is why the type was looked up again after the load.
        EXPECT_EQ(upgrade->GetImprovementType(false), lookout.Get());
        EXPECT_EQ(upgrade->GetAttachedToOutpostID(), outpostId);
        EXPECT_EQ(upgrade->IsConstructionComplete(), c.finished);
        CCityBuildingManager* queue = city->GetBuildingManager();
        if (c.finished) {
            EXPECT_EQ(queue->GetQueuedImprovementCount(), 0);
        } else {
            // The queue builds the very upgrade the outpost carries, and its
            // end finishes it there.
            ASSERT_EQ(queue->GetQueuedImprovementCount(), 1);
            SmartPtr<CImprovement> queued;
            // Pointer identity matters here: if the load made one copy for the queue and another
            // for the outpost, finishing the queued one would leave the outpost's upgrade
            // unfinished.
            queued.Attach(queue->GetQueuedImprovement(0, 1));
            EXPECT_EQ(queued.Get(), upgrade.Get());
            EXPECT_FALSE(outpost->HasAttachedUpgradeOfType(lookout.Get(), 1));
            queue->CompleteAllImprovements();
        }
        // Both cases meet here. The unfinished upgrade has just been completed by the queue, and a
        // count still at 1 shows that completing it did not attach a second one.
        EXPECT_TRUE(outpost->HasAttachedUpgradeOfType(lookout.Get(), 1));
        EXPECT_EQ(Upgrades(*outpost).size(), 1u);
    }
}
