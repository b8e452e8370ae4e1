#include "game/World/World.h"

#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/EventSem.h"
#include "engine/Core/Thread.h"
#include "engine/GUI/MWin.h"
#include "game/AI/AITurnProfile.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/CityTileObject.h"
#include "game/Events/CheatListener.h"
#include "game/Events/GameOrderRecorder.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/Forest.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Mountain.h"
#include "game/Objects/PowerRatingHold.h"
#include "game/Objects/RiverObject.h"
#include "game/Objects/TerrainClothMapObject.h"
#include "game/Objects/Unit.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/WorldProp.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/TerrainFogDistanceTable.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"
#include "game/World/ITurnFlowServices.h"
#include "game/World/BatchWorkerThread.h"
#include "game/World/BatchWorkers.h"
#include "game/World/FramePacing.h"
#include "game/World/PlayerFrameUpdate.h"
#include "game/World/SaveWriteHold.h"
#include "game/World/StatImprovementCopy.h"
#include "game/World/ShellShutdown.h"
#include "game/World/WorldRandomState.h"
#include "game/World/WorldSpellVictory.h"
#include "game/processes/QuickBattleCleanupProcess.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

namespace
{
// What one worker thread works on. The batch keeps the table alive until
// every worker of it has ended.
struct SWorkerTask
{
    CWorld* world = nullptr;
    CPlayer* player = nullptr;
    uint32_t seed = 1;
    uint32_t turn = 0;
    // A worker of the decisions batch, started with a share of the hold.
    bool holdsDecisions = false;
    // Run on a worker thread of its own, not on the calling thread.
    bool onWorker = false;
    // The power rating span of a decisions worker (PowerRatingHold.h), 0
    // for none.
    uint32_t ratingSpan = 0;
};

// What holds back the game thread's idle frames (WaitWhileFramesIdle): the
// computer-player thread's waits for the delivery lock under way, and the
// signal given when one ends or the decision hold does. One world plays at
// a time, so it is the process's.
struct SFramePacing
{
    std::mutex lock;
    std::condition_variable mayRun;
    int32_t deliveryWaiters = 0;
};

SFramePacing& FramePacing()
{
    static SFramePacing pacing;
    return pacing;
}

// Taken before the signal, so that a frame that has just found itself idle
// is already asleep on it.
void WakeIdleFrames()
{
    SFramePacing& pacing = FramePacing();
    std::lock_guard<std::mutex> hold(pacing.lock);
    pacing.mayRun.notify_all();
}

// Whether this thread is a worker of the decisions batch, and whether it
// still has its share of the hold.
thread_local bool t_DecisionWorker = false;
thread_local bool t_HasDecisionShare = false;
// Whether this thread is a worker of a batch, which may read the world's
// stat improvement snapshot.
thread_local bool t_BatchWorker = false;
// The computer-player thread's long-lived workers, which its batches run on;
// null on every other thread.
thread_local CBatchWorkers* t_AIThreadBatchWorkers = nullptr;

// Called while no worker runs and the game thread is between two delivery
// passes, before the batch's workers start: their start orders the copy
// before every read of it.
void TakeStatImprovementSnapshot(CWorld& world)
{
    world.StatImprovementSnapshot = std::make_shared<const CStatImprovementCopy>(world);
}

void ReleaseDecisionShares(CWorld& world, int32_t shares)
{
    bool ended = false;
    {
        std::lock_guard<std::mutex> hold(world.DecisionHoldLock);
        world.DecisionShares -= shares;
        if (world.DecisionShares < 0) {
            DebugError("the decision hold was let go of more often than it was taken");
            world.DecisionShares = 0;
        }
        ended = world.DecisionShares == 0;
    }
    if (ended) {
        world.DecisionsEnded.notify_all();
        WakeIdleFrames();
    }
}

void RunPlayerTurnSteps(CPlayer& player, uint32_t turn)
{
    // The economy step records the turn's history itself.
    player.DoEndOfTurnResources();
    player.RecalculateResourcesPerTurn();
    player.ResetTurnOrders();
    player.RebuildUnitOrderLists();
    player.UpdateTreaties(turn);
}

uint32_t ComputerPlayerTurnProc(void* argument)
{
    SWorkerTask* task = static_cast<SWorkerTask*>(argument);
    t_BatchWorker = task->onWorker;
    t_DecisionWorker = task->holdsDecisions;
    t_HasDecisionShare = task->holdsDecisions;
    // Until its share goes, the game thread changes nothing.
    PowerRatingHold::EnterSpanOnThisThread(task->ratingSpan);
    // Each new thread's generator would otherwise start at 1 every turn.
    platform::CrtSrand(task->seed);
    task->player->TakeTurn();
    // A turn that did not wait for its units' moves lets go here.
    task->world->ReleaseDecisionShare();
    // The worker runs the next batch's task too: it leaves no mark of this one.
    PowerRatingHold::EnterSpanOnThisThread(0);
    t_DecisionWorker = false;
    return 0;
}

uint32_t PlayerTurnStepsProc(void* argument)
{
    SWorkerTask* task = static_cast<SWorkerTask*>(argument);
    t_BatchWorker = task->onWorker;
    t_DecisionWorker = false;
    t_HasDecisionShare = false;
    platform::CrtSrand(task->seed);
    RunPlayerTurnSteps(*task->player, task->turn);
    return 0;
}

// Takes the event-delivery lock for the computer-player thread: it sleeps
// while a delivery pass holds it, and ProcessGameEvents wakes it when the pass
// ends. The wait is counted so that the game thread's frames, which would
// take the lock again at once, hold back until it is taken. 0 (the lock not
// taken) when the thread is asked to stop meanwhile.
int LockEventDeliveryOnThread(CThread& thread, std::unique_lock<std::mutex>& delivery)
{
    SFramePacing& pacing = FramePacing();
    {
        std::lock_guard<std::mutex> hold(pacing.lock);
        ++pacing.deliveryWaiters;
    }
    const int taken = thread.WaitUntil([&delivery] { return delivery.try_lock(); });
    {
        std::lock_guard<std::mutex> hold(pacing.lock);
        --pacing.deliveryWaiters;
        pacing.mayRun.notify_all();
    }
    return taken;
}

// A batch: the procedure for every selected player below the player count
// taken when the batch starts, one worker each, joined before the return;
// without a thread, the same on the calling thread in player order. The
// workers touch the world, so the join waits for every one of them even when
// the computer-player thread is asked to stop meanwhile. With holdDecisions
// each worker starts with its share of the decision hold, taken between two
// delivery passes; 0 when the thread was asked to stop before that (no
// worker ran), else 1.
int32_t RunBatch(CWorld& world, CThread* aiThread, bool computerPlayersOnly, ThreadProcedure procedure,
                 uint32_t seedSlot, bool holdDecisions = false)
{
    const int32_t count = world.GetNumPlayers();
    std::vector<SWorkerTask> tasks(size_t(count > 0 ? count : 0));
    std::vector<std::unique_ptr<CThread>> workers(tasks.size());
    int32_t selected = 0;
    for (int32_t index = 0; index < count; ++index) {
        CPlayer* player = world.GetPlayer(index);
        if (!IsLivingPlayer(player) || (computerPlayersOnly && !player->IsAI())) {
            continue;
        }
        SWorkerTask& task = tasks[size_t(index)];
        task.world = &world;
        task.player = player;
        task.turn = uint32_t(world.TurnNumber);
        const size_t seedIndex = size_t(index) * 2 + seedSlot;
        task.seed = seedIndex < world.TurnSeeds.size() ? world.TurnSeeds[seedIndex] : 1u;
        if (aiThread == nullptr) {
            platform::CrtSrand(task.seed);
            procedure(&task);
            continue;
        }
        task.holdsDecisions = holdDecisions;
        task.onWorker = true;
        ++selected;
    }
    if (aiThread == nullptr) {
        return 1;
    }
    if (holdDecisions && selected > 0) {
        // Taken between two delivery passes: whatever the game thread changed
        // before is done when the first worker reads.
        std::unique_lock<std::mutex> delivery(world.EventDeliveryLock, std::defer_lock);
        if (LockEventDeliveryOnThread(*aiThread, delivery) == 0) {
            return 0;
        }
        TakeStatImprovementSnapshot(world);
        // One span for the whole hold: the workers share the ratings they
        // keep.
        const uint32_t span = PowerRatingHold::BeginPowerRatingSpan();
        for (SWorkerTask& task : tasks) {
            task.ratingSpan = task.holdsDecisions ? span : 0;
        }
        std::lock_guard<std::mutex> hold(world.DecisionHoldLock);
        world.DecisionShares += selected;
    } else if (selected > 0) {
        // A batch without the hold runs while the caller holds the delivery
        // lock.
        TakeStatImprovementSnapshot(world);
    }
    CBatchWorkers* const kept = t_AIThreadBatchWorkers;
    for (size_t index = 0; index < tasks.size(); ++index) {
        SWorkerTask& task = tasks[index];
        if (task.player == nullptr) {
            continue;
        }
        // The player slot's long-lived worker where it can take the task, else
        // a thread of the task's own.
        if (kept != nullptr && kept->Start(int32_t(index), procedure, &task)) {
            continue;
        }
        // A worker that cannot be made leaves its entry empty, and its share
        // of the hold goes at once; the batch goes on without it.
        workers[index].reset(new (std::nothrow) CThread(procedure, &task, 0, 0, 1));
        if (!workers[index] && task.holdsDecisions) {
            ReleaseDecisionShares(world, 1);
        }
    }
    // The join sleeps on each worker's end in turn: the batch is over when
    // the slowest is, whatever the order.
    for (std::unique_ptr<CThread>& worker : workers) {
        if (worker) {
            worker->Wait();
            worker.reset();
        }
    }
    if (kept != nullptr) {
        kept->WaitForAll();
    }
    return 1;
}

uint32_t AIThreadProc(void* argument)
{
    CWorld* world = static_cast<CWorld*>(argument);
    // Stored before the thread was let run.
    CThread* thread = world->AIThread;
    // Ended with the thread, at the end of its game: what the workers keep
    // for themselves of the definitions never outlives them.
    CBatchWorkers batchWorkers;
    t_AIThreadBatchWorkers = &batchWorkers;
    for (;;) {
        if (thread->isStopEventSignaled(0) != 0) {
            return 0;
        }
        if (thread->isPauseEventSignaled(0) != 0) {
            thread->SetIsReadyToPause(1);
            platform::SleepMs(0);
            continue;
        }
        // Asleep until StartAITurns sets the wake-up while a game is in
        // progress, or a pause is asked for (answered at the top of the next
        // pass). A shell whose game-in-progress flag can come on again wakes
        // the thread (AIThread->Wake) when it does. A stop ends the wait.
        const int woken = thread->WaitUntil([thread] {
            return thread->IsPauseRequested() != 0 ||
                   (thread->IsWaitForEventSet() != 0 && GetGameEndShell().IsGameInProgress());
        });
        if (woken == 0) {
            return 0;
        }
        if (thread->IsPauseRequested() != 0) {
            continue;
        }
        // Consumed before the work: reset afterwards, a wake-up given for the
        // next turn while this one ends would be lost and the game would stall.
        thread->ResetWaitForEvent();
        world->RunBetweenTurns(thread);
        // StartTurnForPlayers wakes it once the game thread has started the
        // turn, within a frame or two.
        if (thread->WaitUntil([world] { return world->WorldReady.load() != 0; }) == 0) {
            return 0;
        }
        if (world->AITurnDoneEvent != nullptr) {
            world->AITurnDoneEvent->Post();
        }
    }
}

// A computer player's own frame step comes first, so that one which has
// just asked for the end of its turn has its units sent on the same frame.
void UpdatePlayerForFrame(CPlayer& player, float frameSeconds)
{
    player.RunComputerPlayerFrame();
    player.ProcessUnitOrders(frameSeconds);
}

uint32_t MakeSeed()
{
    const uint32_t high = uint32_t(platform::CrtRand());
    const uint32_t low = uint32_t(platform::CrtRand());
    return (high << 15) | low;
}
}

void CWorld::StartAIThread()
{
    // The main game screen lets go of what it shows of the game that goes
    // (its rows' cards hold units) while that game's world still stands: an
    // object released after the clear would reach a world no longer there.
    GetGamePresentation().ResetMainScreenPanels();
    Clear();
    WorldReady = 1;
    // The core definitions are loaded by the shell before it starts a game.
    SaveVersion = SAVE_STREAM_VERSION;
    UnitDesignVersion = 1;
    // The screens and graphics start the game afresh here.
    MWin::ClearKeyboardFocus();
    // The portraits' hidden scene window is made again (the clear above
    // shut the generator down).
    GetGamePresentation().PreparePortraitGenerator();
    // The new map's terrain builds its fog distances afresh.
    ResetTerrainFogDistanceTable();
    // Every tile design's graphics go: the last game's scene keyed them.
    CTileDesignManager::ClearAllGraphicCaches();
    // The game's draw manager holds no scene object of its own: none to reset here.
    NoGameLoaded = 0;
    if (IsShellShuttingDown()) {
        return;
    }
    // Units made from here on get their listener, and units and improvements
    // their factories.
    CUnitListener::InstallMaker();
    RegisterUnitFactories();
    RegisterImprovementFactories();
    RegisterWorldPropFactory();
    RegisterForestFactory();
    RegisterMountainFactory();
    RegisterRiverObjectFactory();
    RegisterTerrainClothFactory();
    RegisterGoodieHutFactory();
    RegisterDungeonFactory();
    RegisterResourceHoardFactory();
    RegisterQuestLocationFactory();
    RegisterCityTileObjectFactory();
    RegisterTacticalUnitFactory();
    SetPlayerFrameUpdate(&UpdatePlayerForFrame);
    CreateWorldListener();
    CreateCheatListener();
    if (AIThread == nullptr) {
        // Made suspended so that the pointer is stored before the thread
        // reads it.
        AIThread = new (std::nothrow) CThread(&AIThreadProc, this, 0, 1, 1);
        if (AIThread != nullptr) {
            AIThread->SetName("AIThread");
            AIThread->SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
            AIThread->Resume();
        } else {
            EchoDebugMessage("ERROR: CWorld::StartAIThread: out of memory for the computer-player thread");
        }
    }
    delete AITurnDoneEvent;
    AITurnDoneEvent = new (std::nothrow) EventSem();
    if (AITurnDoneEvent != nullptr) {
        AITurnDoneEvent->Post();
    }
    // The badges of the coming game are drawn by windows made now.
    GetGamePresentation().InitializeHUD();
    // The world and tactical map data are made by the world's initialisation.
    DelayedActionTime = 0.0f;
    DelayedActionPending = 0;
    SetSpellVictoryState(SSpellVictoryState());
}

void CWorld::StopAIThread()
{
    if (AIThread != nullptr) {
        // Stop answers at once when a stop was asked for before (the shell's
        // StopAllThreads), so whether the thread has ended is asked apart.
        AIThread->Stop(1);
        if (AIThread->IsRunning(0) != 0) {
            // Every wait of the thread ends on the stop, so only a worker of
            // a batch can still hold it; it must end before the world goes.
            EchoDebugMessage("WARNING: CWorld: the computer-player thread is still finishing a batch; waiting");
            AIThread->Wait();
        }
        delete AIThread;
        AIThread = nullptr;
    }
    // No worker is left to read it.
    StatImprovementSnapshot.reset();
    delete AITurnDoneEvent;
    AITurnDoneEvent = nullptr;
}

bool IsBatchWorkerThread()
{
    return t_BatchWorker;
}

const std::vector<CImprovement*>* CWorld::PeekStatImprovementSnapshot() const
{
    if (!t_BatchWorker || StatImprovementSnapshot == nullptr ||
        ImprovementVersion.load() != StatImprovementSnapshot->GetVersion()) {
        return nullptr;
    }
    return &StatImprovementSnapshot->GetEntries();
}

std::shared_ptr<const CStatImprovementCopy> CWorld::ShareStatImprovements() const
{
    const uint64_t version = ImprovementVersion.load();
    {
        std::lock_guard<std::mutex> hold(StatImprovementCopyLock);
        if (StatImprovementCopy != nullptr && StatImprovementCopy->GetVersion() == version) {
            return StatImprovementCopy;
        }
    }
    // Taken outside the copy's lock, which is never held with the list's: a
    // walk of the list under its lock may read a unit stat.
    auto taken = std::make_shared<const CStatImprovementCopy>(*this);
    // The copy replaced is let go of after the lock: its last references may
    // free improvements.
    std::shared_ptr<const CStatImprovementCopy> replaced;
    {
        std::lock_guard<std::mutex> hold(StatImprovementCopyLock);
        if (StatImprovementCopy == nullptr || StatImprovementCopy->GetVersion() < taken->GetVersion()) {
            replaced = std::move(StatImprovementCopy);
            StatImprovementCopy = taken;
        }
    }
    return taken;
}

void CWorld::StartAITurns()
{
    // The computer players' turns run inline here, and post no order of
    // the local player.
    const CWorldStepScope worldStep;
    const IGameContext& context = GetGameContext();
    const bool networked = context.GetGameType() == IGameContext::GAME_NETWORKED;
    if (networked && !context.IsHost()) {
        UpdatePioneerImprovements();
        return;
    }
    // Seeds for the coming batches come from the game thread's generator.
    NotifyTurnSeedsDrawn();
    TurnSeeds.resize(size_t(GetNumPlayers()) * 2);
    for (uint32_t& seed : TurnSeeds) {
        seed = MakeSeed();
    }
    const uint32_t resumeSeed = MakeSeed();
    ResumeSeed = resumeSeed;

    if (networked) {
        // The host plays the computer players itself and, as no thread of
        // its own posts it, starts the next turn when they are done.
        UpdatePioneerImprovements();
        RunBatch(*this, nullptr, true, &ComputerPlayerTurnProc, 0);
        RunBatch(*this, nullptr, false, &PlayerTurnStepsProc, 1);
        platform::CrtSrand(resumeSeed);
        PostStartTurn();
        if (AITurnDoneEvent != nullptr) {
            AITurnDoneEvent->Post();
        }
        return;
    }
    if (InlineTurnProcessing.load()) {
        RunBetweenTurns(nullptr);
        platform::CrtSrand(resumeSeed);
        return;
    }
    platform::CrtSrand(resumeSeed);
    if (AIThread == nullptr || AIThread->SetWaitForEvent() == 0) {
        DebugError("Failed to set event for AI thread.");
    }
}

bool CWorld::AreDecisionsHeld() const
{
    std::lock_guard<std::mutex> hold(DecisionHoldLock);
    return DecisionShares > 0;
}

void CWorld::ReleaseDecisionShare()
{
    if (!t_HasDecisionShare) {
        return;
    }
    t_HasDecisionShare = false;
    // Once the hold ends the game thread changes units again.
    PowerRatingHold::EnterSpanOnThisThread(0);
    ReleaseDecisionShares(*this, 1);
}

void CWorld::WaitForDecisionsToEnd()
{
    // Only a worker that has let go may wait: one that still had its share
    // would wait for itself, and the game thread must never wait on the hold.
    if (!t_DecisionWorker || t_HasDecisionShare) {
        return;
    }
    std::unique_lock<std::mutex> hold(DecisionHoldLock);
    DecisionsEnded.wait(hold, [this] { return DecisionShares == 0; });
}

int32_t WaitWhileFramesIdle(CWorld& world, uint32_t boundMs)
{
    SFramePacing& pacing = FramePacing();
    const auto idle = [&] { return pacing.deliveryWaiters > 0 || world.AreDecisionsHeld(); };
    // A save's write skips every frame until it ends: a loop that counts
    // its frames would spend them all on it.
    if (IsSaveWriteHeld()) {
        WaitForSaveWritesToEnd();
        return 1;
    }
    {
        std::lock_guard<std::mutex> hold(pacing.lock);
        if (!idle()) {
            return 0;
        }
    }
    // A lock try of the computer-player thread that met the last frame's
    // hold sleeps until woken: it tries again now that the lock is free.
    if (world.AIThread != nullptr) {
        world.AIThread->Wake();
    }
    std::unique_lock<std::mutex> hold(pacing.lock);
    pacing.mayRun.wait_for(hold, std::chrono::milliseconds(boundMs), [&idle] { return !idle(); });
    return 1;
}

namespace
{
double MillisecondsSince(int64_t start)
{
    return double(platform::GetPerformanceCounter() - start) * 1000.0 / double(platform::GetPerformanceFrequency());
}
} // namespace

CWorld::STurnProfile CWorld::GetLastTurnProfile() const
{
    std::lock_guard<std::mutex> hold(TurnProfileLock);
    return LastTurnProfile;
}

int32_t CWorld::RunBetweenTurns(CThread* thread)
{
    // Inline this runs inside an event's application: the work between turns
    // has its own profile below, and the computer players' phases theirs.
    CAITurnPhaseTimer betweenTurns(EAITurnPhase::Count);
    const CBetweenTurnsWork work;
    STurnProfile profile;
    int64_t phaseStart = platform::GetPerformanceCounter();
    {
        // The autosave must see no handler or frame step change the world
        // under it, yet the game thread must go on drawing: its deliveries
        // and updates are skipped while the hold is had (SaveWriteHold.h),
        // rather than made to wait on the delivery lock. Inline, this runs
        // inside a delivery on the game thread, which excludes the rest.
        const CSaveWriteHold hold(thread);
        if (!hold.IsHeld()) {
            return 0;
        }
        CRecursiveLockGuard save(SaveLock);
        CRecursiveLockGuard turn(TurnLock);
        GetTurnFlowServices().Autosave();
    }
    profile.autosaveMs = MillisecondsSince(phaseStart);
    phaseStart = platform::GetPerformanceCounter();

    // While they decide the game thread changes nothing (the decision hold):
    // their reads of units and cities everywhere need no lock of their own.
    if (RunBatch(*this, thread, true, &ComputerPlayerTurnProc, 0, true) == 0) {
        return 0;
    }
    profile.computerPlayersMs = MillisecondsSince(phaseStart);
    phaseStart = platform::GetPerformanceCounter();
    if (thread != nullptr && thread->IsStopRequested() != 0) {
        return 0;
    }
    {
        // The turn steps of every player run at once and change units and
        // cities that the game thread's event handlers change too (items,
        // spells, cooldowns, orders): delivery waits until they are done.
        std::unique_lock<std::mutex> delivery(EventDeliveryLock, std::defer_lock);
        if (thread != nullptr && LockEventDeliveryOnThread(*thread, delivery) == 0) {
            return 0;
        }
        RunBatch(*this, thread, false, &PlayerTurnStepsProc, 1);
    }
    profile.turnStepsMs = MillisecondsSince(phaseStart);
    phaseStart = platform::GetPerformanceCounter();
    if (thread != nullptr && thread->IsStopRequested() != 0) {
        return 0;
    }

    {
        // The world steps spawn guardians (new units and their ids), flip
        // improvements and recount the zones of control, as the game thread's
        // handlers do: delivery waits for them too.
        std::unique_lock<std::mutex> delivery(EventDeliveryLock, std::defer_lock);
        if (thread != nullptr && LockEventDeliveryOnThread(*thread, delivery) == 0) {
            return 0;
        }
        UpdateGoodieHuts();
        UpdatePioneerImprovements();
        UpdateCityConnections();
        UpdateCitiesZOCContiguity();
    }
    profile.worldStepsMs = MillisecondsSince(phaseStart);
    {
        std::lock_guard<std::mutex> hold(TurnProfileLock);
        LastTurnProfile = profile;
    }

    // Battles are resolved on the game thread; inline, waiting for them here
    // would stop it, so the turn starts and they go on resolving.
    // The end of a battle wakes the thread (the battle count's hold), as
    // must whatever clears QuickBattleRunning; a battle acted out on the map
    // counts until its clean-up applied it.
    if (thread != nullptr && thread->WaitUntil([this] {
            return QuickBattleRunning.load() != 1 && BattlesInProgress.load() <= 0 &&
                   CQuickBattleCleanupProcess::GetWaitingCount() == 0;
        }) == 0) {
        return 0;
    }
    return PostStartTurn();
}
