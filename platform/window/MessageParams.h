#pragma once

#include <cstdint>

// Packing and unpacking of message parameters. Positions travel as two signed
// 16-bit values in the low 32 bits (x low, y high); the packed word is
// zero-extended, so a negative y sets bit 31 but never the bits above it.
// Read positions back through GetXLParam/GetYLParam, never through LoWord/
// HiWord, or a position left of or above the window comes back as 65535.
namespace platform
{
constexpr uint16_t LoWord(uintptr_t value)
{
    return uint16_t(value & 0xFFFF);
}

constexpr uint16_t HiWord(uintptr_t value)
{
    return uint16_t((value >> 16) & 0xFFFF);
}

constexpr intptr_t MakeLParam(int32_t low, int32_t high)
{
    return intptr_t((uint32_t(uint16_t(high)) << 16) | uint32_t(uint16_t(low)));
}

constexpr uintptr_t MakeWParam(int32_t low, int32_t high)
{
    return uintptr_t((uint32_t(uint16_t(high)) << 16) | uint32_t(uint16_t(low)));
}

constexpr int16_t GetXLParam(intptr_t lParam)
{
    return int16_t(LoWord(uintptr_t(lParam)));
}

constexpr int16_t GetYLParam(intptr_t lParam)
{
    return int16_t(HiWord(uintptr_t(lParam)));
}

// Signed amount of a wheel message, WHEEL_DELTA per notch.
constexpr int16_t GetWheelDeltaWParam(uintptr_t wParam)
{
    return int16_t(HiWord(wParam));
}

// MK_ bits of a mouse or wheel message.
constexpr uint16_t GetKeyStateWParam(uintptr_t wParam)
{
    return LoWord(wParam);
}
} // namespace platform
