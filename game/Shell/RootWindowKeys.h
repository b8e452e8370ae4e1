#pragma once

#include <cstdint>
#include <string>

// The root window's own keys, on their release, before the key goes on to
// the keyboard-focus window and the key maps (AnchorWindow.h). The key word
// is the GUI message's: the key code in the low bits, 0x4000 with Ctrl.
//   - F3 (with or without Ctrl): the effect-debug lines switch on or off
//     (off empties the debug text);
//   - Ctrl+D: the statistics overlay switches on or off;
//   - otherwise Print Screen: a screenshot (QueueShellScreenshot), and the
//     key is used up;
//   - Ctrl+X, Ctrl+C, Ctrl+V on the entry field that has the focus: its
//     text to the clipboard (and the field emptied), or the clipboard's
//     first line inserted at its caret; a private field gives nothing to
//     the clipboard and a read-only one takes nothing from it;
//   - the key that types "'" in a networked game whose world runs: the
//     hidden chat dialog shows, in front.
//
// Threads: main thread.

// 1 when the key was used up, 0 when it goes on.
int HandleRootKeyRelease(uintptr_t keyParam);

// "<folder><game folder name>_<seconds>.<extension>" of the screenshot
// format (0 jpg, 1 bmp, 2 tga, 3 png, 4 dib); empty for any other format.
std::string FormatShellScreenshotName(const std::string& folder, const std::string& gameFolder, int64_t seconds,
                                      int32_t format);
// The shell's screenshot: the user folder's "ScreenShots/" made, and a
// 1024 x 768 copy of the back buffer queued into it under the name above
// (the current time, the shell's screenshot format). The file queued, or
// empty when there is no shell or draw manager or the format is unknown.
std::string QueueShellScreenshot();
