#include "engine/Core/Hash.h"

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
        // ASCII letters only, whatever the user's locale: the stored hashes
        // must not depend on it, and a call per byte cost every name look-up.
        const uint32_t byte = bytes[i];
        const uint32_t upper = (byte >= 'a' && byte <= 'z') ? byte - ('a' - 'A') : byte;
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
