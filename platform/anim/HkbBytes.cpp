/*
 * Reads and writes little-endian binary data built from tagged, length-prefixed chunks. The reader
 * checks each read against the bytes left and hands its error string on to the readers of nested
 * chunks, so the first problem at any depth is the one reported. The writer appends to one growing
 * buffer and fills in a chunk's length once its body has been written.
 */
#include "platform/anim/HkbBytes.h"

#include <cmath>
#include <cstring>

namespace platform::anim
{
std::string HkbTagText(uint32_t tag)
{
    std::string text;
    // The lowest byte comes first, matching the order in the data: 0x31424148 gives "HAB1".
    // Unprintable bytes become '?' to keep messages readable.
    for (int shift = 0; shift < 32; shift += 8) {
        const char c = char((tag >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

CHkbByteReader::CHkbByteReader(const uint8_t* data, size_t size, size_t base, std::string* error)
    : m_Data(data), m_Size(size), m_Base(base), m_Error(error)
{
}

bool CHkbByteReader::Fail(const std::string& problem)
{
    // Later problems tend to follow from the first, so they do not replace it. Adding m_Base keeps
    // the position meaningful when a nested reader fails. The constant false lets callers return
    // the call directly.
    if (m_Error != nullptr && m_Error->empty()) {
        *m_Error = problem + " (at byte " + std::to_string(m_Base + m_At) + ")";
    }
    return false;
}

bool CHkbByteReader::Take(void* out, size_t bytes, const char* what)
{
    if (Failed()) {
        return false;
    }
    // Comparing the request with what is left avoids a sum of position and size that could
    // overflow. A refused read consumes nothing.
    if (bytes > GetRemaining()) {
        return Fail(std::string("truncated reading ") + what);
    }
    std::memcpy(out, m_Data + m_At, bytes);
    m_At += bytes;
    return true;
}

bool CHkbByteReader::U8(uint8_t& value, const char* what)
{
    return Take(&value, 1, what);
}

bool CHkbByteReader::U16(uint16_t& value, const char* what)
{
    uint8_t b[2] = {};
    if (!Take(b, 2, what)) {
        return false;
    }
    value = uint16_t(b[0] | b[1] << 8);
    return true;
}

bool CHkbByteReader::I16(int16_t& value, const char* what)
{
    uint16_t raw = 0;
    if (!U16(raw, what)) {
        return false;
    }
    value = int16_t(raw);
    return true;
}

bool CHkbByteReader::U32(uint32_t& value, const char* what)
{
    uint8_t b[4] = {};
    if (!Take(b, 4, what)) {
        return false;
    }
    // Shifting bytes together works whatever the host's byte order. Each byte is widened to
    // unsigned first, since 0x80 or more shifted by 24 as an int would run into the sign bit.
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool CHkbByteReader::I32(int32_t& value, const char* what)
{
    uint32_t raw = 0;
    if (!U32(raw, what)) {
        return false;
    }
    value = int32_t(raw);
    return true;
}

bool CHkbByteReader::F32(float& value, const char* what)
{
    uint32_t raw = 0;
    if (!U32(raw, what)) {
        return false;
    }
    std::memcpy(&value, &raw, 4);
    // The value has already been overwritten when this check fails, so callers must go by the
    // return value.
    if (!std::isfinite(value)) {
        return Fail(std::string("non-finite number in ") + what);
    }
    return true;
}

bool CHkbByteReader::Floats(float* values, size_t count, const char* what)
{
    for (size_t i = 0; i < count; ++i) {
        if (!F32(values[i], what)) {
            return false;
        }
    }
    return true;
}

bool CHkbByteReader::String(std::string& value, const char* what)
{
    uint32_t length = 0;
    if (!U32(length, what)) {
        return false;
    }
    // The length comes from the data, so both limits are tested before anything is allocated or
    // copied. The text has no terminator, and zero bytes inside it are kept.
    if (length > HKB_MAX_STRING) {
        return Fail(std::string("string of ") + std::to_string(length) + " bytes in " + what);
    }
    if (length > GetRemaining()) {
        return Fail(std::string("truncated reading ") + what);
    }
    value.assign(reinterpret_cast<const char*>(m_Data + m_At), length);
    m_At += length;
    return true;
}

bool CHkbByteReader::Bytes(std::vector<uint8_t>& value, size_t count, const char* what)
{
    if (Failed()) {
        return false;
    }
    if (count > GetRemaining()) {
        return Fail(std::string("truncated reading ") + what);
    }
    value.assign(m_Data + m_At, m_Data + m_At + count);
    m_At += count;
    return true;
}

bool CHkbByteReader::Count(uint32_t& count, size_t minBytesEach, uint32_t maximum, const char* what)
{
    if (!U32(count, what)) {
        return false;
    }
    if (count > maximum) {
        return Fail(std::string("count ") + std::to_string(count) + " of " + what + " above " +
                    std::to_string(maximum));
    }
    // Rejects a count that the remaining bytes could not hold, before a caller sizes an array by
    // it. The product is taken in 64 bits: 0x40000000 elements of 4 bytes would wrap to 0 in 32.
    // With minBytesEach at 0 only the maximum applies.
    if (minBytesEach > 0 && uint64_t(count) * minBytesEach > GetRemaining()) {
        return Fail(std::string("count ") + std::to_string(count) + " of " + what + " exceeds the " +
                    std::to_string(GetRemaining()) + " bytes left");
    }
    return true;
}

bool CHkbByteReader::Chunk(uint32_t& tag, CHkbByteReader& body)
{
    uint32_t length = 0;
    if (!U32(tag, "a chunk tag") || !U32(length, "a chunk length")) {
        return false;
    }
    if (length > GetRemaining()) {
        return Fail("chunk " + HkbTagText(tag) + " of " + std::to_string(length) + " bytes exceeds the " +
                    std::to_string(GetRemaining()) + " bytes left");
    }
    // The body reader is confined to the chunk's own bytes, and this reader steps over all of them
    // at once. A caller may thus ignore an unknown tag or read a body only in part and still find
    // the next chunk.
    body = CHkbByteReader(m_Data + m_At, length, m_Base + m_At, m_Error);
    m_At += length;
    return true;
}

void CHkbByteWriter::U8(uint8_t value)
{
    m_Bytes.push_back(value);
}

void CHkbByteWriter::U16(uint16_t value)
{
    m_Bytes.push_back(uint8_t(value));
    m_Bytes.push_back(uint8_t(value >> 8));
}

void CHkbByteWriter::U32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        m_Bytes.push_back(uint8_t(value >> shift));
    }
}

void CHkbByteWriter::F32(float value)
{
    uint32_t raw = 0;
    std::memcpy(&raw, &value, 4);
    U32(raw);
}

void CHkbByteWriter::Floats(const float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        F32(values[i]);
    }
}

void CHkbByteWriter::String(const std::string& value)
{
    U32(uint32_t(value.size()));
    m_Bytes.insert(m_Bytes.end(), value.begin(), value.end());
}

// Writes no length, unlike String; whoever reads this back with the reader's Bytes must know the
// count.
void CHkbByteWriter::Bytes(const std::vector<uint8_t>& value)
{
    m_Bytes.insert(m_Bytes.end(), value.begin(), value.end());
}

size_t CHkbByteWriter::BeginChunk(uint32_t tag)
{
    U32(tag);
    return BeginLength();
}

size_t CHkbByteWriter::BeginLength()
{
    // The mark is an index because appending may reallocate the buffer and would invalidate a
    // pointer. The zero holds the place until EndChunk overwrites it.
    const size_t mark = m_Bytes.size();
    U32(0);
    return mark;
}

void CHkbByteWriter::EndChunk(size_t mark)
{
    // The 4 leaves out the length field itself: with a mark of 4 and 20 bytes written, the body is
    // 12. The length runs to the current end of the buffer, so nested chunks must be ended
    // innermost first, and each before anything that follows it is written.
    const uint32_t length = uint32_t(m_Bytes.size() - mark - 4);
    for (int i = 0; i < 4; ++i) {
        m_Bytes[mark + size_t(i)] = uint8_t(length >> (8 * i));
    }
}
} // namespace platform::anim
