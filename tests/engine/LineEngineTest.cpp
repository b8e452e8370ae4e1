/*
 * Checks how the line engine turns points into vertices and a draw call on a null device. A test
 * creates an engine with a fixed capacity, goes through Begin, AddPoint and End, and reads the
 * device's call records or the vertex buffer. The fixture holds a scene open around the test body
 * and gives it a resource cache that it releases afterwards.
 */
#include "engine/LineEngine.h"

#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Line engines over the null device with a fresh global cache.
class LineEngineTest : public NullDrawManagerTest
{
protected:
    LineEngineTest()
    {
        // A constructor cannot use ASSERT_EQ, which returns from the function on failure, so a
        // failed Start is reported and the setup goes on.
        EXPECT_EQ(Start(), S_OK);
        CResourceManager::CreateGlobal();
        renderer.Attach(drawManager.GetRenderer());
        // Draws count only inside a scene.
        renderer->BeginScene();
    }

    ~LineEngineTest() override
    {
        renderer->EndScene();
        renderer.Reset();
        CResourceManager::ReleaseGlobal();
    }

    // The engine's points as its buffer holds them, 9 floats a vertex.
    std::vector<float> ReadBuffer(const PM::CLineEngine& engine, uint32_t vertices)
    {
        // The floats start as zeros, so if the buffer cannot be mapped the caller compares zeros
        // and fails instead of reading unset memory.
        std::vector<float> floats(size_t(vertices) * 9);
        SmartPtr<IGFXBuffer> buffer;
        buffer.Attach(engine.GetVertexBuffer()->GetBuffer());
        void* data = nullptr;
        if (buffer && SUCCEEDED(buffer->Map(GFXLOCK_READ, &data))) {
            std::memcpy(floats.data(), data, floats.size() * sizeof(float));
            buffer->Unmap();
        }
        return floats;
    }

    SmartPtr<IRenderer> renderer;
};
} // namespace

TEST_F(LineEngineTest, EachKindDrawsItsTopologyAndTooFewPointsDrawNothing)
{
    PM::CLineEngine engine;
    ASSERT_EQ(engine.Create(8, false), S_OK);
    struct SCase
    {
        const char* what;
        int32_t kind;
        uint32_t points;
        uint32_t draws;
        uint32_t type;
        uint32_t primitives;
    };
    // n points give n - 1 lines in a strip, n / 2 rounded down in a list, and n single points
    // otherwise. So 5 list points make 2 lines, with the fifth unused.
    const SCase cases[] = {
        {"strip", PM::CLineEngine::KIND_LINE_STRIP, 4, 1, platform::D3DPT_LINESTRIP, 3},
        {"list", PM::CLineEngine::KIND_LINE_LIST, 4, 1, platform::D3DPT_LINELIST, 2},
        {"list, odd point left out", PM::CLineEngine::KIND_LINE_LIST, 5, 1, platform::D3DPT_LINELIST, 2},
        {"points", 0, 3, 1, platform::D3DPT_POINTLIST, 3},
        {"unknown kind: points", 7, 2, 1, platform::D3DPT_POINTLIST, 2},
        {"one point", PM::CLineEngine::KIND_LINE_STRIP, 1, 0, 0, 0},
        {"no point", PM::CLineEngine::KIND_LINE_LIST, 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        device->ResetCallRecords();
        engine.Begin(c.kind, 0);
        for (uint32_t i = 0; i < c.points; ++i) {
            EXPECT_EQ(engine.AddPoint(float(i), 0.0f, 0.0f), S_OK);
        }
        // End succeeds even with too few points, so the draw count is what tells the cases apart.
        EXPECT_EQ(engine.End(true), S_OK);
        const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE);
        EXPECT_EQ(draw.count, c.draws);
        if (c.draws > 0) {
            EXPECT_EQ(draw.args[0], c.type);
            EXPECT_EQ(draw.args[1], 0u);
            EXPECT_EQ(draw.args[2], c.primitives);
            // Stream 0 with the engine's 36-byte stride.
            EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_STREAM_SOURCE).args[3], 36u);
        }
    }

    // Without draw the points reach the buffer only.
    device->ResetCallRecords();
    engine.Begin(PM::CLineEngine::KIND_LINE_LIST, 0);
    // A colour applies to the points added after it, so it must be set before the AddPoint it is
    // meant for.
    engine.SetColor(0x80FF4000);
    engine.AddPoint(1.0f, 2.0f, 3.0f);
    engine.SetColor(0xFF0000FF);
    engine.AddPoint(-1.0f, 0.5f, 0.0f);
    EXPECT_EQ(engine.End(false), S_OK);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).count, 0u);
    const std::vector<float> floats = ReadBuffer(engine, 2);
    // A vertex is x, y, z, then red, green, blue, alpha from 0 to 1, then two zeros. 0x80FF4000 is
    // read as ARGB: red 0xFF becomes 1, green 0x40 becomes 64 / 255, blue is 0, and alpha 0x80
    // moves to the end as 128 / 255.
    const float expected[18] = {1.0f,  2.0f, 3.0f, 1.0f, 64.0f / 255.0f, 0.0f, 128.0f / 255.0f, 0.0f, 0.0f,
                                -1.0f, 0.5f, 0.0f, 0.0f, 0.0f,           1.0f, 1.0f,            0.0f, 0.0f};
    for (int i = 0; i < 18; ++i) {
        EXPECT_FLOAT_EQ(floats[size_t(i)], expected[i]) << i;
    }
}

TEST_F(LineEngineTest, PointsPastTheCapacityAreRefusedAndLoggedOnceABegin)
{
    PM::CLineEngine engine;
    ASSERT_EQ(engine.Create(3, true), S_OK);
    CTestLog log;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        engine.Begin(PM::CLineEngine::KIND_LINE_STRIP, 0);
        int refused = 0;
        for (int i = 0; i < 6; ++i) {
            // Points 0 to 2 fit and 3 to 5 are refused. End still draws the three that were
            // stored, a strip of 2 lines.
            refused += engine.AddPoint(float(i), float(i), 0.0f) == E_OUTOFMEMORY ? 1 : 0;
        }
        EXPECT_EQ(refused, 3);
        EXPECT_EQ(engine.GetVertexCount(), 3u);
        device->ResetCallRecords();
        EXPECT_EQ(engine.End(true), S_OK);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).args[2], 2u);
        // Three refusals add one message, and the next round adds one more, so Begin arms the
        // message again.
        EXPECT_EQ(log.Count("More than 3 points between Begin and End"), size_t(round + 1));
    }
    // The static buffer was written, not overrun: exactly the capacity.
    EXPECT_EQ(engine.GetVertexBuffer()->GetSize(), 3u * 36u);
    EXPECT_FALSE(engine.GetVertexBuffer()->IsDynamic());

    // An engine without room refuses every point, quietly after the first.
    PM::CLineEngine empty;
    // After the failed Create the engine can still be called: AddPoint refuses against a capacity
    // of 0, and End succeeds.
    EXPECT_EQ(empty.Create(0, false), E_INVALIDARG);
    EXPECT_EQ(empty.AddPoint(0.0f, 0.0f, 0.0f), E_OUTOFMEMORY);
    EXPECT_EQ(empty.AddPoint(0.0f, 0.0f, 0.0f), E_OUTOFMEMORY);
    EXPECT_EQ(empty.End(true), S_OK);
    EXPECT_EQ(log.Count("A line engine of 0 vertices cannot be made"), 1u);
    EXPECT_EQ(log.Count("More than 0 points"), 1u);
}

TEST_F(LineEngineTest, EachEngineHasABufferOfItsOwnAndTheyShareOneLayout)
{
    PM::CLineEngine first;
    PM::CLineEngine second;
    ASSERT_EQ(first.Create(4, false), S_OK);
    ASSERT_EQ(second.Create(4, false), S_OK);
    EXPECT_EQ(second.GetInstanceNumber(), first.GetInstanceNumber() + 1);
    char name[64];
    // The number comes from the engine, so the check holds however many engines were made before.
    // It is padded to two digits, as in Buffer03 for 3.
    std::snprintf(name, sizeof(name), "PM::CLineEngine - Vertex Buffer%02d", first.GetInstanceNumber());
    EXPECT_EQ(first.GetVertexBuffer()->GetName(), name);
    EXPECT_NE(first.GetVertexBuffer(), second.GetVertexBuffer());
    EXPECT_TRUE(first.GetVertexBuffer()->IsDynamic());
    // Two engines but one input layout in the cache, so the second Create added none of its own.
    EXPECT_EQ(CResourceManager::GetGlobal()->GetResourceCount(EResourceKind::InputLayout), 1u);
}
