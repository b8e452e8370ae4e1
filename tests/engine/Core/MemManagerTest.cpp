/*
 * Runs blocks through the whole life of a memory pool: allocation, lookup, damage, resizing,
 * duplication, freeing and the destruction of the pool itself. The expected layout is the data
 * with 8 guard bytes on each side, which Allocate fills with 0xCC along with the data, and a
 * changed guard byte is how an overrun shows. Results are checked from two sides: the pool's
 * return values and lookups, and the messages found in a CTestLog. Each test creates the log
 * before the pool, so a local pool is destroyed first and its destructor still runs while the log
 * exists.
 */
#include "engine/Core/MemManager.h"

#include "TestLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Stops at the first byte that differs. A count of 0 compares nothing and gives true.
bool AllBytesAre(const uint8_t* bytes, size_t count, uint8_t value)
{
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != value) {
            return false;
        }
    }
    return true;
}
} // namespace

TEST(MemManager, BlocksAreFilledRecordedAndFreed)
{
    CTestLog log;
    MemManager pool("TestPool");
    uint8_t* block = nullptr;
    ASSERT_EQ(pool.Allocate(&block, 10, "Here.cpp", 12), S_OK);
    ASSERT_NE(block, nullptr);
    // The span starts at the front guard and covers 8 + 10 + 8 = 26 bytes.
    EXPECT_TRUE(AllBytesAre(block - 8, 26, 0xCC));   // guards and data alike
    EXPECT_EQ(pool.ValidPointer(block), 1);
    // ValidPointer accepts just the start of a block, while GetBlockInfo below finds the block
    // from an address inside it, here its last byte.
    EXPECT_EQ(pool.ValidPointer(block + 1), 0);
    const SMemBlockInfo* info = pool.GetBlockInfo(block + 9);   // inside: found
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->data, block);
    EXPECT_EQ(info->size, 10u);
    EXPECT_EQ(info->line, 12u);
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 1);

    pool.Free(&block);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(pool.GetError(), 0);
    EXPECT_EQ(log.Read(), "");
}

TEST(MemManager, OverflowIsLoggedAndTheBlockKept)
{
    CTestLog log;
    MemManager pool("TestPool");
    uint8_t* block = nullptr;
    ASSERT_EQ(pool.Allocate(&block, 10, "Here.cpp", 1), S_OK);
    // This lands in the rear guard, so the write stays within memory the pool owns. The value must
    // differ from 0xCC, or the damage could not be seen.
    block[10] = 0;   // one past the end
    uint8_t* stillThere = block;
    pool.Free(&block);
    // A refused Free leaves the caller's pointer as it was, while a successful one sets it to
    // null.
    EXPECT_EQ(block, stillThere);
    EXPECT_EQ(pool.ValidPointer(block), 1);
    EXPECT_EQ(log.Count("Memory overflow detected in memory system TestPool"), 1u);

    EXPECT_EQ(pool.CheckMemoryIntegrity(), 0);
    const std::string text = log.Read();
    // The 8 guard bytes are printed in hex without padding, so the overwritten first byte appears
    // as "0" and not "00".
    EXPECT_NE(text.find("Memory overflow: 0 cc cc cc cc cc cc cc \n"), std::string::npos) << text;
    EXPECT_NE(text.find("Memory integrity lost on memory system TestPool"), std::string::npos);
    // The guard line comes once more after the integrity line.
    EXPECT_EQ(log.Count("0 cc cc cc cc cc cc cc "), 2u);

    // Free checks the guard again on each call, so restoring the byte is enough to let the block
    // go. Without this the pool would still hold the block at its destruction.
    block[10] = 0xCC;   // repaired: now it goes
    pool.Free(&block);
    EXPECT_EQ(block, nullptr);
}

TEST(MemManager, UnderflowIsLoggedAndTheBlockKept)
{
    CTestLog log;
    MemManager pool("TestPool");
    uint8_t* block = nullptr;
    ASSERT_EQ(pool.Allocate(&block, 4, nullptr, 0), S_OK);
    // The front guard starts at block - 8, so offset -3 is its byte number 5 counted from 0. That
    // is why five "cc" come before "5a" in the line expected below.
    block[-3] = 0x5A;
    pool.Free(&block);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(log.Count("Memory underflow detected in memory system TestPool"), 1u);
    // The two guards are judged separately: damage in front must not be reported as an overflow as
    // well.
    EXPECT_EQ(log.Count("Memory overflow detected"), 0u);
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 0);
    EXPECT_EQ(log.Count("Memory underflow: cc cc cc cc cc 5a cc cc \n"), 1u);

    block[-3] = 0xCC;
    pool.Free(&block);
    EXPECT_EQ(block, nullptr);
}

TEST(MemManager, UnknownPointersAreLoggedAndLeftAlone)
{
    CTestLog log;
    MemManager pool("TestPool");
    int onStack = 0;
    int* foreign = &onStack;
    pool.Free(&foreign);
    EXPECT_EQ(foreign, &onStack);
    void* none = nullptr;
    pool.Free(&none);
    // Two messages, one for the stack address and one for the null pointer: freeing null is logged
    // here, unlike with the C library's free.
    EXPECT_EQ(log.Count("MemMan: Unable to find pointer in GetBlockInfo.  Memory system: TestPool"), 2u);
    EXPECT_EQ(pool.GetBlockInfo(&onStack), nullptr);
}

TEST(MemManager, ZeroSizedBlockCanNeverBeFreed)
{
    CTestLog log;
    // Kept alive for the whole run: its zero-sized block can never be given back.
    static MemManager* pool = new MemManager("ZeroPool");
    void* block = nullptr;
    ASSERT_EQ(pool->Allocate(&block, 0, nullptr, 0), S_OK);
    EXPECT_EQ(log.Count("Trying to allocate memory of size 0"), 1u);
    EXPECT_EQ(pool->ValidPointer(block), 1);
    // ValidPointer knows the start address, yet Free relies on the GetBlockInfo lookup, as the
    // message below shows, and that lookup finds nothing for a block of size 0. The pointer
    // therefore stays set and the block stays in the pool.
    pool->Free(&block);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(log.Count("MemMan: Unable to find pointer in GetBlockInfo.  Memory system: ZeroPool"), 1u);
}

TEST(MemManager, AllocationFailureRecords1201)
{
    CTestLog log;
    MemManager pool("TestPool");
    void* block = reinterpret_cast<void*>(0x1);
    // Guard bytes make this size overflow: SIZE_MAX + 16 wraps round to 15, which an allocator
    // would gladly serve. The request has to fail all the same.
    EXPECT_EQ(pool.Allocate(&block, SIZE_MAX, "Big.cpp", 3), E_FAIL);
    EXPECT_EQ(pool.GetError(), MemManager::ERROR_OUT_OF_MEMORY);
    EXPECT_EQ(log.Count("Error allocating memory:"), 1u);
    EXPECT_EQ(log.Count("Out of Memory."), 1u);
    // A null destination is refused too. This call comes after the message counts, so nothing it
    // may log can disturb them.
    EXPECT_EQ(pool.Allocate(static_cast<void**>(nullptr), 8, nullptr, 0), E_FAIL);

    uint8_t* kept = nullptr;
    ASSERT_EQ(pool.Allocate(&kept, 4, nullptr, 0), S_OK);
    uint8_t* before = kept;
    // Same oversized request, this time with a live block at stake: a failed Resize must neither
    // free the block nor change the caller's pointer.
    EXPECT_EQ(pool.Resize(&kept, SIZE_MAX), E_FAIL);
    EXPECT_EQ(kept, before);   // the old block stays
    EXPECT_EQ(pool.ValidPointer(kept), 1);
    pool.Free(&kept);
}

TEST(MemManager, ResizeKeepsBytesAndZeroesTheRest)
{
    CTestLog log;
    MemManager pool("TestPool");
    uint8_t* block = nullptr;
    // Bytes gained through Resize are zero, whereas Allocate fills new data with 0xCC.
    ASSERT_EQ(pool.Resize(&block, 6), S_OK);   // from null: zeroed
    EXPECT_TRUE(AllBytesAre(block, 6, 0));
    std::memcpy(block, "abcdef", 6);
    ASSERT_EQ(pool.Resize(&block, 10), S_OK);
    // Six bytes are kept and 10 - 6 = 4 new ones are zero. The length is passed explicitly because
    // the expected text contains zero bytes.
    EXPECT_EQ(std::memcmp(block, "abcdef\0\0\0\0", 10), 0);
    ASSERT_EQ(pool.Resize(&block, 3), S_OK);
    EXPECT_EQ(std::memcmp(block, "abc", 3), 0);
    EXPECT_EQ(pool.GetBlockInfo(block)->size, 3u);

    int onStack = 0;
    int* foreign = &onStack;
    EXPECT_EQ(pool.Resize(&foreign, 8), E_FAIL);
    // The block grows from 3 to 8 bytes and may move, so a pointer into it has to be taken after
    // this call, as the next line does.
    EXPECT_EQ(pool.Resize(reinterpret_cast<void**>(&block), 8), S_OK);
    uint8_t* inside = block + 1;
    // An address inside a block is refused here, although GetBlockInfo would find the block from
    // it. Only the start address can be resized.
    EXPECT_EQ(pool.Resize(&inside, 8), E_FAIL);
    pool.Free(&block);
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 1);
}

TEST(MemManager, DuplicateCopiesToTheEndOfTheBlock)
{
    CTestLog log;
    MemManager pool("TestPool");
    uint8_t* source = nullptr;
    ASSERT_EQ(pool.Allocate(&source, 5, nullptr, 0), S_OK);
    std::memcpy(source, "hello", 5);
    void* copy = nullptr;
    ASSERT_EQ(pool.Duplicate(source, &copy), S_OK);
    EXPECT_EQ(pool.GetBlockInfo(copy)->size, 5u);
    EXPECT_EQ(std::memcmp(copy, "hello", 5), 0);
    void* tail = nullptr;
    // Duplicate copies from the given address to the end of the block: starting at offset 3 of 5
    // bytes leaves 2, the "lo" of "hello".
    ASSERT_EQ(pool.Duplicate(source + 3, &tail), S_OK);
    EXPECT_EQ(pool.GetBlockInfo(tail)->size, 2u);
    EXPECT_EQ(std::memcmp(tail, "lo", 2), 0);
    pool.Free(&tail);
    pool.Free(&copy);
    pool.Free(&source);
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 1);
}

TEST(MemManager, DestructionListsBlocksNeverFreed)
{
    CTestLog log;
    uint8_t* leaked = nullptr;
    uint8_t* unlisted = nullptr;
    {
        // The inner scope makes the pool's destructor run before the log is read. The two pointers
        // are declared outside it, because the blocks have to be freed by hand afterwards.
        MemManager pool("LeakPool");
        ASSERT_EQ(pool.Allocate(&leaked, 16, "Leaky.cpp", 42), S_OK);
        uint8_t* anonymous = nullptr;
        ASSERT_EQ(pool.Allocate(&anonymous, 4, nullptr, 0), S_OK);
        pool.Free(&anonymous);
        ASSERT_EQ(pool.Allocate(&unlisted, 8, nullptr, 0), S_OK);   // no line: not listed, but counted
        // Offset 8 is the first rear guard byte of this 8-byte block, which brings up the
        // integrity message when the pool is destroyed.
        unlisted[8] = 1;
    }
    const std::string text = log.Read();
    EXPECT_NE(text.find("Memory integrity lost on memory system LeakPool"), std::string::npos) << text;
    EXPECT_NE(text.find("Unallocated Mem: 16 bytes of memory from line 42 of Leaky.cpp"), std::string::npos);
    EXPECT_EQ(log.Count("Unallocated Mem:"), 1u);
    EXPECT_NE(text.find("Not all memory has been freed from memory system LeakPool."), std::string::npos);
    // 16 + 8 = 24: the unlisted block counts, the 4-byte block freed earlier does not, and guard
    // bytes are left out of the sum.
    EXPECT_NE(text.find("   24 bytes of memory still allocated."), std::string::npos);
    // The leaked data is still readable: a late owner may still use it.
    EXPECT_EQ(leaked[0], 0xCC);
    // Give both blocks back to the C allocator: 8 guard bytes sit before each.
    std::free(leaked - 8);
    // The pointers refer to the data, while the C allocator needs the address it handed out, which
    // lies 8 bytes lower.
    std::free(unlisted - 8);
}
