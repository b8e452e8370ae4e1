#pragma once

#include <cstdint>
#include <string>

// The single steps out of which a file is replaced without ever being absent
// or half-written: flushing a file or a folder to the disk, a second name
// for a file, an atomic rename over an existing file. Each answers 0 on
// success or the errno value of the call that failed, so the caller can say
// in its log line what went wrong (DescribeFileError).
namespace platform
{
// Flushes the file's data and size to the disk (fsync): after it, a power
// cut cannot leave a rename of the file pointing at missing blocks.
int SyncFileToDisk(const std::string& path);

// Flushes the folder's entries (renames, links) to the disk. A file system
// that cannot flush folders (EINVAL, ENOTSUP) counts as done: there the
// renames are as durable as that file system makes them.
int SyncFolderToDisk(const std::string& folder);

// Deletes the file; a missing one counts as deleted.
int RemoveFileIfPresent(const std::string& path);

// rename(2): the new name points at the file in one step, an old file of
// that name gives way at the same moment, so a reader sees the old or the
// new file and never none. Both names must be in one file system.
int RenameFileOver(const std::string& from, const std::string& to);

// Gives the contents of from a second name to, which must not exist: a hard
// link where the file system allows, else a copy flushed to the disk. from
// is never changed. On failure to does not exist.
int LinkOrCopyFile(const std::string& from, const std::string& to);

// 0 with the size in bytes of a regular file that opens for reading; the
// errno value otherwise (EISDIR for a folder).
int GetReadableFileSize(const std::string& path, uint64_t& size);

// strerror's text for an errno value, thread-safe.
std::string DescribeFileError(int error);
} // namespace platform
