#include "game/World/World.h"

#include "engine/Core/SharedRecursiveLock.h"
#include "engine/Core/Thread.h"
#include "game/AI/AITurnProfile.h"
#include "game/Battle/PendingBattles.h"
#include "game/City/City.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/GameOrderRecorder.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"
#include "game/World/SaveWriteHold.h"

namespace
{
// The world's frame counter runs 0..20: its checks run on every 21st frame.
constexpr int32_t LAST_FRAME_OF_CYCLE = 20;
// Threaded turns: a delivery pass's share of a frame. The computer players'
// events of a turn come all at once after their decisions, and ten a frame
// left the game thread delivering them alone over many frames; half a 60 Hz
// frame still leaves the window drawn and its input read several times a
// second however long the queue.
constexpr uint32_t THREADED_DELIVERY_BUDGET_US = 8000;
}

void CWorld::Update(float frameSeconds)
{
    // What the world does of itself posts no order of the local player.
    const CWorldStepScope worldStep;
    // While a save is written the world stands as the save sees it; the
    // frame's time is not made up afterwards, as for a paused world.
    const CWorldUpdatePass pass;
    if (!pass.IsOpen()) {
        return;
    }
    NotifyWorldFrame();
    ++FrameCounter;
    if (FrameCounter > LAST_FRAME_OF_CYCLE) {
        FrameCounter = 0;
    }
    if (IsWorldInitialized != 1 || IsGameRunning != 1 || IsPaused != 0) {
        return;
    }
    AddPlayTime(frameSeconds);
    UpdateWorldForFrame(frameSeconds);
    UpdateCityHUDTextures();
    if (FrameCounter == 0) {
        RequestNewTurnForPlayers();
    }
    if (DelayedActionPending == 1) {
        DelayedActionTime -= frameSeconds;
        if (DelayedActionTime <= 0.0f) {
            ShowGameOver();
            DelayedActionPending = 0;
        }
    }
}

void CWorld::UpdateWorldForFrame(float frameSeconds)
{
    {
        // The frame's changes of units and cities exclude the steps of the
        // computer-player thread as a delivery pass does, and wait for the
        // end of the computer players' decisions.
        std::lock_guard<std::mutex> delivery(EventDeliveryLock);
        if (AreDecisionsHeld()) {
            return;
        }
        // An occupancy rebuild asked for while the mapper was away.
        ServiceOccupancyRefresh();
        // The map's changed tiles and rivers (the editor's and the spells'
        // edits) catch up before the frame's players act on them.
        UpdateMapData(frameSeconds);
        // The map generation has no frame step: it runs to its end while
        // the world is made.
        if (GetGameContext().GetGameType() != IGameContext::GAME_EDITOR) {
            // Land a spell or a cleared wildlands reshaped this frame gets
            // its mountains before the players' units see it.
            if (TerrainChanged != 0) {
                RebuildMountains(-1, -1, -1, -1);
            }
            UpdatePlayers(frameSeconds);
            // The battles the players' moves started wait here for their turn.
            UpdatePendingBattles(frameSeconds * 1000.0f);
        }
        FlushQuestRemovals();
    }
    // The computer-player thread may be asleep until the delivery lock is free.
    if (AIThread != nullptr) {
        AIThread->Wake();
    }
}

void CWorld::UpdateCityHUDTextures()
{
    // Only the cities whose banner waits are held: the walk runs every
    // frame, and most frames none waits. The render is asked outside the
    // city lock, as the HUD takes its own lock before the city lock.
    std::vector<CCity*> waiting;
    {
        const CSharedReadGuard hold(CityLock);
        for (CCity* city : Cities) {
            if (city != nullptr && city->IsProductionQueueDirty()) {
                city->AddRef();
                waiting.push_back(city);
            }
        }
    }
    for (CCity* city : waiting) {
        city->RefreshHUDTexture();
        city->Release();
    }
}

void CWorld::RunGameFrame(float frameSeconds)
{
    const CWorldUpdatePass pass;
    if (!pass.IsOpen()) {
        return;
    }
    const bool ready = IsWorldInitialized != 0 && IsGameRunning != 0;
    Update(frameSeconds);
    if (ready && FrameCounter == 0 && GetGameEndShell().IsGameInProgress()) {
        CheckEndOfTurn();
    }
    ProcessGameEvents();
}

void CWorld::ProcessGameEvents()
{
    // The handlers' follow-up posts are the world's.
    const CWorldStepScope worldStep;
    NotifyEventsDelivered();
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        return;
    }
    {
        // During a save's write the events stay queued for a later frame.
        const CWorldUpdatePass pass;
        if (!pass.IsOpen()) {
            return;
        }
        std::lock_guard<std::mutex> hold(EventDeliveryLock);
        // Held while the computer players decide: the events wait.
        if (!AreDecisionsHeld()) {
            CAITurnPhaseTimer phaseTimer(EAITurnPhase::Events);
            // Inline games keep ten events a pass: they must play the same
            // game every run, frame for frame. Threaded games differ from run
            // to run anyway; the bound by time applies only where the count
            // would (a game in progress).
            if (!IsInlineTurnProcessing() &&
                CEventCenter::GetDeliveryLimit() == CEventCenter::EVENTS_PER_TICK_IN_GAME) {
                centre->ProcessQueueFor(THREADED_DELIVERY_BUDGET_US);
            } else {
                centre->ProcessQueue();
            }
        }
    }
    // The computer-player thread may be asleep until the delivery lock is free.
    if (AIThread != nullptr) {
        AIThread->Wake();
    }
}
