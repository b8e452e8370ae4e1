/*
 * Checks the drawing of untextured vertices from named vertex buffers against a null device that
 * records the calls it gets. MakeBuffer fetches a buffer and fills it; the tests then reset the
 * records, draw, and compare the recorded calls with the expected topology and primitive count.
 * With the graphics thread off, an upload takes effect at once; with it on, uploads stay queued in
 * the draw manager until RunTaskPass, which the queueing test relies on.
 */
#include "engine/UntexturedDrawing.h"

#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXTextureStages.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/TextureTileVertex.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <vector>

namespace
{
class UntexturedDrawingTest : public GuiDrawTest
{
protected:
    // Capacity and filled count are separate so that a test can upload fewer vertices than fit, or
    // more. The caller owns the returned reference.
    SmartPtr<CVertexBufferWrapper> MakeBuffer(const char* name, uint32_t capacity, uint32_t filled)
    {
        SmartPtr<CVertexBufferWrapper> buffer;
        buffer.Attach(GetUntexturedVertexBuffer(name, capacity));
        std::vector<TextureTileVertex> vertices(filled);
        // The points zigzag, (0, 0), (1, 1), (2, 0) and so on, so the triangles of a strip or fan
        // have an area.
        for (uint32_t i = 0; i < filled; ++i) {
            SetTileVertexPosition(vertices[i], float(i), float(i % 2), 0.0f);
        }
        UploadUntexturedVertices(buffer.Get(), vertices);
        return buffer;
    }
};

TEST_F(UntexturedDrawingTest, DrawsEachTopologyWithItsPrimitiveCount)
{
    struct SCase
    {
        const char* name;
        uint32_t topology;
        uint32_t vertices;
        // Compared only when something is drawn, so the empty cases leave it 0.
        uint32_t deviceType;
        uint32_t primitives;   // 0: nothing drawn
    };
    // Lists divide and drop the remainder: 5 line vertices give 5 / 2 = 2 lines. Fans and strips
    // share vertices: 5 - 2 = 3 and 6 - 2 = 4 triangles.
    const SCase cases[] = {
        {"line list", GFXTOPOLOGY_LINELIST, 6, platform::D3DPT_LINELIST, 3},
        {"odd line list drops the last", GFXTOPOLOGY_LINELIST, 5, platform::D3DPT_LINELIST, 2},
        {"fan", GFXTOPOLOGY_TRIANGLEFAN, 5, platform::D3DPT_TRIANGLEFAN, 3},
        {"strip", GFXTOPOLOGY_TRIANGLESTRIP, 6, platform::D3DPT_TRIANGLESTRIP, 4},
        {"one line vertex", GFXTOPOLOGY_LINELIST, 1, 0, 0},
        {"two fan vertices", GFXTOPOLOGY_TRIANGLEFAN, 2, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CVertexBufferWrapper> buffer = MakeBuffer(c.name, 16, c.vertices);
        ASSERT_TRUE(buffer);
        EXPECT_EQ(buffer->GetUsedCount(), c.vertices);
        // Reset after the buffer is filled, so that the counts below belong to the draw alone.
        device->ResetCallRecords();
        // Too few vertices for one primitive is a success without a draw call, not an error.
        EXPECT_EQ(DrawUntexturedVertices(buffer.Get(), c.topology, false), S_OK);
        EXPECT_EQ(DrawCalls(), c.primitives > 0 ? 1u : 0u);
        if (c.primitives > 0) {
            const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE);
            EXPECT_EQ(draw.args[0], c.deviceType);
            EXPECT_EQ(draw.args[2], c.primitives);
            // The stride: one vertex takes 40 bytes, the same figure the buffer size check below
            // uses.
            EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_STREAM_SOURCE).args[3], 40u);
            // Stage 0 samples no texture for the draw.
            EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_TEXTURE).args[1], 0u);
        }
    }
}

TEST_F(UntexturedDrawingTest, DrawsInTheSceneWithTheThreeDimensionalTechnique)
{
    SmartPtr<CVertexBufferWrapper> buffer = MakeBuffer("in the scene", 8, 5);
    device->ResetCallRecords();
    // Drawing in the scene must not change the count: five fan vertices still make three
    // triangles.
    EXPECT_EQ(DrawUntexturedVertices(buffer.Get(), GFXTOPOLOGY_TRIANGLEFAN, true), S_OK);
    EXPECT_EQ(DrawCalls(), 1u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).args[2], 3u);
}

TEST_F(UntexturedDrawingTest, PutsBackTheStatesItChanges)
{
    renderer->SetRenderState(GFXRS_ZWRITEENABLE, 1);
    renderer->SetRenderState(GFXRS_LIGHTING, 1);
    renderer->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_MODULATE);
    renderer->SetTextureStageState(0, GFXTSS_COLORARG1, GFXTA_TEXTURE);
    SmartPtr<CVertexBufferWrapper> buffer = MakeBuffer("states", 8, 4);
    device->ResetCallRecords();
    ASSERT_EQ(DrawUntexturedVertices(buffer.Get(), GFXTOPOLOGY_TRIANGLESTRIP, false), S_OK);
    EXPECT_EQ(DrawCalls(), 1u);
    // Depth writing, lighting and the stage each set for the draw and back.
    EXPECT_GE(device->GetCall(platform::NULL_CALL_SET_RENDER_STATE).count, 4u);
    EXPECT_GE(device->GetCall(platform::NULL_CALL_SET_TEXTURE_STAGE_STATE).count, 4u);
    // Reading the states back would also succeed if the draw had never touched them; the device
    // counts above rule that out.
    uint32_t value = 0;
    renderer->GetRenderState(GFXRS_ZWRITEENABLE, &value);
    EXPECT_EQ(value, 1u);
    renderer->GetRenderState(GFXRS_LIGHTING, &value);
    EXPECT_EQ(value, 1u);
    renderer->GetTextureStageState(0, GFXTSS_COLOROP, &value);
    EXPECT_EQ(value, GFXTOP_MODULATE);
    renderer->GetTextureStageState(0, GFXTSS_COLORARG1, &value);
    EXPECT_EQ(value, GFXTA_TEXTURE);
}

TEST_F(UntexturedDrawingTest, RefusesWhatCannotBeDrawnAndCutsWhatDoesNotFit)
{
    // A missing buffer is a failure, unlike an empty one, which draws nothing and returns S_OK.
    EXPECT_EQ(DrawUntexturedVertices(nullptr, GFXTOPOLOGY_LINELIST, false), E_FAIL);
    EXPECT_EQ(GetUntexturedVertexBuffer("", 8), nullptr);
    EXPECT_EQ(GetUntexturedVertexBuffer("no room", 0), nullptr);

    // Ten vertices into a buffer of four: four are kept, none written past it.
    SmartPtr<CVertexBufferWrapper> buffer = MakeBuffer("small", 4, 10);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetSize(), 4u * 40u);
    EXPECT_EQ(buffer->GetUsedCount(), 4u);
    // Nothing to draw empties the buffer's count.
    UploadUntexturedVertices(buffer.Get(), {});
    EXPECT_EQ(buffer->GetUsedCount(), 0u);
    device->ResetCallRecords();
    EXPECT_EQ(DrawUntexturedVertices(buffer.Get(), GFXTOPOLOGY_LINELIST, false), S_OK);
    EXPECT_EQ(DrawCalls(), 0u);

    // One name, one buffer: a second request does not grow it.
    SmartPtr<CVertexBufferWrapper> again;
    // The name alone decides: asked for 64 vertices, the call still gives the buffer of four. A
    // caller must therefore go by the buffer's own size, not by the capacity it asked for.
    again.Attach(GetUntexturedVertexBuffer("small", 64));
    EXPECT_EQ(again.Get(), buffer.Get());
}

TEST_F(UntexturedDrawingTest, AnEmptyingWaitsBehindTheUploadsQueuedBeforeIt)
{
    SmartPtr<CVertexBufferWrapper> buffer = MakeBuffer("queued", 8, 2);
    ASSERT_TRUE(buffer);
    // Queued as on the graphics thread: six vertices, then none.
    drawManager.SetGraphicsThreadEnabled(true);
    const std::vector<TextureTileVertex> six(6);
    UploadUntexturedVertices(buffer.Get(), six);
    UploadUntexturedVertices(buffer.Get(), {});
    // Switching the thread off does not run what is already queued, so the count of 2 from
    // MakeBuffer still stands.
    drawManager.SetGraphicsThreadEnabled(false);
    EXPECT_EQ(buffer->GetUsedCount(), 2u) << "the drawing side's count until the tasks run";
    // The tasks run in the order they were queued. Were the count zeroed at the time of the call
    // instead, the waiting upload of six would set it again afterwards and the emptied buffer
    // would be drawn.
    drawManager.RunTaskPass();
    EXPECT_EQ(buffer->GetUsedCount(), 0u) << "the upload before the emptying does not bring its count back";
}

TEST(UntexturedPrimitiveCount, CountsByTopology)
{
    // A line strip joins each vertex to the one before: 5 - 1 = 4 lines, and a single vertex makes
    // none. A triangle list gives 7 / 3 = 2, and points count one for one.
    EXPECT_EQ(UntexturedPrimitiveCount(GFXTOPOLOGY_LINESTRIP, 5), 4u);
    EXPECT_EQ(UntexturedPrimitiveCount(GFXTOPOLOGY_LINESTRIP, 1), 0u);
    EXPECT_EQ(UntexturedPrimitiveCount(GFXTOPOLOGY_TRIANGLELIST, 7), 2u);
    EXPECT_EQ(UntexturedPrimitiveCount(GFXTOPOLOGY_POINTLIST, 3), 3u);
    // An unknown topology counts as no primitives, however many vertices there are.
    EXPECT_EQ(UntexturedPrimitiveCount(99, 30), 0u);
}
} // namespace
