#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Places a text in a rectangle by the DrawText format flags, the way the
// font objects draw and measure: lines broken at line feeds (a carriage
// return before one counts with it) unless single line, at spaces when a
// word break is asked and the line is full, tabs expanded to eight spaces'
// width when asked; lines aligned left, centred or right, the block at the
// top, centred or at the bottom. Text is UTF-8.
namespace platform
{
constexpr uint32_t DT_TOP = 0x0;
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_BOTTOM = 0x8;
constexpr uint32_t DT_WORDBREAK = 0x10;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_EXPANDTABS = 0x40;
constexpr uint32_t DT_NOCLIP = 0x100;
constexpr uint32_t DT_CALCRECT = 0x400;

struct STextBox
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A glyph to draw: the code point and its pen position (x from the box's
// left, y the top of its line), in pixels.
struct SPlacedGlyph
{
    uint32_t codePoint = 0;
    int32_t x = 0;
    int32_t y = 0;
};

struct STextLayout
{
    std::vector<SPlacedGlyph> glyphs;
    // The rectangle the text takes: left and top from the box (moved by the
    // alignment), right = left + widest line, bottom = top + lines x height.
    STextBox bounds;
    // What DrawText answers: the text's height, measured from the box's top
    // when the block is centred or at the bottom (so it includes the offset).
    int32_t height = 0;
};

// advance: the pen's move for a code point in pixels. lineHeight below 1
// counts as 1. length -1: up to the terminator. An empty text places
// nothing and has height 0.
void LayoutText(const char* text, int32_t length, const STextBox& box, uint32_t format, int32_t lineHeight,
                const std::function<int32_t(uint32_t)>& advance, STextLayout& out);
} // namespace platform
