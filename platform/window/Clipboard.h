#pragma once

#include <string>

// The desktop's clipboard, as text. The text is UTF-8 both ways; the desktop
// itself offers it to other programs in each text form they ask for (on X11
// the UTF-8 and the Latin-1 targets, on Wayland its plain-text types), which
// stands in for the separate wide and code-page copies a Windows clipboard
// keeps.
//
// Threads: the thread that started the window system (InitializeWindowSystem),
// like the rest of the window module. Without the window system running both
// answer false and change nothing.
namespace platform
{
// False when the clipboard holds no text or cannot be read; text is then empty.
bool GetClipboardText(std::string& text);
// False when the text could not be put there (the clipboard keeps what it had).
bool SetClipboardText(const std::string& text);
} // namespace platform
