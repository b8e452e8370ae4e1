#include "game/City/City.h"

#include "engine/Core/Event.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/IGameEventTransport.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityEventsTestWorld.h"
#include "tests/game/Events/HostLoopbackTransport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// The event world with a stored "Population" and food enough for it to
// grow.
class CityAIRequests : public CityEventsTest
{
protected:
    void SetUp() override
    {
        CityEventsTest::SetUp();
        m_Definitions.AddResource("Population", {});
        m_Definitions.AddResource("Food", {0, 0});
        m_HostCity->AddStartingTileYields({{"Food", 100.0f}});
    }
};
} // namespace

// What a computer owner asks of its city arrives as events and acts on the
// game thread: the population grows by the amount asked, the waiting
// improvements leave the production queue, and hurrying an empty training
// queue changes nothing and costs nothing.
TEST_F(CityAIRequests, RequestsActWhenDelivered)
{
    const float population = m_HostCity->GetPopulation();
    ASSERT_EQ(m_HostCity->RequestGrowPopulation(2), 1);
    RunHost();
    EXPECT_FLOAT_EQ(m_HostCity->GetPopulation(), population + 2.0f);

    CImprovementBuildInfo request(HOST_PLAYER, "Barracks");
    request.SetTile(11, 10, SubTileData(1), 0);
    request.CostsPaid = 1;
    request.Founding = 1;
    CEventData_QueueImprovement queue(request, 0, 1);
    ASSERT_FALSE(Deliver(m_HostCity, CEventData_QueueImprovement::EVENT_NAME, &queue).HasFailed());
    ASSERT_EQ(m_HostCity->GetProductionQueueLength(), 1);
    ASSERT_EQ(m_HostCity->RequestClearProductionQueue(), 1);
    RunHost();
    EXPECT_EQ(m_HostCity->GetProductionQueueLength(), 0);

    CTestLog log;
    ASSERT_EQ(m_HostCity->RequestHurryFirstTraining(100), 1);
    RunHost();
    EXPECT_EQ(log.Count("changed nothing"), 1u);
    EXPECT_FLOAT_EQ(m_World->GetPlayer(HOST_PLAYER)->GetGold(), 50.0f);
}

// Growth outside 1..100 is never posted, and a damaged record that names
// such an amount is refused where it arrives.
TEST_F(CityAIRequests, GrowthOutsideItsBoundsIsRefused)
{
    const float population = m_HostCity->GetPopulation();
    for (int32_t amount : {0, -3, CCity::MAX_REQUESTED_GROWTH + 1}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(m_HostCity->RequestGrowPopulation(amount), 0);
        CTestLog log;
        CEventData_GenericCityMsg record(CEventData_GenericCityMsg::GROW_POPULATION, amount);
        EXPECT_TRUE(Deliver(m_HostCity, CEventData_GenericCityMsg::EVENT_NAME, &record).HasFailed());
        EXPECT_EQ(log.Count("WARNING: "), 1u);
    }
    EXPECT_FLOAT_EQ(m_HostCity->GetPopulation(), population);
}

// Another machine never asks these for a city, its own neither: they are
// the host's computer players' alone.
TEST_F(CityAIRequests, NeverTakenFromAnotherMachine)
{
    CHostLoopbackTransport loopback{CLIENT_PLAYER};
    CGameEventCenter client;
    client.SetMode(GAME_EVENTS_CLIENT, &loopback);
    const float population = m_ClientCity->GetPopulation();
    for (int32_t command : {CEventData_GenericCityMsg::CLEAR_PRODUCTION_QUEUE,
                            CEventData_GenericCityMsg::HURRY_FIRST_TRAINING,
                            CEventData_GenericCityMsg::GROW_POPULATION}) {
        SCOPED_TRACE(command);
        CTestLog log;
        client.PostTo(m_ClientCity->GetListenerId(),
                      CEvent(CEventData_GenericCityMsg::EVENT_NAME, new CEventData_GenericCityMsg(command, 5)));
        RunHost();
        EXPECT_EQ(log.Count("is never taken from another machine"), 1u);
    }
    EXPECT_FLOAT_EQ(m_ClientCity->GetPopulation(), population);
}
