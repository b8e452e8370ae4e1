#include "game/City/CityListener.h"

#include "engine/Core/Event.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Objects/Improvement.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Events/IGameEventTransport.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/IGameEndShell.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityEventsTestWorld.h"
#include "tests/game/Events/HostLoopbackTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t CITY_LOOPBACK_CLIENT = 2;

// An improvement that counts the times it updates its sight over the map.
class CSightCountingImprovement : public CImprovement
{
public:
    CSightCountingImprovement() : CImprovement(nullptr) {}
    void UpdateSightSource(bool remove) override
    {
        ++m_Updates;
        CImprovement::UpdateSightSource(remove);
    }
    int32_t m_Updates = 0;
};

class CityListenerTest : public CityEventsTest
{
protected:
    void SetUp() override
    {
        CityEventsTest::SetUp();
        m_Client.SetMode(GAME_EVENTS_CLIENT, &m_Loopback);
    }

    // The client posts the record to the city's listener on the host.
    void Send(CCity* city, const char* eventName, CEventData* record)
    {
        m_Client.PostTo(city->GetListenerId(), CEvent(eventName, record));
    }
    void SendCommand(CCity* city, int32_t command, int32_t argument = -1)
    {
        Send(city, CEventData_GenericCityMsg::EVENT_NAME, new CEventData_GenericCityMsg(command, argument));
    }
    void SendBuild(CImprovementBuildInfo request)
    {
        request.SetTile(4, 3, SubTileData(1), 0);
        Send(m_ClientCity, CEventData_QueueImprovement::EVENT_NAME, new CEventData_QueueImprovement(request, 1, 1));
    }

    float Gold(int32_t player) { return m_World->GetPlayer(player)->GetGold(); }

    static int32_t CountUnlimitedRecords(const CCity* city)
    {
        int32_t count = 0;
        for (int32_t i = 0; i < city->GetResourceDataCount(); ++i) {
            count += city->GetResourceDataAt(i)->IsUnlimited() != 0 ? 1 : 0;
        }
        return count;
    }

    CHostLoopbackTransport m_Loopback{CITY_LOOPBACK_CLIENT};
    CGameEventCenter m_Client;
};
} // namespace

TEST_F(CityListenerTest, TheWorldGivesEveryCityItsListener)
{
    for (CCity* city : {m_ClientCity, m_HostCity}) {
        std::string name = city->GetCityName() + "_" + std::to_string(city->GetCityID()) + "_";
        EXPECT_EQ(city->GetListenerId(), HashFNV1(name.c_str())) << name;
        auto* listener = dynamic_cast<CCityListener*>(GetGameEventCenter()->FindListener(city->GetListenerId()));
        ASSERT_NE(listener, nullptr);
        EXPECT_EQ(listener->GetCity(), city);
    }
}

// What another machine may not do is refused on the host before anything
// changes, each with its own line: "WARNING: " for an event for another
// player's city or a level-up choice, "ERROR: " for the rest.
TEST_F(CityListenerTest, ForgedClientEventsAreRefusedWithAnErrorAndChangeNothing)
{
    struct SCase
    {
        const char* name;
        std::string error;   // the refusal's own words
        std::function<void()> send;
    };
    const int32_t hostHub = m_HostCity->GetHubObjectId();
    const std::string foreignHub = "improvement " + std::to_string(hostHub) + " of city " +
                                   std::to_string(m_HostCity->GetCityID()) + " and player 0";
    const SCase cases[] = {
        {"finish all production in another's city", "not the city's owner",
         [this] { SendCommand(m_HostCity, CEventData_GenericCityMsg::COMPLETE_ALL_PRODUCTION); }},
        {"raze another's city", "not the city's owner",
         [this] { SendCommand(m_HostCity, CEventData_GenericCityMsg::RAZE); }},
        {"unlimited stocks in another's city", "not the city's owner",
         [this] { SendCommand(m_HostCity, CEventData_GenericCityMsg::SET_QUEUE_ITEMS_FLAG, 1); }},
        {"unlimited stocks in one's own city", "command 5 is never taken from another machine",
         [this] { SendCommand(m_ClientCity, CEventData_GenericCityMsg::SET_QUEUE_ITEMS_FLAG, 1); }},
        {"raze one's own city too soon", "the raze rules forbid it now",
         [this] { SendCommand(m_ClientCity, CEventData_GenericCityMsg::RAZE); }},
        {"a build with skip flags", "with skip flags (built 1, costs paid 1, founding 1, labour 40); flags cleared",
         [this] {
             CImprovementBuildInfo request(CLIENT_PLAYER, "Barracks");
             request.Built = 1;
             request.CostsPaid = 1;
             request.Founding = 1;
             request.LabourDone = 40;
             SendBuild(request);
         }},
        {"a build for another player", "a build for player 0",
         [this] { SendBuild(CImprovementBuildInfo(HOST_PLAYER, "Barracks")); }},
        {"a level-up to another type", "a level-up to \"Barracks\" where the hub's barrier names \"Town\"",
         [this] { Send(m_ClientCity, CEventData_CityLevelUp::EVENT_NAME, new CEventData_CityLevelUp("Barracks")); }},
        {"training of a design that is not there", "no unit design \"Dragons\"",
         [this] { Send(m_ClientCity, CEventData_TrainUnitMsg::EVENT_NAME, new CEventData_TrainUnitMsg("Dragons", 1)); }},
        {"training by command of a design that is not there", "no unit design \"Dragons\"",
         [this] {
             auto* record = new CEventData_GenericCityMsg(CEventData_GenericCityMsg::TRAIN_UNIT, 1);
             record->SetText("Dragons");
             Send(m_ClientCity, CEventData_GenericCityMsg::EVENT_NAME, record);
         }},
        {"cancelling a training entry that is not there", "training entry 0 of 0",
         [this] { SendCommand(m_ClientCity, CEventData_GenericCityMsg::CANCEL_TRAINING, 0); }},
        {"a rush with nothing in production", "a rush at 0.0 gold with nothing in production",
         [this] { Send(m_ClientCity, CEventData_RushProduction::EVENT_NAME, new CEventData_RushProduction(0.0f)); }},
        {"destroying an improvement of another city", foreignHub,
         [this, hostHub] {
             Send(m_ClientCity, CEventData_DestroyImprovement::EVENT_NAME, new CEventData_DestroyImprovement(hostHub));
         }},
        {"removing improvements of another city", foreignHub,
         [this, hostHub] {
             Send(m_ClientCity, CEventData_DestroyMultipleImprovements::EVENT_NAME,
                  new CEventData_DestroyMultipleImprovements({}, {hostHub}, 1, 1, 0));
         }},
        {"adding another city's improvement", foreignHub,
         [this] {
             Send(m_ClientCity, CEventData_CityAddImprovement::EVENT_NAME,
                  new CEventData_CityAddImprovement(m_ClientCity, HubOf(m_HostCity)));
         }},
        {"level-up bonuses without a level-up", "no level-up bonus offer waits for the city",
         [this] {
             Send(m_ClientCity, CEventData_ApplyCityLevelBonus::EVENT_NAME, new CEventData_ApplyCityLevelBonus());
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        c.send();
        RunHost();
        EXPECT_GE(log.Count("ERROR: ") + log.Count("WARNING: "), 1u);
        EXPECT_EQ(log.Count(c.error), 1u);
        EXPECT_EQ(m_World->GetNumCities(), 2);
        for (CCity* city : {m_ClientCity, m_HostCity}) {
            EXPECT_FALSE(city->IsBeingRemoved());
            EXPECT_EQ(city->GetLevel(), 1);
            EXPECT_EQ(CountUnlimitedRecords(city), 0);
        }
        for (int32_t player = 0; player < 3; ++player) {
            EXPECT_FLOAT_EQ(Gold(player), 50.0f) << player;
        }
    }
}

namespace
{
// Three charters a city may take on levelling up: two at any level, one
// from level 9.
const char* const CITY_CHARTER_DEFINITIONS =
    "<Defs><AbilityBonus InternalName='Charters'><AbilityBonusType>City_Level</AbilityBonusType>"
    "<AbilityBonusOption InternalName='P_Ward'><Likelihood>1</Likelihood><RequiredLevel>-1</RequiredLevel>"
    "<GameModifier><ModType>City</ModType><Attribute>ProtectFromSpells</Attribute><Value>1</Value></GameModifier>"
    "</AbilityBonusOption>"
    "<AbilityBonusOption InternalName='P_Gate'><Likelihood>1</Likelihood><RequiredLevel>-1</RequiredLevel>"
    "<GameModifier><ModType>City</ModType><Attribute>RushCostDiscount</Attribute><Value>0.1</Value></GameModifier>"
    "</AbilityBonusOption>"
    "<AbilityBonusOption InternalName='P_Late'><Likelihood>1</Likelihood><RequiredLevel>9</RequiredLevel>"
    "<GameModifier><ModType>City</ModType><Attribute>ProtectFromSpells</Attribute><Value>1</Value></GameModifier>"
    "</AbilityBonusOption></AbilityBonus></Defs>";

// A bonus as a client's machine makes it: named after an option, carrying
// whatever modifier that machine chose to put in.
SmartPtr<COrvaneGameModifierInstance> ClientBonus(const char* option, const char* attribute, const char* value)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetKeepAlive(0);
    modifier->SetField("ModType", "City");
    modifier->SetField("Attribute", attribute);
    modifier->SetField("Value", value);
    SmartPtr<COrvaneGameModifierInstance> bonus;
    bonus.Attach(CreateGameModifierInstance(modifier.Get()));
    if (bonus) {
        bonus->SetSourceName(option);
    }
    return bonus;
}
} // namespace

// The host draws the bonuses a networked player's city is offered when it
// levels up and keeps them: that player's choice of one is taken, with the
// host's own bonuses of the option in place of what the client sent, and
// spends the offer; anything else is refused and changes nothing.
TEST_F(CityListenerTest, TheHostTakesOnlyALevelUpBonusItOffered)
{
    ASSERT_EQ(GenericLoadXMLBuffer(CITY_CHARTER_DEFINITIONS, std::strlen(CITY_CHARTER_DEFINITIONS), "charters.xml",
                                   nullptr, nullptr, 0),
              S_OK);
    FinishLoadingAllDefinitions();
    struct SCharterCleanup
    {
        ~SCharterCleanup() { DeleteAllAbilityBonuses(); }
    } cleanup;

    CEventData_CityLevelUp levelUp("Town");
    ASSERT_FALSE(Deliver(m_ClientCity, CEventData_CityLevelUp::EVENT_NAME, &levelUp).HasFailed());
    ASSERT_EQ(m_ClientCity->GetLevel(), 2);
    std::vector<std::string> offer = m_ClientCity->GetLevelUpBonusOffer();
    std::sort(offer.begin(), offer.end());
    ASSERT_EQ(offer, (std::vector<std::string>{"P_Gate", "P_Ward"}));
    const int32_t instancesBefore = m_ClientCity->GetNumModifierInstances();

    auto send = [this](std::vector<SmartPtr<COrvaneGameModifierInstance>> bonuses) {
        auto* record = new CEventData_ApplyCityLevelBonus();
        for (const SmartPtr<COrvaneGameModifierInstance>& bonus : bonuses) {
            record->AddBonus(bonus.Get());
        }
        Send(m_ClientCity, CEventData_ApplyCityLevelBonus::EVENT_NAME, record);
        RunHost();
    };
    struct SCase
    {
        const char* name;
        std::vector<SmartPtr<COrvaneGameModifierInstance>> bonuses;
        std::string error;
    };
    const SCase refused[] = {
        {"an option not offered", {ClientBonus("P_Late", "ProtectFromSpells", "1")},
         "bonus \"P_Late\", which was not offered"},
        {"two options at once",
         {ClientBonus("P_Ward", "ProtectFromSpells", "1"), ClientBonus("P_Gate", "RushCostDiscount", "0.1")},
         "bonuses of \"P_Ward\" and \"P_Gate\" together"},
        {"no bonus", {}, "no bonus named"},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        send(c.bonuses);
        EXPECT_EQ(log.Count("WARNING: "), 1u);
        EXPECT_EQ(log.Count(c.error), 1u);
        EXPECT_EQ(m_ClientCity->GetNumModifierInstances(), instancesBefore);
        EXPECT_EQ(m_ClientCity->GetLevelUpBonusOffer().size(), 2u) << "the offer stands";
    }

    // Twice the offered option, each a building discount instead of the
    // ward: the city gets the ward, once, marked as the option's.
    {
        CTestLog log;
        send({ClientBonus("p_ward", "BuildingDiscount", "0.9"), ClientBonus("P_Ward", "BuildingDiscount", "0.9")});
        EXPECT_EQ(log.Count("ERROR: "), 0u);
    }
    EXPECT_EQ(m_ClientCity->IsProtectedFromSpells(), 1);
    EXPECT_EQ(m_ClientCity->HasModifierWithAttribute("BuildingDiscount"), 0);
    EXPECT_FLOAT_EQ(m_ClientCity->GetImprovementCostMultiplier(), 1.0f);
    EXPECT_EQ(m_ClientCity->GetNumModifierInstances(), instancesBefore + 1);
    EXPECT_TRUE(m_ClientCity->HasAbilityBonusOptionNamed("P_Ward"));
    EXPECT_TRUE(m_ClientCity->GetLevelUpBonusOffer().empty());

    CTestLog log;
    send({ClientBonus("P_Gate", "RushCostDiscount", "0.1")});
    EXPECT_EQ(log.Count("no level-up bonus offer waits for the city"), 1u) << "the offer was spent";
    EXPECT_EQ(m_ClientCity->GetNumModifierInstances(), instancesBefore + 1);
}

// The tiles a queued build covers: a small one its tile, a large one the
// tiles of its place, each once.
TEST(CityQueueImprovementRecord, FootprintTilesFollowTheCitysLayout)
{
    CTestImprovementTypes types;
    types.Add("Hut", 1);
    types.Add("Keep", 15);
    struct SCase
    {
        const char* name;
        const char* type;
        uint32_t mask;
        std::vector<CGridPoint> tiles;
    };
    const SCase cases[] = {
        {"small", "Hut", 2, {{5, 6}}},
        {"large on a whole tile", "Keep", 15, {{5, 6}}},
        {"large across two columns", "Keep", CCity::LOT_STRADDLE_COLUMNS, {{5, 6}, {6, 6}}},
        {"large across two rows, named by its lower row", "Keep", CCity::LOT_STRADDLE_ROWS, {{5, 6}, {5, 5}}},
        {"large on a corner", "Keep", CCity::LOT_STRADDLE_CORNER, {{5, 6}, {6, 6}, {6, 5}, {5, 5}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CImprovementBuildInfo request(0, c.type);
        request.SetTile(5, 6, SubTileData(c.mask), 0);
        EXPECT_EQ(CEventData_QueueImprovement(request, 1, 1).GetFootprintTiles(), c.tiles);
    }
    EXPECT_TRUE(CEventData_QueueImprovement().GetFootprintTiles().empty()) << "no build info";
}

// The owner's own requests pass the host's checks and reach the city: a
// raze the rules allow razes, a level-up to the barrier's type goes on to
// the level-up itself.
TEST_F(CityListenerTest, AnOwnersAllowedRequestsPassTheHostChecks)
{
    {
        CTestLog log;
        Send(m_ClientCity, CEventData_CityLevelUp::EVENT_NAME, new CEventData_CityLevelUp("town"));
        RunHost();
        EXPECT_EQ(log.Count("ERROR: "), 0u);
        EXPECT_EQ(log.Count("refused"), 0u);
        EXPECT_EQ(log.Count("dropped"), 0u);
        EXPECT_EQ(m_ClientCity->GetLevel(), 2);
        EXPECT_STREQ(m_ClientCity->GetHubTypeInternalName(), "Town");
    }
    m_Defs->OwnershipTurnsBeforeCanRaze = 0;
    m_World->GetPlayer(CLIENT_PLAYER)->UnlockCityAction("Raze");
    CTestLog log;
    SendCommand(m_ClientCity, CEventData_GenericCityMsg::RAZE);
    RunHost();
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(m_World->GetNumCities(), 1);
}

// This machine's own posts: the commands that exist act, unknown commands
// do nothing, and a step that changes nothing (no such design, no entry, no
// production) refuses with a warning instead of passing for done.
TEST_F(CityListenerTest, LocalEventsActOrRefuseAsTheCityCan)
{
    {
        CEventData_GenericCityMsg unlimited(CEventData_GenericCityMsg::SET_QUEUE_ITEMS_FLAG, 1);
        EXPECT_FALSE(Deliver(m_HostCity, CEventData_GenericCityMsg::EVENT_NAME, &unlimited).HasFailed());
        EXPECT_EQ(CountUnlimitedRecords(m_HostCity), m_HostCity->GetResourceDataCount());
    }
    for (int32_t command : {99, -1, CEventData_GenericCityMsg::RECOUNT_STATIONED_POWER}) {
        SCOPED_TRACE(command);
        CTestLog log;
        CEventData_GenericCityMsg record(command);
        EXPECT_EQ(Deliver(m_HostCity, CEventData_GenericCityMsg::EVENT_NAME, &record).GetResult(),
                  CEvent::RESULT_PENDING);
        EXPECT_EQ(log.Count("WARNING: "), 0u);
    }

    CEventData_GenericCityMsg train(CEventData_GenericCityMsg::TRAIN_UNIT, 1);
    CEventData_GenericCityMsg cancel(CEventData_GenericCityMsg::CANCEL_TRAINING, 0);
    CEventData_GenericCityMsg finish(CEventData_GenericCityMsg::COMPLETE_ALL_PRODUCTION);
    CEventData_TrainUnitMsg trainUnit("Archers", 1);
    CEventData_RushProduction rush(10.0f);
    CEventData_BuildImprovement built(m_HostCity, HubOf(m_HostCity));
    CEventData_CityPopulationMsg population(m_HostCity->GetCityID(), HOST_PLAYER, 1, 2);
    struct SCase { const char* name; const char* eventName; CEventData* record; bool refused; };
    const SCase cases[] = {
        {"train a design that is not there", CEventData_GenericCityMsg::EVENT_NAME, &train, true},
        {"cancel an entry that is not there", CEventData_GenericCityMsg::EVENT_NAME, &cancel, true},
        {"finish an empty production queue", CEventData_GenericCityMsg::EVENT_NAME, &finish, false},
        {"train an unknown design", CEventData_TrainUnitMsg::EVENT_NAME, &trainUnit, true},
        {"rush with nothing in production", CEventData_RushProduction::EVENT_NAME, &rush, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        EXPECT_EQ(Deliver(m_HostCity, c.eventName, c.record).HasFailed(), c.refused);
        EXPECT_EQ(log.Count("WARNING: "), c.refused ? 1u : 0u);
        EXPECT_EQ(log.Count("changed nothing"), c.refused ? 1u : 0u);
        EXPECT_EQ(m_World->GetNumCities(), 2);
        EXPECT_EQ(m_HostCity->GetLevel(), 1);
        EXPECT_EQ(m_HostCity->WasRushedThisTurn(), 0);
        EXPECT_FLOAT_EQ(Gold(HOST_PLAYER), 50.0f);
    }

    // The quest notices reach no quest state (no player holds one) and stand.
    for (const std::pair<const char*, CEventData*>& notice :
         {std::pair<const char*, CEventData*>{CEventData_BuildImprovement::EVENT_NAME, &built},
          std::pair<const char*, CEventData*>{CEventData_CityPopulationMsg::EVENT_NAME, &population}}) {
        SCOPED_TRACE(notice.first);
        CTestLog quiet;
        EXPECT_FALSE(Deliver(m_HostCity, notice.first, notice.second).HasFailed());
        EXPECT_EQ(quiet.Count("WARNING: "), 0u);
    }

    // Steps that find their event already refused, or no record, stay quiet.
    CTestLog log;
    CEvent rejected(CEventData_RushProduction::EVENT_NAME, &rush);
    rejected.MarkFailed();
    GetGameEventCenter()->FindListener(m_HostCity->GetListenerId())->OnEvent(rejected);
    EXPECT_EQ(Deliver(m_HostCity, CEventData_CityLevelUp::EVENT_NAME, nullptr).GetResult(), CEvent::RESULT_PENDING);
    EXPECT_EQ(log.Count("WARNING: "), 0u);
}

// The host's own raze (a local post) needs no host check; the listener
// goes with its city once the delivery is over, and a command queued behind
// the raze in the same pass finds no city (the razed city is freed by then:
// it used to be read after its end, and an eight-player game crashed).
TEST_F(CityListenerTest, RazeCommandRazesTheCity)
{
    const uint32_t listenerId = m_HostCity->GetListenerId();
    for (int32_t command : {CEventData_GenericCityMsg::RAZE, CEventData_GenericCityMsg::RECOUNT_STATIONED_POWER}) {
        GetGameEventCenter()->PostTo(listenerId, CEvent(CEventData_GenericCityMsg::EVENT_NAME,
                                                        new CEventData_GenericCityMsg(command)));
    }
    RunHost();
    EXPECT_EQ(GetGameEventCenter()->FindListener(listenerId), nullptr);
    EXPECT_EQ(m_World->GetNumCities(), 1);
    CCity* left = m_World->GetCityByIndex(0);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetCityID(), m_ClientCity->GetCityID());
    left->Release();
}

// The fog record reaches the improvement through the city's listener and
// through its owner's, on this machine and after a trip over the network.
TEST_F(CityListenerTest, FogRecordsUpdateTheImprovementsSight)
{
    SmartPtr<CSightCountingImprovement> farm(new CSightCountingImprovement());
    farm->SetKeepAlive(0);
    farm->SetObjectID(900);
    farm->SetOwner(CLIENT_PLAYER);
    farm->SetOwnerCity(m_ClientCity->GetCityID());
    m_World->AddImprovement(farm.Get());

    CEventData_CityUpdateFOW record(farm.Get());
    EXPECT_FALSE(Deliver(m_ClientCity, CEventData_CityUpdateFOW::EVENT_NAME, &record).HasFailed());
    CEvent toPlayer(CEventData_CityUpdateFOW::EVENT_NAME, &record);
    GetGameEventCenter()->FindListener(m_World->GetPlayer(CLIENT_PLAYER)->GetListenerId())->OnEvent(toPlayer);
    EXPECT_EQ(farm->m_Updates, 2);

    Send(m_ClientCity, CEventData_CityUpdateFOW::EVENT_NAME, new CEventData_CityUpdateFOW(farm.Get()));
    RunHost();
    EXPECT_EQ(farm->m_Updates, 3);
}

// The improvement steps hand the record to the city: a build the city can
// make is made, removals remove, and a step whose city operation changes
// nothing is marked failed with a warning instead of passing for done.
TEST_F(CityListenerTest, ImprovementEventsChangeTheCityOrFailWithAWarning)
{
    const int32_t before = m_HostCity->GetImprovementCount();
    // The host's own build of two finished barracks east of its hub: the
    // first quarter touches the hub, the second only the first barracks.
    std::vector<int32_t> built;
    for (uint32_t quarter : {1u, 2u}) {
        CImprovementBuildInfo request(HOST_PLAYER, "Barracks");
        request.SetTile(11, 10, SubTileData(quarter), 0);
        request.Founding = 1;
        request.CostsPaid = 1;
        request.Built = 1;
        CEventData_QueueImprovement queue(request, 0, 1);
        CTestLog log;
        EXPECT_FALSE(Deliver(m_HostCity, CEventData_QueueImprovement::EVENT_NAME, &queue).HasFailed()) << quarter;
        // The test types carry no art, which the new improvement may note.
        EXPECT_EQ(log.Count("changed nothing"), 0u);
        CImprovement* last = m_HostCity->GetImprovementAt(m_HostCity->GetImprovementCount() - 1);
        ASSERT_NE(last, nullptr);
        built.push_back(last->GetObjectID());
        last->Release();
    }
    ASSERT_EQ(m_HostCity->GetImprovementCount(), before + 2);

    CImprovementBuildInfo nowhere(HOST_PLAYER, "Barracks");
    nowhere.SetTile(0, 15, SubTileData(1), 0);
    CEventData_QueueImprovement queueNowhere(nowhere, 0, 1);
    CEventData_DestroyImprovement destroyHub(m_HostCity->GetHubObjectId());
    // Without it the outer barracks would stand apart from the hub, and this
    // world has no empty-plot type to leave in its place.
    CEventData_DestroyImprovement destroyInner(built[0]);
    CEventData_CityAddImprovement addHubAgain(m_HostCity, HubOf(m_HostCity), 1, 0, 0);
    struct SCase { const char* name; const char* eventName; CEventData* record; };
    const SCase refused[] = {
        {"a build the city cannot place", CEventData_QueueImprovement::EVENT_NAME, &queueNowhere},
        {"the hub's removal", CEventData_DestroyImprovement::EVENT_NAME, &destroyHub},
        {"a removal that would cut the city apart", CEventData_DestroyImprovement::EVENT_NAME, &destroyInner},
        {"the hub added again as a queued improvement", CEventData_CityAddImprovement::EVENT_NAME, &addHubAgain},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        EXPECT_TRUE(Deliver(m_HostCity, c.eventName, c.record).HasFailed());
        EXPECT_EQ(log.Count("changed nothing"), 1u);
        EXPECT_EQ(m_HostCity->GetImprovementCount(), before + 2);
        EXPECT_FALSE(m_HostCity->IsBeingRemoved());
    }
    std::vector<CImprovement*> queued;
    m_HostCity->GetQueuedImprovements(queued, 0);
    EXPECT_TRUE(queued.empty()) << "the hub never waits in its own queue";
    for (CImprovement* improvement : queued) {
        improvement->Release();
    }

    // The outer barracks first, so that the rest stays joined to the hub.
    CEventData_DestroyImprovement destroyOuter(built[1]);
    EXPECT_FALSE(Deliver(m_HostCity, CEventData_DestroyImprovement::EVENT_NAME, &destroyOuter).HasFailed());
    EXPECT_EQ(m_HostCity->GetImprovementCount(), before + 1);
    CEventData_DestroyMultipleImprovements destroyRest({}, {built[0]}, 1, 0, 0);
    EXPECT_FALSE(Deliver(m_HostCity, CEventData_DestroyMultipleImprovements::EVENT_NAME, &destroyRest).HasFailed());
    EXPECT_EQ(m_HostCity->GetImprovementCount(), before);

    // Walls and an eject with nobody stationed: done, nothing to refuse.
    CEventData_GenericCityMsg walls(CEventData_GenericCityMsg::UPDATE_CITY_WALLS);
    CEventData_CityEjectAllStationedUnits eject;
    CTestLog log;
    EXPECT_FALSE(Deliver(m_HostCity, CEventData_GenericCityMsg::EVENT_NAME, &walls).HasFailed());
    EXPECT_FALSE(Deliver(m_HostCity, CEventData_CityEjectAllStationedUnits::EVENT_NAME, &eject).HasFailed());
    EXPECT_EQ(log.Count("WARNING: "), 0u);
}

// After a change of owner the improvements the owner may not have are asked
// away through the city's request, so every machine removes them alike.
TEST_F(CityListenerTest, ImprovementsTheOwnerMayNotKeepGoThroughTheDestroyRequest)
{
    m_Types.Add("Shrine", 1, {{"RequiresForceUnlock", 1.0}});
    for (const char* typeName : {"Shrine", "Barracks"}) {
        CImprovementBuildInfo request(HOST_PLAYER, typeName);
        request.SetTile(11, 10, SubTileData(std::string(typeName) == "Shrine" ? 1u : 8u), 0);
        request.Founding = 1;
        request.CostsPaid = 1;
        request.Built = 1;
        ASSERT_EQ(m_HostCity->BuildImprovement(&request, 0, 0), 1) << typeName;
    }
    ASSERT_EQ(m_HostCity->GetImprovementCount(), 2);
    m_HostCity->DestroyUnavailableImprovements();
    EXPECT_EQ(m_HostCity->GetImprovementCount(), 2) << "only asked for";
    RunHost();
    ASSERT_EQ(m_HostCity->GetImprovementCount(), 1);
    EXPECT_EQ(m_HostCity->GetBuiltImprovementCount("Shrine"), 0) << "the unlockable one went";
}

namespace
{
// The shell of a tutorial game.
class CTutorialShell : public IGameEndShell
{
public:
    CTutorialShell() { SetGameEndShell(this); }
    ~CTutorialShell() override { SetGameEndShell(nullptr); }
    bool IsTutorial() const override { return true; }
};
} // namespace

// A tutorial game past its first city passes the step "build an
// improvement" with the local player's placed improvement, not with
// another player's.
TEST_F(CityListenerTest, TheLocalPlayersPlacedImprovementEndsTheTutorialsBuildStep)
{
    CTutorialShell tutorial;
    m_World->OnTutorialPhase("TutorialPhase_BuildCity", 0);
    ASSERT_EQ(m_World->TutorialPhase, 1);
    for (CCity* city : {m_ClientCity, m_HostCity}) {
        CImprovementBuildInfo request(city->GetOwnerPlayerId(), "Barracks");
        request.SetTile(city == m_HostCity ? 11 : 4, city == m_HostCity ? 10 : 3, SubTileData(1), 0);
        request.Founding = 1;
        request.CostsPaid = 1;
        request.Built = 1;
        CEventData_QueueImprovement queue(request, 0, 1);
        ASSERT_FALSE(Deliver(city, CEventData_QueueImprovement::EVENT_NAME, &queue).HasFailed());
        EXPECT_EQ(m_World->TutorialPhase, city == m_HostCity ? 2 : 1) << city->GetCityName();
    }
    EXPECT_TRUE(m_World->GetPlayer(HOST_PLAYER)->HasSeenFirstTimeEvent("TutorialPhase_BuildImprovement"));
    EXPECT_FALSE(m_World->GetPlayer(CLIENT_PLAYER)->HasSeenFirstTimeEvent("TutorialPhase_BuildImprovement"));
}

// A placed improvement and taken level-up bonuses redraw the city view, which
// shows only the local player's cities.
TEST_F(CityListenerTest, ChangesToTheLocalPlayersCityRefreshItsCityView)
{
    CScopedRecordingPresentation recording;
    const CRecordingPresentation& shown = recording.m_Presentation;
    for (CCity* city : {m_ClientCity, m_HostCity}) {
        SCOPED_TRACE(city->GetCityName());
        const size_t before = shown.Count("RequestCityViewRefresh");
        CEventData_ApplyCityLevelBonus bonuses;
        ASSERT_FALSE(Deliver(city, CEventData_ApplyCityLevelBonus::EVENT_NAME, &bonuses).HasFailed());
        EXPECT_EQ(shown.Count("RequestCityViewRefresh") - before, city == m_HostCity ? 1u : 0u);

        CImprovementBuildInfo request(city->GetOwnerPlayerId(), "Barracks");
        request.SetTile(city == m_HostCity ? 11 : 4, city == m_HostCity ? 10 : 3, SubTileData(1), 0);
        request.Founding = 1;
        request.CostsPaid = 1;
        request.Built = 1;
        CEventData_QueueImprovement queue(request, 0, 1);
        const size_t placed = shown.Count("RequestCityViewRefresh");
        ASSERT_FALSE(Deliver(city, CEventData_QueueImprovement::EVENT_NAME, &queue).HasFailed());
        if (city == m_HostCity) {
            EXPECT_GT(shown.Count("RequestCityViewRefresh"), placed);
        } else {
            EXPECT_EQ(shown.Count("RequestCityViewRefresh"), placed);
        }
    }
}

// An upgrade turns the improvement into the new type with its modifiers; an
// upgrade to the type it has already changes nothing and fails with a
// warning (the test types carry no art, which the change may note too); an
// unknown improvement or type leaves the event alone.
TEST_F(CityListenerTest, UpgradeTurnsTheImprovementIntoTheNewType)
{
    SmartPtr<CImprovementType> town;
    town.Attach(FindImprovementTypeByName("Town"));
    ASSERT_NE(town.Get(), nullptr);
    CImprovement* hub = HubOf(m_HostCity);
    struct SCase
    {
        const char* name;
        CImprovement* improvement;
        CImprovementType* type;
        bool failed;
        int32_t warnings;
    };
    const SCase cases[] = {
        {"to the next hub type", hub, town.Get(), false, 0},
        {"to the type it has", hub, town.Get(), true, 1},
        {"no improvement", nullptr, town.Get(), false, 0},
        {"no type", hub, nullptr, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEventData_UpgradeImprovement upgrade(c.improvement, c.type, 0);
        CTestLog log;
        EXPECT_EQ(Deliver(m_HostCity, CEventData_UpgradeImprovement::EVENT_NAME, &upgrade).HasFailed(), c.failed);
        EXPECT_EQ(log.Count("changed nothing"), uint32_t(c.warnings));
        EXPECT_EQ(hub->GetImprovementType(false), town.Get());
    }
}
