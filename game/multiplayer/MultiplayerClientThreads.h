#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Core/ThreadHelper.h"

class CMultiplayerClient;
class CServerData;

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

// The update check's thread; runs only when its wait event is set.
class CThreadUpdateCheckHelper : public CThreadHelper
{
public:
    explicit CThreadUpdateCheckHelper(CMultiplayerClient* client);
    ~CThreadUpdateCheckHelper() override;

    // The update check itself is a later Part's: until it is built a run
    // ends the thread.
    int Run(uint32_t elapsedMs) override;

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

// The game-server list's refresh and pings (the game list screen's).
class CThreadRefreshServerList : public CThreadHelper
{
public:
    static constexpr uint32_t REFRESH_INTERVAL_MS = 30000;
    static constexpr uint32_t PING_INTERVAL_MS = 3000;

    explicit CThreadRefreshServerList(CMultiplayerClient* client);
    ~CThreadRefreshServerList() override;

    // The refresh and the pings are a later Part's: until they are built a
    // run ends the thread.
    int Run(uint32_t elapsedMs) override;

    std::mutex& GetLock() { return m_Lock; }

private:
    CMultiplayerClient* m_Client;
    std::mutex m_Lock;
    std::vector<CServerData*> m_Servers;   // referenced; m_Lock
    uint32_t m_RefreshAccumulatedMs = REFRESH_INTERVAL_MS;
    uint32_t m_PingAccumulatedMs = PING_INTERVAL_MS;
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

// Downloads of the saved games' images, one pair a run.
class CThreadDownloadFileHelper : public CThreadHelper
{
public:
    CThreadDownloadFileHelper(CMultiplayerClient* client, const std::string& folder, uint32_t kind,
                              uint32_t parameter);
    ~CThreadDownloadFileHelper() override;

    // Neither may be empty; a file already in the folder is skipped.
    void AddFile(const std::string& source, const std::string& fileName);
    // One download a run; after the last, images (kind 5) are registered
    // with the resource manager. Returns 0 once none is left.
    int Run(uint32_t elapsedMs) override;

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
