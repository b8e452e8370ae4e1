/*
 * Tests the tasks that rewrite and create texture tile vertices. The update task has two targets:
 * image states, which move by their own pending offsets, and a vertex buffer, which moves by the
 * task's translation once it has vertices recorded. The creation task serves one state of a
 * painter and ends when the painter is gone or the state has no picture. In both, a false from
 * PerformTask means that the task has to be queued again.
 */
#include "engine/UpdateTextureTilesTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/CreateTextureTilesTask.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/TextureStateData.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <mutex>

namespace
{
// An image state with a one-quad strip at (0, 0)..(16, 16), coordinates 0..1.
SmartPtr<CTextureStateData> MakeState(CTextureWrapper* texture, int32_t dx, int32_t dy)
{
    SmartPtr<CTextureStateData> state(new CTextureStateData());
    state->SetName("State");
    state->SetTextureWrapper(texture);
    state->CalcPrimitives(GFXRect{0, 0, 16, 16}, nullptr, 0.0f, TILE_STRETCH, nullptr, nullptr);
    // Only recorded here; the vertices stay where they are until an update task takes the offset.
    state->SetPendingOffset(dx, dy);
    return state;
}

TextureTileVertex FirstVertex(CTextureStateData& state)
{
    // Returns a copy, so a vertex read before the task runs can be compared with one read after
    // it.
    SmartPtr<CTexturePainterBuffer> buffer;
    buffer.Attach(state.GetPainterBuffer());
    TextureTileVertex vertex;
    buffer->GetVertex(0, &vertex);
    return vertex;
}
} // namespace

class UpdateTextureTilesTaskTest : public NullDrawManagerTest
{
protected:
    UpdateTextureTilesTaskTest()
    {
        // An EXPECT, because a constructor cannot use the ASSERT forms, which return from the
        // function.
        EXPECT_TRUE(SUCCEEDED(Start()));
        texture = new CTextureWrapper();
        STextureDescription description;
        description.width = 16;
        description.height = 16;
        // Texture and image have the same size, so the quad's coordinates span the full 0 to 1
        // that the clip test counts on.
        texture->SetDescription(description);
        texture->SetImageSize(16, 16);
    }

    SmartPtr<CTextureWrapper> texture;
};

TEST_F(UpdateTextureTilesTaskTest, StatesMoveByTheirOwnOffsetsUnderThePaintersLock)
{
    SmartPtr<CTextureStateData> moved = MakeState(texture.Get(), 5, -3);
    SmartPtr<CTextureStateData> still = MakeState(texture.Get(), 0, 0);
    const TextureTileVertex before = FirstVertex(*moved);
    TextureStateTable states{{1, moved.Get()}, {2, still.Get()}};
    std::recursive_mutex lock;

    SmartPtr<CUpdateTextureTilesTask> task(new CUpdateTextureTilesTask(nullptr, &states, &lock));
    // Given only to show that states ignore it: the moved state shifts by (5, -3), not by 100, and
    // the other one stays in place.
    task->SetTranslation(100, 100);
    task->SetColor(0.5f, 0.5f, 0.5f, 0.25f);
    // The order is lowest u, highest u, lowest v, highest v.
    const float clip[4] = {0.25f, 0.75f, 0.0f, 0.5f};
    task->SetClipRect(clip);
    {
        // The painter holding its own lock (re-entrant) does not stop the task.
        std::lock_guard<std::recursive_mutex> painter(lock);
        // The task takes the same lock on this thread, which works only because the mutex is
        // recursive.
        EXPECT_TRUE(task->PerformTask());
    }
    const TextureTileVertex after = FirstVertex(*moved);
    EXPECT_EQ(after.x, before.x + 5.0f);
    EXPECT_EQ(after.y, before.y - 3.0f);
    EXPECT_EQ(after.a, 0.25f);
    EXPECT_EQ(after.u, 0.25f);   // 0 clamped up
    EXPECT_EQ(after.v, 0.5f);    // 1 clamped down
    // The task has used up the offset, so a second run would not move the state again.
    EXPECT_FALSE(moved->TakePendingOffset(nullptr, nullptr));
    EXPECT_EQ(FirstVertex(*still).x, before.x);
}

TEST_F(UpdateTextureTilesTaskTest, ALoadedBufferIsRewrittenAndOtherwiseTheTaskWaits)
{
    CVertexBufferWrapper* raw = nullptr;
    // Room for two vertices of 40 bytes each.
    ASSERT_EQ(drawManager.CreateVertexBuffer("Tiles", &raw, 2 * 40, 0, 0, false), S_OK);
    SmartPtr<CVertexBufferWrapper> buffer;
    buffer.Attach(raw);
    {
        SmartPtr<IGFXBuffer> object;
        object.Attach(buffer->GetBuffer());
        void* data = nullptr;
        ASSERT_EQ(object->Map(GFXLOCK_WRITE, &data), S_OK);
        auto* vertices = static_cast<TextureTileVertex*>(data);
        // Starting from zero makes the translation itself the expected position.
        vertices[0] = TextureTileVertex{};
        vertices[1] = TextureTileVertex{};
        object->Unmap();
    }

    // Nothing recorded in the buffer yet and no states: it waits for the buffer.
    SmartPtr<CUpdateTextureTilesTask> task(new CUpdateTextureTilesTask(buffer.Get(), nullptr, nullptr));
    task->SetTranslation(7, 9);
    // Writing through Map does not record a vertex count, so to the task the buffer still looks
    // unloaded.
    EXPECT_FALSE(task->PerformTask());
    buffer->SetUsedCount(2);
    EXPECT_TRUE(task->PerformTask());
    SmartPtr<IGFXBuffer> object;
    object.Attach(buffer->GetBuffer());
    void* data = nullptr;
    ASSERT_EQ(object->Map(GFXLOCK_READ, &data), S_OK);
    const auto* vertices = static_cast<const TextureTileVertex*>(data);
    // The second vertex is checked to show that the task goes on past the first, up to the
    // recorded count.
    EXPECT_EQ(vertices[1].x, 7.0f);
    EXPECT_EQ(vertices[1].y, 9.0f);
    object->Unmap();

    // Both cases finish at once: one has no change to make, the other has a change but nothing to
    // apply it to. Only a request with a buffer still to be loaded is worth waiting for.
    struct SCase { const char* name; CVertexBufferWrapper* buffer; bool request; bool done; };
    const SCase cases[] = {
        {"nothing asked",                 buffer.Get(), false, true},
        {"neither buffer nor states",     nullptr,      true,  true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CUpdateTextureTilesTask> other(new CUpdateTextureTilesTask(c.buffer, nullptr, nullptr));
        if (c.request) {
            other->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        }
        EXPECT_EQ(other->PerformTask(), c.done);
    }
}

TEST(CreateTextureTilesTask, ALetGoPainterEndsTheTask)
{
    // No painter at all counts the same as one that has been let go.
    EXPECT_TRUE(CCreateTextureTilesTask(nullptr, 1).PerformTask());
    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    SmartPtr<CCreateTextureTilesTask> task(new CCreateTextureTilesTask(painter.Get(), 3));
    EXPECT_STREQ(task->GetTaskName(), "CreateTextureTilesTask");
    // Still held by its window, without the state: queued again.
    EXPECT_FALSE(task->PerformTask());
    // This drops the last owner. The task must not hold the painter alive itself, or it would go
    // on waiting for state 3 for ever.
    painter.Reset();
    EXPECT_TRUE(task->PerformTask());
}

TEST(CreateTextureTilesTask, AStateWithoutAPictureEndsItsRequest)
{
    // A picture no file map knows leaves the state without a texture: its
    // tiles request must end rather than wait for a load that never comes.
    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    painter->AddState("NoSuchPicture.png", 1, 0);
    // Adding the state has already made the request, so the check at the end sees it cleared by
    // the task.
    ASSERT_TRUE(painter->AreTilesRequested());
    SmartPtr<CCreateTextureTilesTask> task(new CCreateTextureTilesTask(painter.Get(), 1));
    // State 1 exists but has no texture, so the task finishes; in the test above the state itself
    // was missing, and the task waited.
    EXPECT_TRUE(task->PerformTask());
    EXPECT_FALSE(painter->AreTilesRequested());
}
