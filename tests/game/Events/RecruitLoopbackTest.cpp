#include "engine/Core/Event.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Events/HostedUnitWorldTest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
constexpr int32_t RECRUIT_CLIENT_PLAYER = 2;
constexpr int32_t RECRUIT_WANDERER_OWNER = 1;
constexpr int32_t RECRUIT_WANDERER_ID = 9;
constexpr int32_t RECRUIT_SCOUT_ID = 10;

// A networked game hosted here: player 2 the client's; the wandering
// champion 9 of player 1 stands on (1, 1), the client's scout 10 wherever
// a case puts it.
class RecruitLoopbackTest : public HostedUnitWorldTest
{
protected:
    RecruitLoopbackTest() : HostedUnitWorldTest(RECRUIT_CLIENT_PLAYER) {}

    void SetUp() override
    {
        SetUpHostedUnits(3, true);
        m_Wanderer = new CNPCChamp(1, nullptr, nullptr, nullptr);
        PlaceUnit(m_Wanderer, RECRUIT_WANDERER_ID, RECRUIT_WANDERER_OWNER, 1, 1);
        m_Scout = new CUnit(nullptr, nullptr, nullptr);
        PlaceUnit(m_Scout, RECRUIT_SCOUT_ID, RECRUIT_CLIENT_PLAYER, 3, 3);
    }

    // The client asks to recruit the champion for the player named.
    void SendRecruit(int32_t recruiter)
    {
        SendAndRun(m_Wanderer->GetListenerId(),
                   CEvent(CEventData_UnitRecruit::EVENT_NAME, new CEventData_UnitRecruit(recruiter)));
    }

    CNPCChamp* m_Wanderer = nullptr;   // the world's
    CUnit* m_Scout = nullptr;          // the world's
};
} // namespace

// The host judges nearness by its own map: a recruit from afar, or one a
// client sends in another player's name, is refused and changes nothing;
// the same order with the scout beside the champion recruits it.
TEST_F(RecruitLoopbackTest, HostChecksTheRecruitAgain)
{
    struct SCase
    {
        const char* name;
        int32_t recruiter;
        int32_t scoutX;
        const char* logged;
    };
    const SCase cases[] = {
        {"from afar", RECRUIT_CLIENT_PLAYER, 3, "may not recruit champion 9 now"},
        {"in another player's name", 0, 2, "sent \"Event_UnitRecruit\" for unit 9"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Scout->SetTilePosition(c.scoutX, 3, 0.0f, 0.0f, false);
        CTestLog log;
        SendRecruit(c.recruiter);
        EXPECT_EQ(log.Count("ERROR: "), 1u);
        EXPECT_EQ(log.Count(c.logged), 1u);
        EXPECT_FALSE(m_Wanderer->IsRecruited());
        EXPECT_EQ(m_Wanderer->GetOwner(), RECRUIT_WANDERER_OWNER);
    }

    m_Scout->SetTilePosition(2, 2, 0.0f, 0.0f, false);
    CTestLog log;
    SendRecruit(RECRUIT_CLIENT_PLAYER);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_TRUE(m_Wanderer->IsRecruited());
    EXPECT_EQ(m_Wanderer->GetOwner(), RECRUIT_CLIENT_PLAYER);
}
