/*
 * Shows a modal SDL box, or writes caption and text to stderr when the environment offers no
 * usable display. ShowMessageBox asks IsHeadless first, so a headless run does not reach SDL, and
 * it falls back to the same stderr line when SDL reports a failure.
 */
#include "platform/os/MessageBox.h"

#include "platform/os/AsciiText.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform
{
namespace
{
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] != '\0';
}

void PrintToStderr(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "Message box: %s: %s\n", caption.c_str(), text.c_str());
    // Pushes the line out at once, even if stderr has been given a buffer and the program ends
    // abruptly afterwards.
    std::fflush(stderr);
}
} // namespace

bool IsHeadless()
{
    // A value of "0" does not force a box: it only leaves the decision to the tests below.
    const char* headless = std::getenv("SUNDERMOOR_HEADLESS");
    if (headless && headless[0] != '\0' && std::string_view(headless) != "0") {
        return true;
    }
    if (IsSet("CI")) {
        return true;
    }
    // These drivers have no screen to put a box on; SDL would try X11 behind them.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (EqualsNoCase(driver, "offscreen") || EqualsNoCase(driver, "dummy"))) {
        return true;
    }
    return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

int ShowMessageBox(const std::string& caption, const std::string& text, EMessageBoxIcon icon, void* ownerWindow)
{
    if (IsHeadless()) {
        PrintToStderr(caption, text);
        return MESSAGE_BOX_OK;
    }
    Uint32 flags = 0;
    switch (icon) {
    case MESSAGE_BOX_INFORMATION: flags = SDL_MESSAGEBOX_INFORMATION; break;
    case MESSAGE_BOX_WARNING: flags = SDL_MESSAGEBOX_WARNING; break;
    case MESSAGE_BOX_ERROR: flags = SDL_MESSAGEBOX_ERROR; break;
    case MESSAGE_BOX_NONE: break;
    }
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), static_cast<SDL_Window*>(ownerWindow)) != 0) {
        // No box could open (the display went away): the text must still reach someone.
        PrintToStderr(caption, text);
        return 0;
    }
    return MESSAGE_BOX_OK;
}
} // namespace platform
