#include "game/Shell/AnchorWindow.h"

#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/GUI/ToolTipWin.h"
#include "engine/KeyMapManager.h"
#include "game/Shell/FullScreenMovie.h"

namespace
{
constexpr uintptr_t CONTROL_BIT = 0x4000;
constexpr int32_t KEY_EVENT_MASK = 1;
// The full-screen movie window's end and skip, and the main window's
// message of a movie without owner that ended.
constexpr uint32_t MOVIE_ENDED = 0x0400;
constexpr uint32_t MOVIE_SKIPPED = 0x0401;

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
} // namespace

intptr_t AnchorWindowCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MOVIE_ENDED:
    case MOVIE_SKIPPED:
        return OnFullScreenMovieOver(message);
    case MWIN_CHAR:
        return ForwardToFocus(window, message, param, data);
    case MWIN_KEY_DOWN:
    case MWIN_KEY_UP: {
        if (ForwardToFocus(window, message, param, data) == 1) {
            return 1;
        }
        CKeyMapManager* keyMaps = GetKeyMapManager();
        if (keyMaps == nullptr) {
            return 0;
        }
        const int32_t keyCode = int32_t(param & 0xFFFF & ~CONTROL_BIT);
        const int32_t modifiers = int32_t(data & 0xFFFF);
        const int32_t state = code == MWIN_KEY_DOWN ? 1 : 0;
        return SUCCEEDED(keyMaps->DispatchKey(keyCode, modifiers, KEY_EVENT_MASK, state)) ? 1 : 0;
    }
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
