// A first contact as the players' listeners take it in a networked game: a
// guest may only send its own player's half of a meeting, so the host asks
// for the other half itself; nobody else does.
#include "game/Events/PlayerEventRecords.h"

#include "engine/Core/Event.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/World/IGameContext.h"
#include "tests/game/Events/HostedWorldTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace
{
// Players 0 (the host's own) to 6, none met, in turn 4.
class PlayerListenerFirstContactTest : public HostedWorldTest
{
protected:
    void SetUp() override
    {
        HostedWorldTest::SetUp();
        for (int32_t i = 0; i < 7; ++i) {
            ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
        }
        m_World->LocalPlayerIndex = 0;
        m_World->TurnNumber = 4;
    }

    CPlayer* Player(int32_t index) const { return m_World->GetPlayer(index); }

    // "Player a meets player b" to a's listener, as sent by the machine of
    // sender (-1: posted here), then whatever it queued.
    void DeliverMeeting(int32_t a, int32_t b, int32_t sender)
    {
        auto record = std::make_unique<CEventData_PlayerFirstContact>(a, b, 4);
        if (sender >= 0) {
            record->SetSenderPlayer(sender);
        }
        CEvent event(CEventData_PlayerFirstContact::EVENT_NAME, record.get());
        GetGameEventCenter()->DispatchToListener(Player(a)->GetListenerId(), event);
        GetGameEventCenter()->ProcessQueue();
    }
};
} // namespace

// Each case, on a pair of its own: who sent the meeting and whether this
// machine hosts; the first meets the second in every one, the second meets
// the first back only where the host took a guest's meeting.
TEST_F(PlayerListenerFirstContactTest, OnlyTheHostAsksForTheOtherHalfOfAGuestsMeeting)
{
    struct SCase
    {
        const char* name;
        int32_t a;
        int32_t b;
        int32_t sender;
        bool host;
        bool metBack;
    };
    const SCase cases[] = {
        {"a guest's meeting on the host", 1, 2, 1, true, true},
        {"the host's own meeting", 3, 4, -1, true, false},
        {"the host's meeting replayed on a guest", 5, 6, 0, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Context.m_Host = c.host;
        DeliverMeeting(c.a, c.b, c.sender);
        EXPECT_EQ(Player(c.a)->HasRelationWith(c.b), 1);
        EXPECT_EQ(Player(c.b)->HasRelationWith(c.a), c.metBack ? 1 : 0);
        if (c.metBack) {
            CPlayerRelationsType* relation = Player(c.b)->GetRelationWith(c.a);
            ASSERT_NE(relation, nullptr);
            EXPECT_EQ(relation->GetFirstContactTurn(), 4) << "the other half keeps the meeting's turn";
            relation->Release();
        }
    }
}

// A second meeting from the guest changes nothing: both halves stand once.
TEST_F(PlayerListenerFirstContactTest, AGuestsSecondMeetingAddsNothing)
{
    DeliverMeeting(1, 2, 1);
    Player(2)->SetRelationLevel(1, 8);
    DeliverMeeting(1, 2, 1);
    EXPECT_FLOAT_EQ(Player(2)->GetRelationLevelWith(1), 8.0f);
    EXPECT_EQ(Player(1)->HasRelationWith(2), 1);
}
