#include "game/AI/AIOpponent.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/UnitListenerHook.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/AI/AITestWorld.h"
#include "tests/game/Map/MapTestTerrain.h"
#include "tests/game/Objects/ImprovementTestTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// What reached the units' listeners, one line an event: "to x,y" for a
// destination (the tile of its position), "<command> <text>" for a generic
// order, "recruit <player>" for a recruitment.
std::vector<std::string>& SeenCivilianOrders()
{
    static std::vector<std::string> seen;
    return seen;
}

class CCivilianOrderRecorder : public CEventListener
{
public:
    using CEventListener::CEventListener;
    void OnEvent(CEvent& event) override
    {
        char line[160] = "";
        const CEventData* payload = event.GetPayload();
        if (const auto* move = dynamic_cast<const CEventData_SetDestination*>(payload)) {
            std::snprintf(line, sizeof(line), "to %d,%d", int(move->GetPosition().x / 100.0f),
                          int(move->GetPosition().y / 100.0f));
        } else if (const auto* generic = dynamic_cast<const CEventData_GenericUnitMsg*>(payload)) {
            std::snprintf(line, sizeof(line), "%s %s", generic->GetCommand().c_str(), generic->GetText().c_str());
        } else if (dynamic_cast<const CEventData_DisbandUnit*>(payload) != nullptr) {
            std::snprintf(line, sizeof(line), "Disband");
        } else if (dynamic_cast<const CEventData_UnitRecruit*>(payload) != nullptr) {
            std::snprintf(line, sizeof(line), "recruit");
        } else {
            std::snprintf(line, sizeof(line), "other");
        }
        SeenCivilianOrders().emplace_back(line);
    }
};

CEventListener* MakeCivilianOrderRecorder(const char* name, CUnit*)
{
    return new CCivilianOrderRecorder(name);
}

// The test world on land that suits a start, the "Outpost" improvement
// type loaded, the units' orders recorded.
class AIOpponentCivilians : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        SeenCivilianOrders().clear();
        m_Improvements.Add("Outpost", 1);
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        SetUnitListenerMaker(&MakeCivilianOrderRecorder);
        m_Terrain.AddOnePerCategory();
        m_Terrain.Add("Land", {{"SuitableForStartingLocation", "1"}});
        m_Terrain.Add("Forest", {{"SuitableForStartingLocation", "0"}});
        Paint("Land");
        platform::CrtSrand(7);
    }

    void TearDown() override
    {
        m_World->Clear();
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        AITestWorld::TearDown();
    }

    void Paint(const char* terrain)
    {
        for (int32_t x = 0; x < MAP_SIDE; ++x) {
            for (int32_t y = 0; y < MAP_SIDE; ++y) {
                m_World->MapData->PeekTile(uint32_t(x), uint32_t(y))->SetTerrainType(CScopedTerrainTypes::Get(terrain));
            }
        }
    }

    // A unit of the owner with a listener that records its orders.
    template <class TUnit>
    TUnit* PlaceListening(TUnit* unit, int32_t owner, int32_t id, int32_t x, int32_t y)
    {
        PlaceMadeUnit(unit, owner, id, x, y);
        unit->SetSectorMapper(m_Mapper);
        EXPECT_EQ(unit->CreateListener(), 1);
        return unit;
    }
    CUnit* PlaceListening(int32_t owner, int32_t id, int32_t x, int32_t y)
    {
        return PlaceListening(new CUnit(nullptr, nullptr, nullptr), owner, id, x, y);
    }

    // The orders delivered since the last call.
    static std::vector<std::string> TakeOrders()
    {
        GetGameEventCenter()->ProcessQueue();
        std::vector<std::string> seen;
        seen.swap(SeenCivilianOrders());
        return seen;
    }

    // A mining hoard on the tile, held by the world.
    void AddMiningHoard(int32_t id, int32_t x, int32_t y)
    {
        SmartPtr<CResourceType> ore(new CResourceType());
        ore->SetKeepAlive(0);
        ore->SetType("Mining");
        auto* hoard = new CResourceHoard(ore.Get(), GAME_OBJECT_KIND_RESOURCE_HOARD);
        hoard->SetKeepAlive(0);
        hoard->SetObjectID(id);
        hoard->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        m_World->AddResourceHoard(hoard);
    }

    // Whether the line is a move to a tile within radius of (x, y).
    static bool IsMoveNear(const std::string& line, int32_t x, int32_t y, int32_t radius)
    {
        int tx = -1;
        int ty = -1;
        return std::sscanf(line.c_str(), "to %d,%d", &tx, &ty) == 2 && std::abs(tx - x) <= radius &&
               std::abs(ty - y) <= radius;
    }

    static bool HasNote(const std::vector<std::string>& notes, const std::string& text)
    {
        for (const std::string& note : notes) {
            if (note.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Pasture, land whose tiles yield grain 1, on the 2 x 2 tiles from
    // (x, y); the rest of the map yields none.
    void PaintPasture(int32_t x0, int32_t y0)
    {
        CTerrainType* pasture = CScopedTerrainTypes::Get("Pasture");
        if (pasture == nullptr) {
            pasture = m_Terrain.Add("Pasture", {{"Category", "Land"},
                                                {"IsBaseTerrain", "1"},
                                                {"PassableByLandUnits", "1"},
                                                {"MinHeight", "0"},
                                                {"MaxHeight", "100"}});
            SmartPtr<COrvaneGameModifier> grain(new COrvaneGameModifier());
            grain->SetKeepAlive(0);
            grain->ModType = "Resource";
            grain->Attribute = "TileYieldGrain";
            grain->Value = 1.0f;
            ASSERT_EQ(pasture->AddChild(grain.Get()), 1);
        }
        for (int32_t x = x0; x <= x0 + 1; ++x) {
            for (int32_t y = y0; y <= y0 + 1; ++y) {
                m_World->MapData->PeekTile(uint32_t(x), uint32_t(y))->SetTerrainType(pasture);
            }
        }
    }

    CScopedTerrainTypes m_Terrain;
    CTestImprovementTypes m_Improvements;
};
} // namespace

// Player 0 owns no city, so no city site qualifies anywhere: only outposts
// move its founders. With nothing within reach a founder stays idle. A
// hoard 5 tiles away is found by player 0 too (the resource site search
// weighs distance 1, not the player's index, which for player 0 found
// nothing): the founder walks next to it bound for the outpost, early in
// the game at a longer search radius, and once beside it builds the
// outpost where it stands. The cases run in order on one world.
TEST_F(AIOpponentCivilians, FounderGoesForAnOutpostSiteOrStaysIdle)
{
    struct SCase { const char* name; int32_t turn; bool addHoard; int32_t fx; int32_t startGoal; int32_t result; const char* order; };
    const SCase cases[] = {
        {"nothing within 36 tiles: idle", 60, false, 3, 0, 0, ""},
        {"a hoard 5 tiles away: walks to it", 60, true, 3, 0, 1, "to"},
        {"early: the same site at a longer radius", 20, false, 3, 0, 1, "to"},
        {"bound for it and beside it: builds", 60, false, 7, CAIOpponent::GOAL_OUTPOST, 1, "BuildImprovement Outpost"},
    };
    int32_t id = 10;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->TurnNumber = c.turn;
        if (c.addHoard) {
            AddMiningHoard(++id, 8, 3);
        }
        CUnit* founder = PlaceListening(0, ++id, c.fx, 3);
        founder->SetAIGoal(c.startGoal);
        EXPECT_EQ(Self().OrderFounder(founder), c.result);
        const std::vector<std::string> orders = TakeOrders();
        if (c.result == 0) {
            EXPECT_TRUE(orders.empty());
            EXPECT_EQ(founder->GetAIGoal(), 0);
            continue;
        }
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].rfind(c.order, 0), 0u) << orders[0];
        if (orders[0].rfind("to", 0) == 0) {
            EXPECT_TRUE(IsMoveNear(orders[0], 8, 3, 3)) << orders[0];
        }
        EXPECT_EQ(founder->GetAIGoal(), CAIOpponent::GOAL_OUTPOST);
    }
    EXPECT_TRUE(HasNote(Self().TakeDecisionNotes(), "Builds an outpost at (7, 3)"));
}

// A player without a city whose sovereign stands where nothing grows: the
// sovereign sets out, bound to found a city, for a site near the pasture
// that gives grain; with no grain within its reach it is given no order,
// and once the player holds a city the search is no longer its.
TEST_F(AIOpponentCivilians, SovereignWithoutACapitalSeeksASiteWithGrain)
{
    CUnit* sovereign = PlaceListening(0, 500, 3, 3);
    EXPECT_EQ(Self().MoveToKingdomSite(sovereign, 12), 0) << "no grain anywhere";
    PaintPasture(10, 3);
    EXPECT_EQ(Self().MoveToKingdomSite(sovereign, 5), 0) << "the nearest site is 6 tiles away";
    EXPECT_TRUE(TakeOrders().empty());
    EXPECT_EQ(sovereign->GetAIGoal(), 0);

    EXPECT_EQ(Self().MoveToKingdomSite(sovereign, 12), 1);
    const std::vector<std::string> orders = TakeOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_TRUE(IsMoveNear(orders[0], 10, 3, 2)) << orders[0];
    EXPECT_EQ(sovereign->GetAIGoal(), CAIOpponent::GOAL_FOUND_CITY);
    EXPECT_TRUE(HasNote(Self().TakeDecisionNotes(), "Seeks a site for"));

    sovereign->SetAIGoal(0);
    PlaceCity(1, 0, 14, 14);
    EXPECT_EQ(Self().MoveToKingdomSite(sovereign, 12), 0);
    EXPECT_TRUE(TakeOrders().empty());
}

// Two founders standing together on the best site of the turn: the first
// is told to found its city there, the second, whose search finds the same
// site, is given no order that turn (the world knows of no city there yet,
// and a second founding would be refused); the next turn it searches anew.
// The first one's second search of the turn finds its own site: it acts,
// and orders nothing more (the founder's turn ends there, rather than going
// on to build an outpost where its city stands).
TEST_F(AIOpponentCivilians, TwoFoundersOnOneSiteFoundOneCity)
{
    PlaceCity(1, 0, 3, 3);
    PaintPasture(9, 9);
    CUnit* first = PlaceListening(0, 510, 9, 9);
    CUnit* second = PlaceListening(0, 511, 9, 9);
    EXPECT_EQ(Self().MoveToCitySite(first, 24, 3), 1);
    EXPECT_EQ(Self().MoveToCitySite(second, 24, 3), 0);
    EXPECT_EQ(Self().MoveToCitySite(first, 24, 3), 1);
    EXPECT_EQ(TakeOrders(), std::vector<std::string>{"other"}) << "one town hall ordered";
    const std::vector<std::string> notes = Self().TakeDecisionNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("Founds a city at (9, 9)"), std::string::npos) << notes[0];
    ++m_World->TurnNumber;
    EXPECT_EQ(Self().MoveToCitySite(second, 24, 3), 1);
}

// A caravan whose home is gone is disbanded on its next order; one with a
// home runs to the first own city its home has no route with, else to the
// first city of a player at peace, and with only enemies about it waits.
// The cities come one case after another on one world.
TEST_F(AIOpponentCivilians, TraderRunsARouteOrIsDisbanded)
{
    struct SCase { const char* name; int32_t cityId; int32_t owner; int32_t x; int32_t y; const char* order; };
    const SCase cases[] = {
        {"home destroyed: disbanded", 0, 0, 0, 0, "Disband"},
        {"home and an enemy city: waits", 1, 0, 2, 2, ""},
        {"a city at peace abroad", 4, 2, 4, 12, "to 4,12"},
        {"a second own city first", 2, 0, 12, 4, "to 12,4"},
    };
    PlaceCity(3, 1, 12, 12);   // at war: never a market
    int32_t id = 100;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cityId != 0) {
            PlaceCity(c.cityId, c.owner, c.x, c.y);
        }
        auto* caravan = PlaceListening(new CCaravan(nullptr, nullptr, nullptr), 0, ++id, 5, 5);
        caravan->SetHomeCityId(1);
        Self().OrderTrader(caravan);
        const std::vector<std::string> orders = TakeOrders();
        if (c.order[0] == '\0') {
            EXPECT_TRUE(orders.empty());
        } else {
            ASSERT_EQ(orders.size(), 1u);
            EXPECT_EQ(orders[0].rfind(c.order, 0), 0u) << orders[0];
        }
    }
    EXPECT_TRUE(HasNote(Self().TakeDecisionNotes(), "Disbands caravan"));
}

// A caravan that runs a route is left to it: walking the route is no
// destination, and sent to another city it would stand there for good. A
// new caravan looks for a city whose route with its home is not run yet:
// with the only city at peace served already it waits.
TEST_F(AIOpponentCivilians, TraderKeepsItsRouteAndSkipsRoutesRunAlready)
{
    CCity* home = PlaceCity(1, 0, 2, 2);
    CCity* abroad = PlaceCity(4, 2, 4, 12);
    ASSERT_EQ(home->CreateTradeRoute(abroad, nullptr), 1);

    auto* runner = PlaceListening(new CCaravan(nullptr, nullptr, nullptr), 0, 101, 5, 5);
    runner->SetHomeCityId(1);
    runner->EstablishTradeRoute(abroad, home, 0);
    TakeOrders();
    ASSERT_NE(home->GetTradeRouteWith(4), 0);
    EXPECT_EQ(Self().OrderTrader(runner), 0);
    EXPECT_TRUE(TakeOrders().empty()) << "the route's caravan is sent nowhere";

    auto* fresh = PlaceListening(new CCaravan(nullptr, nullptr, nullptr), 0, 102, 5, 5);
    fresh->SetHomeCityId(1);
    Self().OrderTrader(fresh);
    EXPECT_TRUE(TakeOrders().empty()) << "the route with the city abroad runs already";
    PlaceCity(5, 2, 12, 12);
    Self().OrderTrader(fresh);
    const std::vector<std::string> orders = TakeOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0], "to 12,12");
}

// Scouts explore towards a random tile fit for a start until turn 100,
// then go to rally points (none here, so no order); on land where no tile
// suits a start no tile is drawn and no order given.
TEST_F(AIOpponentCivilians, ScoutsExploreUntilTurnOneHundred)
{
    struct SCase { const char* name; int32_t turn; const char* terrain; bool moves; };
    const SCase cases[] = {
        {"turn 99: explores", 99, "Land", true},
        {"turn 100: rally points instead", 100, "Land", false},
        {"turn 99, no tile fits a start", 99, "Forest", false},
    };
    int32_t id = 200;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->TurnNumber = c.turn;
        Paint(c.terrain);
        CUnit* scout = PlaceListening(0, ++id, 5, 5);
        EXPECT_EQ(Self().OrderScout(scout), c.moves ? 1 : 0);
        const std::vector<std::string> orders = TakeOrders();
        EXPECT_EQ(orders.size(), c.moves ? 1u : 0u);
    }
    // The draw is uniform over the tiles that pass: blocked tiles never win.
    Paint("Forest");
    m_World->MapData->PeekTile(9, 9)->SetTerrainType(CScopedTerrainTypes::Get("Land"));
    m_World->TurnNumber = 10;
    CUnit* scout = PlaceListening(0, 250, 5, 5);
    EXPECT_EQ(Self().OrderScout(scout), 1);
    EXPECT_EQ(TakeOrders(), std::vector<std::string>{"to 9,9"});
}

// A hut 1 to maxDistance tiles away sends the unit there bound for it
// (goal 7), noted once however often the goals ask in one turn; a hut out
// of reach or under the unit's feet does not.
TEST_F(AIOpponentCivilians, GoodieHutWithinReachIsVisited)
{
    SmartPtr<CGoodieHutType> open(new CGoodieHutType());
    open->SetKeepAlive(0);
    open->SetField("Destructable", "1");
    open->SetField("SpawnRating", "0");
    auto* hut = new CGoodieHut(open.Get());
    hut->SetKeepAlive(0);
    hut->SetObjectID(300);
    hut->SetPosition(8.0f * 100.0f + 50.0f, 5.0f * 100.0f + 50.0f, 0.0f);
    m_World->AddGoodieHut(hut, false);
    CUnit* hero = PlaceListening(0, 301, 5, 5);
    CUnit* squatter = PlaceListening(0, 302, 8, 5);

    EXPECT_EQ(Self().VisitGoodieHut(hero, 2), 0) << "3 tiles away, 2 allowed";
    EXPECT_EQ(Self().VisitGoodieHut(squatter, 5), 0) << "standing on it";
    EXPECT_TRUE(TakeOrders().empty());
    EXPECT_EQ(Self().VisitGoodieHut(hero, 3), 1);
    EXPECT_EQ(Self().VisitGoodieHut(hero, 8), 1);
    EXPECT_EQ(TakeOrders(), (std::vector<std::string>{"to 8,5", "to 8,5"}));
    EXPECT_EQ(hero->GetAIGoal(), CAIOpponent::GOAL_GOODIE_HUT);
    const std::vector<std::string> notes = Self().TakeDecisionNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("Visits goodie hut at (8, 5)"), std::string::npos) << notes[0];
}

// Wandering champions within the radius are recruited unless their owner
// is at war with the player; one farther off is left alone; each is asked
// once a turn.
TEST_F(AIOpponentCivilians, RecruitsWanderersNearby)
{
    auto* near = PlaceListening(new CNPCChamp(1, nullptr, nullptr, nullptr), 2, 400, 6, 5);
    near->SetName("Ysolde");
    PlaceListening(new CNPCChamp(1, nullptr, nullptr, nullptr), 1, 401, 4, 5);   // its owner is at war with 0
    PlaceListening(new CNPCChamp(1, nullptr, nullptr, nullptr), 2, 402, 9, 5);   // 4 tiles away
    EXPECT_EQ(Self().RecruitNearby(5, 5, 2), 1);
    EXPECT_EQ(TakeOrders(), std::vector<std::string>{"recruit"});
    EXPECT_TRUE(HasNote(Self().TakeDecisionNotes(), "Recruits Ysolde"));

    // Another unit of the player near the same champion in the same turn
    // (the answer is not applied yet): no second request. The next turn
    // asks again.
    EXPECT_EQ(Self().RecruitNearby(6, 6, 2), 0);
    EXPECT_TRUE(TakeOrders().empty());
    EXPECT_TRUE(Self().TakeDecisionNotes().empty());
    ++m_World->TurnNumber;
    EXPECT_EQ(Self().RecruitNearby(6, 6, 2), 1);
    EXPECT_EQ(TakeOrders(), std::vector<std::string>{"recruit"});
}

// A captured city is razed only by a sovereign of a razing trait, above 50
// people and founded by another player; the opponent's own call on a city
// without such a sovereign keeps it.
TEST_F(AIOpponentCivilians, CapturedCityIsRazedOrKept)
{
    struct SCase { const char* name; bool razer; float population; int32_t founder; bool razed; };
    const SCase cases[] = {
        {"warmonger, 51 people, another's", true, 51.0f, 1, true},
        {"exactly 50 people", true, 50.0f, 1, false},
        {"its own foundation", true, 80.0f, 0, false},
        {"no founder recorded", true, 80.0f, -1, false},
        {"a sovereign that keeps cities", false, 80.0f, 1, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CAIOpponent::ShouldRazeCity(c.razer, c.population, c.founder, 0), c.razed) << c.name;
    }
    CCity* city = PlaceCity(5, 0, 6, 6);
    city->SetCityName("Thornwick");
    Self().ConsiderRazingCity(city);
    Self().ConsiderRazingCity(nullptr);
    EXPECT_EQ(Self().TakeDecisionNotes(), std::vector<std::string>{"Keeps Thornwick"});
}

// A city taken without a fight is judged as one won in battle: the new
// owner's decision is made at once, the unit is ordered in.
TEST_F(AIOpponentCivilians, CityTakenUnopposedIsJudgedForRazing)
{
    CCity* city = PlaceCity(5, 1, 6, 6);
    city->SetCityName("Thornwick");
    CUnit* raider = PlaceListening(0, 300, 5, 6);
    raider->SetMovesLeft(4);
    int32_t captured = 0;
    EXPECT_EQ(raider->CaptureCity(city, 1, 0, &captured), 1);
    EXPECT_EQ(captured, 1);
    EXPECT_EQ(city->GetOwnerPlayerId(), 0);
    EXPECT_EQ(Self().TakeDecisionNotes(), std::vector<std::string>{"Keeps Thornwick"});
    EXPECT_EQ(Self().GetCitiesCaptured(), 1) << "the capture is the taker's record";

    // Its own city is entered, not taken, and not judged again.
    EXPECT_EQ(raider->CaptureCity(city, 1, 0, &captured), 0);
    EXPECT_EQ(captured, 0);
    EXPECT_TRUE(Self().TakeDecisionNotes().empty());
    EXPECT_EQ(Self().GetCitiesCaptured(), 1);
}
