#pragma once

#include <cstdint>
#include <string>
#include <vector>

// INI files read and written by the rules of Windows' private profile calls,
// which the preferences ("Prefs.ini") and the shipped defaults ("Default.ini")
// were written for:
// - "[Section]" lines open a section; "key=value" lines inside it hold values;
//   lines starting with ';' or '#' and every other line are kept but not read;
// - section and key names compare without regard to ASCII letter case and are
//   trimmed of blanks; values are trimmed, and a value enclosed in a matching
//   pair of double or single quotes loses them;
// - when a section or key appears twice, the first occurrence is read.
// Files up to 16 MiB are read; larger ones read as missing. UTF-8 byte order
// marks and CRLF line ends are kept on writing.
//
// Threads: any thread; one process-wide mutex serialises every call, so two
// threads writing the same file do not lose each other's values.
namespace platform
{
// defaultValue when the file, the section or the key is missing; *found (when
// given) tells which case applied.
std::string IniReadString(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& defaultValue, bool* found = nullptr);

// The integer at the start of the value: blanks, an optional sign and decimal
// digits, read up to the first other character, so "12abc" gives 12 and "abc"
// gives 0. Values beyond the 32-bit range stop at its limits. defaultValue when
// the key is missing or its value is empty.
int32_t IniReadInt(const std::string& path, const std::string& section, const std::string& key,
                   int32_t defaultValue);

// Replaces the value where reading would find it, keeping every other line;
// adds the key to the section, or the section to the end of the file, when
// missing; creates the file (not its folder). False when the file cannot be
// read or written, or for names or values that would not read back: an empty
// key, a key holding '=', a section holding ']', or any of them holding a line
// break.
bool IniWriteString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value);

// Removes every line of the key in that section; true also when there was none.
// False when the file could not be rewritten.
bool IniDeleteKey(const std::string& path, const std::string& section, const std::string& key);

// In file order, each name once (spelled as first found).
std::vector<std::string> IniReadSectionNames(const std::string& path);
std::vector<std::string> IniReadKeys(const std::string& path, const std::string& section);
} // namespace platform
