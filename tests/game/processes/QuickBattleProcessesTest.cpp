#include "game/processes/QuickBattleAnimation.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/WaitProcess.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/QuickBattle.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Shell/ShellPresentation.h"
#include "game/processes/QuickBattleAnimateUnitsProcess.h"
#include "game/processes/QuickBattleCleanupProcess.h"
#include "game/processes/QuickBattleMoveCameraProcess.h"
#include "game/processes/QuickBattleMoveUnitsProcess.h"
#include "game/processes/QuickBattleRotateUnitsProcess.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Objects/ArmyTestWorld.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The engine shell with a process list of its own, stepped by the test.
class CStepShell : public CEmptyGameShell
{
public:
    CStepShell()
    {
        m_ProcessManager = new CProcessManager();
        SetBasicGameShell(this);
    }
    ~CStepShell() override { SetBasicGameShell(nullptr); }
};

std::vector<std::string>* g_Events = nullptr;

void RecordEvent(const CProcessManager& /*manager*/, CProcessManager::EEvent event, const CProcess& process)
{
    if (event != CProcessManager::EEvent::Added && event != CProcessManager::EEvent::FollowUpStarted) {
        return;
    }
    g_Events->push_back(process.GetName());
}

// Two players' units in a live headless game, both shown by the map view
// unless a test says otherwise.
class QuickBattleProcessesTest : public CArmyTestWorld
{
protected:
    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_AttackerOwner = m_World->AddPlayer(new CPlayer());
        m_DefenderOwner = m_World->AddPlayer(new CPlayer());
        m_World->LocalPlayerIndex = m_AttackerOwner;
        m_Shell = std::make_unique<CStepShell>();
        ShowWholeMap();
    }
    // Every tile in the map view and seen.
    void ShowWholeMap()
    {
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        ASSERT_NE(mapper, nullptr);
        mapper->SetViewRect(-1000000, 1000000, 1000000, -1000000);
        if (mapper->GetVisibilityGrid() != nullptr) {
            mapper->GetVisibilityGrid()->SetRevealAll(true);
        }
    }
    void TearDown() override
    {
        CProcessManager::SetEventHook(nullptr);
        g_Events = nullptr;
        m_Shell.reset();
        CArmyTestWorld::TearDown();
    }

    UnitRef MakeFighter(int32_t owner, float attack)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        UnitRef unit = MakeUnit(owner, x, y);
        if (unit) {
            unit->SetStoredStat("UnitStat_Attack", attack);
            unit->RefreshStats();
        }
        return unit;
    }

    SmartPtr<CBattleResults> Resolve(CUnit* attacker, CUnit* defender)
    {
        CBattleResults* made = nullptr;
        CBattleResults::Create(&made, attacker, defender);
        SmartPtr<CBattleResults> results;
        results.Attach(made);
        if (results) {
            ResolveQuickBattle(results.Get(), 0);
        }
        return results;
    }

    CProcessManager& Processes() { return *m_Shell->GetProcessManager(); }
    // Frames of 20 ms until the list is empty; the number of frames run.
    int RunUntilEmpty(int limit = 500)
    {
        int frames = 0;
        while (Processes().HasProcesses() && frames < limit) {
            Processes().Update(20);
            ++frames;
        }
        return frames;
    }

    int32_t m_AttackerOwner = -1;
    int32_t m_DefenderOwner = -1;
    std::unique_ptr<CStepShell> m_Shell;
};
} // namespace

// The whole chain in its order, each link starting as its predecessor
// goes; the clean-up applies the results as the instant completion does
// and gives the battle-animation flag back.
TEST_F(QuickBattleProcessesTest, ChainRunsInOrderAndAppliesTheResults)
{
    UnitRef attacker = MakeFighter(m_AttackerOwner, 500.0f);
    UnitRef defender = MakeFighter(m_DefenderOwner, 1.0f);
    ASSERT_TRUE(attacker && defender);
    SmartPtr<CBattleResults> results = Resolve(attacker.Get(), defender.Get());
    ASSERT_TRUE(results);
    ASSERT_EQ(results->GetOutcome(), CBattleResults::OUTCOME_ATTACKER_WON);
    CScopedRecordingPresentation recording;
    std::vector<std::string> events;
    g_Events = &events;
    CProcessManager::SetEventHook(&RecordEvent);
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    ASSERT_NE(mapper, nullptr);
    mapper->ClaimTile(attacker->GetTileX(), attacker->GetTileY(), attacker->GetObjectID());
    mapper->ClaimTile(defender->GetTileX(), defender->GetTileY(), defender->GetObjectID());

    ASSERT_EQ(StartQuickBattleAnimation(attacker.Get(), defender.Get(), results.Get()), 1);
    EXPECT_EQ(attacker->GetCombatTarget(), defender.Get()) << "paired when the chain is built";
    results = SmartPtr<CBattleResults>();   // the chain holds its own
    EXPECT_FALSE(defender->IsDestroyed());
    Processes().Update(20);
    EXPECT_EQ(m_World->QuickBattleRunning.load(), 1);
    RunUntilEmpty();

    EXPECT_EQ(events, (std::vector<std::string>{"CQuickBattleMoveCameraProcess", "CQuickBattleMoveUnitsProcess",
                                                "CQuickBattleRotateUnitsProcess", "CQuickBattleAnimateUnitsProcess",
                                                "CWaitProcess", "CQuickBattleCleanupProcess",
                                                "CBattleEndFireEventProcess"}));
    EXPECT_TRUE(defender->IsDestroyed());
    EXPECT_EQ(m_World->QuickBattleRunning.load(), 0);
    EXPECT_EQ(attacker->GetCombatTarget(), nullptr);
    EXPECT_EQ(attacker->IsInBattle(), 0);
    EXPECT_EQ(mapper->GetTileClaimant(attacker->GetTileX(), attacker->GetTileY()), -1) << "the claims given up";
    EXPECT_EQ(mapper->GetTileClaimant(defender->GetTileX(), defender->GetTileY()), -1);
    EXPECT_EQ(recording.m_Presentation.Count("CentreMainMapView"), 1u);
    EXPECT_EQ(recording.m_Presentation.Count("OpenBattleResolution"), 1u);
}

// Two battles of one turn are acted out one after the other: the second
// camera waits for the first clean-up. A battle of two other players moves
// no camera, opens no resolution window and announces its end at once.
TEST_F(QuickBattleProcessesTest, SecondBattleWaitsAndOthersBattleShowsNothing)
{
    const int32_t third = m_World->AddPlayer(new CPlayer());
    UnitRef localAttacker = MakeFighter(m_AttackerOwner, 500.0f);
    UnitRef localDefender = MakeFighter(m_DefenderOwner, 1.0f);
    UnitRef otherAttacker = MakeFighter(third, 500.0f);
    UnitRef otherDefender = MakeFighter(m_DefenderOwner, 1.0f);
    ASSERT_TRUE(localAttacker && localDefender && otherAttacker && otherDefender);
    SmartPtr<CBattleResults> first = Resolve(localAttacker.Get(), localDefender.Get());
    SmartPtr<CBattleResults> second = Resolve(otherAttacker.Get(), otherDefender.Get());
    ASSERT_TRUE(first && second);
    CScopedRecordingPresentation recording;
    ASSERT_EQ(StartQuickBattleAnimation(localAttacker.Get(), localDefender.Get(), first.Get()), 1);
    ASSERT_EQ(StartQuickBattleAnimation(otherAttacker.Get(), otherDefender.Get(), second.Get()), 1);

    int frames = 0;
    while (!localDefender->IsDestroyed() && frames < 500) {
        EXPECT_FALSE(otherDefender->IsDestroyed()) << "frame " << frames;
        Processes().Update(20);
        ++frames;
    }
    ASSERT_TRUE(localDefender->IsDestroyed());
    EXPECT_FALSE(otherDefender->IsDestroyed()) << "the second battle starts once the first gave the flag back";
    RunUntilEmpty();
    EXPECT_TRUE(otherDefender->IsDestroyed());
    EXPECT_EQ(recording.m_Presentation.Count("CentreMainMapView"), 1u);
    EXPECT_EQ(recording.m_Presentation.Count("OpenBattleResolution"), 1u);
}

// The lunge: none at a zoom fraction of 0.2 or less, a share of the
// distance beyond it; the process ends once the attacker stopped.
TEST_F(QuickBattleProcessesTest, AttackerLungesOnlyWhenZoomedInPastAFifth)
{
    struct SCase
    {
        float zoom;
        bool lunges;
    };
    for (const SCase& test : {SCase{0.0f, false}, SCase{0.2f, false}, SCase{0.7f, true}}) {
        SCOPED_TRACE(test.zoom);
        UnitRef attacker = MakeFighter(m_AttackerOwner, 500.0f);
        UnitRef defender = MakeFighter(m_DefenderOwner, 1.0f);
        ASSERT_TRUE(attacker && defender);
        CScopedRecordingPresentation recording;
        recording.m_Presentation.m_MainMapZoomFraction = test.zoom;
        CGameEventCenter* centre = GetGameEventCenter();
        ASSERT_NE(centre, nullptr);
        DeliverEvents();
        SmartPtr<CQuickBattleMoveUnitsProcess> move(
            new CQuickBattleMoveUnitsProcess(attacker.Get(), defender.Get()));
        move->OnUpdate(20);
        EXPECT_EQ(move->GetState(), 2);
        EXPECT_EQ(attacker->IsInBattle(), 1);
        EXPECT_EQ(defender->IsInBattle(), 1);
        DeliverEvents();
        const SVector3 target = attacker->GetTargetPosition();
        const bool moved = attacker->HasTargetPosition() && (target.x != 0.0f || target.y != 0.0f);
        EXPECT_EQ(moved, test.lunges) << target.x << ", " << target.y;
    }
}

// A unit off screen cuts the move short before anything moves.
TEST_F(QuickBattleProcessesTest, UnitOffScreenEndsTheMoveAtOnce)
{
    UnitRef attacker = MakeFighter(m_AttackerOwner, 500.0f);
    UnitRef defender = MakeFighter(m_DefenderOwner, 1.0f);
    ASSERT_TRUE(attacker && defender);
    GetWorldSectorMapper()->SetViewRect(0, 0, 0, 0);
    GetWorldSectorMapper()->SetViewMargin(0);
    SmartPtr<CQuickBattleMoveUnitsProcess> move(new CQuickBattleMoveUnitsProcess(attacker.Get(), defender.Get()));
    move->OnUpdate(20);
    EXPECT_TRUE(move->IsDead());
    EXPECT_EQ(move->GetState(), 0);
    EXPECT_EQ(defender->IsInBattle(), 0);
}

// The blows: the loser strikes, half a second after its animation the
// winner strikes back 25 ms later; a loser that dealt nothing does not
// strike, so the winner's blow comes 25 ms after counting starts.
TEST_F(QuickBattleProcessesTest, WinnerStrikesTwentyFiveMillisecondsAfterTheLoser)
{
    UnitRef attacker = MakeFighter(m_AttackerOwner, 500.0f);
    UnitRef defender = MakeFighter(m_DefenderOwner, 1.0f);
    ASSERT_TRUE(attacker && defender);
    SmartPtr<CBattleResults> results = Resolve(attacker.Get(), defender.Get());
    ASSERT_TRUE(results);
    for (const int32_t dealt : {10, 0}) {
        SCOPED_TRACE(dealt);
        results->SetAttackerDamageTaken(dealt);   // the loser, the defender, dealt this
        SmartPtr<CQuickBattleAnimateUnitsProcess> animate(
            new CQuickBattleAnimateUnitsProcess(attacker.Get(), defender.Get(), results.Get()));
        animate->OnUpdate(0);
        EXPECT_EQ(defender->IsCombatDeathPending(), 1);
        EXPECT_EQ(attacker->IsCombatDeathPending(), 0);
        if (dealt > 0) {
            EXPECT_EQ(animate->GetState(), 1) << "the loser struck";
            EXPECT_EQ(defender->GetAnimationStatus(), CQuickBattleAnimateUnitsProcess::STATUS_STRIKE);
            animate->OnUpdate(499);
            EXPECT_EQ(animate->GetState(), 1);
            animate->OnUpdate(1);
        }
        ASSERT_EQ(animate->GetState(), 2);
        animate->OnUpdate(24);
        EXPECT_EQ(animate->GetState(), 2);
        animate->OnUpdate(1);
        EXPECT_EQ(animate->GetState(), 3) << "the winner's blow at 25 ms";
        animate->OnUpdate(500);
        animate->OnUpdate(500);
        EXPECT_TRUE(animate->IsDead());
    }
}

// Strong winner: a lead of 0 to 9 in power rating strikes as an equal (9);
// 10 or more, or a winner below the loser (the difference unsigned), 10.
TEST(QuickBattleAnimateUnitsProcess, WinnerStrikeStatusByRatingDifference)
{
    struct SCase
    {
        uint32_t winner;
        uint32_t loser;
        int32_t status;
    };
    for (const SCase& test : {SCase{100, 100, 9}, SCase{109, 100, 9}, SCase{110, 100, 10}, SCase{99, 100, 10},
                              SCase{0, 0, 9}}) {
        EXPECT_EQ(CQuickBattleAnimateUnitsProcess::WinnerStrikeStatus(test.winner, test.loser), test.status)
            << test.winner << " over " << test.loser;
    }
}

// A defender stationed in a city is brought onto the map for the fight and
// put back inside (unregistered) by the clean-up.
TEST_F(QuickBattleProcessesTest, CityDefenderComesOutAndGoesBack)
{
    SmartPtr<CCity> city = MakeCity(m_DefenderOwner, "Stonegate");
    ASSERT_TRUE(city);
    UnitRef attacker = MakeFighter(m_AttackerOwner, 1.0f);
    UnitRef defender = MakeFighter(m_DefenderOwner, 500.0f);
    ASSERT_TRUE(attacker && defender);
    defender->SetCity(city.Get());
    ASSERT_TRUE(defender->IsInCity());
    const int32_t cityX = defender->GetTileX();
    const int32_t cityY = defender->GetTileY();
    attacker->SetDestinationTile(cityX, cityY);
    SmartPtr<CBattleResults> results = Resolve(attacker.Get(), defender.Get());
    ASSERT_TRUE(results);
    results->SetOutcome(CBattleResults::OUTCOME_DEFENDER_WON);

    SmartPtr<CQuickBattleMoveUnitsProcess> move(new CQuickBattleMoveUnitsProcess(attacker.Get(), defender.Get()));
    SmartPtr<CQuickBattleCleanupProcess> cleanup(
        new CQuickBattleCleanupProcess(attacker.Get(), defender.Get(), results.Get()));
    move->OnUpdate(20);
    EXPECT_TRUE(move->DefenderWasInCity());
    EXPECT_TRUE(defender->IsRegistered()) << "out on the map for the fight";
    EXPECT_EQ(defender->GetTileX(), attacker->GetDestination().m_X);
    cleanup->OnUpdate(20);
    EXPECT_TRUE(cleanup->IsDead());
    EXPECT_FALSE(defender->IsDestroyed());
    EXPECT_TRUE(defender->IsInCity());
    EXPECT_FALSE(defender->IsRegistered()) << "back inside the city";
}

// The local player's attack on the map, with the program's presentation:
// the outcome is decided at once, the results wait for the chain's
// clean-up; with instant battles they are applied at once.
TEST_F(QuickBattleProcessesTest, LocalAttackIsActedOutThroughTheShellPresentation)
{
    for (const bool instant : {false, true}) {
        SCOPED_TRACE(instant);
        UnitRef attacker = MakeFighter(m_AttackerOwner, 500.0f);
        UnitRef defender = MakeFighter(m_DefenderOwner, 1.0f);
        ASSERT_TRUE(attacker && defender);
        InstallShellPresentation();
        SetInstantQuickBattles(instant);
        EXPECT_EQ(attacker->InitiateBattle(defender.Get(), nullptr, 0, nullptr), 1) << "the attacker won";
        EXPECT_EQ(defender->IsDestroyed(), instant);
        RunUntilEmpty();
        SetInstantQuickBattles(false);
        RemoveShellPresentation();
        EXPECT_TRUE(defender->IsDestroyed());
        EXPECT_EQ(m_World->QuickBattleRunning.load(), 0);
    }
}

namespace
{
// A process of the shell's own, which no world's end touches.
class CShellOwnProcess : public CProcess
{
public:
    CShellOwnProcess() : CProcess(8) { SetName("CShellOwnProcess"); }
};

bool IsListed(CProcessManager& manager, uint32_t type, const CProcess* wanted)
{
    std::vector<SmartPtr<CProcess>> found;
    manager.FindProcessesOfType(type, found, 1, 0);
    for (const SmartPtr<CProcess>& process : found) {
        if (process.Get() == wanted) {
            return true;
        }
    }
    return false;
}
} // namespace

// A world that ends while a battle is acted out (the chain at its camera or
// at its type-1 wait; a new game or a saved game read) takes the chain and
// its other processes with it: nothing of them runs or is applied in the
// next game, no clean-up counts as waiting, the battle-animation flag is
// free, the next world's builder and the shell's own processes stay, and
// the next game's battle is acted out.
TEST_F(QuickBattleProcessesTest, EndedWorldTakesItsProcessesWithIt)
{
    struct SCase
    {
        const char* stopAt;
        bool load;
    };
    for (const SCase& test : {SCase{"CQuickBattleMoveCameraProcess", false}, SCase{"CWaitProcess", false},
                              SCase{"CWaitProcess", true}}) {
        SCOPED_TRACE(std::string(test.stopAt) + (test.load ? " load" : " new game"));
        CScopedRecordingPresentation recording;
        CScratchFolder folder;
        const std::string save = folder.File("ended.sav");
        if (test.load) {
            ASSERT_EQ(SaveGameFile(save.c_str()), 1);
        }
        std::vector<std::string> events;
        {
            UnitRef attacker = MakeFighter(m_AttackerOwner, 500.0f);
            UnitRef defender = MakeFighter(m_DefenderOwner, 1.0f);
            ASSERT_TRUE(attacker && defender);
            SmartPtr<CBattleResults> results = Resolve(attacker.Get(), defender.Get());
            ASSERT_TRUE(results);
            g_Events = &events;
            CProcessManager::SetEventHook(&RecordEvent);
            ASSERT_EQ(StartQuickBattleAnimation(attacker.Get(), defender.Get(), results.Get()), 1);
            int frames = 0;
            do {
                Processes().Update(20);
            } while (events.back() != test.stopAt && ++frames < 500);
            ASSERT_EQ(events.back(), test.stopAt);
            EXPECT_EQ(m_World->QuickBattleRunning.load(), 1);
            EXPECT_EQ(CQuickBattleCleanupProcess::GetWaitingCount(), 1);
            EXPECT_FALSE(defender->IsDestroyed());
        }
        SmartPtr<CProcess> builder(new CCreateWorldProcess());
        SmartPtr<CProcess> own(new CShellOwnProcess());
        SmartPtr<CProcess> wait(new CWaitProcess(1000));
        Processes().AddProcess(builder);
        Processes().AddProcess(own);
        Processes().AddProcess(wait);
        const size_t seen = events.size();

        if (test.load) {
            ASSERT_EQ(LoadHeadlessGame(save.c_str(), false), 1);
        } else {
            EndHeadlessGame();
            SHeadlessGameSetup setup;
            setup.mapName = "Highmoor_Vale";
            setup.computerPlayers = 2;
            setup.seed = 5;
            // The test shell has no install folder to find the map in.
            SetBasicGameShell(nullptr);
            const int started = StartHeadlessGame(setup);
            SetBasicGameShell(m_Shell.get());
            ASSERT_EQ(started, 1);
        }
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        EXPECT_EQ(CQuickBattleCleanupProcess::GetWaitingCount(), 0);
        EXPECT_EQ(m_World->QuickBattleRunning.load(), 0);
        EXPECT_EQ(Processes().GetProcessCount(), 2u) << "the builder and the shell's own";
        EXPECT_TRUE(IsListed(Processes(), CCreateWorldProcess::START_UP_PROCESS_TYPE, builder.Get()));
        EXPECT_TRUE(IsListed(Processes(), 8, own.Get()));
        EXPECT_FALSE(wait->IsAttached());
        // The builder is not run here: it would build a world of its own.
        builder->Kill();
        own->Kill();
        for (int frame = 0; frame < 50; ++frame) {
            Processes().Update(20);
        }
        EXPECT_EQ(events.size(), seen) << "no link of the ended world started";
        EXPECT_EQ(recording.m_Presentation.Count("OpenBattleResolution"), 0u);
        EXPECT_EQ(m_World->QuickBattleRunning.load(), 0);

        m_Taken.clear();
        m_AttackerOwner = m_World->AddPlayer(new CPlayer());
        m_DefenderOwner = m_World->AddPlayer(new CPlayer());
        m_World->LocalPlayerIndex = m_AttackerOwner;
        ShowWholeMap();
        UnitRef attacker = MakeFighter(m_AttackerOwner, 500.0f);
        UnitRef defender = MakeFighter(m_DefenderOwner, 1.0f);
        ASSERT_TRUE(attacker && defender);
        SmartPtr<CBattleResults> results = Resolve(attacker.Get(), defender.Get());
        ASSERT_TRUE(results);
        ASSERT_EQ(StartQuickBattleAnimation(attacker.Get(), defender.Get(), results.Get()), 1);
        results = SmartPtr<CBattleResults>();
        RunUntilEmpty();
        EXPECT_TRUE(defender->IsDestroyed()) << "the next game's battle is acted out";
        EXPECT_EQ(CQuickBattleCleanupProcess::GetWaitingCount(), 0);
        EXPECT_EQ(m_World->QuickBattleRunning.load(), 0);
        EXPECT_EQ(recording.m_Presentation.Count("OpenBattleResolution"), 1u);
        CProcessManager::SetEventHook(nullptr);
        g_Events = nullptr;
    }
}
