#pragma once

#include <cstdint>
#include <string>

namespace platform
{
struct SWindow;

// Input put into the window system's own event queue as the devices would
// put it, so that the next pump translates it into the window's messages
// like a player's: for the developer programs that drive the program. The
// pointer is in client pixels; a button press or release also moves the
// pointer there. Main thread. False, with nothing queued, for a dead window
// or when the queue refuses the event.

// Buttons: 1 left, 2 middle, 3 right.
bool PushMouseMotion(SWindow* window, int32_t x, int32_t y);
// clicks: 2 for the second press of a double click (the window system tells
// double clicks by the count, never by the time between presses).
bool PushMouseButton(SWindow* window, int32_t button, bool pressed, int32_t x, int32_t y, uint8_t clicks = 1);
// Notches away from the player are positive.
bool PushMouseWheel(SWindow* window, int32_t notches);
// keyName: the window system's key name ("Return", "Tab", "Escape", "A",
// "Left", "F1"), optionally after modifiers "Ctrl+", "Shift+" and "Alt+";
// false for a name it does not know. Held modifiers go down before the key
// and up after it.
bool PushKey(SWindow* window, const std::string& keyName, bool pressed);
// Typed text as the keyboard's text input brings it: UTF-8, at most 31
// bytes an event (longer text goes as several events, split between
// characters).
bool PushTextInput(SWindow* window, const std::string& text);
} // namespace platform
