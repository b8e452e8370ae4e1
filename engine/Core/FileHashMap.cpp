/*
 * Maps 32-bit name keys to file paths. Storing, removing and finding a file by name all go through
 * ComputeKey, so a look-up succeeds only when its name is hashed under the same rules as the
 * stored path. The keep-directories flag and the base folder shape those rules, and stored keys
 * are not recomputed, so both must be set before files are added. ScanFolder fills the map folder
 * by folder and records its root, which IsInsideScannedFolder later compares against.
 */
#include "engine/Core/FileHashMap.h"

#include "platform/os/AsciiText.h"
#include "platform/os/FileSearch.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/Hash.h"
#include "engine/Core/PathParts.h"
#include "engine/Core/StringUtils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace
{
// Null tells the caller to use the file's own extension. The suffixes carry no dot, which makes no
// difference to the hash because dots are skipped there.
const char* GetKeySuffix(int32_t extensionClass)
{
    switch (extensionClass) {
        case CFileHashMap::CLASS_TEXTURE:
            return "gfx";
        case CFileHashMap::CLASS_MESH:
            return "mdl";
        case CFileHashMap::CLASS_EFFECT:
            return "fx";
        default:
            return nullptr;
    }
}
} // namespace

CFileHashMap::~CFileHashMap()
{
    m_Entries.clear();
}

int32_t CFileHashMap::ClassifyExtension(std::string_view extension)
{
    static const char* const textures[] = {".png", ".jpg", ".tga", ".dds"};
    for (const char* texture : textures) {
        if (platform::EqualsNoCase(extension, texture)) {
            return CLASS_TEXTURE;
        }
    }
    if (platform::EqualsNoCase(extension, ".x")) {
        return CLASS_MESH;
    }
    if (platform::EqualsNoCase(extension, ".fx")) {
        return CLASS_EFFECT;
    }
    return CLASS_OTHER;
}

void CFileHashMap::SetBaseFolder(const char* folder)
{
    m_BaseFolder = folder ? folder : "";
    ToUpperInPlace(m_BaseFolder);
}

std::string CFileHashMap::MakeKeyPath(const std::string& path) const
{
    const SPathParts parts = SplitPath(path);
    std::string key = m_KeepDirectories ? parts.folder + parts.name : parts.name;
    const char* suffix = GetKeySuffix(ClassifyExtension(parts.extension));
    key += suffix ? std::string(suffix) : parts.extension;
    // ComputeKey applies the same limit while it reads; the two cuts must stay equal or long paths
    // would get different keys.
    if (key.size() > MAX_KEY_PATH) {
        key.resize(MAX_KEY_PATH);
    }
    return key;
}

// Gfx\Stone.png has its file start at 4 and its dot at 9, so the text hashed is GfxStonegfx, or
// Stonegfx without directories. Letter case is left alone because HashName folds it.
uint32_t CFileHashMap::ComputeKey(const char* path) const
{
    if (!path || !path[0]) {
        return 0;
    }
    if (!m_BaseFolder.empty()) {
        return ComputeKeyFromBaseFolder(path);
    }
    // MakeKeyPath's parts, read in place: the drive, the folder up to the
    // last separator, the name up to the last dot after it, the extension.
    const std::string_view text(path);
    size_t start = 0;
    const char first = text[0];
    if (text.size() >= 2 && ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) && text[1] == ':') {
        start = 2;
    }
    // A plain loop: find_last_of searches its set of two once a character.
    size_t fileStart = start;
    for (size_t i = text.size(); i > start; --i) {
        if (text[i - 1] == '/' || text[i - 1] == '\\') {
            fileStart = i;
            break;
        }
    }
    const size_t dot = text.rfind('.');
    size_t nameEnd = text.size();
    std::string_view extension;
    // A dot before the file start belongs to a folder: in a.b/c the dot is at 1 and the file
    // starts at 4, so there is no extension.
    if (dot != std::string_view::npos && dot >= fileStart) {
        nameEnd = dot;
        extension = text.substr(dot);
    }
    const char* suffix = GetKeySuffix(ClassifyExtension(extension));
    char hashed[MAX_KEY_PATH + 1];
    size_t length = 0;
    size_t keyLength = 0;
    auto take = [&](std::string_view piece) {
        for (const char c : piece) {
            if (keyLength == MAX_KEY_PATH) {
                return;
            }
            // Counts skipped characters too, since MakeKeyPath cuts its text before separators and
            // dots are removed.
            ++keyLength;
            if (c != '.' && c != '/' && c != '\\') {
                hashed[length++] = c;
            }
        }
    };
    if (m_KeepDirectories) {
        take(text.substr(start, fileStart - start));
    }
    take(text.substr(fileStart, nameEnd - fileStart));
    take(suffix ? std::string_view(suffix) : extension);
    // HashName is called without a length and reads up to this zero.
    hashed[length] = '\0';
    return HashName(hashed);
}

uint32_t CFileHashMap::ComputeKeyFromBaseFolder(const char* path) const
{
    std::string keyPath = MakeKeyPath(path);
    size_t start = 0;
    // The base folder is stored in upper case and find is case-sensitive. Separators are still
    // present here, so they must match the base folder's own.
    ToUpperInPlace(keyPath);
    const size_t found = keyPath.find(m_BaseFolder);
    if (found != std::string::npos) {
        // With base folder DATA, C:\Game\Data\Gfx\Stone.png is hashed as DATAGFXSTONEGFX, the same
        // as Data/Gfx/Stone.dds. When the base folder is not found, the whole key text is hashed.
        start = found;
    }
    // The name hash over the key without separators, so '\' and '/' forms of
    // one name meet.
    std::string hashed;
    hashed.reserve(keyPath.size() - start);
    for (size_t i = start; i < keyPath.size(); ++i) {
        const char c = keyPath[i];
        if (c != '.' && c != '/' && c != '\\') {
            hashed += c;
        }
    }
    return HashName(hashed.c_str());
}

void CFileHashMap::AddEntry(uint32_t key, const std::string& path, bool replace)
{
    if (path.empty()) {
        return;
    }
    if (replace) {
        m_Entries[key] = path;
    } else {
        m_Entries.emplace(key, path);
    }
}

void CFileHashMap::AddFile(const std::string& path, bool replace)
{
    AddEntry(ComputeKey(path.c_str()), path, replace);
}

void CFileHashMap::RemoveFile(const std::string& path)
{
    // Erases by key without comparing paths: removing stone.png also drops an entry stored as
    // stone.dds in the same folder.
    m_Entries.erase(ComputeKey(path.c_str()));
}

const char* CFileHashMap::FindPathByKey(uint32_t key) const
{
    const auto found = m_Entries.find(key);
    // The pointer goes into the map's own string; adding other keys may rehash the map but does
    // not move its strings.
    return found == m_Entries.end() ? nullptr : found->second.c_str();
}

const char* CFileHashMap::FindPath(const char* name) const
{
    if (!name) {
        return nullptr;
    }
    return FindPathByKey(ComputeKey(name));
}

void CFileHashMap::ScanFolder(const std::string& folder, const std::string& mask, bool replace)
{
    if (folder.empty() || mask.empty()) {
        return;
    }
    std::set<std::string> visited;
    ScanFolderOnce(folder, mask, replace, visited);
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(platform::ResolvePathCase(folder), error);
    // Only a root that could be made canonical is recorded, once, so links and ".." do not disturb
    // the later comparison.
    if (!error && std::find(m_ScannedFolders.begin(), m_ScannedFolders.end(), root.string()) ==
                      m_ScannedFolders.end()) {
        m_ScannedFolders.push_back(root.string());
    }
}

bool CFileHashMap::IsInsideScannedFolder(const std::string& path) const
{
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    if (error) {
        return false;
    }
    for (const std::string& folder : m_ScannedFolders) {
        const std::filesystem::path root(folder);
        // Compares whole path components, so /data contains /data/a.png but not /data2/a.png. A
        // root ending in a separator has an empty last component, which the second test below lets
        // go unmatched.
        const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty())) {
            return true;
        }
    }
    return false;
}

uint32_t CFileHashMap::ListPaths(std::vector<std::string>& out) const
{
    // In key order, the same on every machine.
    std::vector<std::pair<uint32_t, const std::string*>> entries;
    // Sorts pointers instead of copies of the paths; they hold because the map is not changed
    // meanwhile.
    entries.reserve(m_Entries.size());
    for (const auto& [key, path] : m_Entries) {
        entries.emplace_back(key, &path);
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : entries) {
        out.push_back(*entry.second);
    }
    return uint32_t(entries.size());
}

void CFileHashMap::ScanFolderOnce(const std::string& folder, const std::string& mask, bool replace,
                                  std::set<std::string>& visited)
{
    const std::string resolved = platform::ResolvePathCase(folder);
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(resolved, error);
    // A folder already visited ends the recursion here, which stops links that lead back to a
    // parent. If no canonical form is available, the resolved path stands in for it.
    if (!visited.insert(error ? resolved : canonical.string()).second) {
        return;
    }

    std::vector<platform::SFileSearchEntry> listing;
    // Lists everything, not just the mask's matches, because sub-folders must be entered whatever
    // their names; the mask is tested on files below.
    platform::FindFilesInFolder(resolved, "*", listing);
    std::vector<std::string> subFolders;
    for (const platform::SFileSearchEntry& match : listing) {
        if (match.isHidden) {
            continue;
        }
        const std::string path = JoinPath(resolved, match.name);
        if (match.isDirectory) {
            subFolders.push_back(path);
            continue;
        }
        if (!platform::MatchWildcard(mask, match.name)) {
            continue;
        }
        const SPathParts parts = SplitPath(match.name);
        if (parts.extension.empty() || parts.name.empty()) {
            continue;
        }
        std::string name = match.name;
        ToUpperInPlace(name);
        // With directories kept, the key covers the whole resolved path except its drive, or the
        // part from the base folder on, so a look-up must name the same folders.
        const uint32_t key = ComputeKey(m_KeepDirectories ? path.c_str() : name.c_str());
        AddEntry(key, path, replace);
    }
    // Sub-folders come after this folder's own files, so for a shared key the deeper file wins
    // with replace and the shallower one without.
    for (const std::string& subFolder : subFolders) {
        ScanFolderOnce(subFolder, mask, replace, visited);
    }
}
