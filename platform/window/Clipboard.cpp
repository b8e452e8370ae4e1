#include "platform/window/Clipboard.h"

#include <SDL.h>

namespace platform
{
bool GetClipboardText(std::string& text)
{
    text.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() == SDL_FALSE) {
        return false;
    }
    // An empty text on failure too; the copy is always the caller's.
    char* copy = SDL_GetClipboardText();
    if (copy == nullptr) {
        return false;
    }
    text = copy;
    SDL_free(copy);
    return !text.empty();
}

bool SetClipboardText(const std::string& text)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    return SDL_SetClipboardText(text.c_str()) == 0;
}
} // namespace platform
