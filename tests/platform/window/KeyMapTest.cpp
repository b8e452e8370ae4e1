#include "platform/window/KeyMap.h"

#include "platform/window/WindowMessages.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace platform;

TEST(KeyMap, TranslatesKeysToVirtualKeyCodes)
{
    struct SCase { const char* name; int32_t keycode; int32_t scancode; uint32_t virtualKey; };
    const SCase cases[] = {
        {"letter is its capital",   SDLK_a,            SDL_SCANCODE_A,            'A'},
        {"last letter",             SDLK_z,            SDL_SCANCODE_Z,            'Z'},
        {"digit",                   SDLK_7,            SDL_SCANCODE_7,            '7'},
        {"enter",                   SDLK_RETURN,       SDL_SCANCODE_RETURN,       VK_RETURN},
        {"keypad enter is enter",   SDLK_KP_ENTER,     SDL_SCANCODE_KP_ENTER,     VK_RETURN},
        {"backspace",               SDLK_BACKSPACE,    SDL_SCANCODE_BACKSPACE,    VK_BACK},
        {"escape",                  SDLK_ESCAPE,       SDL_SCANCODE_ESCAPE,       VK_ESCAPE},
        {"left shift",              SDLK_LSHIFT,       SDL_SCANCODE_LSHIFT,       VK_SHIFT},
        {"right shift",             SDLK_RSHIFT,       SDL_SCANCODE_RSHIFT,       VK_SHIFT},
        {"right ctrl",              SDLK_RCTRL,        SDL_SCANCODE_RCTRL,        VK_CONTROL},
        {"right alt",               SDLK_RALT,         SDL_SCANCODE_RALT,         VK_MENU},
        {"pause",                   SDLK_PAUSE,        SDL_SCANCODE_PAUSE,        VK_PAUSE},
        {"page up",                 SDLK_PAGEUP,       SDL_SCANCODE_PAGEUP,       VK_PRIOR},
        {"page down",               SDLK_PAGEDOWN,     SDL_SCANCODE_PAGEDOWN,     VK_NEXT},
        {"left arrow",              SDLK_LEFT,         SDL_SCANCODE_LEFT,         VK_LEFT},
        {"down arrow",              SDLK_DOWN,         SDL_SCANCODE_DOWN,         VK_DOWN},
        {"delete",                  SDLK_DELETE,       SDL_SCANCODE_DELETE,       VK_DELETE},
        {"F1",                      SDLK_F1,           SDL_SCANCODE_F1,           VK_F1},
        {"F12",                     SDLK_F12,          SDL_SCANCODE_F12,          VK_F12},
        {"keypad 0",                SDLK_KP_0,         SDL_SCANCODE_KP_0,         VK_NUMPAD0},
        {"keypad 9",                SDLK_KP_9,         SDL_SCANCODE_KP_9,         VK_NUMPAD9},
        {"keypad plus",             SDLK_KP_PLUS,      SDL_SCANCODE_KP_PLUS,      VK_ADD},
        {"semicolon",               SDLK_SEMICOLON,    SDL_SCANCODE_SEMICOLON,    VK_OEM_1},
        {"backquote",               SDLK_BACKQUOTE,    SDL_SCANCODE_GRAVE,        VK_OEM_3},
        {"quote",                   SDLK_QUOTE,        SDL_SCANCODE_APOSTROPHE,   VK_OEM_7},
        // A Cyrillic layout: the key's symbol has no code, its place does.
        {"other alphabet by place", 0x0444,            SDL_SCANCODE_A,            'A'},
        {"German key by place",     0x00FC,            SDL_SCANCODE_LEFTBRACKET,  VK_OEM_4},
        {"no virtual key",          SDLK_AUDIOPLAY,    SDL_SCANCODE_AUDIOPLAY,    0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VirtualKeyFromSdlKey(c.keycode, c.scancode), c.virtualKey);
    }
}

// The shell's chat key is the key that types the apostrophe; letters are
// their capitals, and a character no key types has no key.
TEST(KeyMap, TheKeyOfACharacterIsTheOneThatTypesIt)
{
    EXPECT_EQ(VirtualKeyForCharacter('\''), VK_OEM_7);
    EXPECT_EQ(VirtualKeyForCharacter('d'), uint32_t('D'));
    EXPECT_EQ(VirtualKeyForCharacter('\x01'), 0u);
}
