/*
 * Classifies message codes by range and writes bounded, terminated text into buffers the caller
 * owns; nothing is kept between calls.
 */
#include "engine/GUI/ControlText.h"

#include "engine/GUI/MWinMessages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

bool IsMouseInputMessage(uint32_t code)
{
    return IsMouseCode(code);
}

bool IsDragMessage(uint32_t code)
{
    return code >= MWIN_DRAG_START && code <= MWIN_DRAG_DROP;
}

void FormatIntoBuffer(SControlTextBuffer buffer, const char* format, ...)
{
    if (buffer.characters == nullptr || buffer.capacity <= 0 || format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    // vsnprintf cuts and terminates within the capacity.
    std::vsnprintf(buffer.characters, size_t(buffer.capacity), format, args);
    va_end(args);
}

void FormatIntoStream(SControlTextBuffer buffer, const char* text)
{
    if (buffer.characters == nullptr || buffer.capacity <= 0) {
        return;
    }
    // A null text counts as length 0, so the buffer becomes an empty string.
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    // One byte is held back for the terminator: "hello" into a capacity of 4 keeps 3 bytes, giving
    // "hel".
    const size_t kept = length < size_t(buffer.capacity) ? length : size_t(buffer.capacity) - 1;
    if (kept != 0) {
        std::memcpy(buffer.characters, text, kept);
    }
    buffer.characters[kept] = '\0';
}
