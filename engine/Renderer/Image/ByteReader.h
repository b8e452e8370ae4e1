#pragma once

#include <cstddef>
#include <cstdint>

// Little-endian reads from a byte range that never pass its end: a read
// beyond it gives 0 and marks the reader failed, so a parser checks once
// after a group of reads.
class CByteReader
{
public:
    CByteReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    uint8_t U8()
    {
        if (!Need(1)) {
            return 0;
        }
        return m_Data[m_Pos++];
    }
    uint16_t U16()
    {
        const uint16_t low = U8();
        return uint16_t(low | (uint16_t(U8()) << 8));
    }
    uint32_t U32()
    {
        const uint32_t low = U16();
        return low | (uint32_t(U16()) << 16);
    }
    int32_t I32() { return int32_t(U32()); }
    void Skip(size_t count)
    {
        if (Need(count)) {
            m_Pos += count;
        }
    }
    // A pointer to the next count bytes, which are then passed; null (and
    // failed) when fewer remain.
    const uint8_t* Take(size_t count)
    {
        if (!Need(count)) {
            return nullptr;
        }
        const uint8_t* at = m_Data + m_Pos;
        m_Pos += count;
        return at;
    }
    bool Seek(size_t position)
    {
        if (position > m_Size) {
            m_Failed = true;
            return false;
        }
        m_Pos = position;
        return true;
    }

    size_t GetPosition() const { return m_Pos; }
    size_t GetRemaining() const { return m_Size - m_Pos; }
    bool HasFailed() const { return m_Failed; }

private:
    bool Need(size_t count)
    {
        if (m_Failed || count > m_Size - m_Pos) {
            m_Failed = true;
            return false;
        }
        return true;
    }

    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Pos = 0;
    bool m_Failed = false;
};
