#pragma once

#include <cstdint>
#include <string>

// The engine's own message identifiers (103 to 134); 135 and up, 255
// included, are the game's and go straight to the packet helper.
enum EMPMessageId : uint8_t
{
    MP_MSG_REQUEST_AVERAGE_PING = 103,
    MP_MSG_RETURN_AVERAGE_PING = 104,
    MP_MSG_DATABASE_UPDATED = 105,
    MP_MSG_CLIENT_TO_CLIENT = 106,
    MP_MSG_JOIN_GAME_REQUEST = 107,
    MP_MSG_JOINED_GAME_REQUEST_DATA = 108,
    MP_MSG_GENERIC_GAMEDATA_MSG = 109,
    MP_MSG_GENERIC_LOBBY_MSG = 110,
    MP_MSG_LOBBY_CHAT_MSG = 111,
    MP_MSG_GAME_CHAT = 112,
    MP_MSG_PLAYER_READY = 113,
    MP_MSG_LAN_SERVER_DATA = 114,
    MP_MSG_NAT_COMPLETE = 115,
    MP_MSG_NAT_FAILED = 116,
    MP_MSG_PLAYER_KICKED = 117,
    MP_MSG_PLAYER_QUIT = 118,
    MP_MSG_GAME_CANCELLED = 119,
    MP_MSG_START_GAME = 120,
    MP_MSG_INCOMPATIBLE_VERSION = 121,
    MP_MSG_VERSION_PING = 122,
    MP_MSG_VERSION_PONG = 123,
    MP_MSG_NAT_PLAYER_ID_PING = 124,
    MP_MSG_NAT_PLAYER_ID_PONG = 125,
    MP_MSG_NAT_PLAYER_ID_COMPLETE = 126,
    MP_MSG_PLAYER_DISCONNECTED_FROM_NAT_FACILITATOR = 127,
    MP_MSG_OTHER_PLAYERS_CONNECTED = 128,
    MP_MSG_PLAYER_DATA = 129,
    MP_MSG_PLAYER_RECONNECTED = 130,
    MP_MSG_PLAYER_LOST_CONNECTION = 131,
    MP_MSG_REQUEST_HOST_TOKEN = 132,
    MP_MSG_RESPOND_HOST_TOKEN = 133,
    MP_MSG_REQUEST_REHOST = 134,
    MP_MSG_EXTENDED = 255   // a 32-bit extended id follows the identifier byte
};

// Names an extended game message (its 32-bit id) for the packet log.
using MPExtendedMessageNamer = void (*)(uint32_t extendedId, std::string& nameOut);
