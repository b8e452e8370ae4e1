/*
 * Checks its waiting conditions afresh on each update, so nothing has to wake it; the first update
 * that finds them all clear hands the results to the world and ends the process.
 */
#include "game/Battle/BattleEndFireEventProcess.h"

#include "game/Battle/BattleResults.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

CBattleEndFireEventProcess::CBattleEndFireEventProcess(CBattleResults* results)
    : CProcess(TYPE), m_Results(results)
{
    SetName("CBattleEndFireEventProcess");
}

CBattleEndFireEventProcess::~CBattleEndFireEventProcess() = default;

bool CBattleEndFireEventProcess::IsLevelUpPending() const
{
    // Null results end the loop at once and so hold nothing up.
    for (int32_t i = 0; m_Results && i < m_Results->GetParticipantCount(); ++i) {
        SmartPtr<CUnit> unit;
        unit.Attach(m_Results->GetParticipantUnit(i));
        if (unit && !unit->IsDestroyed() && unit->HasPendingLevelUps()) {
            return true;
        }
    }
    return false;
}

void CBattleEndFireEventProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead() || GetGamePresentation().IsTacticalScreenShown() || IsLevelUpPending()) {
        return;
    }
    CWorld* world = GetWorld();
    if (world != nullptr && world->IsGameRunning != 0) {
        world->PostBattleFinished(m_Results.Get());
    }
    // Also reached when no game is running, so the process does not linger.
    Kill();
}
