#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The program's window and its message queue, with the semantics the shell
// was written for: a window procedure receives numbered messages (see
// WindowMessages.h) with wParam/lParam packed as MessageParams.h describes,
// and a loop peeks, removes and dispatches them. Input from the system is
// translated into that queue whenever PeekMessage looks at it.
//
// Threads: main thread only. Every function here, the window procedure calls
// included, belongs to the thread that called InitializeWindowSystem.
namespace platform
{
struct SWindow;

using WindowProc = intptr_t (*)(SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct SMessage
{
    SWindow* window = nullptr;   // null for a message to the thread (WM_QUIT)
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Inclusive left/top, exclusive right/bottom, in screen pixels.
struct SRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct SMonitor
{
    void* handle = nullptr;   // stable for the run; never dereferenced
    SRect area;
    SRect workArea;           // the area less panels and docks, where known
};

// False when the video system cannot start; the reason is in
// GetWindowSystemError(). Calling it again after success does nothing.
bool InitializeWindowSystem();
// Destroys windows still open (without sending them WM_DESTROY), empties the
// queue and stops the video system.
void ShutdownWindowSystem();
// The last failure of this module, or "".
std::string GetWindowSystemError();

// In the system's order; empty when the window system is not running.
std::vector<SMonitor> EnumerateMonitors();
// The monitor whose area holds the point; null when none does and !nearest,
// else the one closest to it. Null for an empty list. The pointer is into
// the given list.
const SMonitor* MonitorFromPoint(const std::vector<SMonitor>& monitors, int32_t x, int32_t y, bool nearest);
// 0 x 0 when the window system is not running.
void GetPrimaryScreenSize(int32_t& width, int32_t& height);

// Creates the window hidden and without a frame (popup style), able to carry
// an OpenGL context where the video driver has OpenGL, and sends WM_CREATE
// through proc before returning. Null on failure (reason in
// GetWindowSystemError()), also when proc answers WM_CREATE with -1.
// Width and height are the client size, x and y its corner on the screen.
SWindow* CreateMainWindow(const std::string& title, int32_t x, int32_t y, int32_t width, int32_t height,
                          WindowProc proc, bool resizable = false);
// Sends WM_DESTROY through the procedure, then destroys the window and drops
// the messages still queued for it. The pointer is invalid afterwards; a
// second call with it, or a null window, does nothing.
void DestroyMainWindow(SWindow* window);
// True while the window exists (between creation and DestroyMainWindow).
bool IsWindowAlive(const SWindow* window);

void ShowMainWindow(SWindow* window, bool show);
// Caption and minimize box (windowed) or none (popup).
void SetWindowFrame(SWindow* window, bool bordered);
// Desktop full screen: the window covers its monitor at the desktop's mode.
void SetFullscreen(SWindow* window, bool fullscreen);
// Places the client area: (x, y) is its corner on the screen.
void MoveWindow(SWindow* window, int32_t x, int32_t y, int32_t width, int32_t height);
// Outer size minus client size; 0 where the system does not say (no frame,
// no window manager).
void GetBorderSize(SWindow* window, int32_t& horizontal, int32_t& vertical);
SRect GetClientRectOnScreen(SWindow* window);
void ScreenToClient(SWindow* window, int32_t& x, int32_t& y);
void SetWindowTitle(SWindow* window, const std::string& title);
// The display's gamma ramp while the window has the focus (256 entries a
// channel, 0..65535); the window system restores the desktop's when it
// loses it. False when the window system cannot change or read it (a
// display without gamma control, the offscreen driver).
bool SetWindowGammaRamp(SWindow* window, const uint16_t red[256], const uint16_t green[256],
                        const uint16_t blue[256]);
bool GetWindowGammaRamp(SWindow* window, uint16_t red[256], uint16_t green[256], uint16_t blue[256]);

// Looks at the queue after translating the system's pending input. False
// when it is empty. WM_QUIT comes once every other message has been taken;
// with remove it is taken too.
bool PeekMessage(SMessage& out, bool remove);
// Appends; dispatching a message for a window that no longer exists does
// nothing.
void PostMessage(SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// WM_QUIT with wParam = exitCode, once the messages before it are taken.
void PostQuitMessage(int32_t exitCode);
// Calls the window's procedure and answers what it answered; 0 for a thread
// message or a window that no longer exists. Text comes as WM_CHAR from the
// queue already, so there is no separate translation step.
intptr_t DispatchMessage(const SMessage& message);
// WM_CLOSE destroys the window; every other message is answered 0.
intptr_t DefWindowProc(SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Mouse messages keep coming to the window while the pointer is outside it.
void SetCapture(SWindow* window);
void ReleaseCapture();
bool HasCapture();
// Keeps the pointer inside a screen rectangle; null frees it.
void ClipCursor(const SRect* rect);
void ShowSystemCursor(bool show);
void SetArrowCursor();

// Whether the key was down as of the last key message taken from the queue
// (VK_SHIFT, VK_CONTROL and VK_MENU cover both sides).
bool IsKeyDown(uint32_t virtualKey);
} // namespace platform
