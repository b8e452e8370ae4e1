#pragma once

class MWin;

// The windows that popup requests open. Each exists once, made hidden by
// the shell or by the window that owns it, and registers itself here under
// its class name ("CMessageBoxWnd"); the popup manager finds it by that
// name. A kind whose window is not registered has no window in this run.
//
// Windows are held by handles: a window deleted without unregistering
// reads as not registered.
//
// Threads: main thread.

// Replaces a window registered under the name; a null window unregisters.
void RegisterPopupWindow(const char* className, MWin* window);
// Only when that window is the one registered (a newer one stays).
void UnregisterPopupWindow(const char* className, const MWin* window);
// Null when none is registered or it has been deleted.
MWin* FindPopupWindow(const char* className);
// Every registration forgotten (the shell's uninitialisation, tests).
void ClearPopupWindows();
