// NAT punch-through and UDP proxy set-up: the plug-ins of each mode, the
// proxy server's log-in to its coordinators and the threads that repeat it.
#include "engine/Multiplayer/MultiplayerEngine.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/Thread.h"
#include "engine/Multiplayer/DefaultUDPProxyClientResultHandler.h"
#include "engine/Multiplayer/DefaultUDPProxyServerResultHandler.h"
#include "engine/Multiplayer/MPEnginePacketLogger.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "engine/Multiplayer/UDPProxyClient.h"
#include "engine/Multiplayer/UDPProxyCoordinator.h"
#include "engine/Multiplayer/UDPProxyServer.h"
#include "engine/Multiplayer/UPNPNAT.h"
#include "platform/net/NatPunchthroughClient.h"
#include "platform/net/NatPunchthroughDebugInterface.h"
#include "platform/net/NatPunchthroughServer.h"
#include "platform/net/NetSocket.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{
constexpr int32_t MAX_COORDINATORS = 99;
constexpr uint32_t RECONNECT_FIRST_WAIT_MS = 10000;
constexpr uint32_t RECONNECT_SECOND_WAIT_MS = 30000;

std::atomic<bool> s_UDPProxyServerEnabled{false};

std::string CoordinatorPrefsKey(const char* base, int32_t n)
{
    if (n == 1) {
        return base;
    }
    char key[64];
    std::snprintf(key, sizeof(key), "%s%i", base, int(n));
    return key;
}
}

int CMultiplayerEngine::SetupNATPunchthrough()
{
    if (m_NatClient != nullptr || m_NatServer != nullptr) {
        return 1;
    }
    const int32_t mode = m_Settings.mode;
    if (mode == MP_ENGINE_SERVER || mode == MP_ENGINE_DATABASE_SERVER) {
        m_NatServer = std::make_unique<CNatPunchthroughServer>();
        m_Peer->AttachPlugin(m_NatServer.get());
        return 1;
    }
    // The engine makes no other use of the UPnP object than this start; its
    // discovery target is a setting, empty by default, so nothing leaves the
    // machine unless asked to.
    m_Upnp = std::make_unique<UPNPNAT>();
    m_Upnp->init(1, 100);
    m_NatClient = std::make_unique<CNatPunchthroughClient>();
    m_NatDebugInterface = std::make_unique<NatPunchthroughDebugInterface_PacketLogger>(m_PacketLogger.get());
    m_NatClient->SetDebugInterface(m_NatDebugInterface.get());
    SPunchthroughConfiguration* configuration = m_NatClient->GetPunchthroughConfiguration();
    configuration->externalAttemptIntervalMs = 800;
    configuration->predictedPortCount = 3;
    configuration->waitBetweenPortsMs = 800;
    configuration->retryOnFailure = false;
    m_Peer->AttachPlugin(m_NatClient.get());
    return 1;
}

int CMultiplayerEngine::SetupUDPProxy()
{
    const int32_t mode = m_Settings.mode;
    if (mode == MP_ENGINE_SERVER || mode == MP_ENGINE_DATABASE_SERVER) {
        CPrefs* prefs = GetPrefs();
        if (prefs != nullptr) {
            m_CoordinatorPassword = prefs->GetString("Setup", "ProxyCoordinatorPassword", "");
            if (prefs->GetInt("Setup", "IsProxyCoordinator", 0) != 0) {
                m_ProxyCoordinator = std::make_unique<UDPProxyCoordinator>();
                m_Peer->AttachPlugin(m_ProxyCoordinator.get());
                m_ProxyCoordinator->SetRemoteLoginPassword(m_CoordinatorPassword);
            }
        }
    } else {
        m_ProxyClient = std::make_unique<UDPProxyClient>();
        m_Peer->AttachPlugin(m_ProxyClient.get());
        m_ProxyClientHandler = std::make_unique<CDefaultUDPProxyClientResultHandler>(m_Peer.get());
        m_ProxyClient->SetResultHandler(m_ProxyClientHandler.get());
    }
    return 1;
}

void CMultiplayerEngine::CreateUDPProxyServer()
{
    if (m_ProxyServer != nullptr) {
        return;
    }
    m_ProxyServerHandler = std::make_unique<CDefaultUDPProxyServerResultHandler>(m_Peer.get());
    m_ProxyServer = std::make_unique<UDPProxyServer>();
    m_ProxyServer->SetResultHandler(m_ProxyServerHandler.get());
    m_Peer->AttachPlugin(m_ProxyServer.get());
}

void CMultiplayerEngine::ReadCoordinatorsFromPrefs()
{
    CPrefs* prefs = GetPrefs();
    // The file, not the cache: an operator may have edited it since start.
    const int32_t readThrough = CPrefs::GetReadThrough();
    CPrefs::SetReadThrough(1);
    for (int32_t n = 1; n <= MAX_COORDINATORS; ++n) {
        const std::string text = prefs->GetString("Setup", CoordinatorPrefsKey("ProxyCoordinatorIP", n), "");
        const int32_t port = prefs->GetInt("Setup", CoordinatorPrefsKey("ProxyCoordinatorPort", n), 0);
        if (text.empty() && port < 1) {
            break;
        }
        std::vector<uint32_t> addresses;
        if (text.empty() || !NetResolveIPv4(text.c_str(), addresses) || addresses.empty()) {
            continue;
        }
        const uint32_t binary = addresses[0];
        if (binary == 0 || binary == 0xFFFFFFFFu) {
            continue;
        }
        // A port no socket can reach would be tried for ever.
        if (port < 1 || port > 0xFFFF) {
            EchoDebugMessage("WARNING: CMultiplayerEngine: coordinator %d (%s) has port %d; left out", int(n),
                             text.c_str(), int(port));
            continue;
        }
        SystemAddress address;
        address.binaryAddress = binary;
        address.port = uint16_t(port);
        m_Coordinators.push_back(address);
    }
    CPrefs::SetReadThrough(readThrough);
}

bool CMultiplayerEngine::SetupUDPProxyServer()
{
    if (GetPrefs() == nullptr || m_Settings.mode != MP_ENGINE_DATABASE_SERVER) {
        return false;
    }
    std::vector<SystemAddress> coordinators;
    {
        std::lock_guard<std::mutex> hold(m_ProxyLock);
        if (m_Coordinators.empty()) {
            ReadCoordinatorsFromPrefs();
        }
        coordinators = m_Coordinators;
    }
    if (coordinators.empty()) {
        return false;
    }
    s_UDPProxyServerEnabled = true;
    if (m_ProxySetupRunning.exchange(true)) {
        return false;
    }
    std::shared_lock<std::shared_mutex> hold(m_PeerLock);
    if (m_Peer != nullptr) {
        if (m_ProxyServer == nullptr) {
            CreateUDPProxyServer();
            for (const SystemAddress& coordinator : coordinators) {
                EchoDebugMessage("UDP ProxyServer is ENABLED from this server [Server] using coordinator %s.",
                                 coordinator.ToString(true).c_str());
            }
        }
        for (const SystemAddress& coordinator : coordinators) {
            if (m_Peer->IsConnected(coordinator)) {
                continue;
            }
            const std::string host = coordinator.ToString(false);
            EchoDebugMessage("UDP ProxyServer is atempting to connect to coordinator at %s.", host.c_str());
            m_Peer->Connect(host.c_str(), coordinator.port, nullptr, 0, 0, CONNECTION_ATTEMPTS,
                            CONNECTION_ATTEMPT_INTERVAL_MS);
        }
    }
    m_ProxySetupRunning = false;
    return true;
}

void CMultiplayerEngine::StartUDPProxyServer()
{
    SetupUDPProxyServer();
    bool any = false;
    {
        std::lock_guard<std::mutex> hold(m_ProxyLock);
        any = !m_Coordinators.empty();
    }
    if (any && m_CoordinatorRetryThread == nullptr) {
        m_CoordinatorRetryThread =
            std::make_unique<CThread>(&CMultiplayerEngine::CoordinatorRetryThreadProc, this, 0, 0, 0);
        m_CoordinatorRetryThread->SetName("CoordinatorRetry");
        m_CoordinatorRetryThreadStored = m_CoordinatorRetryThread.get();
    }
}

uint32_t CMultiplayerEngine::CoordinatorRetryThreadProc(void* argument)
{
    CMultiplayerEngine* engine = static_cast<CMultiplayerEngine*>(argument);
    CThread* thread = nullptr;
    while ((thread = engine->m_CoordinatorRetryThreadStored.load()) == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    for (;;) {
        // The wait ends early when the thread is stopped.
        if (thread->isStopEventSignaled(0) != 0 || thread->isStopEventSignaled(COORDINATOR_RETRY_MS) != 0) {
            break;
        }
        engine->SetupUDPProxyServer();
        if (thread->isStopEventSignaled(0) != 0 || engine->GetCoordinators().empty()) {
            break;
        }
    }
    return 0;
}

void CMultiplayerEngine::StartCoordinatorReconnect()
{
    std::lock_guard<std::mutex> hold(m_ReconnectLock);
    // Threads that have ended are joined here so the list stays short.
    for (auto it = m_ReconnectThreads.begin(); it != m_ReconnectThreads.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = m_ReconnectThreads.erase(it);
        } else {
            ++it;
        }
    }
    if (m_ReconnectStop) {
        return;
    }
    SReconnectThread entry;
    entry.done = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> done = entry.done;
    entry.thread = std::thread([this, done] {
        CoordinatorReconnectThreadProc();
        done->store(true);
    });
    m_ReconnectThreads.push_back(std::move(entry));
}

void CMultiplayerEngine::CoordinatorReconnectThreadProc()
{
    if (m_ReconnectBusy.exchange(true)) {
        return;
    }
    // Returns false when the engine stops the thread during the wait.
    auto wait = [this](uint32_t waitMs) {
        std::unique_lock<std::mutex> hold(m_ReconnectLock);
        return !m_ReconnectWake.wait_for(hold, std::chrono::milliseconds(waitMs), [this] { return m_ReconnectStop; });
    };
    bool go = true;
    if (m_ProxySetupRunning.load()) {
        go = wait(RECONNECT_FIRST_WAIT_MS);
        if (go && m_ProxySetupRunning.load()) {
            go = wait(RECONNECT_SECOND_WAIT_MS);
        }
    }
    m_ReconnectBusy = false;
    if (go) {
        SetupUDPProxyServer();
    }
}

void CMultiplayerEngine::StopCoordinatorThreads()
{
    if (m_CoordinatorRetryThread != nullptr) {
        m_CoordinatorRetryThread->Stop(1);
        m_CoordinatorRetryThreadStored = nullptr;
        m_CoordinatorRetryThread.reset();
    }
    std::vector<SReconnectThread> threads;
    {
        std::lock_guard<std::mutex> hold(m_ReconnectLock);
        m_ReconnectStop = true;
        threads.swap(m_ReconnectThreads);
    }
    m_ReconnectWake.notify_all();
    for (SReconnectThread& entry : threads) {
        entry.thread.join();
    }
    std::lock_guard<std::mutex> hold(m_ReconnectLock);
    m_ReconnectStop = false;
}

bool CMultiplayerEngine::IsProxyCoordinatorAddress(const SystemAddress& address) const
{
    std::lock_guard<std::mutex> hold(m_ProxyLock);
    return std::find(m_Coordinators.begin(), m_Coordinators.end(), address) != m_Coordinators.end();
}

std::vector<SystemAddress> CMultiplayerEngine::GetCoordinators() const
{
    std::lock_guard<std::mutex> hold(m_ProxyLock);
    return m_Coordinators;
}

bool CMultiplayerEngine::IsUDPProxyServerEnabled()
{
    return s_UDPProxyServerEnabled.load();
}
