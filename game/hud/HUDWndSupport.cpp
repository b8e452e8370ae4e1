/*
 * Decides which input messages a HUD window swallows and packs float colours into 32-bit ARGB,
 * alpha in the top byte.
 */
#include "game/hud/HUDWndSupport.h"

#include "engine/GUI/MWinMessages.h"

namespace
{
uint32_t HUDChannelToByte(float channel)
{
    if (channel >= 1.0f) {
        return 255;
    }
    if (channel <= 0.0f) {
        return 0;
    }
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, where plain truncation gives
    // 127.
    return uint32_t(channel * 255.0f + 0.5f);
}
} // namespace

intptr_t HUDWndHandleMessage(uint32_t message)
{
    switch (message >> 16) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_BUTTON_CLICKED:
        return 1;
    default:
        return 0;
    }
}

uint32_t HUDColourToARGB(float red, float green, float blue, float alpha)
{
    return HUDChannelToByte(alpha) << 24 | HUDChannelToByte(red) << 16 | HUDChannelToByte(green) << 8 | HUDChannelToByte(blue);
}

uint32_t HUDColourToARGB(const float* rgba)
{
    // Null gives 0, which is fully transparent black.
    return rgba != nullptr ? HUDColourToARGB(rgba[0], rgba[1], rgba[2], rgba[3]) : 0;
}
