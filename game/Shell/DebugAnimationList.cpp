/*
 * Queues the decree popup as a list of animations for developers. The overload without a mode
 * derives one from the main window's selection and passes it on, so both entries go through the
 * same permission check.
 */
#include "game/Shell/DebugAnimationList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/DecreeWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Shell/GameContext.h"

namespace
{
constexpr int32_t POPUP_KIND_DECREE = 46;

// A developer's tool: a shipped game reaches it only when started with
// -CHEAT, and never in a networked game, where it would play on one
// machine only.
bool AreDebugListsAllowed()
{
    // A missing shell counts as a program started without the switch.
    const CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr || !shell->IsCheatSwitchOn()) {
        EchoDebugMessage("WARNING: OpenDebugAnimationList refused: the program was started without -CHEAT");
        return false;
    }
    if (GetShellGameContext().IsMultiplayer()) {
        EchoDebugMessage("WARNING: OpenDebugAnimationList refused: a networked game takes no cheats");
        return false;
    }
    return true;
}
} // namespace

int32_t OpenDebugAnimationList()
{
    const CMainGameWnd* window = GetMainGameWnd();
    const bool unit = window != nullptr && window->IsUnitSelected();
    return OpenDebugAnimationList(unit ? CDecreeWnd::MODE_ANIMATIONS : CDecreeWnd::MODE_EMPTY);
}

int32_t OpenDebugAnimationList(int32_t mode)
{
    // Permission is tested first, so a refusal is logged even when there is no popup manager; a
    // missing manager alone returns 0 without a line.
    if (!AreDebugListsAllowed() || GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    // The smart pointer keeps the data alive across the queueing call.
    SmartPtr<CMessageBoxData> data(new CMessageBoxData());
    data->SetStyle(mode);
    QueueGamePopup(POPUP_KIND_DECREE, data.Get(), false);
    return 1;
}
