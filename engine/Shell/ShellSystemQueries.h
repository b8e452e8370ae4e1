#pragma once

#include <cstdint>
#include <string>

// The engine shell's small questions to the system: the clipboard's text for
// copy and paste in text fields, the process's memory for the statistics
// overlay and the logs, and the test for an old Windows that a few fallbacks
// were keyed to.
//
// Threads: the clipboard on the game thread (the window system's); the
// other two on any thread.

// The clipboard's text as UTF-8; false (text empty) when it holds none or
// cannot be read.
bool GetClipboardText(std::string& text);
// Puts the text on the clipboard. False for a null text or a clipboard that
// cannot be written; it then keeps what it had.
bool SetClipboardText(const char* text);

// The process's resident size in bytes; 0 when it cannot be read.
uint64_t GetWorkingSetSize();

// Always false: the program never runs on a Windows older than 6.0, so every
// caller takes its current-system branch.
bool IsPreVistaWindows();
