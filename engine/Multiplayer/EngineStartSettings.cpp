#include "engine/Multiplayer/EngineStartSettings.h"

#include "engine/Multiplayer/MultiplayerEngine.h"

#include <algorithm>

void SEngineStartSettings::Reset()
{
    mode = MP_ENGINE_CLIENT;
    natPunchthrough = 0;
    maxConnections = 50;
    socketCount = 1;
    hosts.clear();
    localPorts.clear();
    hostCount = 0;
    databaseTable = nullptr;
}

void SEngineStartSettings::CopyFrom(const SEngineStartSettings& other)
{
    if (&other != this) {
        *this = other;
    }
}

bool SEngineStartSettings::AddHost(const SystemAddress& address, uint32_t socketIndex)
{
    if (address.IsUnassigned()) {
        return false;
    }
    const bool listed = std::any_of(hosts.begin(), hosts.end(),
                                    [&](const SEngineHost& host) { return host.address == address; });
    if (listed) {
        return false;
    }
    hosts.push_back(SEngineHost{address, socketIndex});
    ++hostCount;
    return true;
}

bool SEngineStartSettings::AddHostText(const char* text, uint16_t port, uint32_t socketIndex)
{
    if (port == 0) {
        return false;
    }
    SystemAddress address;
    if (!CMultiplayerEngine::ParseAddress(address, text, port)) {
        return false;
    }
    return AddHost(address, socketIndex);
}

bool SEngineStartSettings::GetHost(int32_t n, std::string& textOut, uint16_t* portOut,
                                   uint32_t* socketIndexOut) const
{
    // The count and the list agree unless a caller edited one of them by
    // hand: never read past the list.
    if (n < 0 || n >= hostCount || size_t(n) >= hosts.size()) {
        return false;
    }
    const SEngineHost& host = hosts[size_t(n)];
    textOut = host.address.ToString(portOut == nullptr);
    if (portOut != nullptr) {
        *portOut = host.address.port;
    }
    if (socketIndexOut != nullptr) {
        *socketIndexOut = host.socketIndex;
    }
    return true;
}

bool SEngineStartSettings::GetPort(int32_t n, uint16_t& portOut) const
{
    if (n < 0 || size_t(n) >= localPorts.size() || localPorts[size_t(n)] == 0) {
        return false;
    }
    portOut = uint16_t(localPorts[size_t(n)]);
    return true;
}

int32_t SEngineStartSettings::IndexOfPort(int32_t port) const
{
    const auto found = std::find(localPorts.begin(), localPorts.end(), port);
    return found == localPorts.end() ? -1 : int32_t(found - localPorts.begin());
}

void SEngineStartSettings::ClearHosts()
{
    hosts.clear();
    hostCount = 0;
}
