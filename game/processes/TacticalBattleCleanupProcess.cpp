/*
 * Ends an exchange by setting the units free again. The first update lifts the movement pause and
 * stops the attacker, later ones wait, and the last refreshes the map view and calls Kill. The
 * release of the combat targets sits in FinishExchange, which Kill and the destructor share,
 * guarded by the dead flag so that it runs once whichever comes first.
 */
#include "game/processes/TacticalBattleCleanupProcess.h"

#include "game/Battle/TacticalUnit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/TacticalExchange.h"

namespace
{
constexpr float CLEANUP_SETTLE_MS = 50.0f;
}

CTacticalBattleCleanupProcess::CTacticalBattleCleanupProcess(CTacticalUnit* attacker, CTacticalUnit* defender)
    : CTacticalBattleExchangeProcess(attacker, defender)
{
    SetName("CTacticalBattleCleanupProcess");
}

CTacticalBattleCleanupProcess::~CTacticalBattleCleanupProcess()
{
    // Covers a link dropped before it was killed, for which the targets would otherwise stay set.
    if (!IsDead()) {
        FinishExchange();
    }
}

void CTacticalBattleCleanupProcess::FinishExchange()
{
    CTacticalUnit* attacker = m_Attacker.Get();
    CTacticalUnit* defender = m_Defender.Get();
    if (attacker != nullptr && defender != nullptr) {
        attacker->CheckCombatTextSpawned();
        defender->CheckCombatTextSpawned();
        // The pair lets go of each other: the battle goes on.
        attacker->SetAttackTarget(nullptr);
        defender->SetAttackTarget(nullptr);
        attacker->StopMoving(false);
    }
}

void CTacticalBattleCleanupProcess::Kill()
{
    // Calls the base process's Kill and not the exchange's, because that one would reset both unit
    // references before FinishExchange can use them. They are let go by the last line, and a
    // second Kill skips the clean-up.
    if (!IsDead()) {
        // Dead first: the units' clean-up may reach the process list.
        CProcess::Kill();
        FinishExchange();
    }
    CTacticalBattleExchangeProcess::Kill();
}

void CTacticalBattleCleanupProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    CTacticalUnit* attacker = m_Attacker.Get();
    CTacticalUnit* defender = m_Defender.Get();
    if (attacker == nullptr) {
        Kill();
        return;
    }
    if (m_State == 0) {
        attacker->SetMovementPaused(false);
        if (defender != nullptr) {
            defender->SetMovementPaused(false);
        }
        attacker->StopMoving(false);
        m_State = 1;
        return;
    }
    m_TimerMs += float(elapsedMs);
    // The timer also runs while the attacker walks, and exactly 50 ms is not enough: standing
    // still with 25 ms updates, it passes at 75.
    if (IsTacticalMovePending(*attacker) || m_TimerMs <= CLEANUP_SETTLE_MS) {
        return;
    }
    IGamePresentation& presentation = GetGamePresentation();
    // Done before Kill, while the references still hold the units; the defender may be null here.
    if (presentation.IsTacticalScreenShown()) {
        presentation.RefreshTacticalViewAfterExchange(attacker, defender);
    }
    Kill();
}
