/*
 * Packs values into a growing byte buffer bit by bit and reads them back in the same order, with
 * no padding between them. Writes end in WriteBits, which reserves room and appends at
 * m_WriteBits; reads end in ReadBits, which takes from m_ReadBits and never goes past m_WriteBits.
 * Integers travel with their high byte first, whatever the host's byte order. A call that doesn't
 * fit sets m_Failed, but the flag doesn't stop later calls, so callers have to check it.
 */
#include "platform/net/BitStream.h"

#include <cstring>

namespace
{

// Bits are numbered from the most significant bit of byte 0 on.

// Up to 8 bits from src at srcBit, returned in the high bits of a byte; the
// low (8 - count) bits are zero. Touches only bytes holding those bits.
uint8_t TakeBits(const uint8_t* src, uint32_t srcBit, uint32_t count)
{
    // With srcBit 5 and count 6, shift is 5 and index 0: three bits come from the low end of byte
    // 0 and three from the top of byte 1. The next byte is read only when the bits cross into it,
    // so the last byte of a buffer can be read without touching memory behind it.
    const uint32_t shift = srcBit & 7u;
    const uint32_t index = srcBit >> 3;
    uint32_t value = uint32_t(src[index]) << shift;
    if (shift != 0 && shift + count > 8) {
        value |= uint32_t(src[index + 1]) >> (8 - shift);
    }
    return uint8_t(value & (0xFFu << (8 - count)));
}

// ORs the high count bits of value in at dstBit; the target bits must be zero.
void PutBits(uint8_t* dst, uint32_t dstBit, uint8_t value, uint32_t count)
{
    // The bits of value below the top count must be zero as well, or they would land in the places
    // of later bits; TakeBits delivers them that way.
    const uint32_t shift = dstBit & 7u;
    const uint32_t index = dstBit >> 3;
    dst[index] = uint8_t(dst[index] | (value >> shift));
    if (shift != 0 && shift + count > 8) {
        dst[index + 1] = uint8_t(dst[index + 1] | (uint32_t(value) << (8 - shift)));
    }
}

// The two ranges must not overlap, and the target bits must be zero because the unaligned path
// ORs. With both sides aligned, 19 bits become a 2-byte memcpy and a rest of 3 bits.
void CopyBits(uint8_t* dst, uint32_t dstBit, const uint8_t* src, uint32_t srcBit, uint32_t count)
{
    if ((dstBit & 7u) == 0 && (srcBit & 7u) == 0) {
        const uint32_t whole = count / 8;
        std::memcpy(dst + dstBit / 8, src + srcBit / 8, whole);
        dstBit += whole * 8;
        srcBit += whole * 8;
        count -= whole * 8;
    }
    while (count >= 8) {
        PutBits(dst, dstBit, TakeBits(src, srcBit, 8), 8);
        dstBit += 8;
        srcBit += 8;
        count -= 8;
    }
    if (count > 0) {
        PutBits(dst, dstBit, TakeBits(src, srcBit, count), count);
    }
}

} // namespace

// A length of 0 gives a valid empty stream even when data is null. Refused input leaves the stream
// empty with m_Failed set.
CBitStream::CBitStream(const uint8_t* data, uint32_t lengthBytes)
{
    if (lengthBytes == 0) {
        return;
    }
    if (data == nullptr || lengthBytes > MAX_BYTES) {
        m_Failed = true;
        return;
    }
    m_Bytes.assign(data, data + lengthBytes);
    m_WriteBits = lengthBytes * 8;
}

void CBitStream::Reset()
{
    m_Bytes.clear();
    m_WriteBits = 0;
    m_ReadBits = 0;
    m_Failed = false;
}

// Makes room without moving m_WriteBits; on failure the contents stay as they were.
bool CBitStream::Reserve(uint32_t extraBits)
{
    // The sum is taken in 64 bits so that a large extraBits can't wrap around and pass the limit.
    const uint64_t totalBits = uint64_t(m_WriteBits) + extraBits;
    if (totalBits > uint64_t(MAX_BYTES) * 8) {
        m_Failed = true;
        return false;
    }
    const size_t totalBytes = size_t((totalBits + 7) / 8);
    if (m_Bytes.size() < totalBytes) {
        // Bytes past the written bits are kept zero: writes OR their bits in.
        m_Bytes.resize(totalBytes, 0);
    }
    return true;
}

void CBitStream::Write(uint8_t value)
{
    WriteBits(&value, 8);
}

void CBitStream::Write(uint16_t value)
{
    const uint8_t bytes[2] = {uint8_t(value >> 8), uint8_t(value)};
    WriteBits(bytes, 16);
}

void CBitStream::Write(uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    WriteBits(bytes, 32);
}

void CBitStream::Write(uint64_t value)
{
    Write(uint32_t(value >> 32));
    Write(uint32_t(value));
}

void CBitStream::Write(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    Write(bits);
}

void CBitStream::Write(bool value)
{
    // WriteBits takes bits from the top of the byte, so a single bit has to sit at 0x80.
    const uint8_t bit = value ? 0x80 : 0x00;
    WriteBits(&bit, 1);
}

// The address bytes go out inverted in their memory order: 7F 00 00 01 is sent as 80 FF FF FE.
// Read inverts them again, so both sides must change together.
void CBitStream::Write(const SystemAddress& address)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &address.binaryAddress, sizeof(bytes));
    for (uint8_t& byte : bytes) {
        byte = uint8_t(~byte);
    }
    WriteBits(bytes, 32);
    Write(address.port);
}

void CBitStream::Write(const NetGuid& guid)
{
    for (uint32_t part : guid.g) {
        Write(part);
    }
}

void CBitStream::Write(const uint8_t* bytes, uint32_t lengthBytes)
{
    // Checked before the multiplication, because a huge length times 8 would wrap to a small bit
    // count: 0x20000001 bytes would become 8 bits.
    if (lengthBytes > MAX_BYTES) {
        m_Failed = true;
        return;
    }
    WriteBits(bytes, lengthBytes * 8);
}

void CBitStream::Write(const CBitStream& other)
{
    // Appending can reallocate m_Bytes, which would leave a pointer to the stream's own data
    // dangling, so the bytes are copied first.
    if (&other == this) {
        const std::vector<uint8_t> copy(m_Bytes);
        WriteBits(copy.data(), m_WriteBits);
        return;
    }
    WriteBits(other.GetData(), other.GetNumberOfBitsUsed());
}

void CBitStream::WriteBits(const uint8_t* bits, uint32_t bitCount)
{
    if (bitCount == 0) {
        return;
    }
    if (bits == nullptr) {
        m_Failed = true;
        return;
    }
    if (!Reserve(bitCount)) {
        return;
    }
    CopyBits(m_Bytes.data(), m_WriteBits, bits, 0, bitCount);
    m_WriteBits += bitCount;
}

// Text beyond 65535 bytes is cut off. The type of length selects the 16-bit Write, and that is the
// prefix ReadString16 expects.
void CBitStream::WriteString16(const std::string& text)
{
    const uint16_t length = text.size() > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(text.size());
    Write(length);
    Write(reinterpret_cast<const uint8_t*>(text.data()), length);
}

bool CBitStream::Read(uint8_t& value)
{
    return ReadBits(&value, 8);
}

bool CBitStream::Read(int8_t& value)
{
    uint8_t raw = 0;
    if (!Read(raw)) {
        return false;
    }
    value = int8_t(raw);
    return true;
}

bool CBitStream::Read(uint16_t& value)
{
    uint8_t bytes[2];
    if (!ReadBits(bytes, 16)) {
        return false;
    }
    value = uint16_t((uint32_t(bytes[0]) << 8) | bytes[1]);
    return true;
}

bool CBitStream::Read(int16_t& value)
{
    uint16_t raw = 0;
    if (!Read(raw)) {
        return false;
    }
    value = int16_t(raw);
    return true;
}

bool CBitStream::Read(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBits(bytes, 32)) {
        return false;
    }
    value = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    return true;
}

bool CBitStream::Read(int32_t& value)
{
    uint32_t raw = 0;
    if (!Read(raw)) {
        return false;
    }
    value = int32_t(raw);
    return true;
}

bool CBitStream::Read(uint64_t& value)
{
    // Both halves are checked for at once, so a short stream consumes nothing and the results of
    // the two reads below need no test. The address and guid reads do the same with 48 and 128
    // bits.
    if (GetNumberOfUnreadBits() < 64) {
        m_Failed = true;
        return false;
    }
    uint32_t high = 0;
    uint32_t low = 0;
    Read(high);
    Read(low);
    value = (uint64_t(high) << 32) | low;
    return true;
}

bool CBitStream::Read(int64_t& value)
{
    uint64_t raw = 0;
    if (!Read(raw)) {
        return false;
    }
    value = int64_t(raw);
    return true;
}

bool CBitStream::Read(float& value)
{
    uint32_t bits = 0;
    if (!Read(bits)) {
        return false;
    }
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool CBitStream::Read(bool& value)
{
    uint8_t bit = 0;
    if (!ReadBits(&bit, 1)) {
        return false;
    }
    // The bit arrives at the top of the byte, so true reads as 0x80, not 1.
    value = bit != 0;
    return true;
}

bool CBitStream::Read(SystemAddress& address)
{
    if (GetNumberOfUnreadBits() < 48) {
        m_Failed = true;
        return false;
    }
    uint8_t bytes[4];
    ReadBits(bytes, 32);
    for (uint8_t& byte : bytes) {
        byte = uint8_t(~byte);
    }
    std::memcpy(&address.binaryAddress, bytes, sizeof(bytes));
    Read(address.port);
    return true;
}

bool CBitStream::Read(NetGuid& guid)
{
    if (GetNumberOfUnreadBits() < 128) {
        m_Failed = true;
        return false;
    }
    for (uint32_t& part : guid.g) {
        Read(part);
    }
    return true;
}

bool CBitStream::Read(uint8_t* bytes, uint32_t lengthBytes)
{
    if (lengthBytes > MAX_BYTES) {
        m_Failed = true;
        return false;
    }
    return ReadBits(bytes, lengthBytes * 8);
}

// The result is packed from the top of the first byte, with the unused low bits of the last one
// zero. On failure neither the output nor the read position changes.
bool CBitStream::ReadBits(uint8_t* bits, uint32_t bitCount)
{
    if (bitCount == 0) {
        return true;
    }
    if (bits == nullptr || bitCount > GetNumberOfUnreadBits()) {
        m_Failed = true;
        return false;
    }
    // CopyBits may OR into its target, so the output is cleared first; 13 bits clear 2 bytes.
    std::memset(bits, 0, (bitCount + 7) / 8);
    CopyBits(bits, 0, m_Bytes.data(), m_ReadBits, bitCount);
    m_ReadBits += bitCount;
    return true;
}

bool CBitStream::ReadString16(std::string& text)
{
    const uint32_t start = m_ReadBits;
    uint16_t length = 0;
    if (!Read(length)) {
        return false;
    }
    // The length comes from the stream, so it is compared with what is left before a string of
    // that size is allocated. Going back to start makes the failed read consume nothing, not even
    // the prefix.
    if (uint32_t(length) * 8 > GetNumberOfUnreadBits()) {
        m_ReadBits = start;
        m_Failed = true;
        return false;
    }
    std::string result(length, '\0');
    ReadBits(reinterpret_cast<uint8_t*>(result.data()), uint32_t(length) * 8);
    text.swap(result);
    return true;
}

void CBitStream::SetReadOffset(uint32_t bitOffset)
{
    // An offset past the end is moved to the end without setting m_Failed, unlike IgnoreBits,
    // which does set it.
    m_ReadBits = bitOffset > m_WriteBits ? m_WriteBits : bitOffset;
}

void CBitStream::IgnoreBits(uint32_t bitCount)
{
    if (bitCount > GetNumberOfUnreadBits()) {
        m_ReadBits = m_WriteBits;
        m_Failed = true;
        return;
    }
    m_ReadBits += bitCount;
}

void CBitStream::AlignWriteToByteBoundary()
{
    const uint32_t rest = m_WriteBits & 7u;
    if (rest != 0 && Reserve(8 - rest)) {
        // After 13 bits, rest is 5 and the position moves on by 3 to 16. The skipped bits are
        // already zero.
        m_WriteBits += 8 - rest;
    }
}

void CBitStream::AlignReadToByteBoundary()
{
    // Position 13 rounds up to 16, but in a stream of just 13 bits it stays at 13.
    const uint32_t aligned = (m_ReadBits + 7) & ~7u;
    m_ReadBits = aligned > m_WriteBits ? m_WriteBits : aligned;
}

void CBitStream::SetWriteOffset(uint32_t bitOffset)
{
    // Moving forward fills the gap with zero bits; moving back drops everything after the offset.
    if (bitOffset > m_WriteBits) {
        if (Reserve(bitOffset - m_WriteBits)) {
            m_WriteBits = bitOffset;
        }
        return;
    }
    m_WriteBits = bitOffset;
    m_Bytes.resize((bitOffset + 7) / 8);
    // Keep the padding of the last byte zero: later writes OR into it.
    const uint32_t rest = bitOffset & 7u;
    // For offset 11, two bytes remain and rest is 3, so the mask keeps the top 3 bits of the last
    // byte. At offset 0 the buffer is empty, and this test also keeps back() from being called on
    // it.
    if (rest != 0) {
        m_Bytes.back() = uint8_t(m_Bytes.back() & (0xFFu << (8 - rest)));
    }
    if (m_ReadBits > m_WriteBits) {
        m_ReadBits = m_WriteBits;
    }
}
