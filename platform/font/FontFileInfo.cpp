/*
 * Pulls the family name and the bold and italic flags out of a TrueType or OpenType file. The path
 * overload loads the whole file into memory and hands the buffer to the byte overload, which
 * checks the header, walks the table directory for the three tables it uses, takes the family
 * through ReadFamily and then reads the style. Offsets and lengths are added in 64 bits and
 * compared with the size before a pointer is made from them. Results gather in a local and reach
 * the caller in one assignment at the end.
 */
#include "platform/font/FontFileInfo.h"

#include "platform/font/Utf8.h"

#include <cctype>
#include <fstream>
#include <vector>

namespace platform
{
namespace
{
// Family names longer than this are cut: no face name of a font
// description holds more.
constexpr size_t MAX_FAMILY_BYTES = 255;
// No font file the program reads comes near this; a larger one is refused
// before it is read into memory.
constexpr uint64_t MAX_FONT_FILE_BYTES = 64u * 1024u * 1024u;

// Font files store numbers high byte first, so the bytes 0x01 0x02 give 258 on a machine of either
// byte order. The caller must have checked that two bytes are there.
uint16_t ReadU16(const uint8_t* at)
{
    return uint16_t((at[0] << 8) | at[1]);
}

uint32_t ReadU32(const uint8_t* at)
{
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | uint32_t(at[3]);
}

// Letter case is ignored, so a directory entry spelt "os/2" matches "OS/2". Both arguments need
// four readable bytes.
bool TagIs(const uint8_t* at, const char* tag)
{
    for (size_t index = 0; index < 4; ++index) {
        if (std::tolower(at[index]) != std::tolower(uint8_t(tag[index]))) {
            return false;
        }
    }
    return true;
}

// found tells a missing table from one that is present with length 0.
struct STable
{
    uint32_t offset = 0;
    uint32_t length = 0;
    bool found = false;
};

// The family from the naming table at bytes[0, length): the first name-id-1
// record whose bytes make a non-empty string as they are; failing that,
// the first UTF-16 one (Unicode and Windows platforms) turned into UTF-8.
bool ReadFamily(const uint8_t* table, uint32_t length, std::string& family, std::string& why)
{
    if (length < 6) {
        why = "naming table shorter than its header";
        return false;
    }
    const uint32_t count = ReadU16(table + 2);
    const uint32_t stringOffset = ReadU16(table + 4);
    // The header takes 6 bytes and a record 12, so 3 records need a table of at least 42 bytes.
    // This one test covers the record reads in the loop below.
    if (6u + uint64_t(count) * 12u > length) {
        why = "naming table's " + std::to_string(count) + " records run past its end";
        return false;
    }
    if (stringOffset > length) {
        why = "naming table's string storage starts past its end";
        return false;
    }
    // Holds the first UTF-16 family as a fallback while the loop goes on looking for a record that
    // reads as plain bytes.
    std::string wide;
    for (uint32_t record = 0; record < count; ++record) {
        const uint8_t* at = table + 6 + size_t(record) * 12;
        const uint16_t platformId = ReadU16(at);
        const uint16_t nameId = ReadU16(at + 6);
        const uint32_t bytes = ReadU16(at + 8);
        const uint32_t offset = ReadU16(at + 10);
        if (nameId != 1) {
            continue;
        }
        // Only family records are checked. A bad one fails the whole read even when a fallback is
        // already held, but one that follows an accepted plain name is never reached.
        if (uint64_t(stringOffset) + offset + bytes > length) {
            why = "a family name record points past the naming table";
            return false;
        }
        const uint8_t* text = table + stringOffset + offset;
        std::string name;
        // A Latin name in UTF-16 starts with a zero byte ("A" is 00 41), so this loop stops at
        // once, name stays empty and the record falls through to the wide reading below.
        for (uint32_t index = 0; index < bytes && text[index] != 0 && name.size() < MAX_FAMILY_BYTES; ++index) {
            name.push_back(char(text[index]));
        }
        if (!name.empty()) {
            family = name;
            return true;
        }
        if (wide.empty() && (platformId == 0 || platformId == 3)) {
            // The index + 1 test leaves out an odd last byte. A zero or surrogate unit ends the
            // name but keeps what was converted before it.
            for (uint32_t index = 0; index + 1 < bytes && wide.size() < MAX_FAMILY_BYTES; index += 2) {
                const uint32_t unit = ReadU16(text + index);
                // Surrogate pairs never name a family the program ships.
                if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF)) {
                    break;
                }
                AppendUtf8(wide, unit);
            }
        }
    }
    if (!wide.empty()) {
        family = wide;
        return true;
    }
    why = "no family name in the naming table";
    return false;
}
} // namespace

bool ReadFontFileInfo(const uint8_t* bytes, size_t size, SFontFileInfo& info, std::string& why)
{
    if (bytes == nullptr || size < 12) {
        why = "file shorter than a font header";
        return false;
    }
    const uint32_t version = ReadU32(bytes);
    if (version == 0x74746366u) {   // 'ttcf'
        why = "font collections are not read";
        return false;
    }
    if (version != 0x00010000u && version != 0x4F54544Fu && version != 0x74727565u) {   // 1.0, 'OTTO', 'true'
        why = "no TrueType or OpenType header";
        return false;
    }
    const uint32_t tableCount = ReadU16(bytes + 4);
    if (12u + uint64_t(tableCount) * 16u > size) {
        why = "table directory of " + std::to_string(tableCount) + " tables runs past the end of the file";
        return false;
    }
    STable name;
    STable os2;
    STable head;
    for (uint32_t index = 0; index < tableCount; ++index) {
        const uint8_t* entry = bytes + 12 + size_t(index) * 16;
        STable* table = TagIs(entry, "name") ? &name : TagIs(entry, "OS/2") ? &os2 : TagIs(entry, "head") ? &head
                                                                                                          : nullptr;
        // The first entry of a tag wins. Tables that are not needed are skipped before the range
        // check, so a bad offset in one of them does not refuse the file.
        if (table == nullptr || table->found) {
            continue;
        }
        table->offset = ReadU32(entry + 8);
        table->length = ReadU32(entry + 12);
        // In 32 bits an offset of 0xFFFFFFF0 plus a length of 0x20 would wrap to 0x10 and pass.
        if (uint64_t(table->offset) + table->length > size) {
            why = "table " + std::string(reinterpret_cast<const char*>(entry), 4) + " runs past the end of the file";
            return false;
        }
        table->found = true;
    }
    if (!name.found) {
        why = "no naming table";
        return false;
    }
    SFontFileInfo read;
    if (!ReadFamily(bytes + name.offset, name.length, read.family, why)) {
        return false;
    }
    // The last field read sits at bytes 62 and 63, hence the 64. Weight 700 alone gives bold;
    // weight 400 with selection 0x21 gives bold and italic. The head table is asked only when OS/2
    // is absent or too short.
    if (os2.found && os2.length >= 64) {
        const uint8_t* table = bytes + os2.offset;
        const uint16_t weight = ReadU16(table + 4);
        const uint16_t selection = ReadU16(table + 62);
        read.bold = weight >= 600 || (selection & 0x20) != 0;
        read.italic = (selection & 0x01) != 0;
    } else if (head.found && head.length >= 46) {
        const uint16_t style = ReadU16(bytes + head.offset + 44);
        read.bold = (style & 0x1) != 0;
        read.italic = (style & 0x2) != 0;
    }
    info = read;
    return true;
}

bool ReadFontFileInfo(const std::string& path, SFontFileInfo& info, std::string& why)
{
    // Opening at the end makes tellg give the file's size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        why = "cannot open the file";
        return false;
    }
    const std::streamoff size = file.tellg();
    // tellg gives -1 when it fails, and the signed test catches that before the cast to unsigned.
    if (size <= 0 || uint64_t(size) > MAX_FONT_FILE_BYTES) {
        why = size <= 0 ? "empty file" : "file larger than any font file read";
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        why = "cannot read the file";
        return false;
    }
    return ReadFontFileInfo(bytes.data(), bytes.size(), info, why);
}
} // namespace platform
