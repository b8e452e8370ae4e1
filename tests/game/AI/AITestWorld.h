#pragma once

#include "tests/game/World/WorldTestSupport.h"

#include "game/AI/AICreature.h"
#include "game/AI/AIOpponent.h"
#include "game/City/City.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/PlayerRelationsType.h"

#include <gtest/gtest.h>

#include <cstdint>

// A 16 x 16 world of three computer opponents: 0 is at war with 1 (both
// ways) and has met 2 in peace.
class AITestWorld : public WorldTest
{
protected:
    static constexpr int32_t MAP_SIDE = 16;

    void SetUp() override
    {
        WorldTest::SetUp();
        m_Mapper = CreateWorldSectorMapper(100, 8, 2, 2);
        ASSERT_NE(m_Mapper, nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_NE(m_World->AddPlayer(new CAIOpponent()), -1);
        }
        m_World->LocalPlayerIndex = -1;
        m_World->TurnNumber = 2;
        CMapData* map = new CMapData();
        map->AddRef();
        ASSERT_EQ(map->Initialize(MAP_SIDE, MAP_SIDE, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        m_World->MapData = map;
        Self().SetRelationLevel(1, CPlayerRelationsType::LEVEL_WAR);
        m_World->GetPlayer(1)->SetRelationLevel(0, CPlayerRelationsType::LEVEL_WAR);
        Self().SetRelationLevel(2, 6);
    }

    void TearDown() override
    {
        m_World->Clear();
        WorldTest::TearDown();
        DestroyWorldSectorMapper();
    }

    CAIOpponent& Self() { return *static_cast<CAIOpponent*>(m_World->GetPlayer(0)); }

    // A unit of the owner on the tile, held by the world and its owner.
    CUnit* PlaceUnit(int32_t owner, int32_t id, int32_t x, int32_t y)
    {
        return PlaceMadeUnit(new CUnit(nullptr, nullptr, nullptr), owner, id, x, y);
    }

    // The same for a unit made by the test (a champion, a unit of a type).
    template <class TUnit>
    TUnit* PlaceMadeUnit(TUnit* unit, int32_t owner, int32_t id, int32_t x, int32_t y)
    {
        unit->SetKeepAlive(0);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        unit->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        m_World->AddUnit(unit);
        m_Mapper->AddObject(unit);
        m_World->GetPlayer(owner)->AddUnit(unit);
        return unit;
    }

    // A city of the owner whose hub stands on (x, y), held by the world and
    // listed with the owner.
    CCity* PlaceCity(int32_t cityId, int32_t owner, int32_t x, int32_t y)
    {
        CImprovement* hub = new CImprovement(nullptr);
        hub->SetKeepAlive(0);
        hub->SetOwner(owner);
        hub->SetSectorMapper(m_Mapper);
        hub->SetTilePosition(x, y, 0.0f, 0.0f, false);
        CCity* city = new CCity(cityId);
        city->SetCityHub(hub);
        m_World->AddCity(city);
        // As a founded city's hub, it carries the city's id.
        hub->SetOwnerCity(cityId);
        EXPECT_EQ(m_World->GetPlayer(owner)->AddCity(city, 1), 1);
        return city;
    }

    // The wild creatures as player 3, at war with the three opponents.
    CAICreature& AddWildCreatures()
    {
        auto* creatures = new CAICreature();
        EXPECT_EQ(m_World->AddPlayer(creatures), 3);
        m_World->WildCreaturesPlayerIndex = 3;
        for (int32_t other = 0; other < 3; ++other) {
            creatures->SetRelationLevel(other, CPlayerRelationsType::LEVEL_WAR);
            m_World->GetPlayer(other)->SetRelationLevel(3, CPlayerRelationsType::LEVEL_WAR);
        }
        return *creatures;
    }

    COrvaneSectorMapper* m_Mapper = nullptr;
};
