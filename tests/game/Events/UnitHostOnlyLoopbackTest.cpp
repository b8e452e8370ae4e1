#include "engine/Core/Event.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Player/Player.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Events/HostedUnitWorldTest.h"
#include "tests/game/Objects/TestUnitStatTypes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
constexpr int32_t HOST_ONLY_CLIENT_PLAYER = 1;
constexpr int32_t HOST_ONLY_CLIENT_UNIT = 7;

// A networked game hosted here: player 0 the host's, 1 the client's, whose
// unit 7 is the one a forged order would favour.
class UnitHostOnlyLoopbackTest : public HostedUnitWorldTest
{
protected:
    UnitHostOnlyLoopbackTest() : HostedUnitWorldTest(HOST_ONLY_CLIENT_PLAYER) {}

    void SetUp() override
    {
        SetUpHostedUnits(2, false);
        m_Unit = new CUnit(nullptr, nullptr, nullptr);
        // Alive through the stat refresh an adjustment makes.
        m_Unit->SetStoredStat("UnitStat_HitPoints", 10.0f);
        m_Unit->RefreshMaxHitPoints();
        m_Unit->SetHitPoints(10);
        PlaceUnit(m_Unit, HOST_ONLY_CLIENT_UNIT, HOST_ONLY_CLIENT_PLAYER, 0, 0);
    }

    // Posted by the client (through the host's checks) or by the host itself.
    void Send(COrvaneEventData* record, const char* name, bool fromClient)
    {
        SendAndRun(m_Unit->GetListenerId(), CEvent(name, record), fromClient);
    }

    CTestUnitStatTypes m_StatTypes{"UnitStat_Accuracy", "UnitStat_HitPoints"};
    CUnit* m_Unit = nullptr;   // the world's
};
} // namespace

// Experience and stat changes come from the host's own rules: the owner's
// client sending them is refused and changes nothing; the host's own apply.
TEST_F(UnitHostOnlyLoopbackTest, ExperienceAndStatChangesFromAPeerAreRefused)
{
    struct SCase
    {
        const char* name;
        bool fromClient;
        int32_t experience;
        float accuracy;
        size_t errors;
    };
    const SCase cases[] = {
        {"forged by the owner's client", true, 0, 0.0f, 2},
        {"the host's own", false, 5, 4.0f, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        Send(new CEventData_GenericUnitMsg("IncrementExpPoints", "", 5, SVector3(), 1, 0),
             CEventData_GenericUnitMsg::EVENT_NAME, c.fromClient);
        auto* stats = new CEventData_AdjustUnitStats(HOST_ONLY_CLIENT_UNIT);
        stats->AddStat("UnitStat_Accuracy", 4.0f);
        Send(stats, CEventData_AdjustUnitStats::EVENT_NAME, c.fromClient);
        EXPECT_EQ(m_Unit->GetExperience(), c.experience);
        EXPECT_FLOAT_EQ(m_Unit->GetStoredStat("UnitStat_Accuracy"), c.accuracy);
        EXPECT_EQ(log.Count("ERROR: "), c.errors);
        EXPECT_EQ(log.Count("which only the host decides; refused"), c.errors);
    }

    // The host's own requests travel the same way and apply.
    EXPECT_EQ(m_Unit->RequestAdjustStat("UnitStat_Accuracy", 1.0f), 1);
    EXPECT_EQ(m_Unit->RequestIncrementExperience(2), 1);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_FLOAT_EQ(m_Unit->GetStoredStat("UnitStat_Accuracy"), 5.0f);
    EXPECT_EQ(m_Unit->GetExperience(), 7);
}

// Hit points given back are the host's too: a client's request is refused;
// the host's heals up to the maximum and never harms (a negative amount).
TEST_F(UnitHostOnlyLoopbackTest, RegainedHitPointsComeFromTheHostAndStopAtTheMaximum)
{
    struct SCase
    {
        const char* name;
        bool fromClient;
        int32_t before;
        int32_t amount;
        int32_t after;
        size_t errors;
    };
    const SCase cases[] = {
        {"forged by the owner's client", true, 5, 2, 5, 1},
        {"the host's own", false, 5, 2, 7, 0},
        {"capped at the maximum", false, 9, 2, 10, 0},
        {"never a loss", false, 5, -3, 5, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        m_Unit->SetMaxHitPoints(10);
        m_Unit->SetHitPoints(c.before);
        Send(new CEventData_GenericUnitMsg("RegainHitPoints", "", c.amount, SVector3(), 1, 0),
             CEventData_GenericUnitMsg::EVENT_NAME, c.fromClient);
        EXPECT_EQ(m_Unit->GetHitPoints(), c.after);
        EXPECT_EQ(log.Count("ERROR: "), c.errors);
    }
}
