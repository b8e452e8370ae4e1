/*
 * Finds layout files by bare name and decides whether a layout's image path may be read. One
 * static index holds the file finder and a list of canonical root folders, both guarded by its
 * mutex. Scanning a folder fills both; the image check compares a canonical path with the roots
 * and adds the install and user folders the first time it gets that far. The helpers that take the
 * index expect the caller to hold the lock already.
 */
#include "engine/GUI/LayoutFileIndex.h"

#include "engine/Core/FileFinder.h"
#include "platform/os/FileSearch.h"
#include "platform/os/KnownFolders.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct SLayoutIndex
{
    std::mutex lock;
    CFileFinder finder;
    std::vector<std::string> roots;   // canonical, without a trailing '/'
    bool defaultsAdded = false;

    SLayoutIndex()
    {
        // Every layout file under one category, found by its bare name.
        finder.SetUseCategories(false);
        finder.SetQueryIsPath(true);
    }
};

SLayoutIndex& Index()
{
    static SLayoutIndex index;
    return index;
}

// The lock is the caller's.
void AddRoot(SLayoutIndex& index, const std::string& folder)
{
    if (folder.empty()) {
        return;
    }
    std::error_code error;
    const fs::path resolved = fs::path(platform::ResolvePathCase(folder));
    // The error_code overloads report failure through error instead of throwing, so an unreadable
    // folder is skipped here.
    if (!fs::is_directory(resolved, error)) {
        return;
    }
    // Roots are stored in canonical form because IsInside compares plain text; a root kept with a
    // link or a "." part would match no canonical image path.
    const std::string canonical = fs::weakly_canonical(resolved, error).generic_string();
    if (error || canonical.empty()) {
        return;
    }
    std::string root = canonical;
    // Stops at one character so that the root "/" keeps its slash.
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    if (std::find(index.roots.begin(), index.roots.end(), root) == index.roots.end()) {
        index.roots.push_back(root);
    }
}

// The install folder image and the user folder are always allowed.
void AddDefaultRoots(SLayoutIndex& index)
{
    if (index.defaultsAdded) {
        return;
    }
    // Set before the folders are added, so a default folder that doesn't exist now is not tried
    // again until ClearLayoutFileIndex.
    index.defaultsAdded = true;
    AddRoot(index, platform::GetBuiltInInstallFolder());
    AddRoot(index, platform::GetUserFolder());
}

// Text comparison of two canonical paths. The character after the root must be a slash: with root
// "/data/mod", "/data/mod/a.png" is inside but "/data/mod2/a.png" is not, and neither is the root
// itself. "/" needs its own case because it already ends in the slash looked for.
bool IsInside(const std::string& path, const std::string& root)
{
    if (root == "/") {
        return true;
    }
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

// True when a part of the name is "..".
bool ClimbsUp(const std::string& name)
{
    size_t start = 0;
    // "<=" lets the empty part after a trailing slash be looked at; the next start is then size +
    // 1 and ends the loop. Whole parts are compared, so "a/../b" is found while "a/..b" is not.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            return true;
        }
        start = end + 1;
    }
    return false;
}
} // namespace

uint32_t ScanLayoutFolder(const char* folder, uint32_t fileType)
{
    (void)fileType;   // every file goes under one category
    if (folder == nullptr || folder[0] == '\0') {
        return 0;
    }
    SLayoutIndex& index = Index();
    // Held over all three searches, so a look-up on another thread sees either none or all of this
    // folder's files.
    const std::lock_guard<std::mutex> hold(index.lock);
    const std::string base(folder);
    uint32_t added = 0;
    added += index.finder.FindFilesInDirectory(base.c_str(), "*.zudedo", false, CFileFinder::CATEGORY_ALL, false);
    added += index.finder.FindFilesInDirectory((base + "/screens").c_str(), "*.dxscreen", false,
                                               CFileFinder::CATEGORY_ALL, false);
    added += index.finder.FindFilesInDirectory((base + "/screens").c_str(), "*.dodurur", false,
                                               CFileFinder::CATEGORY_ALL, false);
    // The folder becomes a root even when no layout file was found in it.
    AddRoot(index, base);
    return added;
}

void AddLayoutRootFolder(const char* folder)
{
    if (folder == nullptr) {
        return;
    }
    SLayoutIndex& index = Index();
    const std::lock_guard<std::mutex> hold(index.lock);
    AddRoot(index, folder);
}

bool ResolveLayoutFileName(const char* name, std::string& path)
{
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    SLayoutIndex& index = Index();
    const std::lock_guard<std::mutex> hold(index.lock);
    const char* found = index.finder.Find(name, CFileFinder::CATEGORY_ALL);
    if (found == nullptr) {
        return false;
    }
    // Copied while the lock is held, so the caller's text doesn't depend on later changes to the
    // index. On a miss path is left as it was.
    path = found;
    return true;
}

HRESULT ResolveFilePath(std::string& out, const char* name)
{
    if (ResolveLayoutFileName(name, out)) {
        return S_OK;
    }
    out = name != nullptr ? name : "";
    return E_FAIL;
}

bool ResolveLayoutImagePath(const std::string& folder, const char* image, std::string& path, std::string& reason)
{
    path.clear();
    if (image == nullptr || image[0] == '\0') {
        reason = "an empty name";
        return false;
    }
    std::string name(image);
    // Done before the checks so that "\pic.png" and "..\pic.png" are caught in the same way as
    // their forward-slash spellings.
    std::replace(name.begin(), name.end(), '\\', '/');
    // The colon test catches drive names such as "C:/pic.png" and also "C:pic.png".
    if (name[0] == '/' || (name.size() > 1 && name[1] == ':')) {
        reason = "an absolute path";
        return false;
    }
    // Judged on the name as written, because the canonical form made below no longer contains any
    // "..".
    if (ClimbsUp(name)) {
        reason = "a '..' part";
        return false;
    }
    std::error_code error;
    const std::string joined = folder.empty() ? name : folder + "/" + name;
    // weakly_canonical follows links in the part of the path that exists, so a link is judged by
    // where it leads; the file itself may be missing. This disk work is done before the lock is
    // taken.
    const std::string canonical = fs::weakly_canonical(fs::path(platform::ResolvePathCase(joined)), error).generic_string();
    if (error || canonical.empty()) {
        reason = "a path that cannot be read";
        return false;
    }
    SLayoutIndex& index = Index();
    const std::lock_guard<std::mutex> hold(index.lock);
    AddDefaultRoots(index);
    for (const std::string& root : index.roots) {
        if (IsInside(canonical, root)) {
            path = canonical;
            return true;
        }
    }
    reason = "outside the data, user and mod folders";
    return false;
}

void ClearLayoutFileIndex()
{
    SLayoutIndex& index = Index();
    const std::lock_guard<std::mutex> hold(index.lock);
    // The mutex is held at this moment, so the members are reset one by one. The SLayoutIndex
    // constructor ran only once, so a new finder needs both settings made again.
    index.finder = CFileFinder();
    index.finder.SetUseCategories(false);
    index.finder.SetQueryIsPath(true);
    index.roots.clear();
    index.defaultsAdded = false;
}
