/*
 * Reads the definitions on up to four core and two game-data loader threads, each paired with an
 * event that its loader posts when done. LoadCoreXMLData drives a start: it empties the
 * registries, tries the image, otherwise runs the core loaders, waits for their events and then
 * calls SetMapDirectories, which needs everything read. The loaders collect folders and pass them
 * to LoadFolders, which reads file by file through m_ReadFile and notes failures under
 * m_FailureLock. The game-data loaders also set an atomic flag, so the game thread can either poll
 * for their end or block on the events. Folders and readers are used by the loaders without a
 * lock, so they must be set before a wave starts.
 */
#include "game/Shell/DefinitionWaves.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/EventSem.h"
#include "engine/Core/FileFinder.h"
#include "engine/Core/PathParts.h"
#include "engine/Core/Thread.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DefinitionImage.h"
#include "game/Shell/MapFileFinderSource.h"
#include "game/multiplayer/MapManager.h"

#include <filesystem>
#include <thread>

namespace
{
// A loader asks its stop event this long, in ms, between files.
constexpr uint32_t STOP_CHECK_MS = 10;

// The caller must store the returned thread and then Resume it. On null it has to run the
// procedure itself, as StartCoreLoader and StartGameLoader do, or the loader's event is never
// posted.
std::unique_ptr<CThread> StartLoaderThread(uint32_t (*procedure)(void*), void* argument)
{
    // Suspended until its owner holds it: the loader reads its own thread
    // object to ask for stops.
    auto thread = std::make_unique<CThread>(procedure, argument, 0, 1, 0);
    if (thread->IsValid() == 0) {
        return nullptr;
    }
    // At this priority the loaders give way to threads of normal priority, which matters most for
    // the game-data wave, as that can run while the game thread goes on.
    thread->SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
    return thread;
}

bool ReadDefinitionFile(const std::string& path)
{
    const HRESULT hr = GenericLoadXMLFile(path.c_str(), nullptr, nullptr, 0);
    // The reader logs every failure but a file that is gone.
    if (hr == E_INVALIDARG) {
        DebugMessage("LoadXMLData Error loading file %s", path.c_str());
    }
    // Any success code counts as read, S_FALSE included, as SUCCEEDED tests for the absence of a
    // failure and not for S_OK.
    return SUCCEEDED(hr);
}

// "folder" + "name" with one separator between them.
std::string Under(const std::string& folder, const char* name)
{
    // An empty folder gives the bare name, a path relative to the working directory, and not
    // "/name" at the root. "Data" and "Data/" with "Maps" both give "Data/Maps".
    if (folder.empty()) {
        return name;
    }
    const char last = folder.back();
    return (last == '/' || last == '\\') ? folder + name : folder + "/" + name;
}

// The install folder that holds the data folder "<install>/Data/", with a
// separator at its end.
std::string GetInstallFolderOf(const std::string& dataFolder)
{
    // "/opt/game/Data/" has no file name after its last separator, so the first parent_path merely
    // drops that separator; the second takes "Data" away and the result is "/opt/game/". A bare
    // "Data/" leaves nothing, which becomes "./".
    std::filesystem::path data = std::filesystem::path(dataFolder).lexically_normal();
    if (!data.has_filename()) {
        data = data.parent_path();
    }
    const std::string install = data.parent_path().string();
    return install.empty() ? std::string("./") : install + "/";
}
} // namespace

CDefinitionWaves::CDefinitionWaves()
    : m_StartThread(&StartLoaderThread)
    , m_ReadFile(&ReadDefinitionFile)
{
    // The folders are looked up when the image is read, not here, so a later SetFolders still
    // counts. The lambda keeps this object's address, which stays valid because the class can be
    // neither copied nor assigned.
    m_ReadImage = [this]() {
        return LoadDefinitionImage(m_Folders.image.empty() ? m_Folders.data : m_Folders.image) != 0;
    };
}

CDefinitionWaves::~CDefinitionWaves()
{
    // Quietly: the shell has logged its own stop, if any, long before.
    for (SLoader* loader : {&m_Core[0], &m_Core[1], &m_Core[2], &m_Core[3], &m_Game[0], &m_Game[1]}) {
        Signal(*loader);
        if (loader->thread) {
            loader->thread->Stop(1);
        }
    }
}

// --- the core wave -----------------------------------------------------------------------------

uint32_t CDefinitionWaves::LoadCoreXMLData()
{
    // A fresh object is not armed: without ArmCoreLoading or a campaign load before it, this call
    // leaves the definitions, the failure list and the running loaders as they are.
    if (!m_CoreLoadingArmed) {
        return 0;
    }
    m_CoreLoadingArmed = 0;
    {
        std::lock_guard<std::mutex> hold(m_FailureLock);
        m_FailedFiles.clear();
        m_OtherFailures = 0;
    }
    // A game-data loader still reading would read into the registries the
    // unload empties; what it read goes with them and is read again below.
    const bool reload = m_CoreDataLoaded.load();
    StopGameDataWave();
    UnloadAllDefinitions();
    // The tests run from left to right, so an image that is not allowed is never opened, and an
    // empty reader counts as no image. The result steers the rest of the wave and is also read by
    // loader 3 and WaitForCoreXMLData.
    m_DataImageUsed = m_ImageAllowed && m_ReadImage && m_ReadImage() ? 1 : 0;
    for (SLoader& loader : m_Core) {
        // Loaders that take no part in this wave keep neither thread nor event. Signal and WaitFor
        // pass over them, so the later loops can run over all four entries after a start from the
        // image too.
        loader.thread.reset();
        loader.done.reset();
    }
    if (m_DataImageUsed) {
        // The image stands in for loaders 1, 2 and 4, so just the user's loader runs. Its event is
        // made before the start, as Signal does nothing without one and the wait below would have
        // nothing to wait for.
        m_Core[2].done = std::make_unique<EventSem>();
        StartCoreLoader(2, &CoreThreadProc3);
        WaitFor(m_Core[2]);
    } else {
        // A definition image that failed half-way leaves nothing behind.
        UnloadAllDefinitions();
        // All four events must exist before the first loader starts. Loader 3 takes a missing
        // event as nothing to wait for, so an event made later could let it read the user's files
        // before the built-in ones they replace.
        for (SLoader& loader : m_Core) {
            loader.done = std::make_unique<EventSem>();
        }
        StartCoreLoader(0, &CoreThreadProc1);
        StartCoreLoader(1, &CoreThreadProc2);
        // The user's loader waits for loaders 1, 2 and 4: run here, it would
        // wait for loader 4 before that was started.
        m_Core[2].thread = m_StartThread ? m_StartThread(&CoreThreadProc3, this) : nullptr;
        if (m_Core[2].thread) {
            m_Core[2].thread->Resume();
        }
        StartCoreLoader(3, &CoreThreadProc4);
        // By now loaders 1, 2 and 4 are running or have already run on this thread, so the waits
        // inside loader 3 can end. If no thread could be started at all, their events are already
        // posted and it goes straight on.
        if (!m_Core[2].thread) {
            DebugMessage("WARNING: no thread for the core definition loader 3; loading it on this thread");
            CoreThreadProc3(this);
        }
        // A loader that aborts returns without posting its event. StopAllXMLDataThreads posts it
        // instead, so this wait ends after a stop as well.
        for (SLoader& loader : m_Core) {
            WaitFor(loader);
        }
    }
    SetMapDirectories();
    for (SLoader& loader : m_Core) {
        if (loader.thread) {
            // The event is posted before the loader's procedure returns, so the thread may still
            // be inside Signal when the wait above ends. It has to be over before its event is
            // destroyed.
            loader.thread->Wait();
        }
        loader.done.reset();
    }
    if (m_DataImageUsed) {
        // The image holds the game data too: the game-data wave never runs.
        m_GameDataDone[0] = true;
        m_GameDataDone[1] = true;
        m_GameWaveStarted = true;
        FinishGameDataWave();
    } else if (reload) {
        // Only the first wave leaves the game data to the title screen: the
        // game that follows a reload starts at once, so its tile designs and
        // world data are read before it.
        StartGameXMLThreads();
        // Each game-data loader sets its flag before it posts its event, so after both waits the
        // poll below finds both flags set and finishes the wave in the same call.
        for (SLoader& loader : m_Game) {
            WaitFor(loader);
        }
        PollGameDataWave();
    }
    return GetFailureCount();
}

// Used before a reload empties the registries. Unlike StopAllXMLDataThreads it waits for the
// threads to end, so no game-data loader can add a definition after it returns.
void CDefinitionWaves::StopGameDataWave()
{
    for (int i = 0; i < 2; ++i) {
        if (m_Game[i].thread) {
            m_Game[i].thread->Stop(1);
            m_Game[i].thread->Wait();
        }
        m_Game[i].thread.reset();
        m_Game[i].done.reset();
        // Cleared only after the thread has ended: the thread procedure sets this flag even when
        // its loader was aborted, and would otherwise turn it back to true for the next wave.
        m_GameDataDone[i] = false;
    }
    m_GameWaveStarted = false;
    m_GameDataFinished = 0;
}

bool CDefinitionWaves::StartCoreLoader(int index, uint32_t (*procedure)(void*))
{
    // The thread is stored before it is resumed, because the loader finds its own stop event
    // through m_Core[index].thread. An empty starter is treated like a failed start.
    m_Core[index].thread = m_StartThread ? m_StartThread(procedure, this) : nullptr;
    if (m_Core[index].thread) {
        m_Core[index].thread->Resume();
        return true;
    }
    // Waiting for a loader that never runs would hang the start for good.
    DebugMessage("WARNING: no thread for the core definition loader %d; loading it on this thread", index + 1);
    // The procedure posts the event before it returns, so the caller's later WaitFor on this
    // loader does not block. With no thread object there is no stop to ask for, and the loader
    // runs to its end.
    procedure(this);
    return false;
}

uint32_t CDefinitionWaves::CoreThreadProc1(void* waves)
{
    // The HRESULT is dropped here and in the other thread procedures. Files that could not be read
    // reach the game thread through the failure list, and the end of the loader through its event.
    static_cast<CDefinitionWaves*>(waves)->LoadCoreXMLData1();
    return 0;
}

uint32_t CDefinitionWaves::CoreThreadProc2(void* waves)
{
    static_cast<CDefinitionWaves*>(waves)->LoadCoreXMLData2();
    return 0;
}

uint32_t CDefinitionWaves::CoreThreadProc3(void* waves)
{
    static_cast<CDefinitionWaves*>(waves)->LoadCoreXMLData3();
    return 0;
}

uint32_t CDefinitionWaves::CoreThreadProc4(void* waves)
{
    static_cast<CDefinitionWaves*>(waves)->LoadCoreXMLData4();
    return 0;
}

HRESULT CDefinitionWaves::LoadCoreXMLData1()
{
    CThread* thread = GetThread(m_Core[0]);
    DebugMessage("Begin LoadCoreXMLData1");
    std::vector<std::pair<std::string, bool>> folders;
    if (!m_Folders.basicMode && !m_Folders.coreStamps.empty()) {
        folders.emplace_back(m_Folders.coreStamps, false);
    }
    // The second value of each pair tells whether subfolders are searched too. It is false here,
    // which is why "Only-SP/" is listed beside the folder that holds it.
    folders.emplace_back(Under(m_Folders.data, "CutScenes/"), false);
    folders.emplace_back(Under(m_Folders.loc, "Core Improvements/"), false);
    folders.emplace_back(Under(m_Folders.loc, "Core Improvements/Only-SP/"), false);
    if (!m_Folders.coreEffects.empty()) {
        folders.emplace_back(m_Folders.coreEffects, false);
    }
    if (LoadFolders(thread, folders) == E_ABORT) {
        return E_ABORT;
    }
    DebugMessage("LoadCoreXMLData finished 1");
    Signal(m_Core[0]);
    return S_OK;
}

HRESULT CDefinitionWaves::LoadCoreXMLData2()
{
    CThread* thread = GetThread(m_Core[1]);
    DebugMessage("Begin LoadCoreXMLData2");
    // The data folder is read without its subfolders. The language folder lies inside it, so a
    // recursive search would read again what loaders 1 and 4 and the game-data wave read from
    // there.
    const std::vector<std::pair<std::string, bool>> folders = {
        {Under(m_Folders.data, "Animations/"), false},
        {m_Folders.data, false},
        {Under(m_Folders.loc, "Core Quests/"), false},
    };
    if (LoadFolders(thread, folders) == E_ABORT) {
        return E_ABORT;
    }
    DebugMessage("LoadCoreXMLData finished 2");
    Signal(m_Core[1]);
    return S_OK;
}

HRESULT CDefinitionWaves::LoadCoreXMLData3()
{
    CThread* thread = GetThread(m_Core[2]);
    DebugMessage("Begin LoadCoreXMLData3");
    if (!m_DataImageUsed) {
        // The player's files replace built-in definitions of their names: the
        // built-in ones must be there first.
        for (int other : {0, 1, 3}) {
            // Indexes 0, 1 and 3 are loaders 1, 2 and 4. WaitOn answers 0 when the time ran out,
            // so the stop event is asked about every 10 ms while a loader is still busy. The game
            // thread waits for the same events, so one post has to serve both waiters.
            EventSem* done = m_Core[other].done.get();
            while (done != nullptr && done->WaitOn(STOP_CHECK_MS) == 0) {
                if (IsStopRequested(thread)) {
                    return E_ABORT;
                }
            }
        }
    }
    if (m_ReadUserFiles) {
        // The reader is not interrupted by a stop request; the next test for one comes in
        // LoadFolders, if a mods folder is read at all.
        AddFailures(m_ReadUserFiles(), "user definition");
    }
    if (m_Folders.modsEnabled && !m_Folders.mods.empty()) {
        // Mods are searched with all their subfolders, and come after the user's own files.
        if (LoadFolders(thread, {{m_Folders.mods, true}}) == E_ABORT) {
            return E_ABORT;
        }
    }
    DebugMessage("LoadCoreXMLData finished 3");
    Signal(m_Core[2]);
    return S_OK;
}

HRESULT CDefinitionWaves::LoadCoreXMLData4()
{
    CThread* thread = GetThread(m_Core[3]);
    DebugMessage("Begin LoadCoreXMLData4");
    // Neither folder is searched recursively: the other subfolders of the language folder belong
    // to loaders 1 and 2, to the game-data wave and to LoadCampaignXMLData.
    if (LoadFolders(thread, {{m_Folders.loc, false}, {Under(m_Folders.loc, "Only-SP/"), false}}) == E_ABORT) {
        return E_ABORT;
    }
    DebugMessage("LoadCoreXMLData4 finished");
    Signal(m_Core[3]);
    return S_OK;
}

int CDefinitionWaves::SetMapDirectories()
{
    const std::string& user = m_Folders.user;
    const std::string modsMaps = Under(m_Folders.mods, "Data/Maps");
    // This runs again at each reload, so the list is emptied first; otherwise the finder would be
    // given every folder a second time.
    CMapFileFinderSource::ClearMapFolders();
    // The map manager registers each folder's maps in the same order; without one (tests of the
    // waves alone) only the folder list is kept.
    MapManager* maps = GetMapManager();
    auto addFolder = [maps](const std::string& folder, bool tactical, bool userMade, bool campaign) {
        CMapFileFinderSource::AddMapFolder(folder, tactical, userMade, campaign);
        if (maps != nullptr) {
            maps->RegisterMapFiles(folder, tactical, userMade, campaign);
        }
    };
    // The three flags are tactical, user-made and campaign, in that order. The install's folders
    // are added before the user's, and those before the mods'.
    addFolder(Under(m_Folders.data, "Maps"), false, false, false);
    addFolder(Under(m_Folders.data, "Maps/TacticalMaps"), true, false, false);
    addFolder(Under(m_Folders.data, "Maps/Campaigns"), false, false, true);
    addFolder(Under(user, "Maps"), false, true, false);
    addFolder(Under(user, "Maps/TacticalMaps"), true, true, false);
    // Without a mods folder modsMaps is the relative path "Data/Maps", which would point into the
    // working directory.
    if (!m_Folders.mods.empty()) {
        addFolder(modsMaps, false, true, false);
        addFolder(Under(modsMaps, "Tactical"), true, true, false);
    }
    // Networked games read their maps from the install's archive, the same
    // bytes on every machine; read once, at start.
    if (maps != nullptr && !maps->HasArchive() && !m_Folders.data.empty()) {
        maps->ReadArchiveFile(GetInstallFolderOf(m_Folders.data) + "MultiplayerMaps.zip");
    }
    // A 0 from the end-of-load steps is logged and nothing more: the core data is marked loaded
    // all the same and the start goes on.
    if (FinishLoadingAllDefinitions() == 0) {
        DebugMessage("WARNING: the end-of-load steps of the definitions reported a failure");
    }
    // Set last, as WaitForCoreXMLData starts the game-data wave on the strength of it. It then
    // stays true, which is how the next LoadCoreXMLData knows that it is a reload.
    m_CoreDataLoaded = true;
    DebugMessage("LoadCoreXMLData finished");
    return 0;
}

// Reads on the calling thread. A file that fails is logged and skipped, and does not enter the
// failure list or its count.
int CDefinitionWaves::LoadCampaignXMLData(bool tutorial)
{
    DebugMessage("Begin LoadCampaignXMLData");
    CFileFinder finder;
    finder.FindFilesInDirectory(Under(m_Folders.loc, "Campaigns/").c_str(), "*.xml", false, 0, false);
    for (const auto& entry : finder.GetRange(CFileFinder::CATEGORY_ALL)) {
        if (tutorial && !platform::EqualsNoCase(SplitPath(entry.second.path).name, "TUTORIAL_DATA")) {
            continue;
        }
        if (!m_ReadFile(entry.second.path)) {
            DebugMessage("LoadCampaignXMLData Error loading file %s", entry.second.path.c_str());
        }
    }
    if (FinishLoadingAllDefinitions() == 0) {
        DebugMessage("WARNING: the end-of-load steps of the campaign definitions reported a failure");
    }
    m_CoreLoadingArmed = 1;
    DebugMessage("LoadCampaignXMLData finished");
    return 0;
}

// --- the game-data wave ------------------------------------------------------------------------

HRESULT CDefinitionWaves::StartGameXMLThreads()
{
    if (m_GameWaveStarted) {
        return S_OK;
    }
    m_GameWaveStarted = true;
    // Each result is kept in its own variable. Joined directly with &&, a first loader that had to
    // run on this thread would answer false and the second would never be started.
    const bool first = StartGameLoader(0, &GameThreadProc1);
    const bool second = StartGameLoader(1, &GameThreadProc2);
    return first && second ? S_OK : E_FAIL;
}

bool CDefinitionWaves::StartGameLoader(int index, uint32_t (*procedure)(void*))
{
    // Made before the thread starts, so that the loader finds the event when it posts it, however
    // early it ends.
    m_Game[index].done = std::make_unique<EventSem>();
    m_Game[index].thread = m_StartThread ? m_StartThread(procedure, this) : nullptr;
    if (m_Game[index].thread) {
        m_Game[index].thread->Resume();
        DebugMessage("Started Load Game XML Thread");
        return true;
    }
    DebugMessage("Failed to create thread for the load game XML data, loading data in main thread.  This will "
                 "increase load time.");
    procedure(this);
    return false;
}

uint32_t CDefinitionWaves::GameThreadProc1(void* argument)
{
    auto* waves = static_cast<CDefinitionWaves*>(argument);
    waves->LoadGameXMLData1();
    // The flag goes up before the event is posted: whoever wakes from the event calls
    // PollGameDataWave, which would give up with 0 if the flag were still false. It is set after
    // an abort too, so a stopped loader counts as done.
    waves->m_GameDataDone[0] = true;
    waves->Signal(waves->m_Game[0]);
    DebugMessage("Stopped Load Game XML Thread");
    return 0;
}

uint32_t CDefinitionWaves::GameThreadProc2(void* argument)
{
    auto* waves = static_cast<CDefinitionWaves*>(argument);
    waves->LoadGameXMLData2();
    waves->m_GameDataDone[1] = true;
    waves->Signal(waves->m_Game[1]);
    DebugMessage("Stopped Load Game XML Thread #2");
    return 0;
}

HRESULT CDefinitionWaves::LoadGameXMLData1()
{
    DebugMessage("Begin LoadGameXMLData 1");
    std::vector<std::pair<std::string, bool>> folders;
    // In basic mode the list stays empty; LoadFolders then reads nothing, and the loader still
    // completes and counts as done.
    if (!m_Folders.basicMode) {
        const std::string tiles = Under(m_Folders.loc, "Core Tiles/");
        // The empty name stands for "Core Tiles/" itself. The subfolders are named one by one
        // because the search is not recursive; "Improvements/" and "TacticalTiles/" are left to
        // the second loader.
        for (const char* sub : {"", "Rivers/", "Props/", "Walls/", "GoodieHuts/", "Resources/"}) {
            folders.emplace_back(tiles + sub, false);
        }
    }
    if (LoadFolders(GetThread(m_Game[0]), folders) == E_ABORT) {
        return E_ABORT;
    }
    DebugMessage("Game XML Thread 1: Complete.");
    return S_OK;
}

HRESULT CDefinitionWaves::LoadGameXMLData2()
{
    DebugMessage("Begin LoadGameXMLData2");
    const std::vector<std::pair<std::string, bool>> folders = {
        {Under(m_Folders.loc, "Core Tiles/Improvements/"), false},
        {Under(m_Folders.loc, "Core World/"), false},
        {Under(m_Folders.loc, "Core Tiles/TacticalTiles/"), false},
    };
    if (LoadFolders(GetThread(m_Game[1]), folders) == E_ABORT) {
        DebugMessage("Game XML Thread #2 was aborted!");
        return E_ABORT;
    }
    DebugMessage("Game XML Thread 2: Complete.");
    return S_OK;
}

int CDefinitionWaves::PollGameDataWave()
{
    if (m_GameDataFinished) {
        return 1;
    }
    // The started mark is tested as well as the flags, because StopAllXMLDataThreads sets both
    // flags even when no game-data wave has run.
    if (!m_GameWaveStarted || !m_GameDataDone[0].load() || !m_GameDataDone[1].load()) {
        return 0;
    }
    for (SLoader& loader : m_Game) {
        if (loader.thread) {
            // The flag is set a little before the thread procedure ends, so the threads are waited
            // for here before the wave is finished.
            loader.thread->Wait();
        }
    }
    FinishGameDataWave();
    return 1;
}

void CDefinitionWaves::FinishGameDataWave()
{
    // Marked finished before the user's tiles are read, so a PollGameDataWave made from inside
    // that reader returns 1 at once and does not start it again.
    m_GameDataFinished = 1;
    if (m_ReadUserTiles) {
        AddFailures(m_ReadUserTiles(), "user tile design");
    }
}

int CDefinitionWaves::WaitForCoreXMLData()
{
    if (m_DataImageUsed) {
        return 1;
    }
    // Does not block for a core wave that has not ended: it answers 0, and the game data is not
    // started on its own.
    if (!m_CoreDataLoaded.load()) {
        return 0;
    }
    // Nothing else may ever start the wave: whoever waits for it starts it.
    StartGameXMLThreads();
    for (SLoader& loader : m_Game) {
        WaitFor(loader);
    }
    PollGameDataWave();
    return 1;
}

int CDefinitionWaves::StopAllXMLDataThreads()
{
    DebugMessage("StopAllXMLDataThreads Called");
    for (int i = 0; i < 4; ++i) {
        // Posting the event frees a thread blocked in WaitFor, since an aborted loader does not
        // post it. The threads are asked to stop but not waited for here, and their objects stay
        // in place.
        Signal(m_Core[i]);
        if (m_Core[i].thread) {
            m_Core[i].thread->Stop(1);
        }
        DebugMessage("Stopped CoreXMLDataThread%d", i + 1);
    }
    for (int i = 0; i < 2; ++i) {
        Signal(m_Game[i]);
        m_GameDataDone[i] = true;
        if (m_Game[i].thread) {
            m_Game[i].thread->Stop(1);
        }
        DebugMessage(i == 0 ? "Stopped Load Game XML Thread" : "Stopped Load Game XML Thread #2");
    }
    return 0;
}

// --- helpers ------------------------------------------------------------------------------------

HRESULT CDefinitionWaves::LoadFolders(CThread* thread, const std::vector<std::pair<std::string, bool>>& folders)
{
    CFileFinder finder;
    for (const auto& [folder, recurse] : folders) {
        finder.FindFilesInDirectory(folder.c_str(), "*.xml", false, 0, recurse);
    }
    for (const auto& entry : finder.GetRange(CFileFinder::CATEGORY_ALL)) {
        // Asked before each file, so a stop request lets the file being read finish and skips the
        // rest. A file that fails is noted and the loop goes on.
        if (IsStopRequested(thread)) {
            return E_ABORT;
        }
        if (!m_ReadFile(entry.second.path)) {
            AddFailure(entry.second.path);
        }
    }
    // Asked once more for a stop that came during the last file; without this the loader would
    // report itself finished.
    return IsStopRequested(thread) ? E_ABORT : S_OK;
}

bool CDefinitionWaves::IsStopRequested(CThread* thread) const
{
    // A loader run on the calling thread has no stop event: it reads to the end.
    return thread != nullptr && thread->isStopEventSignaled(0) != 0;
}

CThread* CDefinitionWaves::GetThread(SLoader& loader) const
{
    // Null for a loader run on the calling thread: nothing can stop it.
    return loader.thread.get();
}

void CDefinitionWaves::AddFailure(const std::string& path)
{
    // Several loaders can fail at the same moment, and a vector cannot take additions from two
    // threads at once.
    std::lock_guard<std::mutex> hold(m_FailureLock);
    m_FailedFiles.push_back(path);
}

void CDefinitionWaves::AddFailures(uint32_t count, const char* what)
{
    if (count == 0) {
        return;
    }
    DebugMessage("WARNING: %u %s files could not be read", count, what);
    std::lock_guard<std::mutex> hold(m_FailureLock);
    m_OtherFailures += count;
}

void CDefinitionWaves::Signal(SLoader& loader)
{
    // Loaders that were never started have no event, and the stop methods call this for every
    // loader.
    if (loader.done) {
        loader.done->Post();
    }
}

void CDefinitionWaves::WaitFor(SLoader& loader)
{
    if (loader.done) {
        loader.done->WaitOn();
    }
}

std::vector<std::string> CDefinitionWaves::GetFailedFiles() const
{
    std::lock_guard<std::mutex> hold(m_FailureLock);
    // The copy is made while the lock is held, so the caller can walk through it while loaders
    // still add paths.
    return m_FailedFiles;
}

uint32_t CDefinitionWaves::GetFailureCount() const
{
    std::lock_guard<std::mutex> hold(m_FailureLock);
    return uint32_t(m_FailedFiles.size());
}
