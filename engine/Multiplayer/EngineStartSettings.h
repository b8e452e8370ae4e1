#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/NetTypes.h"

struct SDatabaseTableDefinition;

// The engine's modes.
enum EMPEngineMode : int32_t
{
    MP_ENGINE_SERVER = 0,            // a game server: listens, may coordinate UDP proxies
    MP_ENGINE_DATABASE_SERVER = 1,   // the game listing server; also a UDP proxy server
    MP_ENGINE_CLIENT = 2,            // one host (the game's only mode)
    MP_ENGINE_DATABASE_CLIENT = 3,   // a client of the listing server
    MP_ENGINE_PEER = 4               // every listed host on equal terms
};

// A system to connect to at start-up and the local socket to use.
struct SEngineHost
{
    SystemAddress address;
    uint32_t socketIndex = 0;
};

// How the multiplayer engine starts. The engine keeps one and copies a
// given one over it at Startup, so a restart starts the same way.
//
// Threads: belongs to the engine's owner; the engine reads its copy on the
// thread that starts it.
struct SEngineStartSettings
{
    int32_t mode = MP_ENGINE_CLIENT;
    int32_t natPunchthrough = 0;     // modes 0, 2 and 4; modes 1 and 3 set it up always
    int32_t maxConnections = 50;
    int32_t socketCount = 1;         // lower bound of the socket descriptor count
    std::vector<SEngineHost> hosts;  // the first is the host
    std::vector<int32_t> localPorts; // one socket per non-zero port
    int32_t hostCount = 0;
    const SDatabaseTableDefinition* databaseTable = nullptr;   // not owned

    void Reset();
    void CopyFrom(const SEngineStartSettings& other);
    // Ignored (false) for the unassigned address and for an address and port
    // already listed.
    bool AddHost(const SystemAddress& address, uint32_t socketIndex);
    // Only with a port: the text parsed as CMultiplayerEngine::ParseAddress
    // reads it ("host" or "host:port", whose port wins).
    bool AddHostText(const char* text, uint16_t port, uint32_t socketIndex);
    // False when n is not below the host count. With portOut the text is the
    // dotted address alone, else "a.b.c.d:port".
    bool GetHost(int32_t n, std::string& textOut, uint16_t* portOut, uint32_t* socketIndexOut) const;
    // False when n is out of range or its port is 0.
    bool GetPort(int32_t n, uint16_t& portOut) const;
    int32_t GetPortCount() const { return int32_t(localPorts.size()); }
    // -1 when the port is not listed.
    int32_t IndexOfPort(int32_t port) const;
    void ClearHosts();
};
