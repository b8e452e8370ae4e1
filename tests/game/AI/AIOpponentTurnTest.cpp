/*
 * Runs a CAIOpponent through whole turns and through single parts of a turn, and compares the
 * results with tables of cases. The fixture reads a small set of definitions before each test and
 * afterwards clears the game context and any world the test made. A subclass swaps the turn's
 * steps for ones that write their names into a string, so the order of a turn can be compared as
 * text. The record tests work on archives held in memory, where bytes can be cut or changed. The
 * wait for moving units is tested on one thread and with a second thread held in it.
 */
#include "game/AI/AIOpponent.h"

#include "game/AI/AIGamePhase.h"
#include "game/AI/AIMilitaryPolicy.h"
#include "game/AI/AIPersonality.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/World.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Notes the steps the opponent's turn calls, for their order only.
class CStepRecordingOpponent : public CAIOpponent
{
public:
    // None of these overrides calls its base, so a step leaves nothing behind but its name. The
    // semicolon ends each name, which lets a test cut the text at a given step.
    void OnFirstTurn() override { m_Steps += "first;"; }
    void GrantDifficultyStartBonuses() override { m_Steps += "bonuses;"; }
    void ManageCities() override { m_Steps += "cities;"; }
    void BuildResourceImprovements() override { m_Steps += "resources;"; }
    void RunDiplomacy() override { m_Steps += "diplomacy;"; }
    void OrderUnits() override { m_Steps += "orders;"; }
    // Grows over all turns of one opponent; a test that looks at a second turn by itself must
    // clear it first.
    std::string m_Steps;
};

// A campaign game whose scenario allows the computer players to build or not.
class COpponentCampaignContext : public CTestGameContext
{
public:
    explicit COpponentCampaignContext(bool allowBuilding)
    {
        m_GameType = GAME_CAMPAIGN;
        // The campaign is a member, so its memory ends with this context and not with its last
        // reference. The reference taken here is kept throughout, so paired AddRef and Release
        // calls elsewhere do not bring the count to zero.
        m_Campaign.SetKeepAlive(0);
        m_Campaign.AddRef();
        // SetField returns 1 when it takes the element. Without this check a misspelt name would
        // leave the setting at its default, and the two kinds of campaign would no longer differ.
        EXPECT_EQ(m_Campaign.SetField("AllowAIBuildingAndTraining", allowBuilding ? "1" : "0"), 1);
    }
    // In a const method the member is const too, while the interface asks for a pointer that can
    // be written through. The cast is valid because the tests create their contexts as non-const
    // objects.
    CCampaignDef* GetCampaign() const override { return const_cast<CCampaignDef*>(&m_Campaign); }
    CCampaignDef m_Campaign;
};

// The phases stand neither in turn order here nor by name (Early, Late, Middle), so taking the
// first one that has not ended would go wrong. On turn 120 both Late (9999) and Middle (150) are
// still open, and Middle must win because it ends sooner.
const char* const OPPONENT_TURN_XML = R"(<AI>
<AIPersonality InternalName="AI_General">
  <AIGamePhase InternalName="Phase_Middle"><AIGamePhaseTurnEnd>150</AIGamePhaseTurnEnd></AIGamePhase>
  <AIGamePhase InternalName="Phase_Early"><AIGamePhaseTurnEnd>50</AIGamePhaseTurnEnd></AIGamePhase>
  <AIGamePhase InternalName="Phase_Late"><AIGamePhaseTurnEnd>9999</AIGamePhaseTurnEnd></AIGamePhase>
  <AIMilitaryPolicy><AICondition><MilitaryStrength>Weak</MilitaryStrength></AICondition></AIMilitaryPolicy>
</AIPersonality>
<AIDifficultyLevel InternalName="AIDiffLvl_Easy"><AIIntelligenceFactor>3.2</AIIntelligenceFactor>
</AIDifficultyLevel>
<ResourceTypes><ResourceType InternalName="Gold"><Type>Gold</Type><Stored>true</Stored></ResourceType>
</ResourceTypes>
<UnitType InternalName="Unit_Spear"><GroupingType>Single</GroupingType></UnitType>
<UnitType InternalName="Unit_Bow"><GroupingType>Single</GroupingType></UnitType>
</AI>)";

class AIOpponentTurn : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml(OPPONENT_TURN_XML);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on half-loaded
        // definitions. TearDown still runs.
        ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    }
    void TearDown() override
    {
        // The contexts a test installs are locals of its body and are already destroyed here, so
        // the global pointer has to go before the teardown below can reach through it.
        SetGameContext(nullptr);
        // Only some tests create a world, so there may be none to destroy.
        if (GetWorld() != nullptr) {
            DestroyWorldObject();
        }
        CDefinitionsTest::TearDown();
    }

    // Gives the caller a new, initialized opponent. Table tests call it once per case so that
    // flags, steps and gold do not carry over from the case before.
    static std::unique_ptr<CStepRecordingOpponent> MakeOpponent()
    {
        auto opponent = std::make_unique<CStepRecordingOpponent>();
        opponent->Initialize();
        return opponent;
    }
};
} // namespace

// Plays two turns per case. The first adds the two opening steps, the second must leave them out.
// A campaign drops diplomacy, and one that forbids building also drops cities, resources and
// orders, so its later turns have no steps at all and must still end.
TEST_F(AIOpponentTurn, StepsRunInTheirOrderAndTheFirstTurnOnce)
{
    // Both contexts are declared ahead of the table because its rows keep pointers to them.
    COpponentCampaignContext building(true);
    COpponentCampaignContext forbidden(false);
    struct SCase { const char* name; IGameContext* context; const char* firstTurn; const char* laterTurn; };
    const SCase cases[] = {
        {"standard game", nullptr, "first;bonuses;cities;resources;diplomacy;orders;",
         "cities;resources;diplomacy;orders;"},
        {"campaign that lets the computer build", &building, "first;bonuses;cities;resources;orders;",
         "cities;resources;orders;"},
        {"campaign that does not", &forbidden, "first;bonuses;", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetGameContext(c.context);
        auto opponent = MakeOpponent();
        EXPECT_EQ(opponent->TakeTurn(), 0);
        EXPECT_EQ(opponent->m_Steps, c.firstTurn);
        EXPECT_EQ(opponent->IsFirstTurnDone(), 1);
        EXPECT_EQ(opponent->WantsToEndTurn(), 1) << "no unit on its way: the turn ends";
        // Both results of the first turn are wiped here. Otherwise the end-of-turn flag would
        // still read 1 below even if the second turn never set it.
        opponent->m_Steps.clear();
        opponent->SetWantsToEndTurn(0);
        opponent->TakeTurn();
        EXPECT_EQ(opponent->m_Steps, c.laterTurn);
        EXPECT_EQ(opponent->WantsToEndTurn(), 1);
    }
}

// A better purse gives a higher score, and a higher score a lower tax: -5 gives Normal, -1 and 1
// give Low, 5 gives None. High income does not make up for debt: -1 gold with 30 a turn scores -1,
// the same as 50 gold with 5 a turn.
TEST_F(AIOpponentTurn, TaxRateFollowsGoldAndIncome)
{
    struct SCase { float gold; float income; int32_t score; const char* rate; };
    const SCase cases[] = {
        {-10.0f, -3.0f, -5, "TaxRate_Normal"},
        {2500.0f, 25.0f, 5, "TaxRate_None"},
        {300.0f, 10.0f, 1, "TaxRate_Low"},
        {50.0f, 5.0f, -1, "TaxRate_Low"},   // income 5 is neither above nor below 5
        {-1.0f, 30.0f, -1, "TaxRate_Low"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.gold) + " gold, " + std::to_string(c.income) + " a turn");
        EXPECT_EQ(CAIOpponent::ScoreTaxRate(c.gold, c.income), c.score);
        EXPECT_STREQ(CAIOpponent::TaxRateForScore(CAIOpponent::ScoreTaxRate(c.gold, c.income)), c.rate);
    }
}

// With real divisors the second row gives 50/25 = 2, 50/200 = 0.25, 3/2 = 1.5 and 1/2 = 0.5. A
// zero divisor gives 100 for the enemy ratio and 1 for the others, whatever the numerator: two
// founders without a city still give 1. The last row keeps a true ratio of 0 apart from these
// fallbacks.
TEST_F(AIOpponentTurn, EconomyRatiosFallBackWhenTheirDivisorIsZero)
{
    struct SCase { const char* name; uint32_t own, enemies, total; int32_t founders, scouts; uint32_t cities;
                   float versusEnemies, share, settlers, scouting; };
    const SCase cases[] = {
        {"no enemy, no power, no city", 50, 0, 0, 2, 1, 0, 100.0f, 1.0f, 1.0f, 1.0f},
        {"at war with two cities", 50, 25, 200, 3, 1, 2, 2.0f, 0.25f, 1.5f, 0.5f},
        {"no military of its own", 0, 40, 40, 0, 0, 1, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CAIOpponent::SEconomyStatus status =
            CAIOpponent::ComputeEconomyStatus(c.own, c.enemies, c.total, c.founders, c.scouts, c.cities);
        EXPECT_FLOAT_EQ(status.militaryVersusEnemies, c.versusEnemies);
        EXPECT_FLOAT_EQ(status.militaryShare, c.share);
        EXPECT_FLOAT_EQ(status.settlersPerCity, c.settlers);
        EXPECT_FLOAT_EQ(status.scoutsPerCity, c.scouting);
    }
}

// The status update helps a purse deep in debt and starts the turn's talk
// afresh.
TEST_F(AIOpponentTurn, StatusUpdateHelpsTheGoldAndClearsTheTalk)
{
    auto opponent = MakeOpponent();
    opponent->SetUnitRoleCount(CAIOpponent::ROLE_FOUNDER, 4);
    // Brings the purse to exactly -600 whatever it held: from 100 gold this adds -700.
    opponent->AddGold(-600.0f - opponent->GetGold());
    opponent->SetTalkTopic(12, "new techs");
    opponent->SetTalkTopic(19, "Highmoor");
    // A current topic is chosen as well, because the update has to reset the choice to 0 and not
    // only clear the topics.
    opponent->SetCurrentTalkTopic(19);
    opponent->UpdateEconomyStatus();
    // The help is 400 gold, from -600 to -200. It does not lift the purse to zero.
    EXPECT_FLOAT_EQ(opponent->GetGold(), -200.0f);
    EXPECT_EQ(opponent->IsTalkTopicSet(12), 0);
    EXPECT_EQ(opponent->IsTalkTopicSet(19), 0);
    EXPECT_EQ(opponent->GetCurrentTalkTopic(), 0);
    // The four founders set above would show as 4 if the missing city were counted as one; the
    // fallback gives 1.
    EXPECT_FLOAT_EQ(opponent->GetEconomyStatus().settlersPerCity, 1.0f) << "no city";
    EXPECT_FLOAT_EQ(opponent->GetEconomyStatus().militaryVersusEnemies, 100.0f);
    opponent->UpdateEconomyStatus();
    EXPECT_FLOAT_EQ(opponent->GetGold(), -200.0f) << "above -500 nothing is added";
}

TEST_F(AIOpponentTurn, TurnCachesThePhaseOfItsTurnAndThePolicy)
{
    struct SCase { int32_t turn; const char* phase; };
    const SCase cases[] = {{10, "Phase_Early"}, {120, "Phase_Middle"}, {200, "Phase_Late"}};
    // One opponent serves all turns, so each call must replace the phase cached by the call
    // before.
    auto opponent = MakeOpponent();
    EXPECT_EQ(opponent->GetGamePhase(), nullptr);
    EXPECT_EQ(opponent->GetMilitaryPolicy(), nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.turn);
        opponent->CacheTurnPolicies(c.turn);
        ASSERT_NE(opponent->GetGamePhase(), nullptr);
        EXPECT_STREQ(opponent->GetGamePhase()->GetInternalName(), c.phase);
        // Compares pointers: the cached policy has to be the personality's own object, not an
        // equal one.
        EXPECT_EQ(opponent->GetMilitaryPolicy(), opponent->GetPersonality()->GetMilitaryPolicy());
    }
    // The difficulty level in the XML gives 3.2, and the level reads as ten times that, a whole
    // number.
    EXPECT_EQ(opponent->GetIntelligenceLevel(), 32);
}

TEST_F(AIOpponentTurn, RecordRoundTripsAndACutRecordFailsWhole)
{
    auto source = MakeOpponent();
    for (const char* name : {"Unit_Spear", "Unit_Bow"}) {
        CUnitType* type = FindUnitTypeByName(name);
        ASSERT_NE(type, nullptr);
        source->AddRecordUnitType(type);
        source->AddRecordUnitType(type);   // once each
        // The lookup hands out a reference that this test has to give back. The source's list must
        // stay usable after that, since it is saved below.
        type->Release();
    }
    // Sets the first-turn flag, so the loaded record has something other than a new opponent's 0
    // to show.
    source->TakeTurn();
    const int32_t version = CAIOpponent::VERSION_OPPONENT_RECORD;
    const std::vector<uint8_t> bytes = SaveToBytes(*source, version);

    auto loaded = MakeOpponent();
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    // Two entries from four additions: repeats are dropped, and the index below shows that the
    // order of adding survives the load.
    ASSERT_EQ(loaded->GetRecordUnitTypes().size(), 2u);
    EXPECT_STREQ(loaded->GetRecordUnitTypes()[1]->GetInternalName(), "Unit_Bow");
    EXPECT_EQ(loaded->IsFirstTurnDone(), 1);
    // Save, load, save: the same bytes.
    const std::vector<uint8_t> again = SaveToBytes(*loaded, version);
    auto reloaded = MakeOpponent();
    ASSERT_EQ(LoadFromBytes(*reloaded, again), 1);
    EXPECT_EQ(SaveToBytes(*reloaded, version), again);

    // Cut inside the second name: nothing of the record is taken.
    const size_t cut = 8 + 4 + 4 + std::string("Unit_Spear").size() + 4 + 3;
    // The cut is at 8 + 4 + 4 + 10 + 4 + 3 = 33 bytes: eight bytes ahead of the count, the count,
    // the first name with its length, the second length and three letters of the second name. The
    // first name is therefore complete, yet it must not be kept.
    auto refused = MakeOpponent();
    CTestLog log;
    EXPECT_EQ(LoadFromBytes(*refused, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut))), 0);
    EXPECT_EQ(log.Count("ERROR: CAIOpponent::Load: the opponent's record is cut short"), 1u);
    EXPECT_TRUE(refused->GetRecordUnitTypes().empty());
    EXPECT_EQ(refused->IsFirstTurnDone(), 0);

    // A hostile count larger than the bytes left is refused before any
    // allocation.
    std::vector<uint8_t> hostile = bytes;
    // The count lies at offsets 8 to 11. With the low byte first these four bytes read as
    // 0x0FFFFFFF, or 268435455 names, a positive number that a check for negative counts alone
    // would let through.
    hostile[8] = 0xFF;
    hostile[9] = 0xFF;
    hostile[10] = 0xFF;
    hostile[11] = 0x0F;
    EXPECT_EQ(LoadFromBytes(*refused, hostile), 0);
}

// Archives older than the flag: the turn the game was saved on decides, so a
// loaded game never grants the start bonuses twice.
TEST_F(AIOpponentTurn, FirstTurnFlagAfterALoad)
{
    CreateWorldObject();
    // Each row sets the saved turn against the flag, so the two rules give different answers. A
    // current record that is done is loaded on turn 1, and one that is not done on turn 7; the
    // older rows are the other way round and must follow the turn.
    struct SCase { const char* name; int32_t version; int32_t savedTurn; bool sourceDone; const char* steps; };
    const SCase cases[] = {
        {"current record, first turn done", CAIOpponent::VERSION_OPPONENT_RECORD, 1, true, ""},
        {"current record, not yet", CAIOpponent::VERSION_OPPONENT_RECORD, 7, false, "first;bonuses;"},
        {"older record past turn 1", CAIOpponent::VERSION_OPPONENT_RECORD - 1, 7, false, ""},
        {"older record on turn 1", CAIOpponent::VERSION_OPPONENT_RECORD - 1, 1, true, "first;bonuses;"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = MakeOpponent();
        if (c.sourceDone) {
            source->TakeTurn();
        }
        const std::vector<uint8_t> bytes = SaveToBytes(*source, c.version);
        auto loaded = MakeOpponent();
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
        // The turn has to be in place before OnGameLoaded, which settles the flag for older
        // records.
        GetWorld()->TurnNumber = c.savedTurn;
        loaded->OnGameLoaded();
        SetGameContext(nullptr);
        loaded->TakeTurn();
        const std::string steps = loaded->m_Steps;
        // Keeps just the steps ahead of "cities;", which a turn of a standard game always reaches.
        // "first;bonuses;cities;..." becomes "first;bonuses;", and a turn that starts with the
        // cities becomes an empty string.
        EXPECT_EQ(steps.substr(0, steps.find("cities;")), c.steps);
    }
}

// Inline, the game thread checks once a frame; units that never stop end
// the wait after the last frame with the error and the orders cleared.
TEST_F(AIOpponentTurn, EndOfTurnWaitChecksOnceAFrame)
{
    CreateWorldObject();
    // Selects the waiting that returns to the caller and is continued by one check a frame;
    // without it the call below could not be followed by a loop on this same thread.
    GetWorld()->SetInlineTurnProcessing(true);
    struct SCase { const char* name; int32_t stopAtFrame; int32_t frames; int32_t wantsToEnd; size_t errors; };
    const SCase cases[] = {
        {"units stop on the third frame", 3, 3, 1, 0},
        {"units never stop", -1, CAIOpponent::END_TURN_WAIT_FRAMES, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto opponent = MakeOpponent();
        opponent->SetUnitsMoving(1);
        CTestLog log;
        opponent->MoveAllUnitsAndEndTurn();
        // The call only starts the wait. The turn may not end before a check has found the units
        // standing.
        EXPECT_EQ(opponent->WantsToEndTurn(), 0);
        int32_t frames = 0;
        for (int32_t held = 1; held != 0;) {
            ++frames;
            // Frames count from 1, so a stop frame of -1 never matches. The units stop before the
            // check of the same frame, which is why stopping on frame 3 ends the wait after
            // exactly 3 checks.
            if (frames == c.stopAtFrame) {
                opponent->SetUnitsMoving(0);
            }
            held = opponent->CheckEndOfTurnMoves();
            // Keeps a wait that never lets go from looping forever; the limit itself is allowed
            // because the last frame's check must end the wait.
            ASSERT_LE(frames, CAIOpponent::END_TURN_WAIT_FRAMES);
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(opponent->WantsToEndTurn(), c.wantsToEnd);
        EXPECT_EQ(log.Count("AI-ERROR: AI Player was not able to move all of its units."), c.errors);
        // Holds in both cases: when the frames run out, the wait clears the moving flag itself.
        EXPECT_EQ(opponent->AreUnitsMoving(), 0);
        EXPECT_EQ(opponent->CheckEndOfTurnMoves(), 0) << "the wait is over";
    }
}

// What the opponent's own part of a record holds by the archive's version:
// versions 122 to 154 carry a legacy value first, read past; the names and
// the flag come from the record's version on.
TEST_F(AIOpponentTurn, OwnRecordPartByVersion)
{
    struct SCase { int32_t version; bool legacy; bool current; size_t readBytes; int32_t firstTurnDone; };
    const SCase cases[] = {
        {121, false, false, 0, -1},
        {122, true, false, 4, -1},
        {154, true, false, 4, -1},
        {155, false, false, 0, -1},
        {CAIOpponent::VERSION_OPPONENT_RECORD - 1, false, false, 0, -1},
        {CAIOpponent::VERSION_OPPONENT_RECORD, false, true, 4 + 4 + 9 + 4, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CSaveArchive archive("opponent record", c.version, TEST_ARCHIVE_BUILD, 1);
        // The bytes are written by hand and not with the opponent's own save, so a change made to
        // both save and load still fails here.
        if (c.legacy) {
            archive.WriteInt32(77);
        }
        if (c.current) {
            archive.WriteInt32(1);
            archive.WriteString("Unit_Gone");
            archive.WriteInt32(1);
        }
        archive.WriteInt32(0x5EED);   // what follows: the computer player's record
        const uint8_t* data = nullptr;
        size_t length = 0;
        ASSERT_EQ(archive.GetBuffer(&data, &length), 1);
        CSaveArchive reader("opponent record", c.version, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(reader.OpenFromMemory(data, length, 0, 1), 1);
        // Taken after opening, so whatever the archive itself reads first is not counted.
        const size_t start = reader.GetPosition();
        CAIOpponent::SOpponentRecord record;
        ASSERT_EQ(CAIOpponent::ReadOpponentRecord(&reader, record), 1);
        EXPECT_EQ(reader.GetPosition() - start, c.readBytes);
        EXPECT_EQ(record.firstTurnDone, c.firstTurnDone);
        // No unit type of this name is defined, and reading still succeeds: this stage collects
        // names and does not look them up.
        EXPECT_EQ(record.unitTypeNames.size(), c.current ? 1u : 0u);
        // The marker comes out whole only if the reader stopped exactly at the end of its own
        // part. One value too many or too few would shift the computer player's record behind it.
        EXPECT_EQ(reader.ReadInt32(), 0x5EED);
    }
}

// On a turn thread the wait sleeps until a frame's check finds the units
// stopped, however many frames that takes; it is not counted down.
TEST_F(AIOpponentTurn, TurnThreadWaitsForTheFramesSignal)
{
    auto opponent = MakeOpponent();
    opponent->SetUnitsMoving(1);
    // Written by the turn thread and read by this one, so a plain bool would be a data race.
    std::atomic<bool> done{false};
    // The thread uses the opponent and the flag by reference, so it must be joined before they go
    // out of scope. Between here and the join the checks are EXPECT and not ASSERT: an early
    // return would destroy a running std::thread, which terminates the program.
    std::thread turn([&] {
        opponent->WaitForUnitMoves(true);
        done = true;
    });
    // The frames run on; the wait goes on past the inline frame count.
    int32_t frames = 0;
    // A check returns 0 as long as no wait is armed, so the first 1 shows that the other thread
    // has reached its wait. The cap keeps this loop from spinning forever.
    while (opponent->CheckEndOfTurnMoves() == 0 && frames < 100000) {
        ++frames;   // not armed yet
        std::this_thread::yield();
    }
    for (int32_t frame = 0; frame < CAIOpponent::END_TURN_WAIT_FRAMES + 10; ++frame) {
        EXPECT_EQ(opponent->CheckEndOfTurnMoves(), 1);
    }
    EXPECT_FALSE(done.load());
    // The flag alone does not wake the sleeper. The check that follows sees it, returns 0 and lets
    // the turn thread go on; without that check the join would block.
    opponent->SetUnitsMoving(0);
    EXPECT_EQ(opponent->CheckEndOfTurnMoves(), 0);
    turn.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(opponent->WantsToEndTurn(), 1);
}
