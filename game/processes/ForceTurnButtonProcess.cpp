#include "game/processes/ForceTurnButtonProcess.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/World/IGameEndShell.h"
#include "game/processes/ProcessTypes.h"

#include <atomic>

namespace
{
// The forced value of the last press, 0 once the press was made.
std::atomic<int32_t> g_TurnButtonState{0};
} // namespace

CForceTurnButtonProcess::CForceTurnButtonProcess() : CProcess(ProcessType::START_UP)
{
    SetName("CForceTurnButtonProcess");
}

void CForceTurnButtonProcess::OnUpdate(uint32_t)
{
    // The main game screen's turn button; the developer programs, which
    // have none, end the turn as the game-end shell does.
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->EndTurn();
    } else {
        GetGameEndShell().EndLocalTurnFromMainWindow();
    }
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
