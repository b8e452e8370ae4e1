#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a game server says of itself when it answers a version ping: the
// text after the identifier byte holds "?GameID=", "?Name=", "?Curr=",
// "?Max=" and "?Open=" with their values, each running to the next '?' or
// the end of the text.
struct SVersionPongInfo
{
    uint32_t gameID = 0;
    std::string name;
    int32_t currentPlayers = -1;
    int32_t maxPlayers = -1;
    int32_t open = -1;   // read, not used by the client
};

// Looks for the keys in the order above, each only while text remains once
// the earlier ones are taken out. A missing key or a value that is no
// decimal number leaves its default. The text ends at its length or at a
// terminator, whichever comes first.
SVersionPongInfo ParseVersionPongText(const char* text, size_t length);
