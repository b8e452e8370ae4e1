#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The SHA-1 digest of a byte sequence, fed in pieces. Used to tell whether
// two sets of data files are the same, never for secrecy.
//
// Threads: one object belongs to one thread.
class CSha1
{
public:
    CSha1();

    void Update(const void* bytes, size_t length);
    void Update(const std::string& text) { Update(text.data(), text.size()); }
    // The 40 lower-case hex digits of the digest. The object is spent after it:
    // Reset before feeding it again.
    std::string FinishHex();
    void Reset();

private:
    void ProcessBlock(const uint8_t* block);

    uint32_t m_State[5];
    uint8_t m_Block[64];
    size_t m_BlockLength = 0;
    uint64_t m_TotalBytes = 0;
};

// The hex digest of the text in one call.
std::string Sha1Hex(const std::string& text);
