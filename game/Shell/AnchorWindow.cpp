#include "game/Shell/AnchorWindow.h"

#include "engine/DrawManager.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/GUI/ToolTipWin.h"
#include "engine/KeyMapManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Shell/FullScreenMovie.h"
#include "game/Shell/RootWindowKeys.h"

namespace
{
constexpr uintptr_t CONTROL_BIT = 0x4000;
constexpr int32_t KEY_EVENT_MASK = 1;
// The full-screen movie window's end and skip, and the main window's
// message of a movie without owner that ended.
constexpr uint32_t MOVIE_ENDED = 0x0400;
constexpr uint32_t MOVIE_SKIPPED = 0x0401;
// Tasks were queued for the display device.
constexpr uint32_t DRAW_TASKS_QUEUED = 0x0403;
// The mouse codes an inactive application swallows.
constexpr uint32_t INACTIVE_FIRST_MOUSE_CODE = 0x8004;
constexpr uint32_t INACTIVE_LAST_MOUSE_CODE = 0x801E;

// The focus window's answer; 0 when none holds the focus. The anchor itself
// never forwards to itself.
intptr_t ForwardToFocus(MWin* anchor, uint32_t message, uintptr_t param, uintptr_t data)
{
    MWin* focus = MWin::GetKeyboardFocus();
    if (focus == nullptr || focus == anchor) {
        return 0;
    }
    return NotifySelfOrParent(focus, message, param, data);
}

// While another application is active the mouse and the keys change
// nothing, yet count as handled.
bool IsSwallowedWhileInactive(uint32_t code)
{
    const CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr || shell->IsActive()) {
        return false;
    }
    return (code >= INACTIVE_FIRST_MOUSE_CODE && code <= INACTIVE_LAST_MOUSE_CODE) || code == MWIN_KEY_DOWN ||
           code == MWIN_KEY_UP;
}

intptr_t DispatchToKeyMaps(uintptr_t param, int32_t modifiers, bool pressed)
{
    CKeyMapManager* keyMaps = GetKeyMapManager();
    if (keyMaps == nullptr) {
        return 0;
    }
    const int32_t keyCode = int32_t(param & 0xFFFF & ~CONTROL_BIT);
    return SUCCEEDED(keyMaps->DispatchKey(keyCode, modifiers, KEY_EVENT_MASK, pressed ? 1 : 0)) ? 1 : 0;
}
} // namespace

intptr_t AnchorWindowCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (IsSwallowedWhileInactive(code)) {
        return 1;
    }
    switch (code) {
    case MOVIE_ENDED:
    case MOVIE_SKIPPED:
        return OnFullScreenMovieOver(message);
    case DRAW_TASKS_QUEUED:
        // A graphics thread takes its queue itself at every pass; without
        // one this thread is the device's and takes it now.
        if (CDrawManager* drawManager = GetDrawManager(); drawManager != nullptr &&
                                                          !drawManager->IsGraphicsThreadRunning()) {
            drawManager->TakeQueuedTasks();
        }
        return 1;
    case MWIN_CHAR:
        return ForwardToFocus(window, message, param, data);
    case MWIN_KEY_DOWN:
        if (ForwardToFocus(window, message, param, data) == 1) {
            return 1;
        }
        // The shell's key message carries the Ctrl and Shift held as it
        // was sent (CBasicGameShell::GetModifierFlags).
        return DispatchToKeyMaps(param, int32_t(data & 0xFFFF), true);
    case MWIN_KEY_UP:
        if (HandleRootKeyRelease(param) == 1) {
            return 1;
        }
        if (ForwardToFocus(window, message, param, data) == 1) {
            return 1;
        }
        return DispatchToKeyMaps(param, int32_t(data & 0xFFFF), false);
    case MWIN_HOVER:
        if (AreGuiToolTipsEnabled()) {
            // Nothing under the mouse asked for a tooltip: the shown one goes.
            if (CToolTipManager* manager = GetToolTipManager()) {
                manager->HideToolTip();
            } else if (classToolTipWin* generic = GetGenericToolTipWindow()) {
                generic->ShowToolTipWindow(false);
            }
        }
        return 0;
    default:
        return 0;
    }
}
