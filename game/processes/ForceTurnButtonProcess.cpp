#include "game/processes/ForceTurnButtonProcess.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/World/IGameEndShell.h"
#include "game/processes/ProcessTypes.h"

#include <atomic>

namespace
{
// The turn button's state as the main game window would keep it.
// Waits for: CMainGameWnd
std::atomic<int32_t> g_TurnButtonState{0};
} // namespace

CForceTurnButtonProcess::CForceTurnButtonProcess() : CProcess(ProcessType::START_UP)
{
    SetName("CForceTurnButtonProcess");
}

void CForceTurnButtonProcess::OnUpdate(uint32_t)
{
    // The main game window counts as there until it exists: the turn
    // button's action is the game-end shell's.
    // Waits for: CMainGameWnd
    GetGameEndShell().EndLocalTurnFromMainWindow();
    g_TurnButtonState = 0;
    Kill();
}

void ForceTurnButton(int32_t value)
{
    RunOnGameThread([value]() {
        CBasicGameShell* shell = GetBasicGameShell();
        if (shell == nullptr) {
            return;
        }
        g_TurnButtonState = value;
        SmartPtr<CProcess> process(new CForceTurnButtonProcess());
        shell->AddProcess(process.Get());
    });
}

int32_t GetForcedTurnButtonState()
{
    return g_TurnButtonState;
}
