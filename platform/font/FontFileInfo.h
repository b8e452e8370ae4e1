#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a font file tells about itself before it is opened as a face: the
// family name (name id 1 of its naming table, the first record whose bytes
// make a non-empty string, taken as they are) and its style.
//
// The reader trusts nothing in the file: every count, offset and length is
// checked against the bytes there are, and a file that points outside
// itself is refused with the reason, never read past its end.
namespace platform
{
struct SFontFileInfo
{
    std::string family;
    bool bold = false;     // from the OS/2 weight (600 and up) or the head table's style bits
    bool italic = false;
};

// True and info filled for a TrueType or OpenType file (a single face, not a
// collection); false with why saying what was wrong ("table directory runs
// past the end of the file", ...) and info unchanged.
bool ReadFontFileInfo(const uint8_t* bytes, size_t size, SFontFileInfo& info, std::string& why);
// The same for a file on disk; false when it cannot be read (why says so).
bool ReadFontFileInfo(const std::string& path, SFontFileInfo& info, std::string& why);
} // namespace platform
