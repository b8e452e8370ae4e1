/*
 * Owns the long-lived helpers of a battle's screen and decides when the turn-order list slides.
 * Starting creates whichever of the text manager and the updater is lacking, each rebuild may add
 * a slide process, and releasing drops the references. The rebuild count links these steps: it
 * tells a battle's first order from the later ones, so it is reset with a new updater and on
 * release.
 */
#include "game/processes/TacticalBattleScreenProcesses.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalTurnOrder.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/CombatTextManagerProcess.h"
#include "game/processes/ProcessTypes.h"
#include "game/processes/TacticalBattleAnimateInitiativeListProcess.h"
#include "game/processes/TacticalGUIUpdater.h"

namespace
{
// What the battle screen holds. Game thread only.
struct SBattleScreenProcesses
{
    SmartPtr<CTacticalGUIUpdater> updater;
    // Rebuilds of the turn-order list since the processes were started.
    int32_t rebuilds = 0;
};

SBattleScreenProcesses& GetHeld()
{
    // Built on first use and kept until the program ends, so the updater's reference lasts until
    // it is released or replaced.
    static SBattleScreenProcesses held;
    return held;
}

// A killed process can still be referenced here, so the dead flag counts as well as the pointer.
bool IsHeld(const CProcess* process)
{
    return process != nullptr && !process->IsDead();
}
} // namespace

void StartTacticalBattleProcesses()
{
    CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr || shell->GetProcessManager() == nullptr) {
        return;
    }
    SBattleScreenProcesses& held = GetHeld();
    if (GetBattleCombatTextManager() == nullptr) {
        SmartPtr<CCombatTextManagerProcess> texts(new CCombatTextManagerProcess());
        shell->AddProcess(texts.Get());
        SetBattleCombatTextManager(texts.Get());
    }
    if (!IsHeld(held.updater.Get())) {
        held.updater.Reset(new CTacticalGUIUpdater());
        shell->AddProcess(held.updater.Get());
        // Reset only along with a new updater: starting again in mid-battle keeps the count, and
        // the next order still slides.
        held.rebuilds = 0;
    }
}

void RebuildTacticalInitiativeList()
{
    SBattleScreenProcesses& held = GetHeld();
    CBasicGameShell* shell = GetBasicGameShell();
    CTacticalBattle* battle = GetTacticalBattle();
    // The first order of a battle is shown as it stands.
    if (held.rebuilds++ == 0 || shell == nullptr || shell->GetProcessManager() == nullptr || battle == nullptr) {
        return;
    }
    // The old slide must go before the new one starts. The new one takes the list's current
    // position as its resting place, and a list caught halfway would settle too high.
    shell->RemoveProcessesOfType(ProcessType::TACTICAL_INITIATIVE_LIST);
    IGamePresentation& presentation = GetGamePresentation();
    InitiativeEvent* first = battle->GetTurnOrder().GetCurrentEntry();
    // Without a current entry both the unit and the entry are passed as null, and the list slides
    // all the same.
    shell->AddProcess(new CTacticalBattleAnimateInitiativeListProcess(
        presentation.GetTacticalTurnOrderList(), presentation.GetTacticalTurnOrderEntryHeight(),
        first != nullptr ? first->GetUnit() : nullptr, first));
}

CTacticalGUIUpdater* GetTacticalGUIUpdater()
{
    CTacticalGUIUpdater* updater = GetHeld().updater.Get();
    return IsHeld(updater) ? updater : nullptr;
}

void ReleaseTacticalBattleProcesses()
{
    SBattleScreenProcesses& held = GetHeld();
    held.updater.Reset();
    held.rebuilds = 0;
    SetBattleCombatTextManager(nullptr);
}
