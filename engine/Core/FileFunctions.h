#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct SDateTime;

// Whole-file reads and writes and file times. Paths may be data names with
// '\' or '/' and any letter case; they are mapped onto the files that exist
// (platform::ResolvePathCase) before use.

// S_OK with buffer holding the file and one zero byte after it, and length the
// number of bytes read. E_FAIL, with buffer null and length 0, for a null or
// empty path, a file that cannot be opened, a folder, an empty file, or a read
// error. Logs only failures beyond a missing or empty file.
HRESULT ReadWholeFile(const char* path, std::unique_ptr<char[]>& buffer, size_t& length);

// Creates or truncates the file and writes size bytes of data. E_FAIL for a null
// or empty path, null data with a nonzero size, a file that cannot be created,
// or a write that did not complete (the file may then be partly written).
HRESULT WriteWholeFile(const char* path, const void* data, size_t size);

// The file's last write time as a local calendar date and time. 1, or 0 (time
// untouched) for a null or empty path or a file that does not exist or is a
// folder.
int GetFileLastWriteTime(const char* path, SDateTime& time);
// The same with the time the file was created; where the file system does not
// record creation, the last write time stands in.
int GetFileCreationTime(const char* path, SDateTime& time);
