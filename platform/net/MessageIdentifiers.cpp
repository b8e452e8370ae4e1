/*
 * Turns a message identifier into a readable name, for log lines and the like. A switch supplies
 * the names of identifiers in use, and a table built on first need supplies numbered names for the
 * rest. Either way the caller gets a pointer it neither frees nor needs to copy, and never null.
 */
#include "platform/net/MessageIdentifiers.h"

#include <array>
#include <cstdio>
#include <string>

namespace
{

// Returns string literals, which live as long as the program, or null for a value without a case
// here.
const char* KnownName(uint8_t identifier)
{
    // The cases are kept by hand: an identifier added to the enum without one here reads as
    // reserved. ID_USER_PACKET_ENUM has no case, so 103 gives "ID_RESERVED_103".
    switch (identifier) {
        case ID_CONNECTED_PING: return "ID_CONNECTED_PING";
        case ID_UNCONNECTED_PING: return "ID_UNCONNECTED_PING";
        case ID_UNCONNECTED_PING_OPEN_CONNECTIONS: return "ID_UNCONNECTED_PING_OPEN_CONNECTIONS";
        case ID_CONNECTED_PONG: return "ID_CONNECTED_PONG";
        case ID_DETECT_LOST_CONNECTIONS: return "ID_DETECT_LOST_CONNECTIONS";
        case ID_OPEN_CONNECTION_REQUEST: return "ID_OPEN_CONNECTION_REQUEST";
        case ID_OPEN_CONNECTION_REPLY: return "ID_OPEN_CONNECTION_REPLY";
        case ID_CONNECTION_REQUEST: return "ID_CONNECTION_REQUEST";
        case ID_DATAGRAM: return "ID_DATAGRAM";
        case ID_INTERNAL_RESERVED_9: return "ID_INTERNAL_RESERVED_9";
        case ID_INTERNAL_RESERVED_10: return "ID_INTERNAL_RESERVED_10";
        case ID_INTERNAL_RESERVED_11: return "ID_INTERNAL_RESERVED_11";
        case ID_INTERNAL_RESERVED_12: return "ID_INTERNAL_RESERVED_12";
        case ID_OUT_OF_BAND_INTERNAL: return "ID_OUT_OF_BAND_INTERNAL";
        case ID_CONNECTION_REQUEST_ACCEPTED: return "ID_CONNECTION_REQUEST_ACCEPTED";
        case ID_CONNECTION_ATTEMPT_FAILED: return "ID_CONNECTION_ATTEMPT_FAILED";
        case ID_ALREADY_CONNECTED: return "ID_ALREADY_CONNECTED";
        case ID_NEW_INCOMING_CONNECTION: return "ID_NEW_INCOMING_CONNECTION";
        case ID_NO_FREE_INCOMING_CONNECTIONS: return "ID_NO_FREE_INCOMING_CONNECTIONS";
        case ID_DISCONNECTION_NOTIFICATION: return "ID_DISCONNECTION_NOTIFICATION";
        case ID_CONNECTION_LOST: return "ID_CONNECTION_LOST";
        case ID_CONNECTION_BANNED: return "ID_CONNECTION_BANNED";
        case ID_INVALID_PASSWORD: return "ID_INVALID_PASSWORD";
        case ID_TIMESTAMP: return "ID_TIMESTAMP";
        case ID_UNCONNECTED_PONG: return "ID_UNCONNECTED_PONG";
        case ID_REMOTE_CONNECTION_LOST: return "ID_REMOTE_CONNECTION_LOST";
        case ID_NAT_PUNCHTHROUGH_REQUEST: return "ID_NAT_PUNCHTHROUGH_REQUEST";
        case ID_NAT_CONNECT_AT_TIME: return "ID_NAT_CONNECT_AT_TIME";
        case ID_NAT_GET_MOST_RECENT_PORT: return "ID_NAT_GET_MOST_RECENT_PORT";
        case ID_NAT_CLIENT_READY: return "ID_NAT_CLIENT_READY";
        case ID_NAT_TARGET_NOT_CONNECTED: return "ID_NAT_TARGET_NOT_CONNECTED";
        case ID_NAT_TARGET_UNRESPONSIVE: return "ID_NAT_TARGET_UNRESPONSIVE";
        case ID_NAT_CONNECTION_TO_TARGET_LOST: return "ID_NAT_CONNECTION_TO_TARGET_LOST";
        case ID_NAT_ALREADY_IN_PROGRESS: return "ID_NAT_ALREADY_IN_PROGRESS";
        case ID_NAT_PUNCHTHROUGH_SUCCEEDED: return "ID_NAT_PUNCHTHROUGH_SUCCEEDED";
        case ID_NAT_PUNCHTHROUGH_FAILED: return "ID_NAT_PUNCHTHROUGH_FAILED";
        case ID_DATABASE_QUERY_REQUEST: return "ID_DATABASE_QUERY_REQUEST";
        case ID_DATABASE_UPDATE_ROW: return "ID_DATABASE_UPDATE_ROW";
        case ID_DATABASE_QUERY_REPLY: return "ID_DATABASE_QUERY_REPLY";
        case ID_DATABASE_REMOVE_ROW: return "ID_DATABASE_REMOVE_ROW";
        case ID_DATABASE_UNKNOWN_TABLE: return "ID_DATABASE_UNKNOWN_TABLE";
        case ID_DATABASE_INCORRECT_PASSWORD: return "ID_DATABASE_INCORRECT_PASSWORD";
        case ID_NAT_PUNCH_PROBE: return "ID_NAT_PUNCH_PROBE";
        case ID_INCOMPATIBLE_PROTOCOL_VERSION: return "ID_INCOMPATIBLE_PROTOCOL_VERSION";
        case ID_UDP_PROXY_GENERAL: return "ID_UDP_PROXY_GENERAL";
        default: return nullptr;
    }
}

// Names of the unused identifiers, made once: callers keep the pointer.
const std::array<std::string, 256>& ReservedNames()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together. The strings do not change afterwards, so pointers into them stay good.
    static const std::array<std::string, 256> names = [] {
        std::array<std::string, 256> made;
        // Names are made for used identifiers too, which keeps the index equal to the identifier.
        // The counter is wider than uint8_t, which could never reach 256 and end the loop.
        for (unsigned id = 0; id < 256; ++id) {
            // The longest text, "ID_RESERVED_255", takes 15 characters and the terminator, so 24
            // bytes are enough.
            char text[24];
            std::snprintf(text, sizeof(text), "ID_RESERVED_%u", id);
            made[id] = text;
        }
        return made;
    }();
    return names;
}

} // namespace

const char* GetTransportMessageName(uint8_t identifier)
{
    const char* name = KnownName(identifier);
    // A uint8_t cannot exceed 255, so the index always lies within the 256 entries. For example,
    // 20 gives "ID_CONNECTION_LOST" and the unused 23 gives "ID_RESERVED_23".
    return name != nullptr ? name : ReservedNames()[identifier].c_str();
}
