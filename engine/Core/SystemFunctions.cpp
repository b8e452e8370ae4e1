/*
 * Reports the platform layer's description of the operating system and process, and unpacks
 * colours.
 */
#include "engine/Core/SystemFunctions.h"

#include "platform/os/SystemInfo.h"

int GetWindowsVersionName(std::string& text)
{
    text = platform::GetOsDescription();
    return 1;
}

bool IsWow64()
{
    static const bool s_IsWow64 = platform::IsWow64Process();
    return s_IsWow64;
}

void SplitColorARGB(uint32_t color, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha)
{
    // 0x80FF4020 gives blue 0x20, green 0x40, red 0xFF and alpha 0x80.
    blue = uint8_t(color & 0xFF);
    green = uint8_t((color >> 8) & 0xFF);
    red = uint8_t((color >> 16) & 0xFF);
    alpha = uint8_t((color >> 24) & 0xFF);
}
