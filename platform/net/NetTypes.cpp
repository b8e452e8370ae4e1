/*
 * Gives the transport its clock, the text forms of addresses and identifiers, and the address
 * order; addresses stay in network byte order and are turned to host order only for printing and
 * comparing.
 */
#include "platform/net/NetTypes.h"

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>

NetTime GetNetTimeMs()
{
    using namespace std::chrono;
    return NetTime(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string SystemAddress::ToString(bool withPort) const
{
    if (IsUnassigned()) {
        return "UNASSIGNED_SYSTEM_ADDRESS";
    }
    const uint32_t host = ntohl(binaryAddress);
    char text[32];
    if (withPort) {
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u:%u", host >> 24, (host >> 16) & 0xFFu, (host >> 8) & 0xFFu,
                      host & 0xFFu, unsigned(port));
    } else {
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u", host >> 24, (host >> 16) & 0xFFu, (host >> 8) & 0xFFu,
                      host & 0xFFu);
    }
    return text;
}

bool SystemAddress::FromDotted(const char* text, uint16_t newPort)
{
    if (text == nullptr) {
        return false;
    }
    in_addr parsed{};
    if (inet_pton(AF_INET, text, &parsed) != 1) {
        return false;
    }
    binaryAddress = parsed.s_addr;
    port = newPort;
    return true;
}

bool SystemAddress::operator<(const SystemAddress& other) const
{
    const uint32_t mine = ntohl(binaryAddress);
    const uint32_t theirs = ntohl(other.binaryAddress);
    if (mine != theirs) {
        return mine < theirs;
    }
    return port < other.port;
}

std::string NetGuid::ToString() const
{
    // The longest text is four ten-digit numbers, three dots and the end mark: 44 bytes.
    char text[48];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", g[0], g[1], g[2], g[3]);
    return text;
}
