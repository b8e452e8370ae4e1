/*
 * Moves bytes in and out of one block of storage through a single position that never passes the
 * capacity; the bounds checks subtract on the strength of that rule. Writes that may grow go
 * through Reserve, which works out the new capacity, and Grow, which fetches a larger block from
 * the pool and moves the bytes over. Read, Skip and Peek meet in Advance, which delivers all the
 * bytes asked for or none. The latest error stays in m_Error until Rewind, so a caller can make a
 * series of calls and look once at the end.
 */
#include "engine/Core/MemBuffer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/MemManager.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// Storage of byte buffers is recorded under the pool module's source name.
constexpr const char* MEMBUFFER_LOG_SOURCE = "memman";
constexpr size_t LENGTH_FIELD_BYTES = 4;

void EncodeUint32(uint32_t value, uint8_t* bytes)
{
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
    bytes[2] = uint8_t(value >> 16);
    bytes[3] = uint8_t(value >> 24);
}

uint32_t DecodeUint32(const uint8_t* bytes)
{
    // Each byte is widened before its shift; left as a promoted int, a top byte of 0x80 or more
    // would be shifted into the sign bit. The bytes 01 02 00 00 give 1 + 512 = 513.
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}

MemManager* MakeInternalPool()
{
    return new (std::nothrow) MemManager("MemBufferInternal");
}
} // namespace

MemBuffer::MemBuffer(MemManager* pool) : m_Pool(pool)
{
    if (!m_Pool) {
        m_OwnedPool.reset(MakeInternalPool());
        m_Pool = m_OwnedPool.get();
    }
}

MemBuffer::MemBuffer(size_t initialSize, size_t growthStep, MemManager* pool) : MemBuffer(pool)
{
    m_InitialSize = initialSize;
    m_GrowthStep = growthStep;
    if (initialSize > 0) {
        Grow(initialSize);
    }
}

MemBuffer::MemBuffer(const void* block, size_t length, int copy)
{
    m_InitialSize = length;
    if (copy) {
        m_OwnedPool.reset(MakeInternalPool());
        m_Pool = m_OwnedPool.get();
        if (length > 0 && block && SUCCEEDED(Grow(length))) {
            std::memcpy(m_Data, block, length);
        }
        return;
    }
    // Borrowed: the caller's block is written only if the caller writes.
    m_Data = static_cast<uint8_t*>(const_cast<void*>(block));
    m_Capacity = block ? length : 0;
    // m_Pool stays null on this path, and the flag makes FreeStorage leave the caller's block
    // alone.
    m_Flags |= FLAG_NOT_OWNED;
}

MemBuffer::~MemBuffer()
{
    // Runs before the members are destroyed, so a private pool is still there to take the storage
    // back.
    FreeStorage();
}

size_t MemBuffer::Write(const void* bytes, size_t n)
{
    if (n == 0) {
        return m_Position;
    }
    if (FAILED(Reserve(n))) {
        return 0;
    }
    const size_t offset = m_Position;
    if (bytes) {
        std::memcpy(m_Data + offset, bytes, n);
    }
    m_Position += n;
    return offset;
}

size_t MemBuffer::WriteUnchecked(const void* bytes, size_t n)
{
    const size_t offset = m_Position;
    if (n == 0) {
        return offset;
    }
    // Compared by subtraction because m_Position + n could wrap. At position 12 of 16, 4 bytes fit
    // and 5 are refused.
    if (n > m_Capacity - m_Position) {
        DebugMessage("ERROR: MemBuffer: writing %zu bytes at %zu would overrun a %zu sized buffer.", n,
                     m_Position, m_Capacity);
        m_Error = ERROR_OVERRUN;
        return offset;
    }
    if (bytes) {
        std::memcpy(m_Data + offset, bytes, n);
    }
    m_Position += n;
    return offset;
}

void MemBuffer::WriteCString(const char* text)
{
    if (!text) {
        return;
    }
    WriteLengthPrefixed(text, std::strlen(text));
}

void MemBuffer::WriteString(const std::string& text)
{
    WriteLengthPrefixed(text.data(), text.size());
}

const uint8_t* MemBuffer::Read(void* destination, size_t n)
{
    return Advance(destination, n, true);
}

const uint8_t* MemBuffer::Skip(size_t n)
{
    return Advance(nullptr, n, false);
}

int MemBuffer::Peek(void* destination, size_t n)
{
    const size_t position = m_Position;
    const size_t readCount = m_ReadCount;
    const uint8_t* bytes = Advance(destination, n, true);
    m_Position = position;
    m_ReadCount = readCount;
    return bytes ? 1 : 0;
}

const char* MemBuffer::ReadCString(char* destination, size_t size)
{
    uint8_t lengthBytes[LENGTH_FIELD_BYTES];
    Read(lengthBytes, sizeof(lengthBytes));
    const uint32_t length = DecodeUint32(lengthBytes);
    if (length == 0) {
        return nullptr;
    }
    const uint8_t* text = Skip(length);
    if (!text) {
        if (destination && size > 0) {
            destination[0] = 0;
        }
        return nullptr;
    }
    if (destination && size > 0) {
        std::memset(destination, 0, size);
        // One byte is kept for the terminator, so a long text is cut, never left open.
        const size_t limit = std::min<size_t>(length, size - 1);
        // With size 4 and a stored "abcdef" the limit is 3, so the destination becomes "abc" and a
        // zero; a zero byte within the limit ends it sooner.
        const size_t count = strnlen(reinterpret_cast<const char*>(text), limit);
        std::memcpy(destination, text, count);
    }
    return reinterpret_cast<const char*>(text);
}

void MemBuffer::ReadString(std::string& text)
{
    uint8_t lengthBytes[LENGTH_FIELD_BYTES];
    Read(lengthBytes, sizeof(lengthBytes));
    const uint32_t length = DecodeUint32(lengthBytes);
    // A length field cut off by the end of the storage was zeroed by Read, so it decodes to 0 and
    // clears the text like an empty one.
    const uint8_t* bytes = length == 0 ? nullptr : Skip(length);
    if (!bytes) {
        text.clear();
        return;
    }
    const char* chars = reinterpret_cast<const char*>(bytes);
    text.assign(chars, strnlen(chars, length));
}

void MemBuffer::SetPosition(size_t offset)
{
    if (offset > m_Capacity) {
        DebugMessage("Trying to set position %zu in a %zu sized buffer.", offset, m_Capacity);
        m_Error = ERROR_OVERRUN;
        m_Position = m_Capacity;
        return;
    }
    m_Position = offset;
}

void MemBuffer::GetData(uint8_t** data, size_t* length) const
{
    if (data) {
        *data = m_Data;
    }
    if (length) {
        *length = m_Position;
    }
}

void MemBuffer::Rewind()
{
    m_Position = 0;
    m_ReadCount = 0;
    m_Error = 0;
}

void MemBuffer::Detach()
{
    // Capacity and position drop to 0 with the pointer, so the next growing write reserves fresh
    // storage instead of touching the bytes given away.
    m_Data = nullptr;
    m_Capacity = 0;
    m_Position = 0;
    m_ReadCount = 0;
}

void MemBuffer::Attach(void* block, size_t length, int takeOwnership)
{
    // Has to come before the flags change: FreeStorage reads them to decide whether the old block
    // is this buffer's to free.
    FreeStorage();
    m_Data = static_cast<uint8_t*>(block);
    m_Capacity = block ? length : 0;
    m_Position = 0;
    m_ReadCount = 0;
    if (takeOwnership) {
        m_Flags &= ~FLAG_NOT_OWNED;
    } else {
        m_Flags |= FLAG_NOT_OWNED;
    }
}

HRESULT MemBuffer::Reserve(size_t n)
{
    // The position never passes the capacity, so this cannot wrap.
    if (n <= m_Capacity - m_Position) {
        return S_OK;
    }
    if (n > SIZE_MAX - m_Position) {
        DebugMessage("ERROR: MemBuffer: cannot reserve %zu bytes at position %zu.", n, m_Position);
        m_Error = ERROR_OUT_OF_MEMORY;
        return E_FAIL;
    }
    const size_t needed = m_Position + n;
    size_t capacity = m_Capacity;
    if (capacity == 0) {
        // Without an initial size the first step is a growth step; with
        // neither, the buffer could never grow.
        capacity = m_InitialSize != 0 ? m_InitialSize : m_GrowthStep;
    }
    if (capacity < needed) {
        // A step of 0 makes the initial size the limit for Reserve; returning here also keeps the
        // division below from dividing by 0.
        if (m_GrowthStep == 0) {
            DebugMessage("ERROR: MemBuffer: growth step 0, cannot reserve %zu bytes.", n);
            m_Error = ERROR_OUT_OF_MEMORY;
            return E_FAIL;
        }
        // Rounds up to whole steps. An empty buffer with initial size and step 1024, asked for
        // 3000 bytes, starts at 1024, adds (1976 + 1023) / 1024 = 2 steps and ends at 3072.
        const size_t steps = (needed - capacity + m_GrowthStep - 1) / m_GrowthStep;
        if (steps > (SIZE_MAX - capacity) / m_GrowthStep) {
            DebugMessage("ERROR: MemBuffer: cannot reserve %zu bytes at position %zu.", n, m_Position);
            m_Error = ERROR_OUT_OF_MEMORY;
            return E_FAIL;
        }
        capacity += steps * m_GrowthStep;
        // At least double a buffer that already holds storage: each growth
        // copies every byte written, so growing by a fixed step would make a
        // large archive cost the square of its size.
        if (m_Capacity != 0 && capacity - m_Capacity < m_Capacity && m_Capacity <= SIZE_MAX / 2) {
            // A full 4096-byte buffer asked for 10 more bytes gets 5120 from the steps, an
            // increase below 4096, so it becomes 8192 instead.
            capacity = 2 * m_Capacity;
        }
    }
    if (capacity == 0) {
        DebugMessage("ERROR: MemBuffer: no initial size or growth step, cannot reserve %zu bytes.", n);
        m_Error = ERROR_OUT_OF_MEMORY;
        return E_FAIL;
    }
    return Grow(capacity - m_Capacity);
}

HRESULT MemBuffer::Grow(size_t n)
{
    if (n == 0) {
        return S_OK;
    }
    if (!m_Pool) {
        DebugMessage("ERROR: MemBuffer: a wrapped block of %zu bytes cannot grow by %zu bytes.", m_Capacity, n);
        m_Error = ERROR_OVERRUN;
        return E_FAIL;
    }
    // The new block is obtained before the old one is touched, so a failed allocation leaves the
    // stored bytes and the capacity as they were.
    uint8_t* fresh = nullptr;
    if (n > SIZE_MAX - m_Capacity ||
        FAILED(m_Pool->Allocate(&fresh, m_Capacity + n, MEMBUFFER_LOG_SOURCE, uint32_t(__LINE__)))) {
        m_Error = ERROR_OUT_OF_MEMORY;
        return E_FAIL;
    }
    // Bytes from the position on are not carried over, even if they were written before the
    // position was moved back.
    if (m_Position > 0 && m_Data) {
        std::memcpy(fresh, m_Data, std::min(m_Position, m_Capacity));
    }
    // The old flag still decides here whether the old block is freed; only afterwards does the
    // storage count as owned. A borrowed block given to Attach is thus left to its owner when the
    // buffer outgrows it.
    FreeStorage();
    m_Data = fresh;
    m_Flags &= ~FLAG_NOT_OWNED;
    m_Capacity += n;
    return S_OK;
}

const uint8_t* MemBuffer::Advance(void* destination, size_t n, bool copy)
{
    if (n == 0 || m_Position >= m_Capacity) {
        if (n != 0) {
            m_Error = ERROR_OVERRUN;   // already at the end: quietly, it was logged when reached
        }
        if (destination && n != 0) {
            std::memset(destination, 0, n);
        }
        return nullptr;
    }
    m_ReadCount += n;
    // A request fits whole or fails whole: with 3 bytes left, asking for 4 delivers none of them
    // and moves to the end.
    if (n > m_Capacity - m_Position) {
        DebugMessage("Overran end of MemBuffer.");
        m_Error = ERROR_OVERRUN;
        // Stopping at the end keeps GetData's length within the storage.
        m_Position = m_Capacity;
        if (destination) {
            std::memset(destination, 0, n);
        }
        return nullptr;
    }
    const uint8_t* bytes = m_Data + m_Position;
    if (copy && destination) {
        std::memcpy(destination, bytes, n);
    }
    m_Position += n;
    return bytes;
}

void MemBuffer::FreeStorage()
{
    if (m_Data && !(m_Flags & FLAG_NOT_OWNED) && m_Pool) {
        m_Pool->Free(&m_Data);
    }
    // Capacity and position are left alone here, so a caller that goes on using the buffer must
    // set them to match its new block.
    m_Data = nullptr;
}

void MemBuffer::WriteLengthPrefixed(const char* bytes, size_t length)
{
    if (length > UINT32_MAX) {
        DebugMessage("ERROR: MemBuffer: a text of %zu bytes does not fit its 32-bit length field.", length);
        return;
    }
    // Reserved whole, so a failed growth never leaves a length without its bytes.
    if (FAILED(Reserve(LENGTH_FIELD_BYTES + length))) {
        return;
    }
    uint8_t lengthBytes[LENGTH_FIELD_BYTES];
    // The text "abc" becomes 03 00 00 00 61 62 63: 7 bytes, whatever the byte order of the host.
    EncodeUint32(uint32_t(length), lengthBytes);
    WriteUnchecked(lengthBytes, sizeof(lengthBytes));
    WriteUnchecked(bytes, length);
}
