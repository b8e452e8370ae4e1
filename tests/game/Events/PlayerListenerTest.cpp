// The player listener's steps for improvements built by pioneers, the empire
// tree and power ratings, delivered locally and received from a client.
#include "game/Events/PlayerListener.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/IGameContext.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Events/HostLoopbackTransport.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Three human players with their listeners; this machine is player 0's.
class PlayerListenerTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        SetGameContext(&m_Context);
        SetEventDispatchLimit(0);
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
            ASSERT_EQ(Player(i).CreateListener(), 1);
        }
        m_World->LocalPlayerIndex = 0;
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        m_Client.SetMode(GAME_EVENTS_CLIENT, &m_Network);
    }

    void TearDown() override
    {
        SetGameContext(nullptr);
        WorldTest::TearDown();
    }

    CPlayer& Player(int32_t index) { return *m_World->GetPlayer(index); }

    // This machine hosts a networked game.
    void BeHost()
    {
        m_Context.m_GameType = IGameContext::GAME_NETWORKED;
        m_Context.m_Host = true;
    }

    // An improvement of the world filed with its owner as a loaded game
    // files it: among the finished ones or the secondary ones.
    CImprovement* Place(int32_t id, int32_t owner, bool finished, int32_t builtByPioneer)
    {
        CImprovement* improvement = MakeImprovement(id);
        improvement->SetOwner(owner);
        improvement->SetBuiltByPioneer(builtByPioneer);
        if (finished) {
            improvement->OnConstructionComplete(1, 1);   // typeless: only marked complete
        }
        m_World->AddImprovement(improvement);
        Player(owner).AddImprovement(improvement, finished ? 1 : 0);
        return improvement;
    }

    // Sent by the client machine of that player to the listener of target.
    void SendFrom(int32_t sender, const CPlayer& target, const char* eventName, CEventData* record)
    {
        m_Network.SetClientPlayer(sender);
        m_Client.PostTo(target.GetListenerId(), CEvent(eventName, record));
        GetGameEventCenter()->ProcessQueue();
    }

    bool Holds(const CPlayer& player, const CImprovement* improvement) const
    {
        for (uint32_t i = 0; i < player.GetNumImprovements(); ++i) {
            SmartPtr<CBasicGameObject> held;
            held.Attach(player.GetImprovement(i));
            if (held.Get() == improvement) {
                return true;
            }
        }
        return false;
    }

    CTestGameContext m_Context;
    CHostLoopbackTransport m_Network{-1};
    CGameEventCenter m_Client;
    CScopedRecordingPresentation m_Screen;
};
} // namespace

// A finished improvement changes lists and owner, whether the new owner's
// request is delivered here or received from its client (where the record
// finds the improvement among the old owner's finished ones); a client
// asking for another player's listener moves nothing.
TEST_F(PlayerListenerTest, FlipMovesTheImprovementBetweenOwners)
{
    struct SCase
    {
        const char* name;
        bool fromClient;
        int32_t sender;
        bool moves;
    };
    const SCase cases[] = {
        {"posted here", false, -1, true},
        {"from the new owner's client", true, 1, true},
        {"forged by another client", true, 2, false},
    };
    int32_t id = 20;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CImprovement* improvement = Place(++id, 0, true, 1);
        if (c.fromClient) {
            BeHost();
            SendFrom(c.sender, Player(1), CEventData_FlipPioneerImprovement::EVENT_NAME,
                     new CEventData_FlipPioneerImprovement(improvement, 0, 0));
        } else {
            ASSERT_EQ(Player(1).RequestFlipPioneerImprovement(improvement, 0, 0), 1);
            GetGameEventCenter()->ProcessQueue();
        }
        EXPECT_EQ(improvement->GetOwner(), c.moves ? 1 : 0);
        EXPECT_EQ(Holds(Player(0), improvement), !c.moves);
        EXPECT_EQ(Holds(Player(1), improvement), c.moves);
        EXPECT_EQ(log.Count("ERROR: "), c.moves ? 0u : 1u);
    }
}

// A flip applied once is not applied again: the second copy names an owner
// the improvement no longer has.
TEST_F(PlayerListenerTest, FlipOvertakenByAnotherChangeMovesNothing)
{
    CImprovement* improvement = Place(30, 0, true, 1);
    CEventData_FlipPioneerImprovement first(improvement, 0, 0);
    CEventData_FlipPioneerImprovement stale(improvement, 0, 0);
    EXPECT_EQ(first.Apply(&Player(1)), 1);
    EXPECT_EQ(stale.Apply(&Player(2)), 0);
    EXPECT_EQ(improvement->GetOwner(), 1);
    EXPECT_TRUE(Holds(Player(1), improvement));
    EXPECT_FALSE(Holds(Player(2), improvement));
}

// Giving up an improvement a pioneer built: it is destroyed and leaves its
// owner's lists; the improvement built with it goes too, or, when a second
// unit keeps it, stays and loses its pioneer link mark. The owner's own
// request (no unit) razes any of its improvements outside the cities; a
// request with a unit behind it leaves what no pioneer built, a city's
// improvement is left to its city, another player's is left alone.
TEST_F(PlayerListenerTest, DestroyPioneerImprovementFromTheListener)
{
    struct SCase
    {
        const char* name;
        int32_t owner;
        int32_t builtByPioneer;
        int32_t keepLinked;
        bool byUnit;
        int32_t city;
        bool destroyed;
        bool linkedDestroyed;
    };
    const SCase cases[] = {
        {"pair destroyed", 0, 1, 0, false, -1, true, true},
        {"second unit keeps the other", 0, 1, 1, false, -1, true, false},
        {"the owner's own outside the cities", 0, 0, 0, false, -1, true, true},
        {"not built by a pioneer, a unit's request", 0, 0, 0, true, -1, false, false},
        {"a city's, not built by a pioneer", 0, 0, 0, false, 3, false, false},
        {"another player's", 1, 1, 0, false, -1, false, false},
    };
    int32_t id = 40;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Screen.m_Presentation.m_Calls.clear();
        CUnit* unit = nullptr;
        if (c.byUnit) {
            unit = new CUnit(nullptr, nullptr, nullptr);
            unit->SetKeepAlive(0);
            unit->SetObjectID(++id);
            unit->SetOwner(1);
            m_World->AddUnit(unit);
        }
        CImprovement* improvement = Place(++id, c.owner, false, c.builtByPioneer);
        improvement->SetOwnerCity(c.city);
        CImprovement* linked = Place(++id, c.owner, true, 0);
        improvement->SetLinkedImprovementID(linked->GetObjectID());
        linked->SetLinkedImprovementID(improvement->GetObjectID());
        linked->SetLinkedPioneerMark(1);

        ASSERT_EQ(Player(0).RequestDestroyPioneerImprovement(improvement, unit, c.keepLinked), 1);
        GetGameEventCenter()->ProcessQueue();

        EXPECT_EQ(improvement->IsDestroyed(), c.destroyed);
        EXPECT_EQ(linked->IsDestroyed(), c.linkedDestroyed);
        const CPlayer& owner = Player(c.owner);
        EXPECT_EQ(owner.GetNumSecondaryImprovements(), c.destroyed ? 0u : 1u);
        EXPECT_EQ(Holds(owner, linked), !c.linkedDestroyed);
        EXPECT_EQ(linked->GetLinkedPioneerMark(), c.destroyed && !c.linkedDestroyed ? 0 : 1);
        // The local player's own: razed with a sound, the city view redrawn.
        const CRecordingPresentation& screen = m_Screen.m_Presentation;
        EXPECT_EQ(screen.Count("PlaySound"), c.destroyed ? 1u : 0u);
        EXPECT_EQ(screen.Count("RequestCityViewRefresh"), c.destroyed ? 1u : 0u);
        for (CImprovement* left : {improvement, linked}) {
            if (!left->IsDestroyed()) {
                Player(c.owner).RemoveWildImprovement(left, 0);
            }
        }
    }
}

// An improvement given up to a unit: its owner, when local, sees the
// message; the razing sound plays when the owner or the unit's owner is
// the local player.
TEST_F(PlayerListenerTest, GivingUpToAUnitTellsTheLocalParties)
{
    struct SCase
    {
        const char* name;
        int32_t owner;
        int32_t unitOwner;
        bool message;
        bool sound;
    };
    const SCase cases[] = {
        {"local owner", 0, 1, true, true},
        {"local unit", 1, 0, false, true},
        {"neither local", 1, 2, false, false},
    };
    int32_t id = 60;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Screen.m_Presentation.m_Calls.clear();
        CUnit* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(++id);
        unit->SetOwner(c.unitOwner);
        m_World->AddUnit(unit);
        CImprovement* improvement = Place(++id, c.owner, true, 1);

        ASSERT_EQ(Player(c.owner).RequestDestroyPioneerImprovement(improvement, unit, 0), 1);
        GetGameEventCenter()->ProcessQueue();

        EXPECT_TRUE(improvement->IsDestroyed());
        const CRecordingPresentation& screen = m_Screen.m_Presentation;
        const std::string message =
            "ShowPioneerImprovementMessage " + std::to_string(improvement->GetObjectID()) + "|" + std::to_string(id - 1);
        EXPECT_EQ(screen.Count("ShowPioneerImprovementMessage"), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(screen.m_Calls.front(), message);
        }
        EXPECT_EQ(screen.Count("PlaySound"), c.sound ? 1u : 0u);
    }
}

// An empire-tree record received from its player's client finds that
// player's city and shows one entry for it; a city of another player is
// not found; a record naming another player than the sender's is refused.
TEST_F(PlayerListenerTest, EmpireTreeEntriesOfTheSendersOwnObjects)
{
    BeHost();
    SmartPtr<CCity> capital(new CCity(5));
    SmartPtr<CCity> foreign(new CCity(6));
    ASSERT_EQ(Player(1).AddCity(capital.Get(), 1), 1);
    ASSERT_EQ(Player(2).AddCity(foreign.Get(), 1), 1);
    const CRecordingPresentation& screen = m_Screen.m_Presentation;
    CTestLog log;

    SendFrom(1, Player(1), CEventData_AddEmpireTreeNode::EVENT_NAME,
             new CEventData_AddEmpireTreeNode(nullptr, capital.Get(), -1, nullptr, "Capital", 1));
    SendFrom(1, Player(1), CEventData_AddEmpireTreeNode::EVENT_NAME,
             new CEventData_AddEmpireTreeNode(nullptr, foreign.Get(), -1, nullptr, "Foreign", 1));
    SendFrom(1, Player(1), CEventData_AddEmpireTreeNode::EVENT_NAME,
             new CEventData_AddEmpireTreeNode(nullptr, foreign.Get(), -1, nullptr, "Forged", 2));

    const std::vector<std::string> expected = {"AddEmpireTreeEntry 1|1|5|Capital"};
    std::vector<std::string> entries;
    for (const std::string& call : screen.m_Calls) {
        if (call.rfind("AddEmpireTreeEntry", 0) == 0) {
            entries.push_back(call);
        }
    }
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(log.Count("ERROR: "), 1u);
    Player(1).RemoveCity(capital.Get());
    Player(2).RemoveCity(foreign.Get());
}

// A power rating changed on a client's machine reaches the host's main
// screen only when the client speaks for its own player.
TEST_F(PlayerListenerTest, PowerRatingChangeOfTheSendersOwnPlayer)
{
    BeHost();
    CTestLog log;
    SendFrom(2, Player(2), CEventData_PlayerPowerRatingChanged::EVENT_NAME,
             new CEventData_PlayerPowerRatingChanged(2));
    SendFrom(2, Player(2), CEventData_PlayerPowerRatingChanged::EVENT_NAME,
             new CEventData_PlayerPowerRatingChanged(1));
    const CRecordingPresentation& screen = m_Screen.m_Presentation;
    EXPECT_EQ(screen.m_Calls, std::vector<std::string>{"OnPlayerPowerRatingChanged 2"});
    EXPECT_EQ(log.Count("ERROR: "), 1u);
}
