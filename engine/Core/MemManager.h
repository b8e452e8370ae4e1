#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

// The record a pool keeps of each block it handed out.
struct SMemBlockInfo
{
    SMemBlockInfo* next;    // the next older block of the pool
    uint8_t* data;          // what the caller got
    size_t size;            // in bytes, as asked
    uint32_t line;          // source line of the request, 0 when none
    const char* file;       // the requester's constant source name, may be null
};

// A named debugging allocator. Every block sits between 8 guard bytes on
// each side, and every byte of a new block, guards and data alike, is 0xCC.
// Free checks the guards and keeps a block whose guards were overwritten
// (logging the damage) rather than hand corrupt memory back to the C
// allocator. On destruction the pool reports damaged guards and lists the
// blocks never freed; those stay allocated, since a caller may still own
// bytes it took over from a byte buffer.
//
// Threads: pools are shared program-wide ("EventMemMan", "Parse", ...), so
// every member takes m_Lock. No call made under it leaves this class except
// to the log.
class MemManager
{
public:
    static constexpr uint16_t ERROR_OUT_OF_MEMORY = 1201;
    static constexpr size_t GUARD_BYTES = 8;
    static constexpr uint8_t FILL_BYTE = 0xCC;

    MemManager();
    // At most 29 characters of the name are kept; null gives "Unknown".
    explicit MemManager(const char* name);
    ~MemManager();

    MemManager(const MemManager&) = delete;
    MemManager& operator=(const MemManager&) = delete;

    // S_OK with *out set; E_FAIL for a null out or when memory ran out
    // (error 1201, logged). A block of size 0 is handed out but can never be
    // found again by Free.
    HRESULT Allocate(void** out, size_t size, const char* file, uint32_t line);
    // Frees the block containing *pointer and nulls *pointer. A pointer the
    // pool does not know, or a block with damaged guards, is logged and kept.
    void Free(void** pointer);
    // *pointer null: a new zeroed block. Otherwise *pointer must start one of
    // the pool's blocks: the bytes are moved to a new block of newSize (the
    // part beyond the old size zeroed) and *pointer replaced. E_FAIL leaves
    // the old block in place.
    HRESULT Resize(void** pointer, size_t newSize);
    // A copy of the bytes from source to the end of its block (no bytes for
    // a pointer the pool does not know). E_FAIL with *out null when memory
    // ran out.
    HRESULT Duplicate(const void* source, void** out);

    template <typename T>
    HRESULT Allocate(T** out, size_t size, const char* file, uint32_t line)
    {
        void* raw = nullptr;
        const HRESULT hr = Allocate(&raw, size, file, line);
        if (out) {
            *out = static_cast<T*>(raw);
        }
        return out ? hr : E_FAIL;
    }
    template <typename T>
    void Free(T** pointer)
    {
        void* raw = pointer ? const_cast<void*>(static_cast<const void*>(*pointer)) : nullptr;
        Free(pointer ? &raw : nullptr);
        if (pointer) {
            *pointer = static_cast<T*>(raw);
        }
    }
    template <typename T>
    HRESULT Resize(T** pointer, size_t newSize)
    {
        if (!pointer) {
            return E_FAIL;
        }
        void* raw = *pointer;
        const HRESULT hr = Resize(&raw, newSize);
        *pointer = static_cast<T*>(raw);
        return hr;
    }

    // 1 when the pointer starts one of the pool's blocks.
    int ValidPointer(const void* pointer) const;
    // 1 when every block's guards are intact; else 0 after logging the first
    // damaged side.
    int CheckMemoryIntegrity() const;
    // The record of the block whose data contains the pointer, or null after
    // logging. The record stays valid until that block is freed.
    const SMemBlockInfo* GetBlockInfo(const void* pointer) const;

    const char* GetName() const { return m_Name; }
    // 0, or 1201 once an allocation failed.
    uint16_t GetError() const;

private:
    HRESULT AllocateLocked(void** out, size_t size, const char* file, uint32_t line);
    void FreeLocked(void** pointer);
    SMemBlockInfo* FindBlockLocked(const void* pointer) const;
    int CheckMemoryIntegrityLocked() const;
    void ReportOutOfMemory();

    mutable std::mutex m_Lock;
    char m_Name[30];
    uint16_t m_Error = 0;                // guarded by m_Lock
    SMemBlockInfo* m_Blocks = nullptr;   // newest first; guarded by m_Lock
};
