#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Little-endian reads and writes of the animation file format. Every read is
// bounded by the bytes left; the first failure is kept (with the byte offset
// and what was being read) and every later read fails too, so a parser can
// read on and check once.
namespace platform::anim
{
// A chunk tag: four characters, the first in the lowest byte.
constexpr uint32_t MakeHkbTag(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
std::string HkbTagText(uint32_t tag);

// Strings longer than this are refused: no name or path of ours comes near it.
constexpr uint32_t HKB_MAX_STRING = 65535;

class CHkbByteReader
{
public:
    // Reads nothing: every read fails.
    CHkbByteReader() = default;
    // base: the offset of data[0] in the file, for the messages.
    CHkbByteReader(const uint8_t* data, size_t size, size_t base, std::string* error);

    bool U8(uint8_t& value, const char* what);
    bool U16(uint16_t& value, const char* what);
    bool I16(int16_t& value, const char* what);
    bool U32(uint32_t& value, const char* what);
    bool I32(int32_t& value, const char* what);
    // Refuses NaN and infinities.
    bool F32(float& value, const char* what);
    bool Floats(float* values, size_t count, const char* what);
    bool String(std::string& value, const char* what);
    bool Bytes(std::vector<uint8_t>& value, size_t count, const char* what);
    // A count whose elements, at least minBytesEach bytes each, fit in the
    // bytes left, and not above maximum.
    bool Count(uint32_t& count, size_t minBytesEach, uint32_t maximum, const char* what);
    // A chunk header and a reader over its body; the body is skipped here.
    bool Chunk(uint32_t& tag, CHkbByteReader& body);

    size_t GetRemaining() const { return m_Size - m_At; }
    bool AtEnd() const { return m_At == m_Size; }
    bool Failed() const { return m_Error == nullptr || !m_Error->empty(); }
    // Records the problem (the first one wins) and returns false.
    bool Fail(const std::string& problem);

private:
    bool Take(void* out, size_t bytes, const char* what);

    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_At = 0;
    size_t m_Base = 0;
    std::string* m_Error = nullptr;   // borrowed: the parse's one message
};

class CHkbByteWriter
{
public:
    void U8(uint8_t value);
    void U16(uint16_t value);
    void I16(int16_t value) { U16(uint16_t(value)); }
    void U32(uint32_t value);
    void I32(int32_t value) { U32(uint32_t(value)); }
    void F32(float value);
    void Floats(const float* values, size_t count);
    void String(const std::string& value);
    void Bytes(const std::vector<uint8_t>& value);
    // Returns the mark EndChunk patches with the body's length.
    size_t BeginChunk(uint32_t tag);
    // A length word alone, for the bytes that follow it up to EndChunk.
    size_t BeginLength();
    void EndChunk(size_t mark);

    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};
} // namespace platform::anim
