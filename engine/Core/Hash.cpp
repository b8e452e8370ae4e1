#include "engine/Core/Hash.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t NAME_HASH_MODULUS = 0x1FFFFD9;
constexpr uint32_t NAME_HASH_BYTES_PER_REDUCTION = 7;
constexpr uint32_t FNV_OFFSET_BASIS = 0x811C9DC5u;
constexpr uint32_t FNV_PRIME = 16777619u;
} // namespace

uint32_t HashName(const char* text, uint32_t length)
{
    if (!text) {
        return 0;
    }
    // The hash is sum(byte * 32^k) modulo NAME_HASH_MODULUS. A remainder
    // below the modulus (2^25) times 32 plus a byte never wraps 32 bits, so
    // reducing after every byte, as the stored hashes were made, gives the
    // same value as reducing in 64 bits after every seventh byte (2^25 *
    // 32^7 is below 2^64), without a division in the chain of every byte.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t size = length == 0 ? std::strlen(text) : length;
    uint64_t hash = 0;
    for (size_t i = 0; i < size;) {
        const size_t end = std::min(size, i + NAME_HASH_BYTES_PER_REDUCTION);
        for (; i < end; ++i) {
            // ASCII letters only, whatever the user's locale: the stored
            // hashes must not depend on it.
            const uint32_t byte = bytes[i];
            hash = hash * 32u + (byte - 'a' < 26u ? byte - ('a' - 'A') : byte);
        }
        hash %= NAME_HASH_MODULUS;
    }
    return uint32_t(hash);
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
