#pragma once

// A live headless game for tests that need the whole world: the sample data
// once per suite, a new game on the sample map (two computer players, seed
// 5) for each test, and open land to put things on.
#include "engine/ResourceManager.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/game/World/OpenLandTestSupport.h"

#include <gtest/gtest.h>

class CLiveWorldTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    void SetUp() override
    {
        m_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        SHeadlessGameSetup setup;
        setup.mapName = "Highmoor_Vale";
        setup.computerPlayers = 2;
        setup.seed = 5;
        ASSERT_EQ(StartHeadlessGame(setup), 1);
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        ASSERT_NE(m_World->MapData, nullptr);
    }
    void TearDown() override
    {
        EndHeadlessGame();
        // A view made in the test (a map view's scene) makes the global
        // resource manager, with no file index: the tests after these run
        // without one, as they were written to.
        if (m_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    // A land tile with nothing filed on it, outside every territory.
    bool IsOpenTile(int32_t x, int32_t y) const { return IsOpenLandTile(*m_World, x, y); }

    // Three open tiles in a row, (x, y) to (x + 2, y), none handed out before.
    bool FindOpenRow(int32_t& x, int32_t& y) { return FindOpenLandRow(*m_World, m_Taken, x, y); }

    CWorld* m_World = nullptr;
    TakenTestTiles m_Taken;
    bool m_MadeResourceManager = false;
};
