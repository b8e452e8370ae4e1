// The player's reorder of a city's production queue: a request the
// deciding machine checks against the sender, then the order, the
// improvements and the units in training in their new places.
#include "game/City/CityBuildingManager.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/Improvement.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityEventsTestWorld.h"
#include "tests/game/Events/HostLoopbackTransport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
class CityQueueReorderTest : public CityEventsTest
{
protected:
    // Two queued "Barracks" of the city's owner, the queue's reference each.
    std::vector<CImprovement*> QueueTwo(CCity& city)
    {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName("Barracks"));
        std::vector<CImprovement*> queued;
        for (int32_t i = 0; i < 2 && type; ++i) {
            auto* improvement = new CImprovement(type.Get());
            improvement->SetKeepAlive(0);
            improvement->SetOwner(city.GetOwnerPlayerId());
            improvement->SetOwnerCity(city.GetCityID());
            improvement->AddRef();
            city.GetBuildingManager()->AddQueuedImprovement(improvement, 0);
            queued.push_back(improvement);
        }
        return queued;
    }

    static CImprovement* At(const CCity& city, int32_t position)
    {
        CCityBuildingManager* queue = city.GetBuildingManager();
        CImprovement* improvement = queue->GetQueuedImprovement(queue->GetQueueEntryIndex(position), 0);
        return improvement;
    }

    static CEvent MoveEvent(int32_t from, int32_t to)
    {
        auto* record = new CEventData_GenericCityMsg(CEventData_GenericCityMsg::MOVE_QUEUE_ENTRY, from);
        record->SetExtra(0, to);
        return CEvent(CEventData_GenericCityMsg::EVENT_NAME, record);
    }
};

// A client may reorder only its own city's queue, and only within it; its
// own move goes through on the host, the improvements following the order.
TEST_F(CityQueueReorderTest, TheHostTakesOnlyTheOwnersMoveWithinTheQueue)
{
    const std::vector<CImprovement*> own = QueueTwo(*m_ClientCity);
    const std::vector<CImprovement*> hosts = QueueTwo(*m_HostCity);
    ASSERT_EQ(own.size(), 2u);
    ASSERT_EQ(hosts.size(), 2u);
    CHostLoopbackTransport loopback{CLIENT_PLAYER};
    CGameEventCenter client;
    client.SetMode(GAME_EVENTS_CLIENT, &loopback);
    struct SCase { const char* name; CCity* city; int32_t from; int32_t to; const char* error; };
    const SCase cases[] = {
        {"another player's city", m_HostCity, 1, 0, "not the city's owner"},
        {"a target past the end", m_ClientCity, 1, 3, "queue entry 1 moved to 3 of 2 entries"},
        {"a source past the end", m_ClientCity, 2, 0, "queue entry 2 moved to 0 of 2 entries"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        client.PostTo(c.city->GetListenerId(), MoveEvent(c.from, c.to));
        RunHost();
        EXPECT_EQ(log.Count(c.error), 1u);
        EXPECT_EQ(At(*m_ClientCity, 0), own[0]);
        EXPECT_EQ(At(*m_HostCity, 0), hosts[0]);
    }

    CTestLog log;
    client.PostTo(m_ClientCity->GetListenerId(), MoveEvent(1, 0));
    RunHost();
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(At(*m_ClientCity, 0), own[1]);
    EXPECT_EQ(At(*m_ClientCity, 1), own[0]);
    EXPECT_EQ(m_ClientCity->GetBuildingManager()->GetQueueEntryIndex(0), 0) << "renumbered";
}

// The city's own request: positions outside the order post nothing, with
// one warning; the end itself is a place to move to.
TEST_F(CityQueueReorderTest, ARequestOutsideTheOrderPostsNothing)
{
    const std::vector<CImprovement*> queued = QueueTwo(*m_HostCity);
    ASSERT_EQ(queued.size(), 2u);
    RunHost();
    {
        const size_t before = GetGameEventCenter()->GetQueuedCount();
        CTestLog log;
        EXPECT_EQ(m_HostCity->RequestMoveQueueEntry(0, 3), 0);
        EXPECT_EQ(m_HostCity->RequestMoveQueueEntry(-1, 0), 0);
        EXPECT_EQ(log.Count("WARNING: "), 2u);
        EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), before);
    }
    EXPECT_EQ(m_HostCity->RequestMoveQueueEntry(0, 2), 1);
    RunHost();
    EXPECT_EQ(At(*m_HostCity, 0), queued[1]);
    EXPECT_EQ(At(*m_HostCity, 1), queued[0]);
}
} // namespace
