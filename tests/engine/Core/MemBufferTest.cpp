/*
 * Checks a byte buffer that either owns pool storage and can grow, or wraps a caller's block of
 * fixed size. Reads and writes share one position, which is why the tests rewind between writing
 * and reading. Write returns the offset where the bytes went, so failures are told apart through
 * GetError. Ownership is followed through the pool, which can say whether a pointer is still one
 * of its blocks.
 */
#include "engine/Core/MemBuffer.h"

#include "engine/Core/MemManager.h"

#include "TestLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(MemBuffer, GrowsInWholeStepsAndKeepsWrittenBytes)
{
    // Declared outside the inner scope so that the buffer gives its storage back before the pool
    // is checked, and before the pool itself goes.
    MemManager pool("BufferPool");
    {
        MemBuffer buffer(1024, 1024, &pool);
        EXPECT_EQ(buffer.GetCapacity(), 1024u);
        std::vector<uint8_t> bytes(3000);
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = uint8_t(i * 7);
        }
        EXPECT_EQ(buffer.Write(bytes.data(), 10), 0u);
        // Needs 3010 bytes: two steps of 1024 on top of the first 1024 make 3072.
        EXPECT_EQ(buffer.Write(bytes.data(), bytes.size()), 10u);
        EXPECT_EQ(buffer.GetCapacity(), 3072u);
        uint8_t* data = nullptr;
        size_t length = 0;
        buffer.GetData(&data, &length);
        EXPECT_EQ(length, 3010u);
        EXPECT_EQ(std::memcmp(data + 10, bytes.data(), bytes.size()), 0);
        EXPECT_EQ(pool.ValidPointer(data), 1);   // storage from the given pool
        // Writing nothing is a way to ask for the current position.
        EXPECT_EQ(buffer.Write(nullptr, 0), 3010u);
    }
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 1);

    struct SCase { const char* name; size_t initialSize; size_t growth; size_t write; size_t capacity; };
    // Capacity is the initial size plus whole steps: 16 + 9 * 10 = 106 is the first to hold 100,
    // and from empty 2 * 64 = 128.
    const SCase cases[] = {
        {"one write of 3000 grows once to 3072", 1024, 1024, 3000, 3072},
        {"fits the initial size", 1024, 1024, 1024, 1024},
        {"small steps", 16, 10, 100, 106},
        {"no initial size: growth steps from empty", 0, 64, 100, 128},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemBuffer buffer(c.initialSize, c.growth, nullptr);
        if (c.initialSize == 0) {
            EXPECT_EQ(buffer.GetCapacity(), 0u);
        }
        // A null source is accepted: the call makes room as for a real write.
        EXPECT_EQ(buffer.Write(nullptr, c.write), 0u);
        EXPECT_EQ(buffer.GetCapacity(), c.capacity);
        EXPECT_EQ(buffer.GetError(), 0);
    }
}

// Every growth copies what was written: a buffer that grew by its fixed step
// each time would copy the square of its size on the way to a large archive.
TEST(MemBuffer, GrowsGeometricallyPastItsSteps)
{
    MemBuffer buffer(1024, 1024, nullptr);
    const std::vector<uint8_t> record(100, 0x5A);
    size_t growths = 0;
    size_t capacity = buffer.GetCapacity();
    // The records add up to 4,000,000 bytes. Eleven doublings of 1024 give 2,097,152, which is too
    // small; the twelfth gives 4,194,304.
    for (int i = 0; i < 40000; ++i) {
        // An ASSERT, so that a broken offset ends the test instead of being reported up to 40,000
        // times.
        ASSERT_EQ(buffer.Write(record.data(), record.size()), size_t(i) * record.size());
        if (buffer.GetCapacity() != capacity) {
            // One record is far less than the capacity: each growth doubles it.
            EXPECT_EQ(buffer.GetCapacity(), 2 * capacity);
            capacity = buffer.GetCapacity();
            ++growths;
        }
    }
    // 4 MB from 1 KiB: twelve doublings, where 1 KiB steps would take 3,906.
    EXPECT_EQ(growths, 12u);
    uint8_t* data = nullptr;
    size_t length = 0;
    buffer.GetData(&data, &length);
    EXPECT_EQ(length, 4000000u);
    EXPECT_EQ(data[0], 0x5A);
    EXPECT_EQ(data[length - 1], 0x5A);
}

TEST(MemBuffer, ReadPastTheEndYieldsZerosAndError1202Once)
{
    CTestLog log;
    uint8_t block[2] = {0x11, 0x22};
    // The last argument 0 wraps the block without copying it; 1 would make a copy the buffer owns.
    MemBuffer buffer(block, sizeof(block), 0);
    // Filled with nines so that the zeros can only come from the failed read. The two bytes that
    // were available are not handed out either.
    uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_EQ(buffer.Read(out, 4), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(buffer.GetError(), MemBuffer::ERROR_OVERRUN);
    EXPECT_LE(buffer.GetPosition(), buffer.GetCapacity());

    std::memset(out, 9, sizeof(out));
    EXPECT_EQ(buffer.Read(out, 1), nullptr);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(buffer.Skip(1), nullptr);
    // Three calls failed, but the message is logged once.
    EXPECT_EQ(log.Count("Overran end of MemBuffer."), 1u);

    // Rewinding also clears the error, after which the block can be read again.
    buffer.Rewind();
    EXPECT_EQ(buffer.GetError(), 0);
    const uint8_t* read = buffer.Read(out, 2);
    ASSERT_EQ(read, block);   // a pointer into the wrapped block
    EXPECT_EQ(out[1], 0x22);
    EXPECT_EQ(buffer.GetReadCount(), 2u);
}

TEST(MemBuffer, ReadsAreBoundedByCapacityNotByWrittenBytes)
{
    MemBuffer buffer(1024, 1024, nullptr);
    const uint8_t two[2] = {1, 2};
    buffer.Write(two, 2);
    buffer.Rewind();
    uint8_t out[4] = {};
    // The read stays within the capacity of 1024, so it succeeds although 2 bytes were written.
    // The other two come back as 0xCC, and no error warns the caller, who has to know the written
    // length.
    EXPECT_NE(buffer.Read(out, 4), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{1, 2, 0xCC, 0xCC}));
    EXPECT_EQ(buffer.GetError(), 0);
}

TEST(MemBuffer, StringsRoundTripWithLittleEndianLengths)
{
    MemBuffer buffer(nullptr);
    buffer.WriteString("Sundermoor");
    buffer.WriteCString("");
    buffer.WriteCString(nullptr);   // nothing at all
    buffer.WriteCString("abc");
    buffer.WriteString(std::string());
    uint8_t* data = nullptr;
    size_t length = 0;
    buffer.GetData(&data, &length);
    // Each string is a 4-byte length followed by its characters, without a terminator. An empty
    // string still takes its 4 bytes, while the null one takes none; a reader must not expect an
    // entry for it.
    ASSERT_EQ(length, 4u + 10u + 4u + 4u + 3u + 4u);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 4), (std::vector<uint8_t>{10, 0, 0, 0}));

    buffer.Rewind();
    std::string text;
    buffer.ReadString(text);
    EXPECT_EQ(text, "Sundermoor");
    char destination[8] = "untouch";
    // Null here means an empty string, not a failure: the error checked at the end is still 0.
    EXPECT_EQ(buffer.ReadCString(destination, sizeof(destination)), nullptr);
    EXPECT_STREQ(destination, "untouch");   // length 0 leaves it alone
    const char* inStorage = buffer.ReadCString(destination, sizeof(destination));
    ASSERT_NE(inStorage, nullptr);
    // Compared by length because the stored characters have no terminator; the copy in destination
    // does.
    EXPECT_EQ(std::memcmp(inStorage, "abc", 3), 0);
    EXPECT_STREQ(destination, "abc");
    // Unlike ReadCString, ReadString clears its target when the stored length is 0.
    text = "old";
    buffer.ReadString(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(buffer.GetError(), 0);
}

TEST(MemBuffer, ReadCStringAlwaysTerminates)
{
    MemBuffer buffer(nullptr);
    buffer.WriteCString("abcdefgh");
    buffer.WriteCString("ab");
    buffer.Rewind();
    char small[4];
    std::memset(small, 'z', sizeof(small));
    // Room for three characters and the terminator. All eight stored characters must still be
    // consumed, or the next read would take "defg" for a length and fail.
    EXPECT_NE(buffer.ReadCString(small, sizeof(small)), nullptr);
    EXPECT_STREQ(small, "abc");
    // A destination of size 0 is never written.
    char none = 'z';
    EXPECT_NE(buffer.ReadCString(&none, 0), nullptr);
    EXPECT_EQ(none, 'z');
}

TEST(MemBuffer, CorruptLengthsFailWithoutReadingOutside)
{
    CTestLog log;
    // A stored length far beyond the data, as a damaged save would hold.
    const uint8_t bytes[6] = {0xFF, 0xFF, 0xFF, 0xFF, 'h', 'i'};
    {
        // The first four bytes are read as a length of 4,294,967,295 with two bytes behind it.
        MemBuffer buffer(bytes, sizeof(bytes), 1);
        std::string text = "old";
        buffer.ReadString(text);
        EXPECT_EQ(text, "");
        EXPECT_EQ(buffer.GetError(), MemBuffer::ERROR_OVERRUN);
    }
    {
        MemBuffer buffer(bytes, sizeof(bytes), 1);
        char destination[8] = "old";
        EXPECT_EQ(buffer.ReadCString(destination, sizeof(destination)), nullptr);
        // A failed read empties the destination, whereas a stored length of 0 leaves it alone.
        EXPECT_STREQ(destination, "");
        EXPECT_EQ(buffer.GetError(), MemBuffer::ERROR_OVERRUN);
    }
    // One message from each of the two buffers.
    EXPECT_EQ(log.Count("Overran end of MemBuffer."), 2u);
}

TEST(MemBuffer, PeekRestoresThePosition)
{
    MemBuffer buffer(16, 16, nullptr);
    const uint32_t value = 0x01020304;
    buffer.Write(&value, sizeof(value));
    buffer.Rewind();
    uint32_t peeked = 0;
    EXPECT_EQ(buffer.Peek(&peeked, sizeof(peeked)), 1);
    EXPECT_EQ(peeked, value);
    EXPECT_EQ(buffer.GetPosition(), 0u);
    EXPECT_EQ(buffer.GetReadCount(), 0u);
    // Twice the capacity of 16: the peek reports failure with 0, and the position stays where it
    // was.
    uint8_t tooMany[32];
    EXPECT_EQ(buffer.Peek(tooMany, sizeof(tooMany)), 0);
    EXPECT_EQ(buffer.GetPosition(), 0u);
}

TEST(MemBuffer, PositionAndUncheckedWritesStayInside)
{
    CTestLog log;
    MemBuffer buffer(1024, 1024, nullptr);
    buffer.SetPosition(2000);
    EXPECT_EQ(log.Count("Trying to set position 2000 in a 1024 sized buffer."), 1u);
    EXPECT_EQ(buffer.GetError(), MemBuffer::ERROR_OVERRUN);
    // The position is clamped to the capacity, not left where it was.
    EXPECT_EQ(buffer.GetPosition(), 1024u);
    // Clears the error first, so that the check below shows a valid position sets none.
    buffer.Rewind();
    buffer.SetPosition(1020);
    EXPECT_EQ(buffer.GetError(), 0);

    const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // 1020 + 8 is past 1024, so the whole write is refused, not just its tail. The return value is
    // 1020 here and in the write that fits; the position and the error tell the two apart.
    EXPECT_EQ(buffer.WriteUnchecked(eight, 8), 1020u);
    EXPECT_EQ(buffer.GetPosition(), 1020u);   // nothing written past the end
    EXPECT_EQ(buffer.GetError(), MemBuffer::ERROR_OVERRUN);
    EXPECT_EQ(buffer.WriteUnchecked(eight, 4), 1020u);
    EXPECT_EQ(buffer.GetPosition(), 1024u);
}

TEST(MemBuffer, GrowthFailuresLeaveTheStorage)
{
    CTestLog log;
    MemBuffer buffer(64, 64, nullptr);
    buffer.Write("abc", 3);
    uint8_t* before = nullptr;
    buffer.GetData(&before, nullptr);

    // A failed Write returns 0 although the position is 3. As 0 is also the offset of a first
    // write, the error has to be checked.
    EXPECT_EQ(buffer.Write(nullptr, SIZE_MAX), 0u);   // position + n would wrap
    EXPECT_EQ(buffer.GetError(), MemBuffer::ERROR_OUT_OF_MEMORY);
    // Added to the capacity this is exactly SIZE_MAX, so the sum does not wrap and the request
    // gets as far as the pool.
    EXPECT_EQ(buffer.Grow(SIZE_MAX - buffer.GetCapacity()), E_FAIL);   // the pool refuses
    EXPECT_EQ(buffer.GetError(), MemBuffer::ERROR_OUT_OF_MEMORY);
    EXPECT_EQ(buffer.GetPool()->GetError(), MemManager::ERROR_OUT_OF_MEMORY);
    // After both failures the storage, the length and the capacity are as before, so pointers into
    // the buffer remain usable.
    uint8_t* after = nullptr;
    size_t length = 0;
    buffer.GetData(&after, &length);
    EXPECT_EQ(after, before);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(buffer.GetCapacity(), 64u);

    // A wrapped block has no pool to grow from.
    uint8_t block[4] = {};
    MemBuffer wrapped(block, sizeof(block), 0);
    // The error is the overrun one, not the out-of-memory one that a buffer with a pool gives.
    EXPECT_EQ(wrapped.Write("abcdef", 6), 0u);
    EXPECT_EQ(wrapped.GetError(), MemBuffer::ERROR_OVERRUN);
    EXPECT_EQ(wrapped.GetPosition(), 0u);
    EXPECT_EQ(wrapped.Write("ab", 2), 0u);   // fits: written into the block itself
    EXPECT_EQ(block[1], 'b');
}

TEST(MemBuffer, DetachHandsTheBytesOverAndAttachTakesThem)
{
    MemManager pool("BufferPool");
    uint8_t* data = nullptr;
    {
        MemBuffer buffer(32, 32, &pool);
        buffer.Write("xyz", 3);
        size_t length = 0;
        buffer.GetData(&data, &length);
        // From here on the caller holds the block and has to free it or attach it elsewhere.
        buffer.Detach();
        EXPECT_EQ(buffer.GetCapacity(), 0u);
    }
    ASSERT_EQ(pool.ValidPointer(data), 1);   // the buffer did not free them
    EXPECT_EQ(std::memcmp(data, "xyz", 3), 0);
    {
        MemBuffer buffer(&pool);
        // The last argument 1 hands the block over to this buffer. It uses the pool the block came
        // from, as that is where the block is freed. The position starts at 0, so the old bytes
        // can be read without a rewind.
        buffer.Attach(data, 32, 1);
        EXPECT_EQ(buffer.GetPosition(), 0u);
        uint8_t out[3];
        buffer.Read(out, 3);
        EXPECT_EQ(std::memcmp(out, "xyz", 3), 0);
    }
    EXPECT_EQ(pool.ValidPointer(data), 0);   // owned, so freed with the buffer
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 1);
}

TEST(MemBuffer, CopyingConstructorOwnsItsBytes)
{
    char source[5] = "data";
    MemBuffer buffer(source, 4, 1);
    // Changing the source afterwards must not show in the buffer.
    source[0] = 'X';
    char out[5] = {};
    buffer.Read(out, 4);
    EXPECT_STREQ(out, "data");
    EXPECT_EQ(buffer.GetCapacity(), 4u);
    // It can grow, unlike a wrapped block.
    buffer.SetPosition(4);
    // The four bytes are full, so one more adds a step of 1024: 4 + 1024 = 1028.
    EXPECT_EQ(buffer.Write("!", 1), 4u);
    EXPECT_EQ(buffer.GetCapacity(), 1028u);
}
