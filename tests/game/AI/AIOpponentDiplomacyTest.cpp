#include "engine/Core/Event.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Events/PlayerListener.h"
#include "game/Shell/RecordingPresentation.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/AI/AITestWorld.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Draws answered by their bound: a listed bound gives its value, any other
// bound - 1 (every "1 in n" chance fails, no "= 1" test passes but roll(2)).
// The bounds asked are kept in order.
struct SScriptedRoll
{
    std::map<int32_t, int32_t> answers;
    std::vector<int32_t> asked;

    CAIOpponent::RollFunction Function()
    {
        return [this](int32_t bound) {
            asked.push_back(bound);
            const auto found = answers.find(bound);
            return found != answers.end() ? found->second : bound - 1;
        };
    }
};

// Another computer player P (1) that pays this one to fight its most hated
// player Q (4): turn 150, P not local, neutral, P's power half this one's.
CAIOpponent::STalkInputs HireInputs()
{
    CAIOpponent::STalkInputs in;
    in.turn = 150;
    in.self = 0;
    in.player = 1;
    in.localIndex = 7;
    in.relation = 6;
    in.ownPower = 2000;
    in.otherPower = 1000;
    in.ratioKnown = true;
    in.ratio = 2.0f;
    in.hated = 3;
    in.relationHated = 4;
    in.playerHated = 4;
    in.relationPlayerHated = 4;
    return in;
}

class AIOpponentDiplomacy : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        const std::string xml = "<Defs><ResourceTypes><ResourceType InternalName='Gold'><Type>Gold</Type>"
                                "<Stored>true</Stored></ResourceType></ResourceTypes></Defs>";
        ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "gold.xml", nullptr, nullptr, 0), S_OK);
        const std::string treaties = ReadDataFile("Treaties.xml");
        ASSERT_EQ(GenericLoadXMLBuffer(treaties.data(), treaties.size(), "Treaties.xml", nullptr, nullptr, 0), S_OK);
        FinishLoadingAllDefinitions();
        ASSERT_EQ(EndLoadAllTreatyTypes(), 1);
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        for (int32_t index = 0; index < 3; ++index) {
            m_World->GetPlayer(index)->Initialize();
            ASSERT_EQ(m_World->GetPlayer(index)->CreateListener(), 1);
        }
        Self().SetRelationLevel(2, 6);
    }

    void TearDown() override
    {
        m_World->Clear();
        DestroyGameEventCenter();
        UnloadAllTreatyTypes();
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
        SetDataDefFactory(m_PreviousFactory);
        AITestWorld::TearDown();
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;
};
} // namespace

// A "Diplomat" sovereign talks to the local player every 10 turns, a
// "Manipulator" every 12, any other every 15; a player never talked to is
// never kept waiting.
TEST(AIOpponentTalkPace, TurnsBetweenTalksByTrait)
{
    struct SCase { bool diplomat; bool manipulator; int32_t pace; int32_t last; int32_t turn; bool paced; };
    const SCase cases[] = {
        {true, false, 10, 100, 109, true},   {true, false, 10, 100, 110, false},
        {true, true, 10, 100, 110, false},   {false, true, 12, 100, 111, true},
        {false, true, 12, 100, 112, false},  {false, false, 15, 100, 114, true},
        {false, false, 15, 100, 115, false}, {false, false, 15, -1, 3, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.diplomat << c.manipulator << " turn " << c.turn);
        EXPECT_EQ(CAIOpponent::TalkPaceTurns(c.diplomat, c.manipulator), c.pace);
        EXPECT_EQ(CAIOpponent::IsTalkPaced(c.turn, c.last, c.pace), c.paced);
    }
}

// k = 10 / (N + 0.1) truncated: N = 2 gives 4, so (roll(5) x 4) is never 1
// and only the late surrender (roll(40) = 1 after turn 400) is left; N = 5
// gives 1 and the sovereign's surrender fires on roll(5) = 1 after turn 150.
// N = 0 and N of 101 and more never surrender.
TEST(AIOpponentSurrender, FactorAndDrawsBySetting)
{
    struct SFactor { int32_t setting; int32_t k; };
    for (const SFactor f : {SFactor{0, 0}, SFactor{1, 9}, SFactor{2, 4}, SFactor{3, 3}, SFactor{5, 1},
                            SFactor{100, 0}, SFactor{101, 0}, SFactor{-1, 0}}) {
        EXPECT_EQ(CAIOpponent::SurrenderFactor(f.setting), f.k) << "N = " << f.setting;
    }
    struct SCase
    {
        const char* name;
        int32_t setting;
        bool beaten;
        int32_t turn;
        float ratio;
        std::map<int32_t, int32_t> rolls;
        bool surrenders;
    };
    const SCase cases[] = {
        {"N 2: the sovereign's surrender cannot fire", 2, true, 200, 0.1f, {{5, 1}}, false},
        {"N 2: after turn 400, roll(40) = 1", 2, false, 401, 0.1f, {{40, 1}}, true},
        {"N 2: turn 400 is not after 400", 2, false, 400, 0.1f, {{40, 1}}, false},
        {"N 5: roll(5) = 1 with a beaten sovereign", 5, true, 151, 0.1f, {{5, 1}}, true},
        {"N 5: turn 150 is too early", 5, true, 150, 0.1f, {{5, 1}}, false},
        {"N 5: a sovereign still fighting", 5, false, 151, 0.1f, {{5, 1}}, false},
        {"N 5: a ratio of 0.25 is not beaten", 5, true, 151, 0.25f, {{5, 1}}, false},
        {"N 5: late, roll(10) = 1", 5, false, 401, 0.0f, {{10, 1}}, true},
        {"N 0 never", 0, true, 500, 0.0f, {{5, 1}, {0, 1}}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SScriptedRoll roll;
        roll.answers = c.rolls;
        EXPECT_EQ(CAIOpponent::DecideSurrender(CAIOpponent::SurrenderFactor(c.setting), c.beaten, c.turn, c.ratio,
                                               roll.Function()),
                  c.surrenders);
    }
}

// Paid by P to fight Q: ratio x 3000 gold (6000 for a player twice as
// strong as P) and war on Q. The rule's gate (the draws 1/20 and 1/25, or
// P's "Manipulator") ends the talk even when Q cannot be fought; a P without
// power gives no ratio, and the priced rules do not act at all.
TEST(AIOpponentTalkRules, HiredForAWar)
{
    struct SCase
    {
        const char* name;
        void (*change)(CAIOpponent::STalkInputs&);
        std::map<int32_t, int32_t> rolls;
        int32_t rule;
        int32_t gold;
        int32_t warOn;
        const char* conversation;
    };
    const std::map<int32_t, int32_t> hit = {{20, 0}, {25, 0}};
    const SCase cases[] = {
        {"twice as strong: 6000", [](CAIOpponent::STalkInputs&) {}, hit, 11, 6000, 4, ""},
        {"P's manipulator stands for the 1/25", [](CAIOpponent::STalkInputs& in) { in.otherManipulator = true; },
         {{20, 0}}, 11, 6000, 4, ""},
        {"no draw of 1/20: nothing", [](CAIOpponent::STalkInputs&) {}, {{25, 0}}, 0, 0, -1, ""},
        {"Q is this player: ends", [](CAIOpponent::STalkInputs& in) { in.playerHated = 0; }, hit, 11, 0, -1, ""},
        {"friendly towards Q: ends", [](CAIOpponent::STalkInputs& in) { in.relationPlayerHated = 7; }, hit, 11, 0,
         -1, ""},
        {"Q local is told", [](CAIOpponent::STalkInputs& in) { in.localIndex = 4; }, hit, 11, 6000, 4,
         "TALK_WE_HAVE_BEEN_PAID_TO_KILL_YOU"},
        {"a huge ratio is clamped",
         [](CAIOpponent::STalkInputs& in) { in.ratio = float(std::numeric_limits<uint32_t>::max()); }, hit, 11,
         CAIOpponent::MAX_TALK_GOLD, 4, ""},
        {"P without power: no ratio, no hire",
         [](CAIOpponent::STalkInputs& in) {
             in.otherPower = 0;
             in.ratioKnown = false;
             in.ratio = 0.0f;
         },
         hit, 0, 0, -1, ""},
        {"after turn 200, 1/50 and 1/100 with P at war with Q",
         [](CAIOpponent::STalkInputs& in) {
             in.turn = 250;
             in.playerAtWarWithHated = true;
         },
         {{50, 0}, {100, 0}}, 12, 6000, 4, ""},
        {"after turn 200, P not at war with Q: ends",
         [](CAIOpponent::STalkInputs& in) { in.turn = 250; }, {{50, 0}, {100, 0}}, 12, 0, -1, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAIOpponent::STalkInputs in = HireInputs();
        c.change(in);
        SScriptedRoll roll;
        roll.answers = c.rolls;
        const CAIOpponent::STalkDecision decision = CAIOpponent::DecideTalk(in, roll.Function());
        EXPECT_EQ(decision.rule, c.rule);
        EXPECT_EQ(decision.goldGained, c.gold);
        EXPECT_EQ(decision.warOn, c.warOn);
        EXPECT_EQ(decision.conversation, c.conversation);
        if (c.warOn >= 0) {
            EXPECT_EQ(decision.warFor, 1);
        }
    }
}

// The local player asked to attack the hated player for ratio x 100, and
// the friend's war joined for 500 gold from intelligence level 10.
TEST(AIOpponentTalkRules, RequestAttackAndHonourFriends)
{
    CAIOpponent::STalkInputs request = HireInputs();
    request.local = true;
    request.localIndex = 1;
    request.ownGold = 101.0f;
    request.manipulator = true;
    SScriptedRoll roll;
    roll.answers = {{75, 0}};
    CAIOpponent::STalkDecision decision = CAIOpponent::DecideTalk(request, roll.Function());
    EXPECT_EQ(decision.rule, 10);
    EXPECT_EQ(decision.conversation, "Talk_RequestAttackOnPlayer");
    EXPECT_EQ(decision.about, 3);
    EXPECT_EQ(decision.gold, 200);
    EXPECT_EQ(decision.warOn, -1);

    CAIOpponent::STalkInputs friendIn = HireInputs();
    friendIn.turn = 60;
    friendIn.relation = 10;
    friendIn.intelligence = 10;
    friendIn.playerAtWarWithHated = true;
    friendIn.playerHatedPower = 3000;   // 1.5 x own power at most
    roll.answers = {{5, 0}};
    decision = CAIOpponent::DecideTalk(friendIn, roll.Function());
    EXPECT_EQ(decision.rule, 13);
    EXPECT_EQ(decision.warOn, 4);
    EXPECT_EQ(decision.goldGained, 500);
    EXPECT_EQ(decision.conversation, "");
    friendIn.localIndex = 1;
    friendIn.local = true;
    decision = CAIOpponent::DecideTalk(friendIn, roll.Function());
    EXPECT_EQ(decision.conversation, "TALK_WE_WILL_HONOR_ALLIANCE");
    friendIn.intelligence = 9;
    decision = CAIOpponent::DecideTalk(friendIn, roll.Function());
    EXPECT_EQ(decision.rule, 13) << "the gate passed: the talk ends";
    EXPECT_EQ(decision.warOn, -1);
}

// d = roll(10 x power + 10) + 100; a poorer local player is asked
// roll(100) + half its gold + 25; never below 50. A power beyond what
// 10 x power + 10 can hold in 32 bits draws within the largest bound.
TEST(AIOpponentTalkRules, DemandedGold)
{
    struct SCase { uint32_t power; float localGold; std::map<int32_t, int32_t> rolls; int32_t bound; int32_t demand; };
    const SCase cases[] = {
        {100, 5000.0f, {{1010, 500}, {100, 10}}, 1010, 600},
        {100, 300.0f, {{1010, 500}, {100, 10}}, 1010, 185},
        {100, 0.0f, {{1010, 500}, {100, 10}}, 1010, 50},
        {std::numeric_limits<uint32_t>::max(), 1.0e9f, {{100, 0}}, std::numeric_limits<int32_t>::max() - 100, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.power);
        SScriptedRoll roll;
        roll.answers = c.rolls;
        const int32_t demand = CAIOpponent::DemandedGold(c.power, c.localGold, roll.Function());
        ASSERT_FALSE(roll.asked.empty());
        EXPECT_EQ(roll.asked.front(), c.bound);
        if (c.demand > 0) {
            EXPECT_EQ(demand, c.demand);
        } else {
            EXPECT_GE(demand, 50);
        }
    }
}

// The lowest level below neutral, a near capital counting one lower, the
// first of equals; players not taking part are skipped.
TEST(AIOpponentTalkRules, MostHatedPlayer)
{
    struct SCase
    {
        const char* name;
        std::vector<int32_t> levels;
        std::vector<bool> candidates;
        std::vector<bool> near;
        int32_t hated;
    };
    const SCase cases[] = {
        {"lowest below 6", {11, 5, 3, 4}, {false, true, true, true}, {false, false, false, false}, 2},
        {"none below 6", {11, 6, 7, 9}, {false, true, true, true}, {false, false, false, false}, -1},
        {"a near capital counts one lower", {11, 6, 7, 9}, {false, true, true, true}, {false, true, false, false}, 1},
        {"the first of equals", {11, 4, 5, 4}, {false, true, true, true}, {false, false, true, false}, 1},
        {"not a candidate", {11, 2, 5, 6}, {false, false, true, true}, {false, false, false, false}, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CAIOpponent::PickMostHated(c.levels, c.candidates, c.near), c.hated);
    }
}

// Another player's levels are read while the game thread changes them and
// makes new records: the reader takes them at one time under the player's
// lock, so it never walks a list being grown (ASan and tsan presets).
TEST_F(AIOpponentDiplomacy, LevelsReadWhileTheyChange)
{
    CPlayer& other = *m_World->GetPlayer(2);
    std::thread reader([this] {
        for (int32_t i = 0; i < 2000; ++i) {
            const std::vector<int32_t> levels = m_World->GetPlayer(2)->GetRelationLevels(CWorld::MAX_PLAYERS);
            ASSERT_EQ(levels.size(), size_t(CWorld::MAX_PLAYERS));
            ASSERT_EQ(levels[2], 11);
        }
    });
    for (int32_t round = 0; round < 20; ++round) {
        for (int32_t index = 3; index < CWorld::MAX_PLAYERS; ++index) {
            other.SetRelationLevel(index, 1 + (round + index) % 10);
        }
    }
    reader.join();
    EXPECT_EQ(other.GetRelationLevels(CWorld::MAX_PLAYERS)[31], 1 + (19 + 31) % 10);
}

// What a talk decides is carried out through events: nothing opens or
// changes on the turn's thread; delivery opens the conversation, adds the
// gold and declares the war, in that order.
TEST_F(AIOpponentDiplomacy, DecisionsActOnDelivery)
{
    CScopedRecordingPresentation shown;
    CTestLog log;
    m_World->LocalPlayerIndex = 2;
    m_World->TurnNumber = 120;
    CAIOpponent::STalkDecision decision;
    decision.rule = 11;
    decision.conversation = "TALK_WE_HAVE_BEEN_PAID_TO_KILL_YOU";
    decision.listener = 2;
    decision.about = 1;
    decision.notesTalkTurn = true;
    decision.goldGained = 6000;
    decision.warOn = 2;
    decision.warFor = 1;
    decision.why = "hired";
    const float gold = Self().GetGold();
    std::thread turn([this, &decision] { Self().ApplyTalkDecision(decision); });
    turn.join();
    EXPECT_TRUE(shown.m_Presentation.m_Calls.empty());
    EXPECT_EQ(int32_t(Self().GetRelationLevelWith(2)), 6);
    EXPECT_FLOAT_EQ(Self().GetGold(), gold);
    EXPECT_EQ(Self().GetLastTalkTurn(2), 120);

    GetGameEventCenter()->ProcessQueue();
    ASSERT_FALSE(shown.m_Presentation.m_Calls.empty());
    EXPECT_EQ(shown.m_Presentation.m_Calls.front(), "OpenConversationPopup TALK_WE_HAVE_BEEN_PAID_TO_KILL_YOU|0|2");
    EXPECT_EQ(std::count(shown.m_Presentation.m_Calls.begin(), shown.m_Presentation.m_Calls.end(),
                         "OpenConversationPopup Talk_DeclareWar|0|2"),
              1)
        << "the war's own talk opens as the game thread declares it";
    EXPECT_FLOAT_EQ(Self().GetGold(), gold + 6000.0f);
    EXPECT_TRUE(Self().IsAtWarWith(2));
    EXPECT_TRUE(m_World->GetPlayer(2)->IsAtWarWith(0));

    // Gold sent by a peer, or more than a talk can earn, is refused.
    struct SForged { int32_t sender; int32_t amount; };
    for (const SForged f : {SForged{2, 100}, SForged{COrvaneEventData::LOCAL_SENDER, 0},
                            SForged{COrvaneEventData::LOCAL_SENDER, CPlayerListener::MAX_COMPUTER_GOLD_GAIN + 1}}) {
        auto* forged =
            new CEventData_GenericPlayerMsg(0, "AddComputerPlayerGold", "", f.amount, 0.0f, 0.0f, 0.0f, 0.0f);
        forged->SetSenderPlayer(f.sender);
        GetGameEventCenter()->PostTo(Self().GetListenerId(), CEvent(CEventData_GenericPlayerMsg::EVENT_NAME, forged));
        GetGameEventCenter()->ProcessQueue();
        EXPECT_FLOAT_EQ(Self().GetGold(), gold + 6000.0f);
    }
    EXPECT_EQ(log.Count("ERROR: "), 3u);
}

// The talk turns travel with the computer player from the version that
// carries them; a record naming no player fails whole.
TEST(AIFactionTalkTurns, RecordByVersion)
{
    struct SCase { int32_t version; std::vector<int32_t> words; bool ok; size_t turns; size_t bytes; };
    const SCase cases[] = {
        {CAIFaction::VERSION_AI_TALK_TURNS - 1, {}, true, 0, 0},
        {CAIFaction::VERSION_AI_TALK_TURNS, {0}, true, 0, 4},
        {CAIFaction::VERSION_AI_TALK_TURNS, {2, 1, 40, 5, 77}, true, 2, 20},
        {CAIFaction::VERSION_AI_TALK_TURNS, {1, 32, 40}, false, 0, 0},
        {CAIFaction::VERSION_AI_TALK_TURNS, {1000000, 1, 2}, false, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.words.size());
        CTestLog log;
        CSaveArchive archive("talk turns", c.version, TEST_ARCHIVE_BUILD, 1);
        for (int32_t word : c.words) {
            archive.WriteInt32(word);
        }
        archive.WriteInt32(0x5EED);
        const uint8_t* data = nullptr;
        size_t length = 0;
        ASSERT_EQ(archive.GetBuffer(&data, &length), 1);
        CSaveArchive reader("talk turns", c.version, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(reader.OpenFromMemory(data, length, 0, 1), 1);
        const size_t start = reader.GetPosition();
        std::map<int32_t, int32_t> turns;
        EXPECT_EQ(CAIFaction::ReadTalkTurns(&reader, turns), c.ok ? 1 : 0);
        EXPECT_EQ(turns.size(), c.turns);
        if (c.ok) {
            EXPECT_EQ(reader.GetPosition() - start, c.bytes);
            EXPECT_EQ(reader.ReadInt32(), 0x5EED);
        } else {
            EXPECT_EQ(log.Count("ERROR: "), 1u);
        }
    }
}

// A treaty offered to another computer player is signed both ways when the
// game thread takes the offer, never on the turn's thread; one that no
// longer stands by then (war declared meanwhile) is dropped.
TEST_F(AIOpponentDiplomacy, TreatyBetweenComputerPlayersSignedOnDelivery)
{
    SmartPtr<CTreatyType> trade;
    trade.Attach(FindTreatyTypeByName("TradeTreaty"));
    ASSERT_TRUE(trade);
    CPlayer& other = *m_World->GetPlayer(2);
    other.SetRelationLevel(0, 6);
    ASSERT_TRUE(Self().IsTreatyAvailableWith(trade.Get(), &other));
    EXPECT_EQ(Self().OfferSpecificTreaty(2, trade.Get(), 0.0f, 0.0f), 1);
    EXPECT_FALSE(Self().HasActiveTreaty(2, "TradeTreaty"));
    GetGameEventCenter()->ProcessQueue();
    EXPECT_TRUE(Self().HasActiveTreaty(2, "TradeTreaty"));
    EXPECT_TRUE(other.HasActiveTreaty(0, "TradeTreaty"));

    SmartPtr<CTreatyType> tech;
    tech.Attach(FindTreatyTypeByName("TechTreaty"));
    ASSERT_TRUE(tech);
    Self().SetRelationLevel(2, 8);
    other.SetRelationLevel(0, 8);
    EXPECT_EQ(Self().OfferSpecificTreaty(2, tech.Get(), 0.0f, 0.0f), 1);
    Self().SetRelationLevel(2, 2);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_FALSE(Self().HasActiveTreaty(2, "TechTreaty"));
}

// Within the pace the talk with the local player does nothing at all, not
// even a draw; once the pace has passed it draws again. Towards another
// computer player there is no pace.
TEST_F(AIOpponentDiplomacy, TalkToTheLocalPlayerKeepsThePace)
{
    m_World->LocalPlayerIndex = 2;
    m_World->TurnNumber = 100;
    Self().NoteTalkTurn(2);
    struct SCase { int32_t turn; bool draws; };
    for (const SCase c : {SCase{105, false}, SCase{114, false}, SCase{115, true}}) {
        SCOPED_TRACE(c.turn);
        m_World->TurnNumber = c.turn;
        platform::CrtSrand(77);
        const int32_t first = platform::CrtRand();
        platform::CrtSrand(77);
        Self().TalkTo(2);
        EXPECT_EQ(platform::CrtRand() == first, !c.draws);
    }
}

// A player met since the last turn's diplomacy is noted once: the step runs
// once a turn and a meeting lands between two of its runs. Players 1 and 2
// were met on turn 2.
TEST_F(AIOpponentDiplomacy, MeetingsAreNotedOnce)
{
    struct SCase { int32_t turn; long meetings; };
    for (const SCase c : {SCase{2, 0}, SCase{3, 2}, SCase{4, 0}}) {
        SCOPED_TRACE(c.turn);
        m_World->TurnNumber = c.turn;
        Self().TakeDecisionNotes();
        Self().RunDiplomacy();
        const std::vector<std::string> notes = Self().TakeDecisionNotes();
        EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                                [](const std::string& note) { return note.rfind("Meets player ", 0) == 0; }),
                  c.meetings);
    }
}

// The pace survives a save from the version that carries the talk turns; an
// older archive starts it anew.
TEST_F(AIOpponentDiplomacy, TalkTurnsTravelWithTheSavedPlayer)
{
    m_World->TurnNumber = 40;
    Self().NoteTalkTurn(2);
    struct SCase { int32_t version; int32_t turn; };
    const SCase cases[] = {{CAIFaction::VERSION_AI_TALK_TURNS, 40}, {CAIFaction::VERSION_AI_TALK_TURNS - 1, -1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> bytes = SaveToBytes(Self(), c.version);
        auto loaded = std::make_unique<CAIOpponent>();
        loaded->Initialize();
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
        EXPECT_EQ(loaded->GetLastTalkTurn(2), c.turn);
        EXPECT_EQ(loaded->GetLastTalkTurn(1), -1);
    }
}
