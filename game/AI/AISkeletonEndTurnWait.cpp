// The wait at the end of a computer player's turn for its units' moves:
// checked once a frame on the game thread, which a turn thread sleeps on.
#include "game/AI/AISkeleton.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/WorkCounts.h"
#include "game/AI/AITurnProfile.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <chrono>

bool CAISkeleton::AreUnitsStillMoving() const
{
    return AreUnitsMoving() != 0 || GetMovingUnitsCount() != 0;
}

void CAISkeleton::EndTurnWhenUnitsStop(const char* failureLine)
{
    if (!AreUnitsStillMoving()) {
        // The request itself is posted by the frame step: from a turn thread
        // it would race the frame's unit orders over the turn flags.
        SetWantsToEndTurn(1);
        return;
    }
    const CWorld* world = GetWorld();
    // On the game thread (inline turns, a networked host) nothing may wait
    // here: the frames that move the units are the same thread's.
    WaitForUnitMoves(world != nullptr && !world->IsInlineTurnProcessing() && world->AIThread != nullptr &&
                         !GetGameContext().IsMultiplayer(),
                     failureLine);
}

void CAISkeleton::WaitForUnitMoves(bool onTurnThread, const char* failureLine)
{
    // Inline nothing sleeps here (the wait is the frames that follow): a
    // timer of Count counts nothing.
    CAITurnPhaseTimer phaseTimer(onTurnThread ? EAITurnPhase::Wait : EAITurnPhase::Count);
    if (onTurnThread) {
        // The player's decisions are over: its share of the decision hold
        // goes, and the bounded wait begins once the game thread moves units
        // again, when the other players' decisions are over too.
        if (CWorld* world = GetWorld()) {
            world->ReleaseDecisionShare();
            world->WaitForDecisionsToEnd();
        }
    }
    // Inline, the frames check a set number of times, so the same seed
    // plays the same game.
    std::unique_lock<std::mutex> hold(m_EndTurnLock);
    m_EndTurnFailureLine = failureLine != nullptr ? failureLine : DEFAULT_END_TURN_FAILURE;
    m_EndTurnFramesLeft = END_TURN_WAIT_FRAMES;
    m_EndTurnCountsFrames = !onTurnThread;
    if (!onTurnThread) {
        return;
    }
    // A turn thread sleeps until a frame's check ends the wait, for a
    // bounded time however fast the frames run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(END_TURN_WAIT_MS);
    m_EndTurnSignal.wait_until(hold, deadline, [this] { return m_EndTurnFramesLeft == 0; });
    if (m_EndTurnFramesLeft != 0) {
        FinishEndTurnWait(!AreUnitsStillMoving());
    }
}

int32_t CAISkeleton::CheckEndOfTurnMoves()
{
    std::lock_guard<std::mutex> hold(m_EndTurnLock);
    if (m_EndTurnFramesLeft == 0) {
        return 0;
    }
    if (m_EndTurnCountsFrames) {
        --m_EndTurnFramesLeft;
    }
    const bool stopped = !AreUnitsStillMoving();
    if (!stopped && m_EndTurnFramesLeft > 0) {
        AddWorkCount(EWorkCount::EndTurnWaitFrames);
        return 1;
    }
    FinishEndTurnWait(stopped);
    return 0;
}

void CAISkeleton::FinishEndTurnWait(bool unitsStopped)
{
    m_EndTurnFramesLeft = 0;
    if (unitsStopped) {
        SetWantsToEndTurn(1);
    } else {
        // Nothing else of the player waits on m_EndTurnLock: the order lists'
        // lock is safe to take under it.
        ResetTurnOrders();
        SetUnitsMoving(0);
        DebugMessage("%s", m_EndTurnFailureLine.c_str());
    }
    m_EndTurnSignal.notify_all();
}
