/*
 * Computes SHA-1 incrementally. Update gathers input into 64-byte blocks and ProcessBlock folds
 * each full one into the five state words. FinishHex sends the padding through the same Update
 * path, then prints the state, so it changes the object and must come last.
 */
#include "engine/Core/Sha1.h"

#include <algorithm>
#include <cstring>

namespace
{
// bits must be 1 to 31, since 0 would shift right by the full 32 bits, which is undefined.
uint32_t RotateLeft(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}
} // namespace

CSha1::CSha1()
{
    Reset();
}

void CSha1::Reset()
{
    m_State[0] = 0x67452301u;
    m_State[1] = 0xEFCDAB89u;
    m_State[2] = 0x98BADCFEu;
    m_State[3] = 0x10325476u;
    m_State[4] = 0xC3D2E1F0u;
    m_BlockLength = 0;
    m_TotalBytes = 0;
}

void CSha1::Update(const void* bytes, size_t length)
{
    const auto* in = static_cast<const uint8_t*>(bytes);
    m_TotalBytes += length;
    while (length > 0) {
        // Takes no more than the block has room for: 100 bytes into an empty block go as 64, which
        // are processed, and 36, which wait.
        const size_t take = std::min(length, sizeof(m_Block) - m_BlockLength);
        std::memcpy(m_Block + m_BlockLength, in, take);
        m_BlockLength += take;
        in += take;
        length -= take;
        if (m_BlockLength == sizeof(m_Block)) {
            ProcessBlock(m_Block);
            m_BlockLength = 0;
        }
    }
}

std::string CSha1::FinishHex()
{
    // Read before padding, because Update counts the padding bytes too.
    const uint64_t totalBits = m_TotalBytes * 8;
    const uint8_t one = 0x80;
    Update(&one, 1);
    const uint8_t zero = 0;
    // Leaves 8 bytes for the length. After 3 input bytes, 52 zeros follow the marker; after 60,
    // the zeros finish that block and fill 56 bytes of another.
    while (m_BlockLength != 56) {
        Update(&zero, 1);
    }
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) {
        lengthBytes[i] = uint8_t(totalBits >> (56 - 8 * i));
    }
    // These 8 bytes fill the block exactly, so Update processes it and m_State is final.
    Update(lengthBytes, sizeof(lengthBytes));
    static const char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (uint32_t word : m_State) {
        for (int shift = 28; shift >= 0; shift -= 4) {
            hex += DIGITS[(word >> shift) & 0xF];
        }
    }
    return hex;
}

void CSha1::ProcessBlock(const uint8_t* block)
{
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        // Assembled big-endian by shifts, so the host's byte order does not matter.
        w[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16) |
               (uint32_t(block[4 * i + 2]) << 8) | uint32_t(block[4 * i + 3]);
    }
    for (int i = 16; i < 80; ++i) {
        w[i] = RotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    }
    uint32_t a = m_State[0];
    uint32_t b = m_State[1];
    uint32_t c = m_State[2];
    uint32_t d = m_State[3];
    uint32_t e = m_State[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f = 0;
        uint32_t k = 0;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        // Needs the old a to e, so it is computed before they shift along; sums wrap modulo 2^32.
        const uint32_t next = RotateLeft(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    }
    // Added to the old state rather than replacing it, which chains each block to those before.
    m_State[0] += a;
    m_State[1] += b;
    m_State[2] += c;
    m_State[3] += d;
    m_State[4] += e;
}

std::string Sha1Hex(const std::string& text)
{
    CSha1 sha;
    sha.Update(text);
    return sha.FinishHex();
}
