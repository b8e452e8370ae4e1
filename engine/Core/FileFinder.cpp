/*
 * Walks folders on disk, stores the files that match a mask in a multimap keyed by category, and
 * answers look-ups by name from it. FindFiles starts an empty set of visited folders, SearchFolder
 * recurses with that set, and each accepted file passes through MakeName and Add. A second map
 * from name to category lets FindEntry turn down unknown names without a walk, so an entry added
 * to or removed from one map must be added to or removed from the other.
 */
#include "engine/Core/FileFinder.h"

#include "platform/os/AsciiText.h"
#include "platform/os/FileSearch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/PathParts.h"
#include "engine/Core/StringUtils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace
{
// Windows lets a trailing ".*" match names without any dot ("Units" matches
// "Unit*.*"); the folder search relies on that to find sub-folders.
bool MatchMask(const std::string& mask, const std::string& name)
{
    if (platform::MatchWildcard(mask, name)) {
        return true;
    }
    const size_t size = mask.size();
    if (size >= 2 && mask.compare(size - 2, 2, ".*") == 0 && name.find('.') == std::string::npos) {
        // The name has no dot, so the mask loses its last two characters and is tried again: "*.*"
        // becomes "*" and accepts a folder called "Units".
        return platform::MatchWildcard(mask.substr(0, size - 2), name);
    }
    return false;
}


// The folder as it exists on disk, or the text itself when it cannot be
// resolved, so that a loop through a link is still recognised on the way.
std::string CanonicalFolder(const std::string& folder)
{
    std::error_code error;
    // An empty folder means the current one, and canonical would fail on an empty path. The
    // error_code form reports a failure in error, which selects the fallback below.
    const std::filesystem::path canonical = std::filesystem::canonical(folder.empty() ? "." : folder, error);
    return error ? folder : canonical.string();
}
} // namespace

uint32_t CFileFinder::FindFiles(const char* mask, bool replace, uint32_t category, bool recurse)
{
    if (!mask || !mask[0]) {
        return 0;
    }
    std::set<std::string> visited;
    return SearchFolder(mask, replace, category, recurse, visited);
}

uint32_t CFileFinder::FindFilesInDirectory(const char* folder, const char* mask, bool replace, uint32_t category,
                                           bool recurse)
{
    if (!folder || !folder[0] || !mask || !mask[0]) {
        return 0;
    }
    const std::string base = folder;
    const bool endsWithSeparator = base.size() >= 2 && (base.back() == '\\' || base.back() == '/');
    const std::string joined = endsWithSeparator ? base + mask : base + "/" + mask;
    return FindFiles(joined.c_str(), replace, category, recurse);
}

bool CFileFinder::Add(const char* name, const char* path, uint32_t category, bool replace)
{
    if (!name || !name[0] || !path) {
        return false;
    }
    std::string entryName = name;
    if (m_UpperCaseNames) {
        ToUpperInPlace(entryName);
    }
    const uint32_t target = EffectiveCategory(category);
    const EntryList::const_iterator existing = FindEntry(entryName, target);
    if (existing != m_Entries.end()) {
        if (!replace) {
            return false;
        }
        // ForgetName reads the name out of the entry, so it must run before the erase. It gets the
        // entry's own key and not target, because under CATEGORY_ALL the entry found may be stored
        // in another category.
        ForgetName(existing->second.name, existing->first);
        m_Entries.erase(existing);
    }
    // Copies entryName, so it has to come before the statement that moves the text away.
    m_Categories.emplace(entryName, target);
    // A multimap inserts after the equal keys, so the category keeps its order.
    m_Entries.emplace(target, SFileFinderEntry{std::move(entryName), path});
    return true;
}

const char* CFileFinder::Find(const char* name, uint32_t category) const
{
    if (!name) {
        return nullptr;
    }
    std::string query = name;
    if (m_QueryIsPath) {
        const SPathParts parts = SplitPath(query);
        // The query takes the form MakeName gave the stored names: "Data/Tank.xml" becomes "Tank",
        // or "Tank.xml" when extensions are kept.
        query = m_NamesWithoutExtension ? parts.name : parts.name + parts.extension;
    }
    if (m_UpperCaseNames) {
        ToUpperInPlace(query);
    }
    const EntryList::const_iterator found = FindEntry(query, EffectiveCategory(category));
    return found == m_Entries.end() ? nullptr : found->second.path.c_str();
}

CFileFinder::SRange CFileFinder::GetRange(uint32_t category) const
{
    const uint32_t target = EffectiveCategory(category);
    if (target == CATEGORY_ALL) {
        return SRange{m_Entries.begin(), m_Entries.end()};
    }
    const auto range = m_Entries.equal_range(target);
    return SRange{range.first, range.second};
}

uint32_t CFileFinder::CollectNames(std::vector<std::string>& out, uint32_t category, bool names) const
{
    uint32_t count = 0;
    for (const auto& [entryCategory, entry] : GetRange(category)) {
        out.push_back(names ? entry.name : entry.path);
        ++count;
    }
    return count;
}

void CFileFinder::DeleteFiles(uint32_t category)
{
    const SRange range = GetRange(category);
    for (const auto& [entryCategory, entry] : range) {
        std::error_code error;
        std::filesystem::remove(entry.path, error);
        // Only m_Categories changes inside the loop, so the range stays valid for the single erase
        // after it. The entry's own category is passed because the range may span several.
        ForgetName(entry.name, entryCategory);
    }
    m_Entries.erase(range.first, range.last);
}

uint32_t CFileFinder::SearchFolder(const std::string& mask, bool replace, uint32_t category, bool recurse,
                                   std::set<std::string>& visited)
{
    const SPathParts parts = SplitPath(mask);
    std::string folder = parts.drive + parts.folder;
    // "Data/" names the folder "Data"; a lone "/" stays the root.
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    const std::string resolved = folder.empty() ? std::string() : platform::ResolvePathCase(folder);
    // The folder is marked before it is listed, so a link back to a folder higher up ends here
    // with 0 instead of recursing forever.
    if (!visited.insert(CanonicalFolder(resolved)).second) {
        return 0;
    }
    const std::string pattern = parts.name + parts.extension;

    std::vector<platform::SFileSearchEntry> listing;
    // The folder is read once with "*", and the listing is filtered here for files and, when
    // needed, again below for sub-folders. "." stands in for an empty folder in this call only;
    // the stored paths are built from resolved.
    platform::FindNamesInFolder(resolved.empty() ? std::string(".") : resolved, "*", listing);

    uint32_t count = 0;
    bool matched = false;
    std::vector<std::string> subFolders;
    for (const platform::SFileSearchEntry& match : listing) {
        if (!MatchMask(pattern, match.name)) {
            continue;
        }
        // Set before the hidden test, so a hidden match also keeps the message about no files from
        // being logged.
        matched = true;
        if (match.isHidden) {
            continue;
        }
        const std::string path = JoinPath(resolved, match.name);
        if (match.isDirectory) {
            subFolders.push_back(path);
            continue;
        }
        const SPathParts file = SplitPath(match.name);
        // A file without extension is neither a definition nor a folder.
        if (file.extension.empty()) {
            continue;
        }
        const std::string name = MakeName(file.name, file.extension);
        // Counts stored files, not entries left at the end. If two folders each hold a Tank.xml,
        // then with default names both become "TANK": without replace the second is refused and
        // the count is 1; with replace it takes the first one's place and the count is 2.
        if (!name.empty() && Add(name.c_str(), path.c_str(), category, replace)) {
            ++count;
        }
    }
    if (!matched) {
        DebugMessage("No files found matching mask %s", mask.c_str());
        if (!recurse) {
            return 0;
        }
    }
    if (!recurse) {
        return count;
    }

    // A mask such as "*.xml" does not list the folders, so they are looked
    // for once more with any extension; that list holds the ones already seen.
    if (!platform::EqualsNoCase(parts.extension, ".*")) {
        subFolders.clear();
        // The mask's base name still limits which folders are entered: "Unit*.xml" gives
        // "Unit*.*", which takes "Units" but not "Buildings".
        const std::string folderMask = parts.name + ".*";
        for (const platform::SFileSearchEntry& match : listing) {
            if (match.isDirectory && !match.isHidden && MatchMask(folderMask, match.name)) {
                subFolders.push_back(JoinPath(resolved, match.name));
            }
        }
    }
    for (const std::string& subFolder : subFolders) {
        count += SearchFolder(subFolder + "/*" + parts.extension, replace, category, true, visited);
    }
    return count;
}

uint32_t CFileFinder::EffectiveCategory(uint32_t category) const
{
    // Applying this twice changes nothing; FindEntry depends on that, as it hands an already
    // converted category to GetRange.
    return m_UseCategories ? category : CATEGORY_ALL;
}

std::string CFileFinder::MakeName(const std::string& baseName, const std::string& extension) const
{
    std::string name = m_NamesWithoutExtension ? baseName : baseName + extension;
    if (m_UpperCaseNames) {
        ToUpperInPlace(name);
    }
    return name;
}

// The name map settles a miss without touching the entries. Only a listed name costs a walk, which
// is what finds the first entry in order; under CATEGORY_ALL that is the one with the lowest
// category number. The comparison is exact, so callers must have adjusted the letter case already.
CFileFinder::EntryList::const_iterator CFileFinder::FindEntry(const std::string& name, uint32_t category) const
{
    const auto named = m_Categories.equal_range(name);
    const bool listed = std::any_of(named.first, named.second, [category](const auto& item) {
        return category == CATEGORY_ALL || item.second == category;
    });
    if (!listed) {
        return m_Entries.end();
    }
    const SRange range = GetRange(category);
    for (EntryList::const_iterator it = range.first; it != range.last; ++it) {
        if (it->second.name == name) {
            return it;
        }
    }
    return m_Entries.end();
}

void CFileFinder::ForgetName(const std::string& name, uint32_t category)
{
    const auto named = m_Categories.equal_range(name);
    for (auto it = named.first; it != named.second; ++it) {
        if (it->second == category) {
            // One pair goes for the one entry being removed; the name may still stand under other
            // categories. The erase invalidates the iterator, so the loop must not step it again.
            m_Categories.erase(it);
            return;
        }
    }
}
