#include "engine/Multiplayer/MultiplayerEngine.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Thread.h"
#include "engine/Multiplayer/DefaultUDPProxyClientResultHandler.h"
#include "engine/Multiplayer/DefaultUDPProxyServerResultHandler.h"
#include "engine/Multiplayer/MPEnginePacketLogger.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "engine/Multiplayer/SocketLayer.h"
#include "engine/Multiplayer/UDPProxyClient.h"
#include "engine/Multiplayer/UDPProxyCoordinator.h"
#include "engine/Multiplayer/UDPProxyServer.h"
#include "engine/Multiplayer/UPNPNAT.h"
#include "platform/net/BitStream.h"
#include "platform/net/DataTable.h"
#include "platform/net/LightweightDatabaseClient.h"
#include "platform/net/LightweightDatabaseServer.h"
#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NatPunchthroughClient.h"
#include "platform/net/NatPunchthroughDebugInterface.h"
#include "platform/net/NatPunchthroughServer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

CMultiplayerEngine::CMultiplayerEngine()
    : m_SocketLayer(std::make_unique<CSocketLayer>())
{
}

CMultiplayerEngine::~CMultiplayerEngine()
{
    if (m_ReceiveThreadEnabled.load() != 0) {
        StopEngineThread(ENGINE_THREAD_STOP);
        m_ReceiveThreadEnabled = 0;
        m_ThreadHandlesPackets = 0;
    }
    Shutdown(1);
    // A peer whose start failed is not started, so Shutdown left it.
    StopCoordinatorThreads();
    {
        std::unique_lock<std::shared_mutex> hold(m_PeerLock);
        m_Peer.reset();
    }
    DeletePlugins();
    ClearGameList();
}

void CMultiplayerEngine::SetVersion(const char* version)
{
    if (version != nullptr && version[0] != '\0') {
        m_Version = version;
    }
}

void CMultiplayerEngine::SetPacketLogging(int on, const char* folder)
{
    m_PacketLogging = on;
    if (on != 0) {
        m_LogFolder = folder != nullptr ? folder : "";
    }
}

void CMultiplayerEngine::SetMaxConnections(int32_t count)
{
    m_MaxConnections = count;
    m_Settings.maxConnections = count;
}

int CMultiplayerEngine::Startup(const SEngineStartSettings* settings)
{
    // From inside a pass the restart waits for the pass's end, like a
    // requested one: the pass still walks packets of the peer it replaces.
    if (m_PassThread.load() == std::this_thread::get_id()) {
        if (settings != nullptr) {
            m_Settings.CopyFrom(*settings);
        }
        m_ShutdownNotifies = 1;
        m_RestartAfterShutdown = 1;
        m_ShutdownRequested = 1;
        return 1;
    }
    std::lock_guard<std::recursive_mutex> pass(m_PassLock);
    {
        std::lock_guard<std::mutex> hold(m_HostLock);
        m_HostAddress = UNASSIGNED_SYSTEM_ADDRESS;
    }
    if (settings != nullptr) {
        m_Settings.CopyFrom(*settings);
    }
    if (m_Peer != nullptr || m_Started.load() != 0) {
        Shutdown(1);
    }
    // A peer left by a failed start is replaced with its plug-ins.
    if (m_Peer != nullptr) {
        StopCoordinatorThreads();
        {
            std::unique_lock<std::shared_mutex> hold(m_PeerLock);
            m_Peer.reset();
        }
        DeletePlugins();
    }

    {
        std::unique_lock<std::shared_mutex> hold(m_PeerLock);
        m_Peer = std::make_unique<CRakPeerWrapper>(m_SocketLayer.get());
    }
    m_Peer->SetTimeoutTime(CONNECTION_TIMEOUT_MS, UNASSIGNED_SYSTEM_ADDRESS);
    {
        std::string identifier;
        GuidToText(m_Peer->GetMyGUID(), identifier);
        std::lock_guard<std::mutex> hold(m_HostLock);
        m_OwnIdentifierText = identifier;
    }

    if (m_PacketLogging != 0) {
        if (m_LogFolder.empty()) {
            std::error_code error;
            m_LogFolder = std::filesystem::current_path(error).string();
        }
        m_PacketLogger = std::make_unique<MPEnginePacketLogger>(m_ExtendedMessageNamer);
        // The log's name keeps the folder, a separator and the engine's name;
        // '/' is the separator the file system here reads.
        const std::string prefix = m_LogFolder + "/" + m_Name;
        if (!m_PacketLogger->StartLog(prefix.c_str())) {
            // The engine still runs; only its packet log is missing.
            EchoDebugMessage("ERROR: CMultiplayerEngine: %s cannot write its packet log \"%s_*.csv\"", m_Name.c_str(),
                             prefix.c_str());
        }
        m_Peer->AttachPlugin(m_PacketLogger.get());
    }

    SetupUDPProxy();
    CSocketLayer::ChooseLocalAddress();
    const int32_t mode = m_Settings.mode;
    if (mode == MP_ENGINE_DATABASE_SERVER || mode == MP_ENGINE_DATABASE_CLIENT || m_Settings.natPunchthrough != 0) {
        SetupNATPunchthrough();
    }

    m_MaxConnections = m_Settings.maxConnections;
    if (m_MaxConnections < 2) {
        m_MaxConnections = 2;
        m_Settings.maxConnections = 2;
    }

    std::vector<SSocketDescriptor> descriptors;
    uint32_t descriptorCount = 0;
    StartupResult started = NET_STARTUP_OTHER_FAILURE;
    switch (mode) {
    case MP_ENGINE_SERVER:
        CreateUDPProxyServer();
        if (!m_Settings.localPorts.empty()) {
            if (!BuildSocketDescriptors(descriptors, descriptorCount)) {
                return 0;
            }
        } else {
            descriptors.resize(1);
            descriptors[0].port = DEFAULT_SERVER_PORT;
            descriptorCount = 1;
        }
        started = m_Peer->Startup(uint32_t(m_MaxConnections), PEER_THREAD_SLEEP_MS, descriptors.data(),
                                  descriptorCount);
        m_Peer->SetMaximumIncomingConnections(uint16_t(m_MaxConnections));
        if (started == NET_STARTED) {
            StartUDPProxyServer();
            m_RunningAsServer = 1;
        }
        break;
    case MP_ENGINE_DATABASE_SERVER: {
        CreateUDPProxyServer();
        descriptors.resize(1);
        // Two listing servers (each also a proxy server) on one machine need
        // two ports: the first local port of the settings, when there is
        // one, wins over 6000 (0: any free port).
        uint16_t port = DATABASE_SERVER_PORT;
        if (!m_Settings.localPorts.empty()) {
            const int32_t first = m_Settings.localPorts[0];
            port = first > 0 && first <= 0xFFFF ? uint16_t(first) : 0;
        }
        descriptors[0].port = port;
        descriptorCount = 1;
        started = m_Peer->Startup(uint32_t(m_MaxConnections), PEER_THREAD_SLEEP_MS, descriptors.data(),
                                  descriptorCount);
        m_Peer->SetMaximumIncomingConnections(uint16_t(m_MaxConnections));
        if (started == NET_STARTED) {
            m_DatabaseServer = std::make_unique<CLightweightDatabaseServer>();
            m_Peer->AttachPlugin(m_DatabaseServer.get());
            m_RunningAsServer = 1;
            if (m_Settings.databaseTable != nullptr) {
                AddDatabaseTable(m_Settings.databaseTable);
            }
            StartUDPProxyServer();
        }
        break;
    }
    case MP_ENGINE_CLIENT:
    case MP_ENGINE_DATABASE_CLIENT:
    case MP_ENGINE_PEER: {
        if (!BuildSocketDescriptors(descriptors, descriptorCount)) {
            descriptors.assign(1, SSocketDescriptor{});
            descriptorCount = 1;
        }
        const uint32_t peerMaximum = mode == MP_ENGINE_CLIENT ? 1u : uint32_t(m_MaxConnections);
        started = m_Peer->Startup(peerMaximum, PEER_THREAD_SLEEP_MS, descriptors.data(), descriptorCount);
        if (mode == MP_ENGINE_DATABASE_CLIENT) {
            m_Peer->SetMaximumIncomingConnections(uint16_t(m_MaxConnections - 1));
            if (started == NET_STARTED) {
                m_DatabaseClient = std::make_unique<CLightweightDatabaseClient>();
                m_Peer->AttachPlugin(m_DatabaseClient.get());
            }
        } else if (mode == MP_ENGINE_PEER) {
            m_Peer->SetMaximumIncomingConnections(uint16_t(m_MaxConnections));
        }
        break;
    }
    default:
        EchoDebugMessage("ERROR: CMultiplayerEngine: %s cannot start in mode %d", m_Name.c_str(), int(mode));
        return 0;
    }
    // A peer that could not open its sockets carries nothing: reporting a
    // started engine would leave every later call failing in silence.
    if (started != NET_STARTED) {
        EchoDebugMessage("ERROR: CMultiplayerEngine: %s could not start its peer in mode %d (result %d)",
                         m_Name.c_str(), int(mode), int(started));
        return 0;
    }

    if (m_Settings.hostCount != 0 && m_RunningAsServer.load() == 0) {
        ConnectHosts();
    }
    m_ConnectionFailed = 0;
    m_ConnectionAttempts = 0;
    m_Started = 1;
    StartEngineThread();
    return 1;
}

bool CMultiplayerEngine::BuildSocketDescriptors(std::vector<SSocketDescriptor>& descriptorsOut,
                                                uint32_t& countOut) const
{
    const size_t size = std::max<size_t>(size_t(std::max(m_Settings.socketCount, 0)), m_Settings.localPorts.size());
    if (size == 0) {
        return false;
    }
    descriptorsOut.assign(size, SSocketDescriptor{});
    uint32_t count = 0;
    for (int32_t port : m_Settings.localPorts) {
        if (port > 0 && port <= 0xFFFF) {
            descriptorsOut[count].port = uint16_t(port);
            ++count;
        }
    }
    countOut = count == 0 ? 1 : count;
    return true;
}

void CMultiplayerEngine::ConnectHosts()
{
    for (int32_t n = 0; n < m_Settings.hostCount; ++n) {
        std::string text;
        uint16_t port = 0;
        uint32_t socketIndex = 0;
        if (!m_Settings.GetHost(n, text, &port, &socketIndex)) {
            continue;
        }
        if (n == 0 && m_Settings.mode != MP_ENGINE_PEER) {
            ConnectToHost(text.c_str(), port, socketIndex, 0);
        } else {
            std::shared_lock<std::shared_mutex> hold(m_PeerLock);
            m_Peer->Connect(text.c_str(), port, nullptr, 0, socketIndex, CONNECTION_ATTEMPTS,
                            CONNECTION_ATTEMPT_INTERVAL_MS);
        }
    }
}

int CMultiplayerEngine::StartAsClient(const char* hostText, uint16_t port)
{
    m_Settings.Reset();
    m_Settings.mode = MP_ENGINE_CLIENT;
    if (port == 0) {
        port = DEFAULT_SERVER_PORT;
    }
    if (hostText != nullptr) {
        SystemAddress address;
        if (ParseAddress(address, hostText, port)) {
            m_Settings.AddHost(address, 0);
        }
    }
    return Startup(nullptr);
}

int CMultiplayerEngine::ConnectToHost(const char* hostText, uint16_t port, uint32_t socketIndex, int remember)
{
    if (m_Peer == nullptr) {
        m_Settings.mode = MP_ENGINE_CLIENT;
        if (port != 0) {
            m_Settings.AddHostText(hostText, port, socketIndex);
        }
        return Startup(nullptr);
    }
    const int accepted = Connect(hostText, port, socketIndex, remember);
    SystemAddress address;
    ParseAddress(address, hostText, port);
    std::lock_guard<std::mutex> hold(m_HostLock);
    m_HostAddress = address;
    m_HostText = hostText != nullptr ? hostText : "";
    return accepted;
}

// The socket bound to that local port; 0 (the first) for port 0 or a port
// the settings do not list.
uint32_t CMultiplayerEngine::SocketIndexOfLocalPort(uint16_t localPort) const
{
    if (localPort == 0) {
        return 0;
    }
    const int32_t index = m_Settings.IndexOfPort(localPort);
    return index < 0 ? 0 : uint32_t(index);
}

int CMultiplayerEngine::ConnectToHostAddress(const SystemAddress& address, uint16_t localPort, int remember)
{
    if (address.IsUnassigned()) {
        return 0;
    }
    std::string text;
    AddressToText(address, false, text);
    const uint32_t socketIndex = SocketIndexOfLocalPort(localPort);
    return ConnectToHost(text.c_str(), address.port, socketIndex, remember);
}

int CMultiplayerEngine::Connect(const char* hostText, uint16_t port, uint32_t socketIndex, int remember)
{
    // The text may carry its own port: the peer is given the parsed address.
    SystemAddress address;
    if (!ParseAddress(address, hostText, port)) {
        return 0;
    }
    ConnectionAttemptResult result = NOT_STARTED;
    {
        std::shared_lock<std::shared_mutex> hold(m_PeerLock);
        if (m_Peer == nullptr) {
            return 0;
        }
        result = m_Peer->Connect(address.ToString(false).c_str(), address.port, nullptr, 0, socketIndex,
                                 CONNECTION_ATTEMPTS, CONNECTION_ATTEMPT_INTERVAL_MS);
    }
    const int accepted = result == CONNECTION_ATTEMPT_STARTED ? 1 : 0;
    if (accepted != 0 && remember != 0) {
        m_Settings.AddHostText(hostText, port, socketIndex);
    }
    return accepted;
}

int CMultiplayerEngine::ConnectToAddress(const SystemAddress& address, uint16_t localPort, int remember)
{
    if (address.IsUnassigned()) {
        return 0;
    }
    std::string text;
    AddressToText(address, false, text);
    const uint32_t socketIndex = SocketIndexOfLocalPort(localPort);
    return Connect(text.c_str(), address.port, socketIndex, remember);
}

int CMultiplayerEngine::IsConnectedToHost(int includeInProgress) const
{
    const SystemAddress host = GetHostAddress();
    std::shared_lock<std::shared_mutex> hold(m_PeerLock);
    if (m_Peer == nullptr || m_Started.load() == 0 || host.IsUnassigned()) {
        return 0;
    }
    return m_Peer->IsConnected(host, includeInProgress != 0) ? 1 : 0;
}

void CMultiplayerEngine::GetExternalAddress(SystemAddress& addressOut, const SystemAddress& target) const
{
    std::shared_lock<std::shared_mutex> hold(m_PeerLock);
    addressOut = m_Peer != nullptr ? m_Peer->GetExternalID(target) : UNASSIGNED_SYSTEM_ADDRESS;
}

void CMultiplayerEngine::CloseAllConnections(int notify)
{
    std::shared_lock<std::shared_mutex> hold(m_PeerLock);
    if (m_Peer == nullptr) {
        return;
    }
    for (int32_t index = 0; index < m_MaxConnections; ++index) {
        const SystemAddress address = m_Peer->GetSystemAddressFromIndex(uint32_t(index));
        if (!address.IsUnassigned() && m_Peer->IsConnected(address)) {
            m_Peer->CloseConnection(address, notify != 0, 0);
        }
    }
}

uint32_t CMultiplayerEngine::Send(const CBitStream* stream, PacketPriority priority, PacketReliability reliability,
                                  uint8_t orderingChannel, const SystemAddress& address, int broadcast, int loopback)
{
    std::shared_lock<std::shared_mutex> hold(m_PeerLock);
    if (m_Peer == nullptr || stream == nullptr) {
        return 0;
    }
    const uint32_t result = m_Peer->Send(stream, priority, reliability, orderingChannel, address, broadcast != 0);
    if (loopback != 0) {
        const uint32_t length = stream->GetNumberOfBytesUsed();
        Packet* copy = m_Peer->AllocatePacket(length);
        if (copy != nullptr) {
            if (length != 0) {
                std::memcpy(copy->data, stream->GetData(), length);
            }
            copy->systemAddress = m_Peer->GetInternalID(0);
            copy->guid = m_Peer->GetMyGUID();
            copy->systemIndex = UNASSIGNED_SYSTEM_INDEX;
            m_Peer->PushBackPacket(copy, false);
        }
    }
    return result;
}

int CMultiplayerEngine::SendEngineMessage(uint8_t identifier, int toHost, int loopback, PacketPriority priority)
{
    CBitStream stream;
    stream.Write(uint8_t(ID_TIMESTAMP));
    stream.Write(uint64_t(GetNetTimeMs()));
    stream.Write(identifier);
    const SystemAddress target = toHost != 0 ? GetHostAddress() : GetOwnLocalAddress();
    const uint32_t sent = Send(&stream, priority, RELIABLE_ORDERED, 5, target, toHost != 0 ? 0 : 1,
                               loopback == 1 ? 1 : 0);
    return sent != 0 ? 1 : 0;
}

void CMultiplayerEngine::RequestShutdown(int restart, int notify)
{
    m_RestartAfterShutdown = restart;
    m_ShutdownNotifies = notify;
    m_ShutdownRequested = 1;
}

int CMultiplayerEngine::Shutdown(int notify)
{
    // Called from inside a pass (a helper shutting the engine down from its
    // HandlePacket) the pass still walks packets of this peer: the pass
    // carries the shut-down out at its end instead, as a requested one.
    if (m_PassThread.load() == std::this_thread::get_id()) {
        if (m_Peer == nullptr || m_Started.load() == 0) {
            return 0;
        }
        m_RestartAfterShutdown = 0;
        m_ShutdownNotifies = notify;
        m_ShutdownRequested = 1;
        return 1;
    }
    std::lock_guard<std::recursive_mutex> pass(m_PassLock);
    if (m_Peer == nullptr || m_Started.load() == 0) {
        return 0;
    }
    CloseAllConnections(notify);
    StopEngineThread(ENGINE_THREAD_PAUSE);
    m_Peer->Shutdown(notify != 0 ? m_ShutdownNotifyWaitMs : 0, 0);
    StopCoordinatorThreads();
    m_ShutdownRequested = 0;
    m_ShutdownNotifies = 0;
    {
        std::unique_lock<std::shared_mutex> hold(m_PeerLock);
        m_Peer.reset();
    }
    DeletePlugins();
    m_Started = 0;
    {
        std::lock_guard<std::mutex> hold(m_HostLock);
        m_HostAddress = UNASSIGNED_SYSTEM_ADDRESS;
        m_OwnIdentifierText.clear();
    }
    m_RunningAsServer = 0;
    m_ConnectionFailed = 0;
    m_ConnectionAttempts = 0;
    return 1;
}

void CMultiplayerEngine::DeletePlugins()
{
    m_NatDebugInterface.reset();
    m_PacketLogger.reset();
    m_NatServer.reset();
    m_NatClient.reset();
    m_Upnp.reset();
    ClearGameList();
    m_DatabaseServer.reset();
    m_DatabaseClient.reset();
    m_ProxyCoordinator.reset();
    m_ProxyServer.reset();
    m_ProxyClient.reset();
    m_ProxyClientHandler.reset();
    m_ProxyServerHandler.reset();
}

std::string CMultiplayerEngine::GetOwnIdentifierText() const
{
    std::lock_guard<std::mutex> hold(m_HostLock);
    return m_OwnIdentifierText;
}

SystemAddress CMultiplayerEngine::GetHostAddress() const
{
    std::lock_guard<std::mutex> hold(m_HostLock);
    return m_HostAddress;
}

SystemAddress CMultiplayerEngine::GetOwnLocalAddress() const
{
    std::shared_lock<std::shared_mutex> hold(m_PeerLock);
    return m_Peer != nullptr ? m_Peer->GetInternalID(0) : UNASSIGNED_SYSTEM_ADDRESS;
}
