#pragma once

// A live headless game for tests that need the whole world: the sample data
// once per suite, a new game on the sample map (two computer players, seed
// 5) for each test, and open land to put things on.
#include "engine/Core/ContainerUtils.h"
#include "engine/ResourceManager.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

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
    bool IsOpenTile(int32_t x, int32_t y) const
    {
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        if (!m_World->IsTileOnMap(x, y) || mapper == nullptr ||
            m_World->MapData->GetTileTerrainCategory(x, y) != TERRAIN_CATEGORY_LAND ||
            m_World->MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) != 0 || mapper->GetTileOwner(x, y) != -1) {
            return false;
        }
        std::vector<CBasicGameObject*> objects;
        mapper->CollectObjectsAtTile(x, y, 0, objects);
        const bool empty = objects.empty();
        ReleaseAllAndClear(objects);
        return empty;
    }

    // Three open tiles in a row, (x, y) to (x + 2, y), none handed out before.
    bool FindOpenRow(int32_t& x, int32_t& y)
    {
        for (y = 1; y < m_World->GetMapHeight() - 1; ++y) {
            for (x = 1; x + 3 < m_World->GetMapWidth(); ++x) {
                bool open = true;
                for (int32_t i = 0; i < 3 && open; ++i) {
                    open = IsOpenTile(x + i, y) && m_Taken.count({x + i, y}) == 0;
                }
                if (open) {
                    for (int32_t i = -1; i < 4; ++i) {
                        m_Taken.insert({x + i, y});
                    }
                    return true;
                }
            }
        }
        return false;
    }

    CWorld* m_World = nullptr;
    std::set<std::pair<int32_t, int32_t>> m_Taken;
    bool m_MadeResourceManager = false;
};
