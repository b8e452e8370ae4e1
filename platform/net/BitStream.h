#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/NetTypes.h"

// A growable sequence of bits that messages are written onto and read from.
// Multi-byte values go most significant byte first (network order) at the
// current bit position, which need not be on a byte boundary: a bool takes
// one bit and what follows starts at the next bit. Reads never run past
// the written bits: a read that does not fit answers false and leaves the
// read position where it was.
//
// Threads: one stream belongs to one thread at a time.
class CBitStream
{
public:
    // The largest stream: writes that would grow past it are dropped (and
    // mark the stream failed) so a hostile count never allocates without end.
    static constexpr uint32_t MAX_BYTES = 16u * 1024u * 1024u;

    CBitStream() = default;
    // A stream over a copy of lengthBytes bytes, read position 0.
    CBitStream(const uint8_t* data, uint32_t lengthBytes);

    // Empties the stream: no bits, both positions 0, not failed.
    void Reset();

    void Write(uint8_t value);
    void Write(int8_t value) { Write(uint8_t(value)); }
    void Write(uint16_t value);
    void Write(int16_t value) { Write(uint16_t(value)); }
    void Write(uint32_t value);
    void Write(int32_t value) { Write(uint32_t(value)); }
    void Write(uint64_t value);
    void Write(int64_t value) { Write(uint64_t(value)); }
    void Write(float value);
    void Write(bool value);                 // one bit
    // The complement of the 4 address bytes (network order), then the port.
    void Write(const SystemAddress& address);
    void Write(const NetGuid& guid);        // four uint32
    // lengthBytes whole bytes from the current bit position.
    void Write(const uint8_t* bytes, uint32_t lengthBytes);
    void Write(const CBitStream& other);    // every written bit of other
    void WriteBits(const uint8_t* bits, uint32_t bitCount);
    // The transport's string: uint16 length, then the characters, no
    // terminator; longer texts are cut at 65535 bytes.
    void WriteString16(const std::string& text);

    bool Read(uint8_t& value);
    bool Read(int8_t& value);
    bool Read(uint16_t& value);
    bool Read(int16_t& value);
    bool Read(uint32_t& value);
    bool Read(int32_t& value);
    bool Read(uint64_t& value);
    bool Read(int64_t& value);
    bool Read(float& value);
    bool Read(bool& value);
    bool Read(SystemAddress& address);
    bool Read(NetGuid& guid);
    bool Read(uint8_t* bytes, uint32_t lengthBytes);
    bool ReadBits(uint8_t* bits, uint32_t bitCount);
    bool ReadString16(std::string& text);

    // False once a read or write has been refused.
    bool IsFailed() const { return m_Failed; }

    uint32_t GetNumberOfBitsUsed() const { return m_WriteBits; }
    uint32_t GetNumberOfBytesUsed() const { return (m_WriteBits + 7) / 8; }
    uint32_t GetReadOffset() const { return m_ReadBits; }
    // Clamped to the written bits.
    void SetReadOffset(uint32_t bitOffset);
    uint32_t GetNumberOfUnreadBits() const { return m_WriteBits - m_ReadBits; }
    void IgnoreBits(uint32_t bitCount);
    void IgnoreBytes(uint32_t byteCount) { IgnoreBits(byteCount * 8); }
    void AlignWriteToByteBoundary();
    void AlignReadToByteBoundary();
    // Cuts or extends (with zero bits) the written bits.
    void SetWriteOffset(uint32_t bitOffset);

    // The written bytes; the last one padded with zero bits.
    const uint8_t* GetData() const { return m_Bytes.data(); }
    uint8_t* GetData() { return m_Bytes.data(); }

private:
    bool Reserve(uint32_t extraBits);

    std::vector<uint8_t> m_Bytes;
    uint32_t m_WriteBits = 0;
    uint32_t m_ReadBits = 0;
    bool m_Failed = false;
};
