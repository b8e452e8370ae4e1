/*
 * Drives the world's turn cycle with computer players: the check that posts the end of a turn, the
 * end itself, the start of the next turn and the thread the computer players may run on. Recording
 * players and services count what the world calls, and the tests compare those counts with the
 * world's own flags. Some tests call a single step directly, while others run whole frames until
 * enough turns have started. With inline processing the work is done on the test's thread;
 * otherwise the tests wait with a deadline, so a stuck thread fails a test instead of hanging it.
 */
#include "game/World/World.h"

#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/EventSem.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Thread.h"
#include "game/Battle/PendingBattles.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/TerrainFogDistanceTable.h"
#include "game/World/ITurnFlowServices.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// A computer player that keeps the numbers its turns drew, so a test sees
// which random stream each turn ran on.
class CRecordingComputerPlayer : public CPlayer
{
public:
    bool IsAI() const override { return true; }
    int32_t IsHuman() const override { return 0; }
    int32_t TakeTurn() override
    {
        // Drawn before CPlayer::TakeTurn, so that numbers the turn itself uses cannot come ahead
        // of the recorded one.
        m_Draws.push_back(platform::CrtRand());
        ++m_Turns;
        return CPlayer::TakeTurn();
    }

    // Atomic because the test reads it while a computer-player thread may be raising it.
    std::atomic<int32_t> m_Turns{0};
    std::vector<int> m_Draws;   // written by the player's own turn only
};

// A computer player whose decisions last until the test lets it go (ten
// seconds at most).
class CDecidingComputerPlayer : public CRecordingComputerPlayer
{
public:
    int32_t TakeTurn() override
    {
        // Raised before the wait starts, so a test that sees it set knows the turn is under way
        // and held.
        m_Deciding = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_LetGo.load() && std::chrono::steady_clock::now() < deadline) {
            platform::SleepMs(1);
        }
        m_Deciding = false;
        // The turn is counted and its number drawn after the wait, so m_Turns stays at 0 while the
        // first decision is held.
        return CRecordingComputerPlayer::TakeTurn();
    }

    // The player's turn writes m_Deciding and the test reads it; m_LetGo goes the other way. Both
    // cross threads, hence the atomics.
    std::atomic<bool> m_Deciding{false};
    std::atomic<bool> m_LetGo{false};
};

// Counts the events delivered to it.
class CCountingListener : public CEventListener
{
public:
    // The counter is borrowed: it must stay alive for as long as events can reach the listener.
    explicit CCountingListener(std::atomic<int32_t>* delivered)
        : CEventListener("HoldProbe")
        , m_Delivered(delivered)
    {
    }
    void OnEvent(CEvent&) override { ++*m_Delivered; }

private:
    std::atomic<int32_t>* m_Delivered;
};

// Counts the requests of the turn flow in place of acting on them. The popup count is a plain
// integer, so it has to be raised and read on the same thread, as the turn-limit test does by
// calling CheckEndOfTurn itself.
class CRecordingTurnServices : public ITurnFlowServices
{
public:
    void Autosave() override { ++m_Autosaves; }
    void ShowTurnLimitPopup() override { ++m_TurnLimitPopups; }

    std::atomic<int32_t> m_Autosaves{0};
    int32_t m_TurnLimitPopups = 0;
};

class TurnFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The services go in before the world exists and come out after it is destroyed, so the
        // world has them for its whole life.
        SetTurnFlowServices(&m_Services);
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        ASSERT_NE(GetGameEventCenter(), nullptr);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    }
    void TearDown() override
    {
        DestroyWorldObject();
        SetTurnFlowServices(nullptr);
    }

    CRecordingComputerPlayer* AddComputerPlayer()
    {
        CRecordingComputerPlayer* player = new CRecordingComputerPlayer();
        // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_GE(m_World->AddPlayer(player), 0);
        // The end-of-turn check does not wait for a player that is not created, so without this
        // the player would not count in it.
        player->SetCreated(1);
        return player;
    }

    // A game the end of a turn does not end: the local player (a computer
    // player, as in a developer's run), a rival and the wild creatures, whose
    // end of turn lets the other computer players move.
    struct SGame
    {
        CRecordingComputerPlayer* local;
        CRecordingComputerPlayer* rival;
        CRecordingComputerPlayer* wild;
    };
    SGame AddGamePlayers()
    {
        // Braced initialisers are evaluated from left to right, so the players join the world in
        // the order local, rival, wild.
        SGame game{AddComputerPlayer(), AddComputerPlayer(), AddComputerPlayer()};
        game.local->SetControllerKind(CPlayer::CONTROLLER_AI);
        game.rival->SetControllerKind(CPlayer::CONTROLLER_AI);
        game.wild->SetControllerKind(CPlayer::CONTROLLER_WILD_CREATURES);
        m_World->LocalPlayerIndex = game.local->GetPlayerIndex();
        m_World->WildCreaturesPlayerIndex = game.wild->GetPlayerIndex();
        return game;
    }

    // Both flags the end-of-turn check asks for.
    static void FinishTurn(CPlayer* player)
    {
        player->SetTurnEnded(1);
        player->SetDoneMoving(1);
    }

    // Needed by the tests that go through RunGameFrame; those that call EndTurn directly leave
    // these flags alone.
    void StartGame()
    {
        m_World->IsWorldInitialized = 1;
        m_World->IsGameRunning = 1;
    }

    // Frames until the number of started turns reaches the target, bounded
    // in time because a computer-player thread may do the work.
    bool RunUntilTurnsStarted(uint32_t target, bool threaded)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The target is an absolute count, so callers add the turns they want to the current
        // count. A target already reached returns true without running a frame.
        while (m_World->GetStartedTurnCount() < target) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            m_World->RunGameFrame(0.05f);
            if (threaded) {
                // Gives the computer-player thread time to work between frames. Inline turns are
                // done within the frame and need no pause.
                platform::SleepMs(1);
            }
        }
        return true;
    }

    CRecordingTurnServices m_Services;
    CWorld* m_World = nullptr;
};
}

TEST_F(TurnFlowTest, CheckEndOfTurnPostsOnlyWhenEveryTakingPartPlayerIsDone)
{
    // Each value names one departure from the state in which everyone is done, so a row that does
    // not post shows which condition held it back.
    enum EChange { NONE, ONE_NOT_ENDED, ONE_STILL_MOVING, EVENT_NOT_SET, GAME_OVER, QUICK_BATTLE, PENDING_BATTLE,
                   ALREADY_POSTED, NO_PLAYERS, UNCREATED_PLAYER_NOT_ENDED, DEAD_PLAYER_NOT_ENDED };
    struct SCase { const char* name; EChange change; bool posts; };
    const SCase cases[] = {
        {"all done",                         NONE,                       true},
        {"one player not ended",             ONE_NOT_ENDED,              false},
        {"one player still moving",          ONE_STILL_MOVING,           false},
        {"computer players not done",        EVENT_NOT_SET,              false},
        {"game over",                        GAME_OVER,                  false},
        {"quick battle running",             QUICK_BATTLE,               false},
        {"battle pending",                   PENDING_BATTLE,             false},
        {"end of turn already posted",       ALREADY_POSTED,             false},
        {"no players",                       NO_PLAYERS,                 false},
        {"player not yet created waits not", UNCREATED_PLAYER_NOT_ENDED, true},
        {"dead player waits not",            DEAD_PLAYER_NOT_ENDED,      true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows rely on this for a fresh start: they leave their players, GameEndState and
        // EndTurnPosted behind, and the last two rows could not post with the game over or an end
        // of turn already posted.
        m_World->StartAIThread();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        SmartPtr<CUnit> attacker(new CUnit(nullptr, nullptr, nullptr));
        SmartPtr<CUnit> defender(new CUnit(nullptr, nullptr, nullptr));
        attacker->SetKeepAlive(0);   // freed with the last reference
        defender->SetKeepAlive(0);
        if (c.change != NO_PLAYERS) {
            CPlayer* first = AddComputerPlayer();
            FinishTurn(first);
            CPlayer* second = AddComputerPlayer();
            FinishTurn(second);
            attacker->SetOwner(first->GetPlayerIndex());
            defender->SetOwner(second->GetPlayerIndex());
            // These changes need the second player, so they sit inside the branch that adds
            // players; the switch below changes the world and the units.
            switch (c.change) {
            case ONE_NOT_ENDED: second->SetTurnEnded(0); break;
            case ONE_STILL_MOVING: second->SetDoneMoving(0); break;
            case UNCREATED_PLAYER_NOT_ENDED: second->SetCreated(0); second->SetTurnEnded(0); break;
            case DEAD_PLAYER_NOT_ENDED: second->SetDead(1); second->SetTurnEnded(0); break;
            default: break;
            }
        }
        switch (c.change) {
        // A freshly started thread leaves this event posted, which stands for computer players
        // that are done; resetting it makes them look busy.
        case EVENT_NOT_SET: m_World->AITurnDoneEvent->Reset(); break;
        case GAME_OVER: m_World->GameEndState = CWorld::OUTCOME_CONQUEST; break;
        case QUICK_BATTLE: m_World->QuickBattleRunning = 1; break;
        case PENDING_BATTLE:
            attacker->SetHitPoints(10);
            defender->SetHitPoints(10);
            ASSERT_EQ(CreatePendingBattle(attacker.Get(), defender.Get(), nullptr, -1, -1, nullptr, "", 0, 0), 1);
            break;
        case ALREADY_POSTED: m_World->EndTurnPosted = 1; break;
        default: break;
        }
        // The check is on the growth of the queue, so events already waiting do not matter.
        const size_t queuedBefore = GetGameEventCenter()->GetQueuedCount();

        m_World->CheckEndOfTurn();

        EXPECT_EQ(GetGameEventCenter()->GetQueuedCount() - queuedBefore, c.posts ? 1u : 0u);
        if (c.posts) {
            EXPECT_EQ(m_World->EndTurnPosted.load(), 1);
            // Reset until the computer players have had their turns.
            EXPECT_EQ(m_World->AITurnDoneEvent->IsPosted(), 0);
        }
        // Put back by hand for the next row. The battles are cleared while both units are still
        // referenced, before the smart pointers go at the end of the loop body.
        m_World->QuickBattleRunning = 0;
        ClearPendingBattles();
    }
}

TEST_F(TurnFlowTest, TurnLimitShowsThePopupOnceAndPlayingOnEndsTheTurn)
{
    COrvaneDefs* defs = CreateGlobalDefs();
    ASSERT_NE(defs, nullptr);
    defs->TurnLimit = 5;
    FinishTurn(AddComputerPlayer());
    // The turn is set to the value the world itself works out for the limit, so the test does not
    // assume that this equals 5. The next check makes sure it is above zero.
    m_World->TurnNumber = m_World->GetGamePacingValue();
    ASSERT_GT(m_World->TurnNumber, 0);

    m_World->CheckEndOfTurn();
    // The second call stands for a later frame with the popup still unanswered: it must neither
    // show another nor post the end of turn.
    m_World->CheckEndOfTurn();
    EXPECT_EQ(m_Services.m_TurnLimitPopups, 1);
    EXPECT_EQ(m_World->EndTurnPosted.load(), 0);

    m_World->EndTurnState = 2;   // the player chose to play on
    m_World->CheckEndOfTurn();
    EXPECT_EQ(m_World->EndTurnPosted.load(), 1);
    EXPECT_EQ(m_Services.m_TurnLimitPopups, 1);

    // Drops the reference that CreateGlobalDefs gave the test, then the global one, so the limit
    // does not reach the next test.
    defs->Release();
    ReleaseGlobalDefs();
}

TEST_F(TurnFlowTest, EndTurnRaisesTheTurnAndLogsItsLines)
{
    // Inline, the computer players have moved by the time EndTurn returns, so the counts can be
    // read without waiting.
    m_World->SetInlineTurnProcessing(true);
    const SGame game = AddGamePlayers();
    // Opened before EndTurn, so that the log holds the lines it writes.
    CTestLog log;

    m_World->EndTurn();

    EXPECT_EQ(m_World->TurnNumber, 2);
    // StartTurnForPlayers is what sets this back to 1, and no frame runs here to bring the turn
    // that far.
    EXPECT_EQ(m_World->WorldReady.load(), 0);
    EXPECT_EQ(game.rival->m_Turns.load(), 1);
    EXPECT_EQ(m_Services.m_Autosaves.load(), 1);
    const std::string text = log.Read();
    for (const char* line : {"-------------------------\n", "- Ending Turn 2 -\n", "Current Memory Usage: ",
                             " KB\n", "Cities in World: 0\n", "Units in World: 0\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

TEST_F(TurnFlowTest, StartTurnForPlayersClearsTheTurnFlags)
{
    CRecordingComputerPlayer* first = AddComputerPlayer();
    CRecordingComputerPlayer* dead = AddComputerPlayer();
    FinishTurn(first);
    FinishTurn(dead);
    dead->SetDead(1);
    // Sets the flags as a finished end of turn leaves them, so the checks below show that
    // StartTurnForPlayers itself turned them round.
    m_World->EndTurnPosted = 1;
    m_World->WorldReady = 0;
    const uint32_t started = m_World->GetStartedTurnCount();

    EXPECT_EQ(m_World->StartTurnForPlayers(), 1);

    EXPECT_EQ(first->IsTurnEnded(), 0);
    EXPECT_EQ(dead->IsTurnEnded(), 1) << "a dead player takes no new turn";
    EXPECT_EQ(m_World->EndTurnPosted.load(), 0);
    EXPECT_EQ(m_World->WorldReady.load(), 1);
    EXPECT_EQ(m_World->GetStartedTurnCount(), started + 1);
}

TEST_F(TurnFlowTest, ANewGameBuildsTheTerrainsFogDistancesAfresh)
{
    // Held, so the next table cannot take the old one's place in memory.
    const std::shared_ptr<const STerrainFogDistanceTable> before = GetTerrainFogDistanceTable(5, 5);
    // Within one game the same size gives the same table: shared pointers compare by address, not
    // by content.
    EXPECT_EQ(GetTerrainFogDistanceTable(5, 5), before);
    m_World->StartAIThread();
    m_World->StopAIThread();
    EXPECT_NE(GetTerrainFogDistanceTable(5, 5), before);
}

TEST_F(TurnFlowTest, ComputerPlayerThreadStartsAndStopsWithoutLeftovers)
{
    CTestLog log;
    const size_t threadsBefore = GetRegisteredThreadCount();
    // No stop between the cycles: a start has to end the thread of the cycle before. Even cycles
    // leave that thread idle, odd ones leave it waiting in the middle of a turn.
    for (int cycle = 0; cycle < 50; ++cycle) {
        m_World->StartAIThread();
        ASSERT_NE(m_World->AIThread, nullptr);
        ASSERT_NE(m_World->AITurnDoneEvent, nullptr);
        EXPECT_EQ(m_World->AITurnDoneEvent->IsPosted(), 1);
        if (cycle % 2 == 1) {
            // Woken at the end of a turn that never starts again: once it
            // has posted "Event_StartTurn" the thread waits for WorldReady,
            // and that wait must end on the stop.
            GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
            m_World->WorldReady = 0;
            m_World->StartAITurns();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (GetGameEventCenter()->GetQueuedCount() == 0 && std::chrono::steady_clock::now() < deadline) {
                platform::SleepMs(1);
            }
            // Tells a thread that reached its post from a loop that ran into the deadline.
            ASSERT_EQ(GetGameEventCenter()->GetQueuedCount(), 1u);
        }
    }
    // The last cycle is number 49, an odd one, so this stop too meets a thread that waits for
    // WorldReady.
    m_World->StopAIThread();
    // One fewer than at the start, because the count taken there already included the thread that
    // came with the world.
    EXPECT_EQ(GetRegisteredThreadCount(), threadsBefore - 1);
    EXPECT_EQ(log.Count("did not end"), 0u);
    EXPECT_EQ(log.Count("detached"), 0u);
}

TEST_F(TurnFlowTest, FullTurnsWithTwoComputerPlayersInlineAndThreaded)
{
    // Holds copies of the draws, so the comparison does not depend on the players of an earlier
    // run still being there.
    struct SRun { std::vector<int> firstDraws; std::vector<int> secondDraws; int32_t turn; };
    auto run = [this](bool threaded) {
        m_World->StartAIThread();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        m_World->SetInlineTurnProcessing(!threaded);
        StartGame();
        const SGame game = AddGamePlayers();
        CRecordingComputerPlayer* first = game.local;
        CRecordingComputerPlayer* second = game.rival;
        // Seeded after the set-up, right before the frames, so that numbers drawn while building
        // the game cannot shift the turns' streams.
        platform::CrtSrand(1234);
        EXPECT_TRUE(RunUntilTurnsStarted(m_World->GetStartedTurnCount() + 3, threaded));
        EXPECT_EQ(first->m_Turns.load(), 3);
        EXPECT_EQ(second->m_Turns.load(), 3);
        return SRun{first->m_Draws, second->m_Draws, m_World->TurnNumber};
    };

    const SRun inlineRun = run(false);
    const SRun inlineAgain = run(false);
    const SRun threadedRun = run(true);

    // The game begins at turn 1, and three turns further it stands at 4.
    EXPECT_EQ(inlineRun.turn, 4);
    EXPECT_EQ(threadedRun.turn, 4);
    // The same seed gives the same numbers, and each player's stream is its
    // own whichever thread ran it.
    EXPECT_EQ(inlineRun.firstDraws, inlineAgain.firstDraws);
    EXPECT_EQ(inlineRun.firstDraws, threadedRun.firstDraws);
    EXPECT_EQ(inlineRun.secondDraws, threadedRun.secondDraws);
    // Guards the comparisons above: they would also hold if both players drew from one and the
    // same sequence of equal numbers.
    EXPECT_NE(inlineRun.firstDraws, inlineRun.secondDraws);
}

// While a computer player decides on its thread the game thread's frames
// deliver no event and change nothing; once it is done the turn goes on.
TEST_F(TurnFlowTest, NothingIsDeliveredWhileTheComputerPlayersDecide)
{
    m_World->StartAIThread();
    GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    m_World->SetInlineTurnProcessing(false);
    StartGame();
    CRecordingComputerPlayer* local = AddComputerPlayer();
    // Added by hand, since AddComputerPlayer makes the recording kind, which does not wait.
    auto* deciding = new CDecidingComputerPlayer();
    ASSERT_GE(m_World->AddPlayer(deciding), 0);
    deciding->SetCreated(1);
    CRecordingComputerPlayer* wild = AddComputerPlayer();
    local->SetControllerKind(CPlayer::CONTROLLER_AI);
    deciding->SetControllerKind(CPlayer::CONTROLLER_AI);
    wild->SetControllerKind(CPlayer::CONTROLLER_WILD_CREATURES);
    m_World->LocalPlayerIndex = local->GetPlayerIndex();
    m_World->WildCreaturesPlayerIndex = wild->GetPlayerIndex();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!deciding->m_Deciding.load() && std::chrono::steady_clock::now() < deadline) {
        m_World->RunGameFrame(0.05f);
        platform::SleepMs(1);
    }
    // The loop also ends at its deadline; this makes sure the player really is deciding before the
    // hold is tested.
    ASSERT_TRUE(deciding->m_Deciding.load());
    const uint32_t startedTurns = m_World->GetStartedTurnCount();
    EXPECT_TRUE(m_World->AreDecisionsHeld());
    // Let go of on a thread that holds no share: nothing changes.
    m_World->ReleaseDecisionShare();
    EXPECT_TRUE(m_World->AreDecisionsHeld());
    std::atomic<int32_t> delivered{0};
    // The probe event is posted during the hold, so it must sit in the queue through all 50 frames
    // below.
    const uint32_t probe = GetGameEventCenter()->RegisterListener(new CCountingListener(&delivered));
    GetGameEventCenter()->PostTo(probe, CEvent("Event_HoldProbe", nullptr));
    // No pause between the frames: the player's wait ends by itself after ten seconds, and the
    // hold has to outlast the loop.
    for (int frame = 0; frame < 50; ++frame) {
        m_World->RunGameFrame(0.05f);
    }
    EXPECT_EQ(delivered.load(), 0);
    EXPECT_EQ(m_World->GetStartedTurnCount(), startedTurns);

    deciding->m_LetGo = true;
    EXPECT_TRUE(RunUntilTurnsStarted(startedTurns + 1, true));
    EXPECT_FALSE(m_World->AreDecisionsHeld());
    // Exactly one: the event was kept back during the hold, neither lost nor delivered twice.
    EXPECT_EQ(delivered.load(), 1);
    EXPECT_EQ(deciding->m_Turns.load(), 1);
    // Ends the thread before the test's local counter goes out of scope.
    m_World->StopAIThread();
}

// A spell victory begun with two turns to go ends the game at the end of
// the second turn, before the computer players would move again.
TEST_F(TurnFlowTest, EndTurnCountsTheSpellVictoryDownAndDeclaresIt)
{
    m_World->SetInlineTurnProcessing(true);
    const SGame game = AddGamePlayers();
    ASSERT_EQ(m_World->BeginSpellVictory(game.local->GetPlayerIndex()), 1);
    m_World->StartSpellVictory(game.local->GetPlayerIndex(), 2.0f);
    // BeginSpellVictory answers 0 while another player's victory is running, and the countdown of
    // the first goes on.
    EXPECT_EQ(m_World->BeginSpellVictory(game.rival->GetPlayerIndex()), 0) << "one at a time";

    m_World->EndTurn();
    EXPECT_EQ(m_World->GameEndState.load(), CWorld::OUTCOME_RUNNING);
    // Each end of turn takes one off: 2.0 becomes 1.0 here, and the next end of turn brings it to
    // zero and declares the victory.
    EXPECT_FLOAT_EQ(m_World->SpellVictoryTurns, 1.0f);
    EXPECT_EQ(game.rival->m_Turns.load(), 1);

    m_World->EndTurn();
    EXPECT_EQ(m_World->GameEndState.load(), CWorld::OUTCOME_SPELL);
    EXPECT_EQ(m_World->SpellVictoryRunning, 0);
    // Still 1 from the first end of turn: the victory is declared before the computer players get
    // to move, so the rival has no second turn.
    EXPECT_EQ(game.rival->m_Turns.load(), 1) << "the game is over";
}
