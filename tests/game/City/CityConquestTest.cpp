// A city changing hands: what the new owner takes over, what the city loses,
// who holds the capital afterwards, what razing gives the razer, and the
// host's judgement of a client's attack on a city.
#include "game/City/City.h"

#include "engine/Core/Event.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityTileObject.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityEventsTestWorld.h"
#include "tests/game/Events/HostLoopbackTransport.h"
#include "tests/game/Player/ScopedAbilityTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// The event world with a stored "Population"; m_ClientCity (founded by
// player 2) is its owner's capital.
class CityConquestTest : public CityEventsTest
{
protected:
    void SetUp() override
    {
        CityEventsTest::SetUp();
        m_Definitions.AddResource("Population", {});
        m_Defs->CityGrowthCalcCapitalBonus = 0.0f;
    }

    static void SetPopulation(CCity* city, float population)
    {
        city->SetStoredResource("Population", population);
        city->GetPopulation();
    }

    bool Holds(int32_t playerIndex, const CCity* city) const
    {
        const CPlayer* player = m_World->GetPlayer(playerIndex);
        for (uint32_t i = 0; player != nullptr && i < player->GetNumCities(); ++i) {
            CCity* held = player->GetCityByIndex(i);
            const bool same = held == city;
            held->Release();
            if (same) {
                return true;
            }
        }
        return false;
    }
};
} // namespace

// Half the people are lost, the half truncated toward zero.
TEST_F(CityConquestTest, TheConqueredCityLosesHalfItsPopulationTruncated)
{
    struct SCase { const char* name; float before; float after; };
    const SCase cases[] = {
        {"nine keep five", 9.0f, 5.0f},
        {"seven keep four", 7.0f, 4.0f},
        {"one keeps one", 1.0f, 1.0f},
        {"empty stays empty", 0.0f, 0.0f},
    };
    int32_t conqueror = AI_PLAYER;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetPopulation(m_ClientCity, c.before);
        m_ClientCity->ChangeOwnerByConquest(conqueror);
        EXPECT_FLOAT_EQ(m_ClientCity->GetPopulation(), c.after);
        conqueror = conqueror == AI_PLAYER ? HOST_PLAYER : AI_PLAYER;
    }
}

// The conqueror takes the hub, the tiles and the city list entry; the
// counters restart, and the founder taking it back ends the occupation.
TEST_F(CityConquestTest, TheNewOwnerTakesTheCityAndTheFounderEndsTheOccupation)
{
    m_ClientCity->SetTurnsOccupied(5);
    m_ClientCity->GetBuildingManager()->AppendUnitEntry(0);
    m_ClientCity->ChangeOwnerByConquest(AI_PLAYER);
    EXPECT_EQ(m_ClientCity->GetOwnerPlayerId(), AI_PLAYER);
    EXPECT_EQ(m_ClientCity->GetOwnerPlayer(), m_World->GetPlayer(AI_PLAYER));
    EXPECT_EQ(m_ClientCity->GetPreviousOwner(), CLIENT_PLAYER);
    EXPECT_EQ(m_ClientCity->GetTurnsOccupied(), 0);
    EXPECT_EQ(m_ClientCity->GetTurnsSinceOwnerChange(), 0);
    EXPECT_EQ(m_ClientCity->GetBuildingManager()->GetQueueEntryCount(), 0) << "the queues are cleared";
    EXPECT_TRUE(Holds(AI_PLAYER, m_ClientCity));
    EXPECT_FALSE(Holds(CLIENT_PLAYER, m_ClientCity));
    CCityTileObject* hubTile = m_ClientCity->FindTileObject(3, 3);
    ASSERT_NE(hubTile, nullptr);
    EXPECT_EQ(hubTile->GetOwner(), AI_PLAYER);
    hubTile->Release();

    m_ClientCity->ChangeOwnerByConquest(CLIENT_PLAYER);
    EXPECT_EQ(m_ClientCity->GetTurnsOccupied(), -1) << "back with its founder";
    EXPECT_EQ(m_ClientCity->GetPreviousOwner(), AI_PLAYER);
    EXPECT_TRUE(Holds(CLIENT_PLAYER, m_ClientCity));
    EXPECT_FALSE(Holds(AI_PLAYER, m_ClientCity));
}

// A conqueror without cities makes the city its capital; the loser of its
// capital picks another; a conqueror with a capital keeps it.
TEST_F(CityConquestTest, TheCapitalMovesWithTheConquest)
{
    CCity* second = Found(CLIENT_PLAYER, "Secondholm", 12, 3);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(m_ClientCity->IsCapital());
    ASSERT_FALSE(second->IsCapital());
    ASSERT_TRUE(m_HostCity->IsCapital());

    m_ClientCity->ChangeOwnerByConquest(AI_PLAYER);
    EXPECT_TRUE(m_ClientCity->IsCapital()) << "the conqueror's only city";
    EXPECT_TRUE(second->IsCapital()) << "the loser's next capital";

    second->ChangeOwnerByConquest(HOST_PLAYER);
    EXPECT_FALSE(second->IsCapital()) << "the host keeps its own capital";
    EXPECT_TRUE(m_HostCity->IsCapital());
    // The new owner's cities trade with it both ways.
    EXPECT_NE(second->FindTradeRouteTo(m_HostCity->GetCityID()), nullptr);
    EXPECT_NE(m_HostCity->FindTradeRouteTo(second->GetCityID()), nullptr);
    EXPECT_EQ(m_World->GetPlayer(CLIENT_PLAYER)->GetNumCities(), 0u);
}

// An owner with "A_Enslave" turns that share of the razed people into
// citizens of its capital; without the ability nobody moves.
TEST_F(CityConquestTest, RazingWithEnslaveFeedsTheRazersCapital)
{
    CScopedAbilityTypes abilities({"A_Enslave"});
    struct SCase { const char* name; float enslave; float capitalAfter; };
    const SCase cases[] = {
        {"no ability", 0.0f, 2.0f},
        {"half of ten", 0.5f, 7.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer* host = m_World->GetPlayer(HOST_PLAYER);
        host->AdjustAbility("A_Enslave", c.enslave - host->GetAbilityValue("A_Enslave"));
        CCity* doomed = Found(HOST_PLAYER, "Doomed", 13, 13);
        ASSERT_NE(doomed, nullptr);
        SetPopulation(m_HostCity, 2.0f);
        SetPopulation(doomed, 10.0f);
        SmartPtr<CCity> held(doomed);
        doomed->Raze();
        EXPECT_FLOAT_EQ(m_HostCity->GetPopulation(), c.capitalAfter);
        EXPECT_EQ(m_World->GetNumCities(), 2);
    }
}

namespace
{
constexpr int32_t RAIDER_ID = 71;

// A client's unit next to the host's undefended city, with the client's
// event centre sending over the loopback.
class CityCaptureLoopbackTest : public CityConquestTest
{
protected:
    void SetUp() override
    {
        CityConquestTest::SetUp();
        SetGamePresentation(&m_Presentation);
        m_Client.SetMode(GAME_EVENTS_CLIENT, &m_Loopback);
        CUnitListener::InstallMaker();
        m_Raider = new CUnit(nullptr, nullptr, nullptr);
        m_Raider->SetKeepAlive(0);
        m_Raider->SetObjectID(RAIDER_ID);
        m_Raider->SetOwner(CLIENT_PLAYER);
        m_Raider->SetSectorMapper(GetWorldSectorMapper());
        m_Raider->SetMovesLeft(64);
        ASSERT_EQ(m_Raider->CreateListener(), 1);
        m_World->AddUnit(m_Raider);
    }

    void TearDown() override
    {
        m_World->Clear();
        SetUnitListenerMaker(nullptr);
        SetGamePresentation(nullptr);
        CityConquestTest::TearDown();
    }

    void SendAttack(int32_t cost)
    {
        m_Client.PostTo(uint32_t(m_World->GetListenerID()),
                        CEvent(CEventData_AttackCity::EVENT_NAME,
                               new CEventData_AttackCity(m_Raider, m_HostCity, cost, 0)));
    }

    CRecordingPresentation m_Presentation;
    CHostLoopbackTransport m_Loopback{CLIENT_PLAYER};
    CGameEventCenter m_Client;
    CUnit* m_Raider = nullptr;   // the world's
};
} // namespace

// The host prices the step into the city itself and takes attacks only from
// next to the city; the honest attack on an undefended city takes it.
TEST_F(CityCaptureLoopbackTest, TheHostJudgesAClientsAttackOnACity)
{
    m_Raider->SetTilePosition(11, 10, 0.0f, 0.0f, false);
    const int32_t cost = m_Raider->GetWorldTileMovementCost(10, 10);
    ASSERT_GT(cost, 0);
    struct SCase { const char* name; int32_t x; int32_t claimed; const char* error; int32_t owner; };
    const SCase cases[] = {
        {"a free step", 11, 0, "claiming a movement cost of 0", HOST_PLAYER},
        {"from across the map", 14, cost, "which is not next to it", HOST_PLAYER},
        {"the true price from next door", 11, cost, nullptr, CLIENT_PLAYER},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Raider->SetTilePosition(c.x, 10, 0.0f, 0.0f, false);
        m_Raider->SetMovesLeft(64);
        CTestLog log;
        SendAttack(c.claimed);
        RunHost();
        EXPECT_EQ(m_HostCity->GetOwnerPlayerId(), c.owner);
        if (c.error != nullptr) {
            EXPECT_EQ(log.Count(c.error), 1u);
            EXPECT_EQ(m_Raider->GetMovesLeft(), 64) << "a refused attack costs nothing";
        } else {
            EXPECT_EQ(log.Count("ERROR: "), 0u);
            EXPECT_EQ(m_Raider->GetMovesLeft(), 64 - cost);
        }
    }
    // The host lost its city: its player is told.
    EXPECT_EQ(m_Presentation.Count("ShowConqueredCityMessage"), 1u);
    EXPECT_TRUE(m_World->GetPlayer(CLIENT_PLAYER)->IsAtWarWith(HOST_PLAYER));
}

// The training notice names the unit's city; the immobilization notice is
// for the local player's stationed units only.
TEST_F(CityCaptureLoopbackTest, UnitReportsGoToTheTurnReport)
{
    m_Raider->ReportTraining(nullptr);
    EXPECT_EQ(m_Presentation.Count("ShowReportItem"), 0u);
    m_Raider->ReportTraining(m_ClientCity);
    ASSERT_EQ(m_Presentation.Count("ShowReportItem"), 1u);
    bool named = false;
    for (const std::string& call : m_Presentation.m_Calls) {
        named = named || (call.rfind("ShowReportItem", 0) == 0 && call.find("Clientholm") != std::string::npos);
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(m_Presentation.Count("PlaySound"), 1u);
    m_Raider->ReportImmobilizationExpired();
    EXPECT_EQ(m_Presentation.Count("ShowReportItem"), 1u) << "not stationed, not the local player's";
}
