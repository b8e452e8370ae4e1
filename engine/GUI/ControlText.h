#pragma once

#include <cstddef>
#include <cstdint>

// Small helpers every control uses: which messages a disabled control
// swallows, and bounded formatting into a fixed text buffer.

// Mouse buttons, moves and dragging: 0x8004 to 0x801E and 0x8100 to 0x8102.
// A disabled control answers these with 1 without acting.
bool IsMouseInputMessage(uint32_t code);
// 0x8100 to 0x8102.
bool IsDragMessage(uint32_t code);

// A text buffer of a fixed capacity in bytes, terminator included.
struct SControlTextBuffer
{
    char* characters;
    int32_t capacity;
};

// Formats into the buffer, cut and terminated when it does not fit. The
// format is our code's, never a text from data; a negative capacity or a
// null buffer writes nothing, a capacity of 0 too.
void FormatIntoBuffer(SControlTextBuffer buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Copies the text, cut and terminated at the capacity; as above otherwise.
void FormatIntoStream(SControlTextBuffer buffer, const char* text);
