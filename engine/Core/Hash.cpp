#include "engine/Core/Hash.h"

#include <cctype>

namespace
{
constexpr uint32_t NAME_HASH_MODULUS = 0x1FFFFD9;
constexpr uint32_t FNV_OFFSET_BASIS = 0x811C9DC5u;
constexpr uint32_t FNV_PRIME = 16777619u;
} // namespace

uint32_t HashName(const char* text, uint32_t length)
{
    if (!text) {
        return 0;
    }
    uint32_t hash = 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    for (uint32_t i = 0; length == 0 ? bytes[i] != 0 : i < length; ++i) {
        // toupper is only defined for unsigned char values: a high byte passed
        // as a negative char reads outside the classification table.
        const uint32_t upper = uint32_t(std::toupper(bytes[i]));
        // The sum wraps at 2^32 before the modulo, as the stored hashes expect.
        hash = (upper + 32u * hash) % NAME_HASH_MODULUS;
    }
    return hash;
}

uint32_t HashFNV1(const char* text)
{
    uint32_t hash = FNV_OFFSET_BASIS;
    if (!text) {
        return hash;
    }
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        hash *= FNV_PRIME;
        hash ^= *p;
    }
    return hash;
}

uint32_t HashFNV1aWithTerminator(const char* text)
{
    uint32_t hash = FNV_OFFSET_BASIS;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (;; ++p) {
        hash ^= *p;
        hash *= FNV_PRIME;
        if (*p == 0) {
            break;
        }
    }
    return hash;
}
