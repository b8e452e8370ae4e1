/*
 * Tests the task that puts indices into an index buffer: how it picks the index size, when it has
 * to run again and when borrowed bytes are released. The task copies the caller's indices, counts
 * up its own, or uses the caller's bytes in place when given a release function. PerformTask
 * returns true when the task is finished, even if the data could not fit, and false when it must
 * be retried.
 */
#include "engine/UpdateIndexBufferTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The buffer's bytes, read back through a lock.
std::vector<uint8_t> ReadBack(CIndexBufferWrapper& handle)
{
    // An empty result means that there was no buffer or that the lock failed, so callers check the
    // size before they index into it. Unmap is paired only with a Map that succeeded.
    SmartPtr<IGFXBuffer> buffer;
    buffer.Attach(handle.GetBuffer());
    std::vector<uint8_t> bytes;
    void* data = nullptr;
    if (buffer && SUCCEEDED(buffer->Map(GFXLOCK_READ, &data))) {
        bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + buffer->GetSize());
        buffer->Unmap();
    }
    return bytes;
}

template <class T>
std::vector<T> Entries(const void* bytes, uint32_t length)
{
    // Rounds down to whole entries; the copy avoids reading the bytes through a pointer of another
    // type.
    std::vector<T> entries(length / sizeof(T));
    std::memcpy(entries.data(), bytes, entries.size() * sizeof(T));
    return entries;
}
} // namespace

using UpdateIndexBufferTaskTest = NullDrawManagerTest;

TEST_F(UpdateIndexBufferTaskTest, TheLengthChoosesTheIndexSize)
{
    const uint16_t shorts[6] = {0, 1, 2, 2, 1, 3};
    const uint32_t longs[6] = {0, 1, 2, 2, 1, 70000};
    struct SCase { const char* name; const void* indices; uint32_t length; uint32_t count; uint32_t size;
                   std::vector<uint32_t> copied; };
    // The length is weighed against the count: 12 bytes are 6 * 2, so 16-bit. In the last case 10
    // bytes are more than 3 * 2 but short of 3 * 4: the first two entries and half of the third
    // are copied, and the rest is filled with zeros.
    const SCase cases[] = {
        {"12 bytes for 6: 16-bit", shorts, 12, 6, 2, {0, 1, 2, 2, 1, 3}},
        {"24 bytes for 6: 32-bit", longs, 24, 6, 4, {0, 1, 2, 2, 1, 70000}},
        {"short length: zeros", longs, 10, 3, 4, {0, 1, 2 & 0xFFFF}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CUpdateIndexBufferTask> task(
            new CUpdateIndexBufferTask(c.indices, c.length, nullptr, c.count, nullptr, 0, 0));
        EXPECT_EQ(task->GetIndexSize(), c.size);
        // The task's length comes from count and size, not from the length passed in: the short
        // case passes 10 and gets 12.
        ASSERT_EQ(task->GetLength(), c.count * c.size);
        std::vector<uint32_t> copied;
        if (c.size == 2) {
            for (uint16_t value : Entries<uint16_t>(task->GetBytes(), task->GetLength())) {
                copied.push_back(value);
            }
        } else {
            copied = Entries<uint32_t>(task->GetBytes(), task->GetLength());
        }
        EXPECT_EQ(copied, c.copied);
    }

    // The counting form: 0, 1, ..., n - 1 in the size asked for.
    SmartPtr<CUpdateIndexBufferTask> counting16(new CUpdateIndexBufferTask(nullptr, 4, false, 0));
    EXPECT_EQ(Entries<uint16_t>(counting16->GetBytes(), counting16->GetLength()),
              (std::vector<uint16_t>{0, 1, 2, 3}));
    SmartPtr<CUpdateIndexBufferTask> counting32(new CUpdateIndexBufferTask(nullptr, 3, true, 0));
    EXPECT_EQ(Entries<uint32_t>(counting32->GetBytes(), counting32->GetLength()),
              (std::vector<uint32_t>{0, 1, 2}));
}

TEST_F(UpdateIndexBufferTaskTest, RetriesUntilTheBufferCanBeHadThenCopiesAtTheOffset)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    // A handle without a size: its buffer cannot be made yet.
    SmartPtr<CIndexBufferWrapper> handle(new CIndexBufferWrapper());
    handle->SetName("Indices");
    const uint16_t indices[3] = {7, 8, 9};
    SmartPtr<CUpdateIndexBufferTask> task(new CUpdateIndexBufferTask(indices, 6, nullptr, 3, handle.Get(), 4, 0));
    // Running twice shows that a failed try leaves the task fit to be run again.
    EXPECT_FALSE(task->PerformTask());
    EXPECT_FALSE(task->PerformTask());

    handle->SetCreationParameters(16, false, 0, 0);
    EXPECT_TRUE(task->PerformTask());
    // The used count is the number of indices given, not the end of the written range, which would
    // be 4 / 2 + 3 = 5.
    EXPECT_EQ(handle->GetUsedCount(), 3u);
    const std::vector<uint8_t> bytes = ReadBack(*handle);
    ASSERT_EQ(bytes.size(), 16u);
    // The offset is in bytes: 4 skips two 16-bit entries.
    EXPECT_EQ(Entries<uint16_t>(bytes.data() + 4, 6), (std::vector<uint16_t>{7, 8, 9}));

    // Beyond the buffer's end: nothing copied, logged, and not retried.
    CTestLog log;
    // 12 + 6 = 18 exceeds the 16 bytes of the buffer. Waiting cannot make it fit, so the task
    // reports itself finished.
    SmartPtr<CUpdateIndexBufferTask> tooFar(new CUpdateIndexBufferTask(indices, 6, nullptr, 3, handle.Get(), 12, 0));
    EXPECT_TRUE(tooFar->PerformTask());
    EXPECT_EQ(log.Count("ERROR: UpdateIndexBufferTask: 6 bytes at offset 12 do not fit"), 1u);
    // The refusal is complete: the four bytes that would still fit are not written either.
    EXPECT_EQ(ReadBack(*handle), bytes);
}

TEST_F(UpdateIndexBufferTaskTest, CallersBytesGoBackToTheirReleaseFunction)
{
    // Static, so that the lambda below can set it without a capture.
    static const void* s_Released = nullptr;
    const uint16_t indices[2] = {1, 2};
    {
        SmartPtr<CUpdateIndexBufferTask> task(new CUpdateIndexBufferTask(
            indices, 4, [](const void* bytes) { s_Released = bytes; }, 2, nullptr, 0, 0));
        EXPECT_EQ(task->GetBytes(), indices);   // used, not copied
        EXPECT_TRUE(task->PerformTask());       // no buffer: nothing to do
        // The release comes with the task's destruction, not with its run, so the caller's bytes
        // must stay valid until then.
        EXPECT_EQ(s_Released, nullptr);
    }
    EXPECT_EQ(s_Released, indices);
}
