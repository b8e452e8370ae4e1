/*
 * Lists the names of playable map files and keeps the registered map folders that the list is
 * built from. The folder list is shared between threads, so it is reached only through the three
 * members that take g_MapFolderLock. ListMapNames works on a copy and falls back to the data and
 * user folders while nothing is registered.
 */
#include "game/Shell/MapFileFinderSource.h"

#include "platform/os/AsciiText.h"
#include "platform/os/FileSearch.h"
#include "engine/Core/PathParts.h"
#include "game/Map/MapFolders.h"

#include <filesystem>
#include <mutex>

namespace
{
const char* const TRIGGER_FILE_SUFFIX = "_TriggerData";

std::mutex g_MapFolderLock;
std::vector<CMapFileFinderSource::SMapFolder> g_MapFolders;   // under g_MapFolderLock

bool MapNameEndsWith(const std::string& text, const std::string& suffix)
{
    // The size test must come first, as the subtraction would wrap for a text shorter than the
    // suffix. "Arena_TriggerData" has 17 characters and the suffix 12, so the last 12 are
    // compared, ignoring case.
    return text.size() >= suffix.size() &&
           platform::EqualsNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

bool HasMapName(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& known : names) {
        if (platform::EqualsNoCase(known, name)) {
            return true;
        }
    }
    return false;
}

void AddMapsOfFolder(const std::string& folder, std::vector<std::string>& names)
{
    if (folder.empty()) {
        return;
    }
    std::vector<platform::SFileSearchEntry> entries;
    platform::FindNamesInFolder(folder, "*.xml", entries);
    for (const platform::SFileSearchEntry& entry : entries) {
        const std::string name = SplitPath(entry.name).name;
        // A name already listed is skipped, so when two folders hold the same map the one searched
        // first provides it.
        if (entry.isDirectory || name.empty() || MapNameEndsWith(name, TRIGGER_FILE_SUFFIX) ||
            HasMapName(names, name)) {
            continue;
        }
        names.push_back(name);
    }
}
} // namespace

std::vector<std::string> CMapFileFinderSource::ListMapNames()
{
    std::vector<std::string> names;
    // Inside the class this name means the member, which returns the registered folders; the ::
    // form below calls the global function for the data and user folders. The copy lets the disk
    // search run without holding the lock.
    const std::vector<SMapFolder> registered = GetMapFolders();
    if (registered.empty()) {
        const SMapFolders folders = ::GetMapFolders();
        for (const std::string& folder : {folders.dataFolder, folders.userFolder}) {
            if (!folder.empty()) {
                AddMapsOfFolder((std::filesystem::path(folder) / "Maps").string(), names);
            }
        }
        return names;
    }
    for (const SMapFolder& folder : registered) {
        // A random world is never a battle field or a campaign's chapter.
        if (!folder.tactical && !folder.campaign) {
            AddMapsOfFolder(folder.path, names);
        }
    }
    return names;
}

void CMapFileFinderSource::AddMapFolder(const std::string& path, bool tactical, bool user, bool campaign)
{
    std::lock_guard<std::mutex> hold(g_MapFolderLock);
    // Folders are appended without a check for repeats; a folder registered twice is searched
    // twice, but its names are listed once.
    g_MapFolders.push_back(SMapFolder{path, tactical, user, campaign});
}

void CMapFileFinderSource::ClearMapFolders()
{
    std::lock_guard<std::mutex> hold(g_MapFolderLock);
    g_MapFolders.clear();
}

std::vector<CMapFileFinderSource::SMapFolder> CMapFileFinderSource::GetMapFolders()
{
    std::lock_guard<std::mutex> hold(g_MapFolderLock);
    // The copy is made before the lock is released, so the caller can walk it while another thread
    // registers folders.
    return g_MapFolders;
}
