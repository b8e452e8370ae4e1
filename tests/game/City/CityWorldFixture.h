#pragma once

#include "tests/game/Objects/ImprovementTestTypes.h"
#include "tests/game/World/WorldTestSupport.h"

#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"

#include <gtest/gtest.h>

#include <cstdint>

// The program's world over a 16 x 16 map of 100-unit tiles, with players
// and cities founded through the world as the game founds them: each city
// stands on a whole-tile "Outpost" hub of 8 buildable quarters.
class CityMapWorldTest : public WorldTest
{
protected:
    static constexpr int32_t HUB_BUILDABLE_TILES = 8;

    void SetUp() override
    {
        WorldTest::SetUp();
        m_Mapper = CreateWorldSectorMapper(100, 8, 2, 2);
        ASSERT_NE(m_Mapper, nullptr);
        RegisterImprovementFactories();
        m_Types.Add("Outpost", 15, {{"IsCityHub", 1.0}, {"BuildableTiles", double(HUB_BUILDABLE_TILES)}});
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        m_Defs->MinDistancesBetweenCities_TinyMap = 1;
    }

    void TearDown() override
    {
        WorldTest::TearDown();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        ReleaseGlobalDefs();
    }

    // The world's new player; its index.
    int32_t AddPlayer() { return m_World->AddPlayer(new CPlayer()); }

    // The world keeps the city; the caller borrows it.
    CCity* Found(int32_t owner, int32_t x, int32_t y, const char* name)
    {
        CCity* city = m_World->CreateCity(owner, name, -1, x, y, nullptr, 0, 0, 0, -1, 1, 1);
        if (city != nullptr) {
            city->Release();
        }
        return city;
    }

    CTestImprovementTypes m_Types;
    COrvaneSectorMapper* m_Mapper = nullptr;
    COrvaneDefs* m_Defs = nullptr;
};
