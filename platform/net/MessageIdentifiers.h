#pragma once

#include <cstdint>

// Message identifiers of the transport: the first byte of every packet the
// application receives. Below 103 they are the transport's own; the engine
// and the game use 103 upwards (255 marks an extended game message).
// 0 to 12 are the transport's internal messages and never reach the
// application.
enum DefaultMessageIDTypes : uint8_t
{
    ID_CONNECTED_PING = 0,
    ID_UNCONNECTED_PING = 1,
    ID_UNCONNECTED_PING_OPEN_CONNECTIONS = 2,
    ID_CONNECTED_PONG = 3,
    ID_DETECT_LOST_CONNECTIONS = 4,
    ID_OPEN_CONNECTION_REQUEST = 5,
    ID_OPEN_CONNECTION_REPLY = 6,
    ID_CONNECTION_REQUEST = 7,
    ID_DATAGRAM = 8,              // a reliability-layer datagram (messages and acks)
    ID_INTERNAL_RESERVED_9 = 9,
    ID_INTERNAL_RESERVED_10 = 10,
    ID_INTERNAL_RESERVED_11 = 11,
    ID_INTERNAL_RESERVED_12 = 12,
    ID_OUT_OF_BAND_INTERNAL = 13,
    ID_CONNECTION_REQUEST_ACCEPTED = 14,
    ID_CONNECTION_ATTEMPT_FAILED = 15,
    ID_ALREADY_CONNECTED = 16,
    ID_NEW_INCOMING_CONNECTION = 17,
    ID_NO_FREE_INCOMING_CONNECTIONS = 18,
    ID_DISCONNECTION_NOTIFICATION = 19,
    ID_CONNECTION_LOST = 20,
    ID_CONNECTION_BANNED = 21,
    ID_INVALID_PASSWORD = 22,
    ID_TIMESTAMP = 25,
    ID_UNCONNECTED_PONG = 28,
    ID_REMOTE_CONNECTION_LOST = 29,
    ID_NAT_PUNCHTHROUGH_REQUEST = 64,
    ID_NAT_CONNECT_AT_TIME = 65,
    ID_NAT_GET_MOST_RECENT_PORT = 66,
    ID_NAT_CLIENT_READY = 67,
    ID_NAT_TARGET_NOT_CONNECTED = 68,
    ID_NAT_TARGET_UNRESPONSIVE = 69,
    ID_NAT_CONNECTION_TO_TARGET_LOST = 70,
    ID_NAT_ALREADY_IN_PROGRESS = 71,
    ID_NAT_PUNCHTHROUGH_SUCCEEDED = 72,
    ID_NAT_PUNCHTHROUGH_FAILED = 73,
    ID_DATABASE_QUERY_REQUEST = 74,
    ID_DATABASE_UPDATE_ROW = 75,
    ID_DATABASE_QUERY_REPLY = 76,
    ID_DATABASE_REMOVE_ROW = 77,
    ID_DATABASE_UNKNOWN_TABLE = 78,
    ID_DATABASE_INCORRECT_PASSWORD = 79,
    ID_NAT_PUNCH_PROBE = 80,      // offline probe between two punching clients
    ID_INCOMPATIBLE_PROTOCOL_VERSION = 95,
    ID_UDP_PROXY_GENERAL = 102,
    ID_USER_PACKET_ENUM = 103
};

// The transport's name of an identifier below 103 ("ID_CONNECTION_LOST");
// identifiers it does not use read "ID_RESERVED_%u".
const char* GetTransportMessageName(uint8_t identifier);
