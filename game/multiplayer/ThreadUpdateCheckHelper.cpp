#include "game/multiplayer/MultiplayerClientThreads.h"

#include "platform/online/OnlineService.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"

#include "engine/Core/DebugLog.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/multiplayer/MultiplayerClient.h"

#include <atomic>

namespace
{
// Set until the first run of any update-check thread of this program: the
// service read the version information when the client started, so the
// first check asks for no refresh.
std::atomic<int32_t> s_FirstRunSinceStart{1};

// The update dialog's answer that ends the program so it can be updated.
constexpr int32_t UPDATE_DIALOG_CLOSE_PROGRAM = 1;
} // namespace

CThreadUpdateCheckHelper::CThreadUpdateCheckHelper(CMultiplayerClient* client)
    : CThreadHelper(0, 1, 1, CMultiplayerClient::WORKER_PAUSE_MS), m_Client(client)
{
}

CThreadUpdateCheckHelper::~CThreadUpdateCheckHelper() = default;

int CThreadUpdateCheckHelper::Run(uint32_t /*elapsedMs*/)
{
    if (m_DialogShown == 0) {
        if (s_FirstRunSinceStart.exchange(0) == 0) {
            QLNRequestVersionInfoRefresh();
        }
        m_DialogShown = 1;
        if (QLNIsAppUpdateRequiredDialog(0) != 0) {
            return 1;
        }
        // No update: idle until the next check sets the event.
        m_Client->OnUpdateCheckIdle();
        ResetWaitForEvent();
        m_DialogShown = 0;
        return 1;
    }
    int32_t result = 0;
    if (QLNGetUpdateDialogResult(&result) == 0) {
        return 1;
    }
    if (result == UPDATE_DIALOG_CLOSE_PROGRAM) {
        CBasicGameShell* shell = GetBasicGameShell();
        if (shell != nullptr && shell->GetWindow() != nullptr) {
            DebugMessage("Multiplayer client: the player chose to update; the game closes");
            platform::PostMessage(shell->GetWindow(), platform::WM_CLOSE, 0, 0);
        } else {
            DebugMessage("WARNING: Multiplayer client: the player chose to update, but there is no game window "
                         "to close");
        }
        return 0;
    }
    // Later checks are skipped: the update state is set.
    m_Client->EnableQuickMatchUpdates(1);
    return 0;
}

void CThreadUpdateCheckHelper::ResetFirstRunForTests()
{
    s_FirstRunSinceStart = 1;
}
