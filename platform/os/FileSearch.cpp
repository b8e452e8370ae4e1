#include "platform/os/FileSearch.h"

#include "platform/os/AsciiText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform
{
namespace
{
// Plain '*' and '?' matching; '*' backtracks to the latest star only, which is
// enough because a later star can absorb whatever an earlier one would have.
bool MatchGlob(std::string_view mask, std::string_view name)
{
    size_t m = 0;
    size_t n = 0;
    size_t starMask = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || AsciiToLower(mask[m]) == AsciiToLower(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') {
        ++m;
    }
    return m == mask.size();
}

bool LessNoCase(const SFileSearchEntry& a, const SFileSearchEntry& b)
{
    const size_t count = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < count; ++i) {
        const char left = AsciiToLower(a.name[i]);
        const char right = AsciiToLower(b.name[i]);
        if (left != right) {
            return (unsigned char)left < (unsigned char)right;
        }
    }
    if (a.name.size() != b.name.size()) {
        return a.name.size() < b.name.size();
    }
    return a.name < b.name;
}

std::string ToForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The entry of folder named like part up to letter case; the byte-wise
// smallest when several are, so the choice does not depend on listing order.
bool FindEntryNoCase(const std::string& folder, const std::string& part, std::string& match)
{
    std::error_code error;
    std::filesystem::directory_iterator it(folder.empty() ? std::string(".") : folder, error);
    if (error) {
        return false;
    }
    bool found = false;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            break;
        }
        const std::string name = it->path().filename().string();
        if (EqualsNoCase(name, part) && (!found || name < match)) {
            match = name;
            found = true;
        }
    }
    return found;
}

bool Exists(const std::string& path)
{
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0;
}
} // namespace

bool MatchWildcard(const std::string& mask, const std::string& name)
{
    if (mask.empty()) {
        return false;
    }
    if (mask == "*.*" || mask == "*") {
        return true;
    }
    if (mask.back() == '.') {
        return name.find('.') == std::string::npos && MatchGlob(std::string_view(mask).substr(0, mask.size() - 1), name);
    }
    return MatchGlob(mask, name);
}

namespace
{
// withDetails: size and time from a look-up of every entry; without, a
// look-up only where the listing does not say whether it is a folder
// (symbolic links, file systems without entry kinds).
bool ListFolderEntries(const std::string& folder, const std::string& mask, bool withDetails,
                std::vector<SFileSearchEntry>& out)
{
    out.clear();
    const std::string resolved = folder.empty() ? std::string(".") : ResolvePathCase(folder);
    // Each entry is looked up relative to the open folder: the definition
    // loaders list folders of hundreds of files, and a look-up of each full
    // path walked every folder above it again.
    DIR* listing = ::opendir(resolved.c_str());
    if (listing == nullptr) {
        return false;
    }
    const int folderDescriptor = ::dirfd(listing);
    while (const dirent* item = ::readdir(listing)) {
        SFileSearchEntry entry;
        entry.name = item->d_name;
        if (entry.name == "." || entry.name == ".." || !MatchWildcard(mask, entry.name)) {
            continue;
        }
        entry.isHidden = entry.name[0] == '.';
        if (!withDetails && (item->d_type == DT_REG || item->d_type == DT_DIR)) {
            entry.isDirectory = item->d_type == DT_DIR;
            out.push_back(std::move(entry));
            continue;
        }
        struct stat info = {};
        // A broken symbolic link still shows, as the link itself.
        if (::fstatat(folderDescriptor, item->d_name, &info, 0) == 0 ||
            ::fstatat(folderDescriptor, item->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.isDirectory = S_ISDIR(info.st_mode);
            if (withDetails) {
                entry.size = entry.isDirectory ? 0 : uint64_t(info.st_size);
                entry.modifiedTime = int64_t(info.st_mtim.tv_sec);
            }
        }
        out.push_back(std::move(entry));
    }
    ::closedir(listing);
    std::sort(out.begin(), out.end(), LessNoCase);
    return true;
}
} // namespace

bool FindFilesInFolder(const std::string& folder, const std::string& mask, std::vector<SFileSearchEntry>& out)
{
    return ListFolderEntries(folder, mask, true, out);
}

bool FindNamesInFolder(const std::string& folder, const std::string& mask, std::vector<SFileSearchEntry>& out)
{
    return ListFolderEntries(folder, mask, false, out);
}

bool FindFiles(const std::string& pattern, std::vector<SFileSearchEntry>& out)
{
    const std::string path = ToForwardSlashes(pattern);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return FindFilesInFolder(".", path, out);
    }
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    return FindFilesInFolder(folder, path.substr(slash + 1), out);
}

std::string ResolvePathCase(const std::string& path)
{
    const std::string forward = ToForwardSlashes(path);
    if (forward.empty()) {
        return forward;
    }
    // Most paths are written as they are on disk: one look-up instead of
    // one per part. Doubled slashes go the long way, which drops them.
    if (forward.find("//") == std::string::npos && Exists(forward)) {
        return forward;
    }
    const bool absolute = forward[0] == '/';
    const bool trailing = forward.size() > 1 && forward.back() == '/';
    std::string result = absolute ? "/" : "";
    bool lost = false;   // once a part is missing, nothing below it can exist
    size_t start = 0;
    while (start < forward.size()) {
        size_t end = forward.find('/', start);
        if (end == std::string::npos) {
            end = forward.size();
        }
        const std::string part = forward.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            continue;
        }
        const std::string folder = result;
        if (!result.empty() && result.back() != '/') {
            result += '/';
        }
        if (lost || part == "." || part == ".." || Exists(result + part)) {
            result += part;
            continue;
        }
        std::string match;
        if (FindEntryNoCase(folder, part, match)) {
            result += match;
        } else {
            result += part;
            lost = true;
        }
    }
    if (trailing && !result.empty() && result.back() != '/') {
        result += '/';
    }
    return result;
}
} // namespace platform
