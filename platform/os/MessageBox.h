#pragma once

#include <string>

// Modal message boxes for start-up errors and warnings, shown before or
// without the game's own GUI. In a headless run (tests, CI, a server without
// a display) nothing may wait for a click, so the box becomes one line on
// stderr, "Message box: <caption>: <text>", and the call returns at once.
namespace platform
{
enum EMessageBoxIcon
{
    MESSAGE_BOX_NONE,
    MESSAGE_BOX_INFORMATION,
    MESSAGE_BOX_WARNING,
    MESSAGE_BOX_ERROR,
};

// The answer of a box that was shown or logged; 0 means no box could be shown
// (its text then went to stderr all the same).
constexpr int MESSAGE_BOX_OK = 1;

// True when SUNDERMOOR_HEADLESS is set to anything but "0", when CI is set,
// when SDL is told to use its offscreen or dummy video driver, or when neither
// DISPLAY nor WAYLAND_DISPLAY is set.
bool IsHeadless();

// ownerWindow is the SDL window the box belongs to, or null for none.
int ShowMessageBox(const std::string& caption, const std::string& text, EMessageBoxIcon icon,
                   void* ownerWindow = nullptr);
} // namespace platform
