#pragma once

// The main game screen's panel tests: the main game window's live game
// (tests/game/Screens/MainGameWndFixture.h) with the start's queued events
// delivered, the local player's index, open land to stand units on, a
// "Militia" (or another type) of an owner with moves, an army of the local
// player, and a networked client's transport that keeps what it sends.
#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/IGameEventTransport.h"
#include "game/Objects/Unit.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/game/Screens/MainGameWndFixture.h"
#include "tests/game/World/OpenLandTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

// What a networked client sends: the events kept, none delivered.
class CClientRecordingTransport : public IGameEventTransport
{
public:
    HRESULT SendEventToHost(uint32_t targetID, const uint8_t* bytes, uint32_t length) override
    {
        m_Sent.emplace_back(targetID, std::vector<uint8_t>(bytes, bytes + length));
        return S_OK;
    }
    HRESULT ForwardEventToPlayers(uint32_t, const uint8_t*, uint32_t) override { return S_FALSE; }

    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> m_Sent;
};

class CMainScreenPanelTest : public CMainGameWndTest
{
protected:
    using UnitRef = SmartPtr<CUnit>;

    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        DeliverQueuedEvents();
        m_Local = m_World->LocalPlayerIndex;
        ASSERT_GE(m_Local, 0);
    }

    // Land with nothing filed on it, outside every territory.
    bool IsOpenTile(int32_t x, int32_t y) const { return IsOpenLandTile(*m_World, x, y); }

    // Three open tiles in a row from (x, y), none handed out before.
    bool FindOpenRow(int32_t& x, int32_t& y) { return FindOpenLandRow(*m_World, m_Taken, x, y); }

    // A unit of the type and owner on the tile, with two moves.
    UnitRef MakeUnit(int32_t owner, int32_t x, int32_t y, const char* typeName = "Militia")
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(typeName));
        EXPECT_TRUE(type) << typeName;
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, owner, typeName, x, y, type.Get(), 1, 1,
                                               -1, -1, -1));
        UnitRef unit(dynamic_cast<CUnit*>(made.Get()));
        EXPECT_TRUE(unit) << typeName;
        if (unit) {
            unit->SetMovesLeft(16);
        }
        return unit;
    }

    // A leader with members, all "Militia" of the local player, on an open
    // tile; the leader first.
    std::vector<UnitRef> MakeArmy(int32_t size, int32_t& x, int32_t& y)
    {
        std::vector<UnitRef> army;
        if (!FindOpenRow(x, y)) {
            ADD_FAILURE() << "no open land";
            return army;
        }
        for (int32_t i = 0; i < size; ++i) {
            army.push_back(MakeUnit(m_Local, x, y));
            if (i > 0) {
                EXPECT_EQ(army.front()->AddArmyMember(army.back().Get(), 1), 1);
            }
        }
        return army;
    }

    int32_t m_Local = -1;
    TakenTestTiles m_Taken;
};
