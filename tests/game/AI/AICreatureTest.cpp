#include "game/AI/AIChampNPC.h"
#include "game/AI/AICreature.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Shell/RecordingPresentation.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/AI/AITestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const MONSTER_DEFINITIONS =
    "<Defs><PlayerAbilityType InternalName='A_MonsterAggression'><UsedAsMultiplier>0</UsedAsMultiplier>"
    "</PlayerAbilityType></Defs>";

// A monster of a set intelligence (the stat its type would give).
class CTestMonster : public CUnit
{
public:
    explicit CTestMonster(float intelligence)
        : CUnit(nullptr, nullptr, nullptr), m_Intelligence(intelligence)
    {
    }
    float GetIntelligence() const override { return m_Intelligence; }

private:
    float m_Intelligence;
};

// The test world with the wild creatures as player 3, the event centre and
// unit listeners, so that the monsters' orders are posted; player 0 plays
// at this machine.
class AICreatureTest : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        ASSERT_EQ(GenericLoadXMLBuffer(MONSTER_DEFINITIONS, std::strlen(MONSTER_DEFINITIONS), "monsters.xml",
                                       nullptr, nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        CUnitListener::InstallMaker();
        m_World->LocalPlayerIndex = 0;
        m_World->TurnNumber = 10;
        AddWildCreatures();
    }
    void TearDown() override
    {
        m_World->Clear();
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        UnloadAllDefinitions();
        SetDataDefFactory(m_PreviousFactory);
        AITestWorld::TearDown();
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;

    CAICreature& Creatures() { return *static_cast<CAICreature*>(m_World->GetPlayer(3)); }

    // A monster of the creatures on (x, y), at home there with the radius.
    CTestMonster* PlaceMonster(int32_t id, int32_t x, int32_t y, float intelligence, int32_t radius)
    {
        CTestMonster* monster = PlaceMadeUnit(new CTestMonster(intelligence), 3, id, x, y);
        monster->SetSectorMapper(m_Mapper);
        monster->SetRoamAreaFields(x, y, radius);
        EXPECT_EQ(monster->CreateListener(), 1);
        return monster;
    }
    CUnit* PlaceListenedUnit(int32_t owner, int32_t id, int32_t x, int32_t y)
    {
        CUnit* unit = PlaceUnit(owner, id, x, y);
        EXPECT_EQ(unit->CreateListener(), 1);
        return unit;
    }

    static int32_t CountNotes(const std::vector<std::string>& notes, const char* verb)
    {
        int32_t count = 0;
        for (const std::string& note : notes) {
            count += note.rfind(verb, 0) == 0 ? 1 : 0;
        }
        return count;
    }
};
} // namespace

// The raid target: a major faction's city at war with the creatures within
// reach; one of rating 0 is the best at once.
TEST_F(AICreatureTest, AttackableCityIsAnUndefendedCityAtWarInReach)
{
    CUnit* monster = PlaceMonster(100, 5, 5, 6.0f, 3);
    PlaceCity(1, 0, 10, 5);    // 5 tiles away, rating 0
    PlaceCity(2, 0, 5, 12);    // 7 tiles away, rating 0
    PlaceCity(3, 2, 7, 7);     // 2 tiles away, of a player at peace with the creatures
    Creatures().SetRelationLevel(2, 6);
    struct SCase { int32_t maxDistance; int32_t relationWithZero; int32_t cityId; };
    const SCase cases[] = {
        {5, CPlayerRelationsType::LEVEL_WAR, 1},
        {4, CPlayerRelationsType::LEVEL_WAR, -1},
        {10, 6, -1},                                         // at peace: none
        {10, CPlayerRelationsType::LEVEL_PERMANENT_WAR, 1},   // the first of two equally undefended
    };
    for (const SCase& c : cases) {
        Creatures().SetRelationLevel(0, c.relationWithZero);
        SmartPtr<CCity> city;
        city.Attach(Creatures().FindAttackableCity(monster, 1.2f, c.maxDistance));
        EXPECT_EQ(city ? city->GetCityID() : -1, c.cityId) << "reach " << c.maxDistance << ", level "
                                                            << c.relationWithZero;
    }
}

// However the draws fall, a monster never goes for a unit whose owner has
// "A_MonsterAggression"; without it, the same monster hunts the local
// player's unit next to it now and then.
TEST_F(AICreatureTest, MonsterAggressionSparesTheOwner)
{
    CUnit* monster = PlaceMonster(100, 5, 5, 6.0f, 0);
    PlaceListenedUnit(0, 101, 6, 5);
    for (const float aggression : {1.0f, 0.0f}) {
        SCOPED_TRACE(aggression);
        Self().AdjustAbility(CAICreature::MONSTER_AGGRESSION,
                             aggression - Self().GetAbilityValue(CAICreature::MONSTER_AGGRESSION));
        ASSERT_EQ(m_World->GetPlayerAbility(0, CAICreature::MONSTER_AGGRESSION), aggression);
        platform::CrtSrand(5);
        int32_t orders = 0;
        for (int32_t call = 0; call < 3000; ++call) {
            orders += Creatures().OrderMonster(monster);
        }
        const std::vector<std::string> notes = Creatures().TakeDecisionNotes();
        EXPECT_EQ(CountNotes(notes, "Hunts "), orders);
        if (aggression != 0.0f) {
            EXPECT_EQ(orders, 0);
        } else {
            EXPECT_GT(orders, 0);
            EXPECT_EQ(notes.front().rfind("Hunts ", 0), 0u) << notes.front();
        }
    }
}

// The chase step's answer: a monster gives up on its own player's units,
// keeps after a target within its roam radius of home or wherever it goes
// when cleverer than 10 or homeless, and is sent home beyond the radius.
TEST_F(AICreatureTest, ChaseGoesOnWithinTheRoamRadiusOfHome)
{
    CUnit* prey = PlaceListenedUnit(0, 101, 12, 5);
    CUnit* kin = PlaceUnit(3, 102, 12, 6);
    struct SCase { const char* name; float intelligence; int32_t homeX; int32_t radius; bool ownTarget;
                   int32_t keep; bool sentHome; };
    const SCase cases[] = {
        {"own player's unit", 12.0f, 5, 2, true, 0, false},
        {"relentless", 12.0f, 5, 2, false, 1, false},
        {"homeless", 3.0f, -1, 2, false, 1, false},
        {"within the radius", 6.0f, 9, 2, false, 1, false},
        {"beyond the radius", 6.0f, 5, 2, false, 0, true},
    };
    int32_t id = 200;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUnit* monster = PlaceMonster(id++, 10, 5, c.intelligence, c.radius);
        monster->SetRoamAreaFields(c.homeX, 5, c.radius);
        bool sentHome = false;
        EXPECT_EQ(Creatures().KeepMonsterInRange(monster, c.ownTarget ? kin : prey, &sentHome), c.keep);
        EXPECT_EQ(sentHome, c.sentHome);
    }
}

// Units that never stop end the creatures' turn after the frames' wait with
// the monsters' own error line; a champion NPC player ends every turn at
// once.
TEST_F(AICreatureTest, TurnsEndAfterTheFramesWaitOrAtOnce)
{
    m_World->SetInlineTurnProcessing(true);
    Creatures().SetUnitsMoving(1);
    CTestLog log;
    Creatures().TakeTurn();
    int32_t frames = 0;
    while (Creatures().CheckEndOfTurnMoves() != 0) {
        ASSERT_LT(++frames, CAISkeleton::END_TURN_WAIT_FRAMES);
    }
    EXPECT_EQ(Creatures().WantsToEndTurn(), 0);
    EXPECT_EQ(log.Count("AI-ERROR: AI Player Monster was not able to move all of its units."), 1u);

    CAIChampNPC champions;
    champions.SetUnitsMoving(1);
    EXPECT_EQ(champions.TakeTurn(), 0);
    EXPECT_EQ(champions.WantsToEndTurn(), 1);
}

// A clever monster next to a unit of the local human taunts it at most
// once in 15 turns; the window opens on the game thread with the monster's
// text, never on the turn's.
TEST_F(AICreatureTest, CleverMonsterTauntsTheLocalHumanOnTheGameThread)
{
    ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 4);
    m_World->LocalPlayerIndex = 4;
    ASSERT_EQ(Creatures().CreateListener(), 1);
    CFlavorTextManager* manager = CreateFlavorTextManager();
    CFlavorText* taunt = manager->NewFlavorText("Taunt");
    taunt->SetField("Topic", CAICreature::TAUNT_TOPIC);
    taunt->SetField("Text", "Little morsel");
    taunt->Release();
    CScopedRecordingPresentation shown;
    PlaceMonster(100, 5, 5, 3.0f, 2);    // too dull to speak
    PlaceMonster(101, 9, 9, 6.0f, 2);
    PlaceUnit(4, 102, 5, 6);
    CUnit* wanderer = PlaceUnit(4, 103, 9, 11);   // two tiles from the clever one
    struct SCase { int32_t turn; int32_t wandererY; int32_t taunted; int32_t lastTaunt; };
    const SCase cases[] = {
        {20, 11, 0, 0},    // nobody within a tile of the clever monster
        {20, 10, 1, 20},
        {34, 10, 0, 20},   // 14 turns later
        {35, 10, 1, 35},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.turn);
        m_World->TurnNumber = c.turn;
        wanderer->SetPosition(950.0f, float(c.wandererY) * 100.0f + 50.0f, 0.0f);
        EXPECT_EQ(Creatures().TauntLocalPlayer(), c.taunted);
        EXPECT_EQ(Creatures().GetLastTauntTurn(), c.lastTaunt);
    }
    EXPECT_TRUE(shown.m_Presentation.m_Calls.empty()) << "nothing opens on the turn's thread";
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(shown.m_Presentation.Count("ShowPlayerMessageWindow 3|Little morsel|101"), 2u);
    EXPECT_EQ(CountNotes(Creatures().TakeDecisionNotes(), "Taunts "), 2);
    DestroyFlavorTextManager();
}

// The monsters draw from the player's own stream, never reseeded: the same
// seed gives the same orders, another seed others.
TEST_F(AICreatureTest, MonsterOrdersFollowTheSeedOfTheStream)
{
    CUnit* monster = PlaceMonster(100, 5, 5, 6.0f, 0);
    PlaceListenedUnit(0, 101, 6, 5);
    const auto ordersFrom = [&](uint32_t seed) {
        platform::CrtSrand(seed);
        std::vector<int32_t> orders;
        for (int32_t call = 0; call < 3000; ++call) {
            orders.push_back(Creatures().OrderMonster(monster));
        }
        orders.push_back(platform::CrtRand());
        return orders;
    };
    const std::vector<int32_t> first = ordersFrom(21);
    EXPECT_EQ(ordersFrom(21), first);
    EXPECT_NE(ordersFrom(22), first);
}
