#include "game/AI/AIOpponent.h"

#include "engine/Core/Event.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/AI/AIPersonality.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Player/PlayerRelationsType.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/AI/AITestWorld.h"
#include "tests/game/Events/HostLoopbackTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A personality of a few weights: the three stronger-military grades with
// thresholds 1, 2 and 4, and what a turn-2 game of factionless players
// collects ("SameAllegience", "EarlyGame", "NotReady").
const char* const RELATIONS_XML = R"(<AIPersonalities><AIPersonality InternalName="AI_Test">
  <AIRelationsWeight InternalName="StrongerMilitaryThanYou"><Weight>-1</Weight><DifferenceMaxValue>1</DifferenceMaxValue></AIRelationsWeight>
  <AIRelationsWeight InternalName="MuchStrongerMilitaryThanYou"><Weight>-2</Weight><DifferenceMaxValue>2</DifferenceMaxValue></AIRelationsWeight>
  <AIRelationsWeight InternalName="VastlyStrongerMilitaryThanYou"><Weight>-3</Weight><DifferenceMaxValue>4</DifferenceMaxValue></AIRelationsWeight>
  <AIRelationsWeight InternalName="SameAllegience"><Weight>2</Weight></AIRelationsWeight>
  <AIRelationsWeight InternalName="EarlyGame"><Weight>1</Weight></AIRelationsWeight>
  <AIRelationsWeight InternalName="NotReady"><Weight>1</Weight></AIRelationsWeight>
</AIPersonality><AIPersonality InternalName="AI_Other"/></AIPersonalities>)";

bool Has(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The three computer opponents of AITestWorld with the personality, their
// listeners on a local event centre.
class AIRelations : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        ASSERT_EQ(GenericLoadXMLBuffer(RELATIONS_XML, std::char_traits<char>::length(RELATIONS_XML), "test.xml",
                                       nullptr, nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        SetGameContext(&m_Context);
        for (int32_t index = 0; index < 3; ++index) {
            CAIOpponent* player = Opponent(index);
            player->SetAIPersonality("AI_Test");
            ASSERT_EQ(player->CreateListener(), 1);
        }
        m_Personality.Attach(FindAIPersonality("AI_Test"));
        ASSERT_TRUE(m_Personality);
    }

    void TearDown() override
    {
        m_Personality = nullptr;
        m_World->Clear();
        SetGameContext(nullptr);
        DestroyGameEventCenter();
        DeleteAIPersonalities();
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
        SetDataDefFactory(m_PreviousFactory);
        AITestWorld::TearDown();
    }

    CAIOpponent* Opponent(int32_t index) { return static_cast<CAIOpponent*>(m_World->GetPlayer(index)); }

    static void RunGameThread() { GetGameEventCenter()->ProcessQueue(); }

    // Player 0's map towards player 2, as names.
    std::vector<std::string> WeightsTowardsTwo()
    {
        std::vector<CAIRelationWeight*> weights;
        Self().GetRelationWeightsFor(weights, 2);
        std::vector<std::string> names;
        for (CAIRelationWeight* weight : weights) {
            names.emplace_back(weight->GetInternalName());
            weight->Release();
        }
        return names;
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;
    SmartPtr<CAIPersonality> m_Personality;
    CTestGameContext m_Context;
};
} // namespace

// The weights chosen by situation: the suffix of "Unstable" is the index
// modulo 4; strength is graded only above a military power of 100, the
// stronger side's grades from turn 201 and by the personality's thresholds
// (a missing threshold is never exceeded); phases and distances.
TEST_F(AIRelations, ChoosesTheWeightsThatApplyToTheSituation)
{
    struct SCase
    {
        const char* name;
        std::function<void(CAIOpponent::SRelationInputs&)> set;
        bool withThresholds;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    const SCase cases[] = {
        {"unstable ruler of player 6", [](auto& in) { in.traits = {"Unstable"}; in.playerIndex = 6; }, true,
         {"Unstable-2"}, {"Unstable-0", "Unstable-1", "Unstable-3"}},
        {"military 90 against 50: no grade", [](auto& in) { in.myMilitary = 90; in.theirMilitary = 50; }, true, {},
         {"StrongerMilitaryThanYou", "WeakerMilitaryThanYou", "VastlyWeakerMilitaryThanYou"}},
        {"military 90 against 400: they are stronger", [](auto& in) { in.myMilitary = 90; in.theirMilitary = 400; },
         true, {"VastlyWeakerMilitaryThanYou"}, {}},
        {"ratio 3 at turn 250", [](auto& in) { in.turn = 250; in.myMilitary = 300; in.theirMilitary = 99; }, true,
         {"MuchStrongerMilitaryThanYou"}, {"StrongerMilitaryThanYou", "VastlyStrongerMilitaryThanYou"}},
        {"ratio 3 at turn 200", [](auto& in) { in.turn = 200; in.myMilitary = 300; in.theirMilitary = 99; }, true, {},
         {"MuchStrongerMilitaryThanYou", "StrongerMilitaryThanYou"}},
        {"ratio 3 without thresholds", [](auto& in) { in.turn = 250; in.myMilitary = 300; in.theirMilitary = 99; },
         false, {}, {"MuchStrongerMilitaryThanYou", "StrongerMilitaryThanYou", "VastlyStrongerMilitaryThanYou"}},
        {"early game, close borders", [](auto& in) { in.turn = 50; in.capitalDistance = 19; }, true,
         {"EarlyGame", "OurBordersAreClose", "SameAllegience"}, {"YouAreFarAway", "MidGame"}},
        {"stronger in mid game, far away",
         [](auto& in) { in.turn = 150; in.intelligence = 6; in.myMilitary = 50; in.capitalDistance = 33;
                        in.myAllegiance = 0; in.theirAllegiance = 1; },
         true, {"MidGame", "YouAreFarAway", "DifferentAllegience_Mid"}, {"EarlyGame", "OurBordersAreClose"}},
        {"they killed our ruler's spouse", [](auto& in) { in.killedOurSpouse = true; }, true,
         {"YouKilledMySpouse"}, {}},
        {"no grudge over a spouse", [](auto&) {}, true, {}, {"YouKilledMySpouse"}},
        {"two cities captured", [](auto& in) { in.theirCitiesCaptured = 2; }, true, {}, {"Conqueror", "Rampage"}},
        {"three cities captured", [](auto& in) { in.theirCitiesCaptured = 3; }, true, {"Conqueror"}, {"Rampage"}},
        {"five cities captured", [](auto& in) { in.theirCitiesCaptured = 5; }, true, {"Rampage"}, {"Conqueror"}},
        {"another hated more", [](auto& in) { in.hateAnotherMore = true; }, true, {"BiggerFish"}, {}},
        {"the most hated themselves", [](auto& in) { in.hateAnotherMore = false; }, true, {}, {"BiggerFish"}},
        {"a diplomat never counts the phase or power",
         [](auto& in) { in.turn = 150; in.intelligence = 6; in.myMilitary = 50; in.myPower = 100;
                        in.traits = {"Diplomat"}; },
         true, {"Diplomat"}, {"MidGame", "Powerful"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAIOpponent::SRelationInputs inputs;
        inputs.intelligence = 10;
        inputs.myPower = 50;
        inputs.theirPower = 50;
        c.set(inputs);
        const std::vector<std::string> names =
            CAIOpponent::ChooseRelationWeights(inputs, c.withThresholds ? m_Personality.Get() : nullptr);
        for (const char* name : c.present) {
            EXPECT_TRUE(Has(names, name)) << name;
        }
        for (const char* name : c.absent) {
            EXPECT_FALSE(Has(names, name)) << name;
        }
    }
}

// The value starts again from 6 and moves by the sum within 3 to 9; team
// (11), ally (10), war (2) and permanent war (1) never move.
TEST(AIRelationValue, ResetsToNeutralThenMovesWithinThreeToNine)
{
    struct SCase
    {
        float current;
        float sum;
        float expected;
    };
    const SCase cases[] = {
        {4.0f, 2.5f, 8.5f},   {6.0f, -10.0f, 3.0f},   {6.0f, 10.0f, 9.0f},  {9.5f, -2.0f, 4.0f},
        {0.0f, -1.0f, 5.0f},  {11.0f, -10.0f, 11.0f}, {10.0f, -2.0f, 10.0f}, {2.0f, 5.0f, 2.0f},
        {1.0f, 10.0f, 1.0f},  {1.5f, 5.0f, 1.5f},
    };
    for (const SCase& c : cases) {
        EXPECT_FLOAT_EQ(CAIOpponent::PredictRelationValue(c.current, c.sum), c.expected)
            << c.current << " moved by " << c.sum;
    }
}

// The intelligence rolls of the war choice pass with 10/15 x 1/5 for e = 10,
// 11/16 for e = 11 and 5/10 x 1/5 x 1/5 for e = 5 (seeded draws).
TEST(AIWarChoice, IntelligenceRollsPassAtTheirRates)
{
    struct SCase
    {
        int32_t e;
        double rate;
    };
    const SCase cases[] = {{10, 10.0 / 15.0 / 5.0}, {11, 11.0 / 16.0}, {5, 0.5 / 25.0}};
    constexpr int32_t TRIALS = 40000;
    for (const SCase& c : cases) {
        platform::CrtSrand(7);
        int32_t passed = 0;
        for (int32_t i = 0; i < TRIALS; ++i) {
            passed += CAIOpponent::PassesWarIntelligenceRolls(c.e) ? 1 : 0;
        }
        EXPECT_NEAR(double(passed) / TRIALS, c.rate, 0.01) << "e = " << c.e;
    }
}

// The bound t of the war draws: m by turn and e, the power ratio squared,
// divided by a negative weight sum; huge ratios stay a usable bound.
TEST(AIWarChoice, RollBoundFollowsPowersTurnAndWeights)
{
    struct SCase
    {
        float mine;
        float theirs;
        int32_t turn;
        int32_t e;
        float u;
        int32_t expected;
    };
    const SCase cases[] = {
        {9, 10, 100, 10, 0, 100},       // (10 / 10)^2 x 100
        {9, 10, 100, 10, -4, 25},       // divided by |u|
        {9, 10, 100, 10, 3, 100},       // a positive sum divides nothing
        {9, 10, 300, 10, 0, 75},        // after turn 200
        {9, 10, 600, 10, 0, 37},        // halved after turn 500
        {9, 10, 100, 11, 0, 75},        // x 0.75 above e = 10
        {9, 10, 100, 3, 0, 300},        // (10 / 3) x m below e = 10
        {0, 1e9f, 100, 10, 0, 2147483646},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CAIOpponent::WarRollBound(c.mine, c.theirs, c.turn, c.e, c.u), c.expected)
            << c.turn << " " << c.e << " " << c.u;
    }
}

// No war without a hostile relation or an army of 300, nor against itself;
// the turn's draw passes above 150 - min(5 g, 100) and never on turn 0
// (the draw modulo the turn is guarded).
TEST_F(AIRelations, ConsidersNoWarWithoutItsPreconditions)
{
    Self().SetRelationLevel(2, 3);
    m_World->TurnNumber = 500;
    platform::CrtSrand(3);
    EXPECT_EQ(Self().ConsiderWar(2), 0) << "military power below 300";
    EXPECT_EQ(Self().ConsiderWar(1), 0) << "at war already";
    EXPECT_EQ(Self().ConsiderWar(0), 0) << "itself";

    struct SCase
    {
        int32_t turn;
        int32_t g;
        bool passes;
    };
    const SCase cases[] = {{0, 30, false}, {-5, 30, false}, {50, 20, false}, {100, 10, false}, {60, 20, true}};
    for (const SCase& c : cases) {
        bool passed = false;
        for (int32_t i = 0; i < 200; ++i) {
            passed = passed || CAIOpponent::PassesWarTurnRoll(c.turn, c.g);
        }
        EXPECT_EQ(passed, c.passes) << "turn " << c.turn << ", g " << c.g;
    }
}

// The update weighs every living player but applies only through the game
// thread: nothing changes until the posted records are delivered, then the
// neutral player is set from its weights (+4: 9) and noted; the enemy at
// war and a team mate keep their levels.
TEST_F(AIRelations, UpdateAppliesWeightsInOrderOnTheGameThread)
{
    Self().SetRelationLevel(2, 5);
    platform::CrtSrand(1);
    for (int32_t attempt = 0; attempt < 10 && GetGameEventCenter()->GetQueuedCount() == 0; ++attempt) {
        Self().UpdateRelations();
    }
    const std::vector<std::string> expected = {"EarlyGame", "NotReady", "SameAllegience"};
    EXPECT_EQ(WeightsTowardsTwo(), expected);
    EXPECT_FLOAT_EQ(Self().SumRelationWeights(2), 4.0f);
    EXPECT_FLOAT_EQ(Self().GetRelationLevelWith(2), 5.0f) << "not before the game thread applies it";
    RunGameThread();
    EXPECT_FLOAT_EQ(Self().GetRelationLevelWith(2), 9.0f);
    EXPECT_FLOAT_EQ(Self().GetRelationLevelWith(1), float(CPlayerRelationsType::LEVEL_WAR));
    bool noted = false;
    for (const std::string& line : Self().TakeDecisionNotes()) {
        noted = noted || (line.find("Relation to") == 0 && line.find("5.0 -> 9.0") != std::string::npos);
    }
    EXPECT_TRUE(noted);

    // A team, or a war declared after the weights were posted, stays.
    for (int32_t level : {CPlayerRelationsType::LEVEL_WAR, CPlayerRelationsType::LEVEL_TEAM}) {
        Self().SetRelationLevel(2, 6);
        Self().SetRelationLevel(2, level);
        Self().ApplyRelationValue(2, -10.0f);
        EXPECT_FLOAT_EQ(Self().GetRelationLevelWith(2), float(level));
    }
}

// The weight map travels by player index and is read back whole.
TEST(AISetRelationsRecord, CarriesTheMapWithItsKeys)
{
    const CEventData_SetAIRelations::RelationMap map = {{1, {"EarlyGame", "NotReady"}}, {4, {}}};
    CEventData_SetAIRelations sent("AI_Test", map);
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(sent.Serialize(&bytes, &length), 1);
    CEventData_SetAIRelations received;
    EXPECT_EQ(received.Deserialize(bytes, length), 1);
    EXPECT_EQ(received.GetPersonality(), "AI_Test");
    EXPECT_EQ(received.GetRelations(), map);
    EXPECT_EQ(received.Deserialize(bytes, length - 1), 0) << "a short record";
    sent.FreeSerialized(bytes);
}

// A client machine takes the host's map for the computer player and sets
// the relations from it; a map that does not resolve through the player's
// personality is refused whole with an "ERROR: " line.
TEST_F(AIRelations, ClientTakesTheHostsMapOnlyWhenItResolves)
{
    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    m_Context.m_Host = false;
    struct SCase
    {
        const char* name;
        const char* personality;
        CEventData_SetAIRelations::RelationMap map;
        bool taken;
    };
    const std::vector<std::string> tooMany(7, "EarlyGame");
    const SCase cases[] = {
        {"a weight the personality lacks", "AI_Test", {{2, {"EarlyGame", "Smart_Greedy"}}}, false},
        {"another personality's map", "AI_Other", {{2, {}}}, false},
        {"towards itself", "AI_Test", {{0, {"EarlyGame"}}}, false},
        {"towards a player the world lacks", "AI_Test", {{9, {"EarlyGame"}}}, false},
        {"more weights than the personality has", "AI_Test", {{2, tooMany}}, false},
        {"the host's map", "AI_Test", {{2, {"EarlyGame", "NotReady"}}}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Self().SetRelationLevel(2, 5);
        CTestLog log;
        CEventData_SetAIRelations record(c.personality, c.map);
        CEvent event(CEventData_SetAIRelations::EVENT_NAME, &record);
        GetGameEventCenter()->DispatchToListener(Self().GetListenerId(), event);
        EXPECT_EQ(event.HasFailed(), !c.taken);
        EXPECT_EQ(log.Count("ERROR: "), c.taken ? 0u : 1u);
        EXPECT_EQ(WeightsTowardsTwo().size(), c.taken ? 2u : 0u);
        EXPECT_FLOAT_EQ(Self().GetRelationLevelWith(2), c.taken ? 8.0f : 5.0f);
    }
}

// On the loopback, a client's forged map for a computer player (unknown
// names, counts beyond the personality or the record, another's map) is
// refused by the host with an "ERROR: " line and changes nothing there.
TEST_F(AIRelations, HostRefusesAForgedMapFromAClient)
{
    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    m_Context.m_Host = true;
    CHostLoopbackTransport loopback(2);
    CGameEventCenter client;
    client.SetMode(GAME_EVENTS_CLIENT, &loopback);
    Self().SetRelationLevel(2, 5);
    const std::vector<std::string> huge(CEventData_SetAIRelations::MAX_VALUES + 1, "EarlyGame");
    const CEventData_SetAIRelations::RelationMap forged[] = {
        {{2, {"NoSuchWeight"}}},
        {{2, huge}},
        {{1, {"EarlyGame"}}, {2, {"EarlyGame"}}},
    };
    for (const auto& map : forged) {
        CTestLog log;
        client.PostTo(Self().GetListenerId(),
                      CEvent(CEventData_SetAIRelations::EVENT_NAME, new CEventData_SetAIRelations("AI_Test", map)));
        RunGameThread();
        RunGameThread();
        EXPECT_EQ(loopback.GetSentCount() > 0, true);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_TRUE(WeightsTowardsTwo().empty());
        EXPECT_FLOAT_EQ(Self().GetRelationLevelWith(2), 5.0f);
    }

    // Nor may a client set the computer player's relation from a sum.
    CTestLog log;
    client.PostTo(Self().GetListenerId(),
                  CEvent(CEventData_GenericPlayerMsg::EVENT_NAME,
                         new CEventData_GenericPlayerMsg(0, CAIOpponent::APPLY_RELATION_WEIGHTS, "", 2, 0.0f, 0.0f,
                                                         0.0f, 3.0f)));
    RunGameThread();
    EXPECT_GE(log.Count("ERROR: "), 1u);
    EXPECT_FLOAT_EQ(Self().GetRelationLevelWith(2), 5.0f);
}

// The war the update decides on is posted: the relation stays until the
// game thread delivers it, then it is war, noted with what the choice
// weighed. A player at war already gets no second declaration.
TEST_F(AIRelations, WarIsDeclaredThroughTheGameThread)
{
    Self().SetRelationLevel(2, 3);
    EXPECT_EQ(Self().PostDeclareWar(2), 1);
    EXPECT_FLOAT_EQ(Self().GetRelationLevelWith(2), 3.0f);
    RunGameThread();
    EXPECT_TRUE(Self().IsAtWarWith(2));
    const std::vector<std::string> notes = Self().TakeDecisionNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].find("Declares war on"), 0u) << notes[0];
    EXPECT_NE(notes[0].find("ConsiderWar"), std::string::npos) << notes[0];
    EXPECT_EQ(Self().PostDeclareWar(1), 0);
}

// The creatures, the wildlands and the wandering champions have no
// relations to weigh.
TEST_F(AIRelations, PlayersOutsideDiplomacyAreNotWeighed)
{
    m_World->WildCreaturesPlayerIndex = 2;
    Self().SetRelationLevel(2, 5);
    platform::CrtSrand(1);
    for (int32_t attempt = 0; attempt < 10; ++attempt) {
        Self().UpdateRelations();
    }
    RunGameThread();
    EXPECT_TRUE(WeightsTowardsTwo().empty());
    EXPECT_FLOAT_EQ(Self().GetRelationLevelWith(2), 5.0f);
}
