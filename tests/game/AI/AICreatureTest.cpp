#include "game/AI/AIChampNPC.h"
#include "game/AI/AICreature.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Triggers/CampaignDef.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/AI/AITestWorld.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The aggression ability, and a fighter type whose power follows the hit
// points it is given (about 0.3 a point).
const char* const MONSTER_DEFINITIONS =
    "<Defs><PlayerAbilityType InternalName='A_MonsterAggression'><UsedAsMultiplier>0</UsedAsMultiplier>"
    "</PlayerAbilityType>"
    "<UnitStatType InternalName='UnitStat_HitPoints'><DisplayName>HP</DisplayName></UnitStatType>"
    "<UnitStatType InternalName='UnitStat_Attack'><DisplayName>Attack</DisplayName>"
    "<IsPhysicalStat>1</IsPhysicalStat><IsAttackStat>1</IsAttackStat></UnitStatType>"
    "<UnitType InternalName='Fighter'><DisplayName>Fighter</DisplayName>"
    "<LevelMilestone InternalName='Level1'><Level>1</Level></LevelMilestone></UnitType></Defs>";

// A campaign game with the hunters' range and the creatures' caution.
class CHunterCampaignContext : public CTestGameContext
{
public:
    CHunterCampaignContext(const char* hunterRange, const char* multiplier)
    {
        m_GameType = GAME_CAMPAIGN;
        m_Campaign.SetKeepAlive(0);
        m_Campaign.AddRef();
        EXPECT_EQ(m_Campaign.SetField("HunterRange", hunterRange), 1);
        EXPECT_EQ(m_Campaign.SetField("CreatureAttackDecisionMultiplier", multiplier), 1);
    }
    CCampaignDef* GetCampaign() const override { return const_cast<CCampaignDef*>(&m_Campaign); }
    CCampaignDef m_Campaign;
};

// A monster of a set intelligence (the stat its type would give), cached as
// its owner's last turn start left it.
class CTestMonster : public CUnit
{
public:
    explicit CTestMonster(float intelligence)
        : CUnit(nullptr, nullptr, nullptr), m_Intelligence(intelligence)
    {
        SetCachedIntelligence(intelligence);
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
        SetGameContext(nullptr);
        m_Fighter = SmartPtr<CUnitType>();
        m_World->Clear();
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        UnloadAllDefinitions();
        SetDataDefFactory(m_PreviousFactory);
        AITestWorld::TearDown();
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;
    SmartPtr<CUnitType> m_Fighter;

    // A fighter of the owner on the tile with the hit points; a unit of the
    // creatures is a hunter at home there.
    CUnit* PlaceFighter(int32_t owner, int32_t id, int32_t x, int32_t y, int32_t hitPoints)
    {
        if (!m_Fighter) {
            m_Fighter.Attach(FindUnitTypeByName("Fighter"));
        }
        CUnit* unit = PlaceMadeUnit(new CUnit(m_Fighter.Get(), nullptr, nullptr), owner, id, x, y);
        unit->SetSectorMapper(m_Mapper);
        unit->SetStoredStat("UnitStat_Attack", 5.0f);
        unit->SetStoredStat("UnitStat_HitPoints", float(hitPoints));
        unit->SetMaxHitPoints(unit->GetHitPointsStat());
        unit->SetHitPoints(unit->GetHitPointsStat());
        EXPECT_EQ(unit->CreateListener(), 1);
        if (owner == 3) {
            unit->SetRoamAreaFields(x, y, 1);
            unit->SetHunter(1);
        }
        return unit;
    }
    // Players 0 and 1 as major factions, whose units and cities hunters go for.
    void MakeMajorFactions()
    {
        for (int32_t player : {0, 1}) {
            CFactionConfig* faction = new CFactionConfig();   // the player's reference alone keeps it
            faction->SetKeepAlive(0);
            faction->AddRef();
            faction->SetFactionKind(CFactionConfig::KIND_STANDARD);
            m_World->GetPlayer(player)->SetFaction(faction, 0);
            faction->Release();
        }
    }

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

// A monster is judged by its intelligence as its owner's turn began: a
// clever monster made since then chases no further than a dull one until its
// owner's next turn start caches the stat.
TEST_F(AICreatureTest, ChaseJudgesTheIntelligenceCachedAtTheTurnStart)
{
    CUnit* prey = PlaceListenedUnit(0, 101, 12, 5);
    CUnit* monster = PlaceMonster(200, 10, 5, 12.0f, 2);
    monster->SetCachedIntelligence(0.0f);
    monster->SetRoamAreaFields(5, 5, 2);
    EXPECT_EQ(Creatures().KeepMonsterInRange(monster, prey, nullptr), 0) << "sent home";

    Creatures().UpdateUnitsForTurn();
    EXPECT_FLOAT_EQ(monster->GetCachedIntelligence(), 12.0f);
    EXPECT_EQ(Creatures().KeepMonsterInRange(monster, prey, nullptr), 1) << "relentless now";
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

// A hunter goes for the nearest unit of a major faction at war within its
// reach whose power over the hunter's (+1) is at most 1.2, or at most 1.2
// over the multiplier in a campaign: the multiplier makes it warier or
// bolder. The hunt sets the goal and both links.
TEST_F(AICreatureTest, HunterTakesTheNearestPreyItDaresWithinReach)
{
    MakeMajorFactions();
    CUnit* hunter = PlaceFighter(3, 100, 2, 2, 1000);
    PlaceFighter(0, 11, 2, 4, 2000);     // 2 tiles, twice as strong
    PlaceFighter(1, 12, 2, 6, 1000);     // 4 tiles, as strong
    PlaceFighter(0, 13, 2, 14, 100);     // 12 tiles, weak
    PlaceFighter(2, 14, 3, 2, 100);      // next to it, of a player without a faction
    CHunterCampaignContext wary("25", "2.0");
    CHunterCampaignContext bold("25", "0.5");
    CTestGameContext plain;
    struct SCase { const char* name; IGameContext* context; int32_t maxDistance; int32_t prey; };
    const SCase cases[] = {
        {"plain game: as strong is enough", &plain, -1, 12},
        {"the strong one alone in reach", &plain, 3, -1},
        {"wary campaign: only the weak one", &wary, -1, 13},
        {"wary campaign: the weak one out of reach", &wary, 11, -1},
        {"bold campaign: twice as strong", &bold, 25, 11},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetGameContext(c.context);
        hunter->SetAIGoal(0);
        hunter->SetAITargetUnitId(-1);
        EXPECT_EQ(Creatures().OrderHunter(hunter, 1, CAICreature::NO_STRENGTH_LIMIT, c.maxDistance, 0),
                  c.prey >= 0 ? 1 : 0);
        EXPECT_EQ(hunter->GetAITargetUnitId(), c.prey);
        EXPECT_EQ(hunter->GetAIGoal(), c.prey >= 0 ? CAICreature::GOAL_HUNT_UNIT : 0);
        if (c.prey >= 0) {
            SmartPtr<CUnit> prey;
            prey.Attach(m_World->GetUnitByID(c.prey));
            EXPECT_EQ(prey->GetAITargetedById(), 100);
        }
    }
    SetGameContext(nullptr);
    const std::vector<std::string> notes = Creatures().TakeDecisionNotes();
    EXPECT_EQ(CountNotes(notes, "Hunts "), 3);
}

// A prey another living hunter still goes for is left to it, and the
// second hunter raids a city at war in reach instead; once the first one
// has died the prey is free. With cityOnly a hunter only ever raids.
TEST_F(AICreatureTest, SecondHunterLeavesTheTakenPreyAndRaidsACity)
{
    MakeMajorFactions();
    CUnit* first = PlaceFighter(3, 100, 2, 2, 1000);
    CUnit* second = PlaceFighter(3, 101, 3, 2, 1000);
    CUnit* prey = PlaceFighter(0, 11, 2, 6, 500);
    EXPECT_EQ(Creatures().OrderHunter(second, 1, CAICreature::NO_STRENGTH_LIMIT, -1, 1), 0) << "no city yet";
    PlaceCity(40, 0, 9, 9);   // undefended
    EXPECT_EQ(Creatures().OrderHunter(first), 1);
    EXPECT_EQ(prey->GetAITargetedById(), 100);

    EXPECT_EQ(Creatures().OrderHunter(second), 1);
    EXPECT_EQ(second->GetAITargetUnitId(), -1);
    EXPECT_EQ(second->GetAITargetCityId(), 40);
    EXPECT_EQ(prey->GetAITargetedById(), 100) << "the first hunter keeps its prey";

    first->Destroy(1, 1);
    EXPECT_EQ(Creatures().OrderHunter(second), 1);
    EXPECT_EQ(second->GetAITargetUnitId(), 11);
    EXPECT_EQ(prey->GetAITargetedById(), 101);

    second->SetAITargetCityId(-1);
    EXPECT_EQ(Creatures().OrderHunter(second, 1, CAICreature::NO_STRENGTH_LIMIT, -1, 1), 1);
    EXPECT_EQ(second->GetAITargetCityId(), 40);
    const std::vector<std::string> notes = Creatures().TakeDecisionNotes();
    EXPECT_EQ(CountNotes(notes, "Raids "), 2);
    EXPECT_EQ(CountNotes(notes, "Hunts "), 2);
}

// The creatures' turn in a campaign orders the hunters alone, within the
// campaign's "HunterRange"; a monster without the flag is left be.
TEST_F(AICreatureTest, CampaignTurnOrdersOnlyHuntersWithinTheHunterRange)
{
    MakeMajorFactions();
    m_World->SetInlineTurnProcessing(true);
    CUnit* hunter = PlaceFighter(3, 100, 2, 2, 1000);
    CUnit* roamer = PlaceFighter(3, 101, 3, 2, 1000);
    roamer->SetHunter(0);
    PlaceFighter(0, 11, 2, 6, 500);   // 4 tiles from the hunter
    for (const char* range : {"3", "4"}) {
        SCOPED_TRACE(range);
        CHunterCampaignContext campaign(range, "1.0");
        SetGameContext(&campaign);
        Creatures().TakeTurn();
        int32_t frames = 0;
        while (Creatures().CheckEndOfTurnMoves() != 0) {
            ASSERT_LT(++frames, CAISkeleton::END_TURN_WAIT_FRAMES);
        }
        const bool inReach = std::string(range) == "4";
        EXPECT_EQ(hunter->GetAITargetUnitId(), inReach ? 11 : -1);
        EXPECT_EQ(roamer->GetAITargetUnitId(), -1);
        EXPECT_EQ(roamer->GetAIGoal(), 0);
        SetGameContext(nullptr);
    }
}

// A saved game keeps which hunter goes for which prey: the creatures'
// record carries the links and gives them back to the loaded units; an
// older record has none, and one cut short fails the load.
TEST_F(AICreatureTest, HuntersLinksTravelWithTheCreaturesRecord)
{
    MakeMajorFactions();
    CUnit* hunter = PlaceFighter(3, 100, 2, 2, 1000);
    CUnit* prey = PlaceFighter(0, 11, 2, 6, 500);
    ASSERT_EQ(Creatures().OrderHunter(hunter), 1);
    struct SCase { int32_t version; int32_t target; int32_t huntedBy; };
    const SCase cases[] = {
        {CAICreature::VERSION_AI_HUNTS, 11, 100},
        {CAICreature::VERSION_AI_HUNTS - 1, -1, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> bytes = SaveToBytes(Creatures(), c.version);
        // The units of a loaded game come without the links.
        hunter->SetAIGoal(0);
        hunter->SetAITargetUnitId(-1);
        prey->SetAITargetedById(-1);
        CAICreature loaded;
        ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
        ASSERT_EQ(loaded.GetPlayerIndex(), 3);
        loaded.OnGameLoaded();
        EXPECT_EQ(hunter->GetAITargetUnitId(), c.target);
        EXPECT_EQ(hunter->GetAIGoal(), c.target >= 0 ? CAICreature::GOAL_HUNT_UNIT : 0);
        EXPECT_EQ(prey->GetAITargetedById(), c.huntedBy);
    }

    ASSERT_EQ(Creatures().OrderHunter(hunter), 1);
    const std::vector<uint8_t> bytes = SaveToBytes(Creatures(), CAICreature::VERSION_AI_HUNTS);
    CTestLog log;
    CAICreature refused;
    EXPECT_EQ(LoadFromBytes(refused, std::vector<uint8_t>(bytes.begin(), bytes.end() - 4)), 0);
    EXPECT_EQ(log.Count("ERROR: CAICreature::Load: the hunters' record is cut short"), 1u);
}
