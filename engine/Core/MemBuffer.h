#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class MemManager;

// A growable byte buffer with one position for writing and reading, through
// which the save archive and the event serializer write and read their
// binary forms. Storage comes from a MemManager pool: the one given, else a
// private pool "MemBufferInternal"; a wrapped block has no pool and cannot
// grow. Length fields are 32-bit little-endian.
//
// Reads are bounded by the capacity, not by the bytes written: unwritten pool
// storage reads as 0xCC. Nothing is ever read or written outside the
// storage: a read past the end yields zero bytes, logs "Overran end of
// MemBuffer." once and sets error 1202, and the position stops at the end.
//
// Threads: one thread at a time; no lock.
class MemBuffer
{
public:
    static constexpr uint16_t ERROR_OUT_OF_MEMORY = 1201;
    static constexpr uint16_t ERROR_OVERRUN = 1202;

    // No storage yet; initial size and growth step 1024. The pool is borrowed
    // and must outlive the buffer.
    explicit MemBuffer(MemManager* pool = nullptr);
    // The same, then grows to initialSize at once.
    MemBuffer(size_t initialSize, size_t growthStep, MemManager* pool);
    // Over a block of length bytes. With copy nonzero the bytes are copied
    // into storage of a private pool. With copy 0 the block itself becomes
    // the storage, borrowed (the caller keeps it alive and writable if the
    // buffer is written to) and unable to grow.
    MemBuffer(const void* block, size_t length, int copy);
    ~MemBuffer();

    MemBuffer(const MemBuffer&) = delete;
    MemBuffer& operator=(const MemBuffer&) = delete;

    // Reserves and copies n bytes (with null bytes only the space is taken);
    // answers the offset they went to, the position for n 0, and 0 when the
    // buffer could not grow.
    size_t Write(const void* bytes, size_t n);
    // Copies at the position without growing; callers Reserve first. Bytes
    // that would not fit are not written: error 1202, position unchanged.
    // Answers the old position.
    size_t WriteUnchecked(const void* bytes, size_t n);
    // A 32-bit length without the terminator, then the bytes; a null text
    // writes nothing.
    void WriteCString(const char* text);
    void WriteString(const std::string& text);

    // Copies n bytes out and answers a pointer to them in the storage. On n 0
    // or an overrun the destination (when not null) gets n zero bytes and the
    // answer is null.
    const uint8_t* Read(void* destination, size_t n);
    // As Read without copying.
    const uint8_t* Skip(size_t n);
    // As Skip when n bytes lie both within the storage and before limit, kept
    // inline for readers of many small values; otherwise null with nothing
    // changed, and the caller takes the checked path. n is never 0.
    const uint8_t* TrySkip(size_t n, size_t limit)
    {
        const size_t end = limit < m_Capacity ? limit : m_Capacity;
        if (m_Position >= end || n > end - m_Position) {
            return nullptr;
        }
        const uint8_t* bytes = m_Data + m_Position;
        m_Position += n;
        m_ReadCount += n;
        return bytes;
    }
    // As Read, then the position and read count go back. 1 when the bytes
    // were there.
    int Peek(void* destination, size_t n);
    // Reads a length-prefixed text into a destination of size bytes, always
    // zero-terminated (at most size - 1 bytes, stopping at a zero byte).
    // Answers the text's bytes in the storage (not terminated there), or null
    // for length 0 (destination untouched) or an overrun (destination empty).
    const char* ReadCString(char* destination, size_t size);
    // A length-prefixed text, up to its first zero byte; empty on overrun.
    void ReadString(std::string& text);

    // Past the capacity: logged, error 1202, position at the capacity.
    void SetPosition(size_t offset);
    // The storage and the bytes written (the position).
    void GetData(uint8_t** data, size_t* length) const;
    // Position, read count and error back to 0.
    void Rewind();
    // Forgets the storage without freeing it: the bytes handed out by GetData
    // now belong to the caller, who frees them through the pool.
    void Detach();
    // Frees owned storage, then uses the block (owned only with takeOwnership,
    // and then freed through this buffer's pool).
    void Attach(void* block, size_t length, int takeOwnership);

    // Grows by initial size (from empty) and growth steps until n more bytes
    // fit at the position, and to at least twice the capacity when there was
    // storage already. S_OK or E_FAIL.
    HRESULT Reserve(size_t n);
    // Adds n bytes of storage, keeping the bytes before the position. E_FAIL
    // with error 1201 when the pool has no memory, with 1202 when there is no
    // pool to grow from; the storage is then unchanged.
    HRESULT Grow(size_t n);

    size_t GetPosition() const { return m_Position; }
    size_t GetCapacity() const { return m_Capacity; }
    size_t GetReadCount() const { return m_ReadCount; }
    uint16_t GetError() const { return m_Error; }
    MemManager* GetPool() const { return m_Pool; }

private:
    static constexpr uint32_t FLAG_NOT_OWNED = 1;

    // Moves the position past n bytes; null (and destination zeroed) on overrun.
    const uint8_t* Advance(void* destination, size_t n, bool copy);
    void FreeStorage();
    void WriteLengthPrefixed(const char* bytes, size_t length);

    MemManager* m_Pool = nullptr;               // borrowed, or m_OwnedPool
    std::unique_ptr<MemManager> m_OwnedPool;    // the private pool, when made
    uint8_t* m_Data = nullptr;
    size_t m_Capacity = 0;
    size_t m_Position = 0;
    size_t m_InitialSize = 1024;
    size_t m_GrowthStep = 1024;
    size_t m_ReadCount = 0;                     // bytes read and skipped since Rewind
    uint16_t m_Error = 0;
    uint32_t m_Flags = 0;
};
