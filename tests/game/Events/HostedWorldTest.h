#pragma once

#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "tests/game/World/WorldTestSupport.h"

// A networked game this machine hosts, on a fresh world: the game context
// says so, and the program's event centre runs local and hands every event
// queued over at once. TearDown puts the context back before the world goes.
class HostedWorldTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        SetGameContext(&m_Context);
        SetEventDispatchLimit(0);
        m_Context.m_GameType = IGameContext::GAME_NETWORKED;
        m_Context.m_Host = true;
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    }

    void TearDown() override
    {
        SetGameContext(nullptr);
        WorldTest::TearDown();
    }

    CTestGameContext m_Context;
};

// A player the host's checks take for a computer player.
class CHostedComputerPlayer : public CPlayer
{
public:
    bool IsAI() const override { return true; }
};
