#pragma once

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"

#include "tests/game/Objects/ImprovementTestTypes.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/Events/HostedWorldTest.h"

#include <gtest/gtest.h>

#include <cstdint>

// The program's world on a 16 x 16 map for the city event tests, hosting a
// networked game: player 0 the host's human, 1 a computer player, 2 the
// client's human, each with its listener. The hub type "Outpost" levels up
// into "Town" at population 4. m_ClientCity ("Clientholm", at 3,3) belongs
// to player 2, m_HostCity ("Hosthaven", at 10,10) to player 0; each has the
// listener the world gives a city; every player holds 50 Gold.
class CityEventsTest : public HostedWorldTest
{
protected:
    static constexpr int32_t HOST_PLAYER = 0;
    static constexpr int32_t AI_PLAYER = 1;
    static constexpr int32_t CLIENT_PLAYER = 2;

    void SetUp() override
    {
        HostedWorldTest::SetUp();
        auto* map = new CMapData();
        ASSERT_EQ(map->Initialize(16, 16, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        map->AddRef();
        m_World->MapData = map;
        ASSERT_NE(CreateWorldSectorMapper(100, 4, 4, 4), nullptr);
        RegisterImprovementFactories();
        RegisterCityTileObjectFactory();
        m_Types.Add("Outpost", 15, {{"IsCityHub", 1.0}});
        m_Types.Add("Town", 15, {{"IsCityHub", 1.0}});
        m_Types.Add("Barracks", 1);
        AddLevelBarrier("Outpost", 4.0f, "Town");
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        m_Defs->MinDistancesBetweenCities_TinyMap = 2;
        m_Defs->OwnershipTurnsBeforeCanRaze = 3;
        ASSERT_NE(GetGameEventCenter(), nullptr);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        m_Gold = m_Definitions.AddResource("Gold", {});
        for (int32_t kind : {CPlayer::CONTROLLER_HUMAN, CPlayer::CONTROLLER_AI, CPlayer::CONTROLLER_HUMAN}) {
            auto* player = new CPlayer();
            player->SetControllerKind(kind);
            ASSERT_NE(m_World->AddPlayer(player), -1);
        }
        for (int32_t i = 0; i < 3; ++i) {
            m_World->GetPlayer(i)->AdjustResourceOfType(m_Gold, 50.0f, 0, 0.0f, 0);
        }
        m_World->LocalPlayerIndex = HOST_PLAYER;
        m_World->NoGameLoaded = 0;
        m_World->TurnNumber = 4;
        m_ClientCity = Found(CLIENT_PLAYER, "Clientholm", 3, 3);
        m_HostCity = Found(HOST_PLAYER, "Hosthaven", 10, 10);
        ASSERT_NE(m_ClientCity, nullptr);
        ASSERT_NE(m_HostCity, nullptr);
    }

    void TearDown() override
    {
        m_World->Clear();
        HostedWorldTest::TearDown();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        m_Defs->Release();
        ReleaseGlobalDefs();
    }

    // The world keeps the city; the caller's reference is dropped.
    CCity* Found(int32_t owner, const char* name, int32_t x, int32_t y)
    {
        CCity* city = m_World->CreateCity(owner, name, -1, x, y, "Outpost", 0, 0, 0, -1, 1, 1);
        if (city != nullptr) {
            city->Release();
        }
        return city;
    }

    // A "LevelBarrier" game modifier on the type: Attribute "Population".
    void AddLevelBarrier(const char* typeName, float population, const char* upgrade)
    {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(typeName));
        ASSERT_NE(type.Get(), nullptr);
        SmartPtr<COrvaneGameModifier> barrier(new COrvaneGameModifier());
        barrier->ModType = "LevelBarrier";
        barrier->Attribute = "Population";
        barrier->Value = population;
        barrier->CityUpgrade = upgrade;
        type->AddChild(barrier.Get());
    }

    // The hub of the city, borrowed (the world keeps it).
    CImprovement* HubOf(CCity* city)
    {
        CImprovement* hub = m_World->GetImprovementByID(city->GetHubObjectId());
        if (hub != nullptr) {
            hub->Release();
        }
        return hub;
    }

    // The event as this machine's own post, delivered at once to the city's
    // listener; the record stays the caller's.
    CEvent Deliver(CCity* city, const char* eventName, CEventData* record)
    {
        CEvent event(eventName, record);
        CEventListener* listener = GetGameEventCenter()->FindListener(city->GetListenerId());
        EXPECT_NE(listener, nullptr);
        if (listener != nullptr) {
            listener->OnEvent(event);
        }
        return event;
    }

    // The host's frames: twice, so that anything applied a second time shows.
    void RunHost()
    {
        GetGameEventCenter()->ProcessQueue();
        GetGameEventCenter()->ProcessQueue();
    }

    CTestPlayerDefinitions m_Definitions;   // outlives the players
    CResourceType* m_Gold = nullptr;
    CTestImprovementTypes m_Types;
    COrvaneDefs* m_Defs = nullptr;
    CCity* m_ClientCity = nullptr;   // borrowed: the world keeps it
    CCity* m_HostCity = nullptr;
};
