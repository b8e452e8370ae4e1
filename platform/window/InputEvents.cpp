/*
 * Drives a window with made-up input by filling in SDL events and pushing them onto SDL's own
 * queue. Each push function first turns the SWindow into SDL's window id, then zeroes an event,
 * sets its fields and hands it to Push. Nothing reaches the window procedure from here:
 * PeekMessage later pumps the events and translates them. Pushed buttons and the last pushed
 * position are remembered between calls, because later motion and wheel events must carry them.
 */
#include "platform/window/InputEvents.h"

#include "platform/window/Window.h"
#include "platform/window/WindowNative.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform
{
namespace
{
// The buttons the pushed input holds, for the motion events' state as the
// mouse would report it.
uint32_t s_PushedButtons = 0;
// Where the pushed input last put the pointer: the wheel turns there.
int32_t s_PushedX = 0;
int32_t s_PushedY = 0;

// SDL answers 0 when it knows no such window, so 0 counts as failure along with a null or
// destroyed window.
bool GetWindowId(SWindow* window, uint32_t& id)
{
    SDL_Window* native = IsWindowAlive(window) ? GetNativeWindow(window) : nullptr;
    if (native == nullptr) {
        return false;
    }
    id = SDL_GetWindowID(native);
    return id != 0;
}

bool Push(SDL_Event& event)
{
    // SDL_PushEvent answers 1 for a queued event, 0 for one an event filter dropped and a negative
    // number for an error.
    return SDL_PushEvent(&event) == 1;
}

struct SModifierKey
{
    const char* prefix;
    SDL_Keycode key;
    uint16_t mod;
};
constexpr SModifierKey MODIFIER_KEYS[] = {
    {"Ctrl+", SDLK_LCTRL, KMOD_LCTRL},
    {"Shift+", SDLK_LSHIFT, KMOD_LSHIFT},
    {"Alt+", SDLK_LALT, KMOD_LALT},
};

// The mod value is the modifier state at this event's moment; TranslateKey takes it over as the
// current modifiers, so it must match the keys pushed so far.
bool PushOneKey(uint32_t id, SDL_Keycode key, uint16_t mod, bool pressed)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = id;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = mod;
    return Push(event);
}
} // namespace

bool PushMouseMotion(SWindow* window, int32_t x, int32_t y)
{
    uint32_t id = 0;
    if (!GetWindowId(window, id)) {
        return false;
    }
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEMOTION;
    event.motion.timestamp = SDL_GetTicks();
    event.motion.windowID = id;
    event.motion.state = s_PushedButtons;
    event.motion.x = x;
    event.motion.y = y;
    s_PushedX = x;
    s_PushedY = y;
    return Push(event);
}

bool PushMouseButton(SWindow* window, int32_t button, bool pressed, int32_t x, int32_t y, uint8_t clicks)
{
    uint32_t id = 0;
    if (button < 1 || button > 3 || !GetWindowId(window, id) || !PushMouseMotion(window, x, y)) {
        return false;
    }
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.windowID = id;
    event.button.button = uint8_t(button);
    event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    // A double click is what the caller asks for, not a timing of the machine.
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    // Changed after the motion event went out, so the move before a press does not yet show the
    // button, and the move before a release still does. Button 3 is bit 4.
    if (pressed) {
        s_PushedButtons |= SDL_BUTTON(button);
    } else {
        s_PushedButtons &= ~SDL_BUTTON(button);
    }
    return Push(event);
}

bool PushMouseWheel(SWindow* window, int32_t notches)
{
    uint32_t id = 0;
    if (notches == 0 || !GetWindowId(window, id)) {
        return false;
    }
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEWHEEL;
    event.wheel.timestamp = SDL_GetTicks();
    event.wheel.windowID = id;
    event.wheel.y = notches;
    // TranslateMouseWheel prefers preciseY whenever it is not zero, so both fields must agree.
    event.wheel.preciseY = float(notches);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = s_PushedX;
    event.wheel.mouseY = s_PushedY;
    return Push(event);
}

bool PushKey(SWindow* window, const std::string& keyName, bool pressed)
{
    uint32_t id = 0;
    if (!GetWindowId(window, id)) {
        return false;
    }
    std::vector<const SModifierKey*> held;
    std::string rest = keyName;
    bool found = true;
    // Passes repeat until one strips nothing, so prefixes may come in any order: "Shift+Ctrl+A"
    // loses "Shift+" in the first pass and "Ctrl+" in the second, leaving "A".
    while (found) {
        found = false;
        for (const SModifierKey& modifier : MODIFIER_KEYS) {
            const size_t length = std::strlen(modifier.prefix);
            // Strictly longer, so at least one character is left as the key's name: "Ctrl++" is
            // Ctrl with the plus key.
            if (rest.size() > length && SDL_strncasecmp(rest.c_str(), modifier.prefix, length) == 0) {
                held.push_back(&modifier);
                rest.erase(0, length);
                found = true;
            }
        }
    }
    const SDL_Keycode key = SDL_GetKeyFromName(rest.c_str());
    if (key == SDLK_UNKNOWN) {
        return false;
    }
    uint16_t mod = 0;
    for (const SModifierKey* modifier : held) {
        mod = uint16_t(mod | modifier->mod);
    }
    if (!pressed) {
        if (!PushOneKey(id, key, mod, false)) {
            return false;
        }
        // The key went up with all modifiers still set; now each one clears its own bit.
        // Ctrl+Shift+A ends with Ctrl up under Shift, then Shift up under nothing.
        for (const SModifierKey* modifier : held) {
            mod = uint16_t(mod & ~modifier->mod);
            PushOneKey(id, modifier->key, mod, false);
        }
        return true;
    }
    // Bits build up as on a real keyboard: for Ctrl+Shift+A, Ctrl goes down with its own bit, then
    // Shift with both.
    uint16_t down = 0;
    for (const SModifierKey* modifier : held) {
        down = uint16_t(down | modifier->mod);
        PushOneKey(id, modifier->key, down, true);
    }
    return PushOneKey(id, key, mod, true);
}

bool PushTextInput(SWindow* window, const std::string& text)
{
    uint32_t id = 0;
    if (text.empty() || !GetWindowId(window, id)) {
        return false;
    }
    size_t start = 0;
    while (start < text.size()) {
        SDL_Event event;
        std::memset(&event, 0, sizeof(event));
        event.type = SDL_TEXTINPUT;
        event.text.timestamp = SDL_GetTicks();
        event.text.windowID = id;
        // Cut before a continuation byte never: a character stays whole.
        size_t end = std::min(text.size(), start + sizeof(event.text.text) - 1);
        // Steps back while the next piece would begin inside a character. With 30 ASCII bytes and
        // one two-byte character, end falls from 31 to 30 and the character goes in the second
        // event. Stopping at start + 1 keeps the loop moving on malformed text.
        while (end > start + 1 && end < text.size() && (uint8_t(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        std::memcpy(event.text.text, text.data() + start, end - start);
        if (!Push(event)) {
            return false;
        }
        start = end;
    }
    return true;
}
} // namespace platform
