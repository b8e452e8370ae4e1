/*
 * Turns SDL key identities into Windows-style virtual-key codes in two steps. The keycode, which
 * depends on the keyboard layout, is tried first; the scancode, which names a physical position,
 * is asked when the first step yields 0. Both lookups are pure functions without state, and 0
 * means no code throughout.
 */
#include "platform/window/KeyMap.h"

#include "platform/window/WindowMessages.h"

#include <SDL.h>

namespace platform
{
namespace
{
uint32_t VirtualKeyFromKeycode(int32_t keycode)
{
    // SDL's letter keycodes are lower-case ASCII while virtual keys use upper case: 'c' is 2 past
    // SDLK_a and becomes 'C'.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return uint32_t('A' + (keycode - SDLK_a));
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return uint32_t(keycode);
    }
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
        return VK_F1 + uint32_t(keycode - SDLK_F1);
    }
    // A range of its own, because SDL's keycodes for F13 onwards do not follow F12, whereas the
    // virtual keys do.
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24) {
        return VK_F12 + 1 + uint32_t(keycode - SDLK_F13);
    }
    // SDL places keypad 0 after keypad 9, so it cannot join this range and has its own case below.
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9) {
        return VK_NUMPAD1 + uint32_t(keycode - SDLK_KP_1);
    }
    switch (keycode) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_CLEAR: return VK_CLEAR;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_KP_ENTER: return VK_RETURN;
    // Left and right share one code here. The side is not lost: TranslateKey puts the scancode
    // into the message, and TrackKeyState reads the side from it.
    case SDLK_LSHIFT: return VK_SHIFT;
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: return VK_CONTROL;
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: return VK_MENU;
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_SELECT: return VK_SELECT;
    case SDLK_EXECUTE: return VK_EXECUTE;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HELP: return VK_HELP;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_COMMA: return VK_SEPARATOR;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
    }
}

// Where the key sits on a US keyboard, for keys whose symbol has no code.
uint32_t VirtualKeyFromScancode(int32_t scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return uint32_t('A' + (scancode - SDL_SCANCODE_A));
    }
    // SDL numbers the digit row 1 to 9 and then 0, so 0 needs its own case.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return uint32_t('1' + (scancode - SDL_SCANCODE_1));
    }
    switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    default: return 0;
    }
}
} // namespace

// On a French layout the key at the US Q position types 'a', so the keycode decides and the answer
// is 'A'. On a Russian layout the key at the US A position has a Cyrillic keycode that the first
// lookup does not know, and the position gives 'A'.
uint32_t VirtualKeyFromSdlKey(int32_t sdlKeycode, int32_t sdlScancode)
{
    const uint32_t virtualKey = VirtualKeyFromKeycode(sdlKeycode);
    if (virtualKey != 0) {
        return virtualKey;
    }
    return VirtualKeyFromScancode(sdlScancode);
}

// Letters should be passed in lower case: the letter range of the first lookup starts at 'a', so
// 'A' falls outside it and depends on the scancode. The cast through unsigned char keeps
// characters above 127 from turning into negative keycodes.
uint32_t VirtualKeyForCharacter(char character)
{
    // The keycodes of printable keys are the characters they type.
    const SDL_Keycode keycode = SDL_Keycode(static_cast<unsigned char>(character));
    return VirtualKeyFromSdlKey(keycode, SDL_GetScancodeFromKey(keycode));
}
} // namespace platform
