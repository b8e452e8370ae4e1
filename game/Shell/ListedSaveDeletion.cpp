/*
 * Deletes the save behind a list row only after proving that the row's path and its name mean the
 * same file. The path yields the sub-folder, the manager makes a path from sub-folder and name,
 * and the two must be one file on disk before DeleteSave runs.
 */
#include "game/Shell/ListedSaveDeletion.h"

#include "engine/Core/DebugLog.h"
#include "game/Shell/GameSaveListItem.h"
#include "game/Shell/SaveGameFileManager.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace
{
bool ListedSaveIsSameFolder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    // With an error code equivalent does not throw; a path that cannot be examined counts as
    // different, so the row is refused.
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}
} // namespace

int DeleteListedSave(const CSaveGameFileManager& manager, const CGameSaveListItem& item)
{
    const std::filesystem::path file(item.GetPath());
    const std::filesystem::path saves(manager.GetFolder());
    const std::filesystem::path folder = file.parent_path();
    std::string subFolder;
    if (!ListedSaveIsSameFolder(folder, saves)) {
        // For saves/Campaign/x the folder is saves/Campaign and its parent is the saves folder, so
        // subFolder becomes "Campaign". One level deeper fails here.
        if (folder.empty() || !ListedSaveIsSameFolder(folder.parent_path(), saves)) {
            EchoDebugMessage("WARNING: DeleteListedSave: '%s' is not in the saves folder; not deleted",
                             item.GetPath().c_str());
            return 0;
        }
        subFolder = folder.filename().string();
    }
    const char* sub = subFolder.empty() ? nullptr : subFolder.c_str();
    // The row's name must make its own path: a row whose name and path part
    // would delete another save than the one the player chose.
    std::string made;
    if (manager.MakeSavePath(sub, item.GetName().c_str(), made) == 0) {
        return 0;
    }
    std::error_code error;
    if (!std::filesystem::equivalent(made, file, error) || error) {
        EchoDebugMessage("WARNING: DeleteListedSave: the save '%s' is not the file '%s'; not deleted",
                         item.GetName().c_str(), item.GetPath().c_str());
        return 0;
    }
    return manager.DeleteSave(item.GetName().c_str(), sub);
}
