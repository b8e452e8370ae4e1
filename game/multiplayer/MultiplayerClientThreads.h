#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Core/ThreadHelper.h"

class CMultiplayerClient;
class CServerData;
struct SVersionPongInfo;
struct SystemAddress;

// The multiplayer client's worker threads. Each is made suspended with a
// pause of CMultiplayerClient::WORKER_PAUSE_MS between runs and started with
// Resume once complete; its owner (the client) stops it, joins it and deletes
// it. The client outlives every one of them.

// Shows the overlay log-in dialog once, then polls its result; on a result
// the client takes over (OnLoginDialogResult) and the thread ends.
class CThreadLoginHelper : public CThreadHelper
{
public:
    // followUp: 0 the multiplayer screen, 1 the mods screen, 2 the
    // achievements screen.
    CThreadLoginHelper(CMultiplayerClient* client, int32_t followUp);
    ~CThreadLoginHelper() override;

    int Run(uint32_t elapsedMs) override;

private:
    CMultiplayerClient* m_Client;
    int32_t m_DialogShown = 0;
    int32_t m_FollowUp;
};

// The update check's thread (ThreadUpdateCheckHelper.cpp); runs only while
// its wait event is set (CMultiplayerClient::CheckForUpdate sets it). A run
// asks whether the program must be updated and, when the service shows its
// update dialog, polls the answer: 1 closes the game's window, any other
// switches the quick-match screen's update control on and ends the thread.
// It calls the service library without the client's service lock.
class CThreadUpdateCheckHelper : public CThreadHelper
{
public:
    explicit CThreadUpdateCheckHelper(CMultiplayerClient* client);
    ~CThreadUpdateCheckHelper() override;

    int Run(uint32_t elapsedMs) override;

    // The first run after the program's start asks for no version refresh
    // (the service read the versions at its initialisation); tests start
    // a new program's state with this.
    static void ResetFirstRunForTests();

private:
    CMultiplayerClient* m_Client;
    int32_t m_DialogShown = 0;
};

// Pushes the game's state to the service whenever the accumulated time
// reaches the interval; PushGameUpdate gives the next interval.
class CThreadUpdateGame : public CThreadHelper
{
public:
    explicit CThreadUpdateGame(CMultiplayerClient* client);
    ~CThreadUpdateGame() override;

    int Run(uint32_t elapsedMs) override;
    // The next pass pushes at once. Any thread.
    void Poke();

    uint32_t GetIntervalMs() const { return m_IntervalMs.load(); }
    uint32_t GetAccumulatedMs() const { return m_AccumulatedMs.load(); }

private:
    CMultiplayerClient* m_Client;
    std::atomic<uint32_t> m_IntervalMs;
    std::atomic<uint32_t> m_AccumulatedMs{0};
};

// The game-server list behind the custom game list (ThreadRefreshServerList.cpp):
// every REFRESH_INTERVAL_MS the open games from the service become its
// servers, and every PING_INTERVAL_MS (at once after each refresh) the
// available ones are pinged; the game servers' version answers come back
// through UpdateServer. The first pass refreshes. Each new list and each
// answered server go to the game list window (MultiplayerGameListGlue.h).
//
// Threads: Run on its own thread, UpdateServer on the engine thread,
// RefreshNow and CopyServers on any; m_Lock guards m_Servers. Lock order:
// m_Lock, then the client's service lock or the game list glue's lock.
class CThreadRefreshServerList : public CThreadHelper
{
public:
    static constexpr uint32_t REFRESH_INTERVAL_MS = 30000;
    static constexpr uint32_t PING_INTERVAL_MS = 3000;
    // The query of every ping: the game servers answer with their game id.
    static constexpr const char* PING_QUERY = "?GameID";

    explicit CThreadRefreshServerList(CMultiplayerClient* client);
    // Releases the servers; the owner has stopped the thread.
    ~CThreadRefreshServerList() override;

    int Run(uint32_t elapsedMs) override;
    // The service's open games become the list, unless the thread is being
    // stopped.
    void Refresh();
    // A version answer (or an incompatibility, available 0) from a game
    // server: its entry (by address, else by the answer's game id, else a
    // new one) takes the answer and its ping time ends.
    void UpdateServer(const SystemAddress& sender, const SVersionPongInfo& info, bool available);
    // The next pass refreshes.
    void RefreshNow();
    // Copies of the servers, each with one reference for the caller.
    std::vector<CServerData*> CopyServers() const;

    // Passes that refreshed and passes that pinged so far.
    uint32_t GetRefreshCount() const { return m_RefreshCount.load(); }
    uint32_t GetPingPassCount() const { return m_PingPassCount.load(); }

private:
    void ReleaseServers();

    CMultiplayerClient* m_Client;
    mutable std::mutex m_Lock;
    std::vector<CServerData*> m_Servers;   // referenced; m_Lock
    std::atomic<uint32_t> m_RefreshAccumulatedMs{REFRESH_INTERVAL_MS};
    std::atomic<uint32_t> m_PingAccumulatedMs{PING_INTERVAL_MS};
    std::atomic<uint32_t> m_RefreshCount{0};
    std::atomic<uint32_t> m_PingPassCount{0};
};

// The host's wait for its host token: at the limit the client's
// OnHostTokenTimeout runs on this thread; the reply cancels the wait.
class CThreadWaitingForHostTokenHelper : public CWaitThreadHelper
{
public:
    CThreadWaitingForHostTokenHelper(CMultiplayerClient* client, uint32_t limitMs);
    ~CThreadWaitingForHostTokenHelper() override;

    void OnUpdate(uint32_t elapsedMs) override {}
    void OnTimeLimit() override;

private:
    CMultiplayerClient* m_Client;
};

// Downloads from the service into one folder, one (source, file name) pair
// a run (ThreadDownloadFileHelper.cpp); the saved games' images use it.
// Fill it with AddFile before Resume; the thread alone touches it after.
class CThreadDownloadFileHelper : public CThreadHelper
{
public:
    // Files of kind 5 are images (".png").
    static constexpr uint32_t IMAGE_FILE_KIND = 5;

    CThreadDownloadFileHelper(CMultiplayerClient* client, const std::string& folder, uint32_t kind,
                              uint32_t parameter);
    ~CThreadDownloadFileHelper() override;

    // 1 when the pair was queued. 0 (skipped) when either text is empty or
    // the file is already in the folder; 0 with an "ERROR: " line when the
    // name is not a plain file name (for images: not ending in ".png") or
    // the folder is outside the user folder.
    int AddFile(const std::string& source, const std::string& fileName);
    // One download a run; a downloaded image that is not a PNG of at most
    // MAX_PEER_AVATAR_BYTES is removed again. After the last, images are
    // registered with the resource manager. Returns 0 once none is left.
    int Run(uint32_t elapsedMs) override;
    size_t GetQueuedCount() const { return m_Sources.size(); }

private:
    CMultiplayerClient* m_Client;
    std::string m_Folder;
    uint32_t m_Kind;
    uint32_t m_Parameter;
    std::vector<std::string> m_Sources;
    std::vector<std::string> m_FileNames;
    size_t m_Next = 0;
};

// Stops the thread, joins it and deletes it; the pointer is cleared.
template <class TThread>
void StopAndDeleteThread(TThread*& thread)
{
    if (thread == nullptr) {
        return;
    }
    thread->Stop(1);
    delete thread;
    thread = nullptr;
}
