#pragma once

#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"

#include <cstdint>

// A player's clicks as the shell sends them: every message routed from the
// root window at the screen point, each press followed by its click (the
// release is where the press was), the release and a pointer move. The
// screens' lists hand their rows' clicks on themselves, so only a click
// routed this way shows whether a row's control answers it.
enum class ERoutedClick
{
    Left,
    Right,
    Double,
};

inline void RouteClickMessage(MWin& root, uint32_t code, int32_t x, int32_t y)
{
    RouteMessage(&root, MakeMWinMessage(code, 0), 0, PackGuiPoint(x, y));
}

// At the centre of the window (a row's control included).
inline void RouteClickAtCentre(MWin& root, const MWin& window, ERoutedClick kind)
{
    int32_t x = window.GetWidth() / 2;
    int32_t y = window.GetHeight() / 2;
    window.LocalToScreen(x, y);
    RouteClickMessage(root, MWIN_MOUSE_MOVE, x, y);
    const bool right = kind == ERoutedClick::Right;
    RouteClickMessage(root, right ? MWIN_RIGHT_DOWN : MWIN_LEFT_DOWN, x, y);
    RouteClickMessage(root, MWIN_MOUSE_MOVE, x, y);
    RouteClickMessage(root, right ? MWIN_RIGHT_CLICK : MWIN_LEFT_CLICK, x, y);
    RouteClickMessage(root, right ? MWIN_RIGHT_UP : MWIN_LEFT_UP, x, y);
    RouteClickMessage(root, MWIN_MOUSE_MOVE, x, y);
    if (kind == ERoutedClick::Double) {
        // The window system's second press comes as the double click.
        RouteClickMessage(root, MWIN_LEFT_DOUBLE_CLICK, x, y);
        RouteClickMessage(root, MWIN_MOUSE_MOVE, x, y);
        RouteClickMessage(root, MWIN_LEFT_CLICK, x, y);
        RouteClickMessage(root, MWIN_LEFT_UP, x, y);
        RouteClickMessage(root, MWIN_MOUSE_MOVE, x, y);
    }
}
