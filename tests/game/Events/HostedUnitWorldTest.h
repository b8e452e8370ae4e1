#pragma once

#include "engine/Core/Event.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "tests/game/Events/HostLoopbackTransport.h"
#include "tests/game/Events/HostedWorldTest.h"

#include <gtest/gtest.h>

#include <cstdint>

// A networked game hosted here with one client on the loopback, for the
// tests of unit orders a client sends: the client's centre (m_Client)
// reaches the host's as the client's player, the units' listeners are
// made, and the world holds players 0 .. count - 1, 0 the host's own.
// With a map, a sector mapper of 4 x 4 tiles of 100 stands under it.
//
// A fixture calls HostedWorldTest's set-up through SetUpHostedUnits once
// its definitions are read; TearDown lets go of the world's objects
// before the mapper and the world go.
class HostedUnitWorldTest : public HostedWorldTest
{
protected:
    explicit HostedUnitWorldTest(int32_t clientPlayer) : m_Loopback(clientPlayer) {}

    void SetUpHostedUnits(int32_t playerCount, bool withMap)
    {
        HostedWorldTest::SetUp();
        m_Client.SetMode(GAME_EVENTS_CLIENT, &m_Loopback);
        if (withMap) {
            ASSERT_NE(CreateWorldSectorMapper(100, 4, 4, 4), nullptr);
            m_WithMap = true;
        }
        CUnitListener::InstallMaker();
        for (int32_t i = 0; i < playerCount; ++i) {
            ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
        }
        m_World->LocalPlayerIndex = 0;
    }

    void TearDown() override
    {
        m_World->Clear();
        SetUnitListenerMaker(nullptr);
        if (m_WithMap) {
            DestroyWorldSectorMapper();
        }
        HostedWorldTest::TearDown();
    }

    // The unit (the world's from here on) gets its id, owner and listener;
    // with a map it stands on the tile (x, y).
    void PlaceUnit(CUnit* unit, int32_t id, int32_t owner, int32_t x, int32_t y)
    {
        unit->SetKeepAlive(0);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        if (m_WithMap) {
            unit->SetSectorMapper(GetWorldSectorMapper());
            unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        }
        EXPECT_EQ(unit->CreateListener(), 1);
        m_World->AddUnit(unit);
    }

    // The host's frames: twice, so that anything applied a second time
    // shows.
    static void RunHost()
    {
        GetGameEventCenter()->ProcessQueue();
        GetGameEventCenter()->ProcessQueue();
    }

    // Posted by the client, or by the host itself, then the host's frames.
    void SendAndRun(uint32_t listenerId, const CEvent& event, bool fromClient = true)
    {
        CGameEventCenter& centre = fromClient ? m_Client : *GetGameEventCenter();
        centre.PostTo(listenerId, event);
        RunHost();
    }

    CHostLoopbackTransport m_Loopback;
    CGameEventCenter m_Client;
    bool m_WithMap = false;
};
