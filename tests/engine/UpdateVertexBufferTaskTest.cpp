/*
 * Checks that a vertex buffer upload task can be built from borrowed bytes, create its deferred
 * target when it runs, and place the bytes at the requested offset. The result is read back by
 * mapping the buffer. Tasks with no target or too small a target must still report completion.
 */
#include "engine/UpdateVertexBufferTask.h"

#include "platform/gfx/GfxTypes.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <vector>

using UpdateVertexBufferTaskTest = NullDrawManagerTest;

TEST_F(UpdateVertexBufferTaskTest, LoadsTheBufferAndCopiesTheBytesAtTheOffset)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    // Deferred: the task's upload makes the buffer first.
    CVertexBufferWrapper* made = nullptr;
    ASSERT_TRUE(SUCCEEDED(drawManager.CreateVertexBuffer("Vertices", &made, 16, GFXACCESS_DYNAMIC, 0, true)));
    SmartPtr<CVertexBufferWrapper> handle;
    handle.Attach(made);
    ASSERT_FALSE(handle->IsLoaded());

    std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    SmartPtr<CUpdateVertexBufferTask> task(new CUpdateVertexBufferTask(
        bytes.data(), 8, nullptr, 2, handle.Get(), 8, platform::D3DLOCK_DISCARD));
    // The task has its own copy: the caller may reuse its bytes at once.
    bytes.assign(8, 0);
    EXPECT_TRUE(task->PerformTask());
    EXPECT_TRUE(handle->IsLoaded());
    // The count is the 2 given to the task, not the 8 bytes copied.
    EXPECT_EQ(handle->GetUsedCount(), 2u);

    SmartPtr<IGFXBuffer> buffer;
    // Attach takes over the reference GetBuffer returns, without adding another.
    buffer.Attach(handle->GetBuffer());
    void* data = nullptr;
    ASSERT_TRUE(SUCCEEDED(buffer->Map(GFXLOCK_READ, &data)));
    const auto* read = static_cast<const uint8_t*>(data);
    // Offset 8 plus 8 bytes fills the second half of the 16-byte buffer; zeros here would mean the
    // task had read the caller's reused vector.
    EXPECT_EQ(std::vector<uint8_t>(read + 8, read + 16), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    buffer->Unmap();

    // Whatever is missing, the task completes: the next upload replaces it.
    SmartPtr<CUpdateVertexBufferTask> noBuffer(new CUpdateVertexBufferTask(bytes.data(), 8, nullptr, 2, nullptr, 0, 0));
    EXPECT_TRUE(noBuffer->PerformTask());
    // Eight bytes from offset 12 would end at 20, past the buffer's 16.
    SmartPtr<CUpdateVertexBufferTask> tooLong(
        new CUpdateVertexBufferTask(bytes.data(), 8, nullptr, 2, handle.Get(), 12, 0));
    EXPECT_TRUE(tooLong->PerformTask());
}
