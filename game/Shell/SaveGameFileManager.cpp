#include "game/Shell/SaveGameFileManager.h"

#include "platform/os/DurableFile.h"
#include "platform/os/SystemInfo.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFinder.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Core/PathParts.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
std::unique_ptr<CSaveGameFileManager> g_SaveGameFileManager;

const char* PrintableSaveName(const char* text)
{
    return text != nullptr ? text : "(null)";
}

// "~" in front of the file name: the temporary file beside the real one, in
// the same folder so that its rename never crosses file systems.
std::string TemporarySavePath(const std::string& path)
{
    const std::filesystem::path file(path);
    return (file.parent_path() / ("~" + file.filename().string())).string();
}

std::string SaveFolderOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

bool IsTemporarySaveFile(const std::string& fileName)
{
    return !fileName.empty() && fileName[0] == '~';
}
} // namespace

CSaveGameFileManager::CSaveGameFileManager() = default;
CSaveGameFileManager::~CSaveGameFileManager() = default;

void CSaveGameFileManager::SetExtension(const char* extension)
{
    m_Extension = extension != nullptr ? extension : "";
}

void CSaveGameFileManager::SetFolder(const char* folder)
{
    m_Folder = folder != nullptr ? folder : "";
}

void CSaveGameFileManager::SetAutoSaveName(const char* name)
{
    m_AutoSaveName = name != nullptr ? name : "";
}

void CSaveGameFileManager::SetPreviousAutoSaveName(const char* name)
{
    m_PreviousAutoSaveName = name != nullptr ? name : "";
}

void CSaveGameFileManager::SetQuickSaveName(const char* name)
{
    m_QuickSaveName = name != nullptr ? name : "";
}

bool CSaveGameFileManager::IsUsableName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || name[0] == '.' || name[0] == '~') {
        return false;
    }
    const size_t length = std::strlen(name);
    if (length > MAX_NAME_BYTES || std::strstr(name, "..") != nullptr) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // ':' would name a drive or a stream where the saves are read on
        // Windows too; the rest are separators and what no file name holds.
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') {
            return false;
        }
    }
    return true;
}

size_t CSaveGameFileManager::MakeSavePath(const char* subFolder, const char* name, std::string& path) const
{
    path.clear();
    if (!IsUsableName(name)) {
        EchoDebugMessage("ERROR: CSaveGameFileManager: '%s' is no usable save name", PrintableSaveName(name));
        return 0;
    }
    if (subFolder != nullptr && !IsUsableName(subFolder)) {
        EchoDebugMessage("ERROR: CSaveGameFileManager: '%s' is no usable save folder", subFolder);
        return 0;
    }
    if (m_Extension.size() > MAX_EXTENSION_BYTES || m_Extension.find_first_of("/\\") != std::string::npos) {
        EchoDebugMessage("ERROR: CSaveGameFileManager: '%s' is no usable save extension", m_Extension.c_str());
        return 0;
    }
    std::string folder = m_Folder;
    if (subFolder != nullptr) {
        folder += "/";
        folder += subFolder;
    }
    std::string made = folder + "/" + name + m_Extension;
    // One byte for the temporary file's '~'.
    if (made.size() + 1 > MAX_PATH_BYTES) {
        EchoDebugMessage("ERROR: CSaveGameFileManager: the path of the save '%s' is too long", name);
        return 0;
    }
    if (subFolder != nullptr) {
        // A folder that cannot be made shows when the save is written into it.
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    path.swap(made);
    return path.size();
}

int CSaveGameFileManager::DeleteSave(const char* name, const char* subFolder) const
{
    std::string path;
    if (MakeSavePath(subFolder, name, path) == 0) {
        return 0;
    }
    std::error_code error;
    return std::filesystem::remove(path, error) ? 1 : 0;
}

int CSaveGameFileManager::SaveExists(const char* name, const char* subFolder) const
{
    std::string path;
    if (MakeSavePath(subFolder, name, path) == 0) {
        return 0;
    }
    uint64_t size = 0;
    return platform::GetReadableFileSize(path, size) == 0 ? 1 : 0;
}

int CSaveGameFileManager::SaveGame(const char* name, const char* subFolder, const char* backupName)
{
    if (name == nullptr) {
        return 0;
    }
    std::string target;
    if (MakeSavePath(subFolder, name, target) == 0) {
        return 0;
    }
    std::string backup;
    if (backupName != nullptr) {
        if (MakeSavePath(subFolder, backupName, backup) == 0) {
            return 0;
        }
        // The backup's temporary name would be the save's own.
        if (backup == target) {
            EchoDebugMessage("ERROR: CSaveGameFileManager: the save '%s' cannot be its own backup", name);
            return 0;
        }
    }
    const std::string temporary = TemporarySavePath(target);
    if (const int error = platform::RemoveFileIfPresent(temporary); error != 0) {
        EchoDebugMessage("ERROR: CSaveGameFileManager: the old temporary file %s cannot be deleted (%s); '%s' "
                         "was not saved",
                         temporary.c_str(), platform::DescribeFileError(error).c_str(), name);
        return 0;
    }
    Observe(ESaveStep::TemporaryRemoved);
    const int result = m_SaveCallback ? m_SaveCallback(temporary.c_str()) : 0;
    if (result == 0) {
        EchoDebugMessage("ERROR: Save Game function failed.  Temp file will not be deleted so it can be used for "
                         "analysis.");
        return 0;
    }
    Observe(ESaveStep::Written);
    if (PutInPlace(temporary, target, backup, backup.empty() ? std::string() : TemporarySavePath(backup)) == 0) {
        return 0;
    }
    return result;
}

// The order is what keeps a whole saved game under the target name (and the
// one before it under the backup name) whenever the process dies or the power
// goes:
// 1. The new file is flushed before any name points at it, so a rename that
//    reaches the disk never names blocks that did not.
// 2. The backup is made from the target by a second name (a hard link, or a
//    flushed copy) renamed over the old backup: the target itself is never
//    moved away, and the old backup gives way only to a whole file.
// 3. The folder is flushed before the target is replaced, so the backup's
//    rename is on disk before the target's and a power cut never keeps the
//    new target while losing the old game from the backup.
// 4. Only then does the temporary file replace the target, in one rename.
//    Until it does, the backup may be the target's own file under a second
//    name: nothing ever writes into a saved game in place.
// A failed step stops the save: what was in place stays, and the temporary
// file is left for analysis (the next save of the name deletes it).
int CSaveGameFileManager::PutInPlace(const std::string& temporary, const std::string& target,
                                     const std::string& backup, const std::string& backupTemporary) const
{
    if (const int error = platform::SyncFileToDisk(temporary); error != 0) {
        EchoDebugMessage("ERROR: CSaveGameFileManager: the written file %s cannot be flushed to disk (%s); %s is kept",
                         temporary.c_str(), platform::DescribeFileError(error).c_str(), target.c_str());
        return 0;
    }
    Observe(ESaveStep::Flushed);
    const std::string folder = SaveFolderOf(target);
    uint64_t size = 0;
    if (!backup.empty() && platform::GetReadableFileSize(target, size) == 0) {
        int error = platform::RemoveFileIfPresent(backupTemporary);
        if (error == 0) {
            error = platform::LinkOrCopyFile(target, backupTemporary);
        }
        if (error != 0) {
            EchoDebugMessage("ERROR: CSaveGameFileManager: %s cannot be kept as the backup %s (%s); nothing was "
                             "replaced",
                             target.c_str(), backupTemporary.c_str(), platform::DescribeFileError(error).c_str());
            return 0;
        }
        Observe(ESaveStep::BackupNamed);
        if (error = platform::RenameFileOver(backupTemporary, backup); error != 0) {
            EchoDebugMessage("ERROR: CSaveGameFileManager: the backup %s cannot replace %s (%s); nothing was "
                             "replaced",
                             backupTemporary.c_str(), backup.c_str(), platform::DescribeFileError(error).c_str());
            platform::RemoveFileIfPresent(backupTemporary);
            return 0;
        }
        Observe(ESaveStep::BackupReplaced);
        if (error = platform::SyncFolderToDisk(folder); error != 0) {
            DebugMessage("WARNING: CSaveGameFileManager: the folder %s cannot be flushed (%s); a power cut may "
                         "lose the backup",
                         folder.c_str(), platform::DescribeFileError(error).c_str());
        }
    }
    if (const int error = platform::RenameFileOver(temporary, target); error != 0) {
        EchoDebugMessage("ERROR: CSaveGameFileManager: the new save %s cannot replace %s (%s); the old save is "
                         "kept",
                         temporary.c_str(), target.c_str(), platform::DescribeFileError(error).c_str());
        return 0;
    }
    Observe(ESaveStep::Replaced);
    if (const int error = platform::SyncFolderToDisk(folder); error != 0) {
        DebugMessage("WARNING: CSaveGameFileManager: the folder %s cannot be flushed (%s); a power cut may "
                     "bring the old save back",
                     folder.c_str(), platform::DescribeFileError(error).c_str());
    }
    Observe(ESaveStep::Done);
    return 1;
}

int CSaveGameFileManager::QuickSave(const char* subFolder)
{
    DebugMessage("About to quick save.  Memory: %llu bytes",
                 static_cast<unsigned long long>(platform::GetWorkingSetSize()));
    const int result = SaveGame(m_QuickSaveName.c_str(), subFolder, nullptr);
    DebugMessage("Finished quick save.   Memory: %llu bytes",
                 static_cast<unsigned long long>(platform::GetWorkingSetSize()));
    return result;
}

int CSaveGameFileManager::AutoSave(const char* subFolder, const char* prefix)
{
    if (m_AutoSaveEnabled == 0) {
        return 0;
    }
    std::string name = m_AutoSaveName;
    std::string backup = m_PreviousAutoSaveName;
    if (prefix != nullptr) {
        name = prefix + name;
        backup = prefix + backup;
    }
    return SaveGame(name.c_str(), subFolder, m_KeepPrevious != 0 ? backup.c_str() : nullptr);
}

int CSaveGameFileManager::LoadGame(const char* path)
{
    if (path == nullptr || !m_LoadCallback) {
        return 0;
    }
    // A temporary file is a save that was never finished, or one that failed.
    if (IsTemporarySaveFile(std::filesystem::path(path).filename().string())) {
        EchoDebugMessage("ERROR: CSaveGameFileManager: %s is an unfinished save and is not loaded", path);
        return 0;
    }
    return m_LoadCallback(path);
}

SDateTime& CSaveGameFileManager::GetFileTimeText(const char* path, SDateTime& time, std::string& text)
{
    text.clear();
    if (path == nullptr || GetFileLastWriteTime(path, time) == 0) {
        time = SDateTime();
        return time;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d:%02d", int(time.year), int(time.month),
                  int(time.day), int(time.hour), int(time.minute), int(time.second), int(time.milliseconds));
    text = buffer;
    return time;
}

uint32_t CSaveGameFileManager::EnumerateSaves(const ListCallback& callback, const char* subFolder)
{
    std::string folder = m_Folder;
    if (subFolder != nullptr) {
        if (!IsUsableName(subFolder)) {
            EchoDebugMessage("ERROR: CSaveGameFileManager: '%s' is no usable save folder", subFolder);
            return 0;
        }
        folder += "/";
        folder += subFolder;
    }
    CFileFinder finder;
    finder.SetUpperCaseNames(true);
    finder.SetNamesWithoutExtension(false);
    finder.SetUseCategories(false);
    finder.FindFiles((folder + "/*.*").c_str(), false, CFileFinder::CATEGORY_ALL, false);
    uint32_t reported = 0;
    for (const auto& [category, entry] : finder.GetRange(CFileFinder::CATEGORY_ALL)) {
        (void)category;
        const SPathParts parts = SplitPath(entry.path);
        if (strcasecmp(parts.extension.c_str(), m_Extension.c_str()) != 0) {
            continue;
        }
        // A save in progress on the other thread, or one a crash cut short.
        if (IsTemporarySaveFile(parts.name)) {
            continue;
        }
        // A broken save is skipped, not deleted: it may be the player's only
        // copy of a game, readable by a later version or by hand.
        uint64_t size = 0;
        if (const int error = platform::GetReadableFileSize(entry.path, size); error != 0) {
            DebugMessage("WARNING: CSaveGameFileManager: %s cannot be read (%s); not listed", entry.path.c_str(),
                         platform::DescribeFileError(error).c_str());
            continue;
        }
        if (size < MIN_SAVE_FILE_BYTES) {
            DebugMessage("WARNING: CSaveGameFileManager: %s holds only %llu bytes, too few for a saved game; not "
                         "listed",
                         entry.path.c_str(), static_cast<unsigned long long>(size));
            continue;
        }
        SDateTime time;
        std::string timeText;
        GetFileTimeText(entry.path.c_str(), time, timeText);
        if (callback) {
            callback(nullptr, parts.name.c_str(), timeText.c_str(), time, entry.path.c_str());
        }
        ++reported;
    }
    return reported;
}

void CSaveGameFileManager::Observe(ESaveStep step) const
{
    if (m_StepObserver) {
        m_StepObserver(step);
    }
}

CSaveGameFileManager* GetSaveGameFileManager()
{
    return g_SaveGameFileManager.get();
}

void SetSaveGameFileManager(std::unique_ptr<CSaveGameFileManager> manager)
{
    g_SaveGameFileManager = std::move(manager);
}
