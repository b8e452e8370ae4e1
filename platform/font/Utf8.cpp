/*
 * Converts between UTF-8 bytes and code points. Decoding never fails: a byte that does not begin a
 * well-formed sequence is returned as its own value and index moves on by one, so a loop over
 * damaged text still reaches its end. Counting runs on the same decoder and therefore agrees with
 * it on such text.
 */
#include "platform/font/Utf8.h"

namespace platform
{
// index must be below length on entry, as the first byte is read unchecked.
uint32_t DecodeUtf8(const char* text, size_t length, size_t& index)
{
    const auto byteAt = [&](size_t at) { return uint32_t(uint8_t(text[at])); };
    const uint32_t first = byteAt(index);
    size_t extra = 0;
    uint32_t codePoint = 0;
    uint32_t smallest = 0;
    if (first < 0x80) {
        ++index;
        return first;
    }
    if ((first & 0xE0) == 0xC0) {
        extra = 1;
        codePoint = first & 0x1F;
        smallest = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        extra = 2;
        codePoint = first & 0x0F;
        smallest = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        extra = 3;
        codePoint = first & 0x07;
        smallest = 0x10000;
    } else {
        // A stray continuation byte or one from 0xF8 up cannot lead a sequence.
        ++index;
        return first;
    }
    // length - index counts the lead byte too: a three-byte form with two bytes left has extra 2
    // >= 2 and is cut short.
    if (extra >= length - index) {
        ++index;
        return first;
    }
    for (size_t step = 1; step <= extra; ++step) {
        const uint32_t next = byteAt(index + step);
        if ((next & 0xC0) != 0x80) {
            ++index;
            return first;
        }
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no text.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        // C0 80 would decode to 0, below the smallest value of its form, so 0xC0 comes back
        // instead of a false terminator.
        ++index;
        return first;
    }
    index += extra + 1;
    return codePoint;
}

// Nothing is checked here: the caller keeps out surrogates and values above 0x10FFFF. 0xE9 becomes
// C3 A9.
void AppendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(char(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(char(0xC0 | (codePoint >> 6)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(char(0xE0 | (codePoint >> 12)));
        out.push_back(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (codePoint >> 18)));
        out.push_back(char(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    }
}

size_t CountUtf8(const char* text, size_t length)
{
    size_t count = 0;
    for (size_t index = 0; index < length;) {
        DecodeUtf8(text, length, index);
        ++count;
    }
    return count;
}
} // namespace platform
