/*
 * Ends an acted-out quick battle: puts the units back, applies the results and lets the next
 * battle start. Each instance counts itself in a shared atomic counter when built and leaves it
 * once, either after applying its results or when destroyed without having run. It also remembers
 * how many worlds had ended at construction, so that an instance outliving its world applies
 * nothing.
 */
#include "game/processes/QuickBattleCleanupProcess.h"

#include "engine/Core/Thread.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/BattleResultsProcessing.h"
#include "game/Battle/PendingBattles.h"
#include "game/Battle/QuickBattle.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "game/processes/ProcessTypes.h"
#include "game/processes/QuickBattleMoveUnitsProcess.h"
#include "game/processes/WorldProcesses.h"

#include <atomic>

namespace
{
std::atomic<int32_t> g_WaitingCleanups{0};
} // namespace

CQuickBattleCleanupProcess::CQuickBattleCleanupProcess(CUnit* attacker, CBasicGameObject* defender,
                                                       CBattleResults* results)
    : CProcess(ProcessType::WORLD_ANIMATION), m_Units(attacker, defender), m_Results(results)
{
    SetName("CQuickBattleCleanupProcess");
    m_World = GetEndedWorldCount();
    ++g_WaitingCleanups;
    if (attacker != nullptr) {
        m_AttackerWasOnScreen = attacker->IsOnScreen();
        // Read at construction because the move process changes the attacker's position long
        // before OnInitialize runs.
        GetTileOffset(*attacker, m_SavedOffsetX, m_SavedOffsetY);
    }
}

CQuickBattleCleanupProcess::~CQuickBattleCleanupProcess()
{
    // Covers a chain destroyed before its clean-up ran; otherwise the count would stay too high.
    StopWaiting();
}

int32_t CQuickBattleCleanupProcess::GetWaitingCount()
{
    return g_WaitingCleanups.load();
}

void CQuickBattleCleanupProcess::ForgetWaitingCleanups()
{
    // With two waiting, this sets 0, and their later StopWaiting calls must not subtract, or the
    // count would reach -2. The ended-world count has to have advanced for them to see that.
    g_WaitingCleanups = 0;
}

void CQuickBattleCleanupProcess::StopWaiting()
{
    // OnInitialize and the destructor both come here; the flag lets only the first call subtract.
    if (m_Waiting) {
        m_Waiting = false;
        // Those of an ended world were forgotten at once.
        if (!IsForEndedWorld()) {
            --g_WaitingCleanups;
        }
    }
}

bool CQuickBattleCleanupProcess::IsForEndedWorld() const
{
    return m_World != GetEndedWorldCount();
}

void CQuickBattleCleanupProcess::OnInitialize()
{
    if (IsForEndedWorld()) {
        // Its units and results are the ended world's: the next one must
        // not see them applied.
        StopWaiting();
        Kill();
        return;
    }
    CUnit* attacker = m_Units.attacker.Get();
    CUnit* defender = m_Units.DefenderUnit();
    if (attacker != nullptr) {
        attacker->SetMovementPaused(false);
    }
    if (defender != nullptr) {
        defender->SetMovementPaused(false);
    }
    if (attacker != nullptr) {
        float x = m_SavedOffsetX;
        float y = m_SavedOffsetY;
        // An attacker that was off screen at construction gets its present offset as the target,
        // so it stays where it is instead of returning to the saved one.
        if (!m_AttackerWasOnScreen) {
            GetTileOffset(*attacker, x, y);
        }
        attacker->StopMoving(false);
        attacker->RequestSetDestinationWithinTile(SVector3{x, y, 0.0f});
        attacker->ResetDeathAnimationCount();
        attacker->ResetCharacterAnimations();
        attacker->SetCombatTarget(nullptr, 0);
        // Ends the hold that the rotate process left on the attacker; the defender's was already
        // released there.
        attacker->SetHoldCharacterOffsets(0);
        attacker->SetInBattle(0);
        CQuickBattleMoveUnitsProcess::ClearTileClaim(*attacker);
    }
    if (defender != nullptr) {
        defender->SetCombatTarget(nullptr, 0);
        defender->ResetDeathAnimationCount();
        defender->ResetCharacterAnimations();
        // Undoes the move process, which registered a city defender on the map for the fight.
        if (defender->IsInCity()) {
            defender->SetRegistered(false);
        }
        defender->SetInBattle(0);
        CQuickBattleMoveUnitsProcess::ClearTileClaim(*defender);
    }
    const bool local = m_Units.LocalPlayerTakesPart();
    if (m_Results && local) {
        GetGamePresentation().OpenBattleResolution(m_Results.Get(), 0);
        if (attacker != nullptr) {
            ClearPendingBattlePopupMark(attacker->GetObjectID());
        }
    }
    // Applied whether or not the local player takes part; only the window above depends on that.
    if (m_Results) {
        ProcessBattleResults(m_Results.Get());
    }
    // Comes after the results are applied, so GetWaitingCount includes this battle until its
    // consequences are in the world.
    StopWaiting();
    if (CWorld* world = GetWorld()) {
        // A camera process of another chain, retrying in each update, can now claim the flag.
        world->QuickBattleRunning = 0;
        // The computer players' thread waits while a battle is acted out
        // or waits for its clean-up.
        if (world->AIThread != nullptr) {
            world->AIThread->Wake();
        }
    }
    if (m_Results) {
        PostQuickBattleFinished(m_Results.Get());
    }
    Kill();
}
