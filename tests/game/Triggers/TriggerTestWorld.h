#pragma once

#include "tests/game/World/WorldTestSupport.h"

#include "engine/Core/SmartPtr.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

// A 16 x 16 world with two players (0 and 1), its map grid and a trigger
// manager sized to it, for the trigger tests.
class TriggerTest : public WorldTest
{
protected:
    static constexpr int32_t MAP_SIDE = 16;

    void SetUp() override
    {
        WorldTest::SetUp();
        m_Mapper = CreateWorldSectorMapper(100, 8, 2, 2);
        ASSERT_NE(m_Mapper, nullptr);
        for (int32_t i = 0; i < 2; ++i) {
            ASSERT_NE(m_World->AddPlayer(new CPlayer()), -1);
        }
        m_World->LocalPlayerIndex = 0;
        m_World->TurnNumber = 1;
        CMapData* map = new CMapData();
        map->AddRef();
        ASSERT_EQ(map->Initialize(MAP_SIDE, MAP_SIDE, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        m_World->MapData = map;
        CreateTriggerManager();
        Manager().SetMapSize(MAP_SIDE, MAP_SIDE);
    }

    void TearDown() override
    {
        DestroyTriggerManager();
        m_World->Clear();
        WorldTest::TearDown();
        DestroyWorldSectorMapper();
    }

    CTriggerManager& Manager() { return *GetTriggerManager(); }

    // A trigger of the kind with the manager's next id and the fields, not
    // yet filed.
    SmartPtr<CGameTrigger> Make(int32_t kind, std::initializer_list<std::pair<const char*, const char*>> fields)
    {
        SmartPtr<CGameTrigger> trigger;
        trigger.Attach(Manager().CreateTrigger(kind, 1));
        for (const auto& field : fields) {
            EXPECT_EQ(trigger->SetField(field.first, field.second), 1) << field.first;
        }
        return trigger;
    }

    // Make, then filed; each firing adds 1 to the counter of the name.
    SmartPtr<CGameTrigger> File(int32_t kind, std::initializer_list<std::pair<const char*, const char*>> fields,
                                const char* counter = "hits")
    {
        SmartPtr<CGameTrigger> trigger = Make(kind, fields);
        SmartPtr<CGameTriggerResult> count;
        count.Attach(CreateTriggerResult(CGameTriggerResult::KIND_INCREMENT_TRIGGER_COUNTER));
        count->SetField("CounterName", counter);
        trigger->AddResult(count.Get());
        EXPECT_EQ(Manager().AddTrigger(trigger.Get()), 1);
        return trigger;
    }

    // A unit of the owner on the tile, held by the world.
    CUnit* PlaceUnit(int32_t owner, int32_t id, int32_t x, int32_t y)
    {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        unit->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        m_World->AddUnit(unit);
        m_Mapper->AddObject(unit);
        return unit;
    }

    int32_t Hits(const char* counter = "hits") { return Manager().GetTriggerCounter(counter); }

    COrvaneSectorMapper* m_Mapper = nullptr;
};
