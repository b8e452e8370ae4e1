#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Wildcard search in one folder and letter-case-free path resolution, in
// place of FindFirstFile/FindNextFile on a case-insensitive file system.
// Data names may use '\' or '/' and any letter case; these calls map them
// onto the files that exist.
namespace platform
{
struct SFileSearchEntry
{
    std::string name;          // the name on disk, without folder
    bool isDirectory = false;  // from the file system, following symbolic links
    bool isHidden = false;     // a name starting with '.'
    uint64_t size = 0;         // in bytes; 0 for folders
    int64_t modifiedTime = 0;  // last write, in seconds since 1970-01-01 UTC
};

// Windows' wildcard rules without regard to ASCII letter case: '*' matches any
// run of characters, '?' any one; "*.*" matches every name, and a mask ending
// in '.' ("*.") matches only names without a '.'.
bool MatchWildcard(const std::string& mask, const std::string& name);

// Every entry of folder whose name matches mask, sorted by name without regard
// to case so the order is the same on every machine. "." and ".." are never
// listed. The folder itself is resolved with ResolvePathCase. False (and an
// empty list) when the folder cannot be read; true with an empty list when
// nothing matched.
bool FindFilesInFolder(const std::string& folder, const std::string& mask, std::vector<SFileSearchEntry>& out);

// FindFilesInFolder without size and time (left 0): an entry whose kind the
// folder listing names costs no look-up of its own, for the loaders that
// list folders of hundreds of files and want only names and folders.
bool FindNamesInFolder(const std::string& folder, const std::string& mask, std::vector<SFileSearchEntry>& out);

// The same for a folder and mask in one path such as "Data\\Maps\\*.xml"; a
// pattern without a folder searches the working directory.
bool FindFiles(const std::string& pattern, std::vector<SFileSearchEntry>& out);

// The path with '\' turned into '/' and each part replaced by the entry that
// exists on disk with the same name up to letter case (an exact match
// preferred). Parts from the first one that cannot be found on stay as given.
// A trailing separator is kept; "." and ".." parts pass through.
std::string ResolvePathCase(const std::string& path);
} // namespace platform
