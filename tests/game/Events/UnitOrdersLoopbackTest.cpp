#include "engine/Core/Event.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Events/UnitListener.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Events/HostedUnitWorldTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace
{
constexpr int32_t ORDERS_CLIENT_PLAYER = 2;
constexpr int32_t ORDERS_CLIENT_UNIT = 7;
constexpr int32_t ORDERS_HOST_UNIT = 8;
constexpr int32_t ORDERS_START_MOVES = 4;

// A networked game hosted here: player 0 the host's human, 2 the client's;
// the client's unit 7 stands on (2, 2) with 4 moves left, the host's unit 8
// on (3, 2).
class UnitOrdersLoopbackTest : public HostedUnitWorldTest
{
protected:
    UnitOrdersLoopbackTest() : HostedUnitWorldTest(ORDERS_CLIENT_PLAYER) {}

    void SetUp() override
    {
        SetUpHostedUnits(3, true);
        m_ClientUnit = AddUnit(ORDERS_CLIENT_UNIT, ORDERS_CLIENT_PLAYER, 2);
        m_HostUnit = AddUnit(ORDERS_HOST_UNIT, 0, 3);
    }

    CUnit* AddUnit(int32_t id, int32_t owner, int32_t x)
    {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        PlaceUnit(unit, id, owner, x, 2);
        unit->SetMovesLeft(ORDERS_START_MOVES);
        return unit;
    }

    // The client (or, with local, the host itself) orders the client's unit
    // to (6, 5), asking for a refund or not.
    void SendMove(int32_t refund, bool local = false)
    {
        CGameEventCenter& centre = local ? *GetGameEventCenter() : m_Client;
        centre.PostTo(m_ClientUnit->GetListenerId(),
                        CEvent(CEventData_SetDestination::EVENT_NAME,
                               new CEventData_SetDestination(SVector3(650.0f, 550.0f, 0.0f), -1, 1, refund)));
    }

    // The client's unit attacks the host's, claiming the movement cost.
    void SendAttack(int32_t cost)
    {
        m_Client.PostTo(uint32_t(m_World->GetListenerID()),
                        CEvent(CEventData_AttackUnit::EVENT_NAME,
                               new CEventData_AttackUnit(m_ClientUnit, m_HostUnit, cost, 0)));
    }

    CUnit* m_ClientUnit = nullptr;   // the world's
    CUnit* m_HostUnit = nullptr;     // the world's
};
} // namespace

// A move order's refund of moves is the host's to grant: a client asking
// for one its unit is not owed is refused whole; one the host owes is paid
// once, no more than owed.
TEST_F(UnitOrdersLoopbackTest, MoveRefundIsGrantedOnlyWhenTheHostOwesIt)
{
    struct SCase
    {
        const char* name;
        bool local;         // posted on the host itself
        int32_t refund;     // the flag sent
        int32_t owed;       // what the host's own state owes the unit
        bool moved;
        int32_t movesLeft;
        size_t errors;
    };
    const SCase cases[] = {
        {"plain move", false, 0, 0, true, ORDERS_START_MOVES, 0},
        {"forged refund", false, 1, 0, false, ORDERS_START_MOVES, 1},
        {"refund owed", false, 1, 8, true, ORDERS_START_MOVES + 8, 0},
        {"refund owed in part", false, 1, 3, true, ORDERS_START_MOVES + 3, 0},
        {"the host's own order asking for a refund not owed moves without it", true, 1, 0, true,
         ORDERS_START_MOVES, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_ClientUnit->CancelMove();
        m_ClientUnit->SetMovesLeft(ORDERS_START_MOVES);
        m_ClientUnit->NoteMoveRefundDue(c.owed);
        CTestLog log;
        SendMove(c.refund, c.local);
        RunHost();
        EXPECT_EQ(m_ClientUnit->HasDestination(), c.moved);
        EXPECT_EQ(m_ClientUnit->GetMovesLeft(), c.movesLeft);
        EXPECT_EQ(m_ClientUnit->GetMoveRefundDue(), 0) << "whatever was owed is paid or stays untouched";
        EXPECT_EQ(log.Count("ERROR: "), c.errors);
        EXPECT_EQ(log.Count("with a refund of moves for unit 7, which is owed none; refused"), c.errors);
    }
}

// The host judges an attack's movement cost by its own map: a client's
// attack claiming to cost nothing is refused; the true cost passes.
TEST_F(UnitOrdersLoopbackTest, AttackCostIsTheHostsOwn)
{
    const int32_t cost = m_ClientUnit->GetWorldTileMovementCost(3, 2);
    ASSERT_GT(cost, 0);
    struct SCase
    {
        const char* name;
        int32_t claimed;
        size_t errors;
    };
    const SCase cases[] = {
        {"attack at cost 0", 0, 1},
        {"attack at the tile's cost", cost, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        SendAttack(c.claimed);
        RunHost();
        EXPECT_EQ(log.Count("ERROR: "), c.errors);
        EXPECT_EQ(log.Count("claiming a movement cost of 0"), c.errors);
        if (c.errors != 0) {
            // Refused: nothing fought, nothing paid. The accepted attack is
            // fought on the host (these bare units do not survive a battle).
            EXPECT_EQ(m_ClientUnit->GetMovesLeft(), ORDERS_START_MOVES);
            EXPECT_FALSE(m_HostUnit->IsDestroyed());
        }
    }
}

// A peer joins only its own units that stand together: another player's
// leader, or one of its own far off, is refused whole; one beside it is
// joined.
TEST_F(UnitOrdersLoopbackTest, JoiningAnArmyIsCheckedOnTheHost)
{
    CUnit* far = AddUnit(ORDERS_HOST_UNIT + 1, ORDERS_CLIENT_PLAYER, 0);
    CUnit* beside = AddUnit(ORDERS_HOST_UNIT + 2, ORDERS_CLIENT_PLAYER, 3);
    const struct
    {
        const char* name;
        CUnit* leader;
        bool joined;
    } cases[] = {
        {"another player's leader", m_HostUnit, false},
        {"its own unit two tiles off", far, false},
        {"its own unit beside it", beside, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        m_Client.PostTo(m_ClientUnit->GetListenerId(),
                        CEvent(CEventData_JoinArmy::EVENT_NAME, new CEventData_JoinArmy(c.leader->GetObjectID())));
        RunHost();
        EXPECT_EQ(m_ClientUnit->IsInArmy() || m_ClientUnit->IsArmy(), c.joined);
        EXPECT_EQ(log.Count("ERROR: "), c.joined ? 0u : 1u);
    }
}
