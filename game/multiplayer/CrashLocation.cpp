/*
 * Turns the text of a crash dump into a module path and an offset inside that module.
 * BuildCrashLocationText takes the instruction address from the register lines, passes it to
 * FindDumpModule, which walks the dump's memory map line by line, and formats what comes back. The
 * parsers work on positions within the one dump string, and a failure travels up as 0, false or an
 * empty text.
 */
#include "game/multiplayer/CrashLocation.h"

#include <charconv>
#include <cstdio>

namespace
{
// Both line breaks belong to the match, so the title has to fill a line of its own and the map
// starts right behind it.
constexpr const char MEMORY_MAP_TITLE[] = "\nMemory map:\n";

// The hexadecimal number at text[pos] (an optional "0x" first); false when
// there is none.
bool ParseDumpHex(const std::string& text, size_t pos, size_t end, uint64_t& out, size_t* afterOut = nullptr)
{
    // from_chars knows no "0x" in base 16: it would read the 0 and stop at the x.
    if (pos + 1 < end && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        pos += 2;
    }
    const char* first = text.data() + pos;
    // A number too large for 64 bits is an error too, and out then keeps its old value.
    const std::from_chars_result parsed = std::from_chars(first, text.data() + end, out, 16);
    if (parsed.ec != std::errc() || parsed.ptr == first) {
        return false;
    }
    if (afterOut != nullptr) {
        *afterOut = size_t(parsed.ptr - text.data());
    }
    return true;
}

// One line of /proc/<pid>/maps: "start-end perms offset dev inode [path]".
struct SDumpMapLine
{
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t fileOffset = 0;
    std::string path;
};

bool ParseDumpMapLine(const std::string& dump, size_t pos, size_t end, SDumpMapLine& out)
{
    size_t next = 0;
    // In "1000-3000 r-xp" the first number stops at the dash, which must follow directly, and the
    // second starts one character later.
    if (!ParseDumpHex(dump, pos, end, out.start, &next) || next >= end || dump[next] != '-' ||
        !ParseDumpHex(dump, next + 1, end, out.end, &next)) {
        return false;
    }
    // perms, offset, dev, inode, then the path (which may hold blanks).
    size_t field = next;
    for (int index = 0; index < 4; ++index) {
        while (field < end && dump[field] == ' ') {
            ++field;
        }
        const size_t fieldStart = field;
        while (field < end && dump[field] != ' ') {
            ++field;
        }
        if (fieldStart == field) {
            return false;
        }
        // Field 1 is the file offset; the other three only have to be present.
        if (index == 1 && !ParseDumpHex(dump, fieldStart, field, out.fileOffset)) {
            return false;
        }
    }
    while (field < end && dump[field] == ' ') {
        ++field;
    }
    // Anonymous memory has nothing after the inode, which leaves an empty path.
    out.path = dump.substr(field, end - field);
    return true;
}

// A module is a mapped file: "[stack]", "[heap]", "[vdso]" and anonymous
// memory are none.
bool IsDumpModulePath(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}
} // namespace

uint64_t FindDumpInstructionAddress(const std::string& dump)
{
    // The leading line break ties the register name to the start of a line. An unreadable "rip"
    // value does not end the search: "pc" is tried next.
    for (const char* name : {"\nrip ", "\npc "}) {
        const size_t pos = dump.find(name);
        uint64_t address = 0;
        if (pos != std::string::npos) {
            const size_t begin = pos + std::char_traits<char>::length(name);
            const size_t end = dump.find('\n', begin);
            if (ParseDumpHex(dump, begin, end == std::string::npos ? dump.size() : end, address)) {
                return address;
            }
        }
    }
    return 0;
}

bool FindDumpModule(const std::string& dump, uint64_t address, std::string& modulePathOut, uint64_t& offsetOut)
{
    modulePathOut.clear();
    offsetOut = 0;
    const size_t title = dump.find(MEMORY_MAP_TITLE);
    if (title == std::string::npos || address == 0) {
        return false;
    }
    const size_t mapBegin = title + sizeof(MEMORY_MAP_TITLE) - 1;
    // First the file holding the address, then that file's load address.
    std::string module;
    for (int pass = 0; pass < 2; ++pass) {
        size_t pos = mapBegin;
        while (pos < dump.size()) {
            size_t end = dump.find('\n', pos);
            end = end == std::string::npos ? dump.size() : end;
            SDumpMapLine line;
            if (!ParseDumpMapLine(dump, pos, end, line)) {
                break;   // the map ends with the first line that is not one of it
            }
            // The end address is exclusive, so an address on the border belongs to the following
            // mapping.
            if (pass == 0 && address >= line.start && address < line.end) {
                if (!IsDumpModulePath(line.path)) {
                    return false;
                }
                module = line.path;
                break;
            }
            if (pass == 1 && line.path == module && line.fileOffset <= line.start) {
                // A file is usually mapped in several pieces. A piece at 0x7001000 with file
                // offset 0x1000 gives the base 0x7000000, and the address 0x7001234 then becomes
                // offset 0x1234.
                const uint64_t base = line.start - line.fileOffset;
                if (address < base) {
                    return false;
                }
                modulePathOut = module;
                offsetOut = address - base;
                return true;
            }
            pos = end + 1;
        }
        if (module.empty()) {
            return false;
        }
    }
    return false;
}

std::string BuildCrashLocationText(const std::string& dump, std::string& modulePathOut)
{
    uint64_t offset = 0;
    // No check for a missing register is needed: address 0 makes FindDumpModule return false with
    // the path cleared.
    if (!FindDumpModule(dump, FindDumpInstructionAddress(dump), modulePathOut, offset)) {
        return std::string();
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%llX", static_cast<unsigned long long>(offset));
    return "Unhandled exception at '" + modulePathOut + "' + 0x" + text;
}
