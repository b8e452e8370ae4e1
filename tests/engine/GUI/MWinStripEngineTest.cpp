/*
 * Checks how the strip engine gathers triangle strips into one vertex batch, joins them, and
 * uploads and draws them through a recording null device. A batch runs from Begin through
 * StartStrip and AddVertex to Flush, and the tests read the gathered vertices back before the
 * flush closes it. Vertices carry a distinct x, so the expected lists show exactly which ones were
 * repeated at a join. Further tests cover the capacity limit, the depth counter that the draw tree
 * shares with the global engine, and an engine that has no buffers.
 */
#include "engine/GUI/MWinStripEngine.h"

#include "engine/DrawManagerNode.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/SceneNode.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A vertex told apart by its x alone.
SMWinStripVertex V(float x)
{
    SMWinStripVertex vertex;
    vertex.x = x;
    return vertex;
}

std::vector<float> BatchXs(const CMWinStripEngine& engine)
{
    std::vector<float> xs;
    for (uint32_t i = 0; i < engine.GetCount(); ++i) {
        xs.push_back(engine.GetVertex(i).x);
    }
    return xs;
}

// Adds the strips, each starting with StartStrip; x = 10 * strip + vertex.
void AddStrips(CMWinStripEngine& engine, const std::vector<int>& lengths)
{
    // Strip 1 of {4, 4} gets x = 10 to 13, so values stay unique only while each strip has at most
    // ten vertices. A length of 0 adds nothing, not even a join.
    for (size_t strip = 0; strip < lengths.size(); ++strip) {
        for (int i = 0; i < lengths[strip]; ++i) {
            const SMWinStripVertex vertex = V(float(10 * int(strip) + i));
            if (i == 0) {
                engine.StartStrip(vertex);
            } else {
                engine.AddVertex(vertex);
            }
        }
    }
}

// Records the strip engine's depth while it draws.
class CDepthProbe : public CSceneNode
{
public:
    explicit CDepthProbe(std::vector<uint32_t>& seen) : m_Seen(seen) {}

    HRESULT Render(IRenderContext* /*context*/) override
    {
        m_Seen.push_back(GetMWinStripEngine()->GetDepth());
        return S_OK;
    }

private:
    std::vector<uint32_t>& m_Seen;   // the test's
};

class MWinStripEngineTest : public GuiDrawTest
{
};
} // namespace

TEST_F(MWinStripEngineTest, StripsJoinWithDegenerateTrianglesKeepingTheirWinding)
{
    struct SCase
    {
        const char* name;
        std::vector<int> lengths;
        std::vector<float> xs;
    };
    // A join repeats the last vertex and the new first one: after 0 1 2 3 come 3, 10, and then the
    // real 10 at index 6. After an odd strip the last vertex is repeated twice (2, 2, 2, 10, 10),
    // which again puts the real start at index 6. Winding alternates along a strip, so an odd
    // start would flip the new strip's triangles.
    const SCase cases[] = {
        {"one quad", {4}, {0, 1, 2, 3}},
        {"two quads", {4, 4}, {0, 1, 2, 3, 3, 10, 10, 11, 12, 13}},
        {"after an odd strip", {3, 3}, {0, 1, 2, 2, 2, 10, 10, 11, 12}},
        {"three quads", {4, 4, 4}, {0, 1, 2, 3, 3, 10, 10, 11, 12, 13, 13, 20, 20, 21, 22, 23}},
    };
    SmartPtr<CTextureWrapper> texture = MakeTexture();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        strips->Begin(texture.Get(), nullptr, false);
        AddStrips(*strips, c.lengths);
        EXPECT_EQ(BatchXs(*strips), c.xs);
        // Every strip's first real triangle starts at an even place.
        size_t place = 0;
        for (size_t strip = 1; strip < c.lengths.size(); ++strip) {
            const float first = float(10 * int(strip));
            // Stops at the repeated copy of the first vertex, at index 5 for two quads; the real
            // one follows it, hence the test on place + 1. Adding 2 afterwards steps over both
            // copies.
            while (place < c.xs.size() && c.xs[place] != first) {
                ++place;
            }
            EXPECT_EQ((place + 1) % 2, 0u) << "strip " << strip;
            place += 2;
        }
        // Closes the batch without drawing, so the next case begins with an empty one.
        strips->Flush(false);
    }

    // The colour packs truncated bytes as ARGB.
    strips->Begin(texture.Get(), nullptr, false);
    strips->AddVertex(1.0f, 2.0f, 0.0f, 0.25f, 0.5f, 1.0f, 0.5f, 0.0f, 0.999f, true);
    // Alpha 0.999 * 255 = 254.7 becomes FE and green 0.5 * 255 = 127.5 becomes 7F; rounding would
    // give FF and 80.
    EXPECT_EQ(strips->GetVertex(0).color, 0xFEFF7F00u);
    EXPECT_FLOAT_EQ(strips->GetVertex(0).v, 0.5f);
    strips->Flush(false);
}

TEST_F(MWinStripEngineTest, ShortBatchesAreDroppedAndTheRestDrawnOnceEach)
{
    SmartPtr<CTextureWrapper> texture = MakeTexture();
    struct SCase
    {
        const char* name;
        int vertices;
        bool draw;
        int uploaded;
        uint32_t draws;
    };
    const SCase cases[] = {
        {"two vertices dropped", 2, true, 0, 0},
        {"three drawn", 3, true, 1, 1},
        {"a quad drawn", 4, true, 1, 1},
        {"uploaded without drawing", 4, false, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's records so that DrawCalls counts this case alone.
        device->ResetCallRecords();
        strips->Begin(texture.Get(), nullptr, false);
        AddStrips(*strips, {c.vertices});
        EXPECT_EQ(strips->Flush(c.draw), c.uploaded);
        EXPECT_FALSE(strips->IsBegun());
        EXPECT_EQ(DrawCalls(), c.draws);
        if (c.draws > 0) {
            const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE);
            EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_TRIANGLESTRIP));
            // A strip of n vertices holds n - 2 triangles, so the quad is drawn as 2 primitives.
            // This is also why two vertices are too few to draw.
            EXPECT_EQ(draw.args[2], uint32_t(c.vertices - 2));
            // The stride in bytes of an unmasked vertex; the masked one below takes 32, with room
            // for a second pair of float coordinates.
            EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_STREAM_SOURCE).args[3], 24u);
        }
    }
    // The batch lets its texture go when flushed.
    EXPECT_EQ(texture->GetRefCount(), 1);
    EXPECT_EQ(strips->GetTexture(false), nullptr);
    // No open batch: nothing.
    device->ResetCallRecords();
    EXPECT_EQ(strips->Flush(true), 0);
    EXPECT_EQ(DrawCalls(), 0u);

    // A mask selects the masked vertices and their own buffer.
    SmartPtr<CTextureWrapper> mask = MakeTexture("Gfx/Mask.png");
    strips->Begin(texture.Get(), mask.Get(), false);
    for (int i = 0; i < 4; ++i) {
        strips->AddMaskedVertex(float(i), 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, i == 0);
    }
    EXPECT_FLOAT_EQ(strips->GetMaskedVertex(3).maskU, 0.5f);
    EXPECT_EQ(strips->Flush(true), 1);
    EXPECT_EQ(DrawCalls(), 1u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_STREAM_SOURCE).args[3], 32u);
    EXPECT_NE(strips->GetMaskedVertexBuffer(), strips->GetVertexBuffer());
    EXPECT_EQ(strips->GetMaskedVertexBuffer()->GetUsedCount(), 4u);
}

TEST_F(MWinStripEngineTest, AFullBatchIsDrawnFirstAndNoVertexGoesPastTheCapacity)
{
    SmartPtr<CTextureWrapper> texture = MakeTexture();
    CMWinStripEngine engine;
    ASSERT_TRUE(engine.Initialize(8, false));

    // Four free places after a quad: the join of three more fits.
    device->ResetCallRecords();
    engine.Begin(texture.Get(), nullptr, false);
    // The quad fills 4 places, the join with its first real vertex takes 3, and the last vertex
    // makes 8: exactly full, yet nothing is drawn until more is added.
    AddStrips(engine, {4, 2});
    EXPECT_EQ(engine.GetCount(), 8u);
    EXPECT_EQ(DrawCalls(), 0u);
    // Fewer than four free: the batch is drawn, the new one keeps the texture.
    engine.StartStrip(V(30));
    EXPECT_EQ(DrawCalls(), 1u);
    EXPECT_EQ(BatchXs(engine), std::vector<float>({30}));
    EXPECT_EQ(engine.GetTexture(false), texture.Get());
    EXPECT_TRUE(engine.IsBegun());

    // Adding to a full batch draws it and starts again with this vertex.
    for (int i = 1; i < 8; ++i) {
        engine.AddVertex(V(float(30 + i)));
    }
    EXPECT_EQ(engine.GetCount(), 8u);
    engine.AddVertex(V(99));
    EXPECT_EQ(DrawCalls(), 2u);
    EXPECT_EQ(BatchXs(engine), std::vector<float>({99}));
    EXPECT_EQ(engine.GetTexture(false), texture.Get());
    // The lone vertex left in the batch is too short to draw; the maximum stays at the 8 reached
    // earlier.
    engine.Flush(true);
    EXPECT_EQ(engine.GetMaxUsed(), 8u);

    // An engine smaller than one join still never writes past its end.
    CMWinStripEngine tiny;
    ASSERT_TRUE(tiny.Initialize(2, true));
    tiny.Begin(texture.Get(), nullptr, false);
    AddStrips(tiny, {2, 2, 2});
    EXPECT_LE(tiny.GetCount(), 2u);
    // The second argument of Initialize was true here, which gives a buffer that is not dynamic.
    EXPECT_FALSE(tiny.GetVertexBuffer()->IsDynamic());
    tiny.Flush(true);

    CTestLog log;
    engine.Shutdown();
    // A repeated shutdown must do nothing more: the usage line is logged once.
    engine.Shutdown();
    EXPECT_EQ(log.Count("MWin Strip Engine: Max used verts was 8 verts"), 1u);
}

TEST_F(MWinStripEngineTest, TheDrawTreeRaisesTheDepthAroundEachNodesChildren)
{
    EXPECT_EQ(strips->GetDepth(), CMWinStripEngine::INITIAL_DEPTH);
    strips->SetDepth(0);
    // The depth is unsigned, so popping at 0 has to stop there instead of wrapping to a huge
    // value.
    strips->PopDepth();
    EXPECT_EQ(strips->GetDepth(), 0u);

    // Declared before the probes, which keep a reference to it, so it is destroyed after them.
    std::vector<uint32_t> seen;
    SmartPtr<CDepthProbe> top(new CDepthProbe(seen));
    SmartPtr<CDepthProbe> middle(new CDepthProbe(seen));
    SmartPtr<CDepthProbe> leaf(new CDepthProbe(seen));
    SmartPtr<CDepthProbe> sibling(new CDepthProbe(seen));
    SmartPtr<CDrawManagerNode> root(new CDrawManagerNode(top.Get()));
    SmartPtr<CDrawManagerNode> a(new CDrawManagerNode(middle.Get()));
    SmartPtr<CDrawManagerNode> b(new CDrawManagerNode(leaf.Get()));
    SmartPtr<CDrawManagerNode> c(new CDrawManagerNode(sibling.Get()));
    root->AddChild(a.Get());
    a->AddChild(b.Get());
    root->AddChild(c.Get());
    strips->SetDepth(5);
    root->Render(nullptr);
    // Order is top, middle, leaf, sibling: each level down adds one, and the sibling sees 6 again
    // because the depth is restored after the leaf.
    EXPECT_EQ(seen, std::vector<uint32_t>({5, 6, 7, 6}));
    EXPECT_EQ(strips->GetDepth(), 5u);
}

TEST(MWinStripEngine, TheProgramsEngineStandsEvenWithoutBuffers)
{
    // Without a draw manager the cache makes no buffers: the engine still
    // exists and skips every upload and draw.
    ASSERT_EQ(GetDrawManager(), nullptr);
    CTestLog log;
    EXPECT_EQ(CreateStripEngine(3000), 1);
    CMWinStripEngine* engine = GetMWinStripEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->GetVertexBuffer(), nullptr);
    engine->Begin(nullptr, nullptr, false);
    AddStrips(*engine, {4});
    // Four vertices would normally be uploaded, so the 0 comes from the absent buffer and not from
    // a short batch.
    EXPECT_EQ(engine->Flush(true), 0);
    // A second engine replaces the first and takes the next id.
    const int32_t first = engine->GetId();
    EXPECT_EQ(CreateStripEngine(10), 1);
    EXPECT_EQ(GetMWinStripEngine()->GetId(), first + 1);
    ReleaseMWinStripEngine();
    EXPECT_EQ(GetMWinStripEngine(), nullptr);
    ReleaseMWinStripEngine();
    // One line from the replaced engine and one from the released engine; the second release finds
    // no engine and logs nothing.
    EXPECT_EQ(log.Count("Max used verts was"), 2u);
    CResourceManager::ReleaseGlobal();
}
