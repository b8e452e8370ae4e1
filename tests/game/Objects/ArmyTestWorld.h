#pragma once

// A live headless game for the army, battle and stationing tests: the
// sample data once per suite, a new game on the sample map for each test,
// and real units and cities made on open land through the world.
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/PendingBattles.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/game/World/LiveWorldTest.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

class CArmyTestWorld : public CLiveWorldTest
{
protected:
    using UnitRef = SmartPtr<CUnit>;

    void SetUp() override
    {
        CLiveWorldTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Queued events are delivered by the tests when they choose.
        DeliverEvents();
    }

    // A plain unit ("Militia", four troops) or a champion (sovereign when
    // asked) of the owner on the tile, at the level.
    UnitRef MakeUnit(int32_t owner, int32_t x, int32_t y, const char* typeName = "Militia", int32_t level = 1,
                     bool champion = false, bool sovereign = false)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(typeName));
        EXPECT_TRUE(type) << typeName;
        const int32_t unitClass = champion ? CWorld::UNIT_CLASS_CODE_CHAMPION : CWorld::UNIT_CLASS_CODE_UNIT;
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(unitClass, owner, typeName, x, y, type.Get(), sovereign ? 0 : 1,
                                               level, -1, -1, -1));
        UnitRef unit(dynamic_cast<CUnit*>(made.Get()));
        EXPECT_TRUE(unit) << typeName;
        if (unit) {
            unit->SetLevel(level, 1);
        }
        return unit;
    }

    // A city of the owner on open land, with a reference for the test.
    SmartPtr<CCity> MakeCity(int32_t owner, const char* name)
    {
        SmartPtr<CCity> city;
        for (int32_t tries = 0; tries < 20 && !city; ++tries) {
            int32_t x = 0;
            int32_t y = 0;
            if (!FindOpenRow(x, y)) {
                break;
            }
            city.Attach(m_World->CreateCity(owner, name, -1, x + 1, y, nullptr, 0, 0, 0, -1, 0, 1));
        }
        EXPECT_TRUE(city) << name;
        return city;
    }

    // The group of the city's hub, borrowed.
    static CSelectableObject* HubGroup(CCity& city)
    {
        CImprovement* hub = city.GetCityHub();
        if (hub == nullptr) {
            return nullptr;
        }
        CBasicGameObject* object = hub->GetGameObject();
        object->Release();
        return dynamic_cast<CSelectableObject*>(object);
    }

    // Every queued event delivered (a bounded number of passes).
    static void DeliverEvents()
    {
        CGameEventCenter* centre = GetGameEventCenter();
        for (int32_t pass = 0; centre != nullptr && pass < 100 && centre->GetQueuedCount() != 0; ++pass) {
            centre->ProcessQueue();
        }
    }

    // World-map frames of the pending battles, every event delivered after
    // each: a battle asked for is agreed on, launched and fought.
    static void RunBattleFrames(int32_t frames = 6)
    {
        for (int32_t frame = 0; frame < frames; ++frame) {
            UpdatePendingBattles(50.0f);
            DeliverEvents();
        }
    }

};
