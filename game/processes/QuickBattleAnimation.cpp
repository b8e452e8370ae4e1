/*
 * Builds the six processes of an acted-out quick battle and hands them to the shell as a single
 * chain. All are created before any is added, so a failed allocation leaves nothing running. The
 * constructors already have effects: the animate process pairs the units, and the clean-up process
 * records the attacker's offset and counts itself as waiting.
 */
#include "game/processes/QuickBattleAnimation.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/WaitProcess.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Objects/Unit.h"
#include "game/processes/QuickBattleAnimateUnitsProcess.h"
#include "game/processes/QuickBattleCleanupProcess.h"
#include "game/processes/QuickBattleMoveCameraProcess.h"
#include "game/processes/QuickBattleMoveUnitsProcess.h"
#include "game/processes/QuickBattleRotateUnitsProcess.h"

#include <new>

namespace
{
// The pause between the last blow and the units being put back.
constexpr uint32_t AFTER_BLOWS_WAIT_MS = 250;
} // namespace

int StartQuickBattleAnimation(CUnit* attacker, CBasicGameObject* defender, CBattleResults* results)
{
    CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr || attacker == nullptr || defender == nullptr) {
        EchoDebugMessage("WARNING: StartQuickBattleAnimation: %s; the battle is not acted out",
                         shell == nullptr ? "no shell" : "a unit is missing");
        return 0;
    }
    // Built in the chain's order; held here until the chain holds them.
    SmartPtr<CProcess> camera(new (std::nothrow) CQuickBattleMoveCameraProcess(attacker, defender));
    SmartPtr<CProcess> move(new (std::nothrow) CQuickBattleMoveUnitsProcess(attacker, defender));
    SmartPtr<CProcess> rotate(new (std::nothrow) CQuickBattleRotateUnitsProcess(attacker, defender));
    // From here on the two units are each other's combat opponents, so a later return that adds
    // nothing has to undo this.
    SmartPtr<CProcess> animate(new (std::nothrow) CQuickBattleAnimateUnitsProcess(attacker, defender, results));
    SmartPtr<CProcess> wait(new (std::nothrow) CWaitProcess(AFTER_BLOWS_WAIT_MS));
    // Must be built before the chain runs, because its constructor saves where the attacker stands
    // before the lunge moves it.
    SmartPtr<CProcess> cleanup(new (std::nothrow) CQuickBattleCleanupProcess(attacker, defender, results));
    if (!camera || !move || !rotate || !animate || !wait || !cleanup) {
        EchoDebugMessage("WARNING: StartQuickBattleAnimation: out of memory; the battle is not acted out");
        if (animate) {
            // Its construction paired the two; no clean-up will part them.
            attacker->SetCombatTarget(nullptr, 0);
            // A defender that is not a unit gives null here and is left alone.
            if (CUnit* unit = dynamic_cast<CUnit*>(defender)) {
                unit->SetCombatTarget(nullptr, 0);
            }
        }
        return 0;
    }
    // Append order is running order. Only the camera process goes to the shell; the other five
    // hang from it.
    camera->AppendProcess(move);
    camera->AppendProcess(rotate);
    camera->AppendProcess(animate);
    camera->AppendProcess(wait);
    camera->AppendProcess(cleanup);
    return shell->AddProcess(camera.Get()) != 0 ? 1 : 0;
}
