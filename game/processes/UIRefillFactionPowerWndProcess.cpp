/*
 * Merges requests to refill the faction power panel into one waiting process. The start function
 * looks through the shell's processes for a live refill and adds a new one when it finds none; the
 * process then refreshes the panel as it initializes and ends.
 */
#include "game/processes/UIRefillFactionPowerWndProcess.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/ProcessTypes.h"

#include <vector>

CUIRefillFactionPowerWndProcess::CUIRefillFactionPowerWndProcess() : CProcess(ProcessType::REFILL_FACTION_POWER)
{
    SetName("CUIRefillFactionPowerWndProcess");
}

void CUIRefillFactionPowerWndProcess::OnInitialize()
{
    GetGamePresentation().RefreshFactionPowerWnd();
    Kill();
}

void StartRefillFactionPowerWndProcess()
{
    // The search and the add run together on the game thread, so two requests cannot both find the
    // list empty and add a refill each.
    RunOnGameThread([]() {
        CBasicGameShell* shell = GetBasicGameShell();
        CProcessManager* processes = shell != nullptr ? shell->GetProcessManager() : nullptr;
        // Without a process manager the request is dropped, not kept for later.
        if (processes == nullptr) {
            return;
        }
        std::vector<SmartPtr<CProcess>> waiting;
        processes->FindProcessesOfType(ProcessType::REFILL_FACTION_POWER, waiting, 1, 0);
        // A refill that has run this frame is dead but still listed: a change
        // after it needs a refill of its own.
        for (const SmartPtr<CProcess>& process : waiting) {
            if (!process->IsDead()) {
                return;
            }
        }
        SmartPtr<CProcess> refill(new CUIRefillFactionPowerWndProcess());
        shell->AddProcess(refill.Get());
    });
}
