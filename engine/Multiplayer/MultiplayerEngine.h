#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Multiplayer/EngineStartSettings.h"
#include "engine/Multiplayer/MPGameRecord.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "platform/net/NetTypes.h"

class CBitStream;
class CDataTable;
class CDefaultUDPProxyClientResultHandler;
class CDefaultUDPProxyServerResultHandler;
class CLightweightDatabaseClient;
class CLightweightDatabaseServer;
class CNatPunchthroughClient;
class CNatPunchthroughServer;
class CRakPeerWrapper;
class CSocketLayer;
class CThread;
class IMPPacketHelper;
class MPEnginePacketLogger;
class NatPunchthroughDebugInterface_PacketLogger;
class UDPProxyClient;
class UDPProxyCoordinator;
class UDPProxyServer;
class UPNPNAT;
struct SDatabaseTableDefinition;
struct SSocketDescriptor;

// Receives, on the engine thread, the packets neither the engine nor its
// packet helper took: the sender's connection slot, whether the packet
// began with a time stamp, its identifier, and all its bytes (borrowed for
// the call). The result is handed back by CallRawPacketCallback.
using MPRawPacketCallback = int (*)(uint32_t systemIndex, int hasTimestamp, uint8_t identifier,
                                    const uint8_t* data, uint32_t length);


// The network engine: one peer of the transport over the engine's socket
// layer, the plug-ins its mode needs (packet log, NAT punch-through, UDP
// proxy, game listing), connections to its hosts, and the engine thread
// that takes received packets, handles those that concern the engine and
// hands the rest to the packet helper. Operations answer 1 (or true) for
// done and 0 for refused or failed, unless their comment says otherwise.
//
// Threads: set-up (the setters) before Startup, on the owner's thread.
// Startup, Shutdown and Update hold m_PassLock (re-entrant): a Shutdown from
// another thread waits for the engine thread's current pass, and one asked
// for from inside a pass (RequestShutdown, or a helper calling Shutdown on
// the engine thread) runs there. Callers of Startup and Shutdown must not
// hold a lock that the packet helper takes. Send, the connection
// operations and the queries may be called from any thread while the
// engine thread runs: they hold m_PeerLock shared while they use the peer,
// which Startup and Shutdown hold exclusively only while they create and
// delete the peer and its plug-ins. The settings belong to the owner's
// thread and to the engine thread's restart: a remembered connection
// (Connect with remember) from another thread during a restart is not
// guarded. The game list is guarded by
// m_GameListLock; the coordinator list by m_ProxyLock. The flags that
// several threads read are atomics.
class CMultiplayerEngine
{
public:
    // Fixed values of the engine.
    static constexpr uint16_t DEFAULT_SERVER_PORT = 6112;
    static constexpr uint16_t DATABASE_SERVER_PORT = 6000;
    static constexpr int32_t PEER_THREAD_SLEEP_MS = 30;
    static constexpr uint32_t CONNECTION_TIMEOUT_MS = 30000;
    static constexpr uint32_t CONNECTION_ATTEMPTS = 7;
    static constexpr uint32_t CONNECTION_ATTEMPT_INTERVAL_MS = 500;
    static constexpr uint32_t ENGINE_THREAD_PAUSE_MS = 30;
    static constexpr uint32_t COORDINATOR_RETRY_MS = 120000;

    CMultiplayerEngine();
    // Stops the engine thread, shuts down with notices and joins every
    // thread the engine started.
    ~CMultiplayerEngine();
    CMultiplayerEngine(const CMultiplayerEngine&) = delete;
    CMultiplayerEngine& operator=(const CMultiplayerEngine&) = delete;

    // --- Set-up, before Startup -------------------------------------------

    // The instance name, prefix of the packet log file.
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetName() const { return m_Name; }
    // Sent in version pings. A null or empty text keeps the one before
    // ("1.0" at first).
    void SetVersion(const char* version);
    const std::string& GetVersion() const { return m_Version; }
    void SetConnectionAttemptLimit(uint32_t limit) { m_ConnectionAttemptLimit = limit; }
    void SetExtendedMessageNamer(MPExtendedMessageNamer namer) { m_ExtendedMessageNamer = namer; }
    // The folder only when on; an empty folder is the current directory.
    void SetPacketLogging(int on, const char* folder);
    // The engine's and the settings' maximum.
    void SetMaxConnections(int32_t count);
    int32_t GetMaxConnections() const { return m_MaxConnections; }
    // Borrowed: the helper outlives the engine or is cleared first.
    void SetPacketHelper(IMPPacketHelper* helper) { m_PacketHelper = helper; }
    // Null removes it.
    void SetRawPacketCallback(MPRawPacketCallback callback) { m_RawPacketCallback.store(callback); }
    // How long Shutdown (with notices) waits for them, in ms (300).
    void SetShutdownNotifyWaitMs(uint32_t waitMs) { m_ShutdownNotifyWaitMs = waitMs; }
    // The engine thread runs the whole packet pass when threadHandlesPackets,
    // else it only queues packets for the owner's Update. A second call
    // stops the thread that runs.
    void EnableReceiveThread(int threadHandlesPackets);

    // --- Start and connections --------------------------------------------

    // Settings (or null for the kept ones) are copied first. 0 for a mode
    // outside 0 to 4 and when the peer could not start. Called from inside
    // a pass (the helper's HandlePacket), it restarts at the pass's end.
    // Shutdown likewise.
    int Startup(const SEngineStartSettings* settings);
    // Client mode with fresh settings; port 0 is 6112.
    int StartAsClient(const char* hostText, uint16_t port);
    // Without a peer: client mode, the host added, Startup. With one: a
    // connection request; the host address and text are recorded either way.
    int ConnectToHost(const char* hostText, uint16_t port, uint32_t socketIndex, int remember);
    // localPort picks the socket whose port it is (0: socket 0).
    int ConnectToHostAddress(const SystemAddress& address, uint16_t localPort, int remember);
    // The same without touching the host; 0 without a peer.
    int Connect(const char* hostText, uint16_t port, uint32_t socketIndex, int remember);
    int ConnectToAddress(const SystemAddress& address, uint16_t localPort, int remember);
    int IsConnectedToHost(int includeInProgress) const;
    // This system as target sees it; unassigned without a peer.
    void GetExternalAddress(SystemAddress& addressOut, const SystemAddress& target) const;
    void CloseAllConnections(int notify);

    // --- Sending --------------------------------------------------------

    // The peer's send number, 0 when refused or without a peer. loopback
    // also queues a copy for this system's own packet pass.
    uint32_t Send(const CBitStream* stream, PacketPriority priority, PacketReliability reliability,
                  uint8_t orderingChannel, const SystemAddress& address, int broadcast, int loopback);
    // 10 bytes: ID_TIMESTAMP, the 64-bit clock, the identifier; reliable
    // ordered on channel 5, to the host or to every system but this one.
    int SendEngineMessage(uint8_t identifier, int toHost, int loopback, PacketPriority priority);
    // A message outside any connection: the receiver's packet holds the
    // identifier, then the bytes.
    int SendOutOfBand(const SystemAddress& address, uint8_t identifier, const uint8_t* bytes, uint32_t length,
                      uint32_t socketIndex);
    int SendOutOfBandToHost(const char* hostText, uint16_t port, uint8_t identifier, const uint8_t* bytes,
                            uint32_t length, uint32_t socketIndex);
    // The version text (with the query: "?x" as is, "0..." left out, "x"
    // after a '?'). Without a host, to the broadcast address of the
    // "Network"/"BroadcastAddress" setting (CSocketLayer::GetBroadcastAddress);
    // none set: nothing is sent, 0.
    int PingServer(const char* hostText, uint16_t port, const char* query);

    // --- Shut-down --------------------------------------------------------

    // Only sets the flags: the end of the next Update carries it out.
    void RequestShutdown(int restart, int notify);
    // 0 unless started with a peer. The settings stay for a later Startup.
    int Shutdown(int notify);

    // --- Addresses --------------------------------------------------------

    // 0 for an empty text. "host:port" replaces the port; "localhost" is
    // the forced local address or 127.0.0.1; other names are looked up.
    static int ParseAddress(SystemAddress& addressOut, const char* text, uint16_t port);
    static void AddressToText(const SystemAddress& address, bool withPort, std::string& textOut);
    static void AddressToWideText(const SystemAddress& address, bool withPort, std::wstring& textOut);
    static void GuidToText(const NetGuid& guid, std::string& textOut);
    // With portOut the text has no port; else it ends with ":port".
    static int GetAddressText(const SystemAddress& address, std::string& textOut, uint16_t* portOut);

    // --- Packet handling (engine thread) -------------------------------

    // The transport's name below 103, the engine's 103 to 134, else
    // "Game Specific Message with ID %lu".
    static int GetMessageName(uint32_t identifier, std::string& nameOut);
    // The packet's identifier (byte 0, or byte 9 after a time-stamp header);
    // -1 for a packet too short to hold one.
    static int GetPacketIdentifier(const Packet* packet, bool* timestampedOut);
    // The 32-bit id after identifier 255; -1 for any other packet or one
    // too short to hold the id.
    static int64_t GetCustomMessageId(const Packet* packet);
    // 0 for a null packet, else 1.
    int ProcessPacket(Packet* packet, std::string* nameOut);
    // 1 when the engine consumed the packet.
    int HandleEnginePacket(Packet* packet);
    // To the packet helper, and what it did not take to the raw-packet
    // callback last.
    int DeliverPacket(Packet* packet);
    // The callback's result; 0 without data, bytes or a callback (then it
    // is not called).
    int CallRawPacketCallback(uint32_t systemIndex, int hasTimestamp, uint8_t identifier, const uint8_t* data,
                              uint32_t length);

    // --- Engine thread and packet pass ----------------------------------

    // Returns whether a thread exists.
    int StartEngineThread();
    enum EStopMode : int32_t
    {
        ENGINE_THREAD_PAUSE = 0,
        ENGINE_THREAD_STOP = 1
    };
    // 0 when the thread was never enabled.
    int StopEngineThread(EStopMode mode);
    // One packet pass; 0 without a peer or when not started.
    int Update();
    // One queued-mode pass of the engine thread.
    int ReceiveIntoQueue();

    // --- Game listing ---------------------------------------------------

    // Only on a running listing server.
    int AddDatabaseTable(const SDatabaseTableDefinition* table);
    void OnGameListReply(CDataTable& table);
    // Appends one record per row; ownRowIndexInOut takes the row id of the
    // first row whose owner is ownAddress while it is -1.
    static void UpdateGameData(CDataTable& table, MPGameRecordFactory factory, std::vector<CMPGameRecord*>& list,
                               int32_t& ownRowIndexInOut, const SystemAddress& ownAddress);
    void ClearGameList();
    void SetGameRecordFactory(MPGameRecordFactory factory) { m_GameRecordFactory = factory; }
    void SetClearGameListBeforeUpdate(int clear) { m_ClearGameListBeforeUpdate = clear; }
    void SetDatabaseReplyFilter(int on) { m_DatabaseReplyFilter = on; }
    // Readers of the list hold this lock while they look.
    std::mutex& GetGameListLock() const { return m_GameListLock; }
    const std::vector<CMPGameRecord*>& GetGameList() const { return m_GameList; }
    int32_t GetOwnRowIndex() const { return m_OwnRowIndex; }
    int IsGameListUpdated() const { return m_GameListUpdated.load(); }

    // --- NAT punch-through and UDP proxy set-up -------------------------

    // 1 when a punch-through plug-in exists already; 0 when one could not
    // be made.
    int SetupNATPunchthrough();
    int SetupUDPProxy();
    // The proxy server's log-in pass; true when it ran.
    bool SetupUDPProxyServer();
    void StartUDPProxyServer();
    // A coordinator was lost: one more log-in pass on a thread of its own,
    // after the waits that let a running pass end.
    void StartCoordinatorReconnect();
    bool IsProxyCoordinatorAddress(const SystemAddress& address) const;
    std::vector<SystemAddress> GetCoordinators() const;
    // Process-wide: set by the first log-in pass that found coordinators.
    static bool IsUDPProxyServerEnabled();

    // --- State ------------------------------------------------------------

    int IsStarted() const { return m_Started.load(); }
    int IsRunningAsServer() const { return m_RunningAsServer.load(); }
    int HasConnectionFailed() const { return m_ConnectionFailed.load(); }
    uint32_t GetConnectionAttempts() const { return m_ConnectionAttempts.load(); }
    // A copy: the engine thread's restart replaces the text.
    std::string GetOwnIdentifierText() const;
    SystemAddress GetHostAddress() const;
    const SEngineStartSettings& GetSettings() const { return m_Settings; }
    SEngineStartSettings& GetSettings() { return m_Settings; }
    // This system's own address on socket 0; unassigned without a peer.
    SystemAddress GetOwnLocalAddress() const;

    // The parts, for tools and tests; null while the mode has none. They
    // live from Startup to Shutdown and belong to the engine.
    CRakPeerWrapper* GetPeer() const { return m_Peer.get(); }
    CSocketLayer* GetSocketLayer() const { return m_SocketLayer.get(); }
    MPEnginePacketLogger* GetPacketLogger() const { return m_PacketLogger.get(); }
    CLightweightDatabaseServer* GetDatabaseServer() const { return m_DatabaseServer.get(); }
    CLightweightDatabaseClient* GetDatabaseClient() const { return m_DatabaseClient.get(); }
    UDPProxyClient* GetUDPProxyClient() const { return m_ProxyClient.get(); }
    UDPProxyCoordinator* GetUDPProxyCoordinator() const { return m_ProxyCoordinator.get(); }
    UDPProxyServer* GetUDPProxyServer() const { return m_ProxyServer.get(); }
    CNatPunchthroughClient* GetNatPunchthroughClient() const { return m_NatClient.get(); }
    CNatPunchthroughServer* GetNatPunchthroughServer() const { return m_NatServer.get(); }

private:
    static uint32_t EngineThreadProc(void* argument);
    static uint32_t CoordinatorRetryThreadProc(void* argument);
    void CoordinatorReconnectThreadProc();

    // Builds the descriptors of the local ports; false when none could be made.
    bool BuildSocketDescriptors(std::vector<SSocketDescriptor>& descriptorsOut, uint32_t& countOut) const;
    void ConnectHosts();
    void CreateUDPProxyServer();
    void ReadCoordinatorsFromPrefs();
    void StopCoordinatorThreads();
    void RelayClientToClient(Packet* packet);
    void HandleDatabaseReply(Packet* packet);
    // Gives back every packet of both lists.
    void ReleasePacketLists();
    uint32_t SocketIndexOfLocalPort(uint16_t localPort) const;
    void DeletePlugins();

    std::string m_Name = "DefaultMultiplayerEngine";
    std::string m_OwnIdentifierText;             // guarded by m_HostLock
    std::atomic<int> m_Started{0};
    std::atomic<int> m_RunningAsServer{0};
    int32_t m_MaxConnections = 1;

    // The socket layer outlives the peer it serves: declared first, freed last.
    std::unique_ptr<CSocketLayer> m_SocketLayer;
    std::unique_ptr<CRakPeerWrapper> m_Peer;
    std::unique_ptr<MPEnginePacketLogger> m_PacketLogger;
    int m_PacketLogging = 0;
    std::string m_LogFolder;
    MPExtendedMessageNamer m_ExtendedMessageNamer = nullptr;
    std::unique_ptr<CLightweightDatabaseServer> m_DatabaseServer;
    std::unique_ptr<CLightweightDatabaseClient> m_DatabaseClient;
    std::unique_ptr<CNatPunchthroughClient> m_NatClient;
    std::unique_ptr<CNatPunchthroughServer> m_NatServer;
    std::unique_ptr<NatPunchthroughDebugInterface_PacketLogger> m_NatDebugInterface;
    std::unique_ptr<UPNPNAT> m_Upnp;
    SEngineStartSettings m_Settings;

    std::vector<CMPGameRecord*> m_GameList;   // owned; guarded by m_GameListLock
    MPGameRecordFactory m_GameRecordFactory = nullptr;
    int32_t m_OwnRowIndex = -1;
    std::atomic<int> m_GameListUpdated{0};
    int m_ClearGameListBeforeUpdate = 1;

    std::unique_ptr<UDPProxyClient> m_ProxyClient;
    std::unique_ptr<UDPProxyCoordinator> m_ProxyCoordinator;
    std::unique_ptr<UDPProxyServer> m_ProxyServer;
    std::unique_ptr<CDefaultUDPProxyClientResultHandler> m_ProxyClientHandler;
    std::unique_ptr<CDefaultUDPProxyServerResultHandler> m_ProxyServerHandler;

    IMPPacketHelper* m_PacketHelper = nullptr;
    std::atomic<MPRawPacketCallback> m_RawPacketCallback{nullptr};
    SystemAddress m_HostAddress;                 // guarded by m_HostLock
    std::string m_HostText;                      // guarded by m_HostLock
    mutable std::mutex m_HostLock;
    std::atomic<int> m_ConnectionFailed{0};
    std::atomic<uint32_t> m_ConnectionAttempts{0};
    uint32_t m_ConnectionAttemptLimit = 5;
    std::string m_Version = "1.0";
    uint32_t m_ShutdownNotifyWaitMs = 300;

    std::atomic<int> m_ShutdownRequested{0};
    std::atomic<int> m_ShutdownNotifies{0};
    std::atomic<int> m_RestartAfterShutdown{0};
    std::vector<Packet*> m_SharedQueue;          // guarded by m_QueueLock
    std::vector<Packet*> m_WorkList;             // the pass's own
    std::unique_ptr<CThread> m_EngineThread;
    std::atomic<CThread*> m_EngineThreadStored{nullptr};
    std::mutex m_QueueLock;
    std::atomic<int> m_ReceiveThreadEnabled{0};
    std::atomic<int> m_ThreadHandlesPackets{0};
    mutable std::mutex m_GameListLock;
    int m_DatabaseReplyFilter = 1;
    std::unique_ptr<CDataTable> m_DatabaseTable;  // the last query reply

    std::atomic<bool> m_ProxySetupRunning{false};
    std::atomic<bool> m_ReconnectBusy{false};
    std::unique_ptr<CThread> m_CoordinatorRetryThread;
    std::atomic<CThread*> m_CoordinatorRetryThreadStored{nullptr};
    std::vector<SystemAddress> m_Coordinators;   // guarded by m_ProxyLock
    std::string m_CoordinatorPassword;           // from the settings; never logged
    mutable std::mutex m_ProxyLock;

    // The reconnect threads: joined at Shutdown and destruction, woken
    // from their waits by m_ReconnectStop.
    struct SReconnectThread
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;   // set by the thread as its last step
    };
    std::vector<SReconnectThread> m_ReconnectThreads;   // guarded by m_ReconnectLock
    std::mutex m_ReconnectLock;
    std::condition_variable m_ReconnectWake;
    bool m_ReconnectStop = false;                  // guarded by m_ReconnectLock

    std::recursive_mutex m_PassLock;
    std::atomic<std::thread::id> m_PassThread{};   // the thread inside a pass's packet walk
    mutable std::shared_mutex m_PeerLock;
};
