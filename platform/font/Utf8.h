#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// UTF-8 text, as every text of the program is in memory.
namespace platform
{
// The code point starting at text[index] (index < length), advancing index
// past it. A malformed or cut sequence yields its first byte as a Latin-1
// character and advances by one, so no text is ever read past its end and
// old 8-bit text still shows.
uint32_t DecodeUtf8(const char* text, size_t length, size_t& index);
// Appends the code point's UTF-8 bytes.
void AppendUtf8(std::string& out, uint32_t codePoint);
// The number of code points (as DecodeUtf8 counts them).
size_t CountUtf8(const char* text, size_t length);
} // namespace platform
