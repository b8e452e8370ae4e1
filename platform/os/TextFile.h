#pragma once

#include <cstddef>
#include <string>

// Whole-file reads and crash-safe replacement for the small text stores
// (registry hives, INI files). A reader never sees half a file: the new
// contents go to a temporary file beside the old one, which is flushed to
// disk and then renamed over it.
namespace platform
{
constexpr size_t TEXT_FILE_MAX_BYTES = 16u * 1024u * 1024u;

enum ETextFileRead
{
    TEXT_FILE_READ_OK,
    TEXT_FILE_MISSING,     // no such file; not an error for a store that starts empty
    TEXT_FILE_UNREADABLE,  // exists but could not be read, is no regular file or exceeds maxBytes
};

// On anything but TEXT_FILE_READ_OK, contents is left empty.
ETextFileRead ReadTextFile(const std::string& path, std::string& contents,
                           size_t maxBytes = TEXT_FILE_MAX_BYTES);

// Writes every byte to an open descriptor, going on after interruptions; false
// on a write error. Safe in a signal handler.
bool WriteAllToDescriptor(int fd, const char* data, size_t size);

// Creates the file when missing (not its folder); false when the file could not
// be written or renamed into place, and then the old file is untouched. With
// syncToDisk the new contents reach the disk before the rename, so they also
// survive a power cut; without it they survive a crash of the program.
bool ReplaceTextFile(const std::string& path, const std::string& contents, bool syncToDisk = true);
} // namespace platform
