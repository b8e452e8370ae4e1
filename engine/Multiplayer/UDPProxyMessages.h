#pragma once

#include <cstdint>

// The second byte of every message of the UDP proxy protocol (the first is
// ID_UDP_PROXY_GENERAL). Field layouts follow each id; every message goes
// at medium priority, reliable ordered, on channel 0.
enum UDPProxyMessages : uint8_t
{
    // coordinator to the requester, and to the target: source address,
    // target address, proxy IP (string), source-side port, target-side port
    ID_UDP_PROXY_FORWARDING_SUCCEEDED = 0,
    ID_UDP_PROXY_FORWARDING_NOTIFICATION = 1,
    // coordinator to the requester: source address, target address
    ID_UDP_PROXY_NO_SERVERS_ONLINE = 2,
    ID_UDP_PROXY_ALL_SERVERS_BUSY = 3,
    ID_UDP_PROXY_IN_PROGRESS = 4,
    // requester to the coordinator: source address (unassigned: the sender),
    // target address, uint64 time-out in ms
    ID_UDP_PROXY_FORWARDING_REQUEST_FROM_CLIENT_TO_COORDINATOR = 5,
    // coordinator to a proxy server: source address, target address, time-out
    ID_UDP_PROXY_FORWARDING_REQUEST_FROM_COORDINATOR_TO_SERVER = 6,
    // proxy server to the coordinator: source address, target address, a
    // success bit; only when set: source-side port, target-side port
    ID_UDP_PROXY_FORWARDING_REPLY_FROM_SERVER_TO_COORDINATOR = 7,
    // proxy server to the coordinator: password (string)
    ID_UDP_PROXY_LOGIN_REQUEST_FROM_SERVER_TO_COORDINATOR = 8,
    // coordinator to the proxy server: a string (always empty: a password
    // is never sent back)
    ID_UDP_PROXY_LOGIN_SUCCESS_FROM_COORDINATOR_TO_SERVER = 9,
    ID_UDP_PROXY_ALREADY_LOGGED_IN_FROM_COORDINATOR_TO_SERVER = 10,
    ID_UDP_PROXY_NO_PASSWORD_SET_FROM_COORDINATOR_TO_SERVER = 11,
    ID_UDP_PROXY_WRONG_PASSWORD_FROM_COORDINATOR_TO_SERVER = 12
};

// The address prefix of the operator's own proxy servers, which the
// coordinator prefers over every other server. A documentation range: no
// real server carries it unless a test or a deployment gives it one.
constexpr const char* UDP_PROXY_DEFAULT_SERVER_PREFIX = "198.51.100.";
