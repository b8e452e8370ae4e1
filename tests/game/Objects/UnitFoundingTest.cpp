/*
 * Tests the ways a unit can found a city: the kingdom and town hall events, a direct BuildCity
 * call, the action bar's order and the unit command, along with the search for a good site. The
 * fixture builds a small world out of global objects. Tests then either hand an event record
 * straight to a unit's listener or post a request and run the event queue. Outcomes are read from
 * the event's result, from the record the listener fills in and from the world's cities. Several
 * rules depend on the game type, so tests install a context living on their own stack and set it
 * back to null when done.
 */
#include "game/Objects/Unit.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/World/GameEndTestDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// These double as player indexes, owner ids and sender ids. The trigger and restriction tests
// write the same players as the strings "0" and "1", so a change here has to be carried over
// there.
constexpr int32_t FOUNDING_OWNER = 0;
constexpr int32_t FOUNDING_RIVAL = 1;
// The site search test is built around this number: with 3 in force, a tile 3 away from a city is
// out and one 4 away is in, which is why it searches out to 3 and to 4. A different value needs
// different radii there.
constexpr int32_t FOUNDING_MIN_DISTANCE = 3;

// A 12 x 10 map of land whose tiles yield one grain each, water in the
// east columns and a beach strip (no yields) along the top; the hub types
// "CityHub1" and "Outpost", which stand on land terrains only; two players;
// the event centre delivering to unit listeners.
class UnitFoundingTest : public CDefinitionsTest
{
protected:
    // Definitions come first, then the global settings, the map, the world and the event centre,
    // as each stage uses the one before. A failed ASSERT ends SetUp early; gtest then skips the
    // test body but still runs TearDown.
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        // The terrain types first: the hubs' terrain terms resolve against
        // them at the end of loading.
        m_Grid = std::make_unique<CTestGrid>();
        // Both hubs ask for land, so the beach row is a refused site. Later tests expect CityHub1
        // for a unit with an owner and Outpost for one without.
        ReadXml("<ImprovementTypes>"
                "<ImprovementType InternalName='CityHub1'><IsCityHub>1</IsCityHub><RequiresCity>0</RequiresCity>"
                "<PreferredTerrain>Category:Land</PreferredTerrain></ImprovementType>"
                "<ImprovementType InternalName='Outpost'><IsCityHub>1</IsCityHub>"
                "<PreferredTerrain>Category:Land</PreferredTerrain></ImprovementType>"
                "</ImprovementTypes>");
        // This modifier is what makes HasUnlockedAction(ACTION_BUILD_TOWN) true. Units made
        // without a type, as MakeFounder does, lack it and serve as the plain case.
        ReadXml("<UnitTypes><UnitType InternalName='Settler'><GameModifier><ModType>Unit</ModType>"
                "<Attribute>UnlockAction</Attribute><StrVal>BuildTown</StrVal></GameModifier></UnitType>"
                "</UnitTypes>");
        FinishLoadingAllDefinitions();
        InstallGameDefinitionSeams();
        COrvaneDefs* defs = CreateGlobalDefs();
        ASSERT_NE(defs, nullptr);
        defs->MinDistancesBetweenCities_TinyMap = FOUNDING_MIN_DISTANCE;
        defs->DisableTileYieldsOnBarrenEnvironment = 0;
        // Even with a minimum of 0 a tile whose weighed yield is nothing does not qualify, as the
        // search with a grain weight of 0 shows.
        defs->MinValidTotalTileYield = 0.0f;
        defs->PlayerStartingPopulation = 5.0f;
        defs->Release();

        // Each string is a row and its position is y, so (5, 0) is a beach tile. In the rows
        // below, x from 0 to 9 is land and 10 and 11 are water.
        m_Grid->Build({
            "BBBBBBBBBBBB",
            "LLLLLLLLLLWW",
            "LLLLLLLLLLWW",
            "LLLLLLLLLLWW",
            "LLLLLLLLLLWW",
            "LLLLLLLLLLWW",
            "LLLLLLLLLLWW",
            "LLLLLLLLLLWW",
            "LLLLLLLLLLWW",
            "LLLLLLLLLLWW",
        });
        SmartPtr<COrvaneGameModifier> grain(new COrvaneGameModifier());
        grain->SetKeepAlive(0);
        grain->ModType = "Resource";
        grain->Attribute = "TileYieldGrain";
        grain->Value = 1.0f;
        // The yield hangs on the terrain type and not on single tiles, so one modifier serves all
        // the land of the map, while beach and water get nothing from it.
        ASSERT_EQ(CTestGrid::TypeOfLetter('L')->AddChild(grain.Get()), 1);

        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        // The grid keeps its own hold on the map. The reference added here stands for the raw
        // pointer stored in the world on the next line.
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
        // MakeFounder hands this mapper to each unit before placing it, so it has to exist before
        // the first unit is made.
        ASSERT_NE(CreateWorldSectorMapper(100, 4, 3, 3), nullptr);
        RegisterImprovementFactories();
        // AddPlayer must return the index the player was given, or the owner constants would name
        // the wrong player in GetPlayer and in the ownership checks.
        for (int32_t index = 0; index < 2; ++index) {
            CPlayer* player = new CPlayer();
            player->SetPlayerIndex(index);
            ASSERT_EQ(m_World->AddPlayer(player), index);
        }
        CreateGameEventCenter();
        // In this mode a posted event waits until ProcessQueue runs, which lets a test look at the
        // world both before and after delivery.
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        // Has to be in place before MakeFounder calls CreateListener; TearDown takes it out again
        // by setting the maker to null.
        CUnitListener::InstallMaker();
    }

    // Units go first, while the event centre, the world and the sector mapper they are tied to
    // still exist.
    void TearDown() override
    {
        for (CUnit* unit : m_Units) {
            // The tests hold units as bare pointers without a reference of their own. With
            // keep-alive cleared, the AddRef and Release pair takes the count up and back down, so
            // that the Release can end the unit.
            unit->SetKeepAlive(0);
            unit->AddRef();
            unit->Release();
        }
        m_Units.clear();
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        UninstallGameDefinitionSeams();
        // The world pointed at this grid's map, so the grid is dropped after the world is
        // destroyed.
        m_Grid.reset();
        CDefinitionsTest::TearDown();
    }

    // A unit of the owner on the tile with a listener; troops as its
    // grouping gives (one without a grouping).
    CUnit* MakeFounder(int32_t owner, int32_t x, int32_t y)
    {
        CUnit* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetOwner(owner);
        // Ids follow the number of units filed so far: the first unit gets 100, the second 101.
        // The build-town test numbers its settlers from 200 to keep clear of these.
        unit->SetObjectID(100 + int32_t(m_Units.size()));
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        // The starting point for the 2 + 8 that founding tests expect afterwards: the 8 is the
        // move point a founding adds.
        unit->SetMovesLeft(2);
        // EXPECT and not ASSERT, since gtest's fatal macros need a function that returns void.
        EXPECT_EQ(unit->CreateListener(), 1);
        m_Units.push_back(unit);
        return unit;
    }

    // The event delivered to the unit's listener at once, as the centre
    // does on this machine.
    static void Deliver(CUnit& unit, CEvent& event)
    {
        // Goes round the queue, so the event's result and the filled record can be read as soon as
        // this returns.
        GetGameEventCenter()->DispatchToListener(unit.GetListenerId(), event);
    }

    std::unique_ptr<CTestGrid> m_Grid;
    // Borrowed from the global world object; DestroyWorldObject ends it, not the fixture.
    CWorld* m_World = nullptr;
    // Whatever a test creates with new must be pushed here, or TearDown will not release it. The
    // size also feeds the object ids.
    std::vector<CUnit*> m_Units;
};

// The record goes in untouched, which is how a fresh order looks: the listener has to choose the
// name, the ids and the founder's step itself and write them back.
TEST_F(UnitFoundingTest, TheSovereignFoundsItsKingdomAndStepsOffTheCityTile)
{
    CUnit* sovereign = MakeFounder(FOUNDING_OWNER, 4, 5);
    CEventData_UnitFoundKingdom record;
    CEvent event(CEventData_UnitFoundKingdom::EVENT_NAME, &record);
    CTestLog log;
    Deliver(*sovereign, event);

    ASSERT_EQ(event.GetResult(), CUnitListener::OUTCOME_APPLIED) << log.Read();
    SmartPtr<CCity> city;
    // Attach takes over the reference that came with the lookup instead of adding another; the
    // same holds for the other lookups that are attached in these tests.
    city.Attach(m_World->GetCityAtTile(4, 5));
    ASSERT_NE(city.Get(), nullptr);
    EXPECT_STREQ(city->GetHubTypeInternalName(), "CityHub1");
    EXPECT_EQ(city->GetOwnerPlayerId(), FOUNDING_OWNER);
    EXPECT_TRUE(m_World->GetPlayer(FOUNDING_OWNER)->HasSeenFirstTimeEvent("FoundKingdom"));

    // The founder heads for a free neighbour with one more move point, and
    // the record carries what the host made for the other machines.
    ASSERT_TRUE(sovereign->HasDestination());
    const CGridPoint step = sovereign->GetDestination();
    // A neighbour differs by at most 1 on each axis. (3, 6) would pass, with 1 and 1; (4, 5) would
    // pass these two checks as well, so the city tile is ruled out separately.
    EXPECT_LE(std::abs(step.m_X - 4), 1);
    EXPECT_LE(std::abs(step.m_Y - 5), 1);
    EXPECT_FALSE(step.m_X == 4 && step.m_Y == 5);
    EXPECT_EQ(sovereign->GetMovesLeft(), 2 + 8);
    // The layout of the record: slots 0 and 1 hold the step's tile, slot 4 the city id, and the
    // second-last integer the hub's object id. The client tests fill in the same slots by hand.
    EXPECT_EQ(record.GetName(), city->GetCityName());
    EXPECT_EQ(record.GetInt(4), city->GetCityID());
    EXPECT_EQ(record.GetSecondLastInt(), city->GetHubObjectId());
    EXPECT_EQ(record.GetInt(0), step.m_X);
    EXPECT_EQ(record.GetInt(1), step.m_Y);

    // Founded once: a second order is refused while the kingdom stands.
    CEventData_UnitFoundKingdom again;
    // Uses an empty record again, because the first one now carries ids and a step and would read
    // like a host's answer instead of a new order.
    CEvent second(CEventData_UnitFoundKingdom::EVENT_NAME, &again);
    Deliver(*sovereign, second);
    EXPECT_EQ(second.GetResult(), CUnitListener::OUTCOME_REFUSED);
    EXPECT_EQ(m_World->GetNumCities(), 1);
}

TEST_F(UnitFoundingTest, TheOrdersTravelAsEventsToTheUnitsListener)
{
    CUnit* sovereign = MakeFounder(FOUNDING_OWNER, 4, 5);
    // A return of 1 says that the order was posted, not that a kingdom exists; the city count
    // stays 0 until the queue runs.
    ASSERT_EQ(sovereign->RequestFoundKingdom(), 1);
    EXPECT_EQ(m_World->GetNumCities(), 0) << "nothing happens before delivery";
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(m_World->GetNumCities(), 1);

    // Without a listener there is nowhere to post: nothing is posted.
    CUnit* unheard = new CUnit(nullptr, nullptr, nullptr);
    // Filed for TearDown although it has no owner, place or listener.
    m_Units.push_back(unheard);
    EXPECT_EQ(unheard->RequestFoundKingdom(), 0);
    EXPECT_EQ(unheard->RequestBuildTownHall(), 0);
}

TEST_F(UnitFoundingTest, AClientRepeatsTheHostsFoundingWithItsIdsAndStep)
{
    // The host's record: the ids it gave and the tile it drew for the founder.
    CUnit* sovereign = MakeFounder(FOUNDING_OWNER, 4, 5);
    // No client context is installed here. The filled slots alone make the listener repeat given
    // values instead of choosing: step (3, 6), city 7, hub object 900.
    CEventData_UnitFoundKingdom record;
    record.SetName("Hostwick");
    record.SetInt(0, 3);
    record.SetInt(1, 6);
    record.SetInt(4, 7);
    record.SetSecondLastInt(900);
    CEvent event(CEventData_UnitFoundKingdom::EVENT_NAME, &record);
    Deliver(*sovereign, event);

    SmartPtr<CCity> city;
    // Looking the city up by 7 shows that the id was taken from the record and not handed out
    // afresh.
    city.Attach(m_World->GetCityByID(7));
    ASSERT_NE(city.Get(), nullptr);
    EXPECT_EQ(city->GetHubObjectId(), 900);
    EXPECT_EQ(city->GetHubTileX(), 4);
    EXPECT_EQ(sovereign->GetDestination().m_X, 3);
    EXPECT_EQ(sovereign->GetDestination().m_Y, 6);
}

TEST_F(UnitFoundingTest, RefusedFoundingsChangeNothing)
{
    // The sender -1 names no player, so the first case gets as far as the terrain check and logs a
    // warning. Sender 1 ordering a unit of player 0 is logged as an error.
    struct SCase
    {
        const char* what;
        int32_t x;
        int32_t y;
        int32_t sender;
        const char* logged;
    };
    const SCase cases[] = {
        {"a beach: not among the hub's terrains", 5, 0, -1, "WARNING: CUnitListener"},
        {"a rival's forged order", 4, 5, FOUNDING_RIVAL, "ERROR: CUnitListener"},
    };
    // All cases share one world. That works because a refusal leaves no city behind to disturb the
    // next case.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CUnit* sovereign = MakeFounder(FOUNDING_OWNER, c.x, c.y);
        CEventData_UnitFoundKingdom record;
        record.SetSenderPlayer(c.sender);
        CEvent event(CEventData_UnitFoundKingdom::EVENT_NAME, &record);
        // Made anew for each case, so that the count of 1 covers this delivery alone.
        CTestLog log;
        Deliver(*sovereign, event);
        EXPECT_EQ(event.GetResult(), CUnitListener::OUTCOME_REFUSED);
        EXPECT_EQ(log.Count(c.logged), 1u) << log.Read();
        EXPECT_EQ(m_World->GetNumCities(), 0);
        EXPECT_FALSE(sovereign->HasDestination());
    }
    // A town hall needs the unit to be able to build towns.
    CUnit* settler = MakeFounder(FOUNDING_OWNER, 4, 5);
    CEventData_UnitBuildTownHall hall;
    CEvent order(CEventData_UnitBuildTownHall::EVENT_NAME, &hall);
    Deliver(*settler, order);
    EXPECT_EQ(order.GetResult(), CUnitListener::OUTCOME_REFUSED);
    EXPECT_EQ(m_World->GetNumCities(), 0);
}

namespace
{
// Makes the game count as a campaign. With the pointer left null there is a campaign game without
// a definition, which is enough for the tests of city ownership and of the closed tab.
class CFoundingCampaignContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_CAMPAIGN; }
    CCampaignDef* GetCampaign() const override { return campaign; }

    CCampaignDef* campaign = nullptr;   // borrowed from the test
};

// Serves two ends: it makes this machine a client when a founding is delivered, and it stands for
// a game that is not a campaign where a rule must not apply.
class CFoundingClientContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_NETWORKED; }
};
} // namespace

TEST_F(UnitFoundingTest, AClientDrawsNoStepOfItsOwn)
{
    // The host found no free neighbour: its record names none, and the
    // client must not draw one of its own (a host here would, the
    // neighbours being free).
    CFoundingClientContext client;
    SetGameContext(&client);
    CUnit* sovereign = MakeFounder(FOUNDING_OWNER, 4, 5);
    CEventData_UnitFoundKingdom record;
    // Slots 0 and 1 stay unset, which is how a record says that no step was found, while the city
    // and hub ids are given.
    record.SetInt(4, 7);
    record.SetSecondLastInt(900);
    CEvent event(CEventData_UnitFoundKingdom::EVENT_NAME, &record);
    Deliver(*sovereign, event);
    // The context lives on this stack, so it is taken out before the ASSERT below, which could
    // leave the function early.
    SetGameContext(nullptr);

    SmartPtr<CCity> city;
    city.Attach(m_World->GetCityByID(7));
    ASSERT_NE(city.Get(), nullptr);
    EXPECT_FALSE(sovereign->HasDestination());
    EXPECT_EQ(sovereign->GetMovesLeft(), 2 + 8) << "the move point the host gave too";
}

TEST_F(UnitFoundingTest, AKingdomIsFoundedAgainOnlyWhenNoFounderIsLeft)
{
    CUnit* sovereign = MakeFounder(FOUNDING_OWNER, 4, 5);
    CPlayer* owner = m_World->GetPlayer(FOUNDING_OWNER);
    EXPECT_TRUE(sovereign->MayFoundKingdom()) << "never founded";
    // Sets the flag without founding anything. MakeFounder does not add the sovereign to the
    // player's units, so at this point the player has the flag but neither a city nor a listed
    // founder.
    owner->AddSeenEvent("FoundKingdom");
    EXPECT_TRUE(sovereign->MayFoundKingdom()) << "founded, but every city and founder lost";

    SmartPtr<CUnitType> settlerType;
    settlerType.Attach(FindUnitTypeByName("Settler"));
    ASSERT_NE(settlerType.Get(), nullptr);
    // Needs no tile or listener, as it matters here just as an entry in the player's list of
    // units.
    CUnit* settler = new CUnit(settlerType.Get(), nullptr, nullptr);
    settler->SetOwner(FOUNDING_OWNER);
    m_Units.push_back(settler);
    EXPECT_TRUE(settler->HasUnlockedAction(CUnit::ACTION_BUILD_TOWN));
    EXPECT_FALSE(sovereign->HasUnlockedAction(CUnit::ACTION_BUILD_TOWN));
    // The one thing that changes between the two answers: a listed unit able to build towns now
    // blocks a second kingdom.
    owner->AddUnit(settler);
    EXPECT_FALSE(sovereign->MayFoundKingdom()) << "a settler is left";

    // In a campaign a player holding a city may not found, flag or none.
    CFoundingCampaignContext campaign;
    SetGameContext(&campaign);
    CUnit* rival = MakeFounder(FOUNDING_RIVAL, 8, 8);
    EXPECT_TRUE(rival->MayFoundKingdom());
    // The rival could found a moment ago in the same campaign, so the city made here is what turns
    // the answer.
    ASSERT_NE(rival->BuildCity("Rivalholm", -1, -1, -1, -1), nullptr);
    EXPECT_FALSE(rival->MayFoundKingdom());
    SetGameContext(nullptr);
}

TEST_F(UnitFoundingTest, AScenarioWithoutCityBuildingRefusesTheKingdom)
{
    CCampaignDef scenario;
    CFoundingCampaignContext campaign;
    campaign.campaign = &scenario;
    SetGameContext(&campaign);
    CUnit* sovereign = MakeFounder(FOUNDING_OWNER, 4, 5);
    EXPECT_TRUE(sovereign->MayFoundKingdom()) << "the scenario's default allows cities";
    // Changed while the context is already installed. The next MayFoundKingdom call sees it, so
    // the rule is read at each question and not stored in the unit.
    ASSERT_EQ(scenario.SetField("CanBuildCities", "0"), 1);
    EXPECT_FALSE(sovereign->MayFoundKingdom());
    // The rule belongs to the scenario: the same def outside a campaign game
    // does not apply.
    CFoundingClientContext networked;
    SetGameContext(&networked);
    EXPECT_TRUE(sovereign->MayFoundKingdom());
    SetGameContext(nullptr);
}

TEST_F(UnitFoundingTest, BuildCityUsesTheOwnersHubOrAnOutpost)
{
    CUnit* founder = MakeFounder(FOUNDING_OWNER, 2, 2);
    // The -1 pair in the third and fourth place means the unit's own tile, hence hub x 2. The
    // too-close call below passes 3, 3 in the same places.
    CCity* city = founder->BuildCity("Northwick", -1, -1, -1, -1);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->GetHubTileX(), 2);
    EXPECT_STREQ(city->GetHubTypeInternalName(), "CityHub1");

    // Owner -1 means no player. At (8, 8) it is 6 tiles from the city at (2, 2), beyond the
    // minimum of 3, so distance cannot spoil the result.
    CUnit* wanderer = MakeFounder(-1, 8, 8);
    CCity* outpost = wanderer->BuildCity("Camp", -1, -1, -1, -1);
    ASSERT_NE(outpost, nullptr);
    EXPECT_STREQ(outpost->GetHubTypeInternalName(), "Outpost");

    EXPECT_EQ(founder->BuildCity("Too close", -1, 3, 3, -1), nullptr) << "a city one tile away";
}

TEST_F(UnitFoundingTest, TheSiteSearchWeighsYieldsAgainstDistance)
{
    int32_t x = 0;
    int32_t y = 0;
    CUnit* scout = MakeFounder(FOUNDING_OWNER, 4, 5);
    // The unit's own tile is a site though the unit makes it non-empty.
    ASSERT_EQ(scout->FindBestCitySite(x, y, 0, 0, 1.0f, 1.1f, 0xFFFFFFFFu), 1);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 5);
    // Grain weighed at 0 counts as no grain: nothing qualifies.
    EXPECT_EQ(scout->FindBestCitySite(x, y, 0, 3, 0.0f, 1.1f, 0xFFFFFFFFu), 0);
    // A failed search overwrites the outputs, here the 4 and 5 left by the search before, so a
    // caller cannot go on with an old site.
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);

    // A city of the owner at (4, 5): tiles at the minimum distance (3) are
    // out, the ring beyond it is in.
    SmartPtr<CCity> city;
    city.Attach(m_World->CreateCity(FOUNDING_OWNER, "Home", -1, 4, 5, "CityHub1", 0, 0, 0, -1, 1, 0));
    ASSERT_NE(city.Get(), nullptr);
    ASSERT_EQ(scout->FindBestCitySite(x, y, 1, 4, 1.0f, 1.1f, 20u), 1);
    // Distance is the larger of the two axis differences: (8, 5) gives 4 and fits, (7, 5) gives 3
    // and does not.
    EXPECT_EQ(std::max(std::abs(x - 4), std::abs(y - 5)), 4);
    EXPECT_EQ(scout->FindBestCitySite(x, y, 1, 3, 1.0f, 1.1f, 20u), 0) << "nothing beyond the minimum distance";

    // Too far from the owner's own cities, or another player's search with
    // no city of its own and a bounded distance: none.
    EXPECT_EQ(scout->FindBestCitySite(x, y, 1, 4, 1.0f, 1.1f, 3u), 0);
    CUnit* rival = MakeFounder(FOUNDING_RIVAL, 4, 5);
    EXPECT_EQ(rival->FindBestCitySite(x, y, 1, 4, 1.0f, 1.1f, 20u), 0);
    EXPECT_EQ(rival->FindBestCitySite(x, y, 1, 4, 1.0f, 1.1f, 0xFFFFFFFFu), 1);
}
} // namespace

// The action bar's "found a town": valid on open land, the order travels as
// an event and the city stands once delivered; too close to it, refused.
TEST_F(UnitFoundingTest, TheBuildTownActionFoundsACityWhereTheSiteAllows)
{
    SmartPtr<CUnitType> settlerType;
    settlerType.Attach(FindUnitTypeByName("Settler"));
    ASSERT_NE(settlerType.Get(), nullptr);
    // Like MakeFounder, but with the Settler type and its unlock, and without setting any moves.
    const auto makeSettler = [&](int32_t x, int32_t y) {
        CUnit* settler = new CUnit(settlerType.Get(), nullptr, nullptr);
        settler->SetOwner(FOUNDING_OWNER);
        settler->SetObjectID(200 + int32_t(m_Units.size()));
        settler->SetSectorMapper(GetWorldSectorMapper());
        settler->SetTilePosition(x, y, 0.0f, 0.0f, false);
        EXPECT_EQ(settler->CreateListener(), 1);
        m_Units.push_back(settler);
        return settler;
    };
    CUnit* first = makeSettler(2, 4);
    // Shares the settler's tile, so its refusal comes from the missing unlock and not from the
    // site.
    CUnit* plain = MakeFounder(FOUNDING_OWNER, 2, 4);
    EXPECT_EQ(plain->PerformUnitAction(CUnit::ACTION_BUILD_TOWN, 0, -1), 0) << "not unlocked for a plain unit";
    std::string text;
    ASSERT_EQ(first->ValidateActionAtOwnTile(CUnit::ACTION_BUILD_TOWN, 0, 1, &text, -1, 0, nullptr), 1) << text;
    EXPECT_EQ(first->PerformUnitAction(CUnit::ACTION_BUILD_TOWN, 0, -1), 1);
    EXPECT_EQ(m_World->GetNumCities(), 0) << "nothing happens before delivery";
    GetGameEventCenter()->ProcessQueue();
    SmartPtr<CCity> city;
    city.Attach(m_World->GetCityAtTile(2, 4));
    ASSERT_NE(city.Get(), nullptr);
    EXPECT_EQ(city->GetOwnerPlayerId(), FOUNDING_OWNER);
    // The unit is marked destroyed but the object can still be read; TearDown releases it with the
    // others.
    EXPECT_TRUE(first->IsDestroyed()) << "the settler is used up by its city";

    // (3, 5) is 1 tile from the city at (2, 4), inside the minimum of 3.
    CUnit* second = makeSettler(3, 5);
    EXPECT_EQ(second->ValidateActionAtOwnTile(CUnit::ACTION_BUILD_TOWN, 0, 1, &text, -1, 0, nullptr), 0);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(second->PerformUnitAction(CUnit::ACTION_BUILD_TOWN, 0, -1), 0);
    // Runs the queue even after the refusal, so an order posted by mistake would show up as a
    // second city.
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(m_World->GetNumCities(), 1);
}

// A campaign's restriction that disables the main screen's actions tab
// refuses both the tab's founding order and the founding's validation; the
// same restriction outside a campaign game changes nothing.
TEST_F(UnitFoundingTest, AClosedActionsTabRefusesFoundingInACampaign)
{
    const int32_t COMMAND_FOUND = 9;
    // The restriction below is filed for PlayerID 0, so the local player is set to that same
    // index.
    m_World->LocalPlayerIndex = FOUNDING_OWNER;
    // The fixture knows nothing of the trigger manager, so a test that creates it also destroys
    // it.
    CreateTriggerManager();
    CTriggerManager& triggers = *GetTriggerManager();
    SmartPtr<CGameRestriction> tab;
    tab.Attach(triggers.CreateRestriction(CGameRestriction::KIND_DISABLE_UI_ELEMENT, 1));
    ASSERT_NE(tab.Get(), nullptr);
    EXPECT_EQ(tab->SetField("ScreenName", "MainGameWnd"), 1);
    EXPECT_EQ(tab->SetField("ElementName", "actionstab"), 1);
    EXPECT_EQ(tab->SetField("PlayerID", "0"), 1);
    tab->SetActive(1);
    ASSERT_EQ(triggers.AddRestriction(tab.Get()), 1);
    SmartPtr<CUnitType> settlerType;
    settlerType.Attach(FindUnitTypeByName("Settler"));
    ASSERT_NE(settlerType.Get(), nullptr);
    CUnit* settler = new CUnit(settlerType.Get(), nullptr, nullptr);
    settler->SetOwner(FOUNDING_OWNER);
    settler->SetObjectID(300);
    settler->SetSectorMapper(GetWorldSectorMapper());
    settler->SetTilePosition(7, 8, 0.0f, 0.0f, false);
    ASSERT_EQ(settler->CreateListener(), 1);
    m_Units.push_back(settler);
    std::string text;

    CFoundingClientContext networked;
    // The restriction is already active here, so the accepted validation shows that the game type
    // alone keeps it from applying.
    SetGameContext(&networked);
    EXPECT_EQ(settler->ValidateActionAtOwnTile(CUnit::ACTION_BUILD_TOWN, 0, 1, &text, -1, 0, nullptr), 1)
        << "not a campaign: " << text;

    CFoundingCampaignContext campaign;
    SetGameContext(&campaign);
    EXPECT_EQ(settler->ValidateActionAtOwnTile(CUnit::ACTION_BUILD_TOWN, 0, 1, &text, -1, 0, nullptr), 0);
    // The command's result is not looked at; whether it was refused shows in the city count once
    // the queue has run.
    settler->HandleUnitCommand(COMMAND_FOUND, 1);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(m_World->GetNumCities(), 0);

    // Opened again by a trigger: the tab's order founds the town.
    tab->SetActive(0);
    EXPECT_EQ(settler->ValidateActionAtOwnTile(CUnit::ACTION_BUILD_TOWN, 0, 1, &text, -1, 0, nullptr), 1) << text;
    settler->HandleUnitCommand(COMMAND_FOUND, 1);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(m_World->GetNumCities(), 1);
    SetGameContext(nullptr);
    DestroyTriggerManager();
}

// Both ways of founding offer the city to the new-city triggers, which test
// the founder's owner.
TEST_F(UnitFoundingTest, FoundingsFireTheOwnersNewCityTriggers)
{
    CreateTriggerManager();
    CTriggerManager& triggers = *GetTriggerManager();
    triggers.SetMapSize(12, 10);
    // The two triggers made with this differ in player and counter alone, so the rival's one is
    // the control. A fatal failure in here leaves the lambda, not the test.
    const auto file = [&](const char* player, const char* counter) {
        SmartPtr<CGameTrigger> trigger;
        trigger.Attach(triggers.CreateTrigger(CGameTrigger::KIND_NEW_CITY, 1));
        ASSERT_NE(trigger.Get(), nullptr);
        EXPECT_EQ(trigger->SetField("PlayerID", player), 1);
        EXPECT_EQ(trigger->SetField("MinCityCount", "1"), 1);
        // Without this the second founding would not count, and the owner's counter could not
        // reach 2.
        trigger->SetRepeatable(1);
        SmartPtr<CGameTriggerResult> count;
        count.Attach(CreateTriggerResult(CGameTriggerResult::KIND_INCREMENT_TRIGGER_COUNTER));
        count->SetField("CounterName", counter);
        trigger->AddResult(count.Get());
        EXPECT_EQ(triggers.AddTrigger(trigger.Get()), 1);
    };
    file("0", "owner");
    file("1", "rival");

    CUnit* sovereign = MakeFounder(FOUNDING_OWNER, 2, 4);
    CEventData_UnitFoundKingdom kingdom;
    CEvent founded(CEventData_UnitFoundKingdom::EVENT_NAME, &kingdom);
    Deliver(*sovereign, founded);
    ASSERT_EQ(founded.GetResult(), CUnitListener::OUTCOME_APPLIED);
    EXPECT_EQ(triggers.GetTriggerCounter("owner"), 1);

    SmartPtr<CUnitType> settlerType;
    settlerType.Attach(FindUnitTypeByName("Settler"));
    ASSERT_NE(settlerType.Get(), nullptr);
    CUnit* settler = new CUnit(settlerType.Get(), nullptr, nullptr);
    settler->SetOwner(FOUNDING_OWNER);
    settler->SetObjectID(300);
    settler->SetSectorMapper(GetWorldSectorMapper());
    // 5 tiles from the kingdom at (2, 4), the larger of 5 and 4, so the town hall keeps the
    // minimum distance.
    settler->SetTilePosition(7, 8, 0.0f, 0.0f, false);
    ASSERT_EQ(settler->CreateListener(), 1);
    m_Units.push_back(settler);
    CEventData_UnitBuildTownHall hall;
    CEvent built(CEventData_UnitBuildTownHall::EVENT_NAME, &hall);
    Deliver(*settler, built);
    ASSERT_EQ(built.GetResult(), CUnitListener::OUTCOME_APPLIED);
    EXPECT_EQ(m_World->GetNumCities(), 2);
    // One count from the kingdom and one from the town hall, while the rival's counter stays at 0
    // though two cities were founded.
    EXPECT_EQ(triggers.GetTriggerCounter("owner"), 2);
    EXPECT_EQ(triggers.GetTriggerCounter("rival"), 0);
    DestroyTriggerManager();
}
