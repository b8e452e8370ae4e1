#pragma once
// Heap bytes in use and their peak, counted by the program's operator new so
// that a benchmark can report how much memory one operation needed. It
// replaces the global operator new: include it in one source of a program.
// g_HeapAllocations counts the allocations, to show that a step needs none.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<size_t> g_HeapBytes{0};
std::atomic<size_t> g_HeapPeak{0};
std::atomic<uint64_t> g_HeapAllocations{0};
constexpr size_t HEADER = alignof(std::max_align_t);

void* CountedAllocate(size_t size)
{
    ++g_HeapAllocations;
    void* block = std::malloc(size + HEADER);
    // A benchmark out of memory has nothing left to measure.
    if (block == nullptr) {
        std::abort();
    }
    *static_cast<size_t*>(block) = size;
    const size_t now = g_HeapBytes.fetch_add(size) + size;
    size_t peak = g_HeapPeak.load();
    while (now > peak && !g_HeapPeak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(block) + HEADER;
}

void CountedFree(void* pointer) noexcept
{
    if (pointer == nullptr) {
        return;
    }
    void* block = static_cast<char*>(pointer) - HEADER;
    g_HeapBytes.fetch_sub(*static_cast<size_t*>(block));
    std::free(block);
}
} // namespace

void* operator new(size_t size)
{
    return CountedAllocate(size);
}
void* operator new[](size_t size)
{
    return CountedAllocate(size);
}
void operator delete(void* pointer) noexcept
{
    CountedFree(pointer);
}
void operator delete[](void* pointer) noexcept
{
    CountedFree(pointer);
}
void operator delete(void* pointer, size_t) noexcept
{
    CountedFree(pointer);
}
void operator delete[](void* pointer, size_t) noexcept
{
    CountedFree(pointer);
}
