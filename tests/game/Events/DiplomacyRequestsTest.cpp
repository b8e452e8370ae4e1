// The diplomacy screen's requests as the players' listeners take them: the
// host refuses a sender acting for another player, every machine applies
// what passes once.
#include "game/Events/PlayerListenerDiplomacy.h"

#include "engine/Core/Event.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Events/EventRecordsTestSupport.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace
{
// Players 0 (the host's own, local) and 1 and 2 (guests), none met.
class DiplomacyRequestsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        SetGameContext(&m_Context);
        SetEventDispatchLimit(0);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
        }
        m_World->LocalPlayerIndex = 0;
        m_World->TurnNumber = 7;
    }

    void TearDown() override
    {
        SetGameContext(nullptr);
        WorldTest::TearDown();
    }

    CPlayer* Player(int32_t index) const { return m_World->GetPlayer(index); }

    // Delivered to that player's listener as sent by the machine of sender
    // (-1: posted here). The event borrows the record; the test owns it.
    template <class TRecord>
    bool Deliver(int32_t listenerPlayer, TRecord* record, int32_t sender)
    {
        std::unique_ptr<TRecord> owned(record);
        if (sender >= 0) {
            record->SetSenderPlayer(sender);
        }
        CEvent event(TRecord::EVENT_NAME, record);
        GetGameEventCenter()->DispatchToListener(Player(listenerPlayer)->GetListenerId(), event);
        return !event.HasFailed();
    }

    void BeHost()
    {
        m_Context.m_GameType = IGameContext::GAME_NETWORKED;
        m_Context.m_Host = true;
    }

    CTestGameContext m_Context;
    CTestPlayerDefinitions m_Definitions;
};
} // namespace

// Each request, sent by guest 2 for player 1 (to player 1's listener, or
// to its own listener naming player 1 as the actor), is refused on the
// host with an "ERROR: " line and changes nothing; sent for itself it is
// applied.
TEST_F(DiplomacyRequestsTest, TheHostRefusesAGuestActingForAnotherPlayer)
{
    BeHost();
    struct SCase
    {
        const char* name;
        int32_t listener;
        int32_t kind;   // 0 ensure, 1 contact, 2 withdraw
    };
    const SCase refused[] = {
        {"ensure, other's listener", 1, 0},   {"ensure, own listener, other actor", 2, 0},
        {"contact, other's listener", 1, 1},  {"contact, own listener, other actor", 2, 1},
        {"withdraw, other's listener", 1, 2}, {"withdraw, own listener, other actor", 2, 2},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        bool applied = true;
        if (c.kind == 0) {
            applied = Deliver(c.listener, new CEventData_PlayerEnsureRelation(1, 0, 7), 2);
        } else if (c.kind == 1) {
            applied = Deliver(c.listener, new CEventData_PlayerRecordContactTurn(1, 0), 2);
        } else {
            applied = Deliver(c.listener, new CEventData_PlayerRequestWithdrawUnits(1, 0), 2);
        }
        EXPECT_FALSE(applied);
        EXPECT_GE(log.Count("ERROR: "), 1u);
    }
    EXPECT_EQ(Player(1)->HasRelationWith(0), 0) << "no refused record made a relation";
    EXPECT_EQ(Player(0)->HasRelationWith(1), 0);

    EXPECT_TRUE(Deliver(2, new CEventData_PlayerEnsureRelation(2, 0, 7), 2));
    EXPECT_EQ(Player(2)->HasRelationWith(0), 1);
    EXPECT_EQ(Player(0)->HasRelationWith(2), 1) << "both sides meet";
}

// Both sides meet at the starting level (neutral for players without a
// faction), at the record's turn; a second request leaves the records as
// they are.
TEST_F(DiplomacyRequestsTest, EnsureRelationMeetsBothSidesOnceAtTheStartingLevel)
{
    ASSERT_EQ(Player(0)->RequestEnsureRelationWith(1), 1);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_FLOAT_EQ(Player(0)->GetRelationLevelWith(1), 6.0f);
    EXPECT_FLOAT_EQ(Player(1)->GetRelationLevelWith(0), 6.0f);
    Player(1)->SetRelationLevel(0, 8);
    ASSERT_EQ(Player(0)->RequestEnsureRelationWith(1), 1);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_FLOAT_EQ(Player(1)->GetRelationLevelWith(0), 8.0f) << "an existing record is kept";
    EXPECT_EQ(Player(0)->RequestEnsureRelationWith(0), 0) << "nobody meets itself";
    EXPECT_EQ(Player(0)->RequestEnsureRelationWith(9), 0) << "no such player";
}

// At war the contact turn gates the next talk: after the request neither
// side may talk again within the gap.
TEST_F(DiplomacyRequestsTest, RecordContactTurnGatesBothSides)
{
    Player(0)->SetRelationLevel(1, 2);
    Player(1)->SetRelationLevel(0, 2);
    ASSERT_TRUE(Player(0)->CanContactDiplomatically(1, 5));
    ASSERT_EQ(Player(0)->RequestRecordContactTurn(1), 1);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_FALSE(Player(0)->CanContactDiplomatically(1, 5));
    EXPECT_FALSE(Player(1)->CanContactDiplomatically(0, 5));
    m_World->TurnNumber += 5;
    EXPECT_TRUE(Player(0)->CanContactDiplomatically(1, 5));
}

// A human's units are its own to move: the request is refused with an
// "ERROR: " line, even from the host's own player.
TEST_F(DiplomacyRequestsTest, WithdrawingAHumansUnitsIsRefused)
{
    CTestLog log;
    EXPECT_FALSE(Deliver(0, new CEventData_PlayerRequestWithdrawUnits(0, 1), -1));
    EXPECT_EQ(log.Count("ERROR: "), 1u);
    CTestLog second;
    EXPECT_TRUE(Deliver(0, new CEventData_PlayerRequestWithdrawUnits(0, 5), -1)) << "a missing player: dropped";
    EXPECT_EQ(second.Count("WARNING: "), 1u);
}

// The records travel with their fields in order.
TEST(DiplomacyRequestRecords, FieldsTravelInOrder)
{
    const RecordBytes relation = Encode(CEventData_PlayerEnsureRelation(3, 5, 11));
    ASSERT_FALSE(relation.empty());
    CEventData_PlayerEnsureRelation received;
    ASSERT_EQ(Decode(received, relation), 1);
    EXPECT_EQ(received.GetActingPlayer(), 3);
    EXPECT_EQ(received.GetOtherPlayer(), 5);
    EXPECT_EQ(received.GetTurn(), 11);
    const RecordBytes withdraw = Encode(CEventData_PlayerRequestWithdrawUnits(4, 2));
    ASSERT_FALSE(withdraw.empty());
    CEventData_PlayerRequestWithdrawUnits back;
    ASSERT_EQ(Decode(back, withdraw), 1);
    EXPECT_EQ(back.GetActingPlayer(), 4);
    EXPECT_EQ(back.GetWithdrawingPlayer(), 2);
}
