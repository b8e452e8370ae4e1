/*
 * Provides a Windows-style window and message loop on top of SDL. PeekMessage pumps SDL's events,
 * translates them into messages on one shared queue and hands out the oldest; DispatchMessage then
 * calls the window's procedure. Windows are tracked in a list that also decides whether a handle
 * is still alive, and most calls taking a window check it first. InitializeWindowSystem must
 * succeed before a window can be created, and ShutdownWindowSystem releases whatever is left. The
 * state is unguarded globals, so everything belongs on one thread.
 */
#include "platform/window/Window.h"

#include "platform/window/KeyMap.h"
#include "platform/window/MessageParams.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowNative.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

namespace platform
{
// One window as callers hold it. CreateMainWindow allocates it; DestroyMainWindow or
// ShutdownWindowSystem frees it together with its SDL window.
struct SWindow
{
    SDL_Window* native = nullptr;
    // Kept here so that events, which carry just this id, can be matched to their window.
    uint32_t nativeId = 0;
    // May be null; DispatchMessage then uses DefWindowProc.
    WindowProc proc = nullptr;
    // Whether SDL accepted the window with OpenGL support; false for the plain fallback window.
    bool openGL = false;
    bool destroying = false;   // WM_DESTROY is on its way; a second destroy does nothing
};

namespace
{
// Every translation step reads the system's events once, so a burst of input
// cannot keep one PeekMessage busy for ever.
constexpr int MAX_EVENTS_PER_PUMP = 1024;

bool s_Initialized = false;
std::string s_Error;
std::vector<SWindow*> s_Windows;   // creation order; the first is the main window
// Translated and posted messages in order of arrival, waiting for PeekMessage.
std::deque<SMessage> s_Queue;
// Kept out of the queue so that WM_QUIT comes out after all waiting messages, however early it was
// asked for.
bool s_QuitPending = false;
int32_t s_QuitCode = 0;
// Not owned; ReleaseCapture clears it before its window is freed.
SWindow* s_CaptureWindow = nullptr;
// Made on the first SetArrowCursor and reused until shutdown.
SDL_Cursor* s_ArrowCursor = nullptr;

// Key state as of the last key message taken from the queue, by virtual key.
bool s_KeyDown[256] = {};
// Input state in the order events were translated: mouse messages carry the
// buttons and modifiers of their own moment, not of the last pump.
uint32_t s_ButtonMask = 0;
uint16_t s_Modifiers = 0;

// Null for an id that belongs to no window here, such as one already destroyed; the translators
// then drop the event.
SWindow* FindWindowByNativeId(uint32_t nativeId)
{
    for (SWindow* window : s_Windows) {
        if (window->nativeId == nativeId) {
            return window;
        }
    }
    // Events synthesised without a window id belong to the main window.
    if (nativeId == 0 && !s_Windows.empty()) {
        return s_Windows.front();
    }
    return nullptr;
}

// The oldest window not already on its way out, so a quit request or a cursor clip never picks one
// in the middle of WM_DESTROY.
SWindow* GetMainWindow()
{
    for (SWindow* window : s_Windows) {
        if (!window->destroying) {
            return window;
        }
    }
    return nullptr;
}

// Keeps repeated paint and close requests from piling up: one still waiting already covers the
// next.
bool IsQueued(const SWindow* window, uint32_t message)
{
    return std::any_of(s_Queue.begin(), s_Queue.end(), [window, message](const SMessage& queued) {
        return queued.window == window && queued.message == message;
    });
}

// Does not check the window. A message for a dead or null window may wait here; DispatchMessage
// ignores it.
void Enqueue(SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    SMessage entry;
    entry.window = window;
    entry.message = message;
    entry.wParam = wParam;
    entry.lParam = lParam;
    s_Queue.push_back(entry);
}

// Callers must update s_ButtonMask first, since the result reflects the masks as they stand at the
// call.
uintptr_t GetMouseKeyState()
{
    uintptr_t state = 0;
    if ((s_ButtonMask & SDL_BUTTON_LMASK) != 0) {
        state |= MK_LBUTTON;
    }
    if ((s_ButtonMask & SDL_BUTTON_RMASK) != 0) {
        state |= MK_RBUTTON;
    }
    if ((s_ButtonMask & SDL_BUTTON_MMASK) != 0) {
        state |= MK_MBUTTON;
    }
    if ((s_Modifiers & KMOD_SHIFT) != 0) {
        state |= MK_SHIFT;
    }
    if ((s_Modifiers & KMOD_CTRL) != 0) {
        state |= MK_CONTROL;
    }
    return state;
}

void TranslateMouseMotion(const SDL_MouseMotionEvent& motion)
{
    SWindow* window = FindWindowByNativeId(motion.windowID);
    if (window == nullptr) {
        return;
    }
    s_ButtonMask = motion.state;
    const uintptr_t wParam = GetMouseKeyState();
    const intptr_t lParam = MakeLParam(motion.x, motion.y);
    // Moves are not a history: like the system's own, a move still waiting at
    // the end of the queue takes the newer position instead of queuing twice.
    if (!s_Queue.empty()) {
        SMessage& last = s_Queue.back();
        // Merging with the last entry alone keeps the order against other messages. Moves to
        // (10,10) and (20,15) become one at (20,15), but a move, a press and a move stay three. A
        // different button or modifier state also starts a new entry.
        if (last.window == window && last.message == WM_MOUSEMOVE && last.wParam == wParam) {
            last.lParam = lParam;
            return;
        }
    }
    Enqueue(window, WM_MOUSEMOVE, wParam, lParam);
}

void TranslateMouseButton(const SDL_MouseButtonEvent& button)
{
    SWindow* window = FindWindowByNativeId(button.windowID);
    if (window == nullptr) {
        return;
    }
    uint32_t down = 0;
    uint32_t up = 0;
    uint32_t doubleClick = 0;
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        down = WM_LBUTTONDOWN;
        up = WM_LBUTTONUP;
        doubleClick = WM_LBUTTONDBLCLK;
        break;
    case SDL_BUTTON_RIGHT:
        down = WM_RBUTTONDOWN;
        up = WM_RBUTTONUP;
        doubleClick = WM_RBUTTONDBLCLK;
        break;
    case SDL_BUTTON_MIDDLE:
        down = WM_MBUTTONDOWN;
        up = WM_MBUTTONUP;
        doubleClick = WM_MBUTTONDBLCLK;
        break;
    default:
        return;
    }
    // SDL's mask has one bit per button: left 1, middle 2, right 4.
    const uint32_t mask = SDL_BUTTON(button.button);
    uint32_t message = up;
    if (button.state == SDL_PRESSED) {
        s_ButtonMask |= mask;
        // The second press of a pair is the double click; a third starts a
        // new pair, as the system counts them.
        message = (button.clicks >= 2 && button.clicks % 2 == 0) ? doubleClick : down;
    } else {
        s_ButtonMask &= ~mask;
    }
    // The mask has already changed, so a press reports its own button as held and a release does
    // not, as on Windows.
    Enqueue(window, message, GetMouseKeyState(), MakeLParam(button.x, button.y));
}

// Converts notches into WHEEL_DELTA units, which travel as a signed 16-bit value in the high word
// of wParam. At 120 units a notch, one notch towards the user is -120, packed as 0xFF88, and
// GetWheelDeltaWParam turns it back into -120.
void TranslateMouseWheel(const SDL_MouseWheelEvent& wheel)
{
    SWindow* window = FindWindowByNativeId(wheel.windowID);
    if (window == nullptr) {
        return;
    }
    // Fine-grained wheels report fractions in preciseY that the whole number in y would lose: half
    // a notch at 120 units becomes 60.
    float notches = wheel.preciseY != 0.0f ? wheel.preciseY : float(wheel.y);
    // SDL marks reversed ("natural") scrolling with this flag; negating restores the usual sign.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        notches = -notches;
    }
    const float delta = std::round(notches * float(WHEEL_DELTA));
    // The bounds are those of a signed 16-bit value. Written as a negated test so that NaN, which
    // fails both comparisons, is rejected too.
    if (!(delta >= -32768.0f && delta <= 32767.0f)) {
        return;   // not a wheel a person turns; nothing sane to pass on
    }
    if (delta == 0.0f) {
        return;
    }
    int32_t windowX = 0;
    int32_t windowY = 0;
    SDL_GetWindowPosition(window->native, &windowX, &windowY);
    // The wheel message carries the pointer in screen coordinates.
    Enqueue(window, WM_MOUSEWHEEL, MakeWParam(int32_t(GetMouseKeyState()), int32_t(delta)),
            MakeLParam(windowX + wheel.mouseX, windowY + wheel.mouseY));
}

// The characters the system's own translation makes from keys that type no
// text: editing keys and Ctrl+letter. 0 for none.
uint32_t GetControlCharacter(uint32_t virtualKey, bool control)
{
    switch (virtualKey) {
    case VK_BACK: return control ? 0x7F : 0x08;
    case VK_TAB: return control ? 0 : 0x09;
    case VK_RETURN: return control ? 0x0A : 0x0D;
    case VK_ESCAPE: return 0x1B;
    default: break;
    }
    // Ctrl+A is 1, Ctrl+C is 3 and Ctrl+Z is 26.
    if (control && virtualKey >= 'A' && virtualKey <= 'Z') {
        return virtualKey - 'A' + 1;
    }
    return 0;
}

// Queues one key message and, for keys that make a control character, a WM_CHAR behind it.
// Ordinary characters do not come from here but from SDL's text events in TranslateText, so a
// letter typed without Ctrl adds no WM_CHAR here.
void TranslateKey(const SDL_KeyboardEvent& key)
{
    SWindow* window = FindWindowByNativeId(key.windowID);
    if (window == nullptr) {
        return;
    }
    // Stored before the lookup, so even a key without a virtual code keeps the modifiers current
    // for the next mouse message.
    s_Modifiers = key.keysym.mod;
    const uint32_t virtualKey = VirtualKeyFromSdlKey(key.keysym.sym, key.keysym.scancode);
    if (virtualKey == 0) {
        return;
    }
    const bool pressed = key.state == SDL_PRESSED;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
    // System keys: Alt combinations, Alt itself and F10, unless Ctrl is held
    // (Ctrl+Alt is AltGr on many layouts and types ordinary keys).
    const bool system = !control && (alt || virtualKey == VK_MENU || virtualKey == VK_F10);

    // The Windows layout: repeat count 1 in the low word, scancode in bits 16 to 23. The scancode
    // is SDL's own number; SDL's 4 for the A key gives 0x00040001. TrackKeyState compares it with
    // SDL constants, so both must keep the same numbering.
    uint32_t lParam = 1u | (uint32_t(key.keysym.scancode & 0xFF) << 16);
    if (key.keysym.scancode == SDL_SCANCODE_RCTRL || key.keysym.scancode == SDL_SCANCODE_RALT) {
        lParam |= 1u << 24;   // extended key: the right-hand Ctrl and Alt
    }
    if (alt) {
        lParam |= KF_ALTDOWN_BIT;
    }
    // This bit tells that the key was already down before the message, which holds for each
    // release as well as for auto-repeat.
    if (!pressed || key.repeat != 0) {
        lParam |= KF_REPEAT_BIT;
    }
    if (!pressed) {
        lParam |= KF_UP_BIT;
    }
    uint32_t message = pressed ? WM_KEYDOWN : WM_KEYUP;
    if (system) {
        message = pressed ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    }
    Enqueue(window, message, virtualKey, intptr_t(lParam));

    // Alt is left out, so Ctrl+Alt, which AltGr may report, cannot turn a letter into a control
    // character.
    if (pressed && !alt) {
        const uint32_t character = GetControlCharacter(virtualKey, control);
        if (character != 0) {
            Enqueue(window, WM_CHAR, character, intptr_t(lParam));
        }
    }
}

// One WM_CHAR for each character of the Latin-1 range; the rest of Unicode
// has no place in the 8-bit text the GUI handles.
void TranslateText(const SDL_TextInputEvent& text)
{
    SWindow* window = FindWindowByNativeId(text.windowID);
    if (window == nullptr) {
        return;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.text);
    // Bounded by the buffer, so the scan ends even if no terminator is found.
    const size_t length = strnlen(text.text, sizeof(text.text));
    size_t index = 0;
    while (index < length) {
        const unsigned char lead = bytes[index];
        uint32_t codePoint = 0;
        size_t count = 0;
        // The lead byte's high bits give the length of the sequence and its low bits start the
        // code point; each continuation byte adds six bits. For C3 A9 the lead leaves 3, and 3 *
        // 64 + 0x29 is 0xE9.
        if (lead < 0x80) {
            codePoint = lead;
            count = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            codePoint = lead & 0x1F;
            count = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            codePoint = lead & 0x0F;
            count = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            codePoint = lead & 0x07;
            count = 4;
        } else {
            ++index;   // a stray continuation byte
            continue;
        }
        // A sequence cut off by the end of the text is malformed, and the loop below then reads
        // none of its bytes.
        bool valid = index + count <= length;
        for (size_t i = 1; valid && i < count; ++i) {
            const unsigned char next = bytes[index + i];
            valid = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Skips one byte, not the whole sequence, so a good character right after a broken lead
        // byte is still found.
        if (!valid) {
            ++index;
            continue;
        }
        index += count;
        // Control characters are left to TranslateKey, so they do not arrive twice. The euro sign,
        // 0x20AC, lies above the range and is dropped.
        if (codePoint >= 0x20 && codePoint <= 0xFF && codePoint != 0x7F) {
            Enqueue(window, WM_CHAR, codePoint, 1);
        }
    }
}

// Several close requests before the program reads its queue give one WM_CLOSE. Once that message
// has been taken, the next request queues a new one.
void PostCloseOnce(SWindow* window)
{
    if (!IsQueued(window, WM_CLOSE)) {
        Enqueue(window, WM_CLOSE, 0, 0);
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    SWindow* window = FindWindowByNativeId(event.windowID);
    if (window == nullptr) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        if (!IsQueued(window, WM_PAINT)) {
            Enqueue(window, WM_PAINT, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_MOVED:
        Enqueue(window, WM_MOVE, 0, MakeLParam(event.data1, event.data2));
        break;
    // SDL sends this for size changes by the user and by the program alike, so both produce
    // WM_SIZE.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Enqueue(window, WM_SIZE, SIZE_RESTORED, MakeLParam(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Enqueue(window, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    // This event carries no size of its own, so the current one is read from the window.
    case SDL_WINDOWEVENT_RESTORED: {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->native, &width, &height);
        Enqueue(window, WM_SIZE, SIZE_RESTORED, MakeLParam(width, height));
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Keys pressed while another program had the focus never reached us.
        s_Modifiers = uint16_t(SDL_GetModState());
        Enqueue(window, WM_ACTIVATEAPP, 1, 0);
        Enqueue(window, WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Enqueue(window, WM_ACTIVATEAPP, 0, 0);
        // Once taken from the queue, this also makes TrackKeyState forget all held keys.
        Enqueue(window, WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostCloseOnce(window);
        break;
    default:
        break;
    }
}

void TranslateEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: {
        // Also what SIGINT and SIGTERM become: the program closes as if its
        // window had been closed, and without a window the loop still ends.
        SWindow* window = GetMainWindow();
        if (window != nullptr) {
            PostCloseOnce(window);
        } else {
            PostQuitMessage(0);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_MOUSEMOTION:
        TranslateMouseMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateMouseButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        TranslateMouseWheel(event.wheel);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    default:
        break;
    }
}

void PumpSystemEvents()
{
    if (!s_Initialized) {
        return;
    }
    SDL_Event event;
    // The count is tested before SDL_PollEvent, so the event after the last allowed one stays in
    // SDL's queue for the next pump.
    for (int count = 0; count < MAX_EVENTS_PER_PUMP && SDL_PollEvent(&event) != 0; ++count) {
        TranslateEvent(event);
    }
}

// The side-neutral key stays down while either side is: with both Shift keys held, releasing the
// left clears VK_LSHIFT but leaves VK_SHIFT set.
void SetSidedKey(uint32_t virtualKey, uint32_t leftKey, uint32_t rightKey, bool rightSide, bool down)
{
    s_KeyDown[rightSide ? rightKey : leftKey] = down;
    s_KeyDown[virtualKey] = s_KeyDown[leftKey] || s_KeyDown[rightKey];
}

// Key state follows the messages as the program takes them, so a handler
// asking about Ctrl sees the state of the moment of its own message.
void TrackKeyState(const SMessage& message)
{
    // The releases of keys still held go to the program that now has the focus, so without this
    // they would seem stuck down.
    if (message.message == WM_KILLFOCUS) {
        std::fill(std::begin(s_KeyDown), std::end(s_KeyDown), false);
        return;
    }
    bool down = false;
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        down = true;
    } else if (message.message != WM_KEYUP && message.message != WM_SYSKEYUP) {
        return;
    }
    // Posted messages can carry any wParam; the mask keeps the index within the 256 entries.
    const uint32_t virtualKey = uint32_t(message.wParam & 0xFF);
    const uint32_t scancode = (uint32_t(message.lParam) >> 16) & 0xFF;
    // The message names just Shift, Ctrl or Alt, so the scancode picks the side. Anything but the
    // right-hand scancode counts as left, including a posted message with lParam 0.
    switch (virtualKey) {
    case VK_SHIFT:
        SetSidedKey(VK_SHIFT, VK_LSHIFT, VK_RSHIFT, scancode == SDL_SCANCODE_RSHIFT, down);
        break;
    case VK_CONTROL:
        SetSidedKey(VK_CONTROL, VK_LCONTROL, VK_RCONTROL, scancode == SDL_SCANCODE_RCTRL, down);
        break;
    case VK_MENU:
        SetSidedKey(VK_MENU, VK_LMENU, VK_RMENU, scancode == SDL_SCANCODE_RALT, down);
        break;
    default:
        s_KeyDown[virtualKey] = down;
        break;
    }
}

// SDL gives a position and a size, SRect holds edges: x 100 with width 800 becomes left 100 and
// right 900, one past the last pixel.
SRect MakeRect(const SDL_Rect& rect)
{
    SRect result;
    result.left = rect.x;
    result.top = rect.y;
    result.right = rect.x + rect.w;
    result.bottom = rect.y + rect.h;
    return result;
}

// Measures to the closest pixel inside, and gives 0 for a point inside. For a rectangle from 0 to
// 1920, x = 2000 is 81 away from 1919. The inner max keeps the upper bound from falling below the
// lower one for an empty rectangle, which std::clamp does not allow. The 64-bit arithmetic leaves
// room for squares of large coordinates.
int64_t DistanceSquaredToRect(const SRect& rect, int32_t x, int32_t y)
{
    // The rectangle's right and bottom are exclusive.
    const int64_t nearestX = std::clamp<int64_t>(x, rect.left, std::max<int64_t>(rect.left, int64_t(rect.right) - 1));
    const int64_t nearestY = std::clamp<int64_t>(y, rect.top, std::max<int64_t>(rect.top, int64_t(rect.bottom) - 1));
    const int64_t dx = x - nearestX;
    const int64_t dy = y - nearestY;
    return dx * dx + dy * dy;
}
} // namespace

// A repeated call succeeds without starting SDL's video again, so one ShutdownWindowSystem matches
// any number of calls.
bool InitializeWindowSystem()
{
    if (s_Initialized) {
        return true;
    }
    // The click that brings the window forward is a click for the game too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        s_Error = std::string("video system not started: ") + SDL_GetError();
        return false;
    }
    s_Initialized = true;
    s_Error.clear();
    // Buttons and modifiers may already be held at start; reading them here makes the first
    // messages right.
    s_ButtonMask = SDL_GetMouseState(nullptr, nullptr);
    s_Modifiers = uint16_t(SDL_GetModState());
    return true;
}

// Frees windows directly, without sending WM_DESTROY, so procedures get no chance to clean up; use
// DestroyMainWindow where they need one. The globals return to their starting values, so the
// system can be initialised again. The last error text stays.
void ShutdownWindowSystem()
{
    for (SWindow* window : s_Windows) {
        if (window->native != nullptr) {
            SDL_DestroyWindow(window->native);
        }
        delete window;
    }
    s_Windows.clear();
    s_Queue.clear();
    s_QuitPending = false;
    s_QuitCode = 0;
    s_CaptureWindow = nullptr;
    s_ButtonMask = 0;
    s_Modifiers = 0;
    std::fill(std::begin(s_KeyDown), std::end(s_KeyDown), false);
    // Must come before the video system stops, because the cursor belongs to it.
    if (s_ArrowCursor != nullptr) {
        SDL_FreeCursor(s_ArrowCursor);
        s_ArrowCursor = nullptr;
    }
    if (s_Initialized) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s_Initialized = false;
    }
}

// Holds the text of the last failed start or window creation. Creating a window successfully does
// not clear it, so read it after a failure, not as a test for one.
std::string GetWindowSystemError()
{
    return s_Error;
}

std::vector<SMonitor> EnumerateMonitors()
{
    std::vector<SMonitor> monitors;
    if (!s_Initialized) {
        return monitors;
    }
    const int count = SDL_GetNumVideoDisplays();
    for (int index = 0; index < count; ++index) {
        SDL_Rect bounds;
        // A display that cannot be read is skipped, so a place in the result may differ from SDL's
        // display index; the handle keeps that index plus one.
        if (SDL_GetDisplayBounds(index, &bounds) != 0) {
            continue;
        }
        SDL_Rect usable = bounds;
        // Without a known work area the whole monitor counts as usable.
        if (SDL_GetDisplayUsableBounds(index, &usable) != 0) {
            usable = bounds;
        }
        SMonitor monitor;
        // A handle only has to tell monitors apart; display indexes + 1 keep
        // it non-null.
        monitor.handle = reinterpret_cast<void*>(uintptr_t(index) + 1);
        monitor.area = MakeRect(bounds);
        monitor.workArea = MakeRect(usable);
        monitors.push_back(monitor);
    }
    return monitors;
}

// The result points into the caller's vector and lasts as long as its elements stay in place. A
// monitor containing the point wins at once. Otherwise nearest picks the closest, the earlier one
// on a tie, and without nearest, or with an empty list, the answer is null.
const SMonitor* MonitorFromPoint(const std::vector<SMonitor>& monitors, int32_t x, int32_t y, bool nearest)
{
    const SMonitor* best = nullptr;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (const SMonitor& monitor : monitors) {
        const SRect& area = monitor.area;
        if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) {
            return &monitor;
        }
        const int64_t distance = DistanceSquaredToRect(area, x, y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &monitor;
        }
    }
    return nearest ? best : nullptr;
}

// Reads display 0. Both values stay 0 when the system is not running or SDL cannot tell, so
// callers must expect 0.
void GetPrimaryScreenSize(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    if (!s_Initialized) {
        return;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    }
}

// Creates the window hidden and without a border; ShowMainWindow and SetWindowFrame change that
// later. Null means failure, with the reason in GetWindowSystemError. The procedure gets WM_CREATE
// before this function returns, so it may be called before the caller has the handle.
SWindow* CreateMainWindow(const std::string& title, int32_t x, int32_t y, int32_t width, int32_t height,
                          WindowProc proc, bool resizable)
{
    if (!s_Initialized) {
        s_Error = "window not created: the window system is not running";
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        s_Error = "window not created: size " + std::to_string(width) + " x " + std::to_string(height);
        return nullptr;
    }
    uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    if (resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    bool openGL = true;
    SDL_Window* native = SDL_CreateWindow(title.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL);
    if (native == nullptr) {
        // Drivers without OpenGL (the dummy driver of headless runs) still
        // give a window for everything but drawing.
        openGL = false;
        native = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    }
    if (native == nullptr) {
        s_Error = std::string("window not created: ") + SDL_GetError();
        return nullptr;
    }
    SWindow* window = new SWindow;
    window->native = native;
    window->nativeId = SDL_GetWindowID(native);
    window->proc = proc;
    window->openGL = openGL;
    // Listed before WM_CREATE goes out, so the procedure can already pass the window to calls that
    // check IsWindowAlive.
    s_Windows.push_back(window);
    // SDL delivers typed text as events while this is on; TranslateText depends on them.
    SDL_StartTextInput();

    // As on Windows, -1 refuses the creation. The destroy then sends WM_DESTROY too, so the
    // procedure must cope with it after its own refusal.
    if (proc != nullptr && proc(window, WM_CREATE, 0, 0) == -1) {
        DestroyMainWindow(window);
        s_Error = "window not created: the window procedure refused WM_CREATE";
        return nullptr;
    }
    return window;
}

// Sends WM_DESTROY while the window is still listed and its SDL window exists, then drops its
// messages and frees it. It does not end the message loop; a procedure that wants this calls
// PostQuitMessage. The handle must not be dereferenced afterwards.
void DestroyMainWindow(SWindow* window)
{
    if (!IsWindowAlive(window) || window->destroying) {
        return;
    }
    // Set before the procedure runs, so destroying the window again from inside WM_DESTROY returns
    // at once instead of freeing it twice.
    window->destroying = true;
    if (s_CaptureWindow == window) {
        ReleaseCapture();
    }
    if (window->proc != nullptr) {
        window->proc(window, WM_DESTROY, 0, 0);
    }
    // Messages still waiting for it would reach freed memory.
    s_Queue.erase(std::remove_if(s_Queue.begin(), s_Queue.end(),
                                 [window](const SMessage& queued) { return queued.window == window; }),
                  s_Queue.end());
    s_Windows.erase(std::find(s_Windows.begin(), s_Windows.end(), window));
    SDL_DestroyWindow(window->native);
    delete window;
}

// Compares addresses and never reads through the pointer, so a handle to a freed window may be
// asked about.
bool IsWindowAlive(const SWindow* window)
{
    return window != nullptr && std::find(s_Windows.begin(), s_Windows.end(), window) != s_Windows.end();
}

void ShowMainWindow(SWindow* window, bool show)
{
    if (!IsWindowAlive(window)) {
        return;
    }
    if (show) {
        SDL_ShowWindow(window->native);
    } else {
        SDL_HideWindow(window->native);
    }
}

void SetWindowFrame(SWindow* window, bool bordered)
{
    if (IsWindowAlive(window)) {
        SDL_SetWindowBordered(window->native, bordered ? SDL_TRUE : SDL_FALSE);
    }
}

// The desktop kind of fullscreen covers the screen at its current resolution and does not switch
// the display mode.
void SetFullscreen(SWindow* window, bool fullscreen)
{
    if (IsWindowAlive(window)) {
        SDL_SetWindowFullscreen(window->native, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
}

// A width or height of 0 or less moves the window and keeps its size.
void MoveWindow(SWindow* window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!IsWindowAlive(window)) {
        return;
    }
    SDL_SetWindowPosition(window->native, x, y);
    if (width > 0 && height > 0) {
        SDL_SetWindowSize(window->native, width, height);
    }
}

// Totals for both sides: 8 left and 8 right give a horizontal 16. Both stay 0 when the window is
// dead or the system cannot tell.
void GetBorderSize(SWindow* window, int32_t& horizontal, int32_t& vertical)
{
    horizontal = 0;
    vertical = 0;
    if (!IsWindowAlive(window)) {
        return;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window->native, &top, &left, &bottom, &right) == 0) {
        horizontal = left + right;
        vertical = top + bottom;
    }
}

// SDL's position and size leave out the frame, so this is the drawable area. A dead window gives a
// default SRect.
SRect GetClientRectOnScreen(SWindow* window)
{
    SRect rect;
    if (!IsWindowAlive(window)) {
        return rect;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window->native, &x, &y);
    SDL_GetWindowSize(window->native, &width, &height);
    rect.left = x;
    rect.top = y;
    rect.right = x + width;
    rect.bottom = y + height;
    return rect;
}

// With the window at (100,50), screen point (130,70) becomes (30,20). For a dead window the
// coordinates stay as they were.
void ScreenToClient(SWindow* window, int32_t& x, int32_t& y)
{
    if (!IsWindowAlive(window)) {
        return;
    }
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(window->native, &windowX, &windowY);
    x -= windowX;
    y -= windowY;
}

void SetWindowTitle(SWindow* window, const std::string& title)
{
    if (IsWindowAlive(window)) {
        SDL_SetWindowTitle(window->native, title.c_str());
    }
}

// Each table maps 256 input levels to 16-bit output levels. False when the window is dead or the
// display refuses.
bool SetWindowGammaRamp(SWindow* window, const uint16_t red[256], const uint16_t green[256],
                        const uint16_t blue[256])
{
    return IsWindowAlive(window) && SDL_SetWindowGammaRamp(window->native, red, green, blue) == 0;
}

bool GetWindowGammaRamp(SWindow* window, uint16_t red[256], uint16_t green[256], uint16_t blue[256])
{
    return IsWindowAlive(window) && SDL_GetWindowGammaRamp(window->native, red, green, blue) == 0;
}

// Never waits: false means nothing is there right now. Without remove the same message comes back
// next time and the key state does not move.
bool PeekMessage(SMessage& out, bool remove)
{
    PumpSystemEvents();
    if (!s_Queue.empty()) {
        out = s_Queue.front();
        if (remove) {
            s_Queue.pop_front();
            TrackKeyState(out);
        }
        return true;
    }
    // Reached with an empty queue only. Taking WM_QUIT clears the flag, so one PostQuitMessage is
    // reported once.
    if (s_QuitPending) {
        out = SMessage();
        out.message = WM_QUIT;
        // Widened through a signed type, so a code of -1 is still -1 when the reader casts it back
        // to int32_t.
        out.wParam = uintptr_t(intptr_t(s_QuitCode));
        if (remove) {
            s_QuitPending = false;
        }
        return true;
    }
    return false;
}

// Goes behind whatever is waiting and returns before it is handled. Unlike close and paint
// requests from the system, posted duplicates are all kept.
void PostMessage(SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    Enqueue(window, message, wParam, lParam);
}

// Calling it again before WM_QUIT is taken replaces the exit code.
void PostQuitMessage(int32_t exitCode)
{
    s_QuitPending = true;
    s_QuitCode = exitCode;
}

// Answers 0 for a dead or null window; otherwise the result is the procedure's own.
intptr_t DispatchMessage(const SMessage& message)
{
    SWindow* window = message.window;
    if (!IsWindowAlive(window)) {
        return 0;
    }
    WindowProc proc = window->proc != nullptr ? window->proc : DefWindowProc;
    // The procedure may destroy the window; nothing here touches it after.
    return proc(window, message.message, message.wParam, message.lParam);
}

// Closing destroys the window unless the procedure handles WM_CLOSE itself, for example to ask
// first. Other messages do nothing here.
intptr_t DefWindowProc(SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == WM_CLOSE) {
        DestroyMainWindow(window);
    }
    return 0;
}

// A later call for another window takes the capture over; there is one holder at a time.
void SetCapture(SWindow* window)
{
    if (!IsWindowAlive(window)) {
        return;
    }
    s_CaptureWindow = window;
    // Drivers without a global pointer refuse; the window still gets every
    // message while the pointer is inside it, which is all they can give.
    SDL_CaptureMouse(SDL_TRUE);
}

// Does nothing without a holder, so it may be called freely.
void ReleaseCapture()
{
    if (s_CaptureWindow == nullptr) {
        return;
    }
    s_CaptureWindow = nullptr;
    if (s_Initialized) {
        SDL_CaptureMouse(SDL_FALSE);
    }
}

bool HasCapture()
{
    return s_CaptureWindow != nullptr;
}

// Confines the pointer to a rectangle in screen coordinates; null frees it. SDL wants the area
// relative to the window, so with the window at (100,50), a left edge of 300 becomes 200.
void ClipCursor(const SRect* rect)
{
    SWindow* window = GetMainWindow();
    if (window == nullptr) {
        return;
    }
    if (rect == nullptr) {
        SDL_SetWindowMouseRect(window->native, nullptr);
        return;
    }
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(window->native, &windowX, &windowY);
    SDL_Rect area;
    area.x = rect->left - windowX;
    area.y = rect->top - windowY;
    // A rectangle with its edges swapped gives size 0, never a negative one.
    area.w = std::max(0, rect->right - rect->left);
    area.h = std::max(0, rect->bottom - rect->top);
    SDL_SetWindowMouseRect(window->native, &area);
}

void ShowSystemCursor(bool show)
{
    if (s_Initialized) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

void SetArrowCursor()
{
    if (!s_Initialized) {
        return;
    }
    // If SDL could not make the cursor, the pointer stays null and the next call tries again.
    if (s_ArrowCursor == nullptr) {
        s_ArrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
    if (s_ArrowCursor != nullptr) {
        SDL_SetCursor(s_ArrowCursor);
    }
}

// Answers from the key messages taken so far, not from the keyboard itself, so it changes only as
// PeekMessage removes messages. Codes of 256 and above are never down.
bool IsKeyDown(uint32_t virtualKey)
{
    return virtualKey < 256 && s_KeyDown[virtualKey];
}

// The window keeps ownership of the result, which dies with it. Null for a dead window.
SDL_Window* GetNativeWindow(const SWindow* window)
{
    return IsWindowAlive(window) ? window->native : nullptr;
}

bool IsOpenGLWindow(const SWindow* window)
{
    return IsWindowAlive(window) && window->openGL;
}
} // namespace platform
