#pragma once

#include <cstdint>

// The shell's key codes as key messages carry them in the low 16 bits of
// param (0x4000 added for Control), and the focus-navigation direction of
// the keys that move the keyboard focus.
constexpr uint32_t GUI_KEY_ESCAPE = 256;
constexpr uint32_t GUI_KEY_LEFT = 265;
constexpr uint32_t GUI_KEY_UP = 266;
constexpr uint32_t GUI_KEY_RIGHT = 267;
constexpr uint32_t GUI_KEY_DOWN = 268;
constexpr uint32_t GUI_KEY_ENTER = 271;
constexpr uint32_t GUI_KEY_CONTROL_BIT = 0x4000;

// 0 left, 1 right, 2 up, 3 down, 4 enter; -1 for any other key.
constexpr int32_t GetNavigationDirection(uint32_t key)
{
    switch (key) {
    case GUI_KEY_LEFT:
        return 0;
    case GUI_KEY_RIGHT:
        return 1;
    case GUI_KEY_UP:
        return 2;
    case GUI_KEY_DOWN:
        return 3;
    case GUI_KEY_ENTER:
        return 4;
    default:
        return -1;
    }
}
