#pragma once

#include "platform/os/HResult.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CThread;
class EventSem;

// The folders the definition loaders read, as the shell sets them up.
struct SDefinitionWaveFolders
{
    std::string data;         // the data folder, "<install>/Data/"
    std::string image;        // the definition image's folder; empty: the data folder
    std::string loc;          // the language folder inside it, "<install>/Data/English/"
    std::string user;         // the user's folder
    std::string mods;         // the mods folder; read only with modsEnabled
    std::string coreStamps;   // empty: no stamps folder is read
    std::string coreEffects;  // empty: no core effect folder (no effect manager)
    bool basicMode = false;   // no core stamps, no core tile designs
    bool modsEnabled = false;
};

// The game's definitions read in two waves.
//
// The core wave (LoadCoreXMLData) blocks its caller until the core
// definitions are there: either the definition image holds them, and only
// the user's folders are read on one loader thread, or four loader threads
// read the XML folders at once. It ends with SetMapDirectories: the map
// folders go to the map file finder and the after-load pass runs.
//
// The game-data wave (tile designs and world data) runs on two more threads,
// started once the core wave is over; it never runs after a start from the
// image, which holds that data too. Whatever reads tile designs or world
// data first waits for it (WaitForCoreXMLData) or asks IsGameXMLDataLoaded.
// Once both game-data loaders are done the wave is finished on the game
// thread: the user's tile designs, which add to the core ones, are read then.
//
// A loader whose thread cannot be started is run on the calling thread, so
// that no wave ever waits for a loader that never runs.
//
// Threads: the controlling methods on the game thread; each loader on its
// own thread. The loaders' failed files are guarded by m_FailureLock; the
// done flags are atomic. The definition registries guard themselves.
class CDefinitionWaves
{
public:
    // Starts a loader thread running procedure(argument); null when no thread
    // could be started (the loader then runs on the calling thread).
    using ThreadStarter = std::function<std::unique_ptr<CThread>(uint32_t (*procedure)(void*), void* argument)>;
    // Reads one definition file; false when it could not be read.
    using FileReader = std::function<bool(const std::string& path)>;
    // Reads the definition image; true when every definition of it was read.
    using ImageReader = std::function<bool()>;
    // Reads a set of the user's own files; answers the files it could not read.
    using UserFileReader = std::function<uint32_t()>;

    CDefinitionWaves();
    // Stops every loader still running.
    ~CDefinitionWaves();
    CDefinitionWaves(const CDefinitionWaves&) = delete;
    CDefinitionWaves& operator=(const CDefinitionWaves&) = delete;

    void SetFolders(const SDefinitionWaveFolders& folders) { m_Folders = folders; }
    const SDefinitionWaveFolders& GetFolders() const { return m_Folders; }
    // Replace the defaults: CThread, the generic XML reader, the image of the
    // image folder (else the data folder), no user files. Set before the first wave.
    void SetThreadStarter(ThreadStarter starter) { m_StartThread = std::move(starter); }
    void SetFileReader(FileReader reader) { m_ReadFile = std::move(reader); }
    void SetImageReader(ImageReader reader) { m_ReadImage = std::move(reader); }
    // The user's items, unit designs, race types and factions: they replace
    // built-in definitions of their names, so they are read after the core
    // definitions in either kind of start.
    void SetUserFileReader(UserFileReader reader) { m_ReadUserFiles = std::move(reader); }
    // The user's tile designs: read once the core tile designs are there.
    void SetUserTileReader(UserFileReader reader) { m_ReadUserTiles = std::move(reader); }
    // Whether the image may be read at all (false: it is older than the XML files).
    void SetImageAllowed(bool allowed) { m_ImageAllowed = allowed; }

    // Arms the core wave: the next LoadCoreXMLData runs it. Armed at the
    // first frame, by the campaign definitions and once a saved game's
    // definitions have replaced the install's, so that the next game start
    // plays on the install's definitions again.
    void ArmCoreLoading() { m_CoreLoadingArmed = 1; }
    // Before a saved game's definitions are read: no game start may reload
    // the core under them while that game is being set up.
    void DisarmCoreLoading() { m_CoreLoadingArmed = 0; }
    int IsCoreLoadingArmed() const { return m_CoreLoadingArmed; }
    // Runs the core wave when armed (and disarms it); returns when the core
    // definitions are read. A wave run again (a reload) reads the game data
    // too, which the unload took with the rest, and returns when it is read
    // as well. The number of files that could not be read; 0 also when it
    // was not armed.
    uint32_t LoadCoreXMLData();

    // The four core loaders, each on its thread (or the caller's): S_OK, or
    // E_ABORT when its thread was asked to stop.
    HRESULT LoadCoreXMLData1();
    HRESULT LoadCoreXMLData2();
    // The user's folders. After a start from the XML folders it waits for
    // loaders 1, 2 and 4 before it reads the files that replace theirs.
    HRESULT LoadCoreXMLData3();
    HRESULT LoadCoreXMLData4();
    // The map folders to the map file finder, then the after-load pass; marks
    // the core data loaded. 0.
    int SetMapDirectories();

    // The campaign definitions (only "TUTORIAL_DATA" in the tutorial); arms
    // the core wave again, so the next game start reloads the core. 0.
    int LoadCampaignXMLData(bool tutorial);

    // Starts the game-data wave once; does nothing after a start from the
    // image. S_OK, or E_FAIL when a loader had to run on the calling thread.
    HRESULT StartGameXMLThreads();
    HRESULT LoadGameXMLData1();
    HRESULT LoadGameXMLData2();
    // 1 when the loader is done (or was stopped).
    int IsGameXMLDataLoaded() const { return m_GameDataDone[0].load() ? 1 : 0; }
    int IsGameXMLData2Loaded() const { return m_GameDataDone[1].load() ? 1 : 0; }

    // Game thread: when both game-data loaders are done, finishes the wave
    // once (the user's tile designs). 1 when the wave is finished.
    int PollGameDataWave();
    // Blocks until the core and the game data are loaded and the wave is
    // finished, starting the game-data wave when it has not started; 1 at
    // once after a start from the image. 0 when no core wave has run.
    int WaitForCoreXMLData();
    // Stops every loader (a stopped game-data loader counts as done). 0.
    int StopAllXMLDataThreads();

    int IsDataImageUsed() const { return m_DataImageUsed; }
    int IsCoreDataLoaded() const { return m_CoreDataLoaded.load() ? 1 : 0; }
    // The game-data wave ran (or the image held its data) and was finished.
    int IsGameDataWaveFinished() const { return m_GameDataFinished; }
    // The paths of the files that could not be read since the last core wave.
    std::vector<std::string> GetFailedFiles() const;
    uint32_t GetFailureCount() const;

private:
    enum EStop
    {
        STOP_NEVER,          // read every file
        STOP_BEFORE_EACH,    // ask the stop event before each step and after each file
        STOP_AFTER_EACH      // ask it after each file only
    };
    struct SLoader
    {
        std::unique_ptr<CThread> thread;
        std::unique_ptr<EventSem> done;
    };

    static uint32_t CoreThreadProc1(void* shell);
    static uint32_t CoreThreadProc2(void* shell);
    static uint32_t CoreThreadProc3(void* shell);
    static uint32_t CoreThreadProc4(void* shell);
    static uint32_t GameThreadProc1(void* shell);
    static uint32_t GameThreadProc2(void* shell);

    // Starts the core loader's thread; without one runs it here. false when
    // it ran here.
    bool StartCoreLoader(int index, uint32_t (*procedure)(void*));
    bool StartGameLoader(int index, uint32_t (*procedure)(void*));
    // E_ABORT when the loader's thread was asked to stop.
    HRESULT LoadFolders(CThread* thread, const std::vector<std::pair<std::string, bool>>& folders);
    bool IsStopRequested(CThread* thread) const;
    CThread* GetThread(SLoader& loader) const;
    void AddFailure(const std::string& path);
    void AddFailures(uint32_t count, const char* what);
    void Signal(SLoader& loader);
    void WaitFor(SLoader& loader);
    void FinishGameDataWave();
    // Ends the game-data loaders and forgets their wave, so that it can run
    // again.
    void StopGameDataWave();

    SDefinitionWaveFolders m_Folders;
    ThreadStarter m_StartThread;
    FileReader m_ReadFile;
    ImageReader m_ReadImage;
    UserFileReader m_ReadUserFiles;
    UserFileReader m_ReadUserTiles;
    bool m_ImageAllowed = true;

    SLoader m_Core[4];
    SLoader m_Game[2];
    std::atomic<bool> m_GameDataDone[2] = {false, false};
    bool m_GameWaveStarted = false;
    int m_GameDataFinished = 0;
    int m_CoreLoadingArmed = 0;
    int m_DataImageUsed = 0;
    std::atomic<bool> m_CoreDataLoaded{false};

    mutable std::mutex m_FailureLock;
    std::vector<std::string> m_FailedFiles;   // under m_FailureLock
    uint32_t m_OtherFailures = 0;             // under m_FailureLock: user files without a path
};
