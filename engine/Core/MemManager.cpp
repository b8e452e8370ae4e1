/*
 * Hands out heap blocks with a run of fill bytes on each side and keeps a record of each live one
 * in a singly linked list, newest first. Writes outside a block are noticed when it is freed or
 * the list is checked, by comparing those guard bytes. Entry points such as Allocate, Free and
 * Resize take m_Lock and then call the methods ending in Locked, which expect it to be held. The
 * mutex is not recursive, so a Locked method must never call an entry point. Lookups walk the
 * list, so a free takes longer the more blocks are live.
 */
#include "engine/Core/MemManager.h"

#include "engine/Core/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The source name recorded for the pool's own allocations.
constexpr const char* MEMMAN_SOURCE = "memman";
// Sizes from here up are announced in the log before and after allocating.
constexpr size_t LARGE_ALLOCATION = 0x500000;

// The guard bytes of one side as "%x " each, e.g. "0 cc cc cc cc cc cc cc ".
std::string GuardText(const uint8_t* guard)
{
    std::string text;
    char byteText[8];
    for (size_t i = 0; i < MemManager::GUARD_BYTES; ++i) {
        std::snprintf(byteText, sizeof(byteText), "%x ", unsigned(guard[i]));
        text += byteText;
    }
    return text;
}

bool IsGuardIntact(const uint8_t* guard)
{
    for (size_t i = 0; i < MemManager::GUARD_BYTES; ++i) {
        if (guard[i] != MemManager::FILL_BYTE) {
            return false;
        }
    }
    return true;
}
} // namespace

MemManager::MemManager() : MemManager("Unknown")
{
}

MemManager::MemManager(const char* name)
{
    // Zeroing first and copying at most size - 1 characters leaves a long name cut but terminated,
    // since strncpy adds no zero when it runs out of room.
    std::memset(m_Name, 0, sizeof(m_Name));
    std::strncpy(m_Name, name ? name : "Unknown", sizeof(m_Name) - 1);
}

MemManager::~MemManager()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (!CheckMemoryIntegrityLocked()) {
        DebugError("Memory integrity lost on memory system %s", m_Name);
    }
    if (!m_Blocks) {
        return;
    }
    size_t totalBytes = 0;
    for (const SMemBlockInfo* block = m_Blocks; block; block = block->next) {
        // Records made without a source line, such as those from Duplicate, are not listed one by
        // one but still count in the total.
        if (block->size != 0 && block->line != 0) {
            DebugMessage("Unallocated Mem: %zu bytes of memory from line %u of %s", block->size, block->line,
                         block->file ? block->file : "");
        }
        totalBytes += block->size;
    }
    DebugMessage("Not all memory has been freed from memory system %s.", m_Name);
    DebugMessage("   %zu bytes of memory still allocated.", totalBytes);
    // The records go; the blocks themselves stay, since bytes detached from a
    // byte buffer may still be in use by whoever took them over.
    while (m_Blocks) {
        SMemBlockInfo* next = m_Blocks->next;
        std::free(m_Blocks);
        m_Blocks = next;
    }
}

HRESULT MemManager::Allocate(void** out, size_t size, const char* file, uint32_t line)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return AllocateLocked(out, size, file, line);
}

void MemManager::Free(void** pointer)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    FreeLocked(pointer);
}

HRESULT MemManager::Resize(void** pointer, size_t newSize)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (!pointer) {
        return E_FAIL;
    }
    if (!*pointer) {
        // A null pointer turns Resize into an allocation, zeroed below so that added bytes read as
        // 0 here as they do when a block grows.
        const HRESULT hr = AllocateLocked(pointer, newSize, MEMMAN_SOURCE, __LINE__);
        if (SUCCEEDED(hr)) {
            std::memset(*pointer, 0, newSize);
        }
        return hr;
    }
    const SMemBlockInfo* info = FindBlockLocked(*pointer);
    if (!info) {
        return E_FAIL;
    }
    // FindBlockLocked also accepts pointers into the middle of a block, but the copy below relies
    // on starting at the block's first byte.
    if (info->data != *pointer) {
        DebugMessage("ERROR: MemMan: Resize of a pointer inside a block.  Memory system: %s", m_Name);
        return E_FAIL;
    }
    void* fresh = nullptr;
    const HRESULT hr = AllocateLocked(&fresh, newSize, MEMMAN_SOURCE, __LINE__);
    if (FAILED(hr)) {
        return hr;
    }
    const size_t oldSize = info->size;
    // Growing 8 bytes to 12 copies 8 and zeroes 4; shrinking 12 to 8 copies 8 and drops the rest.
    std::memcpy(fresh, *pointer, std::min(oldSize, newSize));
    if (newSize > oldSize) {
        std::memset(static_cast<uint8_t*>(fresh) + oldSize, 0, newSize - oldSize);
    }
    // Freed through a copy, since FreeLocked clears the pointer it is given. If the old block's
    // guards are damaged it stays allocated and listed, and the resize still succeeds.
    void* old = *pointer;
    FreeLocked(&old);
    *pointer = fresh;
    return S_OK;
}

HRESULT MemManager::Duplicate(const void* source, void** out)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (!out) {
        return E_FAIL;
    }
    const SMemBlockInfo* info = FindBlockLocked(source);
    // From the source to the end of its block: a pointer inside a block must
    // not copy past the block's end.
    const size_t size = info ? size_t(info->data + info->size - static_cast<const uint8_t*>(source)) : 0;
    if (FAILED(AllocateLocked(out, size, nullptr, 0))) {
        *out = nullptr;
        return E_FAIL;
    }
    if (size != 0) {
        // A source 40 bytes into a 100-byte block gives a copy of 60 bytes.
        std::memcpy(*out, source, size);
    }
    return S_OK;
}

// Accepts just the start of a block, unlike GetBlockInfo, and walks the list itself because
// FindBlockLocked logs each miss.
int MemManager::ValidPointer(const void* pointer) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    for (const SMemBlockInfo* block = m_Blocks; block; block = block->next) {
        if (block->data == pointer) {
            return 1;
        }
    }
    return 0;
}

int MemManager::CheckMemoryIntegrity() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return CheckMemoryIntegrityLocked();
}

// The answer points at the live record, also for a pointer inside the block. The lock is released
// on return, so the record may be read only as long as nobody frees or resizes that block.
const SMemBlockInfo* MemManager::GetBlockInfo(const void* pointer) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return FindBlockLocked(pointer);
}

uint16_t MemManager::GetError() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Error;
}

HRESULT MemManager::AllocateLocked(void** out, size_t size, const char* file, uint32_t line)
{
    if (size >= LARGE_ALLOCATION) {
        EchoDebugMessage("Attempting to allocate memory of size: %zu bytes", size);
    }
    if (!out) {
        return E_FAIL;
    }
    if (size == 0) {
        DebugMessage("Trying to allocate memory of size 0");
    }
    // A size this close to the address space would wrap when the guards are added.
    uint8_t* block = nullptr;
    // With 8 guard bytes a side, a size of SIZE_MAX - 10 plus 16 would wrap to 5, and malloc could
    // succeed with a tiny block.
    if (size <= SIZE_MAX - 2 * GUARD_BYTES) {
        block = static_cast<uint8_t*>(std::malloc(size + 2 * GUARD_BYTES));
    }
    if (!block) {
        DebugMessage("Error allocating memory: %zu bytes.", size);
        ReportOutOfMemory();
        return E_FAIL;
    }
    // One fill covers both guards and the contents, so bytes never written can be recognised and
    // the guards are ready for IsGuardIntact.
    std::memset(block, FILL_BYTE, size + 2 * GUARD_BYTES);
    SMemBlockInfo* info = static_cast<SMemBlockInfo*>(std::malloc(sizeof(SMemBlockInfo)));
    if (!info) {
        std::free(block);
        ReportOutOfMemory();
        DebugMessage("Error allocating memory: Size: %zu bytes", size);
        return E_FAIL;
    }
    info->next = m_Blocks;
    info->data = block + GUARD_BYTES;
    info->size = size;
    info->line = line;
    info->file = file;
    m_Blocks = info;
    *out = info->data;
    if (size >= LARGE_ALLOCATION) {
        EchoDebugMessage("Allocation successful");
    }
    return S_OK;
}

void MemManager::FreeLocked(void** pointer)
{
    SMemBlockInfo* info = FindBlockLocked(pointer ? *pointer : nullptr);
    if (!info) {
        return;
    }
    const uint8_t* before = info->data - GUARD_BYTES;
    const uint8_t* after = info->data + info->size;
    // Remembered instead of returning at once, so damage on both sides of a block is logged in the
    // same call.
    const bool underflow = !IsGuardIntact(before);
    if (underflow) {
        DebugMessage("Memory underflow detected in memory system %s", m_Name);
    }
    if (!IsGuardIntact(after)) {
        DebugMessage("Memory overflow detected in memory system %s", m_Name);
        return;
    }
    // A damaged block is neither freed nor unlinked: the caller's pointer keeps its value, and the
    // record stays in the list for later integrity checks.
    if (underflow) {
        return;
    }
    uint8_t* block = info->data - GUARD_BYTES;
    std::memset(block, FILL_BYTE, info->size + 2 * GUARD_BYTES);
    // link addresses the pointer that leads to each record, so removing the first one needs no
    // special case. This has to precede the wipe below, which destroys info->next.
    for (SMemBlockInfo** link = &m_Blocks; *link; link = &(*link)->next) {
        if (*link == info) {
            *link = info->next;
            break;
        }
    }
    std::memset(static_cast<void*>(info), FILL_BYTE, sizeof(SMemBlockInfo));
    std::free(info);
    std::free(block);
    *pointer = nullptr;
}

SMemBlockInfo* MemManager::FindBlockLocked(const void* pointer) const
{
    const uint8_t* bytes = static_cast<const uint8_t*>(pointer);
    if (bytes) {
        // Both ends count: a 16-byte block at address 100 matches 100 to 115.
        for (SMemBlockInfo* block = m_Blocks; block; block = block->next) {
            // A block of size 0 holds no byte, so no pointer lies inside it.
            if (block->size != 0 && bytes >= block->data && bytes <= block->data + block->size - 1) {
                return block;
            }
        }
    }
    DebugMessage("MemMan: Unable to find pointer in GetBlockInfo.  Memory system: %s", m_Name);
    return nullptr;
}

int MemManager::CheckMemoryIntegrityLocked() const
{
    // Stops at the first damaged block, the newest such block in list order, so older ones may go
    // unreported.
    for (const SMemBlockInfo* block = m_Blocks; block; block = block->next) {
        const uint8_t* before = block->data - GUARD_BYTES;
        const uint8_t* after = block->data + block->size;
        if (!IsGuardIntact(before)) {
            RawDebugString("Memory underflow: ");
            RawDebugMessage("%s", GuardText(before).c_str());
            DebugMessage("Memory integrity lost on memory system %s", m_Name);
            return 0;
        }
        if (!IsGuardIntact(after)) {
            const std::string guard = GuardText(after);
            RawDebugString("Memory overflow: ");
            RawDebugMessage("%s", guard.c_str());
            DebugMessage("Memory integrity lost on memory system %s", m_Name);
            RawDebugMessage("%s", guard.c_str());
            return 0;
        }
    }
    return 1;
}

void MemManager::ReportOutOfMemory()
{
    m_Error = ERROR_OUT_OF_MEMORY;
    // The out-of-memory box: logged, since it must never block a headless run.
    DebugError("Out of Memory.");
}
