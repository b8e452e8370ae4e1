#pragma once

#include "engine/Core/TimeStamp.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The one object that knows where saved games live, what the standard saves
// are called and how a save reaches the disk without destroying the one
// before it. What a saved game holds is not its business: the save callback
// writes the whole game into a file at a given path, the load callback
// starts loading one; the shell installs both.
//
// A name is a file name without folder and extension; a sub-folder is one
// folder name inside the saves folder (the campaign saves use one) or null.
// Names and sub-folders come from players, trigger files and string tables,
// so MakeSavePath refuses any that could reach outside the folder, would be
// a temporary file (a leading '~') or is too long for the file system.
//
// A save never leaves the player without a whole saved game under the
// target name: see SaveGame. Files whose name starts with '~' are saves in
// progress or left by a crash; they are never listed and never loaded.
//
// Threads: the game thread, and the computer-player thread for the turn-end
// autosave while the game thread runs frames. No lock: configuration
// happens before either saves, and the callers keep saves apart: the
// autosave holds off the delivery of events, in which the trigger results
// save, and a save asked for outside a delivery takes the world's save
// lock. The save callback runs on the caller's thread.
class CSaveGameFileManager
{
public:
    // Longest name in bytes: with '~', the longest extension and the
    // backup's temporary name it stays inside a file name's 255 bytes.
    static constexpr size_t MAX_NAME_BYTES = 200;
    static constexpr size_t MAX_EXTENSION_BYTES = 32;
    // Longest path in bytes made from the folder, sub-folder and name.
    static constexpr size_t MAX_PATH_BYTES = 4095;
    // A file under this size cannot be a saved game.
    static constexpr uint64_t MIN_SAVE_FILE_BYTES = 1000;

    // Writes or loads the game at the path; nonzero on success.
    using FileCallback = std::function<int(const char* path)>;
    // One usable saved game: sub-folder name (null), name, last-write time
    // as text and as a date, full path.
    using ListCallback = std::function<void(const char* subFolder, const char* name, const char* timeText,
                                            SDateTime time, const char* path)>;
    // The steps of SaveGame after the callback, for the crash tests that end
    // a process between two of them. Null (the default) observes nothing.
    enum class ESaveStep
    {
        TemporaryRemoved,   // a stale temporary file is gone
        Written,            // the callback returned success
        Flushed,            // the temporary file is on disk
        BackupNamed,        // the target has a second, temporary name
        BackupReplaced,     // ... which has replaced the backup
        Replaced,           // the temporary file is the target
        Done,
    };
    using StepObserver = std::function<void(ESaveStep step)>;

    CSaveGameFileManager();
    ~CSaveGameFileManager();

    CSaveGameFileManager(const CSaveGameFileManager&) = delete;
    CSaveGameFileManager& operator=(const CSaveGameFileManager&) = delete;

    // A null text empties the field.
    void SetExtension(const char* extension);
    void SetFolder(const char* folder);
    void SetAutoSaveName(const char* name);
    void SetPreviousAutoSaveName(const char* name);
    void SetQuickSaveName(const char* name);
    void SetSaveCallback(FileCallback callback) { m_SaveCallback = std::move(callback); }
    void SetLoadCallback(FileCallback callback) { m_LoadCallback = std::move(callback); }
    void SetKeepPrevious(int keep) { m_KeepPrevious = keep; }
    void SetAutoSaveEnabled(int enabled) { m_AutoSaveEnabled = enabled; }
    void SetStepObserver(StepObserver observer) { m_StepObserver = std::move(observer); }

    const std::string& GetExtension() const { return m_Extension; }
    const std::string& GetFolder() const { return m_Folder; }
    const std::string& GetAutoSaveName() const { return m_AutoSaveName; }
    const std::string& GetPreviousAutoSaveName() const { return m_PreviousAutoSaveName; }
    const std::string& GetQuickSaveName() const { return m_QuickSaveName; }

    // The path "folder/sub-folder/name extension" (or "folder/name
    // extension") in path; with a sub-folder its folder is made first (a
    // failure shows in the save). Answers the length of the path, or 0 with
    // an "ERROR: " line and path empty for a refused name or sub-folder.
    size_t MakeSavePath(const char* subFolder, const char* name, std::string& path) const;
    // A name (or sub-folder) MakeSavePath accepts: not empty, no separator,
    // no "..", no control character, no leading '.' or '~', at most
    // MAX_NAME_BYTES. Quiet.
    static bool IsUsableName(const char* name);

    // 1 when the file was deleted; 0 when it could not be or the name is refused.
    int DeleteSave(const char* name, const char* subFolder) const;
    // 1 when the file of the name opens for reading.
    int SaveExists(const char* name, const char* subFolder) const;

    // Writes a saved game safely, keeping the old one as backupName when
    // given (null for none). 1 when the new save is in place; 0 with an
    // "ERROR: " line, and then the old save and backup are as they were.
    int SaveGame(const char* name, const char* subFolder, const char* backupName);
    // The quick-save name without a backup, between two memory log lines.
    int QuickSave(const char* subFolder);
    // The autosave name (after the prefix, when given), the old one kept as
    // the previous autosave when the keep-previous flag is set. 0 without
    // doing anything when autosaves are switched off.
    int AutoSave(const char* subFolder, const char* prefix);
    // The load callback's answer for the path; 0 without a callback, and 0
    // with an "ERROR: " line for a temporary ('~') file.
    int LoadGame(const char* path);

    // The file's last write time, local: time and "YYYY-MM-DD hh:mm:ss:ms"
    // in text. For a file whose time cannot be read, time is zeroed and
    // text empty. Answers time.
    static SDateTime& GetFileTimeText(const char* path, SDateTime& time, std::string& text);

    // Reports every saved game of the folder (or its sub-folder) to the
    // callback: files with the saves' extension (any letter case), at least
    // MIN_SAVE_FILE_BYTES long and readable. Unreadable and short files are
    // skipped with a "WARNING: " line, never deleted; temporary ('~') files
    // are skipped quietly. Answers how many were reported.
    uint32_t EnumerateSaves(const ListCallback& callback, const char* subFolder);

private:
    void Observe(ESaveStep step) const;
    // Steps 5 to 7 of a save, once the temporary file is written.
    int PutInPlace(const std::string& temporary, const std::string& target, const std::string& backup,
                   const std::string& backupTemporary) const;

    int m_KeepPrevious = 1;
    int m_AutoSaveEnabled = 1;
    std::string m_Extension = ".sav";
    std::string m_Folder = "SaveGames";
    std::string m_AutoSaveName = "AutoSave";
    std::string m_PreviousAutoSaveName = "PreviousAutoSave";
    std::string m_QuickSaveName = "QuickSave";
    FileCallback m_SaveCallback;
    FileCallback m_LoadCallback;
    StepObserver m_StepObserver;
};

// The game's one manager, made by the shell's first frame (and by the
// headless game for tools); null before and after. Every user tests it.
CSaveGameFileManager* GetSaveGameFileManager();
// Replaces (or with null, destroys) the global manager.
void SetSaveGameFileManager(std::unique_ptr<CSaveGameFileManager> manager);
