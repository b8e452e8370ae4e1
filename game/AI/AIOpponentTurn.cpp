// The opponent's turn: its first-turn steps, the order of its steps and the
// wait for its units' moves at the end.
#include "game/AI/AIOpponent.h"

#include "engine/Core/DebugLog.h"
#include "game/AI/AIGamePhase.h"
#include "game/AI/AIMilitaryPolicy.h"
#include "game/AI/AIPersonality.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <chrono>

int32_t CAIOpponent::TakeTurn()
{
    if (m_FirstTurnDone == -1) {
        // An archive older than the flag, loaded without the world's
        // after-load step: the turn it was saved on decides.
        const CWorld* world = GetWorld();
        m_FirstTurnDone = world != nullptr && world->TurnNumber > 1 ? 1 : 0;
    }
    if (m_FirstTurnDone != 1) {
        OnFirstTurn();
        ClassifyUnitTypes();
        GrantDifficultyStartBonuses();
        m_FirstTurnDone = 1;
        m_StartBonusesThisTurn = true;
    }
    RunTurnSteps();
    m_StartBonusesThisTurn = false;
    return 0;
}

void CAIOpponent::RunTurnSteps()
{
    const CWorld* world = GetWorld();
    CacheTurnPolicies(world != nullptr ? int32_t(world->TurnNumber) : 0);
    const IGameContext& context = GetGameContext();
    if (m_OrdersFromScript) {
        // The script's orders stand: nothing of the economy is decided here.
    } else if (context.IsCampaign()) {
        if (context.AllowsAIBuildingAndTraining()) {
            ManageCities();
            BuildResourceImprovements();
            OrderUnits();
        }
    } else {
        UpdateEconomyStatus();
        ChooseTaxRate();
        BuildResourceImprovements();
        RunDiplomacy();
        OrderUnits();
    }
    MoveAllUnitsAndEndTurn();
}

void CAIOpponent::CacheTurnPolicies(int32_t turn)
{
    const CAIPersonality* personality = GetPersonality();
    if (personality == nullptr) {
        return;
    }
    CAIMilitaryPolicy* policy = personality->GetMilitaryPolicy();   // borrowed
    if (policy != nullptr) {
        policy->AddRef();
    }
    CAIGamePhase* phase = personality->GetGamePhaseForTurn(turn);   // the look-up's reference
    ReleaseTurnState();
    m_MilitaryPolicy = policy;
    m_GamePhase = phase;
}

int32_t CAIOpponent::UpdateAI()
{
    // The script casts the sovereign's spells of a scripted player.
    return m_OrdersFromScript ? 0 : CAIFaction::UpdateAI();
}

CAIGamePhase* CAIOpponent::GetGamePhase() const
{
    return m_GamePhase;
}

CAIMilitaryPolicy* CAIOpponent::GetMilitaryPolicy() const
{
    return m_MilitaryPolicy;
}

bool CAIOpponent::AreUnitsStillMoving() const
{
    return AreUnitsMoving() != 0 || GetMovingUnitsCount() != 0;
}

void CAIOpponent::MoveAllUnitsAndEndTurn()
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
                     !GetGameContext().IsMultiplayer());
}

void CAIOpponent::WaitForUnitMoves(bool onTurnThread)
{
    // Inline, the frames check a set number of times, so the same seed
    // plays the same game.
    std::unique_lock<std::mutex> hold(m_EndTurnLock);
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

int32_t CAIOpponent::CheckEndOfTurnMoves()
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
        return 1;
    }
    FinishEndTurnWait(stopped);
    return 0;
}

void CAIOpponent::FinishEndTurnWait(bool unitsStopped)
{
    m_EndTurnFramesLeft = 0;
    if (unitsStopped) {
        SetWantsToEndTurn(1);
    } else {
        // Nothing else of the player waits on m_EndTurnLock: the order lists'
        // lock is safe to take under it.
        ResetTurnOrders();
        SetUnitsMoving(0);
        DebugMessage("AI-ERROR: AI Player was not able to move all of its units.");
    }
    m_EndTurnSignal.notify_all();
}
