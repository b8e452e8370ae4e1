/*
 * Gates the chain on the world's battle-animation flag, then centres the map for a battle of the
 * local player. State 0 repeats until the flag is claimed; states 2 and 3 let further updates pass
 * before the process ends and its successor may run.
 */
#include "game/processes/QuickBattleMoveCameraProcess.h"

#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "game/processes/ProcessTypes.h"

CQuickBattleMoveCameraProcess::CQuickBattleMoveCameraProcess(CUnit* attacker, CBasicGameObject* defender)
    : CProcess(ProcessType::WORLD_ANIMATION), m_Units(attacker, defender)
{
    SetName("CQuickBattleMoveCameraProcess");
}

void CQuickBattleMoveCameraProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    switch (m_State) {
    case 0: {
        CWorld* world = GetWorld();
        if (world == nullptr || !m_Units.attacker) {
            Kill();
            return;
        }
        // One battle is acted out at a time; the clean-up gives the flag back.
        int32_t free = 0;
        // Test and claim are one atomic step. A failed exchange overwrites free, which is why it
        // is set to 0 again in each update.
        if (!world->QuickBattleRunning.compare_exchange_strong(free, 1)) {
            return;
        }
        const bool local = m_Units.LocalPlayerTakesPart();
        if (!local) {
            Kill();
            return;
        }
        const CGridPoint destination = m_Units.attacker->GetDestination();
        int32_t x = destination.m_X;
        int32_t y = destination.m_Y;
        // An attacker with destination (-1, -1) and a combat target on tile (12, 7) centres the
        // view on (12, 7).
        if ((x < 0 || y < 0) && m_Units.attacker->GetCombatTarget() != nullptr) {
            x = m_Units.attacker->GetCombatTarget()->GetTileX();
            y = m_Units.attacker->GetCombatTarget()->GetTileY();
        }
        GetGamePresentation().CentreMainMapView(x, y);
        m_State = 2;
        return;
    }
    case 2:
        m_State = 3;
        return;
    default:
        Kill();
        return;
    }
}
